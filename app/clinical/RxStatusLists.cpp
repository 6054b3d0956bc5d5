/*
 * Both windows turn a side bar state into a one-letter status and show the rows that carry it,
 * joined to the patient's name. setState ignores states that are not the window's own, stores the
 * new one, retitles the dialog and ends in reselect. gridNodeRecord reads the stored state through
 * stateLetter, so the state has to be stored before reselect runs. gridTableList and makeGridLinks
 * belong together: a link names its table by position in that list.
 */
#include <string>

#include "app/clinical/GridNode.h"
#include "app/clinical/PrescriptionLayout.h"
#include "app/clinical/PrescriptionStatusListWindow.h"
#include "app/clinical/PrescriptionTexts.h"
#include "app/clinical/TodoListWindow.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LinkRows.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/RecordGrid.h"
#include "framework/core/CallBack.h"
#include "framework/core/Long.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

// The two lists whose whole form is the grid and whose rows the state
// selects: the doctor's prescriptions of one status and the todo list.

namespace {

constexpr int kPrescriptionPanel = 8;
constexpr int kFirstButton = 0;
constexpr int kTodoPanel = 12;
constexpr long kChar = Link::linkCharacter;
// Flag ORed into the links whose fields gridNodeRecord fills; in both windows the two sets match
// and have to change together.
constexpr long kNode = 0x10000000L;
constexpr const char* kTodoType = "107";

using linkrows::relate;

// Both callers pass the third value of their window's Rect less 8: 491 gives 483 and 510 gives
// 502.
void gridOnly(Array& fields, DataDocument* doc, int width) {
  addRecordGrid(fields, doc, Rect(3, 3, width, 300), 0xE8000000UL, Field::kindNone);
}

// The temporary std::string supplies the terminating zero that a lone char lacks, and it lives
// until the String is built.
String letter(char c) { return String(std::string(1, c).c_str()); }

}  // namespace

// ---- PrescriptionStatusListWindow -----------------------------------------

PrescriptionStatusListWindow::PrescriptionStatusListWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 491, 343), rxtext::kFirstStatusListTitle, kPrescriptionPanel, kFirstButton, initial,
                   hidden) {
  // Called in this body because virtual calls made from the base constructor would not yet reach
  // this class's overrides. The member state is already 0 here, so the first selection is for
  // letter C, matching the title passed above.
  initDocument(1);
  reselect();
}

String PrescriptionStatusListWindow::stateLetter() const {
  // state is a public member, so an index outside 0 to 4 falls back to C instead of reading past
  // the letters.
  return letter(rxstatus::kLetters[state >= 0 && state < rxstatus::kCount ? state : 0]);
}

// Six values without names, told apart by their order alone: the blank date, today, the letter of
// the status shown, two empty strings and the logged-on doctor's key.
List PrescriptionStatusListWindow::reportRecords() {
  List values(1);
  values.insert(new Long(Date::kBlank));
  values.insert(new Long(Date().today().dayNumber));
  values.insert(new String(stateLetter()));
  values.insert(new String());
  values.insert(new String());
  values.insert(new String(DocumentFrame::get().doctorRecord().getString(logondoctor::kKey)));
  return values;
}

// Doctor and status together select the rows: with state 2 these are the logged-on doctor's
// prescriptions with the letter P.
void PrescriptionStatusListWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  node.setString(DocumentFrame::get().doctorRecord().getString(logondoctor::kKey), kDoctorKey);
  node.setString(stateLetter(), kStatus);
}

void PrescriptionStatusListWindow::reselect() { selectGridNode(*this); }

void PrescriptionStatusListWindow::setState(int newState) {
  if (newState < 0 || newState >= rxstatus::kCount) return;
  state = newState;
  sideBarItem = static_cast<std::int16_t>(newState);
  // The title ids follow the order of the status letters, so state 3 (T) takes 821 + 3 = 824.
  // Without a dialog only the title is skipped.
  if (dialog) dialog->setWindowText(String(rxtext::kFirstStatusListTitle + newState, 1).pText());
  reselect();
}

void PrescriptionStatusListWindow::add(Event& e) {
  e.handled = 1;
  Record blank;
  // A new prescription has no row or status to walk by, hence the doctor's walk and -1, which is
  // no status index.
  DocumentFrame::get().openDocument(doc::kPrescription, blank, rxwalk::kByDoctor, -1);
}

void PrescriptionStatusListWindow::gridDoubleClick(Event& e) {
  // Marked handled before the checks, so a double click with no grid or on a blank row also ends
  // here.
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  if (row.isBlank()) return;
  // The row goes over in the grid's own layout; its key is in field 0, where rxrec::kKey expects
  // it too.
  DocumentFrame::get().openDocument(doc::kPrescription, row, rxwalk::kByStatus, state);
}

void PrescriptionStatusListWindow::makeFields(Array& fields) { gridOnly(fields, this, 483); }

void PrescriptionStatusListWindow::gridTableList(List& tables) {
  // The order fixes the table numbers used in makeGridLinks: 0 for RX, 1 for the patients, 2 for
  // RXCODE.
  for (int id : {tbl::kRx, tbl::kPatient, tbl::kRxcode}) tables.insert(new String(tablePath(id)));
}

