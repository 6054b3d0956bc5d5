/*
 * Answers dialling calls from a prepared script and records what it was given. An accepted dial
 * turns the script's progress into queued steps with absolute due times, and pump hands these to
 * QelRas as dial events once the clock reaches them. Script and queue are static and shared by all
 * instances, so their contents last until reset.
 */
#include "framework/services/ScriptedRemoteAccess.h"

#include <cstring>

#include "framework/core/Clock.h"
#include "framework/core/Event.h"
#include "framework/services/QelRas.h"

ScriptedRemoteAccess::Script& ScriptedRemoteAccess::script() {
  static Script s;
  return s;
}

std::deque<ScriptedRemoteAccess::Due>& ScriptedRemoteAccess::pending() {
  static std::deque<Due> d;
  return d;
}

void ScriptedRemoteAccess::reset() {
  script() = Script();
  pending().clear();
}

void ScriptedRemoteAccess::pump() {
  // The signed difference stays right when the tick count wraps past zero.
  while (!pending().empty() && static_cast<long>(Clock::tickCount() - pending().front().tick) >= 0) {
    const Due due = pending().front();
    // Taken off before delivery, because a hang-up during the event clears the queue.
    pending().pop_front();
    Event e(dialEventMessage(), due.state, static_cast<LPARAM>(due.error));
    QelRas::eventWndProc(e);
  }
}

int ScriptedRemoteAccess::load() {
  ++script().loadCount;
  return script().loads;
}

void ScriptedRemoteAccess::unload() { ++script().unloadCount; }

unsigned long ScriptedRemoteAccess::dial(const RasDialParams& params, HWND, RasConnection& connection) {
  Script& s = script();
  // Refused dials are recorded as well, so each dial moves on to the next answer.
  const std::size_t turn = s.entries.size();
  s.entries.emplace_back(params.entryName);
  s.users.emplace_back(params.userName);
  s.domains.emplace_back(params.domain);
  s.passwordLengths.push_back(std::strlen(params.password));
  const unsigned long answer = turn < s.dialAnswers.size() ? s.dialAnswers[turn] : 0;
  connection = nullptr;
  if (answer != 0) return answer;
  // Adding 1 keeps the first dial's handle from being null.
  connection = reinterpret_cast<RasConnection>(static_cast<std::uintptr_t>(turn + 1));
  // Delays add up: a dial at tick 1000 with delays 100 and 50 falls due at 1100 and 1150.
  DWORD tick = Clock::tickCount();
  for (const Step& step : s.progress) {
    tick += static_cast<DWORD>(step.delay);
    pending().push_back({tick, step.state, step.error});
  }
  return 0;
}

unsigned long ScriptedRemoteAccess::errorString(unsigned long code, char* buffer, unsigned size) {
  const auto found = script().errorTexts.find(code);
  if (found == script().errorTexts.end() || size == 0) return ERROR_INVALID_PARAMETER;
  std::strncpy(buffer, found->second.c_str(), size - 1);
  // strncpy adds no terminator when the text fills the space: with size 4, "Busy" becomes "Bus".
  buffer[size - 1] = '\0';
  return 0;
}

unsigned long ScriptedRemoteAccess::hangUp(RasConnection connection) {
  script().hungUp.push_back(connection);
  pending().clear();
  return script().hangUpAnswer;
}
