/*
 * Lists one doctor's laboratory requisitions of one status in a grid and opens the one that is
 * double-clicked. What it shows depends on two values, the provider in the frame's doctor record
 * and the member state. A change of either ends in reselect(), which puts both into the grid's
 * node record and starts the grid again from its first row. The grid runs on the status index,
 * whose key begins with these two fields, so they are enough to narrow the list.
 */
#include "app/clinical/LabRequisitionListWindow.h"

#include "app/clinical/GridNode.h"
#include "app/clinical/LabRequisitionDoc.h"
#include "app/clinical/LabTexts.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LinkRows.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/CallBack.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/Columns.h"

namespace {

// The grid's record.
namespace row {
constexpr int kKey = 0;
constexpr int kPatient = 1;
constexpr int kStatus = 2;
constexpr int kDate = 3;
constexpr int kNumber = 4;
constexpr int kProvider = 5;
constexpr int kSurname = 6;
constexpr int kFirstName = 7;
}  // namespace row

// The laboratory lists' side-bar panel, shared with the report list.
constexpr int kSideBarPanel = 7;

String letterText(char c) {
  const char text[] = {c, '\0'};
  return String(text);
}

}  // namespace

LabRequisitionListWindow::LabRequisitionListWindow(Record& initial, int hiddenFlag)
    : DataDocument(Rect(0, 0, 420, 343), labtext::kFirstListTitle, kSideBarPanel, 0, initial, hiddenFlag) {
  // The document is set up first because reselect() can only move a grid that exists. The state is
  // still 0 here, which agrees with the title kFirstListTitle given to the base class.
  initDocument(1);
  reselect();
}

LabRequisitionListWindow::~LabRequisitionListWindow() = default;

int LabRequisitionListWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// A state outside 0 to 5 answers with the letter of state 0, so the index stays within the six
// states.
char LabRequisitionListWindow::statusLetter() const {
  return labstatus::kLetters[state >= 0 && state < kStates ? state : 0];
}

// The report takes its parameters by position, seven in all. The three empty strings hold their
// places so that the provider stays the seventh.
List LabRequisitionListWindow::reportRecords() {
  List parameters(1);
  Date blank;
  Date today = Date().today();
  parameters.insert(new Date(blank));
  parameters.insert(new Date(today));
  parameters.insert(new String(letterText(statusLetter())));
  for (int n = 0; n < 3; ++n) parameters.insert(new String());
  parameters.insert(new String(DocumentFrame::get().doctorRecord().getString(logondoctor::kProvider)));
  return parameters;
}

// Does more than fill node: it also sets the fragment and the record on gridVue. For this reason
// reselect() can drop its local copies after the call.
void LabRequisitionListWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  node.setString(DocumentFrame::get().doctorRecord().getString(logondoctor::kProvider), row::kProvider);
  node.setString(letterText(statusLetter()), row::kStatus);
  gridVue.body()->nodeFragment = fragment;
  gridVue.setNodeRecord(node);
}

void LabRequisitionListWindow::reselect() {
  Record node;
  int fragment = 0;
  gridNodeRecord(node, fragment);
  // The node is already set at this point, so a call without a grid control still leaves gridVue
  // on the right doctor and status.
  if (!gridTable) return;
  // The selection and the position belong to rows of the former doctor or status, so both are
  // given up before the redraw.
  gridTable->clearSelectRecords();
  gridTable->doTableMove(Table::kMoveBegin);
  gridTable->updateWindow(nullptr, 1, 1);
}

// Nothing has to be stored, since the provider is read from the frame again at each reselect().
void LabRequisitionListWindow::doctorChanged() { reselect(); }

void LabRequisitionListWindow::setState(int newState) {
  // An unknown state is ignored as a whole: title, side bar item and list stay as they were.
  if (newState < 0 || newState >= kStates) return;
  state = newState;
  sideBarItem = static_cast<std::int16_t>(newState);
  // The titles are consecutive strings in the order of the states, so state 3 takes
  // kFirstListTitle + 3, just as its letter is kLetters[3].
  if (dialog) dialog->setWindowText(String(labtext::kFirstListTitle + newState, 1).pText());
  reselect();
}

void LabRequisitionListWindow::add(Event& e) {
  e.handled = 1;
  Record blank;
  // A new requisition has no place in a status list yet, so it opens in the walk by doctor, with
  // -1 for no state.
  DocumentFrame::get().openDocument(doc::kLabRequisition, blank, LabRequisitionDoc::kByDoctor, -1);
}

void LabRequisitionListWindow::gridDoubleClick(Event& e) {
  e.handled = 1;
  if (!gridTable) return;
  Record chosen = gridTable->getRecord();
  // A record without a key stands for no stored requisition, as in an empty list, so nothing is
  // opened.
  if (!chosen.getString(row::kKey).length()) return;
  DocumentFrame::get().openDocument(doc::kLabRequisition, chosen, LabRequisitionDoc::kByStatus, state);
}

Rect LabRequisitionListWindow::gridInsets() { return Rect(-3, 3, 5, 6); }

long LabRequisitionListWindow::buttonSet() {
  return static_cast<long>(Dialog::kCancel | Dialog::kAdd | Dialog::kFirst | Dialog::kPrior | Dialog::kNext |
                           Dialog::kLast | Dialog::kFirstButtonFocus);
}

void LabRequisitionListWindow::makeFields(Array& fields) { addWholeFormGrid(fields, *this); }

// The links name these tables by position: 0 is the requisition, and 1 is the patient, who
// supplies just the two name columns.
void LabRequisitionListWindow::gridTableList(List& tables) {
  tables.insert(new String(tablePath(tbl::kLabreq)));
  tables.insert(new String(tablePath(tbl::kPatient)));
}

void LabRequisitionListWindow::gridIndexNumber(int& index) { index = tag::labreq::kStatus; }

void LabRequisitionListWindow::makeGridFields(Array& columns) {
  addGridColumns(columns, row::kKey,
                 {
                     {"Date", row::kDate, 62, Field::kindDate},
                     {"Req #", row::kNumber, 73, Field::kindTextAlt},
                     {"Surname", row::kSurname, 110, Field::kindTextAlt},
                     {"First", row::kFirstName, 94, Field::kindTextAlt},
                 });
}

void LabRequisitionListWindow::makeGridLinks(List& links) {
  namespace c = col::labreq;
  constexpr long kChar = Link::linkCharacter;
  // For the provider and the status the last value is the place in the index key, 0 and 1,
  // whatever the order of the rows here.
  linkrows::add(links, {
      {row::kKey, Link::linkAutoKey | kChar, c::kKey, 0, 0},
      {row::kPatient, 0x00400000L | kChar, c::kPatient, 0, 0},
      {row::kStatus, 0x10000000L | kChar, c::kStatus, 0, 1},
      {row::kDate, Link::linkDate, c::kDate, 0, 0},
      {row::kNumber, kChar, c::kReqno, 0, 0},
      {row::kProvider, 0x10000000L | kChar, c::kProvider, 0, 0},
      {row::kSurname, Link::linkReadOnly | kChar, col::patient::kSurname, 1, 0},
      {row::kFirstName, Link::linkReadOnly | kChar, col::patient::kFirstname, 1, 0},
  });
}
