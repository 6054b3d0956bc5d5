/*
 * Drives the calendar as a modal dialog and checks the date or dates it returns. A test creates a
 * calendar, sets its start date and style, and passes to run a function that plays the user while
 * the modal call is in progress; run then returns the code and the record. The harness fixes today
 * at 15 March 2024 and moves time by hand, so dates and spin repeats are exact. The last returned
 * date and the multi-select list are static members, shared from one calendar to the next.
 */
#include <gtest/gtest.h>

#include "framework/core/Elements.h"
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/ui/Calendar.h"
#include "tests/framework_ui/ControlProbe.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

long day(int d, int m, int y) {
  Date date;
  return date.setDayMonthYear(d, m, y).dayNumber;
}

// With no parent the calendar has a window of its own, so tests send messages straight to its
// hWnd. The cast turns 0x8000 into -32768 as a 16-bit value.
Calendar* makeCalendar() {
  Attr attr(nullptr, Rect(static_cast<std::int16_t>(0x8000), 0, 0, 0), String());
  CallBack none;
  return new Calendar(attr, none);
}

// The middle of a day's cell in the calendar's client area.
Point cellOf(Calendar* c, int d) {
  // Cells are 22 x 16 and the row above the first week is skipped. For 20 March 2024, where the
  // first is a Friday in column 5, k is 24: column 3, week row 3, which gives (85, 100). The month
  // comes from dateSelected, so a point must be computed again after the month changes.
  const int k = d - 1 + c->dateSelected.firstDayOfMonth();
  return Point(4 + 4 + 22 * (k % 7) + 11, 24 + 4 + 16 * (1 + k / 7) + 8);
}

void click(Calendar* c, Point p) { GuiHarness::click(c->hWnd, p); }
void keyDown(Calendar* c, int key) { SendMessageA(c->hWnd, WM_KEYDOWN, static_cast<WPARAM>(key), 1); }
void mouse(Calendar* c, UINT message, int x, int y) {
  SendMessageA(c->hWnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at(x, y));
}

struct Answer {
  int code = 0;
  Record record;
  std::vector<long> fields() {
    std::vector<long> out;
    for (int i = 0; i < 16; ++i) out.push_back(record.getLong(i));
    while (!out.empty() && out.back() == 0) out.pop_back();
    return out;
  }
};

// Runs the calendar modally with the answer (the calendar has its initial
// focus on OK); a calendar the answer left open is closed.
Answer run(GuiHarness& h, Calendar* c, const std::function<void(Calendar*)>& answer) {
  // The answer is registered before begModalLookUp, which does not return until the calendar is
  // finished.
  h.answerModal([answer](Window* w) {
    auto* cal = static_cast<Calendar*>(w);
    // The answer may close the calendar, so the guard is asked before cal is touched again.
    // Posting WM_CLOSE to one still open ends the modal call; otherwise the test would hang.
    WindowGuard guard(cal);
    UpdateWindow(cal->hWnd);
    if (!cal->holds(Qel::pWinFocus) && cal->pWinDefaultButton) cal->pWinDefaultButton->setFocus();
    answer(cal);
    if (guard.alive()) PostMessageA(cal->hWnd, WM_CLOSE, 0, 0);
  });
  c->showWindow(1);
  Answer a;
  List none(0);
  String text;
  a.code = c->begModalLookUp(a.record, none, text);
  return a;
}

}  // namespace

TEST(Calendar, OneDateIsPickedByClickingItsDayAndOk) {
  GuiHarness h;
  Calendar* c = makeCalendar();
  EXPECT_EQ(c->dateToday.dayNumber, day(15, 3, 2024)) << "today by the framework clock";
  c->setWindowLong(day(10, 3, 2024));
  Answer a = run(h, c, [](Calendar* cal) {
    click(cal, cellOf(cal, 20));
    EXPECT_EQ(cal->dateSelected.dayNumber, day(20, 3, 2024));
    GuiHarness::command(cal->hWnd, Calendar::kCommandOk);
  });
  // The unary plus hands EXPECT_EQ a plain value instead of a reference to the constant itself.
  EXPECT_EQ(a.code, +Calendar::kChosen);
  EXPECT_EQ(a.fields(), (std::vector<long>{day(20, 3, 2024)})) << "single mode returns no selection";
}

TEST(Calendar, ClearReturnsTheBlankDateAndCancelLeavesTheLastDate) {
  GuiHarness h;
  Answer cleared = run(h, makeCalendar(), [](Calendar* cal) { keyDown(cal, VK_DELETE); });
  EXPECT_EQ(cleared.code, +Calendar::kChosen);
  EXPECT_EQ(cleared.record.getLong(0), Date::kBlank);

  // dateRet is static and keeps the last date returned. It is set to a known value here because
  // cancelling returns it, ignoring the cursor move made before Escape.
  Calendar::dateRet = day(1, 1, 2020);
  Answer cancelled = run(h, makeCalendar(), [](Calendar* cal) {
    keyDown(cal, VK_RIGHT);
    keyDown(cal, VK_ESCAPE);
  });
  EXPECT_EQ(cancelled.code, +Calendar::kCancelled);
  EXPECT_EQ(cancelled.record.getLong(0), day(1, 1, 2020));

  Answer closed = run(h, makeCalendar(), [](Calendar* cal) { SendMessageA(cal->hWnd, WM_CLOSE, 0, 0); });
  EXPECT_EQ(closed.code, +Calendar::kCancelled);
}

