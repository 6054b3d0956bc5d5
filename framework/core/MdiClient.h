#pragma once

#include "framework/core/Window.h"

// The framework object of the MDI client window: a child of the application
// window that takes the client region of its layout. The document windows
// are its children.
class KVO_API MdiClient : public Window {
 public:
  explicit MdiClient(Window* applic);

  int isA(ClassType t) override;

  // The system window of the running MDI client, null without one.
  static HWND handle();
};
