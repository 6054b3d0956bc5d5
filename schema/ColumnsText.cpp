#include "schema/ColumnsText.h"

#include <cctype>
#include <set>

#include "schema/Catalogue.h"

namespace schema {
namespace {

// "SURNAME" becomes "kSurname", "LABCODE0" "kLabcode0": a prefix keeps the
// names clear of keywords and of the system headers' upper-case macros.
std::string constantName(const char* pName) {
  std::string name = "k";
  bool first = true;
  for (const char* p = pName; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (!std::isalnum(c)) {
      name += '_';
      continue;
    }
    name += static_cast<char>(first ? std::toupper(c) : std::tolower(c));
    first = false;
  }
  return name;
}

std::string namespaceName(const char* pTable) {
  std::string name;
  for (const char* p = pTable; *p; ++p) name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  // "DEFAULT" is a keyword once lower-cased.
  if (name == "default") name = "defaults";
  return name;
}

void appendConstant(std::string& text, const std::string& name, int value) {
  text += "constexpr int " + name + " = " + std::to_string(value) + ";\n";
}

}  // namespace

std::string columnsHeaderText() {
  std::string text =
      "#pragma once\n\n"
      "// Written by kvo_write_columns from the catalogue; do not edit by hand.\n"
      "// Table ids (tbl), column positions (col::<table>) and tag numbers\n"
      "// (tag::<table>) of every catalogue table.\n\n"
      "namespace tbl {\n";
  for (const Table& table : tables()) appendConstant(text, constantName(table.pName), table.id);
  text += "}  // namespace tbl\n";
  for (const Table& table : tables()) {
    const std::string space = namespaceName(table.pName);
    text += "\nnamespace col::" + space + " {\n";
    for (std::size_t i = 0; i < table.columns.size(); ++i)
      appendConstant(text, constantName(table.columns[i].pName), static_cast<int>(i));
    text += "}  // namespace col::" + space + "\n";
    text += "namespace tag::" + space + " {\n";
    for (std::size_t i = 0; i < table.tags.size(); ++i)
      appendConstant(text, constantName(table.tags[i].pName), static_cast<int>(i));
    text += "}  // namespace tag::" + space + "\n";
  }
  return text;
}

}  // namespace schema
