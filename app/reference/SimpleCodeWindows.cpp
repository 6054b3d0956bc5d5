/*
 * Four small code-table forms, for hospitals, diagnostic codes, addresses and insurers, built the
 * same way on the base document. Each constructor hands over size, title and record and then calls
 * initDocument; the overrides supply the table, its index, the links, the edits and the painted
 * labels. Record fields use the table's column numbers, so the schema constants index both.
 * Hospitals and insurers also name a unique index and the claims table that is checked before a
 * delete, and the insurer form protects the WCB row.
 */
#include "app/reference/SimpleCodeWindows.h"

#include <windows.h>

#include "app/documents/DocumentFind.h"
#include "app/reference/CodeTableForm.h"
#include "app/reference/ReferenceTexts.h"
#include "framework/core/Long.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Edit.h"
#include "schema/Columns.h"

using namespace codeform;

namespace {

constexpr int kSetupPanel = 3;
// Numbers of the boxes that group the edits. An edit names its box and is placed relative to it,
// so the box must be the one whose position the edit was laid out for.
constexpr int kBox0 = 20;
constexpr int kBox1 = 21;
constexpr int kBox2 = 22;
constexpr int kBox3 = 23;

// The five columns that HOSPITAL, DIAGCODE and ADDRESS share: key, two
// required texts (the first unique where asked) and the stamps.
void linkKeyTwoTextsStamps(List& links, long firstFlags) {
  // Links only columns 0 to 2. The stamps are added by linkStamps, since their place differs where
  // a table has further columns, such as the postal code of ADDRESS.
  link(links, 0, kKeyLink, 0);
  link(links, 1, firstFlags, 1);
  link(links, 2, kRequired, 2);
}

void linkStamps(List& links, int dateColumn) {
  // The time stamp is taken to be the column right after the date: a date in column 3 means a time
  // in column 4. A table laid out otherwise has to link its stamps one by one.
  link(links, dateColumn, kDate, dateColumn);
  link(links, dateColumn + 1, kNumeric, dateColumn + 1);
}

}  // namespace

// ---- HospitalWindow ------------------------------------------------------

HospitalWindow::HospitalWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 308, 155), texts::kHospitalTitle, kSetupPanel, 6, initial, hidden) {
  // Runs in this constructor's body, where virtual calls already reach the overrides of this
  // class; the three windows below do the same.
  initDocument(1);
}

// Add goes to the member's opener, which finds this window open: the form
// saves the shown record and, when that went well, shows a blank one.
void HospitalWindow::add(Event&) { findDocument(kTypeId, 1); }

void HospitalWindow::paintHeader(Event& e) { paintLabels(dialog, e, {{"Hospital #", 8, 10}, {"Description", 8, 38}}); }

long HospitalWindow::buttonSet() { return kButtons; }

void HospitalWindow::dependentCheck(String& table, int& index, int& messageId, int& cascade) {
  // Claims are searched by their hospital key, and a hospital that one still names is refused with
  // this message. With cascade at 0 no cascading delete is asked for.
  table = tablePath(tbl::kClaim);
  index = tag::claim::kHospkey;
  messageId = texts::kHospitalHasClaims;
  cascade = 0;
}

void HospitalWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kHospital))); }

void HospitalWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = col::hospital::kEditdate;
  timeField = col::hospital::kEdittime;
}

void HospitalWindow::indexNumber(int& index) { index = tag::hospital::kHospno; }

void HospitalWindow::makeFields(Array& fields) {
  // The description holds a hospital's name of some thirty capitals in the
  // field font.
  group(fields, kBox0, 4, 4, 294, 25);
  // Both edits open the same hospital list, so a hospital can be looked up by number or by
  // description; only the number carries kFocus.
  edit(fields, kBox0, col::hospital::kHospno, 60, 3, 37, 19, kScroll, lookUp(0x70) | kFocus);
  group(fields, kBox1, 4, 32, 294, 25);
  edit(fields, kBox1, col::hospital::kDesc, 60, 3, 230, 19, kScroll, lookUp(0x70));
}

