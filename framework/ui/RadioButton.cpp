/*
 * Runs a button in one of two looks, chosen by the style bit that pushLook tests. A click goes to
 * the owner first and then, inside a Group, sets the checks of the radio siblings. The drawing
 * methods take colours, bitmap and offsets from the pressed state and from checked.
 */
#include "framework/ui/RadioButton.h"

#include "framework/core/Qel.h"

RadioButton::RadioButton(Attr& attr, CallBack& callBack) : Button(attr, callBack) {}

int RadioButton::isA(ClassType t) { return t == ctRadioButton || t == ctBox ? 1 : 0; }

void RadioButton::clicked(Event& e) {
  WindowGuard guard(this);
  doCallBack(evClicked, e);
  // The callback may have destroyed this button, so the guard is tested before any member is read.
  // An owner that sets handled keeps the checks as they are.
  if (!guard.alive() || e.handled || !pParent || !pParent->isA(ctGroup)) return;
  for (Window* child : windowsOf(pParent->children)) {
    if (child->isA(ctRadioButton)) child->setCheck(child == this ? 1 : 0, 0);
  }
}

void RadioButton::setFocus(Event& e) { Button::setFocus(e); }

void RadioButton::drawRectangle(int isDown) {
  if (pushLook()) {
    drawPushButton(isDown || checked, 0, 0);
    return;
  }
  // At rest the upper left edges are light and the lower right dark; checked swaps the two, and
  // pressed makes all four black.
  const long upperLeft = isDown ? kBlack : checked ? kDarkGrey : kWhite;
  const long lowerRight = isDown ? kBlack : checked ? kWhite : kDarkGrey;
  drawLine(upperLeft, 6, 0, 0, 6);
  drawLine(upperLeft, 0, 6, 6, 12);
  drawLine(lowerRight, 6, 12, 12, 6);
  drawLine(lowerRight, 12, 6, 6, 0);
  if (checked && Qel::pBitMapRadioDot) {
    Point p(4, 4);
    bitMap(p, *Qel::pBitMapRadioDot, SRCCOPY);
  }
}

// A checked latching button keeps its face shifted.
void RadioButton::drawBitMap(int isDown) {
  if (isDown || checked) {
    Rect r = rectBitMap(1);
    Window::bitMap(r, bitmap, SRCCOPY);
    return;
  }
  Rect r = rectBitMap(0);
  Window::bitMap(r, bitmap, isWindowEnabled() ? SRCCOPY : kMergeCopy);
}

void RadioButton::drawText(int isDown) {
  bkgdMode(0);
  Point p = textPoint(isDown);
  if (!isWindowEnabled()) {
    textOutEtched(p, caption.pText());
    return;
  }
  if (indicia) textColor(kBlue);
  textOut(p, caption.pText());
}

Point RadioButton::textPoint(int isDown) {
  if (!pushLook()) return Point(16, 0);
  const Rect c = getClientRect();
  const Rect t = rectText();
  int x = (c.width - t.width) / 2;
  int y = (c.height - t.height) / 2;
  if (isDown) {
    x += 2;
    y += 2;
  }
  return Point(x, y);
}

Rect RadioButton::focusRect(int) {
  if (pushLook()) {
    const Rect c = getClientRect();
    // A face of 60 by 20 gives a focus rectangle of 52 by 16.
    return Rect(c.x + 4, c.y + 2, c.width - 8, c.height - 4);
  }
  const Rect t = rectText();
  return Rect(16, 0, t.width, t.height);
}
