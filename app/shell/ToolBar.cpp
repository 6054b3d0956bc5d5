#include "app/shell/ToolBar.h"

#include <windows.h>

#include <algorithm>

#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/FrameOptions.h"
#include "app/shell/FrameState.h"
#include "framework/core/Attr.h"
#include "framework/core/BitMap.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/PushButton.h"

namespace {

struct ToolButton {
  int x;
  int width;
  int bitmap;
  int hint;
  int command;
};

// Left to right; the last one (set-up) is kept at the right end by size.
constexpr ToolButton kToolButtons[ToolBar::kButtons] = {
    {4, 19, 2, 3001, cmd::kListPatient},        {22, 15, 19, 3002, cmd::kAddPatient},
    {39, 19, 3, 3003, cmd::kListBilling},       {57, 15, 19, 3004, cmd::kAddBilling},
    {74, 19, 4, 3005, cmd::kListLaboratory},    {92, 15, 19, 3006, cmd::kAddLaboratory},
    {109, 19, 6, 3009, cmd::kListEncounter},    {127, 15, 19, 3010, cmd::kAddEncounter},
    {144, 19, 7, 3011, cmd::kListSchedule},     {162, 15, 19, 3012, cmd::kAddSchedule},
    {179, 19, 8, 3013, cmd::kListMail},         {197, 15, 19, 3014, cmd::kAddMail},
    {214, 19, 9, 3015, cmd::kListFinancial},    {232, 15, 19, 3016, cmd::kMohBatch},
    {249, 19, 10, 3017, cmd::kListPayment},     {267, 15, 19, 3018, cmd::kAddPayment},
    {288, 20, 11, 3019, cmd::kMailMerge},       {310, 20, 12, 3020, cmd::kPrint},
    {332, 20, 17, 3021, cmd::kTransmitStart},   {354, 20, 13, 3022, cmd::kWindowCloseAll},
    {376, 20, 14, 3023, cmd::kWindowNext},      {398, 20, 15, 3024, cmd::kCardReader},
    {398, 20, 18, 3027, cmd::kListSetup},
};

constexpr int kButtonTop = 3;
constexpr int kButtonHeight = 21;
constexpr int kBoxHint = 3026;
constexpr int kBoxTop = 4;
constexpr int kBoxHeight = 19;
// The right end of the fixed buttons plus a margin.
constexpr int kFixedEnd = 425;
constexpr int kSetupFromRight = 24;
constexpr int kBoxesLeast = 83;

Window* Object::* member(Window* ToolBar::* m) { return static_cast<Window* Object::*>(m); }

}  // namespace

void ToolCommand::run(Event& e) {
  e.handled = 1;
  Window* applic = *Qel::pApplic();
  if (!applic) return;
  Event c(WM_COMMAND, static_cast<WPARAM>(command), 0);
  applic->command(c);
}

ToolBar::ToolBar() {
  if (!dialog) return;
  dialog->setRegionType(rtTop, 0);
  Rect place(0, 0, 0, kHeight);
  dialog->moveWindow(place);
  create();
  for (Window* box : {nameBox, aliasBox, groupBox}) {
    if (!box) continue;
    box->insertCallBack(CallBack(&ToolBar::boxLookUp, this, evLButtonDoubleClick));
    box->insertCallBack(CallBack(&ToolBar::boxLookUp, this, evRButtonDown));
    box->insertCallBack(CallBack(&ToolBar::logOnKey, this, evAutoLookUp));
    box->setEditOption(1);
  }
  frame::pDoctorNameBox = nameBox;
  frame::pDoctorAliasBox = aliasBox;
  frame::pDoctorGroupBox = groupBox;
  dialog->showWindow(frame::showToolBar);
}

ToolBar::~ToolBar() {
  for (Window** box : {&frame::pDoctorNameBox, &frame::pDoctorAliasBox, &frame::pDoctorGroupBox}) {
    if (*box == nameBox || *box == aliasBox || *box == groupBox) *box = nullptr;
  }
}

int ToolBar::screenSaveNumber() { return -1; }

void ToolBar::makeControls(Array& controls) {
  auto button = [&](int position, Window* ToolBar::* bound) {
    const ToolButton& b = kToolButtons[position];
    commands[static_cast<size_t>(position)].command = b.command;
    Attr attr(nullptr, Rect(b.x, kButtonTop, b.width, kButtonHeight), String(), 0,
              static_cast<long>(PushButton::kSingleHighlight), 0, b.hint);
    CallBack pressed(&ToolCommand::run, &commands[static_cast<size_t>(position)], evDefault);
    controls.insert(new Field(attr, pressed, Field::kindNone, 0, ctPushButton, 0, 0, bound ? this : nullptr,
                              bound ? member(bound) : nullptr, BitMap(b.bitmap, 1)));
  };
  for (int position = 0; position < kButtons - 1; ++position) button(position, nullptr);
  CallBack none;
  for (Window* ToolBar::* box : {&ToolBar::nameBox, &ToolBar::groupBox, &ToolBar::aliasBox}) {
    Attr attr(nullptr, Rect(), String(), 0, 0, 0, kBoxHint);
    controls.insert(new Field(attr, none, static_cast<long>(Field::kindNone) | static_cast<long>(Field::flagAutoLookUp), 0, ctEdit, 0, 0, this, member(box)));
  }
  button(kButtons - 1, &ToolBar::setupButton);
}

void ToolBar::size(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  const int w = dialog->getClientRect().width;
  if (setupButton) {
    if (kFixedEnd + kSetupFromRight < w) {
      Rect at(w - kSetupFromRight, kButtonTop, 20, kButtonHeight);
      setupButton->moveWindow(at);
      setupButton->showWindow(1);
    } else {
      setupButton->showWindow(0);
    }
  }
  if (!nameBox || !groupBox || !aliasBox) return;
  if (kFixedEnd + kBoxesLeast >= w) {
    for (Window* box : {nameBox, groupBox, aliasBox}) {
      Rect none;
      box->moveWindow(none);
      box->showWindow(0);
    }
    return;
  }
  const int left = std::max(w - 328, kFixedEnd);
  const int span = std::max(w - left - 28, 55);
  Rect name(left, kBoxTop, span - 70, kBoxHeight);
  Rect group(left + span - 67, kBoxTop, 34, kBoxHeight);
  Rect alias(left + span - 30, kBoxTop, 30, kBoxHeight);
  nameBox->moveWindow(name);
  groupBox->moveWindow(group);
  aliasBox->moveWindow(alias);
  for (Window* box : {nameBox, groupBox, aliasBox}) box->showWindow(1);
}

void ToolBar::boxLookUp(Event& e) { DocumentFrame::get().lookUp(e); }

void ToolBar::logOnKey(Event& e) {
  Window* next = Qel::pWinFocus == nameBox ? aliasBox : nameBox;
  if (next) next->setFocus();
  DocumentFrame::get().lookUp(e);
}
