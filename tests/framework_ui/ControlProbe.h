#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "framework/core/CallBack.h"
#include "framework/core/Window.h"

// Records the events raised on the controls under test, in order, with
// their lParam; answers each with a preset handled flag (0 by default, so
// the control's own handling goes on).
class EventLog : public Object {
 public:
  struct Entry : public Object {
    Entry(EventLog* log, int n) : log(log), n(n) {}
    void take(Event& e) {
      log->order.push_back(n);
      log->lParams.push_back(e.lParam);
      if (log->action) log->action(n, e);
      e.handled = static_cast<std::int16_t>(log->answerFor(n));
    }
    EventLog* log;
    int n;
  };

  ~EventLog() override {
    for (Entry* e : entries) delete e;
  }

  void watch(Window* w, std::initializer_list<CallBackEvent> events) {
    for (CallBackEvent n : events) {
      auto* entry = new Entry(this, n);
      entries.push_back(entry);
      CallBack cb(&Entry::take, entry, n);
      w->insertCallBack(cb);
    }
  }
  int count(int n) const {
    int c = 0;
    for (int s : order) c += s == n ? 1 : 0;
    return c;
  }
  int answerFor(int n) const {
    for (auto [event, answer] : answers) {
      if (event == n) return answer;
    }
    return 0;
  }

  std::vector<int> order;
  std::vector<LPARAM> lParams;
  std::vector<std::pair<int, int>> answers;
  std::function<void(int, Event&)> action;
  std::vector<Entry*> entries;
};

inline LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
