// A reader's scan of a table: the rows travel a block per statement, each
// block larger than the one before, so that a key range of a few rows
// costs one round trip and a whole table few.
#include <algorithm>

#include "platform/xbase/Result.h"
#include "platform/xbase-client/ServerTable.h"
#include "platform/xbase-client/ServerTableShared.h"

namespace xclient {

namespace {

constexpr std::int64_t firstBlock = 64;
constexpr std::int64_t largestBlock = 4096;

}  // namespace

int ServerTable::scanRows(const ClientTag* pTag, const std::string& low, const std::string& high,
                          const RowReader& read) {
  if (pTag && (!pTag->isUsable || pTag->isDescending || pTag->type != xbase::ValueType::Character))
    return xbase::eParameter;
  const auto length = static_cast<std::size_t>(pTag ? pTag->keyLength : 0);
  const std::string from = low.substr(0, std::min(low.size(), length));
  const std::string to = high.substr(0, std::min(high.size(), length));
  std::string range = "NOT deleted";
  std::vector<SqlValue> bounds;
  if (pTag && !from.empty()) {
    range += " AND " + pTag->sql + " >= ?";
    bounds.push_back(value(from));
  }
  if (pTag && !to.empty()) {
    // The bound the index reads to: every key whose first bytes are not
    // above `to` sorts before it (the server compares bytes); the exact
    // test follows.
    range += " AND " + pTag->sql + " <= ? AND substr(" + pTag->sql + ", 1, " + std::to_string(to.size()) + ") <= ?";
    bounds.push_back(value(to + std::string(length - to.size() + 1, '\xFF')));
    bounds.push_back(value(to));
  }
  const std::string order = pTag ? pTag->sql + ", recno" : std::string("recno");
  const std::string after = pTag ? " AND (" + pTag->sql + ", recno) > (?, CAST(? AS bigint))"
                                 : std::string(" AND recno > CAST(? AS bigint)");
  const std::string columns =
      "SELECT " + selectList + (pTag ? ", " + pTag->column : std::string()) + " FROM " + sqlTable;
  const std::size_t memoCount = static_cast<std::size_t>(
      std::count_if(fields.begin(), fields.end(), [](const xbase::FieldInfo& f) { return f.type == 'M'; }));
  const auto recordLength = static_cast<std::size_t>(fields.empty() ? 0 : fields.back().offset + fields.back().width);

  std::string record;
  std::vector<std::string> memos(memoCount);
  std::string lastKey;
  std::string lastRecord;
  for (std::int64_t block = firstBlock;; block = std::min(largestBlock, block * 4)) {
    std::vector<SqlValue> params = bounds;
    std::string where = range;
    if (!lastRecord.empty()) {
      where += after;
      if (pTag) params.push_back(value(lastKey));
      params.push_back(value(lastRecord));
    }
    // The number of rows is written out: the server's plan for a parameter
    // there need not use the tag's index.
    sendHeld();
    std::vector<SqlRow> rows;
    const int rc = session.read(columns + " WHERE " + where + " ORDER BY " + order + " LIMIT " + std::to_string(block),
                               params, &rows);
    if (rc != 0) return rc;
    for (const SqlRow& row : rows) {
      const std::string& text = row[1].text;
      record.assign(recordLength, ' ');
      if (text.size() > 1) record.replace(0, std::min(recordLength, text.size() - 1), text, 1, recordLength);
      for (std::size_t m = 0; m < memoCount; ++m) memos[m] = row[2 + m].text;
      read(record, memos);
    }
    if (static_cast<std::int64_t>(rows.size()) < block) return xbase::rSuccess;
    lastRecord = rows.back()[0].text;
    if (pTag) lastKey = rows.back().back().text;
  }
}

}  // namespace xclient
