#pragma once

#include "tools/mkdata/TableStore.h"

namespace mkdata {

// The tables through our xBase engine: DBF, CDX and FPT files that other
// xBase tools read.
class EngineStore : public TableStore {
 public:
  bool create(const std::string& path, const schema::Table& table, std::string& error) override;
  std::unique_ptr<TableAppender> openForAppend(const std::string& path, const schema::Table& table,
                                               std::string& error) override;
};

}  // namespace mkdata
