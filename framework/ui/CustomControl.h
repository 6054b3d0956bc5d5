#pragma once

#include "framework/ui/Box.h"

// A windowless control with an owner-drawn face: frame, optional bitmap,
// caption and focus rectangle, each drawn by an operation that the concrete
// controls replace. The paint passes the pressed state (down()) to each, so
// a pressed face can shift its content.
class KVO_API CustomControl : public Box {
 public:
  CustomControl(Attr& attr, CallBack& callBack);
  ~CustomControl() override;

  int isA(ClassType t) override;

  // A rectangle whose left is 0x8000 centres the bitmap in the client area.
  void setBitMap(BitMap& bitmap, Rect& r) override;
  void setStyle(long style) override;
  long getStyle() override;
  void showWindow(int show) override;
  void paint(Event& e) override;

  virtual Rect rectBitMap(int down);
  // The focus rectangle outside a paint.
  void drawFocusRect();
  void drawFocusRect(int down);

  virtual void drawBitMap(int down);
  virtual Rect rectText();
  virtual int down();
  virtual void drawRectangle(int down);
  virtual void drawText(int down);
  virtual Rect focusRect(int down);
  virtual Point textPoint(int down);

  // The colour values of the 3-D look.
  static constexpr long kBlack = 0x000000;
  static constexpr long kWhite = 0xFFFFFF;
  static constexpr long kDarkGrey = 0x808080;
  static constexpr long kLightGrey = 0xC0C0C0;
  static constexpr long kBlue = 0xFF0000;
  // Merge-copy: the disabled look of a bitmap.
  static constexpr unsigned long kMergeCopy = 0xC000CA;

  // A solid line in a colour, in box coordinates (end point excluded).
  void drawLine(long colour, int x0, int y0, int x1, int y1);

  BitMap bitmap;
  Rect bitmapRect;
  long style = 0;
};
