/*
 * Follows a press from mouse or keyboard until it becomes a click or is dropped. Pressing only
 * sets pressed and asks for a repaint; a mouse release while the button is pressed and focused, or
 * the release of the space key, leads to doClicked, which flips checked and offers the click to
 * the handlers in turn. doClicked, setFocus and the group part of keyDown hold a WindowGuard,
 * since a handler may destroy the button.
 */
#include "framework/ui/Button.h"

#include "framework/core/Qel.h"

Button::Button(Attr& attr, CallBack& callBack) : CustomControl(attr, callBack) {
  if (Qel::pFontDefaultButton) fontWindow = *Qel::pFontDefaultButton;
  defCallBack(callBack, evClicked);
}

int Button::isA(ClassType t) { return t == ctBox ? 1 : 0; }

int Button::getCheck() { return checked; }

int Button::down() { return Qel::pWinFocus == this && pressed ? 1 : 0; }

void Button::press(int on) {
  pressed = static_cast<std::int16_t>(on);
  redraw = 1;
  invalidate(0);
}

void Button::setCheck(int check, int notify) {
  const std::int16_t value = static_cast<std::int16_t>(check ? 1 : 0);
  if (value == checked) return;
  redraw = 1;
  if (notify) {
    // doClicked flips checked, so it starts from the opposite: to reach 1 it is set to 0 here and
    // flipped to 1 there.
    checked = static_cast<std::int16_t>(!value);
    Event e(0, 0, 0);
    doClicked(e, 0);
    return;
  }
  checked = value;
  invalidate(0, 1);
}

// The click goes to the button's and the parent's control handlers, then to
// the button's clicked handler and, inside a group, to the group's; the
// first that handles it ends the walk.
void Button::doClicked(Event& e, int updateNow) {
  pressed = 0;
  checked = static_cast<std::int16_t>(!checked);
  redraw = 1;
  invalidate(0, updateNow);
  Event c(WM_COMMAND, reinterpret_cast<WPARAM>(hWnd), 0);
  Window* parent = pParent;
  // One event c goes round the handlers. After each of them the guard is asked before a member is
  // used, because a handler may destroy the button; the parent is kept in a local with a guard of
  // its own.
  WindowGuard guard(this);
  WindowGuard parentGuard(parent);
  control(c);
  e.handled = c.handled;
  if (e.handled || !guard.alive()) return;
  if (parent && parentGuard.alive()) {
    parent->control(c);
    e.handled = c.handled;
    if (e.handled || !guard.alive()) return;
  }
  clicked(c);
  e.handled = c.handled;
  if (e.handled || !guard.alive()) return;
  if (parent && parentGuard.alive() && parent->isA(ctGroup)) {
    parent->clicked(c);
    e.handled = c.handled;
  }
}

void Button::lButtonDown(Event& e) {
  doCallBack(evLButtonDown, e);
  if (e.handled) return;
  press(1);
  setCapture();
  // down() needs both pressed and the focus, so without the focus the release makes no click.
  Window::setFocus();
}

// A release that does not complete a press of the focused button ends the
// press without a click.
void Button::lButtonUp(Event& e) {
  // Released before the callback, so that a handler that takes the event cannot leave the mouse
  // captured.
  releaseCapture();
  doCallBack(evLButtonUp, e);
  if (e.handled) return;
  if (down()) {
    doClicked(e, 1);
    return;
  }
  if (pressed) press(0);
}

void Button::mouseDrag(Event& e) {
  doCallBack(evMouseDrag, e);
  if (e.handled) return;
  // Dragging back onto the button presses it again after mouseDragExit let it up.
  if (Qel::pWinFocus == this && !pressed) press(1);
}

void Button::mouseDragExit(Event& e) {
  releaseCapture();
  doCallBack(evMouseDragExit, e);
  if (e.handled) return;
  if (pressed && Qel::pWinFocus == this) press(0);
}

