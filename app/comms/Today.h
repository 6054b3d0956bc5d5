#pragma once

// The framework clock's date and time of day as the communications rows
// stamp them.
namespace commsclock {
// Seconds since midnight.
long secondsNow();
// Today's day number.
long today();
}  // namespace commsclock
