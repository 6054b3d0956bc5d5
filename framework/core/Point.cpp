/*
 * Shifts a point by a rectangle's origin and maps it between client and screen coordinates,
 * narrowing each result back to 16 bits.
 */
#include "framework/core/Point.h"

#include <windows.h>

#include "framework/core/Rect.h"
#include "framework/core/WindowHandle.h"

Point& Point::plus(const Rect& r) {
  x = static_cast<std::int16_t>(x + r.x);
  y = static_cast<std::int16_t>(y + r.y);
  return *this;
}

Point& Point::minus(const Rect& r) {
  x = static_cast<std::int16_t>(x - r.x);
  y = static_cast<std::int16_t>(y - r.y);
  return *this;
}

namespace {

void convert(Point& p, Window* w, BOOL(WINAPI* how)(HWND, LPPOINT)) {
  HWND hwnd = windowHandleOf(w);
  if (!hwnd) return;
  POINT system{p.x, p.y};
  // The system call works on a 32-bit copy, so a failed conversion leaves the point unchanged.
  if (!how(hwnd, &system)) return;
  p.x = static_cast<std::int16_t>(system.x);
  p.y = static_cast<std::int16_t>(system.y);
}

}  // namespace

Point& Point::clientToScreen(Window* w) {
  convert(*this, w, ClientToScreen);
  return *this;
}

Point& Point::screenToClient(Window* w) {
  convert(*this, w, ScreenToClient);
  return *this;
}
