#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "framework/core/Font.h"
#include "framework/core/Qel.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// One character drawn alone in a font: its cell (advance width by height)
// and the pixels set in it.
struct Glyph {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> ink;
  bool operator==(const Glyph& o) const { return width == o.width && height == o.height && ink == o.ink; }
};

Glyph draw(HFONT font, char c) {
  Glyph g;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, &c, 1, &size);
  g.width = size.cx;
  g.height = size.cy;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, size.cx, size.cy, WHITENESS);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 0, 0, &c, 1);
    GdiFlush();
    const auto* pixel = static_cast<const unsigned*>(bits);
    for (long i = 0; i < static_cast<long>(size.cx) * size.cy; ++i) {
      g.ink.push_back((pixel[i] & 0xFFFFFF) != 0xFFFFFF ? 1 : 0);
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  return g;
}

TEXTMETRICA metricsOf(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  DeleteDC(dc);
  return metrics;
}

bool isBitmapFont(HFONT font) { return (metricsOf(font).tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0; }

// TMPF_FIXED_PITCH set means a variable pitch.
bool isFixedPitch(HFONT font) { return (metricsOf(font).tmPitchAndFamily & TMPF_FIXED_PITCH) == 0; }

}  // namespace

// The field font's characters that a clerk reads apart in names, ages and
// numbers: no two of them may come out as the same picture ("HARTLEY"
// must not read "HARTLET", an age "Y:46" not "T:46"). "Helv" is the
// system's bitmap sans serif, drawn as designed at its size, not a vector
// face squeezed into eight pixels.
TEST(FieldFont, TheCharactersThatLookAlikeAreDrawnApart) {
  GuiHarness h;
  const Font* fonts[] = {Qel::pFontDefault, Qel::pFontDefaultButton};
  const std::string characters = "0123456789YTIl1";
  for (const Font* font : fonts) {
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->handle(), nullptr);
    EXPECT_TRUE(isBitmapFont(font->handle()));
    std::vector<Glyph> glyphs;
    for (char c : characters) glyphs.push_back(draw(font->handle(), c));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
        if (characters[i] == characters[j]) continue;
        EXPECT_FALSE(glyphs[i] == glyphs[j]) << "'" << characters[i] << "' and '" << characters[j] << "' look the same";
      }
    }
  }
}

// The fixed face of notes and reports ("Courier New") sets every character
// in one width, so that columns of a laboratory report line up.
TEST(FieldFont, TheFixedFaceHasOneWidthForEveryCharacter) {
  GuiHarness h;
  Font fixed(3, 14, 1, 0, 0, 0, nullptr);
  ASSERT_NE(fixed.handle(), nullptr);
  EXPECT_TRUE(isFixedPitch(fixed.handle()));
  const int wide = draw(fixed.handle(), 'W').width;
  for (char c : std::string("il1.MW0 ")) EXPECT_EQ(draw(fixed.handle(), c).width, wide) << "'" << c << "'";
}
