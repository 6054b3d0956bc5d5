/*
 * Paints a raised bar by drawing a white line at the top and grey and black lines at the bottom,
 * and does nothing without a dialog.
 */
#include "app/shell/BarBase.h"

#include <windows.h>

#include "framework/core/Line.h"
#include "framework/ui/Dialog.h"

BarBase::BarBase() : FormWindow(0, Rect()) {}

BarBase::~BarBase() = default;

void BarBase::create() {
  if (dialog) dialog->windowBrush(0xC0C0C0, 0, 5);
  initControls();
}

void BarBase::paint(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  const Rect c = dialog->getClientRect();
  const struct {
    // For a height of 30 the lines fall at 0, 28 and 29.
    long colour;
    int y;
  } edges[] = {{0xFFFFFF, 0}, {0x808080, c.height - 2}, {0x000000, c.height - 1}};
  for (const auto& edge : edges) {
    dialog->pen(edge.colour, PS_SOLID, 0);
    Line l(Point(0, edge.y), Point(c.width, edge.y));
    dialog->line(l);
  }
}
