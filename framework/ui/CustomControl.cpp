/*
 * Paints a windowless control in layers: background, frame, bitmap, caption and focus rectangle.
 * paint fixes the order and asks down() once, then hands that state to the virtual drawing steps,
 * which subclasses replace. The redraw flag forces background and frame into the next paint and is
 * cleared at its end. Drawing on the device context is bracketed by sethDC and clearhDC.
 */
#include "framework/ui/CustomControl.h"

#include <algorithm>
#include <cstring>

#include "framework/core/Qel.h"

CustomControl::CustomControl(Attr& attr, CallBack& callBack)
    : Box(attr, callBack), style(static_cast<long>(attr.style)) {}

CustomControl::~CustomControl() { bitmap.free(); }

int CustomControl::isA(ClassType t) { return t == ctBox ? 1 : 0; }

void CustomControl::setBitMap(BitMap& b, Rect& r) {
  bitmap = b;
  if (static_cast<std::uint16_t>(r.x) != 0x8000) {
    bitmapRect = r;
    return;
  }
  // A 16 by 16 bitmap in a client of 64 by 28 lands at (24, 6); one larger than the client is
  // pinned to the top left corner instead of getting a negative offset.
  const Rect size = bitmap.rect();
  const Rect client = getClientRect();
  int left = (client.width - size.width) / 2;
  int top = (client.height - size.height) / 2;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  bitmapRect = Rect(left, top, size.width, size.height);
}

void CustomControl::setStyle(long value) { style = value; }
long CustomControl::getStyle() { return style; }

void CustomControl::showWindow(int show) {
  // The control counts as visible while it is invalidated, also when it is being hidden, so that
  // the area it gives up is repainted; the real state is stored afterwards.
  visible = 1;
  invalidate(1);
  visible = static_cast<std::int16_t>(show ? 1 : 0);
}

void CustomControl::paint(Event& e) {
  doCallBack(evPaint, e);
  if (e.handled) return;
  const int fullPaint = e.modifier != 0;
  if (redraw || (Qel::eraseBack && fullPaint)) {
    // The control's own brush comes before the parent's. With neither, the background is left as
    // it is.
    Window* brushOwner = brushWindow.handle() ? this
                         : (pParent && pParent->brushWindow.handle()) ? pParent
                                                                      : nullptr;
    if (brushOwner) {
      sethDC();
      if (HDC dc = *hDC()) {
        HBRUSH b = brushOwner->controlColor(dc);
        RECT box{};
        GetClipBox(dc, &box);
        FillRect(dc, &box, b);
      }
      clearhDC();
    }
  }
  const int isDown = down();
  if (redraw || fullPaint) drawRectangle(isDown);
  if (bitmap.handle()) drawBitMap(isDown);
  const bool savedScreen = e.key != 0;
  // A nonzero e.key holds back the caption of edit controls only; other controls draw theirs
  // regardless.
  if (caption.length() && !(savedScreen && isA(ctEdit))) drawText(isDown);
  if (Qel::pWinFocus == this) drawFocusRect(isDown);
  redraw = 0;
}

Rect CustomControl::rectBitMap(int isDown) {
  // A pressed face moves its bitmap 2 pixels right and down.
  Rect r = bitmapRect;
  if (isDown) {
    r.x = static_cast<std::int16_t>(r.x + 2);
    r.y = static_cast<std::int16_t>(r.y + 2);
  }
  return r;
}

void CustomControl::drawBitMap(int isDown) {
  Rect r = rectBitMap(isDown);
  Window::bitMap(r, bitmap, isWindowEnabled() ? SRCCOPY : kMergeCopy);
}

Rect CustomControl::rectText() {
  // Without a device context the extent stays 0 by 0.
  SIZE extent{};
  sethDC();
  if (HDC dc = *hDC()) {
    const char* text = caption.pText();
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
  }
  clearhDC();
  return Rect(0, 0, extent.cx, extent.cy);
}

int CustomControl::down() { return 0; }

void CustomControl::drawRectangle(int) {
  Rect r = getClientRect();
  rectangle(r);
}

// Enabled captions in the system's button text colour, disabled ones
// etched, as the system's own controls draw them.
void CustomControl::drawText(int isDown) {
  bkgdMode(0);
  Point p = textPoint(isDown);
  if (!isWindowEnabled()) {
    textOutEtched(p, caption.pText());
    return;
  }
  textColor(indicia && !isA(ctRecessFocusable) ? kBlue : static_cast<long>(GetSysColor(COLOR_BTNTEXT)));
  textOut(p, caption.pText());
}

Rect CustomControl::focusRect(int) { return Rect(); }
Point CustomControl::textPoint(int) { return Point(0, 0); }

// Drawn by inversion: a second call erases it. The frame keeps a pixel
// clear of the caption above and of its mnemonic line below, inside the
// face.
void CustomControl::drawFocusRect(int isDown) {
  Rect r = focusRect(isDown);
  r.x = static_cast<std::int16_t>(r.x - 2);
  r.width = static_cast<std::int16_t>(r.width + 4);
  if (r.width > 0 && r.height > 0) {
    const Rect c = getClientRect();
    // For a caption at y 2 and 13 high in a client 16 high, the frame runs from 1 to min(16, 17) =
    // 16. The clamps keep it inside the face.
    const int top = std::max(0, r.y - 1);
    const int bottom = std::min<int>(c.height, r.y + r.height + 2);
    r.y = static_cast<std::int16_t>(top);
    r.height = static_cast<std::int16_t>(bottom - top);
  }
  r = plus(r);
  sethDC();
  if (HDC dc = *hDC()) {
    RECT c = r.getRECT();
    DrawFocusRect(dc, &c);
  }
  clearhDC();
}

void CustomControl::drawFocusRect() {
  *initPaint() = 0;
  sethDC();
  if (HDC dc = *hDC()) {
    // Outside paint nothing has set the colours yet, so they are taken here, from this control if
    // it has a brush and otherwise from the parent.
    Window* colours = brushWindow.handle() ? this : pParent;
    if (colours) colours->controlColor(dc);
    drawFocusRect(down());
  }
  clearhDC();
}

void CustomControl::drawLine(long colour, int x0, int y0, int x1, int y1) {
  pen(colour, PS_SOLID, 0);
  Line l(Point(x0, y0), Point(x1, y1));
  line(l);
}
