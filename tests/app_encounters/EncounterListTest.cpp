/*
 * Checks which encounters the list windows show, and in what order, by adding rows to the tables,
 * opening a window and reading its grid back from first row to last. The state lists depend on the
 * doctor held in the frame, while the patient list depends on the patient record it is opened on.
 * A final test covers the health care window, which must show both and leave the tables unchanged.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/clinical/CompletedEncounterListWindow.h"
#include "app/clinical/EncounterListWindow.h"
#include "app/clinical/HealthCareDoc.h"
#include "app/clinical/EncounterLayout.h"
#include "app/shell/FrameState.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace vc = col::visit;

// The test framework builds a new fixture for each test, so every test starts with just these two
// doctors and two patients, with Smith logged on and no encounters.
class EncounterListTest : public ::testing::Test {
 protected:
  EncounterListTest() {
    drSmith = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "SMITH"}, {col::doctor::kProvider, "123456"}});
    drJones = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "JONES"}, {col::doctor::kProvider, "654321"}});
    namespace cp = col::patient;
    patientA = d.addRow(tbl::kPatient, {{cp::kSurname, "ADAMS"}, {cp::kFirstname, "ANN"}, {cp::kHcprov, "XX"}});
    patientB = d.addRow(tbl::kPatient, {{cp::kSurname, "BROWN"}, {cp::kFirstname, "BOB"}, {cp::kHcprov, "XX"}});
    logOn(drSmith, "SMITH", "123456");
  }
  // Fills the record by column position and replaces the frame's doctor. It does not tell an open
  // list, so a test that switches doctors must also call doctorChanged.
  void logOn(const std::string& key, const char* surname, const char* provider) {
    Record doctor;
    doctor.setString(String(key.c_str()), 0);
    doctor.setString(String(surname), 1);
    doctor.setString(String(provider), 4);
    d.frame().doctor = doctor;
  }
  std::string addEncounter(const std::string& doctor, const std::string& patient, const char* state,
                           const char* date) {
    return d.addRow(tbl::kVisit,
                    {{vc::kDoctor, doctor}, {vc::kPatient, patient}, {vc::kState, state}, {vc::kDate, date}});
  }
  // The keys of the grid's rows, in the grid's order.
  static std::vector<std::string> listed(DataDocument* list) {
    std::vector<std::string> keys;
    // An empty grid gives a blank first row, so the result is an empty vector.
    for (Record row = list->gridVue.goBeg(); !row.isBlank();) {
      keys.push_back(row.getString(0).pText());
      // The count is passed in as the distance to move and comes back as 0 when there was no
      // further row. It is set afresh on each round, and the break keeps the last row from being
      // listed twice.
      int one = 1;
      row = list->gridVue.goOffSet(row, one, 0);
      if (one == 0) break;
    }
    return keys;
  }

  DocumentHarness d;
  std::string drSmith, drJones, patientA, patientB;
};

// The completed and archived lists show the logged-on doctor's encounters
// of their state, newest first, and follow the doctor who logs on.
TEST_F(EncounterListTest, TheStateListsFollowTheLoggedOnDoctor) {
  const std::string old = addEncounter(drSmith, patientA, "C", "20240301");
  const std::string recent = addEncounter(drSmith, patientB, "C", "20240310");
  // This date and the one below fall between Smith's two completed encounters, so a row let
  // through by a wrong state or doctor filter would show up in the middle of the expected list.
  const std::string archived = addEncounter(drSmith, patientA, "A", "20240305");
  const std::string jones = addEncounter(drJones, patientB, "C", "20240302");
  // The opening record names no doctor, so the list has to take its doctor from the frame.
  Record blank;
  auto* list = d.open<CompletedEncounterListWindow>(blank, 0);
  EXPECT_EQ(listed(list), (std::vector<std::string>{recent, old}));
  list->setState(encounterstate::kSelectArchived);
  EXPECT_EQ(listed(list), (std::vector<std::string>{archived}));
  EXPECT_EQ(std::string(list->pDialog()->getWindowText().pText()), "Archived Encounter Records");
  // Jones has only a completed encounter, so the list returns to that state before the doctor
  // changes; the archived list would be empty for Jones.
  list->setState(encounterstate::kSelectCompleted);
  logOn(drJones, "JONES", "654321");
  list->doctorChanged();
  EXPECT_EQ(listed(list), (std::vector<std::string>{jones}));
}

// The patient's list shows that patient's encounters, newest first, and
// none for a patient without any.
TEST_F(EncounterListTest, ThePatientListShowsThePatientsEncounters) {
  const std::string first = addEncounter(drSmith, patientA, "C", "20240301");
  // A different doctor and state from the first encounter, since this list filters by patient
  // alone.
  const std::string second = addEncounter(drJones, patientA, "A", "20240308");
  addEncounter(drSmith, patientB, "C", "20240305");
  Record initial;
  initial.setString(String(patientA.c_str()), 0);
  auto* list = d.open<EncounterListWindow>(initial, 0);
  EXPECT_EQ(listed(list), (std::vector<std::string>{second, first}));
  // CLARK is both the newest row and the last surname, so Last should land on this patient in
  // either order.
  const std::string none = d.addRow(tbl::kPatient, {{col::patient::kSurname, "CLARK"}});
  d.press(list, Dialog::kLast);
  // Stops the test if the window is on another patient, as the empty list below would then say
  // nothing about CLARK.
  ASSERT_EQ(std::string(list->getRecord().getString(0).pText()), none);
  EXPECT_TRUE(listed(list).empty());
}

// The preventative health care window shows its patient and the logged-on
// doctor, and its button writes nothing.
TEST_F(EncounterListTest, HealthCareShowsThePatientAndTheDoctorAndWritesNothing) {
  Record initial;
  initial.setString(String(patientB.c_str()), 0);
  auto* window = d.open<HealthCareDoc>(initial, 0);
  EXPECT_EQ(DocumentHarness::text(window, 2), "BROWN");
  EXPECT_EQ(std::string(window->doctorField->getWindowText().pText()), "SMITH");
  EXPECT_EQ(window->doctorKey.pText(), drSmith);
  EXPECT_EQ(window->providerNumber.pText(), std::string("123456"));
  // Counted just before the click, so the comparison shows only what the button did. No encounter
  // was added in this test, so that table must still be empty.
  const size_t patients = d.rows(tbl::kPatient).size();
  d.click(window->addButton);
  EXPECT_EQ(d.rows(tbl::kPatient).size(), patients);
  EXPECT_TRUE(d.rows(tbl::kVisit).empty());
  EXPECT_EQ(d.answersLeft(), 0);
}

}  // namespace
