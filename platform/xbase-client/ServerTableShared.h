#pragma once

#include <cstdint>
#include <string>

#include "platform/xbase-client/OdbcSession.h"

// What the parts of ServerTable (its reads, its window, its bulk appends)
// share.
namespace xclient {

constexpr const char* uniqueViolation = "23505";
// A seek the window cannot answer.
constexpr int notInWindow = 1;

inline SqlValue value(const std::string& text) { return SqlValue{text, false}; }
inline SqlValue value(std::int64_t number) { return SqlValue{std::to_string(number), false}; }

}  // namespace xclient
