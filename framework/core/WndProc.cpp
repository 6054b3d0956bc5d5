#include "framework/core/Qel.h"
#include "framework/core/Window.h"

// The Win32 forms of the packed messages become the one Event shape that
// Window.h describes; everything else passes as it came.
Event Window::unpack(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Event e(message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      e.wParam = LOWORD(wParam);
      e.key = static_cast<std::int16_t>(HIWORD(wParam));
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      e.wParam = LOWORD(wParam);
      e.key = static_cast<std::int16_t>(HIWORD(wParam));
      break;
    case WM_MENUSELECT:
      e.wParam = LOWORD(wParam);
      e.key = static_cast<std::int16_t>(HIWORD(wParam));
      break;
    case WM_ACTIVATE:
      e.wParam = LOWORD(wParam);
      e.key = static_cast<std::int16_t>(HIWORD(wParam) ? 1 : 0);
      break;
    case WM_MDIACTIVATE:
      e.wParam = reinterpret_cast<HWND>(lParam) == hwnd ? 1 : 0;
      break;
    default:
      break;
  }
  return e;
}

LRESULT CALLBACK Window::wndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Event e = unpack(hwnd, message, wParam, lParam);
  Window* w = Qel::pWin(hwnd);
  if (Qel::isModal(w, e)) return e.result;
  const bool isFrame = w && w->isA(ctFrame);
  if (w) {
    WindowGuard guard(w);
    w->eventWndProc(e);
    // A handler may have destroyed the window: from here on only the handle
    // is used.
    if (guard.alive() && message == WM_NCDESTROY && w->hWnd == hwnd) w->hWnd = nullptr;
  }
  if (e.handled) return e.result;
  if (w && !IsWindow(hwnd)) return e.result;
  if (isFrame) {
    Window* client = *Qel::pMdiClient();
    return DefFrameProcA(hwnd, client ? client->hWnd : nullptr, message, wParam, lParam);
  }
  WNDPROC base = Qel::baseWndProc(hwnd);
  if (!base) return DefWindowProcA(hwnd, message, wParam, lParam);
  return CallWindowProcA(base, hwnd, message, wParam, lParam);
}
