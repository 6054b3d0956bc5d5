/*
 * Reports each painted text to one process-wide watcher: note trims the blanks, measures the rest
 * in the context's current font and passes on a PaintedText built on the stack. Its text pointer
 * holds only during the painted call.
 */
#include "framework/core/TextWatch.h"

#include <string>

namespace {

TextWatch* watcher = nullptr;

}  // namespace

TextWatch* TextWatch::watch(TextWatch* w) {
  TextWatch* before = watcher;
  watcher = w;
  return before;
}

void TextWatch::note(Window* painter, HDC dc, int x, int y, const char* text, int length, bool etched,
                     const Rect* box) {
  if (!watcher || !dc || !text || length <= 0) return;
  // Blanks before and after show nothing: the text's extent is that of
  // what lies between them.
  int first = 0;
  while (first < length && text[first] == ' ') ++first;
  int end = length;
  while (end > first && text[end - 1] == ' ') --end;
  if (first == end) return;
  // The width of the leading blanks moves the area right to the first visible character; without
  // any it stays 0.
  SIZE before{};
  GetTextExtentPoint32A(dc, text, first, &before);
  SIZE extent{};
  GetTextExtentPoint32A(dc, text + first, end - first, &extent);
  const std::string shown(text + first, static_cast<size_t>(end - first));
  PaintedText t;
  t.painter = painter;
  t.drawnIn = WindowFromDC(dc);
  t.area = Rect(x + before.cx, y, extent.cx, extent.cy);
  t.box = box;
  t.text = shown.c_str();
  t.ink = GetTextColor(dc);
  t.opaque = GetBkMode(dc) == OPAQUE;
  t.back = GetBkColor(dc);
  t.etched = etched;
  watcher->painted(t);
}
