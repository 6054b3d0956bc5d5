/*
 * Gives the patient sub-list its content: the tables, the index and its direction, the columns
 * shown and the links that fill each row's record. The grid fields tie these together: links fill
 * them, columns show them, and a double click reads the claim key back from them. Links name their
 * tables by position, so the table list and the link table must stay in step. New and existing
 * claims are both opened through the document frame.
 */
#include "app/documents/DocumentFrame.h"
#include "app/claims/ServiceListWindow.h"
#include "app/documents/DocumentTypes.h"

#include "app/claims/ClaimDoc.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/GridColumns.h"
#include "app/patients/PatientTexts.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarServicesItem = 2;
constexpr long kChar = Link::linkCharacter;
constexpr long kPatientNode = 0x10000000L | kChar;
constexpr long kRelatesClaim = 0x400000L | kChar;
constexpr long kRelatesDoctor = 0x200000L | kChar;

using G = ServiceListWindow::GridField;

}  // namespace

ServiceListWindow::ServiceListWindow(Record& initial, int hidden)
    : PatientSubList(texts::kServiceListTitle, kSideBarServicesItem, initial, hidden, Rect(0, 0, 420, 343)) {
  initDocument(1);
  openProvinceView();
  afterCreate();
}

int ServiceListWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// A new claim for the patient on show: the claim opener carries the active
// document's patient.
void ServiceListWindow::add(Event& e) {
  e.handled = 1;
  Record blank;
  DocumentFrame::get().openDocument(doc::kClaim, blank, claimwalk::kByDoctor, ClaimDoc::kNoStatus);
}

// The row's own claim, in the patient order of the claims.
void ServiceListWindow::gridDoubleClick(Event& e) {
  // Marked as handled before the checks, so a double click without a grid, or on a row without a
  // claim key, is still used up here.
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  String claimKey = row.getString(G::kClaimKey);
  // Trimmed just to test for a blank key; the claim record below gets the key as the row holds it.
  claimKey.trim();
  if (!claimKey.length()) return;
  Record claim;
  claim.setString(row.getString(G::kClaimKey), 0);
  DocumentFrame::get().openDocument(doc::kClaim, claim, claimwalk::kByPatient, ClaimDoc::kNoStatus);
}

void ServiceListWindow::gridTableList(List& tables) {
  // The order sets the table numbers used in makeGridLinks: 0 is the service, 1 the claim and 2
  // the doctor.
  for (int id : {tbl::kService, tbl::kClaim, tbl::kDoctor}) tables.insert(new String(tablePath(id)));
}

void ServiceListWindow::gridIndexNumber(int& index) { index = tag::service::kPatient; }

// Runs the patient index backwards, which puts the newest services first.
void ServiceListWindow::gridDirection(int& order) { order = -1; }

void ServiceListWindow::makeGridFields(Array& columns) {
  // The patient, claim and doctor keys are in the record but get no column: they serve the node,
  // the relations and the double click.
  addGridColumns(columns, G::kItemKey, {
      {"S", G::kClaimStatus, 16, Field::kindTextAlt},   {"Claim #", G::kClaimNumber, 72, Field::kindTextAlt},
      {"Date", G::kServiceDate, 62, Field::kindDate},   {"Fee", G::kFeeCode, 41, Field::kindTextAlt},
      {"S", G::kSuffix, 16, Field::kindTextAlt},        {"Diag", G::kDiagCode, 45, Field::kindTextAlt},
      {"Doctor", G::kDoctorSurname, 76, Field::kindTextAlt}, {"First", G::kDoctorFirstName, 92, Field::kindTextAlt},
      {"Alias", G::kDoctorAlias, 35, Field::kindTextAlt},
  }, false);
}

void ServiceListWindow::makeGridLinks(List& links) {
  namespace sc = col::service;
  // The doctor is reached through the claim: the service's claim key relates to table 1, and that
  // claim's doctor column relates to table 2.
  const struct {
    int field;
    long flags;
    int column;
    int table;
  } spec[] = {
      {G::kItemKey, kChar, sc::kItemkey, 0},
      {G::kPatientKey, kPatientNode, sc::kPatkey, 0},
      {G::kClaimKey, kRelatesClaim, sc::kClaimkey, 0},
      {G::kServiceDate, Link::linkDate, sc::kServdate, 0},
      {G::kFeeCode, kChar, sc::kFeecode, 0},
      {G::kSuffix, kChar, sc::kSuffix, 0},
      {G::kDiagCode, kChar, sc::kDiagcode, 0},
      {G::kDoctorKey, kRelatesDoctor, col::claim::kDoctor, 1},
      {G::kClaimNumber, kChar, col::claim::kClaimno, 1},
      {G::kClaimStatus, kChar, col::claim::kStatus, 1},
      {G::kDoctorSurname, kChar, col::doctor::kSurname, 2},
      {G::kDoctorFirstName, kChar, col::doctor::kFirstname, 2},
      {G::kDoctorAlias, kChar, col::doctor::kAlias, 2},
  };
  for (const auto& l : spec) links.insert(new Link(l.field, l.flags, l.column, l.table, 0));
}
