/*
 * Drives the recurring appointment window through a document harness and checks both what it shows
 * and which schedule rows it writes. The fixture books and saves an appointment, clicks Recur and
 * hands the opened window to the test, which changes its controls through small helpers and
 * presses Ok. Answers to message boxes are queued before the action that raises them, and the
 * recorded boxes are cleared first so that only the new ones are counted. Results are then read
 * back from the schedule table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentTypes.h"
#include "app/schedule/AppointmentLayout.h"
#include "app/schedule/PatientScheduleDoc.h"
#include "app/schedule/RecurringAppointmentWindow.h"
#include "app/schedule/rules/Recurrence.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_schedule/ScheduleFixture.h"

using namespace kvo::test;

namespace {

namespace a = appointment;
namespace cs = col::schedule;
namespace ks = kvo::schedule;

// Plays the part of today: the window's end date opens on it and written rows carry it as their
// stamp date. kMonday is three days later, so a fresh window starts with its end before its
// beginning.
const long kFriday = DocumentHarness::day(2024, 3, 15);
const long kMonday = DocumentHarness::day(2024, 3, 18);

class RecurringAppointmentTest : public ::testing::Test {
 protected:
  // The practice has to be added first, because the doctor record given to the frame is built from
  // its key for Dr. Able.
  RecurringAppointmentTest() {
    practice = addSchedulePractice(d);
    patient = addSchedulePatient(d);
    d.frame().doctor = doctorRecord(practice.able, "ABLE", "111111");
    d.frame().doctorHoursRecord(String("111111"), 1);
  }

  // A saved appointment of the patient with Dr. Able at 9:00 on the day,
  // and the window its Recur button opened.
  RecurringAppointmentWindow* recur(long day, const char* series = "") {
    Record initial;
    initial.setString(String(std::to_string(at(9, 0)).c_str()), a::kInitialStart);
    initial.setString(String(patient.c_str()), a::kPatient);
    book = d.open<PatientScheduleDoc>(PatientScheduleDoc::kByDoctor, initial, 0);
    book->dateEdit->setWindowLong(day);
    DocumentHarness::control(book, a::kReason)->setWindowText("Recall");
    // The record is taken after the date and reason are set, so writing it back with the series
    // number keeps them.
    if (*series) {
      Record rec = book->getRecord();
      rec.setString(String(series), a::kSeries);
      book->pDialog()->setRecord(rec, 0, 0, 0, 0);
    }
    // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that returns a
    // value. Callers check the returned pointer instead.
    EXPECT_TRUE(book->pDialog()->saveRecord());
    d.click(book->recurButton);
    return dynamic_cast<RecurringAppointmentWindow*>(documentOfType(doc::kRecurringAppointments));
  }

  // The frequency constants double as indexes into the radio buttons and as the group's checked
  // position. A failed ASSERT here leaves only this helper, not the calling test.
  void choose(RecurringAppointmentWindow* w, int frequency) {
    d.click(w->frequencyRadios[frequency]);
    ASSERT_EQ(w->frequencyGroup->getCheckAt(), frequency);
  }

  // Calls the counting handler directly with an empty event, so the count is worked out from the
  // new end date before the test reads it.
  void setEnd(RecurringAppointmentWindow* w, long day) {
    w->endDateEdit->setWindowLong(day);
    Event none(0, 0, 0);
    w->countRecurrences(none);
  }

  // The opposite direction to setEnd: the count is given and the handler works out the end date,
  // possibly rewriting the count as well.
  void typeCount(RecurringAppointmentWindow* w, const char* count) {
    w->occurrencesEdit->setWindowText(count);
    Event none(0, 0, 0);
    w->occurrencesEntered(none);
  }

  static std::string shownCount(RecurringAppointmentWindow* w) { return w->occurrencesEdit->getWindowText().pText(); }

  // Position 0 is Sunday, so a Monday appointment gives true at position 1 and Wednesday is
  // position 3.
  std::vector<bool> checkedDays(RecurringAppointmentWindow* w) {
    std::vector<bool> days;
    for (Window* box : w->weekdayBoxes) days.push_back(box->getCheck() != 0);
    return days;
  }

  // The patient's appointments in date order.
  std::vector<Record> patientRows() {
    std::vector<Record> rows;
    for (Record& r : d.rows(tbl::kSchedule)) {
      if (DocumentHarness::str(r, cs::kPatient) == patient) rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end(),
              [](Record& x, Record& y) { return x.getLong(cs::kDate) < y.getLong(cs::kDate); });
    return rows;
  }

  // Reads the table afresh on each call, so the result shows what is saved at that moment, the
  // originally booked day included.
  std::vector<long> patientDays() {
    std::vector<long> days;
    for (Record& r : patientRows()) days.push_back(r.getLong(cs::kDate));
    return days;
  }

  // Declared first so that it is built before the other members and destroyed after them.
  DocumentHarness d;
  SchedulePractice practice;
  std::string patient;
  // The book opened by the latest recur call. Tests close it before booking another appointment.
  PatientScheduleDoc* book = nullptr;
};

// Recur opens the window on the saved appointment: weekly on its weekday,
// the end date today (before the appointment, so nothing yet).
TEST_F(RecurringAppointmentTest, OpensOnTheSavedAppointmentWeeklyOnItsWeekday) {
  RecurringAppointmentWindow* w = recur(kMonday);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::string(w->pDialog()->getWindowText().pText()).find("Recurring Appointment"), 0u);
  EXPECT_EQ(std::string(w->doctorEdit->getWindowText().pText()), "ABLE");
  EXPECT_EQ(std::string(w->surnameEdit->getWindowText().pText()), "SMITH");
  EXPECT_EQ(std::string(w->firstNameEdit->getWindowText().pText()), "JOHN");
  EXPECT_EQ(std::string(w->reasonEdit->getWindowText().pText()), "Recall");
  EXPECT_EQ(w->startEdit->getWindowLong(), 9 * 3600L);
  EXPECT_EQ(std::string(w->minutesEdit->getWindowText().pText()), "15");
  EXPECT_EQ(w->begDateEdit->getWindowLong(), kMonday);
  EXPECT_EQ(w->endDateEdit->getWindowLong(), kFriday);
  EXPECT_FALSE(w->doctorEdit->isWindowEnabled());
  EXPECT_EQ(w->frequencyGroup->getCheckAt(), ks::kWeekly);
  EXPECT_EQ(checkedDays(w), (std::vector<bool>{false, true, false, false, false, false, false}));
  EXPECT_EQ(shownCount(w), "0");
  EXPECT_FALSE(w->conflictBox->getCheck());

  // Recur from a second appointment brings the open window forward as it
  // is.
  Record firstShown = w->appointment();
  const std::string first = DocumentHarness::str(firstShown, a::kKey);
  book->pDialog()->close();
  d.gui().pumpPending();
  // Books the Tuesday, yet the window must still show the Monday appointment's key and beginning
  // date.
  RecurringAppointmentWindow* again = recur(kMonday + 1);
  EXPECT_EQ(again, w);
  Record stillShown = w->appointment();
  EXPECT_EQ(DocumentHarness::str(stillShown, a::kKey), first);
  EXPECT_EQ(w->begDateEdit->getWindowLong(), kMonday);
}

// The weekday boxes follow the frequency; the count follows the end date
// and the end date a typed count.
TEST_F(RecurringAppointmentTest, FrequencyWeekdaysCountAndEndDateFollowEachOther) {
  RecurringAppointmentWindow* w = recur(kMonday);
  ASSERT_NE(w, nullptr);
  // The appointment's own day is not counted: days 7, 14, 21 and 28 after it make 4.
  setEnd(w, kMonday + 28);
  EXPECT_EQ(shownCount(w), "4");
  EXPECT_EQ(w->occurrenceCount(), 4);

  choose(w, ks::kDaily);
  // Daily means Monday to Friday. The 28 days after the start hold each weekday four times, so 4 *
  // 5 = 20.
  EXPECT_EQ(checkedDays(w), (std::vector<bool>{false, true, true, true, true, true, false}));
  EXPECT_EQ(shownCount(w), "20");

  choose(w, ks::kFourWeeks);
  for (Window* box : w->weekdayBoxes) {
    EXPECT_FALSE(box->getCheck());
    EXPECT_FALSE(box->isWindowEnabled());
  }
  // The end date is still 28 days out, which is exactly one four-week step.
  EXPECT_EQ(shownCount(w), "1");
  typeCount(w, "5");
  // Five steps of 28 days give 140.
  EXPECT_EQ(w->endDateEdit->getWindowLong(), kMonday + 140);
  EXPECT_EQ(shownCount(w), "5");
  EXPECT_EQ(w->occurrenceCount(), 5);

  choose(w, ks::kWeekly);
  EXPECT_EQ(checkedDays(w), (std::vector<bool>{false, true, false, false, false, false, false}));
  EXPECT_TRUE(w->weekdayBoxes[3]->isWindowEnabled());
  // The end date stays at 140 days when the frequency changes, and 140 / 7 = 20 Mondays. Checking
  // Wednesday adds 20 more.
  EXPECT_EQ(shownCount(w), "20");
  d.click(w->weekdayBoxes[3]);
  EXPECT_EQ(shownCount(w), "40");
  // Unchecks both days, leaving none for the series to fall on.
  d.click(w->weekdayBoxes[1]);
  d.click(w->weekdayBoxes[3]);
  EXPECT_EQ(shownCount(w), "0");
  typeCount(w, "3");
  // With no weekday checked a count of 3 can never be reached, so the end date goes blank. A count
  // of 0 needs no day and puts the end on the beginning date.
  EXPECT_EQ(w->endDateEdit->getWindowLong(), static_cast<long>(Date::kBlank));
  typeCount(w, "0");
  EXPECT_EQ(w->endDateEdit->getWindowLong(), kMonday);
}

// Too many occurrences are refused with a message, whether typed or from a
// far end date, and the count stops at the limit.
TEST_F(RecurringAppointmentTest, TooManyOccurrencesAreCappedWithAMessage) {
  RecurringAppointmentWindow* w = recur(kMonday);
  ASSERT_NE(w, nullptr);
  choose(w, ks::kDaily);
  d.boxes.clear();
  d.answer(Message::kAnswerOk);
  typeCount(w, "99999");
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].text, "Too many occurrences");
  EXPECT_EQ(shownCount(w), std::to_string(ks::kMaxOccurrences));
  EXPECT_EQ(w->occurrenceCount(), ks::kMaxOccurrences);

  d.boxes.clear();
  d.answer(Message::kAnswerOk);
  // About 50000 * 5 / 7 = 35714 weekdays lie before this date, far over the limit, so the end date
  // is pulled back as well.
  setEnd(w, kMonday + 50000);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].text, "Too many occurrences");
  EXPECT_EQ(w->occurrenceCount(), ks::kMaxOccurrences);
  const long end = w->endDateEdit->getWindowLong();
  EXPECT_LT(end, kMonday + 50000);
  // Runs the recurrence rule on the shortened end date to prove that the date and the capped count
  // still agree.
  EXPECT_EQ(ks::countUntil({ks::kDaily, {false, true, true, true, true, true, false}, kMonday}, end).occurrences,
            ks::kMaxOccurrences);
}

// Ok writes one appointment per occurrence, all under the appointment's
// new series number, and tells the open schedule views of every day.
TEST_F(RecurringAppointmentTest, OkWritesTheSeriesUnderOneNumberAndTellsTheViews) {
  Record none;
  auto* view = d.open<ScheduleViewProbe>(1049, none, kMonday, doctorRecord(practice.able, "ABLE", "111111"));
  RecurringAppointmentWindow* w = recur(kMonday);
  ASSERT_NE(w, nullptr);
  // Cleared after the first appointment is saved, so only days reported from here on are counted.
  view->told.clear();
  setEnd(w, kMonday + 28);
  d.boxes.clear();
  d.answer(Message::kAnswerYes);
  d.press(w, Dialog::kOk);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].title, "Recurring Appointment Processing");
  EXPECT_EQ(d.boxes[0].text, "4 appointments will be added.  Proceed?");
  EXPECT_FALSE(d.isOpen(w));

  // Five rows for four occurrences, because the booked appointment is the first of the series.
  EXPECT_EQ(patientDays(), (std::vector<long>{kMonday, kMonday + 7, kMonday + 14, kMonday + 21, kMonday + 28}));
  // Sets drop duplicates: five keys prove that each row has its own, and a single series value
  // proves that the rows share it.
  std::set<std::string> keys, series;
  for (Record& r : patientRows()) {
    keys.insert(DocumentHarness::str(r, cs::kKey));
    series.insert(DocumentHarness::str(r, cs::kRecurid));
    EXPECT_EQ(DocumentHarness::str(r, cs::kDoctor), "111111");
    EXPECT_EQ(DocumentHarness::str(r, cs::kDoctorkey), practice.able);
    EXPECT_EQ(DocumentHarness::str(r, cs::kStart), timeText(9, 0));
    EXPECT_EQ(DocumentHarness::str(r, cs::kMinutes), "15");
    EXPECT_EQ(DocumentHarness::str(r, cs::kReason), "Recall");
    EXPECT_EQ(r.getLong(cs::kConfirmed), 1);
    EXPECT_EQ(r.getLong(cs::kStampdate), kFriday);
  }
  EXPECT_EQ(keys.size(), 5u);
  ASSERT_EQ(series.size(), 1u);
  EXPECT_FALSE(series.begin()->empty());

  std::set<long> told;
  // Both days of a pair are collected, but not the days between them, so every appointment day has
  // to be named itself.
  for (const auto& [first, second] : view->told) {
    told.insert(first);
    told.insert(second);
  }
  for (long day : patientDays()) EXPECT_TRUE(told.count(day)) << day;
}

// With no occurrence up to the end date Ok closes the window without a
// question and writes nothing.
TEST_F(RecurringAppointmentTest, OkWithNoOccurrenceClosesAndWritesNothing) {
  RecurringAppointmentWindow* w = recur(kMonday);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(shownCount(w), "0");
  const std::vector<Record> before = d.rows(tbl::kSchedule);
  d.boxes.clear();
  // No answer is queued, since no question is expected here.
  d.press(w, Dialog::kOk);
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_FALSE(d.isOpen(w));
  EXPECT_EQ(d.rows(tbl::kSchedule).size(), before.size());
  // The booked appointment must not receive a series number when nothing is added to it.
  EXPECT_EQ(DocumentHarness::str(patientRows()[0], cs::kRecurid), "");
}

// An appointment already in a series adds its rows to that series; No to
// the question writes nothing.
TEST_F(RecurringAppointmentTest, AnExistingSeriesIsJoinedAndNoWritesNothing) {
  RecurringAppointmentWindow* w = recur(kMonday, "77");
  ASSERT_NE(w, nullptr);
  choose(w, ks::kYearly);
  // A yearly step is 364 days, or 52 whole weeks, which keeps the weekday. Two steps fit up to
  // this end date.
  setEnd(w, kMonday + 364 * 2);
  d.answer(Message::kAnswerNo);
  // Saving counts as successful even after No, and the window is closed by hand below. Left open,
  // it would be brought forward unchanged by the next recur call.
  ASSERT_TRUE(w->pDialog()->saveRecord());
  EXPECT_EQ(patientDays(), (std::vector<long>{kMonday}));
  w->pDialog()->close();
  book->pDialog()->close();
  d.gui().pumpPending();
  w = recur(kMonday + 1, "77");
  ASSERT_NE(w, nullptr);
  choose(w, ks::kYearly);
  setEnd(w, kMonday + 1 + 364 * 2);
  d.answer(Message::kAnswerYes);
  d.press(w, Dialog::kOk);
  // kMonday remains from the declined round. The second round starts at kMonday + 1 and adds 364
  // and 728 days to it, giving 365 and 729.
  EXPECT_EQ(patientDays(), (std::vector<long>{kMonday, kMonday + 1, kMonday + 365, kMonday + 729}));
  for (Record& r : patientRows()) EXPECT_EQ(DocumentHarness::str(r, cs::kRecurid), "77");
}

// With the conflict check on, a conflict answered Yes gives up the series:
// nothing more is written and the appointment keeps its series number;
// answered No, the conflicting day is written with the rest.
TEST_F(RecurringAppointmentTest, AConflictAnsweredYesWritesNothingFurther) {
  // Takes Dr. Able's 9:00 slot on the second occurrence of the first series. The next row does the
  // same for week 22, inside the second series.
  addAppointment(d, "111111", kMonday + 14, at(9, 0), 15, "0000000999");
  addAppointment(d, "111111", kMonday + 7 * 22, at(9, 0), 15, "0000000999");
  RecurringAppointmentWindow* w = recur(kMonday);
  ASSERT_NE(w, nullptr);
  setEnd(w, kMonday + 28);
  d.click(w->conflictBox);
  ASSERT_TRUE(w->conflictBox->getCheck());
  d.boxes.clear();
  // The first Yes accepts adding the appointments, the second agrees to cancel all recurrences.
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerYes);
  d.press(w, Dialog::kOk);
  EXPECT_FALSE(d.isOpen(w));
  ASSERT_EQ(d.boxes.size(), 2u);
  EXPECT_EQ(d.boxes[1].text,
            Date(kMonday + 14).string().pText() + std::string(" is conflicting.  Cancel ALL recurrences?"));
  EXPECT_EQ(d.boxes[1].title, "Recurring Appointment Processing");
  // Even kMonday + 7, which is free and comes before the conflict, is not written.
  ASSERT_EQ(patientDays(), (std::vector<long>{kMonday}));
  EXPECT_NE(DocumentHarness::str(patientRows()[0], cs::kRecurid), "");
  book->pDialog()->close();
  d.gui().pumpPending();

  w = recur(kMonday + 7 * 20);
  ASSERT_NE(w, nullptr);
  setEnd(w, kMonday + 7 * 24);
  d.click(w->conflictBox);
  d.boxes.clear();
  d.answer(Message::kAnswerYes);
  // No declines the cancelling, so the series goes on through the conflict in week 22.
  d.answer(Message::kAnswerNo);
  d.press(w, Dialog::kOk);
  ASSERT_EQ(d.boxes.size(), 2u);
  EXPECT_EQ(d.answersLeft(), 0);
  const std::vector<long> days = patientDays();
  // The list also holds kMonday from the first round, so each week is counted by itself. Week 20
  // is the booked appointment and weeks 21 to 24 are the added ones.
  for (long week : {20, 21, 22, 23, 24}) {
    EXPECT_EQ(std::count(days.begin(), days.end(), kMonday + 7 * week), 1) << week;
  }
}

}  // namespace
