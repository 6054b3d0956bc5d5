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

  // The cascade's steps over the running client's area: the offset from one
  // position to the next and how many positions fit before they start over
  // at the corner.
  struct Cascade {
    int dx;
    int dy;
    int positions;
  };
  static Cascade cascade();
  // The top-left corner of cascade position k (counted from 0, wrapping).
  static Point cascadePlace(int k, const Cascade& steps);
};
