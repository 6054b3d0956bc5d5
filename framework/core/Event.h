#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/core/Object.h"
#include "framework/core/Point.h"

class Window;

// One occurrence of a window message or a synthetic notification, and the
// answer its receivers give: the handled flag left by the last callback.
// The parameters keep the system's full widths, since synthetic events carry
// pointers in lParam and window handles in wParam.
class KVO_API Event : public Object {
 public:
  Event(unsigned message = 0, WPARAM wParam = 0, LPARAM lParam = 0)
      : message(message), lParam(lParam), wParam(wParam) {}

  // Low and high word of lParam, sign-extended (screen coordinates of a
  // second monitor may be negative).
  int loParam2() const;
  int hiParam2() const;
  // The mouse position packed in lParam.
  Point point() const;
  void setPoint(const Point& p);
  // The framework window whose system window handle is in lParam; null when
  // there is none.
  Window* pWin() const;

  unsigned message = 0;
  // Keyboard messages: 16 Shift, 17 Control, 18 Alt, 0 none. Painting uses
  // it as the full-paint flag.
  std::int16_t modifier = 0;
  // Keyboard messages: the key code.
  std::int16_t key = 0;
  std::int16_t handled = 0;
  LPARAM lParam = 0;
  // Returned to the system when the event is handled.
  LRESULT result = 0;
  WPARAM wParam = 0;
};
