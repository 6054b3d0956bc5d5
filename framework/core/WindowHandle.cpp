#include "framework/core/WindowHandle.h"

HWND windowHandleOf(Window*) { return nullptr; }

Window* windowOfHandle(HWND) { return nullptr; }
