#pragma once

#include <functional>
#include <vector>

#include "framework/core/CallBack.h"
#include "framework/core/View.h"

// Receives callbacks in the window tests: records each call with the flag it
// found and answers with a preset flag or runs a test-given action.
class Recorder : public Object {
 public:
  explicit Recorder(int answer = 1) : answer(answer) {}

  void take(Event& e) {
    seenHandled.push_back(e.handled);
    events.push_back(e);
    ++calls;
    if (action) action(e);
    e.handled = static_cast<std::int16_t>(answer);
  }

  CallBack on(CallBackEvent n) { return CallBack(&Recorder::take, this, n); }

  int answer;
  int calls = 0;
  std::vector<std::int16_t> seenHandled;
  std::vector<Event> events;
  std::function<void(Event&)> action;
};

// A visible child view of parent at r.
inline View* childView(Window* parent, Rect r, int id = 0, long style = WS_VISIBLE) {
  Attr attr(parent, r, String("child"), id, style);
  CallBack none;
  return new View(attr, none);
}
