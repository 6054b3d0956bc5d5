#pragma once

#include <windows.h>

#include "framework/core/Api.h"
#include "framework/core/Rect.h"

class Window;

// One text as a paint wrote it: where (in the client coordinates of the
// system window whose context it was drawn in), in which ink, and the box
// it has to show whole in, where the painter gives one (a grid's cell).
struct PaintedText {
  Window* painter = nullptr;
  HWND drawnIn = nullptr;
  Rect area;
  const Rect* box = nullptr;
  const char* text = "";
  COLORREF ink = 0;
  // Drawn with the background colour of the context behind it.
  bool opaque = false;
  COLORREF back = 0;
  // Drawn as a disabled caption is.
  bool etched = false;
};

// Hands every text that windows paint to a watcher while one is set, so
// that a test can check each against its box and its ground as it shows.
class KVO_API TextWatch {
 public:
  virtual ~TextWatch() = default;
  virtual void painted(const PaintedText& text) = 0;

  // The watcher set, or none (null); returns the one set before.
  static TextWatch* watch(TextWatch* watcher);
  // Tells the watcher of a text drawn in the context at the point, in the
  // context's font and colours, when one watches; blanks before and after
  // the text are left out of its area.
  static void note(Window* painter, HDC dc, int x, int y, const char* text, int length, bool etched,
                   const Rect* box = nullptr);
};
