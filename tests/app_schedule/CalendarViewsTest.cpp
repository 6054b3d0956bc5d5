/*
 * Checks the week, month and multi-doctor schedule views against rows written straight to the test
 * database. The fixture sets up a practice, two patients, the frame's doctor and an own INI file,
 * then opens views that start on Friday, 15 March 2024. Views refresh later, not at once:
 * appointmentsChanged or a day block only marks a refresh as pending, and settle pumps messages
 * until it is done, so cells are read after settle. The week and multi-doctor views are read as
 * rows found by time, the month as cells indexed by day.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/documents/DocumentFind.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/schedule/MonthScheduleWindow.h"
#include "app/schedule/MultiDoctorScheduleWindow.h"
#include "app/schedule/ScheduleBook.h"
#include "app/schedule/WeekScheduleWindow.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_schedule/ScheduleFixture.h"

using namespace kvo::test;

namespace {

const long kFriday = DocumentHarness::day(2024, 3, 15);
// Sunday the 10th starts the week that also holds the Monday, Wednesday and Friday used here, so a
// day's column is its distance from this date.
const long kSunday = DocumentHarness::day(2024, 3, 10);
const long kMonday = DocumentHarness::day(2024, 3, 11);
const long kWednesday = DocumentHarness::day(2024, 3, 13);
// Shown in a row that exists for another column's sake, at a time outside this column's office
// hours.
const char* const kFiller = ". . . . . . . . . . . . .";

// Shared setup and reading helpers for the view tests. The INI path is static state that outlives
// a test, so the constructor points it into the harness's data directory and the destructor sets
// it again.
class CalendarViewsTest : public ::testing::Test {
 protected:
  CalendarViewsTest() {
    IniFile::setPath(String((d.dataDirectory() + "KVO.INI").c_str()));
    practice = addSchedulePractice(d);
    smith = d.addRow(tbl::kPatient, {{col::patient::kSurname, "SMITH"}, {col::patient::kFirstname, "JOHN"}});
    brown = d.addRow(tbl::kPatient, {{col::patient::kSurname, "BROWN"}, {col::patient::kFirstname, "KATE"}});
    // The views take their doctor from the frame, so this must be set before one is opened;
    // captions then read "ABLE, P".
    d.frame().doctor = doctorRecord(practice.able, "ABLE", "111111", "PAT");
    d.frame().doctorHoursRecord(String("111111"), 1);
  }
  ~CalendarViewsTest() override { IniFile::setPath(String()); }

  // Returns the view only after its first refresh, so a test can read cells straight away.
  template <class View>
  View* openView() {
    Record blank;
    auto* w = d.open<View>(blank, 0);
    settle(w);
    return w;
  }
  // Fails the test, without stopping it, if the refresh does not finish.
  void settle(DataDocument* w) {
    EXPECT_TRUE(d.gui().pumpUntil([w] { return !w->refreshPending(); }));
  }
  static std::vector<Record> shownRows(Vue& display) {
    std::vector<Record> rows;
    for (Record r = display.goBeg(); !r.isBlank();) {
      rows.push_back(r);
      int one = 1;
      // The step count comes back through one; zero ends the walk at the last row.
      r = display.goOffSet(r, one, 0);
      if (one == 0) break;
    }
    return rows;
  }
  // Finds the row whose column 4 holds the time as decimal text. A missing row gives "(no row)",
  // which keeps it apart from a row whose cell is empty.
  static std::string cell(Vue& display, long time, int field) {
    for (Record r : shownRows(display)) {
      if (DocumentHarness::str(r, 4) == std::to_string(time)) return DocumentHarness::str(r, field);
    }
    return "(no row)";
  }
  static std::string caption(DataDocument* w) { return w->pDialog()->getWindowText().pText(); }
  // Answers the next box with OK after putting text into its answer field.
  void answerWithText(const char* text) {
    // Must be called before the action that opens the box. The text pointer is kept until then, so
    // it has to outlive this call, as string literals do. Recording the title lets a test count
    // the boxes shown.
    d.gui().answerModal([this, text](Window* w) {
      titles.push_back(w->getWindowText().pText());
      auto* box = static_cast<Message*>(w);
      if (box->pWinAnswer1) box->pWinAnswer1->setWindowText(text);
      PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(Message::kCommandOk, 0), 0);
    });
  }
  // Providers go into consecutive columns from kDoctor1, so an empty string leaves a gap at its
  // position. The code also serves as description, and the new row's key is returned.
  std::string addGroup(const char* code, std::vector<const char*> providers) {
    std::vector<std::pair<int, std::string>> values{{col::schedgrp::kCode, code},
                                                    {col::schedgrp::kDescriptio, code}};
    for (std::size_t n = 0; n < providers.size(); ++n) {
      values.push_back({col::schedgrp::kDoctor1 + static_cast<int>(n), providers[n]});
    }
    return d.addRow(tbl::kSchedgrp, values);
  }
  // Reads the group key back from the INI file itself, not from a view's memory.
  static std::string remembered() {
    return String("Schedule", "GroupOdometer", "", IniFile::path().pText()).pText();
  }

  // Declared first, so it is built before the members filled from it and destroyed after them.
  DocumentHarness d;
  SchedulePractice practice;
  std::string smith, brown;
  std::vector<std::string> titles;
};

// Covers what a week cell can hold: appointments, a day block, both together, filler or nothing.
TEST_F(CalendarViewsTest, TheWeekShowsEachDaysAppointmentsBlockTextAndFiller) {
  blockDay(d, "111111", kWednesday);
  addAppointment(d, "111111", kMonday, at(9, 0), 30, smith);
  addAppointment(d, "111111", kMonday, at(9, 0), 15, brown);
  addAppointment(d, "111111", kWednesday, at(9, 15), 30, smith);
  // An appointment without a patient shows as "Blocked". At 7:00 it is before office hours, so it
  // also adds a row to the grid.
  addAppointment(d, "111111", kFriday, at(7, 0), 15, "");
  addAppointment(d, "111111", kFriday + 7, at(10, 0), 15, smith);
  auto* week = openView<WeekScheduleWindow>();
  EXPECT_EQ(week->sunday(), kSunday);
  EXPECT_EQ(caption(week), "Schedule Weekly - ABLE, P");
  Vue& v = week->displayView;
  // Text columns run from Sunday at 0, so Monday is 1, Wednesday 3, Thursday 4 and Friday 5.
  const int text = WeekScheduleWindow::kFirstText;
  // Both appointments start at 9:00 and are joined in one cell, each led by its length.
  EXPECT_EQ(cell(v, at(9, 0), text + 1), "30: S, J: 15: B, K");
  // The 30-minute appointment reaches into the 9:15 row, where it stands without its length; the
  // 15-minute one has ended.
  EXPECT_EQ(cell(v, at(9, 15), text + 1), "S, J");
  EXPECT_EQ(cell(v, at(9, 0), text + 3), "Day Block");
  EXPECT_EQ(cell(v, at(9, 15), text + 3), "Day Block: 30: S, J");
  EXPECT_EQ(cell(v, at(9, 0), text + 0), kFiller) << "no hours on Sunday";
  EXPECT_EQ(cell(v, at(7, 0), text + 5), "Blocked");
  EXPECT_EQ(cell(v, at(7, 0), text + 4), kFiller);
  EXPECT_EQ(cell(v, at(10, 0), text + 5), "") << "next week's appointment is not shown";
  // 9:00-12:00 and 13:00-17:00 in quarter hours, and the early row.
  EXPECT_EQ(shownRows(v).size(), 12u + 16u + 1u);
  // The key columns run parallel to the text columns, so the same day offset finds the key behind
  // Monday's text.
  EXPECT_NE(cell(v, at(9, 0), WeekScheduleWindow::kFirstKey + 1), "");
}

// The appointment is added after the view opened, so it can appear only through the refresh.
TEST_F(CalendarViewsTest, TheWeekRefreshesOnlyForAChangeInsideIt) {
  auto* week = openView<WeekScheduleWindow>();
  addAppointment(d, "111111", kMonday, at(10, 0), 15, smith);
  // These are Saturday the 9th, one day before the week, and Saturday the 16th, its last day, so
  // both edges are tested. The second call passes the day as the second argument, which must count
  // as well.
  Date outside(kSunday - 1), none, inside(kSunday + 6);
  week->appointmentsChanged(outside, none);
  EXPECT_FALSE(week->refreshPending());
  week->appointmentsChanged(none, inside);
  EXPECT_TRUE(week->refreshPending());
  settle(week);
  EXPECT_EQ(cell(week->displayView, at(10, 0), WeekScheduleWindow::kFirstText + 1), "15: S, J");
}

TEST_F(CalendarViewsTest, TheMonthCountsAppointmentsAndBooksSlots) {
  addAppointment(d, "111111", kMonday, at(9, 0), 45, smith);
  addAppointment(d, "111111", kMonday, at(9, 15), 15, brown);
  addAppointment(d, "111111", kMonday, at(7, 0), 15, smith);
  blockDay(d, "111111", kWednesday);
  auto* month = openView<MonthScheduleWindow>();
  EXPECT_EQ(caption(month), "Schedule Monthly - ABLE, P");
  // Cells are indexed by day of the month, with index 0 left over: 31 days make 32 cells.
  ASSERT_EQ(month->cells.size(), 32u);
  const auto& monday = month->cells[11];
  // The 7:00 appointment counts here although it lies outside the hours and has no slot.
  EXPECT_EQ(monday.count, 3);
  // Seven office hours in quarters give 28 slots.
  EXPECT_EQ(monday.slotCount(), 28);
  EXPECT_EQ(monday.units, 28);
  // Slots 0 to 2 are 9:00, 9:15 and 9:30. The 45-minute appointment takes all three and the
  // 15-minute one only the second, giving 1, 2, 1.
  EXPECT_EQ(monday.slotBookings[0], 1);
  EXPECT_EQ(monday.slotBookings[1], 2);
  EXPECT_EQ(monday.slotBookings[2], 1);
  EXPECT_EQ(month->cells[13].text, "Day Block");
  EXPECT_EQ(month->cells[10].slotCount(), 0) << "no hours on Sunday";
  // A change on another day of the month gathers that day again only.
  addAppointment(d, "111111", kFriday, at(9, 0), 15, smith);
  // The 15th plus 30 days is 14 April, outside the month shown.
  Date friday(kFriday), none, april(kFriday + 30);
  month->appointmentsChanged(april, none);
  EXPECT_FALSE(month->refreshPending());
  month->appointmentsChanged(friday, none);
  EXPECT_TRUE(month->refreshPending());
  settle(month);
  EXPECT_EQ(month->cells[15].count, 1);
  EXPECT_EQ(month->cells[11].count, 3);
}

// Follows one block through the table, the month's cell and button, the other open views and the
// booking check, then takes it back.
TEST_F(CalendarViewsTest, BlockingADayWritesItsRowTellsTheViewsAndTheEngineRefusesIt) {
  auto* month = openView<MonthScheduleWindow>();
  Record blank;
  // The probes stand in for other open views on the same day and log each change they are told of
  // in told.
  auto* week = d.open<ScheduleViewProbe>(1054, blank, kFriday, Record());
  auto* summary = d.open<ScheduleViewProbe>(1049, blank, kFriday, Record());
  // The answer is queued first because toggleDayBlock asks for the text in a modal box.
  answerWithText("Staff meeting");
  Event click;
  month->toggleDayBlock(click);
  std::vector<Record> rows = d.rows(tbl::kDoctbloc);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(rows[0], col::doctbloc::kDoctor), "111111");
  EXPECT_EQ(rows[0].getLong(col::doctbloc::kDate), kFriday);
  EXPECT_EQ(DocumentHarness::str(rows[0], col::doctbloc::kText), "Staff meeting");
  EXPECT_EQ(month->cells[15].text, "Staff meeting");
  EXPECT_EQ(std::string(month->blockButton->getWindowText().pText()), "Unblk.");
  ASSERT_EQ(week->told.size(), 1u);
  EXPECT_EQ(week->told[0].first, kFriday);
  EXPECT_EQ(summary->told.size(), 1u);
  ScheduleBook book;
  // At 10:00 the doctor is in office hours and has no appointment, so only the day block can make
  // this 0; the same call gives 1 once the block is gone.
  EXPECT_EQ(book.isSlotFreeForAppointment(String(), String("111111"), Date(kFriday), String(timeText(10, 0).c_str()), 15),
            0);

  // Unblocking asks for confirmation instead of a text, so a Yes is queued for the second toggle.
  d.answer(Message::kAnswerYes);
  month->toggleDayBlock(click);
  EXPECT_TRUE(d.rows(tbl::kDoctbloc).empty());
  EXPECT_EQ(month->cells[15].text, "");
  EXPECT_EQ(std::string(month->blockButton->getWindowText().pText()), "Blk.");
  EXPECT_EQ(book.isSlotFreeForAppointment(String(), String("111111"), Date(kFriday), String(timeText(10, 0).c_str()), 15),
            1);
}

TEST_F(CalendarViewsTest, AnEmptyBlockTextBlocksAsDayBlockAndNoDoctorBlocksNothing) {
  auto* month = openView<MonthScheduleWindow>();
  answerWithText("");
  Event click;
  month->toggleDayBlock(click);
  std::vector<Record> rows = d.rows(tbl::kDoctbloc);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(rows[0], col::doctbloc::kText), "Day Block");
  EXPECT_EQ(month->cells[15].text, "Day Block");

  Record noDoctor;
  // Friday is already blocked, so a toggle that went ahead would remove the row. That the row
  // stays and no second title is recorded shows that it stopped before doing anything.
  month->shownDoctor = noDoctor;
  month->toggleDayBlock(click);
  EXPECT_EQ(d.rows(tbl::kDoctbloc).size(), 1u);
  EXPECT_TRUE(titles.size() == 1u) << "no box is shown without a doctor";
}

TEST_F(CalendarViewsTest, TheMonthStepsByMonthAndYearKeepingTheDayInTheMonth) {
  auto* month = openView<MonthScheduleWindow>();
  month->dateEdit->setWindowLong(DocumentHarness::day(2024, 1, 31));
  settle(month);
  EXPECT_EQ(month->cells.size(), 32u);
  const long jan31 = DocumentHarness::day(2024, 1, 31);
  // Day cells are 62 wide and 48 high from an origin of 4, so this point (200, 206) lies in column
  // 3 of row 4, both from zero. That is position 31; with the 1st in column 1, it is the 31st.
  EXPECT_EQ(month->dayAtPoint(Point(4 + 62 * 3 + 10, 4 + 48 * 4 + 10)), 31) << "the 1st of January 2024 is a Monday";
  // The first cell is the Sunday before the 1st and belongs to no day, hence 0.
  EXPECT_EQ(month->dayAtPoint(Point(4 + 10, 4 + 10)), 0);
  EXPECT_EQ(month->scheduleDate().dayNumber, jan31);
}

// Starts with no group in the table, so opening the view has to create one and store its key in
// the INI file.
TEST_F(CalendarViewsTest, TheFirstMultiDoctorOpeningMakesTheDefaultGroupAndRemembersIt) {
  auto* multi = openView<MultiDoctorScheduleWindow>();
  std::vector<Record> groups = d.rows(tbl::kSchedgrp);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(groups[0], col::schedgrp::kCode), "DEFAULT");
  EXPECT_EQ(DocumentHarness::str(groups[0], col::schedgrp::kDescriptio), "This is default group");
  EXPECT_EQ(remembered(), DocumentHarness::str(groups[0], col::schedgrp::kKey));
  EXPECT_EQ(caption(multi), "Schedule Multi-Doctor");
  EXPECT_TRUE(shownRows(multi->displayView).empty());
}

TEST_F(CalendarViewsTest, TheGroupsDoctorsStandSideBySideOnTheSmallestStep) {
  // The empty third entry leaves column 2 without a doctor, while 444444 stays in column 3.
  addGroup("A", {"111111", "222222", "", "444444"});
  blockDay(d, "444444", kFriday);
  // Runs from 9:05 to 9:20, off the ten-minute grid, so it shows in the 9:00 row with its length
  // and in the 9:10 row without.
  addAppointment(d, "111111", kFriday, at(9, 5), 15, smith);
  addAppointment(d, "111111", kFriday, at(7, 0), 15, brown);
  addAppointment(d, "444444", kFriday, at(9, 0), 15, smith);
  auto* multi = openView<MultiDoctorScheduleWindow>();
  Vue& v = multi->displayView;
  const int text = MultiDoctorScheduleWindow::kFirstText;
  EXPECT_EQ(cell(v, at(9, 0), text + 0), "15: S, J");
  EXPECT_EQ(cell(v, at(9, 10), text + 0), "S, J");
  EXPECT_EQ(cell(v, at(9, 10), text + 1), "");
  // The appointment of 444444 ends at 9:15, so the 9:20 row holds only the block text.
  EXPECT_EQ(cell(v, at(9, 20), text + 3), "Day Block");
  EXPECT_EQ(cell(v, at(9, 0), text + 3), "Day Block: 15: S, J");
  EXPECT_EQ(cell(v, at(9, 10), text + 3), "Day Block: S, J");
  EXPECT_EQ(cell(v, at(7, 0), text + 0), "15: B, K");
  // The 7:00 row exists for the first doctor's early appointment; the second doctor has no hours
  // then and gets filler.
  EXPECT_EQ(cell(v, at(7, 0), text + 1), kFiller);
  EXPECT_EQ(cell(v, at(9, 0), text + 2), "") << "a column without a doctor stays empty";
  // 9:00-12:00 and 13:00-17:00 in ten-minute rows, and the two rows of
  // the early appointment.
  EXPECT_EQ(shownRows(v).size(), 18u + 24u + 2u);

  addAppointment(d, "222222", kFriday, at(10, 0), 10, brown);
  Date other(kFriday + 1), none, shown(kFriday);
  multi->appointmentsChanged(other, none);
  EXPECT_FALSE(multi->refreshPending());
  multi->appointmentsChanged(shown, none);
  EXPECT_TRUE(multi->refreshPending());
  settle(multi);
  EXPECT_EQ(cell(v, at(10, 0), text + 1), "10: B, K");
}

// Two orders are at work: the fallback takes the lowest key, while stepping follows the code.
// Adding B before A makes them differ.
TEST_F(CalendarViewsTest, ARememberedGroupPastTheLastFallsBackToTheFirstAndTheStepperWalksByCode) {
  const std::string b = addGroup("B", {"222222"});
  const std::string a = addGroup("A", {"111111"});
  const std::string c = addGroup("C", {"444444"});
  // Written before the view opens, as the remembered group is looked up on opening.
  String::writeProfile("Schedule", "GroupOdometer", "9999999990", IniFile::path().pText());
  auto* multi = openView<MultiDoctorScheduleWindow>();
  EXPECT_EQ(DocumentHarness::str(multi->group, 0), b) << "the first group by key";
  EXPECT_EQ(remembered(), b);
  // From B the next code is C; a further step stays there, and two steps back pass B and reach A.
  multi->stepGroup(1);
  EXPECT_EQ(DocumentHarness::str(multi->group, 0), c);
  multi->stepGroup(1);
  EXPECT_EQ(DocumentHarness::str(multi->group, 0), c) << "no group after the last";
  multi->stepGroup(-1);
  multi->stepGroup(-1);
  EXPECT_EQ(DocumentHarness::str(multi->group, 0), a);
  EXPECT_EQ(remembered(), a);
  // The column's provider is read only after the refresh for the new group.
  settle(multi);
  EXPECT_EQ(multi->columnProvider(0).pText(), std::string("111111"));
}

}  // namespace

namespace {

// Uses the real week and multi-doctor views, opened before the block, so the change must reach
// them while they are open.
TEST_F(CalendarViewsTest, ADayBlockedInTheMonthShowsInTheOpenWeekAndMultiDoctorViews) {
  addGroup("A", {"111111"});
  auto* week = openView<WeekScheduleWindow>();
  auto* multi = openView<MultiDoctorScheduleWindow>();
  auto* month = openView<MonthScheduleWindow>();
  ASSERT_EQ(month->scheduleDate().dayNumber, kFriday);
  EXPECT_EQ(cell(week->displayView, at(9, 0), WeekScheduleWindow::kFirstText + 5), "");
  answerWithText("Day Block");
  Event click;
  month->toggleDayBlock(click);
  EXPECT_TRUE(week->refreshPending());
  EXPECT_TRUE(multi->refreshPending());
  settle(week);
  settle(multi);
  // Friday is column 5 of the week, while the group's only doctor stands in column 0 of the
  // multi-doctor view.
  EXPECT_EQ(cell(week->displayView, at(9, 0), WeekScheduleWindow::kFirstText + 5), "Day Block");
  EXPECT_EQ(cell(multi->displayView, at(9, 0), MultiDoctorScheduleWindow::kFirstText), "Day Block");
}

}  // namespace

namespace {

// Changes the stored group row itself, so the choice holds for whoever opens that group.
TEST_F(CalendarViewsTest, PickingAColumnsDoctorWritesTheGroupForEverybody) {
  const std::string key = addGroup("A", {"111111"});
  auto* multi = openView<MultiDoctorScheduleWindow>();
  ASSERT_NE(multi->headerEdit(3), nullptr);
  EXPECT_EQ(std::string(multi->headerEdit(0)->getWindowText().pText()), "ABLE, P");
  // acceptLookUp is given no column, so the focused header edit decides which one receives the
  // doctor.
  multi->headerEdit(3)->setFocus();
  Record chosen;
  // The chosen row carries the doctor's key in 3, surname in 4, first name in 5 and provider code
  // in 7; the header shows surname and initial, the group stores the code.
  chosen.setString(String(practice.carr.c_str()), 3);
  chosen.setString(String("CARR"), 4);
  chosen.setString(String("PAT"), 5);
  chosen.setString(String("444444"), 7);
  multi->acceptLookUp(0x13000000L, chosen);
  EXPECT_EQ(std::string(multi->headerEdit(3)->getWindowText().pText()), "CARR, P");
  std::vector<Record> groups = d.rows(tbl::kSchedgrp);
  ASSERT_EQ(groups.size(), 1u);
  // Header 3 counts from zero and maps to kDoctor4; the doctor in the first column must be kept.
  EXPECT_EQ(DocumentHarness::str(groups[0], col::schedgrp::kDoctor4), "444444");
  EXPECT_EQ(DocumentHarness::str(groups[0], col::schedgrp::kDoctor1), "111111");
  settle(multi);
  EXPECT_EQ(cell(multi->displayView, at(9, 0), MultiDoctorScheduleWindow::kFirstText + 3), "")
      << "the new doctor's office hours";
  EXPECT_EQ(cell(multi->displayView, at(9, 0), MultiDoctorScheduleWindow::kFirstText + 4), "");
  // A column without a doctor is empty too, as column 4 shows, so the provider is checked as well.
  EXPECT_EQ(multi->columnProvider(3).pText(), std::string("444444"));
}

}  // namespace
