#pragma once

#include <span>
#include <string_view>

// The one description of the practice's 58 tables: every column at its
// position and every index tag at its number. Everything that creates
// tables (the data-directory creator, test fixtures, demo data) uses it.
namespace schema {

// xBase field kinds, stored as their type letters.
enum class FieldType : char {
  Character = 'C',
  Numeric = 'N',
  Date = 'D',
  Logical = 'L',
  Memo = 'M',
};

struct Column {
  const char* pName;
  FieldType type;
  int width;
  int decimals;
};

// A tag of the table's compound index; its number is its position in the
// table's tag list.
struct Tag {
  const char* pName;
  const char* pExpression;
  bool isUnique;
  bool isDescending;
};

struct Table {
  int id;
  const char* pName;
  std::span<const Column> columns;
  std::span<const Tag> tags;
  // The table holds exactly one row, created with the data directory.
  bool isOneRow;
};

constexpr int firstTableId = 1;
constexpr int lastTableId = 58;

// All tables in id order.
std::span<const Table> tables();
// Null when no table has the id or the name (names compare case-blind).
const Table* tableById(int id);
const Table* tableByName(std::string_view name);
// Column position of a name in a table, -1 when absent (case-blind).
int columnNumber(const Table& table, std::string_view name);
// Bytes of one record as stored: the deletion flag plus every column.
int recordLength(const Table& table);
// True when a table has a memo column (and so a memo file).
bool hasMemo(const Table& table);

}  // namespace schema
