/*
 * Shows one drug of one patient from RXHISTOR with a grid of that drug's prescriptions from RX.
 * The form is confined to the patient by nodeRecord; when a row is about to be shown,
 * beforeShowRecord reads its patient and drug and pointGridAt moves the grid to that pair. Until
 * then gridNodeRecord keeps the grid on a key meant to match no row. A double click passes the
 * prescription on to its own document, walking the patient's prescriptions.
 */
#include "app/clinical/DrugUsageDetailWindow.h"

#include <windows.h>

#include "app/clinical/PrescriptionLayout.h"
#include "app/clinical/PrescriptionTexts.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LinkRows.h"
#include "app/documents/RecordGrid.h"
#include "framework/core/CallBack.h"
#include "framework/core/Point.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarPatientPanel = 2;
constexpr int kNoSideBarItem = -1;
constexpr int kUsageRow = 21;
constexpr long kChar = Link::linkCharacter;
constexpr long kNode = 0x10000000L;
// Takes the place of a missing patient or drug key, so that the grid comes up empty instead of
// matching rows with a blank key.
constexpr const char* kNoRow = "9999999999";

// These are positions in the list tableList builds, so both must be changed in step: RXHISTOR 0,
// PATIENT 1, RXCODE 2.
constexpr int kHistoryTable = 0;
constexpr int kPatientTable = 1;
constexpr int kDrugTable = 2;

using linkrows::relate;

using F = DrugUsageDetailWindow::FormField;
using G = DrugUsageDetailWindow::GridField;

}  // namespace

DrugUsageDetailWindow::DrugUsageDetailWindow(Record& initial, int hidden)
    : PatientDoc(Rect(0, 0, 420, 343), rxtext::kUsageDetailTitle, kSideBarPatientPanel, kNoSideBarItem, initial,
                 hidden) {
  initDocument(1);
  openProvinceView();
  afterCreate();
}

void DrugUsageDetailWindow::nodeRecord(Record& node, int& fragment) {
  fragment = 0;
  node.setString(initialRecord.getString(patientheader::kPatientKey), F::kPatient);
}

void DrugUsageDetailWindow::pointGridAt(const String& patient, const String& drug) {
  Record node;
  node.setString(patient.length() ? patient : String(kNoRow), G::kRxPatient);
  node.setString(drug.length() ? drug : String(kNoRow), G::kRxDrug);
  // The node has to be in place before the table is moved to its start and redrawn, or the rows
  // would be fetched under the previous node. With patient 0000000012 and no drug the node becomes
  // 0000000012 and 9999999999.
  gridVue.body()->nodeFragment = 0;
  gridVue.setNodeRecord(node);
  if (!gridTable) return;
  gridTable->doTableMove(Table::kMoveBegin);
  gridTable->updateWindow(nullptr, 1, 1);
  gridTable->clearSelectRecords();
}

void DrugUsageDetailWindow::beforeShowRecord(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  Record rec = dialog->getRecord();
  String patient = rec.getString(F::kPatient);
  String drug = rec.getString(F::kDrug);
  // A key of nothing but spaces is trimmed to an empty text, which pointGridAt then replaces by
  // kNoRow.
  pointGridAt(patient.trim(), drug.trim());
}

void DrugUsageDetailWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  node.setString(String(kNoRow), G::kRxPatient);
  node.setString(String(kNoRow), G::kRxDrug);
}

void DrugUsageDetailWindow::gridDoubleClick(Event& e) {
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  if (row.isBlank()) return;
  // The prescription document is told to walk by patient, so the row's patient key is copied to
  // the field rxrec::kPatientKey names before the row is handed over.
  row.setString(row.getString(G::kRxPatient), rxrec::kPatientKey);
  DocumentFrame::get().openDocument(doc::kPrescription, row, rxwalk::kByPatient, -1);
}

void DrugUsageDetailWindow::paintHeader(Event& e) {
  PatientDoc::paintHeader(e);
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  dialog->textColor(0xFFFFFF);
  for (const auto& [text, x] : {std::pair{"Expiry", 8}, std::pair{"Drug", 150}}) {
    Point at(x, 80);
    dialog->textOut(at, text);
  }
  // Black is restored since the white set above would otherwise carry over to later text.
  dialog->textColor(0);
}

