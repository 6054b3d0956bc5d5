/*
 * Reads lParam as two signed 16-bit coordinates or as a window handle.
 */
#include "framework/core/Event.h"

#include "framework/core/WindowHandle.h"

int Event::loParam2() const { return static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))); }

int Event::hiParam2() const { return static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))); }

Point Event::point() const { return Point(loParam2(), hiParam2()); }

// Keeps 16 bits per coordinate: -5 is stored as 0xFFFB and read back as -5.
void Event::setPoint(const Point& p) {
  lParam = static_cast<LPARAM>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

Window* Event::pWin() const { return windowOfHandle(reinterpret_cast<HWND>(lParam)); }
