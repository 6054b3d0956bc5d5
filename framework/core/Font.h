#pragma once

#include <windows.h>

#include "framework/core/OcfRep.h"

// Body of a Font: the system font, 0 when none.
class KVO_API FontRep : public Rep {
 public:
  FontRep() = default;
  FontRep(const FontRep&) = delete;
  FontRep& operator=(const FontRep&) = delete;
  // Puts the system font into the current paint context first.
  ~FontRep() override;

  HFONT hFont = nullptr;
};

// A system font shared by value. Face codes: 1 the given face name, 2 to 10
// the framework's faces (texts 1 to 9), any other code the system's choice.
class KVO_API Font : public OcfRep {
 public:
  Font() = default;
  Font(int face, int height, int bold, int italic, int underline, int strikeOut, const char* faceName);
  Font(const Font& other) = default;
  Font& operator=(const Font& other) = default;
  ~Font() override = default;

  void makeRep() override;

  // Replaces the font; the new one goes into the current paint context at
  // once, the old one is deleted afterwards.
  void chgFont(int face, int height, int bold, int italic, int underline, int strikeOut, const char* faceName);
  HFONT handle() const;

  // The description a face code and attributes give.
  static LOGFONTA describe(int face, int height, int bold, int italic, int underline, int strikeOut,
                           const char* faceName);
};
