/*
 * Draws a two-tone frame, or a rule when one dimension is at most 2. The constructor and
 * moveWindow both pass their rectangle through adjRectDip, so a thin one reaches the window
 * already fitted to the rule form. drawRectangle turns the style bits into the arguments of
 * drawRecess, which is static and draws on the window it is given.
 */
#include "framework/ui/Recess.h"

#include "framework/core/Pen.h"
#include "framework/core/Qel.h"

Recess::Recess(Attr& attr, CallBack& callBack) : CustomControl(attr, callBack) {
  rect = adjRectDip(attr.rect);
  if (Qel::pBrushBkgdSolid) brushWindow = *Qel::pBrushBkgdSolid;
  if (Qel::pFontDefaultButton) fontWindow = *Qel::pFontDefaultButton;
}

int Recess::isA(ClassType t) { return t == ctRecess || t == ctBox ? 1 : 0; }
int Recess::okSetFocus() { return 0; }

Rect Recess::adjRectDip(Rect r) {
  if (r.width > 2 && r.height > 2) return r;
  // Integer division drops the odd pixel first: x 10 and 11 both become 11, and y 7 becomes 6.
  r.x = static_cast<std::int16_t>((r.x / 2) * 2 + 1);
  r.y = static_cast<std::int16_t>((r.y / 2) * 2);
  if (r.width <= 2) r.width = 2;
  if (r.height <= 2) r.height = 2;
  return r;
}

void Recess::moveWindow(Rect& r) {
  Rect adjusted = adjRectDip(r);
  Box::moveWindow(adjusted);
}

void Recess::showWindow(int show) { Box::showWindow(show); }

void Recess::setWindowIndicia(int on) {
  Window::setWindowIndicia(on);
  if (on) {
    windowBrush(static_cast<long>(GetSysColor(COLOR_ACTIVECAPTION)), BS_SOLID, 0);
    windowTextColor(static_cast<long>(GetSysColor(COLOR_CAPTIONTEXT)));
    return;
  }
  // Goes back to the brush that the constructor set.
  if (Qel::pBrushBkgdSolid) brushWindow = *Qel::pBrushBkgdSolid;
  windowTextColor(kSystemColor);
}

void Recess::drawRectangle(int) {
  drawRecess(this, getClientRect(), (style & kRaised) ? 0 : 1, (style & kClosed) ? 1 : 0);
}

Point Recess::textPoint(int) {
  const Rect c = getClientRect();
  const Rect t = rectText();
  return Point((c.width - t.width) / 2, (c.height - t.height) / 2);
}

// Lines run from the first point up to the second, which stays undrawn.
void Recess::drawRecess(Window* w, Rect r, int sunken, int closed) {
  if (!w) return;
  const long first = sunken ? CustomControl::kDarkGrey : CustomControl::kWhite;
  const long second = sunken ? CustomControl::kWhite : CustomControl::kDarkGrey;
  auto draw = [w](long colour, int x0, int y0, int x1, int y1) {
    w->pen(colour, PS_SOLID, 0);
    Line l(Point(x0, y0), Point(x1, y1));
    w->line(l);
  };
  const int x = r.x;
  const int y = r.y;
  const int width = r.width;
  const int height = r.height;
  if (width > 2 && height > 2) {
    // The open form leaves every corner but the top left undrawn. With x 0 and width 10 the top
    // line covers 0 to 8, or 0 to 9 when closed.
    draw(first, x, y, closed ? x + width : x + width - 1, y);
    draw(first, x, y, x, y + height - 1);
    draw(second, x + width - 1, y + 1, x + width - 1, closed ? y + height : y + height - 1);
    draw(second, x + width - 2, y + height - 1, closed ? x - 1 : x, y + height - 1);
    return;
  }
  // A rectangle of at most 2 in both directions draws nothing.
  if (width > 2) {
    draw(first, x, y, x + width, y);
    draw(second, x, y + 1, x + width, y + 1);
    return;
  }
  if (height > 2) {
    draw(first, x, y, x, y + height);
    draw(second, x + 1, y, x + 1, y + height);
  }
}
