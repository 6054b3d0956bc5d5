#pragma once

#include "app/documents/FormWindow.h"

// A plain bar window of the main frame, light grey with raised edges.
class BarBase : public FormWindow {
 public:
  BarBase();
  ~BarBase() override;

  void paint(Event& e) override;

  // Gives the bar its brush and has the form make its controls.
  void create();
};
