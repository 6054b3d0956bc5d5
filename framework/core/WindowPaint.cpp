/*
 * Draws for a window through one device context slot, hDC(), with the drawing attributes kept
 * beside it. The drawing calls run sethDC, draw if a context came back, then run clearhDC. Inside
 * a paint pass the context comes from BeginPaint and lasts until begPaint ends it; outside, it
 * comes from GetDC and lasts for one call. doPaint draws the window and then its visible boxes and
 * notes, and saveScreen points the slot at a memory bitmap to replay the painting there. Handlers
 * may destroy the window, so WindowGuard is asked before the window is used again.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/core/Iter.h"
#include "framework/core/Pen.h"
#include "framework/core/Qel.h"
#include "framework/core/TextWatch.h"
#include "framework/core/Window.h"

namespace {

HGDIOBJ handleOf(Brush* b) { return b ? static_cast<HGDIOBJ>(b->handle()) : nullptr; }
HGDIOBJ handleOf(Font* f) { return f ? static_cast<HGDIOBJ>(f->handle()) : nullptr; }

constexpr COLORREF kWhiteText = 0xFFFFFF;

}  // namespace

// The flag is set before the setters run because each of them calls setInitPaint again; set later,
// the two would call each other without end.
void Window::setInitPaint() {
  if (*initPaint()) return;
  *initPaint() = 1;
  bkgdColor(kSystemColor);
  bkgdMode(1);
  brush(kSystemColor, BS_SOLID, HS_DIAGCROSS);
  font(0, 12, 0, 0, 0, 0, nullptr);
  pen(kSystemColor, PS_SOLID, 0);
  rop(R2_COPYPEN);
  textColor(kSystemColor);
}

void Window::selectObject() {
  setInitPaint();
  HDC dc = *hDC();
  if (!dc) return;
  if (HGDIOBJ b = handleOf(*pBrush())) SelectObject(dc, b);
  if (HGDIOBJ f = handleOf(*pFont())) SelectObject(dc, f);
  if (Pen* p = pPen(); p && p->hPen) SelectObject(dc, p->hPen);
  SetBkColor(dc, *bkgdColor());
  SetBkMode(dc, *bkgdMode());
  SetROP2(dc, *rop());
  SetTextColor(dc, *textColor());
}

// A context already in the slot is kept, so nested calls share it. Without hWnd the slot stays
// null, and callers test for that before drawing.
void Window::sethDC() {
  HDC* current = hDC();
  if (*current) {
    setInitPaint();
    return;
  }
  if (!hWnd) return;
  if (*inPaint()) {
    *current = BeginPaint(hWnd, paintStruct());
  } else {
    *current = GetDC(hWnd);
    if (*current) {
      RECT clip = getClipRect().getRECT();
      IntersectClipRect(*current, clip.left, clip.top, clip.right, clip.bottom);
    }
  }
  if (*current) selectObject();
}

// Inside a paint pass nothing is released, as begPaint still needs the context for EndPaint.
// Outside one, clearing initPaint makes the next setter or drawing call start from the defaults,
// so a colour or font set beforehand serves a single drawing call.
void Window::clearhDC() {
  if (*inPaint()) return;
  HDC* current = hDC();
  if (*current && hWnd) ReleaseDC(hWnd, *current);
  *current = nullptr;
  *initPaint() = 0;
}

Rect Window::getClipRect() {
  if (HDC dc = *hDC()) {
    RECT box{};
    if (GetClipBox(dc, &box) != ERROR) return Rect(box);
  }
  return getClientRect();
}

void Window::bkgdColor(long colour) {
  setInitPaint();
  *bkgdColor() = colour == kSystemColor ? colorBkgd : static_cast<COLORREF>(colour);
  if (HDC dc = *hDC()) SetBkColor(dc, *bkgdColor());
}

void Window::bkgdMode(int opaque) {
  setInitPaint();
  *bkgdMode() = static_cast<std::int16_t>(opaque ? OPAQUE : TRANSPARENT);
  if (HDC dc = *hDC()) SetBkMode(dc, *bkgdMode());
}

void Window::brush(long colour, int style, LONG_PTR hatch) {
  setInitPaint();
  Brush** current = pBrush();
  if (!*current) return;
  // The window's own brush is copied whole, so style and hatch count only when it has no handle or
  // another colour is given.
  if (colour == kSystemColor && brushWindow.handle()) {
    **current = brushWindow;
    if (HDC dc = *hDC()) SelectObject(dc, brushWindow.handle());
    return;
  }
  const long c = colour == kSystemColor ? static_cast<long>(colorBkgd) : colour;
  (*current)->set(c, style, hatch);
}

void Window::brushBitMap(BitMap& bitmap) { brush(0, BS_PATTERN, reinterpret_cast<LONG_PTR>(bitmap.handle())); }

void Window::font(int face, int height, int bold, int italic, int underline, int strikeOut, const char* name) {
  setInitPaint();
  Font** current = pFont();
  if (!*current) return;
  if (face == 0) {
    const Font* use = fontWindow.handle() ? &fontWindow : Qel::pFontDefault;
    if (use) **current = *use;
    if (HDC dc = *hDC(); dc && (*current)->handle()) SelectObject(dc, (*current)->handle());
    return;
  }
  (*current)->chgFont(face, height, bold, italic, underline, strikeOut, name);
}

void Window::pen(long colour, int style, int width) {
  setInitPaint();
  if (Pen* p = pPen()) p->set(colour == kSystemColor ? static_cast<long>(colorText) : colour, style, width);
}

void Window::rop(int code) {
  setInitPaint();
  *rop() = static_cast<std::int16_t>(code);
  if (HDC dc = *hDC()) SetROP2(dc, code);
}

void Window::textColor(long colour) {
  setInitPaint();
  *textColor() = colour == kSystemColor ? colorText : static_cast<COLORREF>(colour);
  if (HDC dc = *hDC()) SetTextColor(dc, *textColor());
}

void Window::line(Line& l) {
  sethDC();
  if (HDC dc = *hDC()) {
    Line t = plus(l);
    MoveToEx(dc, t.from.x, t.from.y, nullptr);
    LineTo(dc, t.to.x, t.to.y);
  }
  clearhDC();
}

void Window::rectangle(Rect& r) {
  sethDC();
  if (HDC dc = *hDC()) {
    RECT c = plus(r).getRECT();
    Rectangle(dc, c.left, c.top, c.right, c.bottom);
  }
  clearhDC();
}

void Window::ellipse(Rect& r) {
  sethDC();
  if (HDC dc = *hDC()) {
    RECT c = plus(r).getRECT();
    Ellipse(dc, c.left, c.top, c.right, c.bottom);
  }
  clearhDC();
}

void Window::textOut(Point& p, const char* text) {
  if (!text || !*text) return;
  sethDC();
  if (HDC dc = *hDC()) {
    Point t = plus(p);
    TextOutA(dc, t.x, t.y, text, static_cast<int>(std::strlen(text)));
    TextWatch::note(this, dc, t.x, t.y, text, static_cast<int>(std::strlen(text)), false);
  }
  clearhDC();
}

void Window::textOutEtched(Point& p, const char* text) {
  if (!text || !*text) return;
  sethDC();
  if (HDC dc = *hDC()) {
    Point t = plus(p);
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text), static_cast<WPARAM>(std::strlen(text)), t.x, t.y,
               0, 0, DST_TEXT | DSS_DISABLED);
    TextWatch::note(this, dc, t.x, t.y, text, static_cast<int>(std::strlen(text)), true);
  }
  clearhDC();
}

void Window::labelOut(Point& p, const char* text) {
  // This call also fills in the attributes if needed, so the text colour read next is valid.
  bkgdMode(0);
  if (*textColor() == kWhiteText) {
    textOutEtched(p, text);
    return;
  }
  textOut(p, text);
}

void Window::textOutVa(Point& p, const char* format, ...) {
  // Longer output is cut to 255 characters plus the terminator; a null format gives an empty text,
  // which textOut ignores.
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
  va_end(args);
  textOut(p, buffer);
}

void Window::bitMap(Point& p, BitMap& bitmap, unsigned long rasterOperation) {
  Rect size = bitmap.rect();
  if (!bitmap.handle()) return;
  Rect r(p.x, p.y, size.width, size.height);
  bitMap(r, bitmap, rasterOperation);
}

void Window::bitMap(Rect& r, BitMap& bitmap, unsigned long rasterOperation) {
  if (!bitmap.handle()) return;
  sethDC();
  if (HDC dc = *hDC()) {
    Rect size = bitmap.rect();
    Rect t = plus(r);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap.handle());
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, t.x, t.y, t.width, t.height, memory, 0, 0, size.width, size.height, rasterOperation);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  clearhDC();
}

void Window::setDIBitsToDevice(Point& p, BITMAPINFO& info, void* bits, int usage) {
  sethDC();
  if (HDC dc = *hDC()) {
    Point t = plus(p);
    const LONG width = info.bmiHeader.biWidth;
    // A negative biHeight marks a top-down bitmap, but the call below wants a plain row count:
    // -480 becomes 480.
    const LONG height = info.bmiHeader.biHeight < 0 ? -info.bmiHeader.biHeight : info.bmiHeader.biHeight;
    SetDIBitsToDevice(dc, t.x, t.y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), bits, &info, static_cast<UINT>(usage));
  }
  clearhDC();
}

int Window::getDeviceCaps(int index) {
  sethDC();
  int answer = 0;
  if (HDC dc = *hDC()) answer = GetDeviceCaps(dc, index);
  clearhDC();
  return answer;
}

// Measures with the currently selected font and answers zeros without a context. Outside a paint
// pass, a font set for measuring must be set again before drawing.
TEXTMETRICA Window::getTextMetrics() {
  TEXTMETRICA metrics{};
  sethDC();
  if (HDC dc = *hDC()) GetTextMetricsA(dc, &metrics);
  clearhDC();
  return metrics;
}

void Window::updateWindow(Rect* r, int update, int erase) {
  if (!hWnd) return;
  RECT area = (r ? plus(*r) : getClipRect()).getRECT();
  InvalidateRect(hWnd, &area, erase ? TRUE : FALSE);
  if (update) UpdateWindow(hWnd);
}

HBRUSH Window::controlColor(HDC dc) {
  SetBkColor(dc, colorBkgd);
  SetTextColor(dc, colorText);
  // A stock brush is parked here so that brushWindow is out of the context while the origin moves;
  // a brush takes up a new origin only when it is selected afterwards.
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  POINT origin{0, 0};
  if (hWnd) ClientToScreen(hWnd, &origin);
  SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
  HBRUSH b = brushWindow.handle();
  if (b) SelectObject(dc, b);
  return b;
}

void Window::begPaint(Event& e) {
  *inPaint() = 1;
  *initPaint() = 0;
  WindowGuard guard(this);
  if (!isIconic()) {
    // The modifier tells the painters whether a saved picture exists: 1 while there is none, 0
    // once saveScreen has made one.
    BitMap* saved = pBitMapScreenSave();
    e.modifier = static_cast<std::int16_t>((!saved || !saved->handle()) ? 1 : 0);
    doPaint(e);
    if (guard.alive()) paintOver(e);
    if (guard.alive()) saveScreen();
  }
  if (!guard.alive()) {
    *inPaint() = 0;
    *hDC() = nullptr;
    return;
  }
  // An empty slot means that sethDC opened no paint, so there is no EndPaint to match and the
  // event is not marked handled.
  if (*hDC()) {
    e.handled = 1;
    EndPaint(hWnd, paintStruct());
    *hDC() = nullptr;
  }
  *inPaint() = 0;
  *initPaint() = 0;
  Event focus(0, 0, 0);
  initialSetFocus(focus);
}

void Window::doPaint(Event& e) {
  WindowGuard guard(this);
  paint(e);
  if (!guard.alive()) return;
  std::unique_ptr<Iter> iter(children.newIter());
  if (iter) {
    iter->pContainer = &children;
    iter->init(1);
    while (Object* o = iter->getpObjectPostIterate(1)) {
      auto* child = static_cast<Window*>(o);
      if (!(child->isA(ctBox) || child->isA(ctNote)) || !child->isWindowVisible()) continue;
      *initPaint() = 0;
      // With initPaint cleared above, this call loads the child's default attributes into the
      // context instead of those the previous painter left.
      child->sethDC();
      HDC dc = *hDC();
      if (!dc) continue;
      RECT box{};
      GetClipBox(dc, &box);
      Rect saved(box);
      Rect clip = child->getClipRect();
      Rect overlap = saved;
      overlap.intersect(clip);
      if (overlap.width <= 0 || overlap.height <= 0) continue;
      // GetClipRgn fills an existing region and answers 1 only if the context had one; otherwise
      // the null passed to SelectClipRgn takes the child's clipping off again.
      HRGN before = CreateRectRgn(0, 0, 0, 0);
      const int hadClip = GetClipRgn(dc, before);
      RECT c = clip.getRECT();
      IntersectClipRect(dc, c.left, c.top, c.right, c.bottom);
      child->doPaint(e);
      SelectClipRgn(dc, hadClip == 1 ? before : nullptr);
      DeleteObject(before);
    }
  }
  *initPaint() = 0;
}

void Window::saveScreen() {
  BitMap* saved = pBitMapScreenSave();
  // The picture is made once: a bitmap that already has a handle is left alone.
  if (!saved || saved->handle()) return;
  HDC previous = *hDC();
  HDC dc = previous ? previous : (hWnd ? GetDC(hWnd) : nullptr);
  if (!dc) return;
  Rect client = getClientRect();
  // The bitmap is made to match dc and not the memory context, whose initial bitmap is monochrome.
  saved->createCompatible(dc, client.width, client.height);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, saved->handle());
  *hDC() = memory;
  if (HBRUSH b = brushWindow.handle()) {
    controlColor(memory);
    RECT r = client.getRECT();
    FillRect(memory, &r, b);
  }
  // With inPaint at 1, clearhDC leaves the slot alone; at 0 the first drawing call would release
  // the memory context and empty the slot.
  const std::int16_t wasInPaint = *inPaint();
  *inPaint() = 1;
  *initPaint() = 0;
  Event e(0, 0, 0);
  e.modifier = 1;
  e.key = 1;
  WindowGuard guard(this);
  doPaint(e);
  if (guard.alive()) paintOver(e);
  SelectObject(memory, old);
  DeleteDC(memory);
  *hDC() = previous;
  // Only a context fetched here is given back; one that was already in the slot is still in use by
  // its owner.
  if (!previous && guard.alive()) ReleaseDC(hWnd, dc);
  *inPaint() = wasInPaint;
  *initPaint() = 0;
}

// Descends through ctView children only, so views below another kind of child are not reached.
void Window::saveScreens() {
  saveScreen();
  std::unique_ptr<Iter> iter(children.newIter());
  if (!iter) return;
  iter->pContainer = &children;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) {
    auto* child = static_cast<Window*>(o);
    if (child->isA(ctView)) child->saveScreens();
  }
}
