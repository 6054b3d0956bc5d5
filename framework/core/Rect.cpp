/*
 * Moves, intersects and tests rectangles held as a 16-bit origin and size, going through the
 * system's corner form where a system call needs it. The changing operations work in place and
 * return the rectangle, so calls can be chained.
 */
#include "framework/core/Rect.h"

// The corners are not sorted: a b to the left of a gives a negative width, and pointIn then holds
// for no point.
Rect::Rect(const Point& a, const Point& b)
    : x(a.x), y(a.y), width(static_cast<std::int16_t>(b.x - a.x)), height(static_cast<std::int16_t>(b.y - a.y)) {}

Rect::Rect(const RECT& r) { rectWindows2Rect(r); }

Rect& Rect::rectWindows2Rect(const RECT& r) {
  x = static_cast<std::int16_t>(r.left);
  y = static_cast<std::int16_t>(r.top);
  width = static_cast<std::int16_t>(r.right - r.left);
  height = static_cast<std::int16_t>(r.bottom - r.top);
  return *this;
}

// The sums are formed as int, so they do not wrap at 16 bits; x 10 and width 30 give right 40.
RECT Rect::getRECT() const { return RECT{x, y, x + width, y + height}; }

Rect& Rect::plus(const Rect& r) {
  x = static_cast<std::int16_t>(x + r.x);
  y = static_cast<std::int16_t>(y + r.y);
  return *this;
}

Rect& Rect::minus(const Rect& r) {
  x = static_cast<std::int16_t>(x - r.x);
  y = static_cast<std::int16_t>(y - r.y);
  return *this;
}

Rect& Rect::clientToScreen(Window* w) {
  Point origin(x, y);
  origin.clientToScreen(w);
  x = origin.x;
  y = origin.y;
  return *this;
}

Rect& Rect::screenToClient(Window* w) {
  Point origin(x, y);
  origin.screenToClient(w);
  x = origin.x;
  y = origin.y;
  return *this;
}

Rect& Rect::intersect(const Rect& r) {
  const RECT a = getRECT();
  const RECT b = r.getRECT();
  RECT overlap{};
  if (!IntersectRect(&overlap, &a, &b)) overlap = RECT{};
  return rectWindows2Rect(overlap);
}

int Rect::isEqual(const Rect& r) const {
  return x == r.x && y == r.y && width == r.width && height == r.height ? 1 : 0;
}

int Rect::pointIn(const Point& p) const {
  // With x 10 and width 30 the columns 10 to 39 are inside and 40 is not.
  return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height ? 1 : 0;
}
