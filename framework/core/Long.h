#pragma once

#include <cstdint>

#include "framework/core/Object.h"

// One signed 32-bit number held in a record field. It compares and hashes
// as a plain Object (identity); records compare the values themselves.
class KVO_API Long : public Object {
 public:
  explicit Long(long value = 0) : value(static_cast<std::int32_t>(value)) {}

  int isA(ClassType t) override;

  std::int32_t value;
};
