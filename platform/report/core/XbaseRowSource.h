#pragma once
// Reads a table for a report through the xBase engine, which shares the table with
// the program and other workstations and takes its short read latches, so that a
// report never sees a record half-written. The report only reads: it never writes,
// locks records or appends. Memo texts follow each record (see RowSource).
#include <memory>
#include <string>

#include "platform/report/core/RowSource.h"

namespace xbase {
class Table;
}

namespace kvo::report {

class XbaseRowSource : public RowSource {
 public:
  ~XbaseRowSource() override;
  const std::vector<FieldInfo>& fields() const override { return fieldList; }
  bool readAll(std::vector<std::string>& records, std::string& error) override;
  std::vector<TagInfo> tagList() const override;
  bool readKeyRange(const std::string& tag, const std::string& low, const std::string& high,
                    std::vector<std::string>& records, std::string& error) override;

  // Opens the table at a location (with or without ".DBF"); null and a message when it cannot be read.
  static std::unique_ptr<RowSource> openLocation(const std::string& location, std::string& error);

 private:
  std::string path;
  std::unique_ptr<xbase::Table> table;
  std::vector<FieldInfo> fieldList;
  std::vector<int> memoFields;

  void appendCurrent(std::vector<std::string>& records);
};

}  // namespace kvo::report
