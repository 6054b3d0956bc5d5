/*
 * Draws a check box at fixed pixel offsets, a bevelled square at the left with the caption 19
 * pixels in, and leaves its other behaviour to Button.
 */
#include "framework/ui/CheckBox.h"

#include "framework/core/Qel.h"

CheckBox::CheckBox(Attr& attr, CallBack& callBack) : Button(attr, callBack) {}

int CheckBox::isA(ClassType t) { return t == ctCheckBox || t == ctBox ? 1 : 0; }

void CheckBox::drawRectangle(int isDown) {
  const long light = isDown ? kBlack : kWhite;
  const long dark = isDown ? kBlack : kDarkGrey;
  // While pressed both edge colours are black, so the bevel becomes a flat frame. The dot needs
  // checked and the shared bitmap.
  drawLine(light, 0, 13, 0, 2);
  drawLine(light, 0, 2, 12, 2);
  drawLine(dark, 12, 3, 12, 14);
  drawLine(dark, 12, 14, 0, 14);
  if (checked && Qel::pBitMapCheckDot) {
    Point p(2, 5);
    bitMap(p, *Qel::pBitMapCheckDot, SRCCOPY);
  }
}

void CheckBox::drawCaption(int isDown, const char* text) {
  bkgdMode(0);
  Point p = textPoint(isDown);
  if (!isWindowEnabled()) {
    textOutEtched(p, text);
    return;
  }
  textOut(p, text);
}

void CheckBox::drawText(int isDown) { drawCaption(isDown, caption.pText()); }

Point CheckBox::textPoint(int) { return Point(19, 2); }

Rect CheckBox::focusRect(int) {
  const Rect t = rectText();
  return Rect(19, 2, t.width, t.height);
}
