/*
 * Opens two schedule windows on demo data and leaves them on screen to be looked at. The DISABLED_
 * prefix makes gtest skip both tests unless disabled tests are asked for. Each picks its patient
 * from the schedule rows, opens the window on that patient and stops early if no row has one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/documents/DocumentFind.h"
#include "app/schedule/AppointmentLayout.h"
#include "app/schedule/PatientScheduleDoc.h"
#include "app/schedule/RecurringAppointmentWindow.h"
#include "app/schedule/ScheduleListWindow.h"
#include "app/schedule/rules/Recurrence.h"
#include "framework/core/Window.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// Not run by default: the Recurring Appointment window of a demo
// appointment, bi-weekly on its weekday and the Wednesday for two months.
TEST(RecurringShowOnScreen, DISABLED_RecurringAppointment) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO recurring");
  Record chosen;
  // Takes the first row that has a patient. If there is none, chosen stays blank and the assertion
  // below ends the test.
  for (Record& r : d.rows(tbl::kSchedule, tag::schedule::kPatient)) {
    if (DocumentHarness::str(r, col::schedule::kPatient).empty()) continue;
    chosen = r;
    break;
  }
  ASSERT_FALSE(chosen.isBlank());
  Record initial;
  // The key goes in along with the patient, so the book is given an existing appointment.
  initial.setString(chosen.getString(col::schedule::kKey), appointment::kKey);
  initial.setString(chosen.getString(col::schedule::kPatient), appointment::kPatient);
  auto* book = d.open<PatientScheduleDoc>(PatientScheduleDoc::kByPatient, initial, 0);
  d.answer(Message::kAnswerYes);
  d.click(book->recurButton);
  auto* w = dynamic_cast<RecurringAppointmentWindow*>(documentOfType(RecurringAppointmentWindow::kTypeId));
  ASSERT_NE(w, nullptr);
  d.click(w->frequencyRadios[kvo::schedule::kBiWeekly]);
  d.click(w->weekdayBoxes[3]);
  // Sixty days stand for the two months. The handler is then called directly so that the count
  // matches the new end date.
  w->endDateEdit->setWindowLong(w->begDateEdit->getWindowLong() + 60);
  Event none(0, 0, 0);
  w->countRecurrences(none);
  d.keepOnScreen();
}

// Not run by default: the Patient Schedule List of the demo patient with
// the most appointments.
TEST(RecurringShowOnScreen, DISABLED_PatientScheduleList) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO schedule list");
  std::map<std::string, int> counts;
  for (Record& r : d.rows(tbl::kSchedule)) {
    const std::string patient = DocumentHarness::str(r, col::schedule::kPatient);
    if (!patient.empty()) ++counts[patient];
  }
  ASSERT_FALSE(counts.empty());
  // Among patients with equal counts the first in key order wins, as max_element keeps the first
  // largest entry of the sorted map.
  auto most = std::max_element(counts.begin(), counts.end(),
                               [](const auto& x, const auto& y) { return x.second < y.second; });
  Record initial;
  initial.setString(String(most->first.c_str()), 0);
  d.open<ScheduleListWindow>(initial, 0);
  d.keepOnScreen();
}

}  // namespace
