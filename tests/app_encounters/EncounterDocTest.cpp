#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clinical/EncounterDoc.h"
#include "app/shell/FrameState.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/services/MciDevice.h"
#include "framework/services/MciDriver.h"
#include "framework/services/SimulatedMci.h"
#include "framework/services/Sound.h"
#include "framework/services/WaveRecorder.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "framework/ui/PushButton.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace r = encounterrec;
namespace vc = col::visit;

// Two doctors, two patients and the encounters a test writes; the first
// doctor is logged on.
class EncounterDocTest : public ::testing::Test {
 protected:
  EncounterDocTest() {
    // The voice note's device: there is no sound hardware here.
    static SimulatedMci mci;
    MciDriver::use(&mci);
    frame::supervisorAccepted = 0;
    drSmith = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "SMITH"}, {col::doctor::kAlias, "JS"},
                                      {col::doctor::kProvider, "123456"}});
    drJones = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "JONES"}, {col::doctor::kProvider, "654321"},
                                      {col::doctor::kPassword, "SECRET"}});
    patientA = addPatient("ADAMS", "1234567897");
    patientB = addPatient("BROWN", "2345678904");
    logOn(drSmith, "SMITH", "123456", "JS");
  }
  ~EncounterDocTest() override { frame::supervisorAccepted = 0; }

  std::string addPatient(const char* surname, const char* health) {
    namespace cp = col::patient;
    return d.addRow(tbl::kPatient, {{cp::kSurname, surname}, {cp::kFirstname, "PAT"}, {cp::kHealthno, health},
                                    {cp::kHcprov, "XX"}, {cp::kSex, "F"}, {cp::kVersion, "AB"},
                                    {cp::kBirthdate, "19600101"}});
  }
  void logOn(const std::string& key, const char* surname, const char* provider, const char* alias) {
    Record doctor;
    doctor.setString(String(key.c_str()), 0);
    doctor.setString(String(surname), 1);
    doctor.setString(String(provider), 4);
    doctor.setString(String(alias), 7);
    d.frame().doctor = doctor;
  }
  std::string addEncounter(const std::string& doctor, const std::string& patient, const char* state,
                           const char* date, const char* number = "") {
    return d.addRow(tbl::kVisit, {{vc::kDoctor, doctor}, {vc::kPatient, patient}, {vc::kState, state},
                                  {vc::kDate, date}, {vc::kVisitno, number}});
  }
  // A new encounter of the patient, walking the patient's encounters.
  EncounterDoc* newEncounter(const std::string& patient) {
    Record initial;
    initial.setString(String(patient.c_str()), r::kPatientKey);
    initial.setString(String(patient.c_str()), r::kPatient);
    return d.open<EncounterDoc>(encounterwalk::kByPatient, -1, initial, 0);
  }
  EncounterDoc* openOn(int walk, int selector, const std::string& key, const std::string& patient = "") {
    Record initial;
    initial.setString(String(key.c_str()), 0);
    initial.setString(String(patient.c_str()), 1);
    return d.open<EncounterDoc>(walk, selector, initial, 0);
  }
  static std::string shownKey(EncounterDoc* doc) { return doc->getRecord().getString(0).pText(); }
  std::vector<std::string> walked(EncounterDoc* doc) {
    std::vector<std::string> keys;
    d.press(doc, Dialog::kFirst);
    for (std::string key = shownKey(doc); !key.empty(); key = shownKey(doc)) {
      if (!keys.empty() && keys.back() == key) break;
      keys.push_back(key);
      d.press(doc, Dialog::kNext);
    }
    return keys;
  }
  std::string counter() {
    std::vector<Record> rows = d.rows(tbl::kOdometer);
    return rows.empty() ? std::string() : DocumentHarness::str(rows[0], col::odometer::kVisitno);
  }
  void setCounter(const char* value) {
    ASSERT_EQ(d.frame().storeCounterText(EncounterDoc::kVisitCounter, String(value)), 1);
  }
  void addDiagnosis(EncounterDoc* doc, const char* text) {
    Record row;
    row.setString(String(text), diagnosisrec::kDiagnosis);
    String noKey;
    doc->gridVue.write(row, noKey);
  }
  std::vector<Record> diagnosesOf(const std::string& key) {
    std::vector<Record> found;
    for (Record& row : d.rows(tbl::kVisitdia)) {
      if (DocumentHarness::str(row, col::visitdia::kVisit) == key) found.push_back(row);
    }
    return found;
  }
  int editable(EncounterDoc* doc) {
    Event e;
    doc->okEdit(e);
    return e.handled;
  }

  DocumentHarness d;
  std::string drSmith, drJones, patientA, patientB;
};

