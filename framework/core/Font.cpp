#include "framework/core/Font.h"

#include <cstring>

#include "framework/core/Qel.h"
#include "framework/core/String.h"

namespace {

// The face whose name is the framework's string 2, "Courier New".
constexpr int kCourierFace = 3;

}  // namespace

FontRep::~FontRep() {
  if (!hFont) return;
  if (HDC dc = *Qel::hDC()) SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(hFont);
}

Font::Font(int face, int height, int bold, int italic, int underline, int strikeOut, const char* faceName) {
  chgFont(face, height, bold, italic, underline, strikeOut, faceName);
}

void Font::makeRep() { pRep = new FontRep; }

LOGFONTA Font::describe(int face, int height, int bold, int italic, int underline, int strikeOut,
                        const char* faceName) {
  LOGFONTA description{};
  description.lfHeight = height;
  description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  description.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
  description.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
  description.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
  // Screen text is drawn without smoothing, as the system's raster fonts
  // were: at the small heights of the controls' fonts smoothed glyphs come
  // out pale grey.
  description.lfQuality = NONANTIALIASED_QUALITY;
  description.lfCharSet = (face == 7 || face == 8 || face == 9) ? OEM_CHARSET : ANSI_CHARSET;
  // Courier New is asked for where characters must line up in columns: a
  // machine without it gets another fixed-pitch face, not the default one.
  if (face == kCourierFace) description.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  const char* name = "";
  String text;
  if (face == 1 && faceName) {
    name = faceName;
  } else if (face >= 2 && face <= 10) {
    text = String(face - 1, 0);
    name = text.pText();
  }
  std::strncpy(description.lfFaceName, name, LF_FACESIZE - 1);
  return description;
}

void Font::chgFont(int face, int height, int bold, int italic, int underline, int strikeOut, const char* faceName) {
  LOGFONTA description = describe(face, height, bold, italic, underline, strikeOut, faceName);
  HFONT made = CreateFontIndirectA(&description);
  if (!pRep) makeRep();
  replicate();
  if (!pRep) {
    if (made) DeleteObject(made);
    return;
  }
  auto* body = static_cast<FontRep*>(pRep);
  HFONT old = body->hFont;
  body->hFont = made;
  if (HDC dc = *Qel::hDC(); dc && made) SelectObject(dc, made);
  else if (dc && old) SelectObject(dc, GetStockObject(SYSTEM_FONT));
  if (old) DeleteObject(old);
}

HFONT Font::handle() const { return pRep ? static_cast<FontRep*>(pRep)->hFont : nullptr; }
