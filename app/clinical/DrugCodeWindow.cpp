/*
 * Describes one drug form over RXCODE: makeFields lays out the edits, makeLinks binds record
 * fields to columns of the same numbers, and further hooks name the index to walk, the unique
 * index and the date and time stamps. The frequency pick list feeds two fields, since its code
 * goes into the S.I.G. edit while acceptLookUp carries the interval into a field that has no edit.
 * Deleting is held back by dependentCheck, which looks for the drug among the prescriptions.
 */
#include "app/clinical/DrugCodeWindow.h"

#include "app/clinical/PrescriptionLayout.h"
#include "app/clinical/PrescriptionTexts.h"
#include "app/documents/DocumentFind.h"
#include "app/reference/CodeTableForm.h"
#include "framework/core/Long.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"

using namespace codeform;

namespace {

constexpr int kSetupPanel = 3;
constexpr int kNoItem = -1;
constexpr int kNamesBox = 20;
constexpr int kCodesBox = 21;
constexpr int kFormBox = 22;
constexpr int kSigBox = 23;
constexpr unsigned kDrugs = 0x56;
constexpr unsigned kFrequencies = 0x57;
// Digits, "-" and "." only.
constexpr unsigned long kDigits = 0x80000000UL;

}  // namespace

DrugCodeWindow::DrugCodeWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 420, 155), rxtext::kDrugCodeTitle, kSetupPanel, kNoItem, initial, hidden) {
  initDocument(1);
}

// The S.I.G. field has the frequency's code from the pick list; its
// interval goes with it, unseen.
void DrugCodeWindow::acceptLookUp(long lookUpCode, Record& chosen) {
  // Picks from the drug list change nothing here, although four edits use that list.
  if (lookUpCode != kFrequencies || !dialog) return;
  Record rec = dialog->getRecord();
  rec.setString(chosen.getString(frequencyrec::kInterval), drugrec::kInterval);
  dialog->setRecord(rec, 0, 0, 0, 0);
}

// Add goes to the window's opener, which finds this window open: the shown
// drug is saved and a blank one shown.
void DrugCodeWindow::add(Event&) { findDocument(kTypeId, 1); }

void DrugCodeWindow::paintHeader(Event& e) {
  // Labels are placed in window coordinates but edits within their group, so the two must be moved
  // together: the Code edit lies at 32 + 3 = 35, and its label at 38.
  paintLabels(dialog, e, {{"D.I.N.", 8, 10}, {"Generic Name", 168, 10}, {"Code", 8, 38}, {"Trade Name", 168, 38},
                          {"Form", 8, 66}, {"Strength", 138, 66}, {"Manufacturer", 270, 66}, {"S.I.G.", 8, 94},
                          {"Per Unit Cost", 270, 94}});
}

long DrugCodeWindow::buttonSet() { return kButtons; }

void DrugCodeWindow::dependentCheck(String& table, int& index, int& messageId, int& cascade) {
  table = tablePath(tbl::kRx);
  index = tag::rx::kDrug;
  messageId = rxtext::kDrugHasPrescriptions;
  // With cascade 0 the prescriptions stay and the message is given instead; the encounter document
  // passes 1 to have its diagnoses go along.
  cascade = 0;
}

void DrugCodeWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kRxcode))); }

void DrugCodeWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = drugrec::kEditDate;
  timeField = drugrec::kEditTime;
}

void DrugCodeWindow::indexNumber(int& index) { index = tag::rxcode::kTrade; }

void DrugCodeWindow::makeFields(Array& fields) {
  namespace c = col::rxcode;
  group(fields, kNamesBox, 4, 4, 406, 25);
  edit(fields, kNamesBox, c::kDin, 60, 3, 90, 19, kDigits | kScroll, lookUp(kDrugs) | kFocus);
  edit(fields, kNamesBox, c::kGeneric, 250, 3, 150, 19, kUpper | kScroll, lookUp(kDrugs));
  group(fields, kCodesBox, 4, 32, 406, 25);
  edit(fields, kCodesBox, c::kCode, 60, 3, 90, 19, kUpper | kScroll, lookUp(kDrugs));
  edit(fields, kCodesBox, c::kTrade, 250, 3, 150, 19, kUpper | kScroll, lookUp(kDrugs));
  group(fields, kFormBox, 4, 60, 406, 25);
  edit(fields, kFormBox, c::kForm, 60, 3, 70, 19, kScroll);
  edit(fields, kFormBox, c::kStrength, 190, 3, 70, 19, kScroll);
  edit(fields, kFormBox, c::kManu, 340, 3, 60, 19, kScroll);
  group(fields, kSigBox, 4, 88, 406, 25);
  edit(fields, kSigBox, c::kSig, 60, 3, 200, 19, kScroll, lookUp(kFrequencies));
  edit(fields, kSigBox, c::kCost, 340, 3, 60, 19, kScroll);
}

void DrugCodeWindow::makeLinks(List& links) {
  namespace c = col::rxcode;
  link(links, c::kKey, kKeyLink, c::kKey);
  link(links, c::kDin, kUniqueRequired, c::kDin);
  for (int column : {c::kCode, c::kTrade}) link(links, column, kChar, column);
  link(links, c::kGeneric, kRequired, c::kGeneric);
  // kInterval has to stay in this list although no edit shows it, because this link is what stores
  // the interval that acceptLookUp fills in.
  for (int column : {c::kStrength, c::kForm, c::kManu, c::kCost, c::kSig, c::kInterval}) {
    link(links, column, kChar, column);
  }
  link(links, c::kEditdate, kDate, c::kEditdate);
  link(links, c::kEdittime, kNumeric, c::kEdittime);
}

// The D.I.N. is the one unique key named here, matching its kUniqueRequired link, so two drugs may
// share a trade or generic name.
void DrugCodeWindow::uniqueIndexes(List& indexes) { indexes.insert(new Long(tag::rxcode::kDin)); }
