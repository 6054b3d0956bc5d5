#pragma once

#include <memory>
#include <string>

#include "schema/Catalogue.h"
#include "tools/mkdata/RowTarget.h"

namespace mkdata {

// Rows appended to one open table; `close` writes them out.
class TableAppender {
 public:
  virtual ~TableAppender() = default;
  virtual bool append(const std::vector<std::string>& values) = 0;
  virtual bool close() = 0;
};

// What the data-directory creator needs of the database engine. `path` is
// the folder and the table name without an extension.
class TableStore {
 public:
  virtual ~TableStore() = default;
  // Creates the empty table and its tags; false with a reason on failure.
  virtual bool create(const std::string& path, const schema::Table& table, std::string& error) = 0;
  virtual std::unique_ptr<TableAppender> openForAppend(const std::string& path, const schema::Table& table,
                                                       std::string& error) = 0;
};

}  // namespace mkdata
