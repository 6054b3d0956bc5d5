#pragma once

#include <windows.h>

class Window;

// The system window of a framework window, and back; the value types reach
// windows only through these two.
HWND windowHandleOf(Window* w);
Window* windowOfHandle(HWND hwnd);
