/*
 * Drives the frame's calendar, date stamp, modal placement, help, banner, folder and report dump
 * helpers through a real frame. Where a window is expected to run modally, the test first queues a
 * handler with answerModal, then issues the command; the handler reads the open window and posts
 * the message that closes it. Small window classes at the top take the place of a form field and
 * its document, so that what a command reads and writes can be seen in plain members.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/documents/FrameHelpers.h"
#include "framework/core/Date.h"
#include "framework/core/MdiChild.h"
#include "framework/core/Qel.h"
#include "framework/ui/Calendar.h"
#include "framework/ui/Message.h"
#include "tests/app_shell/FrameFixture.h"

using kvo::test::FrameRun;
using kvo::test::GuiHarness;

namespace {

constexpr long kDateLookUp = 0x88000000L;
constexpr long kTextLookUp = 0x80000000L;

long today() {
  Date d;
  d.today();
  return d.dayNumber;
}

// A form field that keeps the date it shows as a day number.
class DateField : public Window {
 public:
  // The day goes in and out through the window-long accessors, so a test sets up and checks the
  // field by its day member alone.
  long getWindowLong() override { return day; }
  void setWindowLong(long value) override { day = value; }
  void editDateTime() override { ++stamps; }
  int setFocus() override {
    // Records the focus in the framework's own pointer only; no Win32 focus call is made.
    Qel::pWinFocus = this;
    return 1;
  }
  long day = 0;
  int stamps = 0;
};

// A document window whose focused field has the given look-up code.
class FieldDocument : public MdiChild {
 public:
  FieldDocument(Attr& attr, CallBack& none, Window* field, long code) : MdiChild(attr, none), field(field), code(code) {}
  // Supplies only the field and its look-up code; the two int results are left as the caller set
  // them.
  void getLookUpInfo(Window*& w, long& lookUpCode, int&, int&) override {
    w = field;
    lookUpCode = code;
  }
  Window* field;
  long code;
};

FieldDocument* openDocument(Window* field, long code) {
  Attr attr(nullptr, Rect(0, 0, 200, 150), String("Document"), 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CallBack none;
  return new FieldDocument(attr, none, field, code);
}

}  // namespace

TEST(Calendar, OpensOnTheFieldsDateOrTodayAndWritesOnlyOk) {
  // Days relative to today; kNone for a field without a date.
  constexpr long kNone = 1L << 30;
  // Offsets are in days from today. In the second row the field is 40 days back: the calendar
  // opens at -40, the handler moves one day on, and OK writes -39. Cancel in the third row leaves
  // -40. The text look-up in the last row ignores the field's date, opens at today and leaves the
  // field at 5 even after OK.
  const struct {
    long code;
    long fieldDay;
    int command;
    long opensAt;
    long after;
  } cases[] = {
      {kDateLookUp, kNone, Calendar::kCommandOk, 0, 1},
      {kDateLookUp, -40, Calendar::kCommandOk, -40, -39},
      {kDateLookUp, -40, Calendar::kCommandCancel, -40, -40},
      {kTextLookUp, 5, Calendar::kCommandOk, 0, 5},
  };
  // A field without a date may hold either 0 or Date::kBlank, so the whole table runs once with
  // each.
  for (const long blank : {0L, static_cast<long>(Date::kBlank)}) {
    for (const auto& c : cases) {
      SCOPED_TRACE("field day " + std::to_string(c.fieldDay) + " command " + std::to_string(c.command));
      FrameRun run;
      const long t = today();
      DateField field;
      field.day = c.fieldDay == kNone ? blank : t + c.fieldDay;
      openDocument(&field, c.code);
      long shown = 0;
      run.harness->answerModal([&](Window* w) {
        ASSERT_TRUE(w->isA(ctCalendar));
        auto* calendar = static_cast<Calendar*>(w);
        // Read before moveDay, so that shown is the day the calendar opened on and not the one
        // chosen.
        shown = calendar->dateSelected.dayNumber;
        calendar->moveDay(1);
        PostMessageA(w->hWnd, WM_COMMAND, static_cast<WPARAM>(c.command), 0);
      });
      GuiHarness::command(run.harness->applicWindow(), 12);
      run.harness->pumpPending();
      // Zero shows that the calendar did open; otherwise the queued handler would be left over and
      // its checks would never have run.
      EXPECT_EQ(run.harness->modalAnswersLeft(), 0);
      EXPECT_EQ(shown, t + c.opensAt);
      const long expected = t + c.after;
      EXPECT_EQ(field.day, c.fieldDay == kNone && c.command != Calendar::kCommandOk ? blank : expected);
    }
  }
}

TEST(Calendar, WithoutADocumentOpensAtToday) {
  FrameRun run;
  long shown = 0;
  run.harness->answerModal([&](Window* w) {
    shown = static_cast<Calendar*>(w)->dateSelected.dayNumber;
    PostMessageA(w->hWnd, WM_COMMAND, Calendar::kCommandOk, 0);
  });
  GuiHarness::command(run.harness->applicWindow(), 12);
  run.harness->pumpPending();
  EXPECT_EQ(shown, today());
}

TEST(FrameHelpers, DateTimeStampGoesToTheFocusedField) {
  FrameRun run;
  DateField field;
  // The command finds its target through Qel::pWinFocus, so the test sets that pointer itself,
  // first to null and then to the field.
  Qel::pWinFocus = nullptr;
  GuiHarness::command(run.harness->applicWindow(), 24);
  run.harness->pumpPending();
  EXPECT_EQ(field.stamps, 0) << "nothing without a focused window";
  Qel::pWinFocus = &field;
  GuiHarness::command(run.harness->applicWindow(), 24);
  run.harness->pumpPending();
  EXPECT_EQ(field.stamps, 1);
  // The field is a local that is destroyed before run, so the shared pointer must not still name
  // it while the frame is taken down.
  Qel::pWinFocus = nullptr;
}

TEST(FrameHelpers, ModalWindowOpensTenPixelsInFromTheOwnersTopRight) {
  FrameRun run;
  MainFrame* f = run.frame();
  // The owner is 800 wide at the origin and the calendar 300 wide, so the left edge is 800 - 300 -
  // 10 = 490 and the top is 0 + 10.
  Rect wide(0, 0, 800, 600);
  f->moveWindow(wide);
  Attr attr(nullptr, Rect(0, 0, 0, 0), String());
  CallBack none;
  auto* calendar = new Calendar(attr, none);
  Rect size = calendar->getWindowRect();
  size.width = 300;
  calendar->moveWindow(size);
  Rect placed;
  // The position is taken inside the handler, while the calendar is running modally; afterwards
  // the window may be gone.
  run.harness->answerModal([&](Window* w) {
    placed = w->getWindowRect();
    PostMessageA(w->hWnd, WM_COMMAND, Calendar::kCommandCancel, 0);
  });
  Record chosen;
  List rows(0);
  String text;
  // Tells after the modal run whether the calendar still exists, so that close is not called on a
  // deleted window.
  WindowGuard guard(calendar);
  EXPECT_EQ(runModalLookUp(f, calendar, chosen, rows, text), 1) << "cancelled";
  if (guard.alive()) calendar->close();
  EXPECT_EQ(placed.x, 490);
  EXPECT_EQ(placed.y, 10);
  EXPECT_EQ(placed.width, 300);
}

TEST(FrameHelpers, HelpWithoutTheHelpFileSaysSoAndClosesQuietly) {
  FrameRun run;
  for (int id : {61, 62, 63, 65}) {
    run.answerBoxes({Message::kCommandOk});
    GuiHarness::command(run.harness->applicWindow(), id);
    run.harness->pumpPending();
  }
  EXPECT_EQ(run.titles, std::vector<std::string>(4, "Help"));
  // No answer is queued for this call, and the count of four below shows that it added no title.
  run.frame()->showHelp(HELP_QUIT, 0);
  run.harness->pumpPending();
  EXPECT_EQ(run.titles.size(), 4u) << "closing the viewer that never opened shows nothing";
}

TEST(FrameHelpers, AboutShowsTheBanner) {
  FrameRun run;
  GuiHarness::command(run.harness->applicWindow(), 64);
  run.harness->pumpPending();
  HWND banner = FindWindowA("QELVIEW", nullptr);
  ASSERT_NE(banner, nullptr);
  // FindWindowA searches the top-level windows of all processes, so the owner is compared to rule
  // out a banner of another running copy.
  DWORD pid = 0;
  GetWindowThreadProcessId(banner, &pid);
  EXPECT_EQ(pid, GetCurrentProcessId());
}

TEST(FrameHelpers, RasFolderInTheDataDirectory) {
  FrameRun run;
  run.frame()->makeRasDirectory();
  const DWORD attributes = GetFileAttributesA((run.data->folder + "\\RAS").c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  // The second call meets a folder that already exists and has to get through that case as well.
  run.frame()->makeRasDirectory();
}

// A negative number of days ago is a date in the future. From {3, 0, -2} only the row of three
// days ago goes, leaving today's and the one two days ahead. {4, 4, 3} has no row from today on
// and so ends empty, and it also covers two rows of the same date.
TEST(FrameHelpers, ReportDumpDropsTheRowsBeforeTodaysInDateOrder) {
  const struct {
    std::vector<long> daysAgo;
    std::vector<long> kept;
  } cases[] = {
      {{}, {}},
      {{5, 2, 0}, {0}},
      {{3, 0, -2}, {0, -2}},
      {{0, -2}, {0, -2}},
      {{4, 4, 3}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("rows " + std::to_string(c.daysAgo.size()));
    FrameRun run;
    MainFrame* f = run.frame();
    f->openReportDumpVue();
    for (std::size_t i = 0; i < c.daysAgo.size(); ++i) {
      Record row;
      row.setLong(today() - c.daysAgo[i], 39);
      // The index makes each key distinct, so that rows with equal dates remain separate rows.
      String key(("R" + std::to_string(i)).c_str());
      f->reportDumpVue.write(row, key);
    }
    f->purgeReportDump();
    std::vector<long> left;
    // Steps one row at a time until a blank record marks the end; an empty view gives a blank
    // record at once and left stays empty.
    for (Record row = f->reportDumpVue.goBeg(); !row.isBlank();) {
      left.push_back(today() - row.getLong(39));
      int n = 1;
      row = f->reportDumpVue.goOffSet(row, n, 0);
    }
    std::vector<long> kept = c.kept;
    // Both lists are sorted as offsets, so only which rows remain is compared, not the order in
    // which the view returns them.
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
  }
}