void HospitalWindow::makeLinks(List& links) {
  // The hospital number is the first text, so it gets the unique flag; uniqueIndexes names the
  // index that goes with it.
  linkKeyTwoTextsStamps(links, kUniqueRequired);
  linkStamps(links, col::hospital::kEditdate);
}

void HospitalWindow::uniqueIndexes(List& indexes) { indexes.insert(new Long(tag::hospital::kHospno)); }

// ---- DiagCodeWindow ------------------------------------------------------

DiagCodeWindow::DiagCodeWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 328, 155), texts::kDiagCodeTitle, kSetupPanel, 7, initial, hidden) {
  initDocument(1);
}

void DiagCodeWindow::add(Event&) { findDocument(kTypeId, 1); }

void DiagCodeWindow::paintHeader(Event& e) { paintLabels(dialog, e, {{"Code", 8, 10}, {"Description", 8, 38}}); }

long DiagCodeWindow::buttonSet() { return kButtons; }

void DiagCodeWindow::tableList(List& tables) {
  tables.insert(new String(tablePath(tbl::kDiagcode)));
  // Besides naming the table, this marks the form's own view as a data source, which the other
  // three windows do not do. An override that replaces this method has to keep both steps.
  formVue.body()->isDataSource = 1;
}

void DiagCodeWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = col::diagcode::kEditdate;
  timeField = col::diagcode::kEdittime;
}

void DiagCodeWindow::indexNumber(int& index) { index = tag::diagcode::kCode; }

void DiagCodeWindow::makeFields(Array& fields) {
  group(fields, kBox0, 4, 4, 314, 25);
  edit(fields, kBox0, col::diagcode::kCode, 60, 3, 48, 19, kUpper, lookUp(0x87) | kFocus);
  group(fields, kBox1, 4, 32, 314, 25);
  edit(fields, kBox1, col::diagcode::kDesc, 60, 3, 250, 19, kScroll, lookUp(0x87));
}

void DiagCodeWindow::makeLinks(List& links) {
  // The code is required but not flagged unique, unlike the hospital number.
  linkKeyTwoTextsStamps(links, kRequired);
  linkStamps(links, col::diagcode::kEditdate);
}

// ---- AddressWindow -------------------------------------------------------

AddressWindow::AddressWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 328, 155), texts::kAddressTitle, kSetupPanel, 11, initial, hidden) {
  initDocument(1);
}

void AddressWindow::add(Event&) { findDocument(kTypeId, 1); }

void AddressWindow::paintHeader(Event& e) {
  // Labels use window coordinates and edits those of their box. The postal edit at 236 in a box at
  // 4 begins at 240, to the right of its label at 200.
  paintLabels(dialog, e, {{"City", 8, 10}, {"Prov.", 8, 38}, {"Postal", 200, 38}});
}

long AddressWindow::buttonSet() { return kButtons; }

void AddressWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kAddress))); }

void AddressWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = col::address::kEditdate;
  timeField = col::address::kEdittime;
}

void AddressWindow::indexNumber(int& index) { index = tag::address::kCity; }

void AddressWindow::makeFields(Array& fields) {
  group(fields, kBox0, 4, 4, 314, 25);
  edit(fields, kBox0, col::address::kCity, 60, 3, 250, 19, kScroll, lookUp(0x46) | kFocus);
  group(fields, kBox1, 4, 32, 314, 25);
  edit(fields, kBox1, col::address::kProvince, 60, 3, 100, 19, kScroll, lookUp(0x46));
  edit(fields, kBox1, col::address::kPostal, 236, 3, 74, 19, kUpper, lookUp(0x46));
}

void AddressWindow::makeLinks(List& links) {
  // The city is required but not unique, so several rows may hold the same city, for instance with
  // different postal codes.
  linkKeyTwoTextsStamps(links, kRequired);
  // The postal code is optional, whereas city and province, linked as the two texts above, must be
  // filled in.
  link(links, col::address::kPostal, kChar, col::address::kPostal);
  linkStamps(links, col::address::kEditdate);
}

// ---- InsurerWindow -------------------------------------------------------

InsurerWindow::InsurerWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 420, 155), texts::kInsurerTitle, kSetupPanel, 12, initial, hidden) {
  initDocument(1);
}

