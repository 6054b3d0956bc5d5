/*
 * Shows a patient's laboratory requisitions and reports together in one grid and opens whichever
 * kind is double-clicked. The table, index, link and column overrides describe the grid: its rows
 * come from the cross-reference table and the doctor's surname from a second, related one. Three
 * columns have no link behind them; labListLineText fills them from the row's linked state fields
 * through the evShowField callback. The report flag of a row decides both those texts and the
 * document a double click opens.
 */
#include "app/clinical/PatientLabList.h"

#include "app/clinical/LabReportDoc.h"
#include "app/clinical/LabReportNames.h"
#include "app/clinical/LabRequisitionDoc.h"
#include "app/clinical/LabTexts.h"
#include "app/clinical/rules/LabReportStates.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LinkRows.h"
#include "framework/core/CallBack.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

namespace {

using G = PatientLabList::GridField;

constexpr int kSideBarItem = 3;
constexpr long kChar = Link::linkCharacter;

}  // namespace

PatientLabList::PatientLabList(Record& initial, int hidden)
    : PatientSubList(labtext::kPatientListTitle, kSideBarItem, initial, hidden, Rect(0, 0, 420, 343)) {
  initDocument(1);
  // The type, status and mark columns would stay empty without this callback. It is registered
  // after initDocument because gridTable must exist by then.
  if (gridTable) gridTable->insertCallBack(CallBack(&PatientLabList::labListLineText, this, evShowField));
  openProvinceView();
  afterCreate();
}

int PatientLabList::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void PatientLabList::labListLineText(Event& e) {
  auto* row = reinterpret_cast<Record*>(e.lParam);
  if (!row) return;
  // The state letter has two meanings, a priority for a report and a status for a requisition, so
  // the report flag must be tested before the letter is turned into text.
  const String state = row->getString(G::kState);
  if (row->getLong(G::kIsReport)) {
    row->setString(String(labtext::kReportType, 1), G::kTypeText);
    row->setString(labreportnames::priorityText(state), G::kStatusText);
    const char readState = labreportnames::letterOf(row->getString(G::kReadState));
    row->setString(kvo::clinical::isUnreviewedReport(readState) ? String(labtext::kUnreviewedMark, 1) : String(),
                   G::kMark);
    return;
  }
  row->setString(String(labtext::kRequisitionType, 1), G::kTypeText);
  row->setString(labreportnames::requisitionStatusText(state), G::kStatusText);
  row->setString(String(), G::kMark);
}

void PatientLabList::add(Event& e) {
  e.handled = 1;
  Record blank;
  DocumentFrame::get().openDocument(doc::kLabRequisition, blank, LabRequisitionDoc::kByDoctor, -1);
}

// The opened document walks the patient's requisitions or reports from the
// row's own: its key in field 0, the patient in fields 1 and 28.
void PatientLabList::gridDoubleClick(Event& e) {
  // Set before the checks, so a double click without a grid, or on a row without an item key,
  // still counts as handled and opens nothing.
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  if (!row.getString(G::kItemKey).length()) return;
  // The row itself cannot be passed on: its field 0 holds the cross-reference row's key, while the
  // opened document needs the key of the requisition or report there.
  Record opening;
  opening.setString(row.getString(G::kItemKey), 0);
  opening.setString(row.getString(G::kPatientKey), patientheader::kPatientKey);
  opening.setString(row.getString(G::kPatientKey), doc::kCarriedPatientField);
  if (row.getLong(G::kIsReport)) {
    DocumentFrame::get().openDocument(doc::kLabReport, opening, LabReportDoc::kByPatient, -1);
  } else {
    DocumentFrame::get().openDocument(doc::kLabRequisition, opening, LabRequisitionDoc::kByPatient, -1);
  }
}

void PatientLabList::gridTableList(List& tables) {
  // This order gives the table positions used in makeGridLinks: 0 for the cross-reference rows, 1
  // for the doctors.
  for (int id : {tbl::kLabreqxr, tbl::kDoctor}) tables.insert(new String(tablePath(id)));
}

void PatientLabList::gridIndexNumber(int& index) { index = tag::labreqxr::kPatient; }

void PatientLabList::makeGridFields(Array& columns) {
  addGridColumns(columns, G::kKey,
                 {
                     {"Date", G::kDate, 62, Field::kindDate},
                     {"Type", G::kTypeText, 69, Field::kindDisplay},
                     {"Status", G::kStatusText, 69, Field::kindDisplay},
                     {"", G::kMark, 14, Field::kindDisplay},
                     {"Req/Rep. #", G::kNumber, 62, Field::kindTextAlt},
                     {"Doctor", G::kDoctorSurname, 56, Field::kindTextAlt},
                 },
                 false);
}

void PatientLabList::makeGridLinks(List& links) {
  namespace x = col::labreqxr;
  // State, read state, report flag, item key and patient key have no column in the grid; they are
  // loaded for labListLineText and gridDoubleClick.
  linkrows::add(links, {
      {G::kKey, kChar, x::kKey, 0},
      {G::kPatientKey, 0x10000000L | kChar, x::kPatient, 0},
      {G::kDoctorKey, 0x400000L | kChar, x::kDoctor, 0},
      {G::kItemKey, kChar, x::kItemkey, 0},
      {G::kDate, Link::linkDate, x::kDate, 0},
      {G::kIsReport, Link::linkLogical, x::kIsreport, 0},
      {G::kNumber, kChar, x::kNumber, 0},
      {G::kState, kChar, x::kState, 0},
      {G::kReadState, kChar, x::kReadstate, 0},
      {G::kDoctorSurname, Link::linkReadOnly | kChar, col::doctor::kSurname, 1},
  });
}
