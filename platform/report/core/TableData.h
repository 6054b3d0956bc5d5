#pragma once
// One table of a running report: its fields and every record read from its source.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/report/core/RowSource.h"
#include "platform/report/core/Value.h"

namespace kvo::report {

struct TableData {
  std::string alias;
  std::vector<FieldInfo> fields;
  std::vector<std::string> records;
  // Fields a report is never given (passwords, the installation's secret):
  // findField does not find them.
  std::vector<std::string> secretFields;

  // -1 for a field the table does not have or keeps secret.
  int findField(const std::string& name) const;
  bool isSecret(const std::string& name) const;
  // The value of a field of a record; record -1 (no linked row) gives a blank value.
  Value value(int field, int32_t record) const;
  // The text of a memo field, from the texts that follow the record's fixed part.
  std::string memoText(int field, const std::string& record) const;
};

ValueType fieldValueType(const FieldInfo& f);

// The secret fields of the table at a location (a path or a bare name):
// SETUP's SITESECRET and SUPERVPASS, DOCTOR's PASSWORD and RASPASSWD.
std::vector<std::string> secretFieldsOf(const std::string& location);
// The binder's and the links' message for a secret field named.
std::string secretFieldText(const TableData& table, const std::string& field);

}  // namespace kvo::report
