/*
 * Fills two lists under a patient's form, one of prescriptions and one of drug history rows with
 * their expiry, and opens documents from them. Both classes hand the base class their tables,
 * index, columns and links, then react to Add and to a double click. In both, the first table
 * holds the rows and the second, the drug codes, supplies the trade name through the row's drug
 * key. The history rows are not written here but by PrescriptionDoc::updateDrugHistory, after a
 * prescription is saved or deleted.
 */
#include "app/clinical/DrugUsageListWindow.h"
#include "app/clinical/PrescriptionLayout.h"
#include "app/clinical/PrescriptionListWindow.h"
#include "app/clinical/PrescriptionTexts.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LinkRows.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

// The patient's prescription list and drug usage list: both follow the
// patient of their form through grid field 1.

namespace {

constexpr int kSideBarRxItem = -1;
constexpr long kChar = Link::linkCharacter;
constexpr long kNode = 0x10000000L;
constexpr long kRelateFirst = 0x400000L;

// A row of either list opens through the frame with the row.
Record clickedRow(Window* grid) {
  // A missing grid gives a blank record, so the callers need a single isBlank test for both no
  // grid and no row.
  if (!grid) return Record();
  return grid->getRecord();
}

}  // namespace

// ---- PrescriptionListWindow -----------------------------------------------

PrescriptionListWindow::PrescriptionListWindow(Record& initial, int hidden)
    : PatientSubList(rxtext::kPatientListTitle, kSideBarRxItem, initial, hidden, Rect(0, 0, 420, 343)) {
  initDocument(1);
  openProvinceView();
  afterCreate();
}

void PrescriptionListWindow::add(Event& e) {
  e.handled = 1;
  // The blank record carries no patient; the by-doctor walk takes its doctor from the frame's
  // doctorRecord instead.
  Record blank;
  DocumentFrame::get().openDocument(doc::kPrescription, blank, rxwalk::kByDoctor, -1);
}

void PrescriptionListWindow::gridDoubleClick(Event& e) {
  e.handled = 1;
  Record row = clickedRow(gridTable);
  if (row.isBlank()) return;
  // The list row can be passed as it is: the by-patient walk takes its patient from this opening
  // record.
  DocumentFrame::get().openDocument(doc::kPrescription, row, rxwalk::kByPatient, -1);
}

void PrescriptionListWindow::gridTableList(List& tables) {
  for (int id : {tbl::kRx, tbl::kRxcode}) tables.insert(new String(tablePath(id)));
}

void PrescriptionListWindow::gridIndexNumber(int& index) { index = tag::rx::kPatient; }

void PrescriptionListWindow::makeGridFields(Array& columns) {
  using G = PrescriptionListWindow::GridField;
  addGridColumns(columns, G::kKey, {
      {"Date", G::kDate, 62, Field::kindDate},
      {"Qty.", G::kQuantity, 30, Field::kindTextAlt},
      {"S.I.G.", G::kSig, 60, Field::kindTextAlt},
      {"Trade Name", G::kTrade, 186, Field::kindTextAlt},
  }, false);
}

void PrescriptionListWindow::makeGridLinks(List& links) {
  using G = PrescriptionListWindow::GridField;
  namespace rc = col::rx;
  // The last value is the position in gridTableList, 0 for the prescription and 1 for the drug
  // code, so a change of order there must be followed here.
  linkrows::add(links, {
      {G::kKey, kChar, rc::kKey, 0},
      {G::kPatientKey, kNode | kChar, rc::kPatient, 0},
      {G::kDrugKey, kRelateFirst | kChar, rc::kDrug, 0},
      {G::kDate, Link::linkDate, rc::kDate, 0},
      {G::kQuantity, kChar, rc::kQuantity, 0},
      {G::kSig, kChar, rc::kSig, 0},
      {G::kTrade, kChar, col::rxcode::kTrade, 1},
  });
}

// ---- DrugUsageListWindow --------------------------------------------------

DrugUsageListWindow::DrugUsageListWindow(Record& initial, int hidden)
    : PatientSubList(rxtext::kUsageListTitle, kSideBarRxItem, initial, hidden, Rect(0, 0, 420, 343)) {
  initDocument(1);
  openProvinceView();
  afterCreate();
}

void DrugUsageListWindow::add(Event& e) {
  e.handled = 1;
  Record blank;
  DocumentFrame::get().openDocument(doc::kPrescription, blank, rxwalk::kByDoctor, -1);
}

void DrugUsageListWindow::gridDoubleClick(Event& e) {
  e.handled = 1;
  Record row = clickedRow(gridTable);
  if (row.isBlank()) return;
  // The detail window gets the history row itself, not a prescription, and no walk arguments.
  DocumentFrame::get().openDocument(doc::kDrugUsageDetail, row);
}

void DrugUsageListWindow::gridTableList(List& tables) {
  for (int id : {tbl::kRxhistor, tbl::kRxcode}) tables.insert(new String(tablePath(id)));
}

// PrescriptionDoc searches this index by patient and drug. Here makeGridLinks marks just the
// patient as a node, so the list is not narrowed to one drug.
void DrugUsageListWindow::gridIndexNumber(int& index) { index = tag::rxhistor::kPatdrug; }

void DrugUsageListWindow::makeGridFields(Array& columns) {
  using G = DrugUsageListWindow::GridField;
  addGridColumns(columns, G::kKey, {
      {"Expiry", G::kExpiry, 62, Field::kindDate},
      {"Trade Name", G::kTrade, 282, Field::kindTextAlt},
  }, false);
}

void DrugUsageListWindow::makeGridLinks(List& links) {
  using G = DrugUsageListWindow::GridField;
  namespace hc = col::rxhistor;
  linkrows::add(links, {
      {G::kKey, kChar, hc::kKey, 0},
      {G::kPatientKey, kNode | kChar, hc::kPatient, 0},
      {G::kDrugKey, kRelateFirst | kChar, hc::kDrug, 0},
      {G::kExpiry, Link::linkDate, hc::kExpiry, 0},
      {G::kTrade, kChar, col::rxcode::kTrade, 1},
  });
}
