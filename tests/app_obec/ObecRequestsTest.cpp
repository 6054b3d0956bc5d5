/*
 * Checks when a request is made, what it does to the patient's status and which line it leaves in
 * the request file. Some tests pass a record straight to writeObecRequest; others go through a
 * patient document, the start-up passes, the appointment pass or the recheck. The fixture supplies
 * the switches and collects the results, and the tests compare the returned record, the stored
 * rows, the files, the message boxes and the setup flags. A pending patient has status O.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/documents/SetupLayout.h"
#include "app/patients/PatientInfoDoc.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "schema/PatientHeaderLayout.h"
#include "tests/app_obec/ObecFixture.h"

namespace ph = patientheader;
namespace pc = col::patient;
using kvo::test::DocumentHarness;
using Lines = std::vector<std::string>;

namespace {

// A patient record as the patient documents hand it over (key in field 0).
Record patientRecord(const std::string& key, const char* healthNumber, const char* version,
                     const char* province = "ON", const char* status = "") {
  Record r;
  r.setString(String(key.c_str()), 0);
  r.setLong(DocumentHarness::day(1960, 1, 1), ph::kBirthDate);
  r.setString(String(healthNumber), ph::kHealthNumber);
  r.setString(String(province), ph::kCardProvince);
  r.setString(String(version), ph::kVersion);
  r.setString(String(status), ph::kStatus);
  // An earlier answer, put there so that a test can see a new request wipe it.
  r.setString(String("55"), ph::kEligibility);
  return r;
}

std::string statusOf(Record& r) { return DocumentHarness::str(r, ph::kStatus); }

class ObecRequestsTest : public ::testing::Test, public ObecFixture {};

}  // namespace

TEST_F(ObecRequestsTest, ANewCardIsRequestedOnceAndMarkedPending) {
  Record p = patientRecord("", "9876543217", "AA");
  // The new status comes back in the returned record, so it must be assigned before the second
  // call, which then sees the patient as already pending.
  p = obec.writeObecRequest(0, p, 0, 0);
  EXPECT_EQ(statusOf(p), "O");
  EXPECT_EQ(DocumentHarness::str(p, ph::kEligibility), "");
  p = obec.writeObecRequest(0, p, 0, 0);
  EXPECT_EQ(requestFiles(), Lines{"123400.001"});
  EXPECT_EQ(requestLines(), Lines{"OBEC019876543217AA"});
}

TEST_F(ObecRequestsTest, NothingIsRequestedOutsideTheRules) {
  struct Case {
    const char* name;
    const char* healthNumber;
    const char* province;
    int isOn;
    int hasDoctor;
  };
  // The case without a doctor must stay last: its row is deleted and not put back, while isObecOn
  // is set afresh in each round.
  const Case cases[] = {{"another province", "9876543217", "XX", 1, 1},
                        {"no health number", "", "ON", 1, 1},
                        {"checking off", "9876543217", "ON", 0, 1},
                        {"no doctor transmits", "9876543217", "ON", 1, 0}};
  for (const Case& c : cases) {
    isObecOn = c.isOn;
    if (!c.hasDoctor) d.deleteRow(tbl::kDoctor, doctorKey);
    Record p = patientRecord("", c.healthNumber, "AA", c.province, "V");
    p = obec.writeObecRequest(0, p, 0, 0);
    // V was in the record beforehand, so finding it again shows the record's status was left
    // alone.
    EXPECT_EQ(statusOf(p), "V") << c.name;
    EXPECT_TRUE(requestLines().empty()) << c.name;
  }
}

TEST_F(ObecRequestsTest, AClaimAsksAgainThirtyDaysAfterTheLastAnswer) {
  const std::string recent = addPatient("1111111116", "AA", "ON", "", "20240215");
  const std::string old = addPatient("2222222222", "BB", "ON", "", "20240214");
  // With the clock on 15 March 2024, a leap year, 15 February is 29 days back and asks nothing,
  // while 14 February is exactly 30 days back and asks again.
  for (const auto& [key, number, version, expected] :
       {std::tuple{recent, "1111111116", "AA", ""}, std::tuple{old, "2222222222", "BB", "O"}}) {
    Record claim = patientRecord(std::string(), number, version);
    // A claim carries the patient's key in field 1, its own field 0 being empty here; the first
    // argument of writeObecRequest names that field.
    claim.setString(String(key.c_str()), 1);
    claim = obec.writeObecRequest(1, claim, 0, 0);
    EXPECT_EQ(statusOf(claim), expected) << number;
  }
  EXPECT_EQ(requestLines(), Lines{"OBEC012222222222BB"});
}

TEST_F(ObecRequestsTest, AnInvalidNumberKeepsItsStatusUntilItIsCorrected) {
  const std::string key = addPatient("3333333333", "", "ON", "R");
  Record p = patientRecord(key, "3333333333", "", "ON", "R");
  // The third argument, 1, marks the start-up pass.
  p = obec.writeObecRequest(0, p, 1, 0);
  EXPECT_EQ(statusOf(p), "R") << "the start-up pass writes a line and keeps R";
  // The stored row still has 3333333333, so the record now differs from it; this corrected number
  // is what moves the status from R to O.
  p = patientRecord(key, "4444444444", "", "ON", "R");
  p = obec.writeObecRequest(0, p, 0, 0);
  EXPECT_EQ(statusOf(p), "O");
  EXPECT_EQ(requestLines(), (Lines{"OBEC013333333333  ", "OBEC014444444444  "}));
}

TEST_F(ObecRequestsTest, ASentFileIsRemovedAndANewOneStarted) {
  Record p = patientRecord("", "9876543217", "AA");
  obec.writeObecRequest(0, p, 0, 0);
  ASSERT_EQ(requestFiles(), Lines{"123400.001"});
  // The read-only attribute stands for a file already sent. The next request must delete it in
  // spite of the attribute and go on with number 002, not add to 001.
  SetFileAttributesA((requestFolder() + "123400.001").c_str(), FILE_ATTRIBUTE_READONLY);
  p = patientRecord("", "1234567897", "");
  obec.writeObecRequest(0, p, 0, 0);
  EXPECT_EQ(requestFiles(), Lines{"123400.002"});
  EXPECT_EQ(requestLines(), Lines{"OBEC011234567897  "});
}

TEST_F(ObecRequestsTest, APatientSavedWithCheckingOnShowsPending) {
  Qel::dupChart = 0;
  d.frame().doctor.setString(String("D1"), col::doctor::kKey);
  const std::string key = addPatient("9876543217", "AA");
  Record initial;
  initial.setString(String(key.c_str()), 0);
  auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
  // The stored version is AA, so saving BB gives the patient a changed card to ask about.
  d.setText(doc, ph::kVersion, "BB");
  d.press(doc, Dialog::kSave);
  char caption[200] = {};
  // The caption is read after the save and before Cancel, while the document still has its window.
  GetWindowTextA(doc->pDialog()->hWnd, caption, sizeof caption);
  EXPECT_EQ(std::string(caption), "Patient Information - OBEC Pending");
  EXPECT_EQ(patientColumn(key, pc::kStatus), "O");
  EXPECT_EQ(requestLines(), Lines{"OBEC019876543217BB"});
  d.press(doc, Dialog::kCancel);
}

TEST_F(ObecRequestsTest, StartUpClearsTheOldStatusesThenRequestsEveryPatientOnePerCall) {
  const std::string a = addPatient("1111111116", "AA", "ON", "R");
  const std::string b = addPatient("2222222222", "", "ON", "O");
  const std::string c = addPatient("3333333333", "", "XX", "V");
  // The returned values are added up and should come to 3 for three patients, whether or not a
  // patient's row changes. The limit of 10 makes a pass that never finishes fail the test instead
  // of hanging it.
  int calls = 0;
  while (!obec.isObecCleared && calls < 10) calls += obec.clearObecStatuses();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(patientColumn(a, pc::kStatus), "");
  EXPECT_EQ(patientColumn(b, pc::kStatus), "");
  // Only R and O are cleared; V is no result of an earlier request that the pass has to undo.
  EXPECT_EQ(patientColumn(c, pc::kStatus), "V");
  EXPECT_EQ(statuses.front(), "NOTE: Clearing OBEC Patient Information: 0");

  // A request file left from before the pass goes.
  CreateDirectoryA((d.dataDirectory() + "RAS").c_str(), nullptr);
  // CreateDirectoryA makes one level at a time, so each parent must be there before its child.
  CreateDirectoryA((d.dataDirectory() + "RAS\\OUT").c_str(), nullptr);
  CreateDirectoryA(requestFolder().c_str(), nullptr);
  CloseHandle(CreateFileA((requestFolder() + "OLD.001").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  // The answer has to be waiting before the loop, as the closing message comes up inside one of
  // its calls.
  d.answer(Message::kAnswerOk);
  calls = 0;
  while (!obec.isObecInited && calls < 10) calls += obec.initObecRequests();
  EXPECT_EQ(calls, 3);
  // Patient c counts as a call but has another province, so it gets no line; OLD.001 would have
  // shown up here only if it held whole lines.
  EXPECT_EQ(requestLines(), (Lines{"OBEC011111111116AA", "OBEC012222222222  "}));
  EXPECT_EQ(patientColumn(a, pc::kStatus), "O");
  EXPECT_EQ(patientColumn(c, pc::kStatus), "V");
  EXPECT_EQ(d.boxTitles(), Lines{"OBEC Initializing/Processing Complete"});
  // The order matters: clearing is recorded first, then the requests, each flag once.
  EXPECT_EQ(setupFlags, (std::vector<std::pair<int, long>>{{SetupLayout::kObecCleared, 1}, {SetupLayout::kObecInited, 1}}));
  EXPECT_EQ(obec.initObecRequests(), 0) << "done once";
}

TEST_F(ObecRequestsTest, TheAppointmentPassLooksAtTheNextAppointmentDays) {
  namespace sc = col::schedule;
  const std::string monday = addPatient("1111111116", "AA");
  const std::string pending = addPatient("2222222222", "", "ON", "O");
  const std::string nextWeek = addPatient("3333333333", "");
  // The clock stands on Friday 15 March 2024.
  d.addRow(tbl::kSchedule, {{sc::kPatient, monday}, {sc::kDate, "20240318"}, {sc::kDoctorkey, "D1"}});
  // The fixture looks 3 days ahead: Friday the 15th plus 3 reaches Monday the 18th, but not the
  // 25th. This patient is inside the range and still gets no line, being pending already.
  d.addRow(tbl::kSchedule, {{sc::kPatient, pending}, {sc::kDate, "20240318"}, {sc::kDoctorkey, "D1"}});
  d.addRow(tbl::kSchedule, {{sc::kPatient, nextWeek}, {sc::kDate, "20240325"}, {sc::kDoctorkey, "D1"}});
  obec.requestObecForAppointments();
  EXPECT_EQ(requestLines(), Lines{"OBEC011111111116AA"});
  EXPECT_EQ(patientColumn(monday, pc::kStatus), "O");
  EXPECT_EQ(patientColumn(nextWeek, pc::kStatus), "");
}

TEST_F(ObecRequestsTest, TheRecheckRunsTheStartUpRequestsAgainWhenConfirmed) {
  for (int answer : {Message::kAnswerNo, Message::kAnswerYes}) {
    // Set again in each round, so that the No round and the Yes round start from the same finished
    // state.
    obec.isObecInited = 1;
    d.answer(answer);
    obec.recheckAllObec();
    EXPECT_EQ(obec.isObecInited, answer == Message::kAnswerYes ? 0 : 1);
  }
  EXPECT_EQ(d.boxTitles(), (Lines{"OBEC All Patients", "OBEC All Patients"}));
  EXPECT_EQ(d.boxes[0].text, "Re-check OBEC for all patients?");
  // Two questions but one flag: No writes nothing, and Yes stores 0 so that the start-up requests
  // run again.
  EXPECT_EQ(setupFlags, (std::vector<std::pair<int, long>>{{SetupLayout::kObecInited, 0}}));
}
