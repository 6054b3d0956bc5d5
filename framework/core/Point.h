#pragma once

#include <cstdint>

#include "framework/core/Object.h"

class Rect;
class Window;

// A position in window coordinates (pixels, 16-bit).
class KVO_API Point : public Object {
 public:
  Point() = default;
  Point(int x, int y) : x(static_cast<std::int16_t>(x)), y(static_cast<std::int16_t>(y)) {}

  // Add or subtract the origin of r.
  Point& plus(const Rect& r);
  Point& minus(const Rect& r);
  // Between the client coordinates of w's system window and the screen; a
  // null window (or one without a system window) leaves the point as it is.
  Point& clientToScreen(Window* w);
  Point& screenToClient(Window* w);

  std::int16_t x = 0;
  std::int16_t y = 0;
};