// The first save completes the encounter and takes one number from the
// counter, leaving the next; a second save takes none. A blank counter
// gives no number.
TEST_F(EncounterDocTest, TheFirstSaveSetsTheStateAndTakesOneNumber) {
  setCounter("0041");
  EncounterDoc* doc = newEncounter(patientA);
  EXPECT_EQ(DocumentHarness::text(doc, r::kDoctorSurname), "SMITH");
  d.setText(doc, r::kReason, "COUGH");
  d.press(doc, Dialog::kSave);
  std::vector<Record> visits = d.rows(tbl::kVisit);
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(visits[0], vc::kState), "C");
  EXPECT_EQ(DocumentHarness::str(visits[0], vc::kVisitno), "0041");
  EXPECT_EQ(DocumentHarness::str(visits[0], vc::kPatient), patientA);
  EXPECT_EQ(DocumentHarness::str(visits[0], vc::kDoctor), drSmith);
  EXPECT_EQ(counter(), "0042");
  EXPECT_NE(doc->pDialog()->getWindowText().pText(), std::string()) << "titled";
  d.setText(doc, r::kBloodPressure, "120/80");
  d.press(doc, Dialog::kSave);
  visits = d.rows(tbl::kVisit);
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(visits[0], vc::kVisitno), "0041");
  EXPECT_EQ(DocumentHarness::str(visits[0], vc::kBp), "120/80");
  EXPECT_EQ(counter(), "0042") << "the second save takes no number";
  EXPECT_EQ(d.answersLeft(), 0);
}

TEST_F(EncounterDocTest, ABlankCounterGivesNoNumber) {
  EncounterDoc* doc = newEncounter(patientA);
  d.setText(doc, r::kReason, "FEVER");
  d.press(doc, Dialog::kSave);
  std::vector<Record> visits = d.rows(tbl::kVisit);
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(visits[0], vc::kVisitno), "");
  EXPECT_EQ(DocumentHarness::str(visits[0], vc::kState), "C");
  EXPECT_EQ(counter(), "");
  EXPECT_TRUE(d.boxes.empty());
}

// A new encounter's diagnoses are held until its first save, then written
// with the key the encounter received; an encounter left unsaved writes
// none of them.
TEST_F(EncounterDocTest, DiagnosesGetTheNewKeyOnTheFirstSaveAndGoWithoutOne) {
  EncounterDoc* doc = newEncounter(patientA);
  addDiagnosis(doc, "BRONCHITIS");
  addDiagnosis(doc, "ASTHMA");
  EXPECT_TRUE(d.rows(tbl::kVisitdia).empty()) << "held in memory";
  d.press(doc, Dialog::kSave);
  const std::string key = shownKey(doc);
  ASSERT_FALSE(key.empty());
  std::vector<Record> rows = diagnosesOf(key);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(d.rows(tbl::kVisitdia).size(), 2u);

  EncounterDoc* other = newEncounter(patientB);
  addDiagnosis(other, "FRACTURE");
  d.answer(Message::kAnswerNo);
  d.press(other, Dialog::kCancel);
  EXPECT_FALSE(d.isOpen(other));
  EXPECT_EQ(d.rows(tbl::kVisitdia).size(), 2u) << "the unsaved encounter's diagnosis is not written";
  EXPECT_EQ(d.rows(tbl::kVisit).size(), 1u);
}

