/*
 * Moves a protected text between a table column and its clear form, wiping the std::string working
 * copies of the clear text. load opens the column's value; store compares it with the new text
 * first and assigns only on a change, while storedForm picks the sealed or the shifted form.
 */
#include "framework/data/SealedColumn.h"

#include <string>

#include "framework/data/DataBase.h"
#include "framework/services/ProtectedText.h"

namespace sealedcolumn {

namespace {

using protectedtext::Shifted;

std::string textOf(const String& s) { return s.pText(); }

// The form the column gets for a clear text.
std::string storedForm(DataBase& table, int column, const std::string& clear) {
  if (clear.empty()) return std::string();
  std::string sealed = protectedtext::seal(clear);
  const bool fits = table.isFieldMemo(column) || sealed.size() <= static_cast<std::size_t>(table.getLength(column));
  if (!sealed.empty() && fits) return sealed;
  return protectedtext::shift(clear, Shifted::kTables);
}

}  // namespace

String load(DataBase& table, int column) {
  std::string clear;
  protectedtext::open(textOf(table.getString(column)), clear, Shifted::kTables);
  String text(clear.c_str());
  protectedtext::wipe(clear);
  return text;
}

int store(DataBase& table, int column, const String& clearText) {
  const std::string stored = textOf(table.getString(column));
  std::string clear = textOf(clearText);
  std::string current;
  const int opened = protectedtext::open(stored, current, Shifted::kTables);
  // An unsealed value is kept only when both sides are empty, so a shifted one is sealed at its
  // next store, if the sealed form fits, even when the text is unchanged.
  const bool keep = protectedtext::isSealed(stored) ? (opened ? current == clear : clear.empty())
                                                    : stored.empty() && clear.empty();
  protectedtext::wipe(current);
  if (keep) {
    protectedtext::wipe(clear);
    return 0;
  }
  String value(storedForm(table, column, clear).c_str());
  protectedtext::wipe(clear);
  // Catches a fallback to the shifted form that yields what the column already holds.
  if (textOf(value) == stored) return 0;
  table.setString(value, column);
  return 1;
}

}  // namespace sealedcolumn
