/*
 * Runs the summary and detailed daily schedule windows against test tables, a simulated message
 * loop and a clock the tests move by hand. Every test starts from a fixture holding a practice,
 * one patient and ABLE as the logged-on doctor. Tests add rows, open a view, drive it through its
 * controls, window messages or direct calls, and then read captions, edit fields and grid records.
 * The summary rebuilds its rows while messages are pumped, so a test settles it before reading
 * them. Views also pass dates and doctors to one another, which is why the order of opening
 * matters in several tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documents/DocumentFind.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/schedule/DailyScheduleDetailWindow.h"
#include "app/schedule/AppointmentLayout.h"
#include "app/schedule/DailyScheduleSummaryWindow.h"
#include "app/schedule/PatientScheduleDoc.h"
#include "app/schedule/SlotRowLayout.h"
#include "framework/core/Elements.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "framework/ui/NotePad.h"
#include "framework/ui/Table.h"
#include "framework/ui/Note.h"
#include "schema/Columns.h"
#include "tests/app_schedule/ScheduleFixture.h"
#include "tests/docharness/Legibility.h"

using namespace kvo::test;

namespace {

namespace s = slotview;

// Day numbers count single days, so the tests reach neighbouring dates by adding: kMonday + 1 is
// Tuesday, 19 March.
const long kFriday = DocumentHarness::day(2024, 3, 15);
const long kMonday = DocumentHarness::day(2024, 3, 18);

// The harness d is declared ahead of the other members, so it is built before them and destroyed
// after them.
class DailyScheduleViewsTest : public ::testing::Test {
 protected:
  // The logged-on doctor has to be in the frame before a test opens a view, because a view that
  // finds no other view open starts with that doctor.
  DailyScheduleViewsTest() {
    practice = addSchedulePractice(d);
    patient = d.addRow(tbl::kPatient, {{col::patient::kSurname, "SMITH"},
                                       {col::patient::kFirstname, "JOHN"},
                                       {col::patient::kObecresp, "50"}});
    d.frame().doctor = doctorRecord(practice.able, "ABLE", "111111");
    // The log-on reads the doctor's hours.
    d.frame().doctorHoursRecord(String("111111"), 1);
  }

  // This hides the function of the same name in kvo::test, so the call inside must be qualified:
  // an unqualified one would find only this three-argument version. The fixed first name "PAT" is
  // where the "P" in captions such as "ABLE, P" comes from.
  static Record doctorRecord(const std::string& key, const char* surname, const char* provider) {
    return kvo::test::doctorRecord(key, surname, provider, "PAT");
  }

  // Returns only after the first refresh is over, so the caller can read rows and totals at once.
  DailyScheduleSummaryWindow* openSummary() {
    Record blank;
    auto* w = d.open<DailyScheduleSummaryWindow>(blank, 0);
    settle(w);
    return w;
  }
  DailyScheduleDetailWindow* openDetail() {
    Record blank;
    return d.open<DailyScheduleDetailWindow>(blank, 0);
  }
  // A refresh that does not finish is recorded as a failure but does not stop the test, so the
  // checks after it still run. The window must stay open during the wait, as the condition keeps
  // only its pointer.
  void settle(DailyScheduleSummaryWindow* w) {
    EXPECT_TRUE(d.gui().pumpUntil([w] { return !w->refreshPending(); }));
  }
  static std::string caption(DataDocument* w) { return w->pDialog()->getWindowText().pText(); }
  // A null window gives an empty string, so a missing control shows up as a failed comparison and
  // not as a crash.
  static std::string text(Window* w) { return w ? w->getWindowText().pText() : std::string(); }

  // The display rows of the summary, as the grid shows them.
  static std::vector<Record> shownRows(DailyScheduleSummaryWindow* w) {
    std::vector<Record> rows;
    for (Record r = w->displayView.goBeg(); !r.isBlank();) {
      rows.push_back(r);
      // The step count is passed in as 1 and is read again after the call: 0 means there was no
      // further row to move to. It has to be set anew on each pass, and the check keeps the walk
      // from going on at the last row.
      int one = 1;
      r = w->displayView.goOffSet(r, one, 0);
      if (one == 0) break;
    }
    return rows;
  }
  // Compares times as decimal text and gives a blank record if no row starts at that time, so a
  // missing row makes the field checks in the caller fail.
  static Record rowAt(DailyScheduleSummaryWindow* w, long time) {
    for (Record r : shownRows(w)) {
      if (DocumentHarness::str(r, s::kTime) == std::to_string(time)) return r;
    }
    return Record();
  }

  // A mouse button on the stepper, x pixels from its left edge, as the
  // system sends it to the form.
  static void press(DailyScheduleWindow* w, UINT message, int x) {
    Point at(x, 8);
    // Adds the offset of each window between the stepper and the form, since the message goes to
    // the form and needs the form's coordinates. With the stepper at x 200 inside a panel at x 10,
    // an x of 30 becomes 240. A negative x gives a point to the left of the stepper.
    for (Window* p = w->stepper; p && p != w->pDialog(); p = p->pParent) {
      const Rect r = p->getWindowRect();
      at.x += r.x;
      at.y += r.y;
    }
    // The wParam of a mouse message names the buttons that are down, so a release carries 0, while
    // a move sent from here counts as a drag with the left button held.
    GuiHarness::send(w->pDialog()->hWnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                     MAKELPARAM(at.x, at.y));
  }

  // Must be called before the click that opens the pad, because the answer is queued for the next
  // modal window. The typed text replaces what the pad held, and Escape closes the pad with the
  // text kept. Only the pointer is stored, so the string must live until the pad has opened;
  // literals do.
  void typeInNextPad(const char* typed) {
    d.gui().answerModal([typed](Window* w) {
      auto* pad = static_cast<NotePad*>(w);
      pad->pWinNote->setWindowText(typed);
      pad->pWinNote->setFocus();
      GuiHarness::key(pad->pWinNote->hWnd, VK_ESCAPE);
    });
  }

  DocumentHarness d;
  SchedulePractice practice;
  std::string patient;
};

TEST_F(DailyScheduleViewsTest, ANewViewShowsTodayAndTheLoggedOnDoctor) {
  auto* summary = openSummary();
  EXPECT_EQ(summary->scheduleDate().dayNumber, kFriday);
  EXPECT_EQ(DocumentHarness::str(summary->doctor, logondoctor::kProvider), "111111");
  EXPECT_EQ(caption(summary), "Daily Schedule List (Summary) - ABLE, P");
  EXPECT_EQ(text(summary->doctorEdit), "ABLE, P");
  // Opening a view also runs the exchange with other views, and this global must be back at 0 when
  // that is over.
  EXPECT_EQ(Qel::onSchedSync, 0);
}

TEST_F(DailyScheduleViewsTest, ASecondViewTakesTheOpenViewsDateAndDoctorAndTheyFollowEachOther) {
  auto* summary = openSummary();
  summary->dateEdit->setWindowLong(kMonday);
  Record chosen;
  // In a chosen doctor's record, position 3 holds the key, 4 the surname, 5 the first name and 7
  // the provider number.
  chosen.setString(String(practice.carr.c_str()), 3);
  chosen.setString(String("CARR"), 4);
  chosen.setString(String("PAT"), 5);
  chosen.setString(String("444444"), 7);
  summary->acceptLookUp(0x13000000L, chosen);
  settle(summary);
  // The frame still holds ABLE here, so CARR in the new view's caption can only have come from the
  // open summary.
  auto* detail = openDetail();
  EXPECT_EQ(detail->scheduleDate().dayNumber, kMonday);
  EXPECT_EQ(DocumentHarness::str(detail->doctor, logondoctor::kProvider), "444444");
  EXPECT_EQ(caption(detail), "Daily Schedule List (Detailed) - CARR, P");

  detail->dateEdit->setWindowLong(kMonday + 1);
  // Checked without pumping messages: the other view takes the new date during the call itself.
  // Only its rows may come later, hence the settle below.
  EXPECT_EQ(summary->scheduleDate().dayNumber, kMonday + 1);
  EXPECT_EQ(Qel::onSchedSync, 0);
  settle(summary);

  Record baker = doctorRecord(practice.baker, "BAKER", "222222");
  // The frame's doctor is replaced first, since doctorChanged takes the new doctor from there and
  // then passes it on to the summary.
  d.frame().doctor = baker;
  detail->doctorChanged();
  EXPECT_EQ(DocumentHarness::str(summary->doctor, logondoctor::kProvider), "222222");
  EXPECT_EQ(caption(summary), "Daily Schedule List (Summary) - BAKER, P");
  EXPECT_EQ(Qel::onSchedSync, 0);
}

TEST_F(DailyScheduleViewsTest, ANewViewAsksTheOpenViewsInItsOwnOrder) {
  Record blank;
  // This probe is opened first and has the lower type number, yet the detailed view takes Monday
  // and BAKER from the other one. Neither the order of opening nor the number decides.
  d.open<ScheduleViewProbe>(1051, blank, kMonday + 2, doctorRecord(practice.carr, "CARR", "444444"));
  d.open<ScheduleViewProbe>(1054, blank, kMonday, doctorRecord(practice.baker, "BAKER", "222222"));
  // The detailed view asks the weekly view before the multi-doctor view.
  auto* detail = openDetail();
  EXPECT_EQ(detail->scheduleDate().dayNumber, kMonday);
  EXPECT_EQ(caption(detail), "Daily Schedule List (Detailed) - BAKER, P");
  // The first view found gives both values; its empty doctor is not taken.
  d.open<ScheduleViewProbe>(1050, blank, kMonday + 1, Record());
  auto* summary = openSummary();
  EXPECT_EQ(summary->scheduleDate().dayNumber, kMonday + 1);
  // No doctor is shown at all: once the first view has answered, the summary turns neither to
  // BAKER in the detailed view nor to the logged-on ABLE.
  EXPECT_EQ(caption(summary), "Daily Schedule List (Summary)");
  EXPECT_EQ(detail->scheduleDate().dayNumber, kMonday + 1) << "the summary's new date reached the detailed view";
  // The date was passed on but the missing doctor was not, so the detailed view keeps BAKER.
  EXPECT_EQ(caption(detail), "Daily Schedule List (Detailed) - BAKER, P");
  Record noSurname;
  noSurname.setString(String(practice.adams.c_str()), 3);
  noSurname.setString(String("100000"), 7);
  detail->acceptLookUp(0x13000000L, noSurname);
  // Without a surname the caption loses the separator along with the name, although the record has
  // a key and a provider number.
  EXPECT_EQ(caption(detail), "Daily Schedule List (Detailed)");
  EXPECT_EQ(text(detail->doctorEdit), "");
}

TEST_F(DailyScheduleViewsTest, TheViewInFrontFinishesItsRefreshFirst) {
  // Steps of 900 seconds place the twelve appointments a quarter hour apart, from 9:00 to 11:45,
  // so no two share a row.
  for (int n = 0; n < 12; ++n) addAppointment(d, "111111", kFriday, at(9, 0) + n * 900, 15, patient);
  Record blank;
  auto* behind = d.open<DailyScheduleSummaryWindow>(blank, 0);
  auto* front = d.open<DailyScheduleSummaryWindow>(blank, 0);
  ASSERT_EQ(activeDocument(), front);
  // Both views must be idle before the changes are announced, so that the refreshes compared below
  // start from the same point.
  settle(front);
  settle(behind);
  Date shown(kFriday), none;
  // The view behind is told first, so being told earlier cannot be what lets the front view finish
  // first.
  behind->appointmentsChanged(shown, none);
  front->appointmentsChanged(shown, none);
  ASSERT_TRUE(d.gui().pumpUntil([front] { return !front->refreshPending(); }));
  // Pumping stopped as soon as the front view was done, which leaves the other one caught with
  // work still to do.
  EXPECT_TRUE(behind->refreshPending());
  settle(behind);
  EXPECT_EQ(text(behind->appointmentsEdit), "12");
}

TEST_F(DailyScheduleViewsTest, TheSummaryBuildsTheDaysRowsWithCountsAndNames) {
  // The 45 minutes from 9:00 fill three quarter-hour rows, and the second appointment shares the
  // first of them. The 9:00 row therefore holds 15 + 15 = 30 minutes, 15 more than its slot.
  addAppointment(d, "111111", kFriday, at(9, 0), 45, patient);
  addAppointment(d, "111111", kFriday, at(9, 0), 15, patient);
  addAppointment(d, "111111", kFriday, at(7, 0), 15, "");
  // An appointment on another day, which must not enter the rows or the totals.
  addAppointment(d, "111111", kMonday, at(9, 0), 15, patient);
  auto* summary = openSummary();
  const std::vector<Record> rows = shownRows(summary);
  // 9:00-12:00 and 13:00-17:00 in quarter hours, and the early appointment.
  EXPECT_EQ(rows.size(), 12u + 16u + 1u);
  Record nine = rowAt(summary, at(9, 0));
  EXPECT_EQ(DocumentHarness::str(nine, s::kCount), "2");
  EXPECT_EQ(DocumentHarness::str(nine, s::kMinutes), "30");
  EXPECT_EQ(DocumentHarness::str(nine, s::kBeyond), "15");
  EXPECT_EQ(DocumentHarness::str(nine, s::field(0, s::kEntryLength)), "45");
  EXPECT_EQ(DocumentHarness::str(nine, s::field(0, s::kEntryName)), "SMITH, J");
  EXPECT_EQ(DocumentHarness::str(nine, s::field(0, s::kEntryEligibility)), "50");
  Record quarterPast = rowAt(summary, at(9, 15));
  EXPECT_EQ(DocumentHarness::str(quarterPast, s::kCount), "1");
  // An appointment counts in each row it covers, but its details stand only in the row where it
  // starts.
  EXPECT_EQ(DocumentHarness::str(quarterPast, s::field(0, s::kEntryLength)), "");
  Record early = rowAt(summary, at(7, 0));
  // An appointment stored without a patient shows this word in place of a name.
  EXPECT_EQ(DocumentHarness::str(early, s::field(0, s::kEntryName)), "Blocked");
  EXPECT_EQ(text(summary->appointmentsEdit), "3");
  // The sum of the appointments' lengths, 45 + 15 + 15; the part beyond the slots is the extra 15
  // minutes at 9:00.
  EXPECT_EQ(text(summary->bookedEdit), "75");
  EXPECT_EQ(text(summary->overbookedEdit), "15");
}

// A long surname with a long reason, as the office books them every day,
// shows whole in its cell.
TEST_F(DailyScheduleViewsTest, TheSummaryShowsALongNameWithALongReasonWhole) {
  const std::string henderson = d.addRow(tbl::kPatient, {{col::patient::kSurname, "HENDERSON"},
                                                         {col::patient::kFirstname, "MARGARET"}});
  addAppointment(d, "111111", kFriday, at(9, 0), 15, henderson, "PRESCRIPTION RENEWAL");
  // The size is set before the view opens, because whether a text fits its cell depends on it.
  d.placeForPicture("KVO window", 0, 0, 1024, 768);
  auto* summary = openSummary();
  Record nine = rowAt(summary, at(9, 0));
  EXPECT_EQ(DocumentHarness::str(nine, s::field(0, s::kEntryName)),
            "HENDERSON, M : PRESCRIPTION RENEWAL");
  // Comparing with an empty list, and not just asking whether the list is empty, makes a failure
  // print the faults found.
  EXPECT_EQ(Legibility(summary->pDialog()).faults(), std::vector<std::string>{});
}

TEST_F(DailyScheduleViewsTest, AChangedAppointmentOnTheShownDayUpdatesTheRowsInPlace) {
  auto* summary = openSummary();
  const std::vector<Record> before = shownRows(summary);
  // The row goes straight into the table, so the open view knows nothing of it until
  // appointmentsChanged is called.
  addAppointment(d, "111111", kFriday, at(10, 0), 15, patient);
  Date other(kMonday), shown(kFriday), blank;
  // The two dates are those before and after a change. A change that touches only Monday must not
  // start a refresh of Friday's view.
  summary->appointmentsChanged(other, blank);
  EXPECT_FALSE(summary->refreshPending());
  // A blank first date stands for an appointment that did not exist before; the shown day as the
  // second date is enough to start a refresh.
  summary->appointmentsChanged(blank, shown);
  EXPECT_TRUE(summary->refreshPending());
  settle(summary);
  const std::vector<Record> after = shownRows(summary);
  // Stops the test on a difference, since the loop below uses the same index in both lists.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t n = 0; n < after.size(); ++n) {
    Record now = after[n], then = before[n];
    EXPECT_EQ(DocumentHarness::str(now, s::kKey), DocumentHarness::str(then, s::kKey));
  }
  Record ten = rowAt(summary, at(10, 0));
  EXPECT_EQ(DocumentHarness::str(ten, s::kCount), "1");
}

TEST_F(DailyScheduleViewsTest, ABlockedDayShowsItsTextAndOnlyTheBookedRows) {
  blockDay(d, "111111", kFriday);
  addAppointment(d, "111111", kFriday, at(10, 0), 15, patient);
  auto* summary = openSummary();
  EXPECT_EQ(caption(summary), "Daily Schedule List (Summary) : Day Block - ABLE, P");
  // The same day unblocked would show 28 quarter-hour rows; here only the 10:00 row is left.
  EXPECT_EQ(shownRows(summary).size(), 1u);
}

TEST_F(DailyScheduleViewsTest, TheStepperStepsThroughTheDoctorsWhileHeld) {
  // A second row of Dr. Able's provider number is the same doctor.
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "ABLEX"}, {col::doctor::kProvider, "111111"}});
  auto* detail = openDetail();
  // In name order: ABLE, (ABLEX), ADAMS, BAKER, CARR.
  press(detail, WM_LBUTTONDOWN, 30);
  EXPECT_EQ(DocumentHarness::str(detail->doctor, logondoctor::kSurname), "ADAMS");
  // The first repeat comes 600 ms after the press and the next one 100 ms later, so 599 ms must
  // change nothing and one more must step.
  d.gui().advanceClock(599);
  EXPECT_EQ(DocumentHarness::str(detail->doctor, logondoctor::kSurname), "ADAMS");
  d.gui().advanceClock(1);
  EXPECT_EQ(DocumentHarness::str(detail->doctor, logondoctor::kSurname), "BAKER");
  d.gui().advanceClock(100);
  EXPECT_EQ(DocumentHarness::str(detail->doctor, logondoctor::kSurname), "CARR");
  // CARR is the last doctor: holding on for several more repeat periods neither wraps around to
  // ABLE nor leaves the doctor empty.
  d.gui().advanceClock(300);
  EXPECT_EQ(DocumentHarness::str(detail->doctor, logondoctor::kSurname), "CARR");
  press(detail, WM_LBUTTONUP, 30);
  EXPECT_FALSE(detail->isRepeating());
  press(detail, WM_LBUTTONDOWN, 5);
  press(detail, WM_LBUTTONUP, 5);
  EXPECT_EQ(DocumentHarness::str(detail->doctor, logondoctor::kSurname), "BAKER");
  // Leaving the stepper with the button held stops the repeat too.
  press(detail, WM_LBUTTONDOWN, 5);
  EXPECT_EQ(DocumentHarness::str(detail->doctor, logondoctor::kSurname), "ADAMS");
  press(detail, WM_MOUSEMOVE, -60);
  EXPECT_FALSE(detail->isRepeating());
  // Longer than the first delay of 600 ms, so a repeat still running would have changed the
  // doctor.
  d.gui().advanceClock(1000);
  EXPECT_EQ(DocumentHarness::str(detail->doctor, logondoctor::kSurname), "ADAMS");
  press(detail, WM_LBUTTONDOWN, 30);
  press(detail, WM_LBUTTONUP, 30);
  EXPECT_EQ(caption(detail), "Daily Schedule List (Detailed) - BAKER, P");
}

TEST_F(DailyScheduleViewsTest, ASlotLengthOfZeroOrLessGivesQuarterHourRows) {
  auto* summary = openSummary();
  // Each weekday has ten columns, counted from Sunday as 0, so Friday's group starts 50 columns
  // after Sunday's slot length. In that group, offset 0 is the slot length, 2 the start and 3 the
  // end of the hours.
  const int friday = 5 * 10 + col::docthour::kSunslot;
  for (const char* slot : {"0", "-5"}) {
    SCOPED_TRACE(slot);
    const std::string provider = std::string(*slot == '0' ? "555555" : "666666");
    Record chosen;
    chosen.setString(String(d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "ODD"},
                                                    {col::doctor::kProvider, provider}}).c_str()), 3);
    chosen.setString(String("ODD"), 4);
    chosen.setString(String(provider.c_str()), 7);
    d.addRow(tbl::kDocthour, {{col::docthour::kProvider, provider},
                              {friday, slot},
                              {friday + 2, timeText(9, 0)},
                              {friday + 3, timeText(12, 0)}});
    // The 20 minutes fill the 9:00 row with 15 and leave 5 for the 9:15 row, which shows that the
    // rows really are a quarter hour long. Three hours of them make the 12 rows expected.
    addAppointment(d, provider, kFriday, at(9, 0), 20, patient);
    // Choosing the doctor comes last because it starts the refresh that needs the hours and the
    // appointment added above.
    summary->acceptLookUp(0x13000000L, chosen);
    settle(summary);
    const std::vector<Record> rows = shownRows(summary);
    ASSERT_EQ(rows.size(), 12u);
    Record second = rows[1];
    EXPECT_EQ(DocumentHarness::str(second, s::kTime), std::to_string(at(9, 15)));
    EXPECT_EQ(DocumentHarness::str(second, s::kMinutes), "5");
  }
}

TEST_F(DailyScheduleViewsTest, ADayNoteIsWrittenOncePerDoctorAndDay) {
  auto* detail = openDetail();
  EXPECT_EQ(detail->notesButton->indicia, 0);
  typeInNextPad("Out at noon");
  d.click(detail->notesButton);
  // No answer left over proves that the click did open a pad; otherwise the queued text would go
  // to the next one.
  EXPECT_EQ(d.gui().modalAnswersLeft(), 0);
  typeInNextPad("Out at noon, back at two");
  d.click(detail->notesButton);
  std::vector<Record> notes = d.rows(tbl::kSchednot);
  // The second text must overwrite the first one's row: one doctor and one day have a single note.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(DocumentHarness::str(notes[0], col::schednot::kKey), "9999999999");
  EXPECT_EQ(DocumentHarness::str(notes[0], col::schednot::kDoctor), "111111");
  EXPECT_EQ(notes[0].getLong(col::schednot::kDate), kFriday);
  EXPECT_EQ(DocumentHarness::str(notes[0], col::schednot::kText), "Out at noon, back at two");
  EXPECT_GT(detail->notesButton->indicia, 0);

  detail->dateEdit->setWindowLong(kMonday);
  EXPECT_EQ(detail->notesButton->indicia, 0);
  typeInNextPad("   ");
  d.click(detail->notesButton);
  // A note of spaces only is stored, as the row count below shows, yet the button looks as it does
  // with no note.
  EXPECT_EQ(detail->notesButton->indicia, 0);
  EXPECT_EQ(d.rows(tbl::kSchednot).size(), 2u);
  detail->dateEdit->setWindowLong(kFriday);
  EXPECT_GT(detail->notesButton->indicia, 0);
  EXPECT_EQ(text(detail->noteText), "Out at noon, back at two");
}

TEST_F(DailyScheduleViewsTest, TheDetailedViewListsTheDaysAppointmentsWithTheirStatus) {
  // Added out of time order and joined by another doctor's appointment, so the expected list shows
  // both the sorting by start and the selection by doctor.
  addAppointment(d, "111111", kFriday, at(9, 30), 15, patient);
  addAppointment(d, "111111", kFriday, at(9, 0), 20, patient);
  addAppointment(d, "222222", kFriday, at(9, 0), 20, patient);
  auto* detail = openDetail();
  Vue& grid = detail->gridVue;
  std::vector<std::string> starts;
  for (Record r = grid.goBeg(); !r.isBlank();) {
    starts.push_back(DocumentHarness::str(r, 5));
    int one = 1;
    r = grid.goOffSet(r, one, 0);
    if (one == 0) break;
  }
  EXPECT_EQ(starts, (std::vector<std::string>{timeText(9, 0), timeText(9, 30)}));
}

TEST_F(DailyScheduleViewsTest, PrintingWritesOneRowPerShownRowUnderANewRunNumber) {
  addAppointment(d, "111111", kFriday, at(9, 0), 15, patient);
  for (int n = 0; n < 7; ++n) addAppointment(d, "111111", kFriday, at(10, 0), 15, patient);
  // Leftovers of earlier runs, one dated two weeks back and one dated today. Printing removes the
  // first and must leave the second, which may belong to a report still in use.
  d.addRow(tbl::kRptdump, {{col::rptdump::kRunid, "OLD"}, {col::rptdump::kDate, "20240301"}});
  d.addRow(tbl::kRptdump, {{col::rptdump::kRunid, "TODAY"}, {col::rptdump::kDate, "20240315"}});
  auto* summary = openSummary();
  summary->dateEdit->setWindowLong(kFriday);
  List first = summary->reportRecords();
  List second = summary->reportRecords();
  const std::vector<Object*> a = elementsOf<Object>(first);
  const std::vector<Object*> b = elementsOf<Object>(second);
  auto parameter = [](const std::vector<Object*>& l, int n) { return l[static_cast<std::size_t>(n)]; };
  // The positions read below are 0 and 1 for the dates, 2 for the run number and 6 for the
  // provider, so the length is checked first.
  ASSERT_EQ(a.size(), 7u);
  const std::string run1 = static_cast<String*>(parameter(a, 2))->pText();
  const std::string run2 = static_cast<String*>(parameter(b, 2))->pText();
  EXPECT_NE(run1, run2);
  EXPECT_EQ(static_cast<Long*>(parameter(a, 0))->value, kFriday);
  EXPECT_EQ(static_cast<Long*>(parameter(a, 1))->value, kFriday);
  EXPECT_EQ(std::string(static_cast<String*>(parameter(a, 6))->pText()), "111111");

  const std::size_t shown = shownRows(summary).size();
  std::size_t ofRun1 = 0, ofRun2 = 0, old = 0, today = 0;
  Record ten;
  for (Record& r : d.rows(tbl::kRptdump)) {
    const std::string run = DocumentHarness::str(r, col::rptdump::kRunid);
    if (run == run1) ++ofRun1;
    if (run == run2) ++ofRun2;
    if (run == "OLD") ++old;
    if (run == "TODAY") ++today;
    if (run == run1 && DocumentHarness::str(r, col::rptdump::kSlottime) == timeText(10, 0)) ten = r;
    if (run == run1) {
      EXPECT_EQ(r.getLong(col::rptdump::kDate), kFriday);
    }
  }
  // The first run's rows are still complete after the second run, so each run adds its own set and
  // clears no other run of the same day.
  EXPECT_EQ(ofRun1, shown);
  EXPECT_EQ(ofRun2, shown);
  EXPECT_EQ(old, 0u);
  EXPECT_EQ(today, 1u);
  EXPECT_EQ(DocumentHarness::str(ten, col::rptdump::kSlotcount), "7");
  EXPECT_EQ(DocumentHarness::str(ten, col::rptdump::kName6), "SMITH, J");
  EXPECT_EQ(DocumentHarness::str(ten, col::rptdump::kFor1), "15");
  EXPECT_EQ(DocumentHarness::str(ten, col::rptdump::kEc1), "50");
  EXPECT_EQ(DocumentHarness::str(ten, col::rptdump::kPatkey6), patient);
  EXPECT_EQ(DocumentHarness::str(ten, col::rptdump::kProvider), "111111");
  EXPECT_EQ(DocumentHarness::str(ten, col::rptdump::kDoctorkey), practice.able);
}

TEST_F(DailyScheduleViewsTest, ADoubleClickOpensTheAppointmentOfTheClickedGroupOrBooksOneAtTheRowsTime) {
  addAppointment(d, "111111", kFriday, at(9, 0), 15, patient);
  const std::string second = addAppointment(d, "111111", kFriday, at(9, 0), 15, patient);
  auto* summary = openSummary();
  // A click on the first row's "For" of "Patient # 2" (grid column 9).
  auto* grid = static_cast<Table*>(summary->gridTable);
  // The column comes before the row in this call. The click lands 3 pixels inside the cell, clear
  // of its border.
  const Rect cell = grid->rowAndCol2Rect(9, 0);
  GuiHarness::send(grid->hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x + 3, cell.y + 3));
  GuiHarness::send(grid->hWnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x + 3, cell.y + 3));
  d.answer(Message::kAnswerNo);
  Event none;
  // The event carries no position: the cell chosen by the click above decides which appointment is
  // meant. The answer to the question has to be queued before this call.
  summary->gridDoubleClick(none);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Time Slot Is Booked"});
  auto* opened = dynamic_cast<PatientScheduleDoc*>(documentOfType(PatientScheduleDoc::kTypeId));
  ASSERT_NE(opened, nullptr);
  Record shown = opened->getRecord();
  EXPECT_EQ(DocumentHarness::str(shown, appointment::kKey), second);
  // The first document must be gone before the next double click, or the search by type could find
  // it again in place of the new one.
  opened->pDialog()->close();
  d.gui().pumpPending();

  d.answer(Message::kAnswerYes);
  summary->gridDoubleClick(none);
  opened = dynamic_cast<PatientScheduleDoc*>(documentOfType(PatientScheduleDoc::kTypeId));
  ASSERT_NE(opened, nullptr);
  // Answering Yes starts a new appointment with the row's time, in seconds since midnight, and the
  // view's day.
  EXPECT_EQ(opened->timeEdit->getWindowLong(), 9 * 3600L);
  EXPECT_EQ(opened->scheduleDate().dayNumber, kFriday);
}

TEST_F(DailyScheduleViewsTest, ADoubleClickOnAnEmptyCellAnsweredNoOpensNothing) {
  auto* summary = openSummary();
  d.answer(Message::kAnswerNo);
  Event none;
  // No click on the grid comes first, so this acts on the cell the view starts with. No
  // appointments are stored, so that cell is empty whichever it is.
  summary->gridDoubleClick(none);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Time Slot Not Booked"});
  EXPECT_EQ(documentOfType(1035), nullptr);
}

}  // namespace
