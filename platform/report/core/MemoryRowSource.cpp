/*
 * Turns rows of field texts into fixed-width records that readers slice by offset and width.
 */
#include "platform/report/core/MemoryRowSource.h"

namespace kvo::report {

MemoryRowSource::MemoryRowSource(std::vector<FieldInfo> fields) : fieldList(std::move(fields)) {
  int offset = 0;
  for (FieldInfo& f : fieldList) {
    f.offset = offset;
    offset += f.width;
  }
  recordLength = size_t(offset);
}

void MemoryRowSource::addRow(const std::vector<std::string>& values) {
  std::string record(recordLength, ' ');
  std::string memos;
  for (size_t i = 0; i < fieldList.size(); ++i) {
    const FieldInfo& f = fieldList[i];
    const std::string value = i < values.size() ? values[i] : std::string();
    // Memo texts follow the record in field order, each closed by a zero byte, and their column
    // stays blank.
    if (f.type == 'M') {
      memos += value + '\0';
      continue;
    }
    std::string v = value.substr(0, size_t(f.width));
    // The text is already cut to the width, so this cannot go below zero: "42" in width 5 starts
    // at 3.
    size_t start = (f.type == 'N' || f.type == 'F') ? size_t(f.width) - v.size() : 0;
    record.replace(size_t(f.offset) + start, v.size(), v);
  }
  rows.push_back(record + memos);
}

bool MemoryRowSource::readAll(std::vector<std::string>& records, std::string&) {
  records = rows;
  return true;
}

}  // namespace kvo::report
