#pragma once

#include <windows.h>

#include "framework/core/Api.h"
#include "framework/core/CallBack.h"

// The streams' hooks into the application window: idle callbacks, the
// window that receives device notifications and the pipe's completion
// message.
class KVO_API IdleHook {
 public:
  // Adds the callback to the application window's idle callbacks and asks
  // for idle steps; answers the window's copy, null without a window.
  static CallBack* arm(const CallBack& callBack);
  // The callback no longer reaches its object; the window's purge removes it.
  static void disarm(CallBack* armed);
  static HWND applicationWindow();
  static UINT asyncReadMessage();
};
