/*
 * Shows patients in a grid whose state decides both the order and the filter. The state is kept in
 * sideBarItem, its index in gridIndex, and its title and status letter come from kStates. setState
 * changes the first two, then reselect puts a fresh node on gridVue and reads the grid from the
 * top. A chosen row goes on to the patient information form as a key together with the index and
 * the state in use.
 */
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/RecordGrid.h"
#include "app/patients/PatientListWindow.h"

#include "app/documents/DocumentFind.h"
#include "app/patients/PatientInfoDoc.h"
#include "app/patients/PatientTexts.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarListPanel = 0;
constexpr unsigned long kGridStyle = 0xE8000000UL;
constexpr long kChar = Link::linkCharacter;
constexpr long kStatusNode = 0x10000000L | kChar;
constexpr int kEnter = 13;

using G = PatientListWindow::GridField;

struct StateText {
  int captionId;
  int letterId;
};
// Indexed by PatientListWindow::State, so the rows must stay in the order of that enum. A letterId
// of 0 marks the state without a status filter.
constexpr StateText kStates[] = {
    {texts::kPatientListTitle, 0},
    {texts::kInvalidHealthListTitle, texts::kStatusInvalid},
    {texts::kEligibilityListTitle, texts::kStatusPending},
    {texts::kVersionListTitle, texts::kStatusOutdated},
    {texts::kIncompleteListTitle, texts::kStatusIncomplete},
};
constexpr int kStateCount = static_cast<int>(sizeof kStates / sizeof kStates[0]);

}  // namespace

// Starts in allPatients with the name index that belongs to it. The callbacks are added after
// initDocument, on the dialog and, if there is one, on the grid table, so that Enter works from
// either.
PatientListWindow::PatientListWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 464, 343), texts::kPatientListTitle, kSideBarListPanel, allPatients, initial, hidden),
      gridIndex(static_cast<std::int16_t>(tag::patient::kName)) {
  initDocument(1);
  dialog->insertCallBack(CallBack(&PatientListWindow::onKeyDown, this, evKeyDown));
  if (gridTable) gridTable->insertCallBack(CallBack(&PatientListWindow::onKeyDown, this, evKeyDown));
}

int PatientListWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// An out-of-range sideBarItem gives 0 as well, so callers treat it like the full list instead of
// reading past kStates.
int PatientListWindow::listStatusLetter() const {
  return sideBarItem > 0 && sideBarItem < kStateCount ? kStates[sideBarItem].letterId : 0;
}

// The report parameters: every date up to today and, for a status list,
// its letter.
List PatientListWindow::reportRecords() {
  List values(1);
  Date first(Date::kBlank);
  values.insert(new Date(first));
  Date today;
  today.today();
  values.insert(new Date(today));
  // The list therefore holds two values in state 0 and three in the others.
  if (const int letter = listStatusLetter()) values.insert(new String(letter, 1));
  return values;
}

// In state 0 the status field stays unset and nothing narrows the list. The vue gets its index
// before its node, so the node is set under the order it is meant for.
void PatientListWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  if (const int letter = listStatusLetter()) node.setString(String(letter, 1), G::kStatus);
  gridVue.body()->indexNumber = gridIndex;
  gridVue.setNodeRecord(node);
}

// A state outside the table is ignored. sideBarItem and gridIndex must both be set before
// reselect, because gridNodeRecord reads them: state 2 gives the eligibility title, the
// kStatusPending letter and the status index.
void PatientListWindow::setState(int state) {
  if (state < 0 || state >= kStateCount) return;
  sideBarItem = static_cast<std::int16_t>(state);
  gridIndex = static_cast<std::int16_t>(state == allPatients ? tag::patient::kName : tag::patient::kStatus);
  dialog->setWindowText(String(kStates[state].captionId, 1).pText());
  reselect();
}

// gridNodeRecord is called for what it does to gridVue; the local node and fragment are dropped
// afterwards. The node is set even when there is no grid table yet.
void PatientListWindow::reselect() {
  Record node;
  int fragment = 0;
  gridNodeRecord(node, fragment);
  if (!gridTable) return;
  gridTable->clearSelectRecords();
  gridTable->doTableMove(Table::kMoveBegin);
  gridTable->updateWindow(nullptr, 1, 1);
}

