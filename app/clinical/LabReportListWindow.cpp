/*
 * Fills a grid with one doctor's reports of one kind and opens the report of a double-clicked row.
 * The member kind steers nearly everything: the index, the node fragment with its two values, the
 * window title, the wording of the Status column and the document number. A new kind arrives
 * through setState(), a new doctor through doctorChanged(), and both end in reselect(), which sets
 * the index and then has the grid take its node. The table list, the links and the node fragments
 * depend on each other by position, so a change to one has to be carried through the others.
 */
#include "app/clinical/LabReportListWindow.h"

#include "app/clinical/GridNode.h"
#include "app/clinical/LabReportDoc.h"
#include "app/clinical/LabReportNames.h"
#include "app/clinical/LabTexts.h"
#include "app/clinical/rules/LabReportStates.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LinkRows.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/CallBack.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

using labreportnames::letterText;

namespace {

using G = LabReportListWindow::GridField;

constexpr int kSideBarPanel = 7;
constexpr long kChar = Link::linkCharacter;
// Node fragments: provider and priority, provider and read state.
constexpr int kPriorityFragment = 0;
constexpr int kReadStateFragment = 1;

using linkrows::relate;
using linkrows::node;

// Read from the frame at each call and not kept, so reselect() picks up a changed doctor without a
// copy that must be refreshed.
String provider() { return DocumentFrame::get().doctorRecord().getString(logondoctor::kProvider); }

}  // namespace

// The base gets the constant and not the member kind, because members are initialised after the
// base. Titles lie in the order of the kinds: the first kind takes the first title, the next one
// that id plus 1.
LabReportListWindow::LabReportListWindow(Record& initial, int hiddenFlag)
    : DataDocument(Rect(0, 0, 482, 343), labtext::kFirstReportListTitle + kvo::clinical::kNewReportListKind -
                                             kvo::clinical::kFirstReportKind,
                   kSideBarPanel, kvo::clinical::kNewReportListKind, initial, hiddenFlag),
      kind(kvo::clinical::kNewReportListKind) {
  initDocument(1);
  // Hooked in before reselect(), so that the rows it brings up already get their Status text.
  if (gridTable) gridTable->insertCallBack(CallBack(&LabReportListWindow::fillStatus, this, evShowField));
  reselect();
}

LabReportListWindow::~LabReportListWindow() = default;

int LabReportListWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

int LabReportListWindow::docuNumber() {
  return kvo::clinical::isPriorityKind(kind) ? kPriorityDocuNumber : kReadStateDocuNumber;
}

// The parameters go by position: blank date, today, the kind's letter, three empty texts, provider
// number.
List LabReportListWindow::reportRecords() {
  List parameters(1);
  Date blank;
  Date today = Date().today();
  parameters.insert(new Date(blank));
  parameters.insert(new Date(today));
  parameters.insert(new String(letterText(kvo::clinical::reportKindLetter(kind))));
  // These keep the provider in seventh place; dropping one would move it.
  for (int n = 0; n < 3; ++n) parameters.insert(new String());
  parameters.insert(new String(provider()));
  return parameters;
}

// Sets the provider and just one of the two letters. The fragment must be the one whose node()
// links in makeGridLinks() hold the same pair of fields.
void LabReportListWindow::gridNodeRecord(Record& nodeRecord, int& fragment) {
  nodeRecord.setString(provider(), G::kProvider);
  const String letter = letterText(kvo::clinical::reportKindLetter(kind));
  if (kvo::clinical::isPriorityKind(kind)) {
    fragment = kPriorityFragment;
    nodeRecord.setString(letter, G::kPriority);
  } else {
    fragment = kReadStateFragment;
    nodeRecord.setString(letter, G::kReadState);
  }
}

// Branches on the same test as gridNodeRecord(), so index and fragment change together when a list
// goes from a priority to a read state.
void LabReportListWindow::gridIndexNumber(int& index) {
  index = kvo::clinical::isPriorityKind(kind) ? tag::labrepor::kPriority : tag::labrepor::kRead;
}

void LabReportListWindow::reselect() {
  int index = 0;
  gridIndexNumber(index);
  // The index comes first: the node taken next is made for this order of the rows.
  gridVue.body()->indexNumber = index;
  selectGridNode(*this);
}

