/*
 * Gives the side bar panels their shared window, button column, press handling and drawing. A
 * derived constructor calls createPanel, which adds the radio group and then has the controls
 * built; makeButtons lays out the column for a panel's table. A press arrives in groupClicked,
 * which records the position and hands on to the virtual buttonClicked. The group pointer stays
 * null when there is no dialog, so the methods that use it test it first.
 */
#include "app/shell/SideBarPanel.h"

#include <windows.h>

#include "app/documents/DataDocument.h"
#include "app/documents/DocumentFind.h"
#include "framework/core/Attr.h"
#include "framework/core/BitMap.h"
#include "framework/core/CallBack.h"
#include "framework/core/Line.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/RadioButton.h"

namespace {

constexpr long kLightGrey = 0xC0C0C0;
// Links buttons to their group: the group's field carries this number in one argument and the
// buttons carry it in the argument before, so both must use the same value.
constexpr int kGroupRegion = 1;
constexpr int kButtonX = 3;
constexpr int kButtonWidth = 31;
// Each step is one pixel less than the button height (30 against 31, 27 against 28), so neighbours
// overlap by one pixel row. Tall buttons start at 3, 33, 63 and so on.
constexpr int kTallStep = 30;
constexpr int kShortStep = 27;
constexpr int kShortHeight = 28;

}  // namespace

SideBarPanel::SideBarPanel() : FormWindow(0, Rect()) {}

SideBarPanel::~SideBarPanel() = default;

void SideBarPanel::createPanel() {
  buttonGroup = nullptr;
  if (!dialog) return;
  dialog->windowBrush(kLightGrey, 0, 5);
  dialog->setRegionType(rtLeft, 0);
  Rect place(0, 0, kWidth, 0);
  dialog->moveWindow(place);
  Attr attr(nullptr, Rect(0x8000, 0, 0x8000, 0), String());
  CallBack clicked(&SideBarPanel::groupClicked, this, evDefault);
  // The member pointer names buttonGroup as the place for the group's window; selectItem,
  // groupClicked and size depend on it.
  controls.insert(new Field(attr, clicked, Field::kindNone, 0, ctGroup, 0, kGroupRegion, this,
                            static_cast<Window* Object::*>(&SideBarPanel::buttonGroup)));
  initControls();
}

void SideBarPanel::makeButtons(Array& controls, std::span<const Button> buttons, int tall) {
  CallBack none;
  const int step = tall ? kTallStep : kShortStep;
  const int height = tall ? kButtonWidth : kShortHeight;
  int top = 3;
  for (const Button& b : buttons) {
    Attr attr(nullptr, Rect(kButtonX, top, kButtonWidth, height), String(), 0,
              static_cast<long>(RadioButton::kPushLook), 0, b.hint);
    controls.insert(new Field(attr, none, Field::kindNone, 0, ctRadioButton, kGroupRegion, 0, nullptr, nullptr,
                              BitMap(b.bitmap, 1)));
    top += step;
  }
}

void SideBarPanel::selectItem(int item, int asClick) {
  if (buttonGroup) buttonGroup->setCheckAt(item, asClick);
}

// A document answers the data document's own type while its base is being
// built; the press its first panel selection raises is not acted on.
void SideBarPanel::groupClicked(Event& e) {
  // Stored before the test below, so checkedIndex follows the group even when the press is not
  // passed on. It is -1 without a group.
  checkedIndex = static_cast<std::int16_t>(buttonGroup ? buttonGroup->getCheckAt() : -1);
  FormWindow* active = activeDocument();
  if (!active || active->isA(static_cast<ClassType>(DataDocument::kTypeId))) return;
  buttonClicked(e);
}

// Panels that only mark their document keep this empty version, so a press there opens nothing.
void SideBarPanel::buttonClicked(Event&) {}

void SideBarPanel::size(Event& e) {
  e.handled = 0;
  if (!buttonGroup || !dialog) return;
  const Rect c = dialog->getClientRect();
  // With a client width of 44 the group spans x 3 to 39, which leaves the edge lines at 42 and 43
  // uncovered.
  Rect inside(3, 2, c.width - 7, c.height - 4);
  buttonGroup->moveWindow(inside);
}

void SideBarPanel::paint(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  const Rect c = dialog->getClientRect();
  const struct {
    long colour;
    // White on the left, grey and then black on the right give a raised look; at a width of 44 the
    // lines stand at x 0, 42 and 43.
    int x;
  } edges[] = {{0xFFFFFF, 0}, {0x808080, c.width - 2}, {0x000000, c.width - 1}};
  for (const auto& edge : edges) {
    dialog->pen(edge.colour, PS_SOLID, 0);
    Line l(Point(edge.x, 0), Point(edge.x, c.height));
    dialog->line(l);
  }
}
