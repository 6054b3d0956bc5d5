#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/patients/PatientCodeWindow.h"
#include "app/patients/PatientInfoDoc.h"
#include "app/patients/PatientInsurerDoc.h"
#include "app/patients/PatientListWindow.h"
#include "app/patients/ServiceListWindow.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentFind.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// How long a document stays on screen for its picture (shots/shot.sh).
DWORD showMilliseconds() {
  const char* ms = std::getenv("KVO_DOC_SHOW_MS");
  return ms ? static_cast<DWORD>(std::atol(ms)) : 5000;
}

// The demo practice inside the program's own frame.
DocumentHarness::Options demoInProgram() {
  DocumentHarness::Options o;
  o.demo = true;
  o.mainFrame = true;
  return o;
}

void placeFrame(DocumentHarness& d, const char* title) {
  d.gui().pumpPending();
  SetWindowTextA(d.gui().applicWindow(), title);
  MoveWindow(d.gui().applicWindow(), 0, 0, 800, 560, TRUE);
  d.gui().pumpPending();
}

// Not run by default: the patient code window on the demo practice.
TEST(ShowOnScreen, DISABLED_PatientCodeWindow) {
  DocumentHarness d(demoInProgram());
  placeFrame(d, "KVO patient codes");
  Record blank;
  auto* w = d.open<PatientCodeWindow>(blank, 0);
  d.press(w, Dialog::kFirst);
  d.press(w, Dialog::kNext);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

// Not run by default: a demo patient in the patient information document,
// opened by the program's Add > Patient command.
TEST(ShowOnScreen, DISABLED_PatientInformation) {
  DocumentHarness d(demoInProgram());
  placeFrame(d, "KVO patient information");
  kvo::test::GuiHarness::command(d.gui().applicWindow(), cmd::kAddPatient);
  d.gui().pumpPending();
  auto* doc = dynamic_cast<PatientInfoDoc*>(activeDocument());
  ASSERT_NE(doc, nullptr);
  d.press(doc, Dialog::kFirst);
  d.press(doc, Dialog::kNext);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

// Not run by default: the patient list of the demo practice, all patients.
TEST(ShowOnScreen, DISABLED_PatientList) {
  DocumentHarness d(demoInProgram());
  placeFrame(d, "KVO patient list");
  kvo::test::GuiHarness::command(d.gui().applicWindow(), cmd::kListPatient);
  d.gui().pumpPending();
  ASSERT_NE(dynamic_cast<PatientListWindow*>(activeDocument()), nullptr);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

// Not run by default: a demo patient's services, newest first.
TEST(ShowOnScreen, DISABLED_PatientServices) {
  DocumentHarness d(demoInProgram());
  placeFrame(d, "KVO patient services");
  std::vector<Record> patients = d.rows(tbl::kPatient);
  ASSERT_FALSE(patients.empty());
  Record initial;
  initial.setString(patients[0].getString(0), 0);
  d.open<ServiceListWindow>(initial, 0);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

// Not run by default: an insured demo patient in the patient insurer
// document.
TEST(ShowOnScreen, DISABLED_PatientInsurer) {
  DocumentHarness d(demoInProgram());
  placeFrame(d, "KVO patient insurer");
  MoveWindow(d.gui().applicWindow(), 0, 0, 800, 600, TRUE);
  Record initial;
  for (Record& r : d.rows(tbl::kCredit)) {
    if (!DocumentHarness::str(r, col::credit::kInsurer1).empty()) initial.setString(r.getString(0), 0);
  }
  d.open<PatientInsurerDoc>(1, initial, 0);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

}  // namespace
