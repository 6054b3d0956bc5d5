#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/documents/DataDocument.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/patients/PatientDoc.h"
#include "app/schedule/AppointmentLayout.h"
#include "app/schedule/PatientScheduleDoc.h"
#include "app/schedule/RecurringAppointmentWindow.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_schedule/ScheduleFixture.h"

using namespace kvo::test;

namespace {

namespace a = appointment;
namespace cs = col::schedule;

const long kFriday = DocumentHarness::day(2024, 3, 15);
const long kMonday = DocumentHarness::day(2024, 3, 18);

class PatientScheduleTest : public ::testing::Test {
 protected:
  PatientScheduleTest() {
    practice = addSchedulePractice(d);
    referrer = d.addRow(tbl::kRefer, {{col::refer::kSurname, "WELBY"}});
    patient = addSchedulePatient(d, referrer);
    d.frame().doctor = doctorRecord(practice.able, "ABLE", "111111");
    // The log-on reads the doctor's hours.
    d.frame().doctorHoursRecord(String("111111"), 1);
  }

  // A new appointment for the patient (or for nobody).
  PatientScheduleDoc* open(bool withPatient = true, long start = 0) {
    Record initial;
    if (start) initial.setString(String(std::to_string(start).c_str()), a::kInitialStart);
    if (withPatient) initial.setString(String(patient.c_str()), a::kPatient);
    return d.open<PatientScheduleDoc>(PatientScheduleDoc::kByDoctor, initial, 0);
  }

  void setStart(PatientScheduleDoc* doc, int hours, int minutes) {
    doc->timeEdit->setWindowLong(hours * 3600L + minutes * 60L);
  }

  int save(PatientScheduleDoc* doc) { return doc->pDialog()->saveRecord(); }

  std::vector<Record> appointments() { return d.rows(tbl::kSchedule); }

  Record appointment(const std::string& key) {
    for (Record& r : appointments()) {
      if (DocumentHarness::str(r, cs::kKey) == key) return r;
    }
    return Record();
  }

  // An appointment of the patient at 9:00 in the series id.
  std::string seriesAppointment(long day, const char* id) {
    return d.addRow(tbl::kSchedule, {{cs::kPatient, patient},
                                     {cs::kDoctor, "111111"},
                                     {cs::kDate, Date(day).ansi(0).pText()},
                                     {cs::kStart, timeText(9, 0)},
                                     {cs::kMinutes, "15"},
                                     {cs::kRecurid, id}});
  }

  std::string shownKey(PatientScheduleDoc* doc) {
    String key = doc->getRecord().getString(a::kKey);
    key.trim();
    return key.pText();
  }

  DocumentHarness d;
  SchedulePractice practice;
  std::string referrer;
  std::string patient;
};

// A new appointment takes the logged-on doctor, today, the doctor's length
// and the patient's referring doctor, and is stored as the form shows it.
TEST_F(PatientScheduleTest, BooksAnAppointmentWithItsDefaults) {
  d.addRow(tbl::kDefault, {{col::defaults::kLocation, "9500111111"},
                           {col::defaults::kDesc, "DEFAULT"},
                           {col::defaults::kText, "Bring the health card"}});
  PatientScheduleDoc* doc = open(true, at(10, 0));
  EXPECT_EQ(DocumentHarness::text(doc, a::kDoctorSurname), "ABLE");
  EXPECT_EQ(doc->scheduleDate().dayNumber, kFriday);
  EXPECT_EQ(DocumentHarness::text(doc, a::kMinutes), "15");
  EXPECT_EQ(DocumentHarness::text(doc, a::kReferSurname), "WELBY");
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kSurname), "SMITH");
  EXPECT_TRUE(doc->stateRadios[1]->getCheck());
  EXPECT_EQ(DocumentHarness::text(doc, a::kNote), "Bring the health card");
  Record node;
  doc->lookUpNode(0x28000000L, node);
  EXPECT_EQ(std::string(node.getString(0).pText()), "9500111111");
  EXPECT_NE(std::string(doc->pDialog()->getWindowText().pText()).find("Patient Schedule (By Doctor)"), std::string::npos);

  ASSERT_TRUE(save(doc));
  EXPECT_TRUE(d.boxes.empty()) << d.boxes.front().title;
  const std::string key = shownKey(doc);
  Record row = appointment(key);
  EXPECT_EQ(DocumentHarness::str(row, cs::kPatient), patient);
  EXPECT_EQ(DocumentHarness::str(row, cs::kDoctor), "111111");
  EXPECT_EQ(DocumentHarness::str(row, cs::kDoctorkey), practice.able);
  EXPECT_EQ(row.getLong(cs::kDate), kFriday);
  EXPECT_EQ(DocumentHarness::str(row, cs::kStart), timeText(10, 0));
  EXPECT_EQ(DocumentHarness::str(row, cs::kMinutes), "15");
  EXPECT_EQ(DocumentHarness::str(row, cs::kReferdr), referrer);
  EXPECT_EQ(row.getLong(cs::kConfirmed), 1);
  EXPECT_EQ(DocumentHarness::str(row, cs::kNote), "Bring the health card");
  EXPECT_TRUE(doc->rebookButton->isWindowEnabled());
}