TEST(Calendar, SeveralDatesArePickedInMultiSelectMode) {
  GuiHarness h;
  Calendar* c = makeCalendar();
  c->setStyle(1);
  char title[64] = {};
  GetWindowTextA(c->hWnd, title, sizeof title);
  EXPECT_STREQ(title, "Calendar (Multi-select)");
  c->setWindowLong(day(10, 3, 2024));
  Answer a = run(h, c, [](Calendar* cal) {
    click(cal, cellOf(cal, 20));
    click(cal, cellOf(cal, 22));
    click(cal, cellOf(cal, 20));
    Date twentieth(day(20, 3, 2024));
    EXPECT_EQ(cal->isDateSelects(twentieth), 0) << "a second click takes the day out";
    GuiHarness::command(cal->hWnd, Calendar::kCommandClear);
    EXPECT_TRUE(IsWindow(cal->hWnd)) << "Clear empties the selection and keeps the calendar";
    EXPECT_EQ(Calendar::pDateSelects->pObject(1), nullptr);
    // The list is empty again, so the days gather from here: the click adds 5 March, Right adds
    // the 6th and Down the 13th. Page Up moves the cursor to 13 February without adding it.
    click(cal, cellOf(cal, 5));
    keyDown(cal, VK_RIGHT);
    keyDown(cal, VK_DOWN);
    keyDown(cal, VK_PRIOR);
    GuiHarness::command(cal->hWnd, Calendar::kCommandOk);
  });
  EXPECT_EQ(a.code, +Calendar::kChosen);
  EXPECT_EQ(a.fields(), (std::vector<long>{day(13, 2, 2024), day(5, 3, 2024), day(6, 3, 2024), day(13, 3, 2024)}))
      << "the cursor date, then the days picked in order; a month step picks nothing";

  Calendar* next = makeCalendar();
  EXPECT_EQ(Calendar::pDateSelects->pObject(1), nullptr) << "every new calendar empties the selection";
  delete next;
}

TEST(Calendar, ADoubleClickOnADayChoosesIt) {
  for (const int multi : {0, 1}) {
    GuiHarness h;
    Calendar* c = makeCalendar();
    c->setStyle(multi);
    Answer a = run(h, c, [](Calendar* cal) {
      const Point p = cellOf(cal, 12);
      mouse(cal, WM_LBUTTONDOWN, p.x, p.y);
      mouse(cal, WM_LBUTTONUP, p.x, p.y);
      // Windows sends WM_LBUTTONDBLCLK in place of the second press. In multi-select mode the
      // first click has already added the day, so treating this as one more click would take it
      // out again.
      mouse(cal, WM_LBUTTONDBLCLK, p.x, p.y);
    });
    EXPECT_EQ(a.code, +Calendar::kChosen);
    if (multi)
      EXPECT_EQ(a.fields(), (std::vector<long>{day(12, 3, 2024), day(12, 3, 2024)}))
          << "the double-clicked day stays in the selection";
    else
      EXPECT_EQ(a.fields(), (std::vector<long>{day(12, 3, 2024)}));
  }
}

TEST(Calendar, KeysMoveTheCursorAndEnterPressesTheDefaultButton) {
  GuiHarness h;
  Calendar* c = makeCalendar();
  c->setWindowLong(day(28, 2, 2023));
  Answer a = run(h, c, [](Calendar* cal) {
    struct Step {
      int key;
      long expected;
    };
    // The steps build on one another, so their order matters. 28 February 2023 plus 7 days is 7
    // March, and Right gives 1 March because 2023 is not a leap year. Home goes to the harness's
    // today.
    const Step steps[] = {
        {VK_DOWN, day(7, 3, 2023)}, {VK_UP, day(28, 2, 2023)}, {VK_NEXT, day(28, 3, 2023)},
        {VK_PRIOR, day(28, 2, 2023)}, {VK_RIGHT, day(1, 3, 2023)}, {VK_LEFT, day(28, 2, 2023)},
        {VK_HOME, day(15, 3, 2024)},
    };
    for (const Step& s : steps) {
      keyDown(cal, s.key);
      EXPECT_EQ(cal->dateSelected.dayNumber, s.expected) << "key " << s.key;
      EXPECT_EQ(cal->dateDrawn.dayNumber, s.expected) << "drawn at once, key " << s.key;
    }
    keyDown(cal, VK_RETURN);
  });
  EXPECT_EQ(a.code, +Calendar::kChosen);
  EXPECT_EQ(a.record.getLong(0), day(15, 3, 2024));
}

