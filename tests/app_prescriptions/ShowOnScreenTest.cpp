/*
 * Puts a window over demo data on the screen for a person to look at, with no check of what it
 * shows. Each test builds its own harness, places it, opens one window and ends in keepOnScreen;
 * GoogleTest skips the DISABLED_ names unless it is run with --gtest_also_run_disabled_tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clinical/DrugCodeWindow.h"
#include "app/clinical/PrescriptionDoc.h"
#include "app/clinical/PrescriptionStatusListWindow.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// Not run by default: a demo patient's prescription, walking the patient's.
TEST(ShowOnScreen, DISABLED_Prescription) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO prescription");
  std::vector<Record> rows = d.rows(tbl::kRx);
  // An empty table would leave no rows[0] to build the start record from.
  ASSERT_FALSE(rows.empty());
  Record initial;
  initial.setString(rows[0].getString(col::rx::kKey), 0);
  initial.setString(rows[0].getString(col::rx::kPatient), 1);
  d.open<PrescriptionDoc>(rxwalk::kByPatient, -1, initial, 0);
  d.keepOnScreen();
}

// Not run by default: the first demo drug.
TEST(ShowOnScreen, DISABLED_DrugCode) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO drug code");
  Record initial;
  d.open<DrugCodeWindow>(initial, 0);
  d.keepOnScreen();
}

// Not run by default: the completed prescriptions of the demo's first
// doctor.
TEST(ShowOnScreen, DISABLED_CompletedPrescriptions) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO completed prescriptions");
  std::vector<Record> rows = d.rows(tbl::kRx);
  ASSERT_FALSE(rows.empty());
  auto* frame = dynamic_cast<MainFrame*>(*Qel::pApplic());
  for (Record& doctor : d.rows(tbl::kDoctor)) {
    // The doctor is the one on the first prescription, so the list is opened for somebody known to
    // have a prescription. Without a MainFrame the loop changes nothing.
    if (frame && doctor.getString(col::doctor::kKey) == rows[0].getString(col::rx::kDoctor)) {
      frame->logOn.doctorRecord = doctor;
    }
  }
  d.gui().pumpPending();
  Record none;
  auto* list = d.open<PrescriptionStatusListWindow>(none, 0);
  list->setState(0);
  d.keepOnScreen();
}

}  // namespace
