/*
 * Classifies a catalogue column as private by trying four rules in turn: memo type, whole name,
 * name prefix, and table with column for names that tell nothing by themselves. The first match
 * answers true, and a column that matches no rule is not private.
 */
#include "schema/PrivateColumns.h"

#include <cctype>
#include <string_view>

namespace schema {

namespace {

// Only name is upper-cased, so an entry with a lower-case letter in the lists below would never
// match.
bool isNamed(std::string_view name, std::string_view wanted) {
  if (name.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != wanted[i]) return false;
  }
  return true;
}

bool startsWith(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && isNamed(name.substr(0, prefix.size()), prefix);
}

// Names of private columns wherever they stand.
constexpr std::string_view kNames[] = {
    "SURNAME", "FIRSTNAME", "FROMNAME", "TONAME", "BIRTHDATE", "CITY", "POSTAL", "BUSNO", "BUSPHONE", "BUSEXT",
    "HEALTHNO", "CHARTNO", "SUBCHARTNO", "SIN", "WCBNO", "MANUALNOTE", "TEXT", "HISTORY", "DIAGNOSIS",
    "ASSESSMENT", "REASON", "SUBJECT", "SIG", "BP", "TEMP", "PULSE", "RESP", "WEIGHT", "HEIGHT",
};
// Families of numbered or suffixed columns (NAME1, ADDR2, PHONENO, NOTES,
// POLICY3, ADJSURN4, ...).
constexpr std::string_view kPrefixes[] = {
    "NAME", "ADDR", "PHONE", "NOTE", "MEMO", "POLICY", "ADJSURN", "ADJFIRST", "ADJPHONE", "ADJEXT",
};

struct TableColumn {
  std::string_view table;
  std::string_view column;
};
// Free text whose name says nothing of it: the patient profile's entries.
constexpr TableColumn kTableColumns[] = {{"CPP", "DESCRIPTIO"}, {"CPP", "ACTION"}};

}  // namespace

// Position 0 is refused together with positions outside the table, before the column list is
// indexed, so it is not private even as a memo.
bool isPrivateColumn(const Table& table, int column) {
  if (column <= 0 || column >= static_cast<int>(table.columns.size())) return false;
  const Column& c = table.columns[static_cast<std::size_t>(column)];
  if (c.type == FieldType::Memo) return true;
  const std::string_view name = c.pName;
  for (std::string_view n : kNames) {
    if (isNamed(name, n)) return true;
  }
  // ADDR2 matches here by its first four letters; CITY2 would not, as CITY stands only among the
  // whole names.
  for (std::string_view p : kPrefixes) {
    if (startsWith(name, p)) return true;
  }
  for (const TableColumn& tc : kTableColumns) {
    if (isNamed(table.pName, tc.table) && isNamed(name, tc.column)) return true;
  }
  return false;
}

}  // namespace schema
