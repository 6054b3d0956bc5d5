/*
 * Opens the Available Times picker from the start time of an appointment form and checks the slots
 * it offers and the answer it hands back. Each test seeds a practice, opens a form with openProbe
 * and calls pick, whose callback plays the user while the picker is modal. The picker gathers its
 * slots in idle steps, so a list is read through offeredTimes, which first runs those steps to the
 * end. The callback ends by posting a command, and the answer then reaches the form through
 * acceptLookUp, which logs it in told.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/documents/DataDocument.h"
#include "app/reference/LookUpDispatcher.h"
#include "app/reference/LookUpFrameHost.h"
#include "app/schedule/AppointmentLayout.h"
#include "app/schedule/AvailableTimesDialog.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/app_schedule/ScheduleFixture.h"

using namespace kvo::test;

namespace {

namespace a = appointment;

const long kFriday = DocumentHarness::day(2024, 3, 15);
const long kMonday = DocumentHarness::day(2024, 3, 18);

// An appointment form of the doctor, date, start time and minutes: the
// start time's lookup is the Available Times picker.
class AppointmentProbe : public DataDocument {
 public:
  explicit AppointmentProbe(Record& initial) : DataDocument(Rect(0, 0, 420, 120), 8530, -1, 0, initial, 0) {
    // Runs in this constructor's body, where the object already counts as an AppointmentProbe, so
    // virtual calls made on the way reach the overrides below.
    initDocument(1);
  }
  void tableList(List& tables) override { tables.insert(new String(tablePath(tbl::kSchedule))); }
  void makeLinks(List& links) override {
    links.insert(new Link(a::kKey, Link::linkAutoKey | Link::linkCharacter, col::schedule::kKey, 0, 0));
    links.insert(new Link(a::kProvider, Link::linkCharacter, col::schedule::kDoctor, 0, 0));
    links.insert(new Link(a::kDate, Link::linkDate, col::schedule::kDate, 0, 0));
    links.insert(new Link(a::kStart, Link::linkCharacter, col::schedule::kStart, 0, 0));
    links.insert(new Link(a::kMinutes, Link::linkCharacter, col::schedule::kMinutes, 0, 0));
  }
  void makeFields(Array& fields) override {
    add(fields, a::kProvider, ctEdit, Field::kindTextAlt, 10);
    add(fields, a::kDate, ctEditDate, Field::kindDate, 120);
    // The bits 0x47000000 are the same code that acceptLookUp compares against, which ties this
    // field to its lookup.
    add(fields, a::kStart, ctEditTime, Field::kindTime | 0x47000000UL, 210);
    add(fields, a::kMinutes, ctEdit, Field::kindTextAlt, 300);
  }
  long buttonSet() override { return static_cast<long>(Dialog::kOk | Dialog::kCancel); }
  // Reads the live control, so a date set there counts even before a record holds it; without the
  // control the date is blank.
  Date scheduleDate() override {
    Window* date = DocumentHarness::control(this, a::kDate);
    return Date(date ? date->getWindowLong() : static_cast<long>(Date::kBlank));
  }
  // Logs the code before testing it, so a cleared lookup still appears in told although its blank
  // row leaves the fields untouched.
  void acceptLookUp(long code, Record& chosen) override {
    told.push_back(code);
    if (code != 0x47000000L || chosen.isBlank()) return;
    DocumentHarness::control(this, a::kDate)->setWindowLong(chosen.getLong(slotrow::kDate));
    // A slot row's start time is 1000000 higher than the number the control holds, so the offset
    // comes off here.
    DocumentHarness::control(this, a::kStart)->setWindowLong(chosen.getString(slotrow::kStart).value() - 1000000);
    DocumentHarness::control(this, a::kMinutes)->setWindowText(chosen.getString(slotrow::kMinutes).pText());
  }
  std::vector<long> told;

 private:
  void add(Array& fields, int field, ClassType type, unsigned long style, int x) {
    CallBack none;
    Attr attr(nullptr, Rect(x, 10, 80, 19), String());
    fields.insert(new Field(attr, none, static_cast<long>(style), field, type, 0));
  }
};

// The times the picker offers, once its build is done.
std::vector<std::string> offeredTimes(AvailableTimesDialog* picker) {
  while (picker->isBuilding()) Qel::idle();
  // Reading waits for the loop above because one idle call does only part of the build.
  std::vector<std::string> times;
  auto* grid = static_cast<Table*>(picker->pTable);
  for (Record r = grid->vue.doBeg(); !r.isBlank();) {
    times.emplace_back(r.getString(slotrow::kStart).pText());
    int one = 1;
    // The step count is passed back through one: zero means there was no further row, so the walk
    // must stop even if the record is not blank.
    r = grid->vue.goOffSet(r, one, 0);
    if (one == 0) break;
  }
  return times;
}

struct Opened {
  AppointmentProbe* doc;
};

// Fills both the controls and the dialog's record with doctor and date. The minutes are set after
// setRecord, so that call cannot replace them.
AppointmentProbe* openProbe(DocumentHarness& d, const char* provider, long day, const char* minutes) {
  Record blank;
  auto* doc = d.open<AppointmentProbe>(blank);
  d.setText(doc, a::kProvider, provider);
  DocumentHarness::control(doc, a::kDate)->setWindowLong(day);
  Record r = doc->pDialog()->getRecord();
  r.setString(String(provider), a::kProvider);
  r.setLong(day, a::kDate);
  doc->pDialog()->setRecord(r, 0, 0, 0, 0);
  d.setText(doc, a::kMinutes, minutes);
  // Focus must end on the start time, because pick passes no field to runLookUp.
  d.focus(doc, a::kStart);
  return doc;
}

// F9 on the start time with act playing the user in the picker.
void pick(DocumentHarness& d, const std::function<void(AvailableTimesDialog*)>& act) {
  bool shown = false;
  // Registered before runLookUp, which does not return until the modal window is answered. A
  // window of another kind is closed, so the test fails on shown instead of hanging.
  d.gui().answerModal([&](Window* w) {
    auto* picker = dynamic_cast<AvailableTimesDialog*>(w);
    if (!picker) {
      PostMessageA(w->hWnd, WM_CLOSE, 0, 0);
      return;
    }
    shown = true;
    act(picker);
  });
  runLookUp(frameLookUpHost());
  // Handles messages still queued after the picker closes, so the checks see a settled form.
  d.gui().pumpPending();
  EXPECT_TRUE(shown);
}

// Rows count from zero, so row 1 is the second slot. The mouse messages are sent, not posted, so
// the row is chosen before a command posted afterwards is handled.
void clickRow(AvailableTimesDialog* picker, int row) {
  auto* grid = static_cast<Table*>(picker->pTable);
  const Rect cell = grid->rowAndCol2Rect(1, row);
  SendMessageA(grid->hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x + 2, cell.y + 2));
  SendMessageA(grid->hWnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x + 2, cell.y + 2));
}

// Posting returns at once, so the command is handled only after the pick callback has returned.
void post(Window* w, int command) { PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0); }

}  // namespace

// F9 on the start time opens the picker for the form's doctor, date and
// length; the offered slots count every appointment of the day.
TEST(AvailableTimes, OpensForTheDoctorDateAndLength) {
  DocumentHarness d;
  addSchedulePractice(d);
  addAppointment(d, "111111", kFriday, at(9, 0), 30);
  addAppointment(d, "111111", kFriday, at(10, 0), 15);
  openProbe(d, "111111", kFriday, "30");
  std::vector<std::string> times;
  std::string title, minutes;
  long date = 0;
  pick(d, [&](AvailableTimesDialog* picker) {
    title = picker->getWindowText().pText();
    date = picker->shownDate().dayNumber;
    minutes = picker->minutesEdit->getWindowText().pText();
    times = offeredTimes(picker);
    post(picker, LookUp::kCommandCancel);
  });
  EXPECT_EQ(title, "Lookup: Available Times");
  EXPECT_EQ(date, kFriday);
  EXPECT_EQ(minutes, "30");
  // 9:45 would run into the 10:00 appointment.
  ASSERT_GE(times.size(), 2u);
  // The 9:00 appointment ends at 9:30, and a 30-minute slot from there ends exactly at 10:00;
  // touching the next appointment is allowed.
  EXPECT_EQ(times[0], timeText(9, 30));
  EXPECT_EQ(times[1], timeText(10, 15));
  // A start at 11:45 would end at 12:15, past the morning hours.
  EXPECT_EQ(std::find(times.begin(), times.end(), timeText(11, 45)), times.end());
}

// A changed date starts a new build, also while one runs; the table shows
// only the last date's slots. The chosen row fills the form.
TEST(AvailableTimes, AChangedDateRebuildsAndTheChosenRowFillsTheForm) {
  DocumentHarness d;
  addSchedulePractice(d);
  // Steps of 900 seconds are 15 minutes, so the twelve appointments fill 9:00 to 12:00 and keep
  // Friday's build running for more than one idle call.
  for (int n = 0; n < 12; ++n) addAppointment(d, "111111", kFriday, at(9, 0) + n * 900, 15);
  addAppointment(d, "111111", kMonday, at(9, 0), 15);
  auto* doc = openProbe(d, "111111", kFriday, "15");
  std::vector<std::string> friday, monday;
  pick(d, [&](AvailableTimesDialog* picker) {
    // One idle call starts the work but does not finish it, so the date changes in the middle of a
    // build.
    Qel::idle();
    EXPECT_TRUE(picker->isBuilding());
    picker->dateEdit->setWindowLong(kMonday);
    Event changed(0, 0, 0);
    picker->dateChanged(changed);
    monday = offeredTimes(picker);
    clickRow(picker, 1);
    post(picker, LookUp::kCommandOk);
  });
  ASSERT_GE(monday.size(), 2u);
  // Monday's only appointment covers 9:00 to 9:15. A first slot of 9:15 also proves that no Friday
  // rows remain, as Friday's morning is full.
  EXPECT_EQ(monday[0], timeText(9, 15));
  EXPECT_EQ(DocumentHarness::control(doc, a::kDate)->getWindowLong(), kMonday);
  // Row 1 follows 9:15 by a quarter hour, hence 9:30, less the offset that acceptLookUp removes.
  EXPECT_EQ(DocumentHarness::control(doc, a::kStart)->getWindowLong(), at(9, 30) - 1000000);
  EXPECT_EQ(DocumentHarness::text(doc, a::kMinutes), "15");
  ASSERT_EQ(doc->told.size(), 1u);
  EXPECT_EQ(doc->told[0], 0x47000000L);
}

// OK while the day is still being read only beeps; the clear button
// answers an empty row and Cancel nothing.
TEST(AvailableTimes, OkWaitsForTheBuildAndClearAnswersNoTime) {
  DocumentHarness d;
  addSchedulePractice(d);
  for (int n = 0; n < 12; ++n) addAppointment(d, "111111", kFriday, at(13, 0) + n * 900, 15);
  auto* doc = openProbe(d, "111111", kFriday, "15");
  bool stillOpen = false;
  pick(d, [&](AvailableTimesDialog* picker) {
    Event none(0, 0, 0);
    // No idle call has been made in this callback yet, so the build is still open and the picker
    // must remain the modal window.
    picker->ok(none);
    stillOpen = *Qel::pWinModal() == picker;
    // Called only to finish the build before the clear command; the list is not used.
    offeredTimes(picker);
    post(picker, LookUp::kCommandClear);
  });
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(doc->told.size(), 1u);
  pick(d, [&](AvailableTimesDialog* picker) { post(picker, LookUp::kCommandCancel); });
  EXPECT_EQ(doc->told.size(), 1u);
  // Neither answer wrote a start time: the cleared one carried a blank row, and Cancel did not
  // call acceptLookUp.
  EXPECT_EQ(DocumentHarness::control(doc, a::kStart)->getWindowLong(), 0);
}

// Typing a new length and leaving the field offers the slots for it.
TEST(AvailableTimes, ANewLengthRecomputesTheOfferedSlots) {
  DocumentHarness d;
  addSchedulePractice(d);
  addAppointment(d, "111111", kFriday, at(9, 30), 15);
  openProbe(d, "111111", kFriday, "15");
  std::vector<std::string> fifteen, thirty;
  pick(d, [&](AvailableTimesDialog* picker) {
    fifteen = offeredTimes(picker);
    picker->minutesEdit->setWindowText("30");
    Event left(0, 0, 0);
    // Calls the handler directly, in place of moving the focus out of the field.
    picker->minutesChanged(left);
    thirty = offeredTimes(picker);
    post(picker, LookUp::kCommandCancel);
  });
  ASSERT_GE(fifteen.size(), 2u);
  // With 15 minutes, 9:15 fits because it ends as the 9:30 appointment begins.
  EXPECT_EQ(fifteen[1], timeText(9, 15));
  ASSERT_GE(thirty.size(), 2u);
  EXPECT_EQ(thirty[0], timeText(9, 0));
  // With 30 minutes, 9:15 would run to 9:45 across that appointment, so the slot after 9:00 is
  // 9:45, when it ends.
  EXPECT_EQ(thirty[1], timeText(9, 45));
}
