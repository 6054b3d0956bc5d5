#pragma once

#include <cstdint>

#include "framework/core/List.h"
#include "framework/core/View.h"

// A view that owns a keyboard focus order among its controls and a default
// button: Tab and Shift+Tab move the focus along the order (through the
// controls' own key handling), Enter presses the default button, Esc
// cancels, the default frame follows a focused push button, and a chosen
// control gets the focus after the first paint.
class KVO_API Navigator : public View {
 public:
  explicit Navigator(Window* parent);
  ~Navigator() override;

  int isA(ClassType t) override;
  void insertSequence(Window* control) override;
  void initialSetFocus(Event& e) override;
  void keyDown(Event& e) override;
  // Esc; forms and pickers cancel here.
  virtual void doCancel(Event& e);

  // The focus order of the nearest navigator with one, from w upwards; an
  // empty list when there is none.
  static List getSequence(Window* w);
  // Keys pressed in the control reach this navigator's keyDown.
  void setKeyDownCallBack(Window* control);
  void setpWinInitialDefaultButton(Window* button);
  // Run whenever a control of the order gets the focus.
  void setFocusAdj(Event& e);
  // 1 when w is one of this navigator's windows, at any depth: pointers kept
  // to controls are checked with it before use, since a control may be
  // destroyed on its own.
  int holds(Window* w);

  std::int16_t hasSequence = 0;
  List sequence{0};
  Window* pWinDefaultButton = nullptr;
  Window* pWinInitialDefaultButton = nullptr;
  Window* pWinInitialFocus = nullptr;
};