void LabReportListWindow::doctorChanged() { reselect(); }

void LabReportListWindow::setState(int newKind) {
  // A kind out of range changes nothing: title, side bar item and grid stay as they were.
  if (newKind < kvo::clinical::kFirstReportKind || newKind > kvo::clinical::kLastReportKind) return;
  kind = newKind;
  sideBarItem = static_cast<std::int16_t>(newKind);
  // Without a dialog just the title is left out; the kind is still kept and the grid reselected.
  if (dialog) {
    dialog->setWindowText(String(labtext::kFirstReportListTitle + newKind - kvo::clinical::kFirstReportKind, 1).pText());
  }
  reselect();
}

// The event carries a pointer to the row's record, and the text is written into that record.
// kStatus has no link in makeGridLinks(), so it stands for no table column.
void LabReportListWindow::fillStatus(Event& e) {
  auto* row = reinterpret_cast<Record*>(e.lParam);
  if (!row) return;
  const String status = kvo::clinical::isPriorityKind(kind) ? labreportnames::readStateText(row->getString(G::kReadState))
                                                            : labreportnames::priorityText(row->getString(G::kPriority));
  row->setString(status, G::kStatus);
}

void LabReportListWindow::gridDoubleClick(Event& e) {
  // Set before the checks, so a double click that opens nothing counts as handled too.
  e.handled = 1;
  if (!gridTable) return;
  Record chosen = gridTable->getRecord();
  // A row without a key has no report to open.
  if (!chosen.getString(G::kKey).length()) return;
  DocumentFrame::get().openDocument(doc::kLabReport, chosen, LabReportDoc::kByStatus, kind);
}

Rect LabReportListWindow::gridInsets() { return Rect(-3, 3, 5, 6); }

long LabReportListWindow::buttonSet() {
  return static_cast<long>(Dialog::kCancel | Dialog::kFirst | Dialog::kPrior | Dialog::kNext | Dialog::kLast |
                           Dialog::kFirstButtonFocus);
}

void LabReportListWindow::makeFields(Array& fields) { addWholeFormGrid(fields, *this); }

// The order gives the tables their numbers: LABREPOR is 0 and PATIENT is 1, as relate(1) and the
// fourth value of the links expect.
void LabReportListWindow::gridTableList(List& tables) {
  tables.insert(new String(tablePath(tbl::kLabrepor)));
  tables.insert(new String(tablePath(tbl::kPatient)));
}

void LabReportListWindow::makeGridFields(Array& columns) {
  addGridColumns(columns, G::kKey,
                 {
                     {"Date", G::kDate, 62, Field::kindDate},
                     {"Report #", G::kNumber, 73, Field::kindTextAlt},
                     {"Status", G::kStatus, 61, Field::kindDisplay},
                     {"Surname", G::kSurname, 110, Field::kindTextAlt},
                     {"First", G::kFirstName, 92, Field::kindTextAlt},
                 },
                 false);
}

// The last value is a field's place within its node: provider 0, then priority or read state 1.
// The provider is linked twice since both fragments begin with it; the second link carries
// linkNoColumn, so the column itself is bound once.
void LabReportListWindow::makeGridLinks(List& links) {
  namespace c = col::labrepor;
  linkrows::add(links, {
      {G::kKey, Link::linkAutoKey | kChar, c::kKey, 0, 0},
      {G::kPatientKey, relate(1) | kChar, c::kPatient, 0, 0},
      {G::kPriority, node(kPriorityFragment) | kChar, c::kPriority, 0, 1},
      {G::kReadState, node(kReadStateFragment) | kChar, c::kReadstate, 0, 1},
      {G::kDate, Link::linkDate, c::kDate, 0, 0},
      {G::kNumber, kChar, c::kReportno, 0, 0},
      {G::kProvider, node(kPriorityFragment) | kChar, c::kProvider, 0, 0},
      {G::kProvider, node(kReadStateFragment) | Link::linkNoColumn | kChar, c::kProvider, 0, 0},
      {G::kSurname, Link::linkReadOnly | kChar, col::patient::kSurname, 1, 0},
      {G::kFirstName, Link::linkReadOnly | kChar, col::patient::kFirstname, 1, 0},
  });
}