// A blank record opens the form on a new patient, in name order, with -1 where gridDoubleClick
// passes the state.
void PatientListWindow::add(Event& e) {
  Record blank;
  DocumentFrame::get().openDocument(doc::kPatientInfo, blank, tag::patient::kName, -1, 0);
  e.handled = 1;
}

// The row's patient, walked in the order and the state the list shows.
void PatientListWindow::gridDoubleClick(Event& e) {
  // Set before the early returns, so a double click that hits no row still counts as handled.
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  if (row.isBlank()) return;
  Record patient;
  patient.setString(row.getString(G::kKey), 0);
  // The index comes from the grid's vue and not from gridIndex, since this class changes gridIndex
  // only in setState while a column title can choose another order.
  DocumentFrame::get().openDocument(doc::kPatientInfo, patient, gridVue.body()->indexNumber, sideBarItem, 0);
}

// Other keys are marked unhandled so that they can go on to their usual handling.
void PatientListWindow::onKeyDown(Event& e) {
  if (e.key != kEnter) {
    e.handled = 0;
    return;
  }
  gridDoubleClick(e);
  e.handled = 1;
}

Rect PatientListWindow::gridInsets() { return Rect(-3, 3, 5, 6); }

long PatientListWindow::buttonSet() {
  return static_cast<long>(Dialog::kCancel | Dialog::kAdd | Dialog::kFirst | Dialog::kPrior | Dialog::kNext |
                           Dialog::kLast);
}

void PatientListWindow::makeFields(Array& fields) {
  addRecordGrid(fields, this, Rect(0, 0, 0, 0), kGridStyle, Field::kindNone);
}

void PatientListWindow::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kPatient))); }

void PatientListWindow::gridIndexNumber(int& index) { index = gridIndex; }

// Five columns carry a patient index in orderIndex: surname, birthdate, phone, chart and health
// number. A 0 there means the column offers no order of its own. The captions and widths here are
// separate from makeGridLinks, and the two meet only through the GridField numbers.
void PatientListWindow::makeGridFields(Array& columns) {
  CallBack none;
  const struct {
    const char* caption;
    int field;
    int width;
    unsigned long style;
    int orderIndex;
  } spec[] = {
      {"", G::kKey, 25, 0x200UL, 0},
      {"Surname", G::kSurname, 110, 0x330080UL, tag::patient::kName},
      {"First", G::kFirstName, 92, 0x108080UL, 0},
      {"EC", G::kEligibility, 22, 0x80UL, 0},
      {"Birthdate", G::kBirthDate, 62, 0x200002UL, tag::patient::kBirth},
      {"Phone #", G::kPhone, 94, 0x300008UL, tag::patient::kPhone},
      {"Chart #", G::kChart, 67, 0x300080UL, tag::patient::kChartno},
      {"", G::kSubChart, 22, 0x80UL, 0},
      {"Health #", G::kHealthNumber, 92, 0x300080UL, tag::patient::kHealthno},
      {"Ver.", G::kVersion, 28, 0x80UL, 0},
  };
  for (const auto& c : spec) {
    Attr column(nullptr, Rect(0, 0, c.width, 19), String(c.caption));
    columns.insert(new Field(column, none, static_cast<long>(c.style), c.field, ClassType(0), c.orderIndex));
  }
}

// kStatus is linked although no column shows it: gridNodeRecord puts the status letter in that
// field, and the link ties it to the patient's status column.
void PatientListWindow::makeGridLinks(List& links) {
  namespace pc = col::patient;
  const struct {
    int field;
    long flags;
    int column;
  } spec[] = {
      {G::kKey, kChar, pc::kPatkey},
      {G::kSurname, kChar, pc::kSurname},
      {G::kFirstName, kChar, pc::kFirstname},
      {G::kHealthNumber, kChar, pc::kHealthno},
      {G::kVersion, kChar, pc::kVersion},
      {G::kChart, kChar, pc::kChartno},
      {G::kSubChart, kChar, pc::kSubchartno},
      {G::kPhone, kChar, pc::kPhoneno},
      {G::kBirthDate, Link::linkDate, pc::kBirthdate},
      {G::kStatus, kStatusNode, pc::kStatus},
      {G::kEligibility, kChar, pc::kObecresp},
  };
  for (const auto& l : spec) links.insert(new Link(l.field, l.flags, l.column, 0, 0));
}
