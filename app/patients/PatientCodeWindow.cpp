/*
 * Edits one patient code at a time: its text, and one of three radio buttons for its kind. A click
 * on a radio is copied into the shared Qel::patCodeChecked, and initRecord puts that value into
 * the record it prepares, so a run of codes of one kind needs a single choice. The rf constants
 * hold the form together: makeFields ties the controls to these record fields, and makeLinks ties
 * the same fields to the PATCODE columns. The click handler needs kindGroup, so it is attached
 * after initDocument.
 */
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/patients/PatientCodeWindow.h"

#include "app/documents/DocumentFind.h"
#include "app/patients/PatientTexts.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarSetupPanel = 3;
constexpr int kSideBarPatientCodeItem = 10;
constexpr int kCodeGroup = 20;
constexpr int kKindGroup = 21;
constexpr unsigned long kCodeLookUp = 0x76000000UL;

// The record fields of the form, one per PATCODE column.
namespace rf {
constexpr int kKey = col::patcode::kKey;
constexpr int kKind = col::patcode::kKind;
constexpr int kCode = col::patcode::kCode;
constexpr int kEditDate = col::patcode::kEditdate;
constexpr int kEditTime = col::patcode::kEdittime;
}  // namespace rf

// Field takes a member pointer of the base Object, so the cast goes from derived to base. It holds
// good only for an object that really is a PatientCodeWindow, which is why makeFields passes this
// beside it.
Window* Object::* member(Window* PatientCodeWindow::* m) { return static_cast<Window* Object::*>(m); }

}  // namespace

PatientCodeWindow::PatientCodeWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 328, 155), texts::kPatientCodeTitle, kSideBarSetupPanel, kSideBarPatientCodeItem,
                   initial, hidden) {
  initDocument(1);
  if (kindGroup) kindGroup->insertCallBack(CallBack(&PatientCodeWindow::onKindClicked, this, evClicked));
}

int PatientCodeWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// Opens a further document on an empty record through the frame and leaves the record shown here
// as it is.
void PatientCodeWindow::add(Event&) {
  Record blank;
  DocumentFrame::get().openDocument(doc::kPatientCodes, blank);
}

// Presets the kind alone; the other fields keep what the dialog's record already held.
void PatientCodeWindow::initRecord(Event&) {
  Record rec = dialog->getRecord();
  rec.setLong(Qel::patCodeChecked, rf::kKind);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

void PatientCodeWindow::paintHeader(Event& e) {
  if (e.modifier == 1) {
    Point at(8, 10);
    dialog->labelOut(at, "Code");
  }
  e.handled = 0;
}

long PatientCodeWindow::buttonSet() {
  return static_cast<long>(Dialog::kOk | Dialog::kCancel | Dialog::kSave | Dialog::kAdd | Dialog::kDelete |
                           Dialog::kFind | Dialog::kFirst | Dialog::kPrior | Dialog::kNext | Dialog::kLast |
                           Dialog::kEditedPanel);
}

void PatientCodeWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kPatcode))); }

void PatientCodeWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = rf::kEditDate;
  timeField = rf::kEditTime;
}

void PatientCodeWindow::indexNumber(int& index) { index = tag::patcode::kKindcode; }

void PatientCodeWindow::makeFields(Array& fields) {
  CallBack none;
  Attr codeFrame(nullptr, Rect(4, 4, 314, 25), String());
  fields.insert(new Field(codeFrame, none, Field::kindNone, 0, ctGroup, 0, kCodeGroup));
  Attr code(nullptr, Rect(60, 3, 85, 19), String(), 0, ES_AUTOHSCROLL);
  fields.insert(new Field(code, none, static_cast<long>(kCodeLookUp | Field::flagInitialFocus | Field::kindTextAlt),
                          rf::kCode, ctEdit, kCodeGroup));
  Attr kind(nullptr, Rect(4, 32, 314, 25), String());
  // The group carries the record field and the radios carry none: what is stored is the position
  // of the checked radio, 0 for Code1 up to 2 for Code3.
  fields.insert(new Field(kind, none, Field::kindIndex, rf::kKind, ctGroup, 0, kKindGroup, this,
                          member(&PatientCodeWindow::kindGroup)));
  // The order of the entries gives the stored kind, so moving them would change the meaning of
  // existing rows. A step of 70 with a width of 60 leaves a gap of 10 between radios.
  const struct {
    const char* caption;
    int x;
  } radios[] = {{"Code1", 4}, {"Code2", 74}, {"Code3", 144}};
  for (const auto& r : radios) {
    Attr radio(nullptr, Rect(r.x, 5, 60, 17), String(r.caption));
    fields.insert(new Field(radio, none, Field::kindNone, 0, ctRadioButton, kKindGroup));
  }
}

void PatientCodeWindow::makeLinks(List& links) {
  links.insert(new Link(rf::kKey, Link::linkAutoKey | Link::linkCharacter, col::patcode::kKey, 0, 0));
  links.insert(new Link(rf::kKind, Link::linkNumeric, col::patcode::kKind, 0, 0));
  links.insert(new Link(rf::kCode, Link::linkRequired | Link::linkCharacter, col::patcode::kCode, 0, 0));
  links.insert(new Link(rf::kEditDate, Link::linkDate, col::patcode::kEditdate, 0, 0));
  links.insert(new Link(rf::kEditTime, Link::linkNumeric, col::patcode::kEdittime, 0, 0));
}

void PatientCodeWindow::onKindClicked(Event& e) {
  Qel::patCodeChecked = static_cast<std::int16_t>(kindGroup->getCheckAt());
  e.handled = 0;
}
