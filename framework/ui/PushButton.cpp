#include "framework/ui/PushButton.h"

#include <algorithm>

#include "framework/core/Qel.h"

bool PushButton::standard(long style, int narrow, Standard& s) {
  s = Standard{nullptr, nullptr, 0};
  switch (static_cast<unsigned long>(style)) {
    case 0x80000000UL: s = {narrow ? Qel::pBitMapOk : Qel::pBitMapOkBig, Qel::pStringOk, 0}; break;
    case 0x40000000UL: s = {narrow ? Qel::pBitMapCancel : Qel::pBitMapCancelBig, Qel::pStringCancel, 0}; break;
    case 0x20000000UL: s = {Qel::pBitMapSave, Qel::pStringSave, 0}; break;
    case 0x10000000UL: s = {narrow ? Qel::pBitMapAdd : nullptr, Qel::pStringAdd, 0}; break;
    case 0x08000000UL: s = {Qel::pBitMapDelete, Qel::pStringDelete, 0}; break;
    case 0x04000000UL: s = {Qel::pBitMapCopy, Qel::pStringCopy, 3}; break;
    case 0x02000000UL: s = {Qel::pBitMapMulti, Qel::pStringMulti, 0}; break;
    case 0x01000000UL: s = {Qel::pBitMapIncomplete, Qel::pStringIncomplete, 0}; break;
    case 0x00800000UL: s = {Qel::pBitMapCorrect, Qel::pStringCorrect, 6}; break;
    case 0x00400000UL: s = {Qel::pBitMapArchive, Qel::pStringArchive, -1}; break;
    case 0x00200000UL: s = {Qel::pBitMapSend, Qel::pStringSend, 1}; break;
    case 0x00100000UL: s = {Qel::pBitMapCpp, Qel::pStringCppOff, -1}; break;
    case 0x00080000UL: s = {Qel::pBitMapFind, Qel::pStringFind, 2}; break;
    case 0x00040000UL: s = {Qel::pBitMapFirst, Qel::pStringFirst, 2}; break;
    case 0x00020000UL: s = {Qel::pBitMapPrior, Qel::pStringPrior, 0}; break;
    case 0x00010000UL: s = {Qel::pBitMapNext, Qel::pStringNext, 2}; break;
    case 0x00008000UL: s = {Qel::pBitMapLast, Qel::pStringLast, 0}; break;
    case 0x00004000UL: s = {Qel::pBitMapOk, Qel::pStringYes, 0}; break;
    case 0x00002000UL: s = {Qel::pBitMapNo, Qel::pStringNo, 0}; break;
    case 0x00001000UL: s = {Qel::pBitMapRetry, Qel::pStringRetry, 0}; break;
    case 0x00000800UL: s = {nullptr, Qel::pStringClear, 1}; break;
    case 0x00000400UL: s = {nullptr, Qel::pStringToday, 2}; break;
    case 0x00000200UL: s = {nullptr, Qel::pStringView, -1}; break;
    case 0x00000100UL: s = {Qel::pBitMapOkBig, Qel::pStringAccept, 0}; break;
    case 0x00000080UL: s = {Qel::pBitMapView, Qel::pStringView, 0}; break;
    case 0x00000040UL: s = {Qel::pBitMapAddBig, Qel::pStringAdd, 0}; break;
    default: return false;
  }
  return true;
}

PushButton::PushButton(Attr& attr, CallBack& callBack) : Button(attr, callBack) {
  if (Qel::pBrushPushButton) brushWindow = *Qel::pBrushPushButton;
  Standard s{};
  const int narrow = attr.rect.width == kNarrowWidth ? 1 : 0;
  if (!standard(static_cast<long>(attr.style), narrow, s)) return;
  underline = static_cast<std::int16_t>(s.underline);
  if (s.bitmap) {
    Rect r = narrow ? Rect(4, 4, 14, 12) : Rect(4, 4, 22, 22);
    setBitMap(*s.bitmap, r);
  }
  if (s.caption) setWindowText(s.caption->pText());
  redraw = 0;
}

int PushButton::isA(ClassType t) { return t == ctPushButton || t == ctBox ? 1 : 0; }

