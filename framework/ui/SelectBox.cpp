/*
 * Keeps a second text beside a check box's caption, and measures and draws both as one string. A
 * click reports to the owner, then asks for a value or clears the old one, depending on checked.
 */
#include "framework/ui/SelectBox.h"

#include <cstring>

SelectBox::SelectBox(Attr& attr, CallBack& callBack) : CheckBox(attr, callBack) {}

int SelectBox::isA(ClassType t) { return t == ctSelectBox || t == ctBox ? 1 : 0; }

void SelectBox::setWindowSubText(const char* text) {
  // Setting the same text again causes no repaint; null compares as empty.
  if (subText == (text ? text : "")) return;
  subText = String(text);
  redraw = 1;
  invalidate(0);
}

String SelectBox::getWindowSubText() { return String(subText.pText()); }

String SelectBox::getSelectBoxWindowText() {
  if (!subText.length()) return String(caption.pText());
  return String(subText.pText()) + String(41, 0) + caption;
}

void SelectBox::clicked(Event& e) {
  WindowGuard guard(this);
  doCallBack(evClicked, e);
  // The callback may destroy the box or handle the event; either way the value is left alone.
  if (!guard.alive() || e.handled) return;
  if (checked) {
    doCallBack(evRButtonDown, e);
    return;
  }
  setWindowSubText("");
}

void SelectBox::rButtonDown(Event&) {}

Rect SelectBox::rectText() {
  SIZE extent{};
  const String text = getSelectBoxWindowText();
  sethDC();
  if (HDC dc = *hDC()) GetTextExtentPoint32A(dc, text.pText(), static_cast<int>(text.length()), &extent);
  clearhDC();
  return Rect(0, 0, extent.cx, extent.cy);
}

void SelectBox::drawText(int isDown) { drawCaption(isDown, getSelectBoxWindowText().pText()); }
