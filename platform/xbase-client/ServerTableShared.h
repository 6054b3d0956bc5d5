#pragma once

#include <cstdint>
#include <string>

#include "platform/xbase-client/OdbcSession.h"

// What the parts of ServerTable (its reads, its window, its bulk appends)
// share.
namespace xclient {

constexpr const char* uniqueViolation = "23505";
// Lock numbers within a table's range: 0 the append lock, this one the
// lock a pack takes; records lie between. Every lock, write and append
// holds the pack's lock shared meanwhile, so that a pack, which takes it
// alone, never runs while another workstation holds a lock in the table or
// writes in it, and none can lock or write while a pack runs.
constexpr std::int64_t packLock = 0xFFFFFFFF;
// A seek the window cannot answer: before its rows, or past them.
constexpr int notInWindow = 1;
constexpr int pastWindow = 5;

inline SqlValue value(const std::string& text) { return SqlValue{text, false}; }
inline SqlValue value(std::int64_t number) { return SqlValue{std::to_string(number), false}; }

}  // namespace xclient
