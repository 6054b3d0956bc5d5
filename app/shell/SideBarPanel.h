#pragma once

#include <cstdint>
#include <span>

#include "app/documents/FormWindow.h"

class Window;

// One navigation panel of the side bar: a column of latching bitmap buttons
// in a radio group along the frame's left edge. The checked button marks the
// document or list state that is active; a press reaches the panel's
// buttonClicked with the pressed position in checkedIndex, unless the active
// document is still being built.
class SideBarPanel : public FormWindow {
 public:
  static constexpr int kWidth = 44;

  // One button: its bitmap and its hint string id.
  struct Button {
    int bitmap;
    int hint;
  };

  SideBarPanel();
  ~SideBarPanel() override;

  void selectItem(int item, int asClick) override;
  void paint(Event& e) override;
  void size(Event& e) override;
  virtual void buttonClicked(Event& e);

  // Builds the panel's window and its buttons; each panel's constructor
  // calls it last, so that its own makeControls and screenSaveNumber count.
  void createPanel();
  void groupClicked(Event& e);

  // The panel's buttons in order; tall buttons (31 pixels, else 28 for the
  // panels with many buttons).
  static void makeButtons(Array& controls, std::span<const Button> buttons, int tall);

  Window* buttonGroup = nullptr;
  std::int16_t checkedIndex = -1;
};
