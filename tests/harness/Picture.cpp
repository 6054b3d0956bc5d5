/*
 * Reads pixels back from a window, a bitmap or freshly drawn text, and compares them. Window
 * captures and expected images alike pass through readPixels, so both sides hold the same top-down
 * RGB values. The text and bitmap checks build an expected picture and hand it to compare, which
 * describes the mismatch in words; an empty string means a match. Each GDI object made here is
 * released in the function that made it.
 */
#include "tests/harness/Picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kvo::test {

namespace {

// The pixels of a bitmap selected in a memory context, top row first.
std::vector<COLORREF> readPixels(HDC memory, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height asks for rows from the top down, the order in which at() indexes them.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<DWORD> raw(static_cast<size_t>(width) * height);
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), raw.data(), &info, DIB_RGB_COLORS);
  std::vector<COLORREF> out(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const DWORD p = raw[i];
    // The DIB value keeps red in bits 16 to 23, a COLORREF in bits 0 to 7: 0x00C00000 becomes
    // RGB(192, 0, 0), stored as 0x000000C0.
    out[i] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  return out;
}

// The text drawn opaque in its colours, as a picture of its own extent.
Picture textPicture(const char* text, HFONT font, COLORREF ink, COLORREF back) {
  Picture p;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ oldFont = SelectObject(memory, font);
  SIZE extent{};
  GetTextExtentPoint32A(memory, text, static_cast<int>(std::strlen(text)), &extent);
  p.width = extent.cx;
  p.height = extent.cy;
  if (p.width > 0 && p.height > 0) {
    // Compatible with the screen, because a new memory context holds a monochrome bitmap and one
    // compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, p.width, p.height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    SetBkMode(memory, OPAQUE);
    SetBkColor(memory, back);
    SetTextColor(memory, ink);
    TextOutA(memory, 0, 0, text, static_cast<int>(std::strlen(text)));
    // GetDIBits needs the bitmap to be out of any device context, so the old one goes back first.
    SelectObject(memory, oldBitmap);
    p.pixels = readPixels(memory, bitmap, p.width, p.height);
    DeleteObject(bitmap);
  }
  SelectObject(memory, oldFont);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return p;
}

}  // namespace

Picture Picture::of(HWND hwnd) {
  // RDW_UPDATENOW paints before the call returns, so asShown reads the finished result. A null
  // handle would redraw the desktop instead.
  if (hwnd) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return asShown(hwnd);
}

Picture Picture::asShown(HWND hwnd) {
  Picture p;
  if (!hwnd) return p;
  RECT client{};
  GetClientRect(hwnd, &client);
  p.width = client.right;
  p.height = client.bottom;
  if (p.width <= 0 || p.height <= 0) return p;
  HDC dc = GetDC(hwnd);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, p.width, p.height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, p.width, p.height, dc, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  p.pixels = readPixels(memory, bitmap, p.width, p.height);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, dc);
  return p;
}

COLORREF Picture::at(int x, int y) const {
  // CLR_INVALID has its top byte set, which no stored pixel has, so a place outside the picture
  // counts as a mismatch.
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  return pixels[static_cast<size_t>(y) * width + x];
}

bool Picture::isPlain(const Rect& r, COLORREF colour) const {
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      if (at(x, y) != colour) return false;
    }
  }
  return true;
}

int Picture::count(const Rect& r, COLORREF colour) const {
  int n = 0;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) n += at(x, y) == colour ? 1 : 0;
  }
  return n;
}

bool Picture::showsText(int x, int y, const char* text, HFONT font, COLORREF ink, COLORREF back) const {
  return differences(x, y, text, font, ink, back).empty();
}

std::string Picture::differencesFromBitmap(int x, int y, HBITMAP bitmap, int maxWidth, int maxHeight) const {
  BITMAP info{};
  if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return "no bitmap";
  Picture expected;
  expected.width = info.bmWidth;
  expected.height = info.bmHeight;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  expected.pixels = readPixels(memory, bitmap, expected.width, expected.height);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  expected.width = std::min(expected.width, maxWidth);
  expected.height = std::min(expected.height, maxHeight);
  Picture cut;
  cut.width = expected.width;
  cut.height = expected.height;
  for (int j = 0; j < cut.height; ++j) {
    for (int i = 0; i < cut.width; ++i) {
      // Rows are stepped by the bitmap's full width, not the clipped one: with 20 columns cut to
      // 16, the second row still starts at index 20.
      cut.pixels.push_back(expected.pixels[static_cast<size_t>(j) * info.bmWidth + i]);
    }
  }
  return compare(x, y, cut);
}

std::string Picture::differences(int x, int y, const char* text, HFONT font, COLORREF ink, COLORREF back) const {
  const Picture expected = textPicture(text, font, ink, back);
  // Without this test a text of no size would have no pixels to differ and would pass.
  if (expected.pixels.empty()) return "the text has no extent";
  return compare(x, y, expected);
}

std::string Picture::compare(int x, int y, const Picture& expected) const {
  int count = 0;
  std::string first;
  for (int j = 0; j < expected.height; ++j) {
    for (int i = 0; i < expected.width; ++i) {
      const COLORREF want = expected.at(i, j);
      const COLORREF got = at(x + i, y + j);
      if (want == got) continue;
      if (count++ == 0) {
        char line[96];
        // Colours print in COLORREF order, blue first, so RGB(192, 0, 0) reads 0000C0.
        std::snprintf(line, sizeof line, "first at (%d, %d): %06lX, not %06lX", x + i, y + j,
                      static_cast<unsigned long>(got), static_cast<unsigned long>(want));
        first = line;
      }
    }
  }
  if (!count) return std::string();
  return std::to_string(count) + " pixels differ, " + first;
}

}  // namespace kvo::test