// Deleting an encounter deletes its diagnoses with it.
TEST_F(EncounterDocTest, DeletingAnEncounterDeletesItsDiagnoses) {
  const std::string key = addEncounter(drSmith, patientA, "C", "20240301", "0007");
  d.addRow(tbl::kVisitdia, {{col::visitdia::kVisit, key}, {col::visitdia::kDiagnosis, "FLU"}});
  const std::string kept = addEncounter(drSmith, patientB, "C", "20240302", "0008");
  d.addRow(tbl::kVisitdia, {{col::visitdia::kVisit, kept}, {col::visitdia::kDiagnosis, "COLD"}});
  EncounterDoc* doc = openOn(encounterwalk::kByDoctor, -1, key);
  ASSERT_EQ(shownKey(doc), key);
  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kDelete);
  EXPECT_TRUE(diagnosesOf(key).empty());
  EXPECT_EQ(diagnosesOf(kept).size(), 1u);
  EXPECT_EQ(d.rows(tbl::kVisit).size(), 1u);
}

// Save Default on "Visit #" stores the number after the field's under the
// counter's lock, so the next new encounter takes it; with the focus
// elsewhere nothing is stored.
TEST_F(EncounterDocTest, SaveDefaultAdvancesTheNumber) {
  setCounter("0010");
  EncounterDoc* doc = newEncounter(patientA);
  d.setText(doc, r::kVisitNo, "0041");
  d.focus(doc, r::kVisitNo);
  d.answer(Message::kAnswerYes);
  d.command(doc, Dialog::kCommandPutDefault);
  EXPECT_EQ(counter(), "0042");
  d.focus(doc, r::kReason);
  d.answer(Message::kAnswerOk);
  d.command(doc, Dialog::kCommandPutDefault);
  EXPECT_EQ(counter(), "0042");
  ASSERT_EQ(d.boxTitles(), (std::vector<std::string>{"Save Default", "Unable To Put Default"}));
  d.setText(doc, r::kVisitNo, "");
  d.setText(doc, r::kReason, "CHECK-UP");
  d.press(doc, Dialog::kSave);
  std::vector<Record> visits = d.rows(tbl::kVisit);
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(visits[0], vc::kVisitno), "0042");
  EXPECT_EQ(counter(), "0043");
}

// The notes of a new encounter take the logged-on doctor's own default
// texts; Save Default on a note stores it for that doctor only.
TEST_F(EncounterDocTest, EachDoctorHasOwnDefaultNotes) {
  namespace dc = col::defaults;
  d.addRow(tbl::kDefault, {{dc::kLocation, "9700123456"}, {dc::kDesc, "DEFAULT"}, {dc::kText, "SMITH ASSESS"}});
  d.addRow(tbl::kDefault, {{dc::kLocation, "9700654321"}, {dc::kDesc, "DEFAULT"}, {dc::kText, "JONES ASSESS"}});
  EncounterDoc* doc = newEncounter(patientA);
  EXPECT_EQ(DocumentHarness::text(doc, r::kAssessment), "SMITH ASSESS");
  EXPECT_EQ(DocumentHarness::text(doc, r::kPlan), "");
  d.setText(doc, r::kPlan, "REST");
  d.focus(doc, r::kPlan);
  d.answer(Message::kAnswerYes);
  d.command(doc, Dialog::kCommandPutDefault);
  d.answer(Message::kAnswerNo);
  d.press(doc, Dialog::kCancel);
  logOn(drJones, "JONES", "654321", "");
  frame::supervisorAccepted = 1;
  EncounterDoc* other = newEncounter(patientB);
  EXPECT_EQ(DocumentHarness::text(other, r::kAssessment), "JONES ASSESS");
  EXPECT_EQ(DocumentHarness::text(other, r::kPlan), "");
  logOn(drSmith, "SMITH", "123456", "JS");
  d.press(other, Dialog::kCancel);
  EncounterDoc* again = newEncounter(patientB);
  EXPECT_EQ(DocumentHarness::text(again, r::kPlan), "REST");
}

