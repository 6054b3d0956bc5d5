#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Frame.h"
#include "framework/core/MdiChild.h"
#include "framework/core/Qel.h"
#include "tests/harness/GuiHarness.h"

// A document window that records the record actions offered to it and may
// refuse to close.
class RecordingChild : public MdiChild {
 public:
  struct Action {
    std::string key;
    RecordActionType kind;
    int tableId;
  };

  RecordingChild(Attr& attr, CallBack& callBack) : MdiChild(attr, callBack) {}

  void recordAction(String& key, RecordActionType kind, int tableId) override {
    actions.push_back({key.pText(), kind, tableId});
    if (onAction) onAction();
  }
  int okClose() override { return allowClose; }
  Rect getRectInitial() override { return initial; }

  std::vector<Action> actions;
  std::function<void()> onAction;
  int allowClose = 1;
  // Empty unless the test gives one, as for windows that are no record form.
  Rect initial;
};

// Receives callbacks: counts them and leaves the handled flag as told.
class Counter : public Object {
 public:
  explicit Counter(int answer = 1) : answer(answer) {}
  void take(Event& e) {
    ++calls;
    e.handled = static_cast<std::int16_t>(answer);
  }
  CallBack on(CallBackEvent n) { return CallBack(&Counter::take, this, n); }

  int answer;
  int calls = 0;
};

// The framework started with an MDI frame as its application window.
class MdiTest : public ::testing::Test {
 protected:
  MdiTest()
      : h([] {
          Attr attr(nullptr, Rect(0, 0, 800, 600), String("KVO frame"));
          CallBack none;
          return static_cast<Applic*>(new Frame(attr, none));
        }) {}

  Frame* frame() const { return static_cast<Frame*>(h.window()); }
  Window* client() const { return *Qel::pMdiClient(); }
  HWND clientWindow() const { return client() ? client()->hWnd : nullptr; }

  // A document window of the default size, shown unless told otherwise.
  RecordingChild* newChild(const char* caption, bool show = true) {
    Attr attr(nullptr, Rect(0, 0, -32768, -32768), String(caption), 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    CallBack none;
    auto* child = new RecordingChild(attr, none);
    if (show) child->showWindow(1);
    return child;
  }

  Window* active() const { return Qel::pMdiActive(); }
  bool maximised(Window* w) const { return w && IsZoomed(w->hWnd); }
  // The child's place inside the MDI client.
  static Rect place(Window* w) { return w->getWindowRect(); }
  // The MDI child at the top of the MDI client's stacking order.
  HWND topChild() const { return GetWindow(clientWindow(), GW_CHILD); }
  void maximise(Window* w) const {
    SendMessageA(clientWindow(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(w->hWnd), 0);
  }

  kvo::test::GuiHarness h;
};