void InsurerWindow::add(Event&) { findDocument(kTypeId, 1); }

// The WCB insurer is referred to by its key throughout the program.
void InsurerWindow::okDelete(Event& e) {
  Record rec = dialog->getRecord();
  String key = rec.getString(col::insuranc::kKey);
  // Trimmed so that padding in the stored key cannot make the comparison fail and let the WCB row
  // be deleted.
  key.trim();
  if (key == String(texts::kWcbInsurerKey, 1)) {
    MessageBeep(0);
    refuseDelete(texts::kWcbNotDeletable);
    // 1 marks the delete as dealt with after the refusal; for any other insurer 0 is set and this
    // method raises no objection.
    e.handled = 1;
    return;
  }
  e.handled = 0;
}

void InsurerWindow::paintHeader(Event& e) {
  paintLabels(dialog, e,
              {{"Name", 8, 10},
               {"Code", 8, 38},
               {"Phone #", 128, 38},
               {"Addr. 1", 8, 66},
               {"Addr. 2", 8, 88},
               {"City", 248, 66},
               {"Prov.", 248, 88},
               {"Post", 308, 88}});
}

long InsurerWindow::buttonSet() { return kButtons; }

void InsurerWindow::dependentCheck(String& table, int& index, int& messageId, int& cascade) {
  // An insurer's claims are found through the payer index of this table and not through the claim
  // table, which the hospital form uses.
  table = tablePath(tbl::kPayxclai);
  index = tag::payxclai::kPayer;
  messageId = texts::kInsurerHasClaims;
  cascade = 0;
}

void InsurerWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kInsuranc))); }

void InsurerWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = col::insuranc::kEditdate;
  timeField = col::insuranc::kEdittime;
}

// The form goes through insurers by name, while uniqueness is checked on the code, so two
// different indexes are in use.
void InsurerWindow::indexNumber(int& index) { index = tag::insuranc::kName; }

void InsurerWindow::makeFields(Array& fields) {
  namespace c = col::insuranc;
  group(fields, kBox0, 4, 4, 406, 25);
  edit(fields, kBox0, c::kName, 50, 3, 350, 19, Edit::kWords, lookUp(0x52) | kFocus);
  group(fields, kBox1, 4, 32, 114, 25);
  edit(fields, kBox1, c::kCode, 50, 3, 61, 19, kUpper, lookUp(0x52));
  group(fields, kBox2, 121, 32, 289, 25);
  phone(fields, kBox2, c::kPhone, 60, 3, 94, 19);
  // The address box holds two rows, at 3 and 25 from its top. With the box at 60 the edits begin
  // at 63 and 85, and the labels, painted at 66 and 88, sit 3 lower to line up with the text.
  group(fields, kBox3, 4, 60, 406, 47);
  edit(fields, kBox3, c::kAddress1, 50, 3, 190, 19, kScroll);
  edit(fields, kBox3, c::kAddress2, 50, 25, 190, 19, kScroll);
  edit(fields, kBox3, c::kCity, 274, 3, 128, 19, kScroll);
  edit(fields, kBox3, c::kProvince, 274, 25, 26, 19, Edit::kLetters | Edit::kReplaceOnFirstKey | kUpper);
  edit(fields, kBox3, c::kPostal, 328, 25, 74, 19, kUpper);
}

void InsurerWindow::makeLinks(List& links) {
  namespace c = col::insuranc;
  link(links, c::kKey, kKeyLink, c::kKey);
  link(links, c::kName, kRequired, c::kName);
  link(links, c::kCode, kUniqueRequired, c::kCode);
  // Takes in the columns from phone to postal code as one run of plain text, so these must stay
  // adjacent in the schema. None of them is required.
  for (int column = c::kPhone; column <= c::kPostal; ++column) link(links, column, kChar, column);
  linkStamps(links, c::kEditdate);
}

// Must name the index over the code, the column that makeLinks flags as unique.
void InsurerWindow::uniqueIndexes(List& indexes) { indexes.insert(new Long(tag::insuranc::kCode)); }
