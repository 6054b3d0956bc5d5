#pragma once

#include "framework/ui/Viewer.h"

// A read-only text with an optional picture above it: the picture at the
// top-left corner, the text below in a fixed-pitch font, tabs expanded,
// scrolled in whole characters and lines. Only the visible lines and
// columns are formatted.
class KVO_API ViewerNote : public Viewer {
 public:
  ViewerNote(Attr& attr, CallBack& callBack);
  ~ViewerNote() override;

  int isA(ClassType t) override;
  // Lines are separated by carriage return and line feed.
  void setWindowText(const char* text) override;
  String getWindowText() override;
  // Shares the picture; the rectangle is not used.
  void setBitMap(BitMap& bitmap, Rect& r) override;
  void paintOver(Event& e) override;

  void setScale();
  void setText();
  void adjForBitMap();
  void paintBitMap();
  // One line of the text (without its line break) at a row of the window.
  virtual void paintLine(const char* line, int row);
  // The visible columns of a line: the margin, then the characters with
  // tabs expanded from the window's first column, at most hPage of them.
  String formatLine(const char* line);

  BitMap bitMap;
  std::int16_t textLeft = 0;
  std::int16_t textTop = 0;
  String text;
  String subText;
};