void DrugUsageDetailWindow::tableList(List& tables) {
  for (int id : {tbl::kRxhistor, tbl::kPatient, tbl::kRxcode}) tables.insert(new String(tablePath(id)));
}

void DrugUsageDetailWindow::indexNumber(int& index) { index = tag::rxhistor::kPatdrug; }

void DrugUsageDetailWindow::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 0, 1);
  CallBack none;
  Attr box(nullptr, Rect(4, 74, 406, 25), String(), 0, 0);
  fields.insert(new Field(box, none, 0x1, 0, ctGroup, 0, kUsageRow));
  Attr expiry(nullptr, Rect(50, 3, 80, 19), String(), 0, 0);
  fields.insert(new Field(expiry, none, 0x00080002, F::kExpiry, ctEditDate, kUsageRow, 0));
  Attr trade(nullptr, Rect(185, 3, 213, 19), String(), 0, 0x80);
  fields.insert(new Field(trade, none, 0x00080080, F::kTrade, ctEdit, kUsageRow, 0));
  addRecordGrid(fields, this, Rect(4, 102, 406, 200), Table::kFramed | Table::kTopTitles, 0x00040001);
}

void DrugUsageDetailWindow::makeLinks(List& links) {
  namespace hc = col::rxhistor;
  makePatientHeaderLinks(links, kPatientTable, 1);
  const int t = kHistoryTable;
  links.insert(new Link(F::kKey, Link::linkAutoKey | kChar, hc::kKey, t, 0));
  // kNode marks the patient as the part of the key that nodeRecord fills, and relate ties the row
  // to its patient for the header. The drug relates to RXCODE in the same way, which is where the
  // read-only trade name comes from.
  links.insert(new Link(F::kPatient, kNode | relate(kPatientTable) | Link::linkNoExistCheck | kChar, hc::kPatient, t, 0));
  links.insert(new Link(F::kDrug, relate(kDrugTable) | kChar, hc::kDrug, t, 0));
  links.insert(new Link(F::kExpiry, Link::linkDate, hc::kExpiry, t, 0));
  links.insert(new Link(F::kTrade, Link::linkReadOnly | kChar, col::rxcode::kTrade, kDrugTable, 0));
}

void DrugUsageDetailWindow::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kRx))); }

void DrugUsageDetailWindow::gridIndexNumber(int& index) { index = tag::rx::kPatdrug; }

void DrugUsageDetailWindow::makeGridFields(Array& columns) {
  addGridColumns(columns, G::kRxKey, {
      {"Date", G::kRxDate, 62, Field::kindDate},
      {"Expiry", G::kRxExpiry, 62, Field::kindDate},
      {"Qty.", G::kRxQuantity, 34, Field::kindTextAlt},
      {"S.I.G.", G::kRxSig, 70, Field::kindTextAlt},
      {"Dose", G::kRxDose, 34, Field::kindTextAlt},
      {"Refills", G::kRxRepeats, 34, Field::kindTextAlt},
      {"Days", G::kRxDuration, 34, Field::kindTextAlt},
  }, false);
}

void DrugUsageDetailWindow::makeGridLinks(List& links) {
  namespace rc = col::rx;
  // Patient and drug have no grid column but need their links: pointGridAt fills them to choose
  // the rows, and gridDoubleClick reads the patient.
  linkrows::add(links, {
      {G::kRxKey, kChar, rc::kKey, 0, 0},
      {G::kRxPatient, kNode | kChar, rc::kPatient, 0, 0},
      {G::kRxDrug, kNode | kChar, rc::kDrug, 0, 1},
      {G::kRxDate, Link::linkDate, rc::kDate, 0, 0},
      {G::kRxExpiry, Link::linkDate, rc::kExpiry, 0, 0},
      {G::kRxQuantity, kChar, rc::kQuantity, 0, 0},
      {G::kRxSig, kChar, rc::kSig, 0, 0},
      {G::kRxDose, kChar, rc::kDose, 0, 0},
      {G::kRxRepeats, kChar, rc::kRepeats, 0, 0},
      {G::kRxDuration, kChar, rc::kDuration, 0, 0},
  });
}