// Archive stamps the encounter and makes it read only: no editing, no
// second archive, no delete.
TEST_F(EncounterDocTest, AnArchivedEncounterIsReadOnly) {
  const std::string key = addEncounter(drSmith, patientA, "C", "20240301", "0007");
  EncounterDoc* doc = openOn(encounterwalk::kByDoctor, -1, key);
  ASSERT_EQ(shownKey(doc), key);
  EXPECT_EQ(editable(doc), 1);
  d.press(doc, Dialog::kArchive);
  std::vector<Record> visits = d.rows(tbl::kVisit);
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(visits[0], vc::kState), "A");
  EXPECT_EQ(visits[0].getLong(vc::kEditdate), DocumentHarness::day(2024, 3, 15));
  EXPECT_EQ(editable(doc), 0);
  Event archive;
  doc->okArchive(archive);
  EXPECT_EQ(archive.handled, 0);
  Event remove;
  doc->okDelete(remove);
  EXPECT_EQ(remove.handled, 1) << "refused";
  EXPECT_EQ(DocumentHarness::control(doc, r::kVisitNo)->isWindowEnabled(), 1) << "Visit # stays usable";
}

// Another doctor's encounter is read only while that doctor's password was
// not given; the supervisor may change it.
TEST_F(EncounterDocTest, AnotherDoctorsEncounterNeedsThatDoctorsAcceptance) {
  const std::string key = addEncounter(drJones, patientA, "C", "20240301");
  EncounterDoc* doc = openOn(encounterwalk::kByPatient, -1, key, patientA);
  ASSERT_EQ(shownKey(doc), key);
  EXPECT_EQ(editable(doc), 0);
  frame::supervisorAccepted = 1;
  EXPECT_EQ(editable(doc), 1);
}

// The walks: the patient's encounters from a patient's row, the doctor's
// from the menu, the doctor's of one state from the state's list.
TEST_F(EncounterDocTest, EachWalkStepsThroughItsOwnEncounters) {
  const std::string a1 = addEncounter(drSmith, patientA, "C", "20240301");
  const std::string b1 = addEncounter(drSmith, patientB, "A", "20240302");
  const std::string a2 = addEncounter(drJones, patientA, "C", "20240303");
  const std::string a3 = addEncounter(drSmith, patientA, "A", "20240304");
  frame::supervisorAccepted = 1;
  EncounterDoc* byPatient = openOn(encounterwalk::kByPatient, -1, a1, patientA);
  EXPECT_EQ(walked(byPatient), (std::vector<std::string>{a1, a2, a3}));
  d.press(byPatient, Dialog::kCancel);
  EncounterDoc* byDoctor = openOn(encounterwalk::kByDoctor, -1, a1);
  EXPECT_EQ(walked(byDoctor), (std::vector<std::string>{a1, b1, a3}));
  d.press(byDoctor, Dialog::kCancel);
  EncounterDoc* archived = openOn(encounterwalk::kByStatus, encounterstate::kSelectArchived, b1);
  EXPECT_EQ(walked(archived), (std::vector<std::string>{b1, a3}));
}

