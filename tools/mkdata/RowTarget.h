#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "schema/Catalogue.h"

namespace mkdata {

// Where generated rows go. Values are by column position in the form a DBF
// stores them: text as is, numbers as digits, dates "YYYYMMDD", logicals
// "T" or "F", memo text as is; an empty value leaves the field blank.
class RowTarget {
 public:
  virtual ~RowTarget() = default;
  virtual bool append(const schema::Table& table, const std::vector<std::string>& values) = 0;
};

// One row of one table, filled by column name and reused row after row.
class Row {
 public:
  explicit Row(const schema::Table& table) : table_(table), values_(table.columns.size()) {}

  const schema::Table& table() const { return table_; }
  const std::vector<std::string>& values() const { return values_; }
  void clear() {
    for (std::string& value : values_) value.clear();
  }
  // The column must exist: a wrong name is a programming error caught by the
  // demo tests, so it stops the program rather than writing a wrong table.
  // Names are remembered by address, so pass literals, not temporaries.
  Row& set(const char* pName, std::string value);
  Row& set(int column, std::string value) {
    values_[column] = std::move(value);
    return *this;
  }
  Row& set(const char* pName, bool value) { return set(pName, std::string(value ? "T" : "F")); }
  Row& set(const char* pName, const char* pValue) { return set(pName, std::string(pValue)); }

 private:
  const schema::Table& table_;
  std::vector<std::string> values_;
  // Column numbers of the names already asked for, by the name's address:
  // the generator names columns with literals, row after row.
  std::unordered_map<const char*, int> numbers_;
};

}  // namespace mkdata