// A new appointment takes the first open schedule view's day and doctor,
// and every write and delete is told to the views with the dates
// concerned.
TEST_F(PatientScheduleTest, TakesTheViewsDayAndDoctorAndTellsThemOfChanges) {
  Record blank;
  auto* view = d.open<ScheduleViewProbe>(1050, blank, kMonday, doctorRecord(practice.carr, "CARR", "444444"));
  PatientScheduleDoc* doc = open(true, at(9, 30));
  EXPECT_EQ(doc->scheduleDate().dayNumber, kMonday);
  EXPECT_EQ(DocumentHarness::text(doc, a::kDoctorSurname), "CARR");
  ASSERT_TRUE(save(doc));
  ASSERT_EQ(view->told.size(), 1u);
  EXPECT_EQ(view->told[0], std::make_pair(static_cast<long>(Date::kBlank), kMonday));

  const long tuesday = kMonday + 1;
  doc->dateEdit->setWindowLong(tuesday);
  ASSERT_TRUE(save(doc));
  ASSERT_EQ(view->told.size(), 2u);
  EXPECT_EQ(view->told[1], std::make_pair(kMonday, tuesday));

  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kDelete);
  ASSERT_EQ(view->told.size(), 3u);
  EXPECT_EQ(view->told[2], std::make_pair(tuesday, static_cast<long>(Date::kBlank)));
  EXPECT_TRUE(appointments().empty());
}

// The conflict question: Yes books anyway, No refuses with 1, Cancel
// refuses with 0 and puts the focus on the time; a start between slot
// starts and a blocked day conflict too.
TEST_F(PatientScheduleTest, AsksBeforeBookingAConflictingTime) {
  addAppointment(d, "111111", kFriday, at(10, 0), 15);
  blockDay(d, "111111", kMonday);
  const struct {
    long day;
    int hours, minutes;
    int answer;
    int saved;
  } cases[] = {
      {kFriday, 10, 0, Message::kAnswerNo, 0},     {kFriday, 10, 0, Message::kAnswerCancel, 0},
      {kFriday, 9, 5, Message::kAnswerNo, 0},      {kMonday, 11, 0, Message::kAnswerNo, 0},
      {kFriday, 10, 0, Message::kAnswerYes, 1},
  };
  for (const auto& c : cases) {
    PatientScheduleDoc* doc = open();
    doc->dateEdit->setWindowLong(c.day);
    setStart(doc, c.hours, c.minutes);
    d.boxes.clear();
    d.answer(c.answer);
    Event e;
    doc->validateRecord(e);
    ASSERT_EQ(d.boxTitles(), std::vector<std::string>{"Conflicting/Out Of Office Hours Appointment"})
        << c.hours << ":" << c.minutes;
    EXPECT_EQ(e.handled != 0, !c.saved);
    if (!c.saved) {
      EXPECT_EQ(e.result, c.answer == Message::kAnswerNo ? 1 : 0);
    }
    if (c.answer == Message::kAnswerCancel) {
      EXPECT_EQ(Qel::pWinFocus, doc->timeEdit);
    }
    doc->pDialog()->close();
    d.gui().pumpPending();
  }
}

// Saving a saved appointment again does not find it in its own way.
TEST_F(PatientScheduleTest, ReSavingDoesNotConflictWithItself) {
  PatientScheduleDoc* doc = open(true, at(11, 0));
  ASSERT_TRUE(save(doc));
  DocumentHarness::control(doc, a::kReason)->setWindowText("Follow up");
  ASSERT_TRUE(save(doc));
  EXPECT_TRUE(d.boxes.empty());
  ASSERT_EQ(appointments().size(), 1u);
  EXPECT_EQ(DocumentHarness::str(appointments()[0], cs::kReason), "Follow up");
}