void Button::keyDown(Event& e) {
  // The key going down only presses; for the space bar the click comes in keyUp. Repeats of a held
  // key find pressed set and go on below.
  if (!pressed && (e.key == VK_SPACE || e.key == VK_RETURN)) {
    doCallBack(evKeyDown, e);
    if (!e.handled) press(1);
    return;
  }
  const bool inGroup = pParent && pParent->isA(ctGroup) && (isA(ctCheckBox) || isA(ctRadioButton) || isA(ctSelectBox));
  if (!inGroup) {
    Window::keyDown(e);
    return;
  }
  WindowGuard guard(this);
  doCallBack(evKeyDown, e);
  if (!guard.alive() || e.handled) return;
  switch (e.key) {
    case VK_END: siblingLast(0); return;
    case VK_HOME: siblingFirst(0); return;
    case VK_LEFT:
    case VK_UP: siblingFocus(0, 0); return;
    case VK_RIGHT:
    case VK_DOWN: siblingFocus(1, 0); return;
    default: pParent->keyDown(e); return;
  }
}

void Button::keyUp(Event& e) {
  if (e.key != VK_SPACE) {
    Window::keyUp(e);
    return;
  }
  doCallBack(evKeyUp, e);
  if (!e.handled) doClicked(e, 1);
}

void Button::setFocus(Event& e) {
  WindowGuard guard(this);
  Window::setFocus(e);
  if (guard.alive()) invalidate(0);
}

void Button::killFocus(Event& e) {
  // Done before the base handler, so the button is not touched after it.
  invalidate(0);
  Window::killFocus(e);
}

void Button::drawPushButton(int isDown, int doubleHighlight, int defaultFrame) {
  const Rect c = getClientRect();
  const int w = c.width;
  const int h = c.height;
  if (isDown) {
    Rect face(1, 1, w - 1, h - 1);
    rectangle(face);
    drawLine(kBlack, 1, 0, w - 1, 0);
    drawLine(kBlack, w - 1, 1, w - 1, h);
    drawLine(kBlack, w - 2, h - 1, 0, h - 1);
    drawLine(kBlack, 0, h - 2, 0, 0);
    drawLine(kDarkGrey, 1, 1, w - 1, 1);
    drawLine(kDarkGrey, 1, 2, 1, h - 1);
    return;
  }
  int x0 = 0;
  int y0 = 0;
  int x1 = w - 1;
  int y1 = h - 1;
  drawLine(kBlack, x0 + 1, y0, x1, y0);
  drawLine(kBlack, x1, y0 + 1, x1, y1);
  drawLine(kBlack, x1 - 1, y1, x0, y1);
  drawLine(kBlack, x0, y1 - 1, x0, y0);
  // The default button gets a second black outline and its bevel moves in by one: for a width of
  // 40, x0 and x1 go from 0 and 39 to 1 and 38.
  if (defaultFrame) {
    ++x0;
    ++y0;
    --x1;
    --y1;
    drawLine(kBlack, x0 + 1, y0, x1 + 1, y0);
    drawLine(kBlack, x1, y0 + 1, x1, y1 + 1);
    drawLine(kBlack, x1 - 1, y1, x0 - 1, y1);
    drawLine(kBlack, x0, y1 - 1, x0, y0 - 1);
  }
  drawLine(kWhite, x0 + 1, y0 + 1, x1 - 1, y0 + 1);
  drawLine(kWhite, x0 + 1, y0 + 2, x0 + 1, y1 - 1);
  if (doubleHighlight) {
    drawLine(kWhite, x0 + 1, y0 + 2, x1 - 2, y0 + 2);
    drawLine(kWhite, x0 + 2, y0 + 3, x0 + 2, y1 - 2);
  }
  drawLine(kDarkGrey, x1 - 1, y1 - 1, x1 - 1, y0);
  drawLine(kDarkGrey, x1 - 2, y1 - 1, x1 - 2, y0 + 1);
  drawLine(kDarkGrey, x1 - 3, y1 - 1, x0, y1 - 1);
  drawLine(kDarkGrey, x1 - 3, y1 - 2, x0 + 1, y1 - 2);
}
