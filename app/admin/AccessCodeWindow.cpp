/*
 * Paints a caption and the day access code directly on the dialog, inside an empty group frame.
 * The code is no field of the form, so it is fetched from the frame during painting and nothing is
 * stored here.
 */
#include "app/admin/AccessCodeWindow.h"

#include "app/admin/AdminText.h"
#include "app/documents/DocumentFrame.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"

namespace {
constexpr int kSideBarSetupPanel = 3;
constexpr int kSideBarAccessCodeItem = 14;
}  // namespace

AccessCodeWindow::AccessCodeWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 124, 77), text::admin::kLocksmithTitle, kSideBarSetupPanel, kSideBarAccessCodeItem,
                   initial, hidden) {
  initDocument(1);
}

int AccessCodeWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void AccessCodeWindow::paintHeader(Event& e) {
  // Text is drawn only in the paint pass with modifier 1; other passes go through untouched.
  if (e.modifier == 1) {
    Point label(8, 10);
    dialog->textOut(label, String(text::admin::kCurrentLocksmith, 1).pText());
    Point code(30, 26);
    dialog->textOut(code, DocumentFrame::get().dayAccessCode().pText());
  }
  e.handled = 0;
}

// Cancel is the only button, as there is nothing to save.
long AccessCodeWindow::buttonSet() { return static_cast<long>(Dialog::kCancel | Dialog::kFirstButtonFocus); }

void AccessCodeWindow::makeFields(Array& fields) {
  CallBack none;
  Attr frame(nullptr, Rect(4, 4, 110, 43), String());
  fields.insert(new Field(frame, none, Field::kindNone, 0, ctGroup, 0));
}