// Without a patient the save asks for a blocking appointment: No keeps it
// unsaved, Yes stores the SCHEDULE row alone, without a patient, also when
// the record still remembers the patient whose names were erased (that
// patient's own row stays as it was).
TEST_F(PatientScheduleTest, BlockingAppointmentIsStoredWithoutAPatient) {
  const size_t patients = d.rows(tbl::kPatient).size();
  for (bool remembered : {false, true}) {
    SCOPED_TRACE(remembered ? "names erased" : "no patient");
    d.boxes.clear();
    PatientScheduleDoc* doc = open(remembered, at(remembered ? 15 : 14, 0));
    if (remembered) {
      ASSERT_EQ(DocumentHarness::text(doc, patientheader::kSurname), "SMITH");
      d.setText(doc, patientheader::kSurname, "");
      d.setText(doc, patientheader::kFirstName, "");
    }
    d.answer(Message::kAnswerNo);
    save(doc);
    EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"No Patient Specified"});
    EXPECT_TRUE(shownKey(doc).empty());
    d.answer(Message::kAnswerYes);
    ASSERT_TRUE(save(doc));
    Record row = appointment(shownKey(doc));
    ASSERT_FALSE(row.isBlank());
    EXPECT_EQ(DocumentHarness::str(row, cs::kPatient), "");
    EXPECT_EQ(DocumentHarness::text(doc, patientheader::kHealthNumber), "") << "the header shows no patient";
    EXPECT_EQ(Qel::doUnLink, 0);
    d.press(doc, Dialog::kCancel);
  }
  EXPECT_EQ(appointments().size(), 2u);
  std::vector<Record> people = d.rows(tbl::kPatient);
  EXPECT_EQ(people.size(), patients);
  for (Record& p : people)
    if (DocumentHarness::str(p, col::patient::kPatkey) == patient)
      EXPECT_EQ(DocumentHarness::str(p, col::patient::kSurname), "SMITH");
}

// Repeated presses of Next step through the doctors free at the same time
// before moving later; the team's Next passes over other teams and the
// doctor's own Next stays with the doctor. The clock stands at 9:00.
TEST_F(PatientScheduleTest, NextRotatesThroughTheDoctors) {
  using Seen = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* name;
    Window* PatientScheduleDoc::*button;
    Seen expected;
  } cases[] = {
      {"any", &PatientScheduleDoc::nextAnyButton,
       {{"BAKER", "09:00 AM"}, {"CARR", "09:00 AM"}, {"BAKER", "09:10 AM"}}},
      {"team", &PatientScheduleDoc::nextTeamButton,
       {{"BAKER", "09:00 AM"}, {"BAKER", "09:10 AM"}, {"ABLE", "09:15 AM"}}},
      {"doctor", &PatientScheduleDoc::nextDoctorButton,
       {{"ABLE", "09:15 AM"}, {"ABLE", "09:30 AM"}, {"ABLE", "09:45 AM"}}},
  };
  for (const auto& c : cases) {
    PatientScheduleDoc* doc = open();
    Seen seen;
    for (size_t n = 0; n < c.expected.size(); ++n) {
      d.click(doc->*c.button);
      seen.emplace_back(DocumentHarness::text(doc, a::kDoctorSurname), DocumentHarness::text(doc, a::kStart));
    }
    EXPECT_EQ(seen, c.expected) << c.name;
    EXPECT_EQ(doc->searchStart().date.dayNumber, kFriday);
    d.click(doc->resetButton);
    EXPECT_EQ(doc->scheduleDate().dayNumber, kFriday);
    EXPECT_EQ(DocumentHarness::text(doc, a::kStart), "");
    EXPECT_EQ(doc->searchStart().seconds, 0);
    doc->pDialog()->close();
    d.gui().pumpPending();
  }
}

// Recur saves the appointment and hands it to the recurring appointments
// through the frame; Add starts a new appointment for the same patient.
TEST_F(PatientScheduleTest, RecurAndAddStartFromTheShownAppointment) {
  PatientScheduleDoc* doc = open(true, at(11, 30));
  EXPECT_FALSE(doc->recurButton->isWindowEnabled());
  DocumentHarness::control(doc, a::kReason)->setWindowText("Recall");
  d.click(doc->recurButton);
  EXPECT_TRUE(appointments().empty()) << "a new appointment cannot recur";
  ASSERT_TRUE(save(doc));
  d.click(doc->recurButton);
  auto* recurring = dynamic_cast<RecurringAppointmentWindow*>(documentOfType(RecurringAppointmentWindow::kTypeId));
  ASSERT_NE(recurring, nullptr);
  Record shown = recurring->appointment();
  EXPECT_EQ(DocumentHarness::str(shown, a::kReason), "Recall");
  recurring->pDialog()->close();
  d.gui().pumpPending();

  d.press(doc, Dialog::kAdd);
  EXPECT_EQ(shownKey(doc), "");
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kSurname), "SMITH");
  EXPECT_EQ(DocumentHarness::text(doc, a::kReason), "");
  setStart(doc, 14, 0);
  ASSERT_TRUE(save(doc));
  ASSERT_EQ(appointments().size(), 2u);
  for (Record r : appointments()) EXPECT_EQ(DocumentHarness::str(r, cs::kPatient), patient);
}