void PrescriptionStatusListWindow::gridIndexNumber(int& index) { index = tag::rx::kDrstatus; }

// The status gets no column because it is the same in all selected rows.
void PrescriptionStatusListWindow::makeGridFields(Array& columns) {
  addGridColumns(columns, kKey, {
      {"Date", kDate, 62, Field::kindDate},
      {"Surname", kSurname, 110, Field::kindTextAlt},
      {"First", kFirstName, 92, Field::kindTextAlt},
      {"Trade Name", kTrade, 146, Field::kindTextAlt},
      {"Qty.", kQuantity, 30, Field::kindTextAlt},
      {"Pres. #", kNumber, 66, Field::kindTextAlt},
  }, false);
}

void PrescriptionStatusListWindow::makeGridLinks(List& links) {
  namespace rc = col::rx;
  // Each entry gives the grid field, its flags, the column and the table's position. relate(2) on
  // the drug key ties RX to RXCODE, which is how the trade name, a column of table 2, comes into
  // the row.
  linkrows::add(links, {
      {kKey, kChar, rc::kKey, 0, 0},
      {kPatientKey, relate(1) | kChar, rc::kPatient, 0, 0},
      {kDoctorKey, kNode | kChar, rc::kDoctor, 0, 0},
      {kStatus, kNode | kChar, rc::kStatus, 0, 1},
      {kDrugKey, relate(2) | kChar, rc::kDrug, 0, 0},
      {kDate, Link::linkDate, rc::kDate, 0, 0},
      {kSurname, kChar, col::patient::kSurname, 1, 0},
      {kFirstName, kChar, col::patient::kFirstname, 1, 0},
      {kTrade, kChar, col::rxcode::kTrade, 2, 0},
      {kQuantity, kChar, rc::kQuantity, 0, 0},
      {kNumber, kChar, rc::kRxno, 0, 0},
  });
}

// ---- TodoListWindow -------------------------------------------------------

TodoListWindow::TodoListWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 510, 343), rxtext::kTodoTitle, kTodoPanel, kOpenState, initial, hidden) {
  initDocument(1);
  reselect();
}

// Reads sideBarItem directly, with no state member of its own; any item but 6 counts as open.
String TodoListWindow::stateLetter() const { return String(sideBarItem == kCompletedState ? "X" : "O"); }

// The type is needed beside the status because the rows come from the whole patient profile table.
// The logged-on doctor plays no part in this selection.
void TodoListWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  node.setString(String(kTodoType), kType);
  node.setString(stateLetter(), kStatus);
}

void TodoListWindow::reselect() { selectGridNode(*this); }

void TodoListWindow::setState(int state) {
  if (state != kOpenState && state != kCompletedState) return;
  // Must precede reselect, since stateLetter takes the letter from here.
  sideBarItem = static_cast<std::int16_t>(state);
  const int title = state == kCompletedState ? rxtext::kCompletedTodoTitle : rxtext::kTodoTitle;
  if (dialog) dialog->setWindowText(String(title, 1).pText());
  reselect();
}

// The profile's entries have no window of their own in this version: Add
// and a double click leave the list as it is.
void TodoListWindow::add(Event& e) { e.handled = 1; }

void TodoListWindow::gridDoubleClick(Event& e) { e.handled = 1; }

void TodoListWindow::makeFields(Array& fields) { gridOnly(fields, this, 502); }

void TodoListWindow::gridTableList(List& tables) {
  // The patients are table 1 here as well; there is no table 2, so no link may name one.
  for (int id : {tbl::kCpp, tbl::kPatient}) tables.insert(new String(tablePath(id)));
}

void TodoListWindow::gridIndexNumber(int& index) { index = tag::cpp::kType; }

void TodoListWindow::makeGridFields(Array& columns) {
  addGridColumns(columns, kKey, {
      {"Date", kDate, 62, Field::kindDate},
      {"Action", kAction, 105, Field::kindTextAlt},
      {"Description", kDescription, 110, Field::kindTextAlt},
      {"Surname", kSurname, 90, Field::kindTextAlt},
      {"First", kFirstName, 74, Field::kindTextAlt},
  }, false);
}

void TodoListWindow::makeGridLinks(List& links) {
  namespace cc = col::cpp;
  linkrows::add(links, {
      {kKey, kChar, cc::kKey, 0, 0},
      {kPatientKey, relate(1) | kChar, cc::kPatient, 0, 0},
      {kType, kNode | kChar, cc::kType, 0, 0},
      {kDescription, kChar, cc::kDescriptio, 0, 0},
      {kAction, kChar, cc::kAction, 0, 0},
      {kStatus, kNode | kChar, cc::kStatus, 0, 1},
      {kDate, Link::linkDate, cc::kDate, 0, 0},
      {kSurname, kChar, col::patient::kSurname, 1, 0},
      {kFirstName, kChar, col::patient::kFirstname, 1, 0},
  });
}
