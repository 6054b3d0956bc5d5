/*
 * Pairs a patient form with a grid of that patient's rows. Each time the form is about to show a
 * record, beforeShowRecord takes its key through shownPatientKey, sets it as the grid's node and
 * redraws the grid.
 */
#include "app/patients/PatientSubList.h"

#include "app/documents/RecordGrid.h"
#include "app/patients/PayerKeys.h"
#include "framework/core/CallBack.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarPanel = 2;
constexpr int kGridNodeField = 1;

}  // namespace

PatientSubList::PatientSubList(int titleId, int sideBarItem, Record& initial, int hidden, const Rect& size)
    : PatientDoc(size, titleId, kSideBarPanel, sideBarItem, initial, hidden) {}

// The trim works on a copy, so a real key is returned just as the record holds it. A key of blanks
// only counts as missing and becomes "9999999999".
String PatientSubList::shownPatientKey() {
  String key = getRecord().getString(0);
  if (!String(key).trim().length()) key = String(payerkey::kPrivate);
  return key;
}

// The node is set before the table check and the redraw, so the grid reads the new patient's rows.
// The selection is cleared because it belonged to the patient shown before.
void PatientSubList::beforeShowRecord(Event&) {
  Record node;
  node.setString(shownPatientKey(), kGridNodeField);
  gridVue.setNodeRecord(node);
  if (!gridTable) return;
  gridTable->updateWindow(nullptr, 0, 0);
  gridTable->clearSelectRecords();
}

void PatientSubList::statusText(Event&) { dialog->setWindowTextSuffix(patientStatusText().pText()); }

Rect PatientSubList::gridInsets() { return Rect(-4, 74, 6, 77); }

// OK, Cancel, Save, Add, Find, First, Prior, Next and Last, with the bar's
// option 0x1000.
long PatientSubList::buttonSet() { return static_cast<long>(0xF00F9000UL); }

void PatientSubList::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kPatient))); }

void PatientSubList::indexNumber(int& index) { index = tag::patient::kName; }

void PatientSubList::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 1, 1);
  addRecordGrid(fields, this, Rect(0, 0, 0, 0), 0xC8000000UL, Field::kindNone);
}

void PatientSubList::makeLinks(List& links) { makePatientHeaderLinks(links, 0, 1); }
