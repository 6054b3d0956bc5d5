#pragma once

#include "framework/ui/Control.h"

// A stand-alone system scroll-bar control with the page step that the
// framework's scroll handling uses for it. Every change of its position
// reaches the owners as evScroll with the position in wParam.
class KVO_API Scroll : public Control {
 public:
  explicit Scroll(Window* parent);

  int isA(ClassType t) override;
  void setScrollRangeAndPage(int min, int max, int page) override;
  void setScrollPos(int position, Event& e) override;
  int getScrollPos() override;
  int getScrollPage() override;
  void setWindowText(const char* text) override;
  String getWindowText() override;

  std::int16_t page = 1;

 protected:
  // Creates the system bar: the creator's style plus child and visible, or
  // the default style when the creator gave none.
  void create(Attr& attr, CallBack& callBack, DWORD defaultStyle);
};

// A horizontal scroll-bar control.
class KVO_API HorizScroll : public Scroll {
 public:
  HorizScroll(Attr& attr, CallBack& callBack);
};

// A vertical scroll-bar control; a style given by the creator must itself
// hold SBS_VERT.
class KVO_API VertScroll : public Scroll {
 public:
  VertScroll(Attr& attr, CallBack& callBack);
};
