#pragma once

#include "framework/core/Window.h"

// Base of the controls that are real system windows; the subclass creates
// the system window.
class KVO_API Control : public Window {
 public:
  explicit Control(Window* parent);

  void moveWindow(Rect& r) override;
  void windowFont(int face, int height, int bold, int italic, int underline, int strikeOut,
                  const char* name) override;
  void setFontDefault();
  void setFont(Font& font);
};
