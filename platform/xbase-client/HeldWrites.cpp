/*
 * Collects row updates per table and sends them to the server in few statements. A write is stored
 * with hold, which keeps one per row, and leaves with send or sendAll, which join the updates, run
 * them in the session's block and tell each write the version its row received. Sending takes the
 * writes out of the store first, so they are never sent twice. Any failure while sending leaves
 * the block lost.
 */
#include "platform/xbase-client/HeldWrites.h"

#include <algorithm>
#include <cstdlib>

namespace xclient {

namespace {

// Rows per statement: a power of two up to this, so that a table's writes
// come in a few texts, each prepared once.
constexpr std::size_t mostRowsPerStatement = 32;

// Answers the largest power of two up to 32 that fits into the rows left, which must be at least
// 1. For 45 writes the statements hold 32, 8, 4 and 1 rows.
std::size_t rowsOfNext(std::size_t left) {
  std::size_t rows = mostRowsPerStatement;
  while (rows > left) rows /= 2;
  return rows;
}

// One statement for the rows: each row's UPDATE a part of its own, the
// answers of all of them together.
std::string joined(const std::vector<HeldWrite>& writes, std::size_t first, std::size_t count,
                   std::vector<SqlValue>& params) {
  // A single write goes out as it is, without the WITH around it.
  if (count == 1) {
    params = writes[first].params;
    return writes[first].sql;
  }
  std::string with = "WITH ";
  std::string select;
  for (std::size_t i = 0; i < count; ++i) {
    const HeldWrite& w = writes[first + i];
    // Two writes give "WITH w0 AS (...), w1 AS (...) SELECT r, v FROM w0 UNION ALL SELECT r, v
    // FROM w1", so each UPDATE must return its columns under the names r and v. The parameters are
    // appended in the same order, because the markers are matched by position.
    const std::string name = "w" + std::to_string(i);
    with += (i ? ", " : "") + name + " AS (" + w.sql + ")";
    select += (i ? " UNION ALL " : "") + std::string("SELECT r, v FROM ") + name;
    params.insert(params.end(), w.params.begin(), w.params.end());
  }
  return with + " " + select;
}

}  // namespace

const HeldWrite* HeldWrites::find(const std::string& table, std::int64_t record) const {
  const auto held = tables.find(table);
  if (held == tables.end()) return nullptr;
  for (const HeldWrite& w : held->second) {
    if (w.record == record) return &w;
  }
  return nullptr;
}

void HeldWrites::hold(const std::string& table, HeldWrite write) {
  std::vector<HeldWrite>& writes = tables[table];
  for (HeldWrite& w : writes) {
    // One write per row is a rule that send relies on: PostgreSQL does not support updating the
    // same row twice within one statement.
    if (w.record != write.record) continue;
    w = std::move(write);
    return;
  }
  writes.push_back(std::move(write));
}

bool HeldWrites::holds(const std::string& table) const {
  const auto held = tables.find(table);
  return held != tables.end() && !held->second.empty();
}

int HeldWrites::send(OdbcSession& session, const std::string& table) {
  const auto held = tables.find(table);
  if (held == tables.end()) return 0;
  // The writes leave the map before anything runs, because a lost block clears the map during the
  // call. The table name may be a reference to the erased key, as it is from sendAll, and must not
  // be read after the erase.
  std::vector<HeldWrite> writes = std::move(held->second);
  tables.erase(held);
  if (writes.empty()) return 0;
  // Outside a live block they would be written alone: they go with it.
  if (!session.isInBlock() || session.isBlockLost()) return blockLost;
  for (std::size_t first = 0, count = 0; first < writes.size(); first += count) {
    count = rowsOfNext(writes.size() - first);
    std::vector<SqlValue> params;
    const std::string sql = joined(writes, first, count, params);
    std::vector<SqlRow> rows;
    const int rc = session.run(sql, params, &rows);
    if (rc != 0) return rc;
    // An UPDATE that found no row is missing from the answer. The block is then given up as a
    // whole, so that no part of its writes is kept.
    if (rows.size() != count) {
      session.loseBlock();
      return serverFailure;
    }
    // The rows of the answer may come in any order, so each is matched to its write by record
    // number.
    for (const SqlRow& row : rows) {
      const std::int64_t record = std::strtoll(row[0].text.c_str(), nullptr, 10);
      const auto w = std::find_if(writes.begin() + static_cast<std::ptrdiff_t>(first), writes.end(),
                                  [&](const HeldWrite& h) { return h.record == record; });
      if (w != writes.end() && w->onWritten) w->onWritten(record, row[1].text);
    }
  }
  return 0;
}

int HeldWrites::sendAll(OdbcSession& session) {
  int result = 0;
  // Each send removes its table from the map, even when it fails, so the loop ends. The first
  // failure is the one answered.
  while (!tables.empty()) {
    const int rc = send(session, tables.begin()->first);
    if (result == 0) result = rc;
  }
  return result;
}

}  // namespace xclient
