#pragma once
// Reads an xBase table (.DBF) read-only, for reports: field kinds C, N, F, D and L;
// memo and other kinds read as blank text. The file is opened shared, so that the
// program and other workstations go on writing while a report reads.
#include <string>

#include "platform/report/core/RowSource.h"

namespace kvo::report {

class DbfRowSource : public RowSource {
 public:
  // Answers false with a message when the file is missing or no xBase table.
  bool open(const std::string& path, std::string& error);
  const std::vector<FieldInfo>& fields() const override { return fieldList; }
  bool readAll(std::vector<std::string>& records, std::string& error) override;

  static std::unique_ptr<RowSource> openLocation(const std::string& location, std::string& error);

 private:
  std::string path;
  std::vector<FieldInfo> fieldList;
  uint32_t recordCount = 0;
  uint32_t headerLength = 0;
  uint32_t recordLength = 0;
};

}  // namespace kvo::report
