#pragma once

#include "app/admin/SupportState.h"
#include "framework/core/String.h"

// The support mode: a three-digit operation number followed by the day
// access code runs one numbered repair, switch or opener. Every run and
// every refused code is noted in the data directory's LOG\LOG.TXT.
void supportMode(SupportState& state);
// The hourglass and the wait window of a running repair.
void beginSupportOperation(SupportState& state);
// Takes both away and says whether an inconsistency was found and fixed.
void endSupportOperation(SupportState& state);

namespace support {

// How an operation is run: inside the wait window and its end message,
// inside the wait window only, alone, or begun here and ended by itself.
enum class Wrapping { kWrapped, kNoEndMessage, kPlain, kBeginOnly };

struct Operation {
  int number;
  void (*run)(SupportState& state);
  Wrapping wrapping;
};

// The operation of a number; null for a number that is none.
const Operation* findOperation(int number);
// The operation number that a typed access code asks for when the code
// after it is today's; 0 when it is refused (no code today, a wrong code,
// fewer than three characters before it).
int requestedOperation(const String& typed, const String& dayCode);
// Takes the hourglass and the wait window away, without an end message.
void closeWaitWindow(SupportState& state);
// Appends a dated line to LOG\LOG.TXT of the state's data directory.
void log(SupportState& state, const String& text);

}  // namespace support
