/*
 * Opens the appointment list of one patient and checks its rows, the values it hands to a report
 * and the documents it opens. Googletest builds the fixture anew for each test, so the practice,
 * the two patients and the logged-on doctor start out the same. The tests book their appointments
 * first and open the list afterwards. The second patient's bookings are there to show that the
 * list keeps to its own patient.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documents/DocumentFind.h"
#include "app/patients/PatientDoc.h"
#include "app/schedule/AppointmentLayout.h"
#include "app/schedule/PatientScheduleDoc.h"
#include "app/schedule/ScheduleListWindow.h"
#include "framework/core/Iter.h"
#include "framework/core/Long.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/app_schedule/ScheduleFixture.h"

using namespace kvo::test;

namespace {

namespace cs = col::schedule;
using G = ScheduleListWindow::GridField;

class ScheduleListTest : public ::testing::Test {
 protected:
  ScheduleListTest() {
    practice = addSchedulePractice(d);
    namespace cp = col::patient;
    patient = d.addRow(tbl::kPatient, {{cp::kSurname, "ADAMS"}, {cp::kFirstname, "ANN"}, {cp::kHcprov, "XX"}});
    other = d.addRow(tbl::kPatient, {{cp::kSurname, "BROWN"}, {cp::kFirstname, "BOB"}, {cp::kHcprov, "XX"}});
    d.frame().doctor = doctorRecord(practice.able, "ABLE", "111111");
  }

  // The state is the number of the column to set to "1"; -1 sets none. The provider number is the
  // same whatever doctorKey is, so a row that shows BAKER must have found the name through the
  // key.
  std::string book(const std::string& who, const std::string& doctorKey, const char* date, int hour,
                   int state = -1) {
    std::vector<std::pair<int, std::string>> values = {{cs::kPatient, who},
                                                       {cs::kDoctorkey, doctorKey},
                                                       {cs::kDoctor, "111111"},
                                                       {cs::kDate, date},
                                                       {cs::kStart, timeText(hour, 0)},
                                                       {cs::kMinutes, "15"},
                                                       {cs::kReason, "Check"}};
    if (state >= 0) values.emplace_back(state, "1");
    return d.addRow(tbl::kSchedule, values);
  }

  ScheduleListWindow* openList(const std::string& who) {
    Record initial;
    // Position 0 of the initial record carries the patient's key, which decides whose appointments
    // are listed.
    initial.setString(String(who.c_str()), 0);
    return d.open<ScheduleListWindow>(initial, 0);
  }

  // The grid's rows in its order, each with the status letter it shows.
  static std::vector<Record> listed(ScheduleListWindow* list) {
    std::vector<Record> rows;
    for (Record row = list->gridVue.goBeg(); !row.isBlank();) {
      // The event carries the address of the local row, so the status letter is written into this
      // copy. That has to happen before the row is stored.
      Event shown(0, 0, reinterpret_cast<LPARAM>(&row));
      list->fillStatusLetter(shown);
      rows.push_back(row);
      // The step count is passed as a variable and read back: a zero in it ends the walk. It must
      // be set to 1 again for each step.
      int one = 1;
      row = list->gridVue.goOffSet(row, one, 0);
      if (one == 0) break;
    }
    return rows;
  }

  DocumentHarness d;
  SchedulePractice practice;
  std::string patient, other;
};

// Newest first, with the status letter of the first state set and the
// doctor's names where the doctor is known.
TEST_F(ScheduleListTest, ListsThePatientsAppointmentsNewestFirst) {
  const std::string completed = book(patient, practice.able, "20240301", 9, cs::kCompleted);
  const std::string plain = book(patient, practice.able, "20240310", 9);
  // This shares its day with the one before, so the order must also follow the time: 11:00 stands
  // above 9:00.
  const std::string arrived = book(patient, practice.baker, "20240310", 11, cs::kArrived);
  // No doctor has this key, so the row must still be listed, with an empty name.
  const std::string canceled = book(patient, "0000000404", "20240320", 10, cs::kCanceled);
  // Belongs to the other patient; if it slipped in, there would be five rows instead of four.
  book(other, practice.able, "20240315", 9);
  ScheduleListWindow* list = openList(patient);
  EXPECT_NE(std::string(list->pDialog()->getWindowText().pText()).find("Patient Schedule List"), std::string::npos);
  std::vector<Record> rows = listed(list);
  ASSERT_EQ(rows.size(), 4u);
  // A completed appointment shows a space and one without a state shows empty text. The letters
  // are therefore compared untrimmed, while the doctor's name is trimmed.
  const struct {
    std::string key, letter, doctor;
  } expected[] = {{canceled, "S", ""}, {arrived, "A", "BAKER"}, {plain, "", "ABLE"}, {completed, " ", "ABLE"}};
  for (std::size_t n = 0; n < rows.size(); ++n) {
    EXPECT_EQ(std::string(rows[n].getString(G::kKey).pText()), expected[n].key) << n;
    EXPECT_EQ(std::string(rows[n].getString(G::kStatusLetter).pText()), expected[n].letter) << n;
    String doctor = rows[n].getString(G::kDoctorSurname);
    doctor.trim();
    EXPECT_EQ(std::string(doctor.pText()), expected[n].doctor) << n;
  }
  EXPECT_EQ(rows[1].getLong(G::kDate), DocumentHarness::day(2024, 3, 10));
  // The grid keeps the encoded time, here "1039600", not a readable one.
  EXPECT_EQ(DocumentHarness::str(rows[1], G::kStart), timeText(11, 0));

  List parameters = list->reportRecords();
  IterList iter;
  // The iterator holds a pointer to the list, so the list must be a local that outlives the walk.
  iter.pContainer = &parameters;
  iter.init(1);
  std::vector<Object*> values;
  while (Object* value = iter.getpObjectPostIterate(1)) values.push_back(value);
  // The count is asserted first because the lines below index the values and cast them unchecked:
  // a String with the patient's key, then two Longs with a blank date and the harness's today.
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(std::string(static_cast<String*>(values[0])->pText()), patient);
  EXPECT_EQ(static_cast<Long*>(values[1])->value, static_cast<long>(Date::kBlank));
  EXPECT_EQ(static_cast<Long*>(values[2])->value, DocumentHarness::day(2024, 3, 15));
}

// A double click opens the row's appointment walking the patient's.
TEST_F(ScheduleListTest, ADoubleClickOpensTheRowsAppointment) {
  book(patient, practice.able, "20240301", 9);
  const std::string later = book(patient, practice.able, "20240310", 9);
  ScheduleListWindow* list = openList(patient);
  auto* grid = static_cast<Table*>(list->gridTable);
  // Row 1 is the first appointment, which is the newest, so the later booking is expected although
  // it was made second.
  const Rect first = grid->rowAndCol2Rect(1, 0);
  GuiHarness::send(grid->hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x + 3, first.y + 3));
  GuiHarness::send(grid->hWnd, WM_LBUTTONUP, 0, MAKELPARAM(first.x + 3, first.y + 3));
  // The event names no row. The row comes from the click sent just before, so the two steps cannot
  // change places.
  Event none(0, 0, 0);
  list->gridDoubleClick(none);
  auto* opened = dynamic_cast<PatientScheduleDoc*>(documentOfType(PatientScheduleDoc::kTypeId));
  ASSERT_NE(opened, nullptr);
  Record shown = opened->getRecord();
  EXPECT_EQ(DocumentHarness::str(shown, appointment::kKey), later);
  EXPECT_NE(std::string(opened->pDialog()->getWindowText().pText()).find("(By Patient)"), std::string::npos);
}

// A patient without appointments has an empty list, and Add still books
// one for the patient.
TEST_F(ScheduleListTest, AddBooksForThePatientOfAnEmptyList) {
  // Keeps the appointment table from being empty, so the list is empty because of its patient and
  // not for want of rows.
  book(other, practice.able, "20240315", 9);
  ScheduleListWindow* list = openList(patient);
  EXPECT_TRUE(listed(list).empty());
  d.press(list, Dialog::kAdd);
  auto* opened = dynamic_cast<PatientScheduleDoc*>(documentOfType(PatientScheduleDoc::kTypeId));
  ASSERT_NE(opened, nullptr);
  // With no row to take a patient from, the name can only come from the key the list was opened
  // with.
  EXPECT_EQ(DocumentHarness::text(opened, patientheader::kSurname), "ADAMS");
}

}  // namespace
