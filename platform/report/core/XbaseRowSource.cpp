/*
 * Loads the records of one xBase table into strings for a report, either all of them or those in a
 * key range of an index tag. openLocation opens the table and notes its fields and memo fields;
 * readAll and readKeyRange then walk it, leave out deleted records and hand the others to
 * appendCurrent. Both walks move the table's one current record and selected tag, so they can't be
 * interleaved on one object.
 */
#include "platform/report/core/XbaseRowSource.h"

#include "platform/xbase/IndexFile.h"
#include "platform/xbase/KeyExpression.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"

namespace kvo::report {

namespace {

std::string failure(int rc, const std::string& path) {
  switch (rc) {
    case xbase::eOpen: return "Cannot open the table " + path;
    case xbase::eDamaged: return "The table " + path + " is damaged or no xBase table";
    case xbase::eMemory: return "Not enough memory to read the table " + path;
    default: return "Cannot read the table " + path + " (engine code " + std::to_string(rc) + ")";
  }
}

bool isMemoType(char type) { return type == 'M'; }

}  // namespace

// Defined here because the header only declares Table, and unique_ptr needs the full type to
// delete it.
XbaseRowSource::~XbaseRowSource() = default;

std::unique_ptr<RowSource> XbaseRowSource::openLocation(const std::string& location, std::string& error) {
  auto source = std::make_unique<XbaseRowSource>();
  source->path = location;
  int rc = xbase::Table::open(location.c_str(), nullptr, source->table);
  if (rc != xbase::rSuccess) {
    error = failure(rc, location);
    return nullptr;
  }
  for (int j = 0; j < source->table->fieldCount(); ++j) {
    const xbase::FieldInfo& f = source->table->fieldInfo(j);
    // Memo texts follow the record; other binary kinds mean nothing to a report.
    char type = isMemoType(f.type) ? 'M' : (f.type == 'G' || f.type == 'B' ? '?' : f.type);
    source->fieldList.push_back({f.name, type, f.width, f.decimals, f.offset});
    if (isMemoType(f.type)) source->memoFields.push_back(j);
  }
  return source;
}

std::vector<TagInfo> XbaseRowSource::tagList() const {
  std::vector<TagInfo> out;
  for (xbase::Tag* tag : table->tags()) {
    // A filtered tag lacks the records its filter rejects, so a range read through it could miss
    // rows.
    if (tag->isUsable && tag->filter.empty()) out.push_back({tag->name, tag->expression, tag->isDescending});
  }
  return out;
}

void XbaseRowSource::appendCurrent(std::vector<std::string>& records) {
  const unsigned char* record = table->record();
  // The first byte is the xBase deletion mark and is left out.
  std::string text(reinterpret_cast<const char*>(record) + 1, size_t(table->recordLength()) - 1);
  for (int j : memoFields) {
    // Each memo ends with one NUL, even an empty one, so NULs inside it are dropped. A 40-byte
    // record with the memos "ab" and "" becomes 39 + 3 + 1 = 43 bytes.
    for (char c : table->fieldText(j))
      if (c != '\0') text += c;
    text += '\0';
  }
  records.push_back(std::move(text));
}

bool XbaseRowSource::readAll(std::vector<std::string>& records, std::string& error) {
  records.clear();
  table->selectTag(nullptr);
  // The count is taken once, so records appended during the walk are not read.
  std::uint32_t count = table->recordCount();
  for (std::uint32_t r = 1; r <= count; ++r) {
    int rc = table->go(r);
    if (rc == xbase::rEof) break;
    if (rc != xbase::rSuccess) {
      error = failure(rc, path);
      return false;
    }
    if (table->isDeleted()) continue;
    appendCurrent(records);
  }
  return true;
}

bool XbaseRowSource::readKeyRange(const std::string& tagName, const std::string& low, const std::string& high,
                                  std::vector<std::string>& records, std::string& error) {
  records.clear();
  xbase::Tag* tag = table->tag(tagName.c_str());
  // Without the tag the whole table is read, so the result may hold rows outside the range.
  if (!tag) return readAll(records, error);
  table->selectTag(tag);
  int rc = low.empty() ? table->top() : table->seek(low.c_str());
  std::string key;
  while (rc == xbase::rSuccess || rc == xbase::rAfter) {
    xbase::keyOfValue(tag->key.evaluate(table->record()), tag->keyLength, key);
    // Only the length of high is compared: with high "AB" the key "AB9" is still taken and "AC"
    // ends the walk. An empty high never ends it.
    if (key.compare(0, high.size(), high) > 0) break;
    if (!table->isDeleted()) appendCurrent(records);
    rc = table->skip(1);
  }
  table->selectTag(nullptr);
  // Leaving by break keeps rc at rSuccess or rAfter, so passing high is a success just like
  // reaching the end.
  if (rc == xbase::rSuccess || rc == xbase::rAfter || rc == xbase::rEof) return true;
  error = failure(rc, path);
  return false;
}

}  // namespace kvo::report
