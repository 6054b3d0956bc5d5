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

  int findField(const std::string& name) const;
  // The value of a field of a record; record -1 (no linked row) gives a blank value.
  Value value(int field, int32_t record) const;
  // The text of a memo field, from the texts that follow the record's fixed part.
  std::string memoText(int field, const std::string& record) const;
};

ValueType fieldValueType(const FieldInfo& f);

}  // namespace kvo::report
