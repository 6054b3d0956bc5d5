#pragma once
// A table held in memory: fields with their widths and rows of field texts, laid out
// as an xBase table would store them (numbers right-aligned, dates YYYYMMDD, logicals T/F,
// memo texts after the record).
#include <string>
#include <vector>

#include "platform/report/core/RowSource.h"

namespace kvo::report {

class MemoryRowSource : public RowSource {
 public:
  // Offsets are computed from the widths given.
  explicit MemoryRowSource(std::vector<FieldInfo> fields);
  void addRow(const std::vector<std::string>& values);
  const std::vector<FieldInfo>& fields() const override { return fieldList; }
  bool readAll(std::vector<std::string>& records, std::string& error) override;

 private:
  std::vector<FieldInfo> fieldList;
  std::vector<std::string> rows;
  size_t recordLength = 0;
};

}  // namespace kvo::report
