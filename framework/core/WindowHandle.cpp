/*
 * Both directions accept null here or defer to Qel's handle lookup.
 */
#include "framework/core/WindowHandle.h"

#include "framework/core/Qel.h"
#include "framework/core/Window.h"

HWND windowHandleOf(Window* w) { return w ? w->hWnd : nullptr; }

Window* windowOfHandle(HWND hwnd) { return Qel::pWin(hwnd); }
