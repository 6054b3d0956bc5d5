#include <gtest/gtest.h>

#include <vector>

#include "app/claims/ServiceListWindow.h"
#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFind.h"
#include "app/patients/PatientCodeWindow.h"
#include "app/patients/PatientInfoDoc.h"
#include "app/patients/PatientInsurerDoc.h"
#include "app/patients/PatientListWindow.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/docharness/Legibility.h"

using kvo::test::DocumentHarness;

namespace {

// Not run by default: the patient code window on the demo practice.
TEST(ShowOnScreen, DISABLED_PatientCodeWindow) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO patient codes");
  Record blank;
  auto* w = d.open<PatientCodeWindow>(blank, 0);
  d.press(w, Dialog::kFirst);
  d.press(w, Dialog::kNext);
  d.keepOnScreen();
}

// A demo patient in the patient information document, opened by the
// program's Add > Patient command, at 1024x768: nothing cut off, every
// caption legible, enabled and disabled buttons told apart.
TEST(Picture, PatientInformation) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO patient information", 0, 0, 1024, 768);
  kvo::test::GuiHarness::command(d.gui().applicWindow(), cmd::kAddPatient);
  d.gui().pumpPending();
  auto* doc = dynamic_cast<PatientInfoDoc*>(activeDocument());
  ASSERT_NE(doc, nullptr);
  d.press(doc, Dialog::kFirst);
  d.press(doc, Dialog::kNext);
  kvo::test::expectLegible(doc->pDialog());
  d.keepOnScreenIfAsked();
}

// Not run by default: the patient list of the demo practice, all patients.
TEST(ShowOnScreen, DISABLED_PatientList) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO patient list");
  kvo::test::GuiHarness::command(d.gui().applicWindow(), cmd::kListPatient);
  d.gui().pumpPending();
  ASSERT_NE(dynamic_cast<PatientListWindow*>(activeDocument()), nullptr);
  d.keepOnScreen();
}

// Not run by default: a demo patient's services, newest first.
TEST(ShowOnScreen, DISABLED_PatientServices) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO patient services");
  std::vector<Record> patients = d.rows(tbl::kPatient);
  ASSERT_FALSE(patients.empty());
  Record initial;
  initial.setString(patients[0].getString(0), 0);
  d.open<ServiceListWindow>(initial, 0);
  d.keepOnScreen();
}

// Not run by default: an insured demo patient in the patient insurer
// document.
TEST(ShowOnScreen, DISABLED_PatientInsurer) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO patient insurer", 0, 0, 800, 600);
  Record initial;
  for (Record& r : d.rows(tbl::kCredit)) {
    if (!DocumentHarness::str(r, col::credit::kInsurer1).empty()) initial.setString(r.getString(0), 0);
  }
  d.open<PatientInsurerDoc>(1, initial, 0);
  d.keepOnScreen();
}

}  // namespace
