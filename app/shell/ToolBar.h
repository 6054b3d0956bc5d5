#pragma once

#include <array>

#include "app/shell/BarBase.h"
#include "framework/core/Object.h"

class Window;

// A tool-bar button's command: sends the menu command to the main frame, so
// that the button does exactly what its menu item does.
class ToolCommand : public Object {
 public:
  void run(Event& e);

  int command = 0;
};

// The strip across the top of the main frame: 23 bitmap buttons for the most
// used commands and, at its right end, three boxes that show the logged-on
// doctor (name, group number, alias); a double click, a right click or a
// typed key in a box starts the doctor log-on.
class ToolBar : public BarBase {
 public:
  static constexpr int kHeight = 28;
  static constexpr int kButtons = 23;

  ToolBar();
  ~ToolBar() override;

  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
  void size(Event& e) override;

  // The boxes' lookup (double click, right button) and auto-lookup key.
  void boxLookUp(Event& e);
  void logOnKey(Event& e);

  Window* nameBox = nullptr;
  Window* aliasBox = nullptr;
  Window* groupBox = nullptr;
  Window* setupButton = nullptr;

 private:
  std::array<ToolCommand, kButtons> commands;
};