// Every note typed into the form is stored: typed key by key into each
// note (over the doctor's default text), saved, and read back from VISIT;
// a second save after typing more keeps that too.
TEST_F(EncounterDocTest, TypedNotesAreStored) {
  namespace dc = col::defaults;
  d.addRow(tbl::kDefault, {{dc::kLocation, "9700123456"}, {dc::kDesc, "DEFAULT"}, {dc::kText, "History:"}});
  EncounterDoc* doc = newEncounter(patientA);
  const struct {
    int field;
    int column;
    const char* typed;
    const char* stored;
    const char* storedAgain;
  } notes[] = {
      {r::kAssessment, vc::kAssessment, "SORE THROAT", "History:SORE THROAT", "History:SORE THROAT 2"},
      {r::kPlan, vc::kPlan, "FLUIDS AND REST", "FLUIDS AND REST", "FLUIDS AND REST 2"},
  };
  auto typeAtEnd = [&](int field, const char* text) {
    d.focus(doc, field);
    d.key(VK_END, VK_CONTROL);
    d.typeKeys(doc, field, text);
  };
  for (const auto& n : notes) typeAtEnd(n.field, n.typed);
  d.press(doc, Dialog::kSave);
  std::vector<Record> visits = d.rows(tbl::kVisit);
  ASSERT_EQ(visits.size(), 1u);
  for (const auto& n : notes) EXPECT_EQ(DocumentHarness::str(visits[0], n.column), n.stored);
  for (const auto& n : notes) typeAtEnd(n.field, " 2");
  d.press(doc, Dialog::kSave);
  visits = d.rows(tbl::kVisit);
  ASSERT_EQ(visits.size(), 1u);
  for (const auto& n : notes) EXPECT_EQ(DocumentHarness::str(visits[0], n.column), n.storedAgain);
  EXPECT_TRUE(d.boxes.empty());
}

// A machine without a working sound device: the voice note's device fails
// every status question. Opening and saving an encounter tells the user
// once, the voice note's buttons are disabled, and the save goes through
// however long the program idles afterwards.
std::vector<std::string> soundBoxes;
int recordSoundBox(const String& text, const String& title, int, int) {
  soundBoxes.push_back(std::string(title.pText()) + ": " + text.pText());
  return Message::kAnswerOk;
}

TEST_F(EncounterDocTest, AFailingSoundDeviceIsToldOnceAndTheSaveGoesThrough) {
  SimulatedMci failing;
  failing.failures[MCI_STATUS] = 274;
  MciDriver::use(&failing);
  const MciDevice::MessageBoxFunction savedBox = MciDevice::pMessageBox;
  MciDevice::pMessageBox = &recordSoundBox;
  soundBoxes.clear();
  WaveRecorder::deviceFault = 0;
  WaveRecorder::faultReported = 0;

  EncounterDoc* doc = newEncounter(patientA);
  d.setText(doc, r::kReason, "COUGH");
  d.press(doc, Dialog::kSave);
  d.gui().pumpUntil([] { return false; }, 500);
  d.gui().advanceClock(1000);
  d.gui().pumpPending();
  std::vector<Record> visits = d.rows(tbl::kVisit);
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(visits[0], vc::kReason), "COUGH");
  ASSERT_EQ(soundBoxes.size(), 1u);
  EXPECT_NE(soundBoxes[0].find("Multimedia Error: "), std::string::npos) << soundBoxes[0];
  EXPECT_NE(soundBoxes[0].find("274"), std::string::npos) << soundBoxes[0];
  auto* sound = dynamic_cast<Sound*>(doc->voiceNote);
  ASSERT_NE(sound, nullptr);
  for (PushButton* b : sound->pButtons) EXPECT_EQ(b->isWindowEnabled(), 0);

  // A device that works again is found when another encounter is shown.
  failing.failures.clear();
  d.press(doc, Dialog::kAdd);
  d.gui().pumpPending();
  EXPECT_EQ(sound->pButtons[SoundPanel::buttonRecord]->isWindowEnabled(), 1);
  EXPECT_EQ(soundBoxes.size(), 1u);

  MciDevice::pMessageBox = savedBox;
  WaveRecorder::deviceFault = 0;
  WaveRecorder::faultReported = 0;
  static SimulatedMci working;
  MciDriver::use(&working);
}

}  // namespace