// Rebook: No keeps the original beside the copy; Yes lets the original go
// only once the copy is saved, and an abandoned copy leaves it. The copy
// keeps the patient and opens the picker.
TEST_F(PatientScheduleTest, RebookKeepsOrReplacesTheOriginal) {
  for (int answer : {Message::kAnswerNo, Message::kAnswerYes}) {
    PatientScheduleDoc* doc = open(true, at(9, 0));
    ASSERT_TRUE(save(doc));
    const std::string original = shownKey(doc);
    const int lookUps = d.frame().lookUps;
    d.answer(answer);
    d.click(doc->rebookButton);
    EXPECT_EQ(d.frame().lookUps, lookUps + 1);
    EXPECT_EQ(shownKey(doc), "");
    EXPECT_EQ(DocumentHarness::text(doc, patientheader::kSurname), "SMITH");
    EXPECT_FALSE(appointment(original).isBlank()) << "the original stays until the copy is saved";
    setStart(doc, 15, 0);
    d.boxes.clear();
    ASSERT_TRUE(save(doc));
    EXPECT_TRUE(d.boxes.empty());
    const std::string copy = shownKey(doc);
    EXPECT_NE(copy, original);
    Record copied = appointment(copy);
    EXPECT_EQ(DocumentHarness::str(copied, cs::kPatient), patient);
    EXPECT_EQ(appointment(original).isBlank(), answer == Message::kAnswerYes);
    doc->pDialog()->close();
    d.gui().pumpPending();
    for (Record r : appointments()) d.deleteRow(tbl::kSchedule, DocumentHarness::str(r, cs::kKey));
  }

  PatientScheduleDoc* doc = open(true, at(9, 0));
  ASSERT_TRUE(save(doc));
  const std::string original = shownKey(doc);
  d.answer(Message::kAnswerYes);
  d.click(doc->rebookButton);
  d.press(doc, Dialog::kCancel);
  d.gui().pumpPending();
  EXPECT_FALSE(appointment(original).isBlank());
  EXPECT_EQ(appointments().size(), 1u);
}

// Deleting an appointment of a series offers the rest of it dated on or
// after the deleted one and not before today; No keeps them.
TEST_F(PatientScheduleTest, DeletesTheRestOfASeries) {
  for (int answer : {Message::kAnswerNo, Message::kAnswerYes}) {
    const std::string past = seriesAppointment(kFriday - 7, "S1");
    const std::string first = seriesAppointment(kFriday + 7, "S1");
    seriesAppointment(kFriday + 14, "S1");
    seriesAppointment(kFriday + 21, "S1");
    seriesAppointment(kFriday + 14, "S2");
    Record initial;
    initial.setString(String(first.c_str()), a::kKey);
    auto* doc = d.open<PatientScheduleDoc>(PatientScheduleDoc::kByDoctor, initial, 0);
    ASSERT_EQ(shownKey(doc), first);
    d.boxes.clear();
    d.answer(Message::kAnswerOk);
    d.answer(answer);
    d.press(doc, Dialog::kDelete);
    d.gui().pumpPending();
    ASSERT_EQ(d.boxes.size(), 2u);
    EXPECT_EQ(d.boxes[1].title, "Delete Recurring Appointments");
    EXPECT_EQ(d.boxes[1].text, "2 future recurring appointments found.  Delete?");
    EXPECT_EQ(appointments().size(), answer == Message::kAnswerYes ? 2u : 4u);
    EXPECT_FALSE(appointment(past).isBlank());
    for (Record r : appointments()) d.deleteRow(tbl::kSchedule, DocumentHarness::str(r, cs::kKey));
  }
}

// Without a series, or with only past rows of it left, nothing is asked.
TEST_F(PatientScheduleTest, NoSeriesQuestionWithoutFutureRows) {
  const std::string single = addAppointment(d, "111111", kFriday + 7, at(9, 0), 15, patient);
  const std::string past = seriesAppointment(kFriday - 7, "S9");
  const std::string last = seriesAppointment(kFriday + 1, "S9");
  for (const std::string& key : {single, last}) {
    Record initial;
    initial.setString(String(key.c_str()), a::kKey);
    auto* doc = d.open<PatientScheduleDoc>(PatientScheduleDoc::kByDoctor, initial, 0);
    ASSERT_EQ(shownKey(doc), key);
    d.boxes.clear();
    d.answer(Message::kAnswerOk);
    d.press(doc, Dialog::kDelete);
    d.gui().pumpPending();
    EXPECT_EQ(d.boxes.size(), 1u) << key;
    EXPECT_TRUE(appointment(key).isBlank());
  }
  EXPECT_FALSE(appointment(past).isBlank());
}

}  // namespace
