#pragma once

#include "framework/ui/Button.h"

// The command button. A style of one of the record form's button bits gives
// it the framework's shared bitmap, caption and mnemonic of that button.
class KVO_API PushButton : public Button {
 public:
  PushButton(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
  void setDefaultButton(int on) override;
  void rButtonDown(Event& e) override;
  void drawRectangle(int down) override;
  Rect rectBitMap(int down) override;
  Point textPoint(int down) override;
  void drawText(int down) override;
  Rect focusRect(int down) override;

  // The standard button of a style bit: bitmap (null for none), caption and
  // underlined character (-1 none); false when the style is not one of them.
  struct Standard {
    BitMap* bitmap;
    String* caption;
    int underline;
  };
  static bool standard(long style, int narrow, Standard& answer);

  // Style bit: a single highlight line instead of the double one.
  static constexpr unsigned long kSingleHighlight = 0x00000001UL;
  // The width of a narrow standard button.
  static constexpr int kNarrowWidth = 55;
  // The bevel's width at the face's edge, and the space kept between the
  // bitmap and the caption.
  static constexpr int kFaceEdge = 3;
  static constexpr int kCaptionGap = 2;

  std::int16_t isDefault = 0;
  std::int16_t underline = -1;

 private:
  // The glyph's rectangle on the face at rest.
  Rect glyphInFace();
  // Narrows r to the given width, keeping its proportions.
  static void scaleGlyph(Rect& r, int width);
};