TEST(Calendar, AClickOutsideTheMonthChangesNothing) {
  GuiHarness h;
  Calendar* c = makeCalendar();
  c->setStyle(1);
  c->setWindowLong(day(10, 3, 2024));
  run(h, c, [](Calendar* cal) {
    // dayAt takes grid coordinates, while clicks need client coordinates, hence the 4 and 24 added
    // below. The point is column 0 of the first week, empty because March 2024 starts on a Friday.
    Point inGrid(4 + 11, 4 + 16 + 8);
    EXPECT_EQ(cal->dayAt(inGrid), 0) << "the Sunday before the first of March 2024";
    click(cal, Point(inGrid.x + 4, inGrid.y + 24));
    // One row higher is the row above the first week, which holds no days.
    click(cal, Point(inGrid.x + 4, inGrid.y + 24 - 16));
    EXPECT_EQ(cal->dateSelected.dayNumber, day(10, 3, 2024));
    // 31 March 2024 is a Sunday, in column 0 of the last row, so the next cell to the right is in
    // the grid but belongs to no day.
    const Point last = cellOf(cal, 31);
    Point lastInGrid(last.x - 4, last.y - 24);
    EXPECT_EQ(cal->dayAt(lastInGrid), 31);
    Point after(lastInGrid.x + 22, lastInGrid.y);
    EXPECT_EQ(cal->dayAt(after), 0) << "after the last day";
  });
}

TEST(Calendar, AHeldSpinStepsAtOnceAfter600MillisecondsThenEvery100) {
  GuiHarness h;
  Calendar* c = makeCalendar();
  c->setWindowLong(day(10, 3, 2024));
  run(h, c, [&h](Calendar* cal) {
    const long start = day(10, 3, 2024);
    mouse(cal, WM_LBUTTONDOWN, 193, 10);
    EXPECT_EQ(cal->dateSelected.dayNumber, start + 1);
    // The press itself steps once. The first repeat comes at 600 ms, not at 599, and the next 300
    // ms bring three more, which makes 5 days in all.
    h.advanceClock(599);
    EXPECT_EQ(cal->dateSelected.dayNumber, start + 1);
    h.advanceClock(1);
    EXPECT_EQ(cal->dateSelected.dayNumber, start + 2);
    h.advanceClock(300);
    EXPECT_EQ(cal->dateSelected.dayNumber, start + 5);
    mouse(cal, WM_LBUTTONUP, 193, 10);
    h.advanceClock(1000);
    EXPECT_EQ(cal->dateSelected.dayNumber, start + 5) << "the release stops it";

    mouse(cal, WM_LBUTTONDOWN, 193, 40);
    EXPECT_EQ(cal->dateSelected.dayNumber, start + 4) << "the lower half steps back";
    mouse(cal, WM_LBUTTONUP, 60, 60);
    h.advanceClock(1000);
    EXPECT_EQ(cal->dateSelected.dayNumber, start + 4) << "a release away from the spin stops it too";

    // The month spin lies 52 below the day spin; from 14 March its upper half steps to 14 April.
    mouse(cal, WM_LBUTTONDOWN, 193, 52 + 10);
    EXPECT_EQ(cal->dateSelected.dayNumber, day(14, 4, 2024)) << "the month spin";
    mouse(cal, WM_MOUSEMOVE, 100, 100);
    h.advanceClock(1000);
    EXPECT_EQ(cal->dateSelected.dayNumber, day(14, 4, 2024)) << "dragging away stops it";
    mouse(cal, WM_LBUTTONUP, 100, 100);

    mouse(cal, WM_LBUTTONDOWN, 193, 100 + 40);
    mouse(cal, WM_LBUTTONUP, 193, 100 + 40);
    EXPECT_EQ(cal->dateSelected.dayNumber, day(14, 4, 2023)) << "the year spin";

    EventLog owner;
    owner.answers = {{evLButtonDown, 1}};
    owner.watch(cal, {evLButtonDown});
    mouse(cal, WM_LBUTTONDOWN, 193, 10);
    mouse(cal, WM_LBUTTONUP, 193, 10);
    EXPECT_EQ(cal->dateSelected.dayNumber, day(14, 4, 2023)) << "an owner that handles the press stops the spin";
    // The log is local to this function while the calendar lives on and still gets messages, so
    // its callbacks must be taken off before the log is destroyed.
    for (EventLog::Entry* e : owner.entries) cal->removeCallBack(e, evDefault);
  });
}

// The calendar's window is large enough for its controls whatever the
// height of its caption: none is cut by the client area's edges.
TEST(Calendar, EveryControlLiesInsideTheClientArea) {
  GuiHarness h;
  Calendar* c = makeCalendar();
  const Rect client = c->getClientRect();
  for (Window* w : elementsOf<Window>(c->children)) {
    const Rect r = w->getWindowRect();
    if (r.width <= 2 || r.height <= 2) continue;  // the separating lines run to the edges
    EXPECT_LE(r.x + r.width, client.width) << "control at " << r.x << "," << r.y;
    EXPECT_LE(r.y + r.height, client.height) << "control at " << r.x << "," << r.y;
  }
  // This calendar is not run modally, so the test closes it itself.
  c->close();
}
