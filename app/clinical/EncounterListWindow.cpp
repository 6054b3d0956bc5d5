/*
 * Lists one patient's encounters and opens them through the document frame. The grid reads VISIT
 * by its patient index in backward order, with DOCTOR joined for the names. A double click passes
 * the selected row on as the opener's record, so the field order of the grid is also the contract
 * with the encounter document.
 */
#include "app/clinical/EncounterListWindow.h"

#include "app/clinical/EncounterLayout.h"
#include "app/clinical/EncounterTexts.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LinkRows.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarEncountersItem = 4;
constexpr long kChar = Link::linkCharacter;

using G = EncounterListWindow::GridField;

}  // namespace

EncounterListWindow::EncounterListWindow(Record& initial, int hidden)
    : PatientSubList(encountertext::kListTitle, kSideBarEncountersItem, initial, hidden, Rect(0, 0, 420, 343)) {
  // These steps run in this constructor's body because a virtual call made while a base
  // constructor runs would not reach the overrides below.
  initDocument(1);
  openProvinceView();
  afterCreate();
}

int EncounterListWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void EncounterListWindow::add(Event& e) {
  e.handled = 1;
  Record blank;
  // The blank record carries neither an encounter nor a patient; -1 is the selector for a walk
  // that is not by status.
  DocumentFrame::get().openDocument(doc::kEncounter, blank, encounterwalk::kByDoctor, -1);
}

void EncounterListWindow::gridDoubleClick(Event& e) {
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  // Without a selected row there is no key to open, so the double click ends here.
  if (row.isBlank()) return;
  DocumentFrame::get().openDocument(doc::kEncounter, row, encounterwalk::kByPatient, -1);
}

void EncounterListWindow::gridTableList(List& tables) {
  for (int id : {tbl::kVisit, tbl::kDoctor}) tables.insert(new String(tablePath(id)));
}

void EncounterListWindow::gridIndexNumber(int& index) { index = tag::visit::kPatient; }

void EncounterListWindow::gridDirection(int& order) { order = -1; }

void EncounterListWindow::makeGridFields(Array& columns) {
  addGridColumns(columns, G::kKey, {
      {"Date", G::kDate, 62, Field::kindDate},
      {"Visit #", G::kVisitNo, 85, Field::kindTextAlt},
      {"Doctor", G::kDoctorSurname, 130, Field::kindTextAlt},
      {"Alias", G::kDoctorAlias, 61, Field::kindTextAlt},
  }, false);
}

void EncounterListWindow::makeGridLinks(List& links) {
  namespace vc = col::visit;
  // The encounter key must stay in field 0 and the patient in field 1, where EncounterDoc expects
  // them in its opener's row. Tables 0 and 1 follow the order of gridTableList.
  linkrows::add(links, {
      {G::kKey, kChar, vc::kKey, 0},
      {G::kPatientKey, 0x10000000L | kChar, vc::kPatient, 0},
      {G::kDoctorKey, 0x400000L | kChar, vc::kDoctor, 0},
      {G::kDate, Link::linkDate, vc::kDate, 0},
      {G::kVisitNo, kChar, vc::kVisitno, 0},
      {G::kDoctorSurname, kChar, col::doctor::kSurname, 1},
      {G::kDoctorAlias, kChar, col::doctor::kAlias, 1},
  });
}
