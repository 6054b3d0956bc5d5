#pragma once

#include <windows.h>

#include "framework/core/Applic.h"
#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/core/Rect.h"
#include "framework/core/String.h"

// A hidden application window for the length of a test, the receiver of
// idle callbacks and device notifications, with a pump that never waits
// longer than it is told.
class AppWindow {
 public:
  AppWindow() {
    Qel::setParams(GetModuleHandleA(nullptr), SW_HIDE, 0, nullptr);
    Attr attr(nullptr, Rect(0, 0, 200, 100), String("streams"));
    CallBack none;
    app = new Applic(attr, none);
  }
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;
  ~AppWindow() {
    if (app && app->hwnd()) DestroyWindow(app->hwnd());
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // Dispatches what is queued and runs one idle step.
  static void step() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    Qel::idle();
  }

  // Steps until done() answers true or about half a minute passed without
  // it; waits in the system between messages.
  template <class Done>
  static bool pumpUntil(Done done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      step();
    }
    return done();
  }

  Applic* app = nullptr;
};
