#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/core/Object.h"
#include "framework/core/Point.h"

class Window;

// A rectangle kept as origin plus size; (x + width, y + height) lies just
// outside it. The layout code relies on this form; conversions to and from
// the system's corner form are explicit.
class KVO_API Rect : public Object {
 public:
  Rect() = default;
  Rect(int x, int y, int width, int height)
      : x(static_cast<std::int16_t>(x)),
        y(static_cast<std::int16_t>(y)),
        width(static_cast<std::int16_t>(width)),
        height(static_cast<std::int16_t>(height)) {}
  // Origin a, size b - a.
  Rect(const Point& a, const Point& b);
  explicit Rect(const RECT& r);

  // This rectangle from the system's corner form.
  Rect& rectWindows2Rect(const RECT& r);
  RECT getRECT() const;

  // Move the origin by r's origin; the size is unchanged.
  Rect& plus(const Rect& r);
  Rect& minus(const Rect& r);
  Rect& clientToScreen(Window* w);
  Rect& screenToClient(Window* w);

  // This rectangle becomes the overlap with r; no overlap gives all zeros.
  Rect& intersect(const Rect& r);
  int isEqual(const Rect& r) const;
  int pointIn(const Point& p) const;

  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
};
