#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/Object.h"
#include "framework/core/String.h"

class Message;

// What the support mode keeps between its prompt and the end of one
// operation, and what it asks of the frame that no lower folder has. One
// instance, a member of the main frame.
class SupportState : public Object {
 public:
  ~SupportState() override = default;

  // 1 when the operation found and fixed an inconsistency.
  std::int16_t found = 0;
  // Rows the operation left alone because they could not be repaired (a
  // claim without a patient key); said in the end message.
  long skipped = 0;
  // The wait window of the running operation; not owned.
  Message* waitWindow = nullptr;

  // The data directory, with its trailing backslash: the folder the memo
  // repair scans and whose LOG\LOG.TXT notes every operation.
  String dataDirectory;
  // Today's day access code; empty when the installation has none.
  std::function<String()> dayAccessCode;
  // "Re-Signature All Memos": asks, then has every memo signed again.
  std::function<void()> resignAllMemos;
  // The eligibility re-check of all patients; unset while the program has
  // no eligibility requests.
  std::function<void()> recheckAllObec;
  // The supervisor question's back-off, shared with it: the wait before
  // the code is asked, and the count of a wrong code.
  std::function<void()> waitBeforeQuestion;
  std::function<void()> countWrongAnswer;
};
