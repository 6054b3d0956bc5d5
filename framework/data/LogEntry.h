#pragma once

#include <cstdint>

#include "framework/core/List.h"
#include "framework/core/Object.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

// One logged deletion or write waiting for its verification.
class KVO_API LogEntry : public Object {
 public:
  enum FieldType { typeText = 0, typeNumber = 1, typeDate = 2, typeLogical = 3 };
  enum Action { actionDelete = 0, actionWrite = 1 };

  // One boxed type per field, in field order.
  List fieldTypes{1};
  String tableName;
  std::int16_t action = actionDelete;
  // Every field's value at the time of the operation.
  Record record;
  std::int16_t retries = 0;

  int fieldType(int n);
};
