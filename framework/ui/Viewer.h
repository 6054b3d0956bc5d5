#pragma once

#include <cstdint>

#include "framework/core/View.h"

// A bordered scrolling view whose content is measured in units (characters
// across, lines down); it keeps its scroll bars and positions in step with
// the content size and the window size. It never takes the focus.
class KVO_API Viewer : public View {
 public:
  Viewer(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
  void size(Event& e) override;
  void vScroll(Event& e) override;
  void hScroll(Event& e) override;
  int okSetFocus() override;

  // Ranges and pages of both bars from the client size and the content.
  void setRangeAndPage();

  std::int16_t contentWidth = 0;
  std::int16_t hPage = 0;
  std::int16_t hPosition = 0;
  std::int16_t hUnit = 1;
  std::int16_t contentHeight = 0;
  std::int16_t vPage = 0;
  std::int16_t vUnit = 1;
  std::int16_t vPosition = 0;

 private:
  std::int16_t inRange = 0;
};
