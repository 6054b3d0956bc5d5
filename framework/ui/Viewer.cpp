/*
 * Keeps the scroll bars of a view in step with its content and client size. Positions, pages and
 * content sizes count units, and become pixels through hUnit and vUnit. A size change leads to
 * setRangeAndPage, while the scroll handlers take the new position from the bar and shift the
 * picture by the difference.
 */
#include "framework/ui/Viewer.h"

#include <algorithm>

#include "framework/core/Qel.h"

Viewer::Viewer(Attr& attr, CallBack& callBack) : View(attr.pParent) {
  attr.style = WS_CHILD | WS_BORDER | WS_HSCROLL | WS_VSCROLL;
  make(attr, callBack);
  if (Qel::pBrushEdit) brushWindow = *Qel::pBrushEdit;
  windowBkgdColor(0xFFFFFF);
}

int Viewer::isA(ClassType t) { return t == ctViewer || t == ctView ? 1 : 0; }

int Viewer::okSetFocus() { return 0; }

void Viewer::size(Event&) { setRangeAndPage(); }

// Setting a range may show or hide a bar and so resize the client area;
// the pages are then computed again from the new size.
void Viewer::setRangeAndPage() {
  // Changing a range can resize the client area and lead back here through size.
  if (inRange) return;
  inRange = 1;
  // The limit of three passes ends the loop even if a bar keeps appearing and disappearing.
  for (int pass = 0; pass < 3; ++pass) {
    const Rect c = getClientRect();
    Event e(0, 0, 0);
    vPage = static_cast<std::int16_t>(c.height / std::max<int>(vUnit, 1));
    // 100 lines in a page of 30 give the range 0 to 70.
    setVScrollRangeAndPage(0, std::max(contentHeight - vPage, 0), std::min(contentHeight, vPage));
    setVScrollPos(vPosition, e);
    hPage = static_cast<std::int16_t>(c.width / std::max<int>(hUnit, 1));
    setHScrollRangeAndPage(0, std::max(contentWidth - hPage, 0), std::min(contentWidth, hPage));
    setHScrollPos(hPosition, e);
    const Rect after = getClientRect();
    if (after.width == c.width && after.height == c.height) break;
  }
  inRange = 0;
  updateWindow(nullptr, 0, 1);
}

void Viewer::vScroll(Event&) {
  const int old = vPosition;
  vPosition = static_cast<std::int16_t>(getVScrollPos());
  Rect c = getClientRect();
  scrollWindow(c, 0, vUnit * (old - vPosition));
  updateWindow(nullptr, 0, 1);
}

void Viewer::hScroll(Event&) {
  const int old = hPosition;
  hPosition = static_cast<std::int16_t>(getHScrollPos());
  Rect c = getClientRect();
  scrollWindow(c, hUnit * (old - hPosition), 0);
  updateWindow(nullptr, 0, 1);
}
