/*
 * Sets up a text control with the shared background brush and font when they exist; its text
 * starts 3 pixels in from the top left.
 */
#include "framework/ui/Static.h"

#include "framework/core/Qel.h"

Static::Static(Attr& attr, CallBack& callBack) : CustomControl(attr, callBack) {
  if (Qel::pBrushBkgdSolid) brushWindow = *Qel::pBrushBkgdSolid;
  windowBkgdColor(kLightGrey);
  if (Qel::pFontDefaultButton) fontWindow = *Qel::pFontDefaultButton;
}

int Static::isA(ClassType t) { return t == ctStatic || t == ctBox ? 1 : 0; }
int Static::okSetFocus() { return 0; }
void Static::drawRectangle(int) {}
Point Static::textPoint(int) { return Point(3, 3); }
