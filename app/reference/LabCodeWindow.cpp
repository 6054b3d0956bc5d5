/*
 * Edits one laboratory's test codes as a data document: the base class drives the form and calls
 * the overrides here for its table, fields, column links, new-record defaults and save check. The
 * fields are laid out in makeFields, while their captions are painted separately in paintHeader,
 * so the two sets of coordinates have to move together. The F9 fields share one lookup code, whose
 * table row moves the form itself to the chosen test code.
 */
#include "app/reference/LabCodeWindow.h"

#include "app/documents/DocumentFind.h"
#include "app/reference/CodeTableForm.h"
#include "app/reference/ReferenceTexts.h"
#include "framework/core/VueCode.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Edit.h"
#include "schema/Columns.h"

using namespace codeform;
namespace c = col::labcode0;

namespace {
constexpr unsigned kLabCodeLookUp = 0x64;
constexpr unsigned kRequisitionTypeLength = 2;
}  // namespace

LabCodeWindow::LabCodeWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 328, 181), texts::kLabCodeTitle, 3, 9, initial, hidden) {
  // The laboratory's name travels in a field of the opening record and is read before initDocument
  // runs; it is put in front of the standard title once the dialog exists.
  String title = initial.getString(kLabNameField);
  title.trim();
  initDocument(1);
  if (dialog) dialog->setWindowText((title + String(texts::kLabCodeTitle, 1)).pText());
}

// The window is open, so the opener's find service saves the shown record
// and shows a blank one here.
void LabCodeWindow::add(Event&) { findDocument(kTypeId, 1); }

void LabCodeWindow::find(Event& e) {
  if (labCodeEdit) labCodeEdit->setFocus();
  DataDocument::find(e);
}

// Accepts only a requisition type of exactly two characters after trimming, so "5 " counts as one
// character and is reported against that column, while "05" passes and leaves the event unhandled.
void LabCodeWindow::validateRecord(Event& e) {
  Record rec = dialog->getRecord();
  String type = rec.getString(c::kReqtype);
  type.trim();
  if (type.length() == kRequisitionTypeLength) {
    e.handled = 0;
    return;
  }
  e.result = dialog->saveRecordReport(rec, vcInvalid, c::kReqtype);
  e.handled = 1;
}

void LabCodeWindow::initRecord(Event&) {
  Record rec = dialog->getRecord();
  rec.setString(String(texts::kNewRequisitionType, 1), c::kReqtype);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

void LabCodeWindow::paintHeader(Event& e) {
  paintLabels(dialog, e,
              {{"Lab Code", 8, 10},
               {"Fee Code", 122, 10},
               {"Req. Type", 233, 10},
               {"Description", 8, 38},
               {"Depart. Id", 8, 66},
               {"Report Id", 170, 66},
               {"Extra 1", 8, 94},
               {"Extra 2", 170, 94}});
}

long LabCodeWindow::buttonSet() { return kButtons; }

void LabCodeWindow::tableList(List& tables) {
  tables.insert(new String(tablePath(tbl::kLabcode0)));
  formVue.body()->isDataSource = 1;
}

void LabCodeWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = c::kEditdate;
  timeField = c::kEdittime;
}

void LabCodeWindow::indexNumber(int& index) { index = tag::labcode0::kTypecode; }

void LabCodeWindow::makeFields(Array& fields) {
  // Positions inside a group count from the group's corner. The rows are 28 apart (4, 32, 60, 88,
  // 116), and paintHeader's captions sit 6 below each group's top, as 10 does for the first row.
  group(fields, 20, 4, 4, 314, 25);
  // The member pointer lets the form store this edit's window in labCodeEdit, which find needs to
  // set the focus.
  edit(fields, 20, c::kLabcode, 60, 3, 50, 19, kUpper, lookUp(kLabCodeLookUp) | kFocus, this,
       static_cast<Window* Object::*>(&LabCodeWindow::labCodeEdit));
  edit(fields, 20, c::kFeecode, 172, 3, 50, 19, kUpper, lookUp(kLabCodeLookUp));
  edit(fields, 20, c::kReqtype, 288, 3, 22, 19, Edit::kNumber | Edit::kReplaceOnFirstKey);
  group(fields, 21, 4, 32, 314, 25);
  edit(fields, 21, c::kDesc, 60, 3, 250, 19, kScroll, lookUp(kLabCodeLookUp));
  group(fields, 22, 4, 60, 314, 25);
  edit(fields, 22, c::kDepartid, 60, 3, 94, 19, 0);
  edit(fields, 22, c::kReportid, 216, 3, 94, 19, 0);
  group(fields, 23, 4, 88, 314, 25);
  edit(fields, 23, c::kExtra1, 60, 3, 94, 19, 0);
  edit(fields, 23, c::kExtra2, 216, 3, 94, 19, 0);
  group(fields, 24, 4, 116, 314, 25);
  check(fields, 24, c::kPrivate, 6, 3, 60, 19, "Private");
  check(fields, 24, c::kExtra3, 81, 3, 60, 19, "Extra 3");
  check(fields, 24, c::kExtra4, 176, 3, 60, 19, "Extra 4");
  check(fields, 24, c::kExtra5, 251, 3, 60, 19, "Extra 5");
}

void LabCodeWindow::makeLinks(List& links) {
  link(links, c::kKey, kKeyLink, c::kKey);
  // The loops in this method take in both end columns and every column number between them, so
  // reordering the table's columns changes which ones are required, logical or character.
  for (int column = c::kLabcode; column <= c::kDesc; ++column) link(links, column, kRequired, column);
  link(links, c::kEditdate, kDate, c::kEditdate);
  link(links, c::kEdittime, kNumeric, c::kEdittime);
  for (int column = c::kPrivate; column <= c::kExtra5; ++column) link(links, column, kLogical, column);
  for (int column = c::kDepartid; column <= c::kExtra2; ++column) link(links, column, kChar, column);
}
