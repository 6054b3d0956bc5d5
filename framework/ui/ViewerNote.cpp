/*
 * Shows scrolling text below an optional picture. A new text or picture goes through adjForBitMap,
 * which measures the text with setText, adds the margin and the rows taken by the picture, and
 * then sets the scroll bars. Painting walks the text line by line and has formatLine cut each
 * visible line to the window's columns.
 */
#include "framework/ui/ViewerNote.h"

#include <cstring>
#include <string>

ViewerNote::ViewerNote(Attr& attr, CallBack& callBack) : Viewer(attr, callBack) {
  windowFont(3, 14, 1, 0, 0, 0, nullptr);
  // The units come from the current font's metrics, so this must follow windowFont.
  setScale();
}

ViewerNote::~ViewerNote() { bitMap.free(); }

int ViewerNote::isA(ClassType t) { return t == ctViewerNote || t == ctView ? 1 : 0; }

void ViewerNote::setScale() {
  const TEXTMETRICA m = getTextMetrics();
  hUnit = static_cast<std::int16_t>(m.tmAveCharWidth);
  vUnit = static_cast<std::int16_t>(m.tmHeight + m.tmExternalLeading);
}

void ViewerNote::setWindowText(const char* t) {
  text = String(t);
  adjForBitMap();
}

String ViewerNote::getWindowText() { return String(text.pText()); }

void ViewerNote::setBitMap(BitMap& b, Rect&) {
  bitMap = b;
  adjForBitMap();
}

// Text after the last carriage return is painted but not measured.
void ViewerNote::setText() {
  contentWidth = 0;
  hPosition = 0;
  contentHeight = 0;
  vPosition = 0;
  int column = 0;
  for (const char* p = text.pText(); *p; ++p) {
    switch (*p) {
      case '\r':
        ++contentHeight;
        if (column > contentWidth) contentWidth = static_cast<std::int16_t>(column);
        column = 0;
        break;
      // A tab at column 3 leads to 8, and one at column 8 leads to 16.
      case '\t': column = (column / 8 + 1) * 8; break;
      case '\n': break;
      default: ++column; break;
    }
  }
}

void ViewerNote::adjForBitMap() {
  setText();
  textLeft = 3;
  contentWidth = static_cast<std::int16_t>(contentWidth + 3);
  const int unit = vUnit > 0 ? vUnit : 1;
  // A picture 50 pixels high with a unit of 16 gives 52 / 16 + 2, so the text starts at row 5.
  textTop = static_cast<std::int16_t>((bitMap.rect().height + 2) / unit + 2);
  contentHeight = static_cast<std::int16_t>(contentHeight + textTop);
  setRangeAndPage();
}

void ViewerNote::paintBitMap() {
  if (!bitMap.handle()) return;
  Point p(2 - hPosition * hUnit, 2 - vPosition * vUnit);
  Window::bitMap(p, bitMap, SRCCOPY);
}

void ViewerNote::paintOver(Event&) {
  paintBitMap();
  // The row is negative for lines scrolled off the top. They are still walked to find where the
  // next line starts, and paintLine skips them.
  int row = textTop - vPosition;
  const char* start = text.pText();
  const char* p = start;
  while (*p && row < vPage) {
    if (*p != '\r') {
      ++p;
      continue;
    }
    paintLine(std::string(start, static_cast<size_t>(p - start)).c_str(), row);
    ++row;
    // The character after a carriage return is skipped as the line feed, unless the text ends
    // there.
    p = p[1] ? p + 2 : p + 1;
    start = p;
  }
  if (row < vPage && *start) paintLine(start, row);
}

String ViewerNote::formatLine(const char* line) {
  std::string out;
  // k is the window column. It starts below zero when scrolled, so characters left of the window
  // are counted but not put out.
  int k = -hPosition;
  auto put = [&](char c) {
    if (k >= 0 && k < hPage) out.push_back(c);
    ++k;
  };
  for (int i = 0; i < textLeft && k < hPage; ++i) put(' ');
  for (const char* p = line; p && *p && k < hPage; ++p) {
    if (*p != '\t') {
      put(*p);
      continue;
    }
    // A tab gives at least one blank. Adding hPosition keeps the stops in place while scrolling:
    // after the margin of 3 and two characters, it fills columns 5 to 7.
    do put(' ');
    while ((k + hPosition) % 8 != 0 && k < hPage);
  }
  return String(out.c_str());
}

void ViewerNote::paintLine(const char* line, int row) {
  if (row < 0) return;
  const String shown = formatLine(line);
  if (!shown.length()) return;
  bkgdMode(0);
  Point p(1, row * vUnit + 1);
  textOut(p, shown.pText());
}
