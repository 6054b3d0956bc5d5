/*
 * Lists one doctor's encounters in a grid, either the completed or the archived ones, and opens
 * them in the encounter document. The side bar's current item is the shared state: it decides the
 * state letter, which goes with the log-on doctor's key into the record that selects the grid's
 * rows. A change of state or doctor therefore ends in reselect, which passes through
 * gridNodeRecord. The remaining overrides describe the grid to the base classes: its tables,
 * index, visible columns and the links from record fields to table columns.
 */
#include "app/clinical/CompletedEncounterListWindow.h"

#include "app/clinical/EncounterLayout.h"
#include "app/clinical/EncounterTexts.h"
#include "app/clinical/GridNode.h"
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

namespace {

constexpr int kSideBarPanel = 9;
constexpr long kChar = Link::linkCharacter;

using G = CompletedEncounterListWindow::GridField;

int stateTitle(int state) {
  // Any state other than the archived one gets the completed title, in line with the fallback in
  // stateLetter.
  return state == encounterstate::kSelectArchived ? encountertext::kArchivedListTitle
                                                  : encountertext::kCompletedListTitle;
}

}  // namespace

CompletedEncounterListWindow::CompletedEncounterListWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 420, 343), encountertext::kCompletedListTitle, kSideBarPanel,
                   encounterstate::kSelectCompleted, initial, hidden) {
  initDocument(1);
  reselect();
}

// Answers for this window's own type number only and does not ask the base class.
int CompletedEncounterListWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

String CompletedEncounterListWindow::stateLetter() const {
  const char letter = sideBarItem == encounterstate::kSelectArchived ? encounterstate::kArchived
                                                                     : encounterstate::kCompleted;
  return String(std::string(1, letter).c_str());
}

List CompletedEncounterListWindow::reportRecords() {
  // The values go by position: a blank date and today's date, the state letter, two empty texts
  // and the doctor's key. Inserting or moving one shifts the meaning of those behind it.
  List values(1);
  values.insert(new Long(Date::kBlank));
  values.insert(new Long(Date().today().dayNumber));
  values.insert(new String(stateLetter()));
  values.insert(new String());
  values.insert(new String());
  values.insert(new String(DocumentFrame::get().doctorRecord().getString(logondoctor::kKey)));
  return values;
}

void CompletedEncounterListWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  // The doctor key and state letter set here are the two fields that makeGridLinks ties to the
  // visit's doctor and state columns with the 0x10000000 flag.
  node.setString(DocumentFrame::get().doctorRecord().getString(logondoctor::kKey), G::kDoctorKey);
  node.setString(stateLetter(), G::kState);
}

void CompletedEncounterListWindow::reselect() { selectGridNode(*this); }

void CompletedEncounterListWindow::doctorChanged() { reselect(); }

void CompletedEncounterListWindow::setState(int state) {
  // Another state is ignored, leaving the side bar item, title and rows as they were.
  if (state != encounterstate::kSelectCompleted && state != encounterstate::kSelectArchived) return;
  // Must be set before reselect, because stateLetter reads it when the grid's selection is built.
  sideBarItem = static_cast<std::int16_t>(state);
  // The title is changed only if the dialog exists; the selection below is renewed either way.
  if (dialog) dialog->setWindowText(String(stateTitle(state), 1).pText());
  reselect();
}

void CompletedEncounterListWindow::add(Event& e) {
  e.handled = 1;
  // A new encounter starts from a blank record and walks by doctor, with -1 in place of a side bar
  // state.
  Record blank;
  DocumentFrame::get().openDocument(doc::kEncounter, blank, encounterwalk::kByDoctor, -1);
}

void CompletedEncounterListWindow::gridDoubleClick(Event& e) {
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  // A double click with no encounter under it gives a blank row, which would otherwise open the
  // document as if for a new one.
  if (row.isBlank()) return;
  // The current side bar item goes along with the walk by status, so the document is told which of
  // the two lists the row came from.
  DocumentFrame::get().openDocument(doc::kEncounter, row, encounterwalk::kByStatus, sideBarItem);
}

Rect CompletedEncounterListWindow::gridInsets() { return Rect(-3, 3, 5, 6); }

// Cancel, Add, First, Prior, Next and Last, the first taking the focus.
long CompletedEncounterListWindow::buttonSet() { return static_cast<long>(0x5007A000UL); }

void CompletedEncounterListWindow::makeFields(Array& fields) {
  addRecordGrid(fields, this, Rect(3, 3, 412, 300), 0xE8000000UL, Field::kindNone);
}

void CompletedEncounterListWindow::gridTableList(List& tables) {
  // The order matters to makeGridLinks, where the fourth value is 0 beside visit columns and 1
  // beside patient columns.
  for (int id : {tbl::kVisit, tbl::kPatient}) tables.insert(new String(tablePath(id)));
}

void CompletedEncounterListWindow::gridIndexNumber(int& index) { index = tag::visit::kDrstate; }

void CompletedEncounterListWindow::makeGridFields(Array& columns) {
  // Only four fields are shown; the keys and the state are still linked in makeGridLinks, so the
  // row's record has them without a column.
  addGridColumns(columns, G::kKey, {
      {"Date", G::kDate, 62, Field::kindDate},
      {"Visit #", G::kVisitNo, 73, Field::kindTextAlt},
      {"Surname", G::kSurname, 110, Field::kindTextAlt},
      {"First", G::kFirstName, 94, Field::kindTextAlt},
  }, false);
}

void CompletedEncounterListWindow::makeGridLinks(List& links) {
  namespace vc = col::visit;
  linkrows::add(links, {
      {G::kKey, kChar, vc::kKey, 0, 0},
      {G::kPatientKey, 0x400000L | kChar, vc::kPatient, 0, 0},
      {G::kDoctorKey, 0x10000000L | kChar, vc::kDoctor, 0, 0},
      {G::kState, 0x10000000L | kChar, vc::kState, 0, 1},
      {G::kDate, Link::linkDate, vc::kDate, 0, 0},
      {G::kVisitNo, kChar, vc::kVisitno, 0, 0},
      {G::kSurname, kChar, col::patient::kSurname, 1, 0},
      {G::kFirstName, kChar, col::patient::kFirstname, 1, 0},
  });
}
