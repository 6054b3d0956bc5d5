#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/core/Rect.h"

namespace kvo::test {

// What a system window shows, read back from it after a paint: window
// tests compare painted text and colours with what they expect.
class Picture {
 public:
  // Paints the whole client area of the window at once and reads it.
  static Picture of(HWND hwnd);
  // Reads the client area as it shows now, without painting it first.
  static Picture asShown(HWND hwnd);

  COLORREF at(int x, int y) const;
  // Whether every pixel of the rectangle has the colour.
  bool isPlain(const Rect& r, COLORREF colour) const;
  // How many pixels of the rectangle have the colour.
  int count(const Rect& r, COLORREF colour) const;
  // Whether the text, drawn at the point with the font in the ink colour on
  // the back colour, is what the picture shows there, pixel for pixel.
  bool showsText(int x, int y, const char* text, HFONT font, COLORREF ink, COLORREF back) const;
  // The pixels where the picture and the text drawn so differ; empty when
  // it shows the text (for the failure message of a test).
  std::string differences(int x, int y, const char* text, HFONT font, COLORREF ink, COLORREF back) const;

  // The same for a bitmap drawn at the point, as far as the width and
  // height given reach into it.
  std::string differencesFromBitmap(int x, int y, HBITMAP bitmap, int maxWidth, int maxHeight) const;

  int width = 0;
  int height = 0;
  // Row by row from the top, as RGB values.
  std::vector<COLORREF> pixels;

 private:
  // The differences from a smaller picture placed at the point.
  std::string compare(int x, int y, const Picture& expected) const;
};

}  // namespace kvo::test
