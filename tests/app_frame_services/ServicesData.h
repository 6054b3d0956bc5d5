#pragma once

#include <initializer_list>
#include <string>

#include "app/documents/TableLocator.h"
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

// One column value of a fixture row: text, or a number (logicals 1/0).
struct Cell {
  Cell(int column, const char* text) : column(column), text(text) {}
  Cell(int column, long number) : column(column), number(number), isNumber(true) {}
  int column;
  std::string text;
  long number = 0;
  bool isNumber = false;
};
// Adds a row to a table of the data directory.
bool addRow(ServicesData& data, const char* table, std::initializer_list<Cell> cells);
// A text as a scrambled link stores it.
std::string scrambled(const char* text);
// A column of the first row whose column 0 is key (first row: empty key).
std::string columnText(ServicesData& data, const char* table, const char* key, int column);

// Writes a file of the given size (sparse: nothing but its length).
bool writeFile(const std::string& path, unsigned long long size = 0);
bool fileExists(const std::string& path);

}  // namespace kvo::test
