#pragma once

#include <string>

#include "app/shell/TableLocator.h"
#include "tests/harness/DataFolder.h"

namespace kvo::test {

// A data directory made from the catalogue (every table, the one-row tables
// with their first row) with the data layer started on it, and a table
// locator pointed at it.
class ServicesData {
 public:
  explicit ServicesData(const char* prefix);
  // The folder with its trailing backslash.
  std::string directory() const { return folder.folder + "\\"; }
  bool made = false;
  std::string error;
  DataFolder folder;
  TableLocator locator;
};

// Writes a file of the given size (sparse: nothing but its length).
bool writeFile(const std::string& path, unsigned long long size = 0);
bool fileExists(const std::string& path);

}  // namespace kvo::test
