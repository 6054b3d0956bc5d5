/*
 * Forwards moves and fonts to the system window behind hWnd and does nothing to it while that
 * handle is null, so a subclass has to create the window before such a call can take effect.
 */
#include "framework/ui/Control.h"

#include "framework/core/Qel.h"

Control::Control(Window* parent) : Window(parent) {}

void Control::moveWindow(Rect& r) {
  if (hWnd) MoveWindow(hWnd, r.x, r.y, r.width, r.height, TRUE);
}

void Control::windowFont(int face, int height, int bold, int italic, int underline, int strikeOut,
                         const char* name) {
  Window::windowFont(face, height, bold, italic, underline, strikeOut, name);
  setFont(fontWindow);
}

void Control::setFontDefault() {
  if (Qel::pFontDefault) setFont(*Qel::pFontDefault);
}

void Control::setFont(Font& f) {
  if (hWnd) SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(f.handle()), 1);
}
