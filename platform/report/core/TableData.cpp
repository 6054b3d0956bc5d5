/*
 * Decodes the fixed-width record texts of one table into typed values. A caller looks a field up
 * by name once and then asks for its value by index and record number; memo fields take their text
 * from behind the fixed part. Secret fields are held back at the name lookup, which answers as if
 * the table lacked them.
 */
#include "platform/report/core/TableData.h"

#include <algorithm>
#include <cstdlib>

#include "platform/report/core/Formula.h"

namespace kvo::report {

ValueType fieldValueType(const FieldInfo& f) {
  switch (f.type) {
    case 'N':
    case 'F': return ValueType::Number;
    case 'D': return ValueType::Date;
    case 'L': return ValueType::Logical;
    default: return ValueType::Text;
  }
}

int TableData::findField(const std::string& name) const {
  if (isSecret(name)) return -1;
  for (size_t i = 0; i < fields.size(); ++i)
    if (sameName(fields[i].name, name)) return int(i);
  return -1;
}

bool TableData::isSecret(const std::string& name) const {
  return std::any_of(secretFields.begin(), secretFields.end(),
                     [&name](const std::string& secret) { return sameName(secret, name); });
}

// Only the bare table name counts: the path or drive goes first, then everything from the first
// dot, so C:\DATA\SETUP.DBF is matched as SETUP.
std::vector<std::string> secretFieldsOf(const std::string& location) {
  std::string name = location;
  const size_t slash = name.find_last_of("\\/:");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  if (sameName(name, "SETUP")) return {"SITESECRET", "SUPERVPASS"};
  if (sameName(name, "DOCTOR")) return {"PASSWORD", "RASPASSWD"};
  return {};
}

std::string secretFieldText(const TableData& table, const std::string& field) {
  return "field " + field + " of table " + table.alias + " holds a password or secret and is never given to a report";
}

// `field` must be a valid index, so a -1 from findField() has to be caught before. The record
// number may be out of range.
Value TableData::value(int field, int32_t record) const {
  const FieldInfo& f = fields[size_t(field)];
  ValueType type = fieldValueType(f);
  if (record < 0 || size_t(record) >= records.size()) {
    Value v = Value::blank(type);
    v.decimals = f.decimals;
    return v;
  }
  const std::string& r = records[size_t(record)];
  // A record shorter than the field's offset reads as empty, which gives empty text, zero, day 0
  // or false.
  std::string raw = size_t(f.offset) < r.size() ? r.substr(size_t(f.offset), size_t(f.width)) : std::string();
  switch (f.type) {
    case 'C': {
      size_t end = raw.find_last_not_of(' ');
      raw.erase(end == std::string::npos ? 0 : end + 1);
      size_t nul = raw.find('\0');
      if (nul != std::string::npos) raw.erase(nul);
      return Value::ofText(raw);
    }
    case 'N':
    case 'F': return Value::ofNumber(std::strtod(raw.c_str(), nullptr), f.decimals);
    case 'D': {
      int32_t day = 0;
      if (!dayFromDtos(raw, day)) day = 0;
      return Value::ofDate(day);
    }
    case 'L': {
      char c = raw.empty() ? ' ' : raw[0];
      return Value::ofLogical(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
    case 'M': return Value::ofText(memoText(field, r));
    default: return Value::ofText("");
  }
}

// With a fixed part of 20 bytes followed by "one", NUL, "two", NUL, the second memo skips one
// text, starts at 24 and gives "two". Texts that run out give an empty memo.
std::string TableData::memoText(int field, const std::string& record) const {
  size_t fixed = 0;
  int before = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    fixed = std::max(fixed, size_t(fields[i].offset + fields[i].width));
    if (fields[i].type == 'M' && int(i) < field) ++before;
  }
  size_t at = fixed;
  for (; before > 0 && at < record.size(); --before) {
    size_t end = record.find('\0', at);
    if (end == std::string::npos) return "";
    at = end + 1;
  }
  if (at >= record.size()) return "";
  size_t end = record.find('\0', at);
  return record.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace kvo::report