void PushButton::setDefaultButton(int on) {
  const std::int16_t value = static_cast<std::int16_t>(on ? 1 : 0);
  if (value == isDefault) return;
  isDefault = value;
  invalidate(0);
}

// The focus moves here without asking the focused control.
void PushButton::rButtonDown(Event& e) {
  if (Qel::pWinFocus && Qel::pWinFocus != this) {
    Event empty(0, 0, 0);
    setFocus(empty);
  }
  doCallBack(evRButtonDown, e);
}

void PushButton::drawRectangle(int isDown) {
  drawPushButton(isDown, (style & kSingleHighlight) ? 0 : 1, isDefault);
}

// A face too low for the glyph's rectangle shows the glyph at its own size
// (the navigation arrows are lower than they are wide), centred in the
// button's height, and made smaller, keeping its proportions, when even
// that is higher than the face; it is never cut. A caption too wide for the
// room right of the glyph narrows the glyph the same way: the caption is
// what a clerk reads.
Rect PushButton::rectBitMap(int isDown) {
  Rect r = glyphInFace();
  if (isDown) {
    r.x = static_cast<std::int16_t>(r.x + 2);
    r.y = static_cast<std::int16_t>(r.y + 2);
  }
  return r;
}

Rect PushButton::glyphInFace() {
  const Rect face = getClientRect();
  Rect r = bitmapRect;
  if (face.height <= 0) return r;
  bool resized = false;
  if (r.y + r.height > face.height - kFaceEdge) {
    const Rect own = bitmap.rect();
    if (own.width > 0 && own.width < r.width) r.width = own.width;
    if (own.height > 0 && own.height < r.height) r.height = own.height;
    const int room = face.height - 2 * kFaceEdge;
    if (r.height > room && room > 0) {
      r.width = static_cast<std::int16_t>(r.width * room / r.height);
      r.height = static_cast<std::int16_t>(room);
    }
    resized = true;
  }
  if (caption.length()) {
    const int right = face.width - kFaceEdge - kCaptionGap - rectText().width;
    if (r.x + r.width > right && right > r.x) {
      scaleGlyph(r, right - r.x);
      resized = true;
    }
  }
  if (resized) r.y = static_cast<std::int16_t>(std::max(0, (face.height - r.height) / 2));
  return r;
}

void PushButton::scaleGlyph(Rect& r, int width) {
  if (r.width <= 0 || width >= r.width) return;
  r.height = static_cast<std::int16_t>(r.height * width / r.width);
  r.width = static_cast<std::int16_t>(width);
}

// The caption is centred in the space right of the bitmap, measured in the
// font it is drawn with; it never starts over the bitmap, whatever the
// font's width.
Point PushButton::textPoint(int isDown) {
  Rect b;
  int clearOfBitMap = 0;
  if (bitmap.handle()) {
    b = rectBitMap(0);
    clearOfBitMap = b.x + b.width + kCaptionGap;
    b.width = static_cast<std::int16_t>(b.width - 8);
  }
  const Rect t = rectText();
  const Rect c = getClientRect();
  int x = std::max(clearOfBitMap, b.x + b.width + (c.width - b.x - b.width - t.width) / 2);
  int y = (c.height - t.height) / 2;
  if (isDown) {
    x += 2;
    y += 2;
  }
  return Point(x, y);
}

void PushButton::drawText(int isDown) {
  CustomControl::drawText(isDown);
  if (underline < 0 || !isWindowEnabled()) return;
  Point p = textPoint(isDown);
  int x = p.x + 1;
  int length = 6;
  if (underline > 0) {
    String first(caption.pText());
    first.subString(0, static_cast<unsigned>(underline));
    if (Qel::pFontDefaultButton) x += Qel::getTextExtent(first, *Qel::pFontDefaultButton);
    length = 3;
  }
  // Just below the base line of the font the caption is drawn in.
  const int below = p.y + getTextMetrics().tmAscent + 1;
  drawLine(kBlack, x, below, x + length, below);
}

Rect PushButton::focusRect(int isDown) {
  if (caption.length()) {
    const Point p = textPoint(isDown);
    const Rect t = rectText();
    return Rect(p.x, p.y, t.width, t.height);
  }
  return rectBitMap(isDown);
}
