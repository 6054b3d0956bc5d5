/*
 * Drives a date field through keys, mouse messages and a clock the tests advance by hand. Digits
 * build up the caption, and the value, a day number, is settled when the focus leaves or Enter is
 * pressed. The order of day, month and year and the separator come from the shared Intl settings,
 * so each test sets them before making its field and TearDown clears them. Keys go to the
 * application's window, so the field must hold the focus first. Beeps are a running total,
 * compared as differences.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "framework/core/Date.h"
#include "framework/core/Intl.h"
#include "framework/core/Qel.h"
#include "framework/ui/Edit.h"
#include "framework/ui/EditDate.h"
#include "framework/ui/PushButton.h"
#include "tests/framework_ui/ControlProbe.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// GoogleTest builds a new fixture, and with it a new harness, for each test; only the Intl
// settings outlive it and need clearing.
class EditDateTest : public ::testing::Test {
 protected:
  void TearDown() override { Intl::clear(); }

  static void settings(const char* order, const char* separator) {
    Intl::set("iDate", order);
    Intl::set("sDate", separator);
  }

  // Without a style the field has no spin; tests that need one pass 0.
  EditDate* makeField(long style = EditDate::kNoSpin, Rect r = Rect(10, 10, 100, 22)) {
    Attr attr(h.applic(), r, String(), 0, style);
    CallBack none;
    return new EditDate(attr, none);
  }
  // A second place for the focus to go: focusing the button makes the date field commit its entry.
  PushButton* makeButton() {
    Attr attr(h.applic(), Rect(10, 80, 60, 30), String("Go"));
    CallBack none;
    return new PushButton(attr, none);
  }
  // Takes day, month, year in this order whatever iDate says, so expected values do not depend on
  // the settings under test.
  static long day(int d, int m, int y) {
    Date date;
    return date.setDayMonthYear(d, m, y).dayNumber;
  }
  // Sends the key-down alone. SendMessageA bypasses the message loop, so no WM_CHAR is translated
  // from it; the lParam of 1 is a repeat count of one.
  void keyDown(int key) { SendMessageA(h.applicWindow(), WM_KEYDOWN, static_cast<WPARAM>(key), 1); }
  // Coordinates are the application window's, not the field's: a field at (10, 10) sees (20, 15)
  // as (10, 5). The button flag is set for presses and moves and clear for the release.
  void mouse(UINT message, int x, int y) {
    SendMessageA(h.applicWindow(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at(x, y));
  }

  GuiHarness h;
};

std::string captionOf(EditDate* f) { return f->caption.pText(); }

}  // namespace

TEST_F(EditDateTest, DigitsTypeInTheWindowsOrderWithTheSeparatorsAddedAndCommitOnLeaving) {
  // typed is the caption while the field still has the focus, shown the caption after the commit;
  // they differ where a four-digit year is cut back to two.
  struct Case {
    const char* order;
    const char* separator;
    long style;
    const char* keys;
    const char* typed;
    int d, m, y;
    const char* shown;
  };
  // Order 0 is month first, 1 day first, 2 year first. Two-digit years land in different
  // centuries: 99 gives 1999 and 05 gives 2005. In the last row the ninth digit is dropped, and
  // the caption 12/31/99 stands for 2099, which is why the day number is checked as well.
  const Case cases[] = {
      {"0", "/", EditDate::kNoSpin, "123199", "12/31/99", 31, 12, 1999, "12/31/99"},
      {"1", ".", EditDate::kNoSpin, "311205", "31.12.05", 31, 12, 2005, "31.12.05"},
      {"2", "-", EditDate::kNoSpin, "991231", "99-12-31", 31, 12, 1999, "99-12-31"},
      {"0", "/", EditDate::kNoSpin | EditDate::kCentury, "12311999", "12/31/1999", 31, 12, 1999, "12/31/1999"},
      {"2", "-", EditDate::kNoSpin | EditDate::kCentury, "19991231", "1999-12-31", 31, 12, 1999, "1999-12-31"},
      {"1", "/", EditDate::kNoSpin | EditDate::kCentury, "01022024", "01/02/2024", 1, 2, 2024, "01/02/2024"},
      // A four-digit year typed in full into a field of two-digit years is
      // that year, not the century's first two digits.
      {"0", "/", EditDate::kNoSpin, "12012026", "12/01/2026", 1, 12, 2026, "12/01/26"},
      {"1", ".", EditDate::kNoSpin, "31121999", "31.12.1999", 31, 12, 1999, "31.12.99"},
      {"0", "/", EditDate::kNoSpin, "123120991", "12/31/2099", 31, 12, 2099, "12/31/99"},
  };
  for (const Case& c : cases) {
    settings(c.order, c.separator);
    EditDate* field = makeField(c.style);
    PushButton* button = makeButton();
    ASSERT_EQ(field->setFocus(), 1);
    GuiHarness::type(h.applicWindow(), c.keys);
    EXPECT_EQ(captionOf(field), c.typed) << c.keys;
    ASSERT_EQ(button->setFocus(), 1);
    EXPECT_EQ(field->getWindowLong(), day(c.d, c.m, c.y)) << c.keys;
    EXPECT_EQ(captionOf(field), c.shown) << c.keys;
    // Each round places its controls at the same rectangles, so the old pair must go before the
    // next is made.
    delete field;
    delete button;
  }
}

TEST_F(EditDateTest, TypingStopsAtTheLongestEntryAndOtherCharactersBeep) {
  settings("2", "/");
  EditDate* field = makeField(EditDate::kNoSpin | EditDate::kCentury);
  ASSERT_EQ(field->setFocus(), 1);
  // Counted from 0, the slashes of 2024/03/15 stand at 4 and 7.
  EXPECT_EQ(field->firstSeparator, 4) << "four-digit years first put the separators after 4 and 7";
  EXPECT_EQ(field->secondSeparator, 7);
  // Seven digits leave room for one more. Of the next keys 5 fills it, x is no digit and 9 finds
  // the entry full, hence two beeps.
  GuiHarness::type(h.applicWindow(), "2024031");
  const long before = Edit::beepCount;
  GuiHarness::type(h.applicWindow(), "5x9");
  EXPECT_EQ(captionOf(field), "2024/03/15");
  EXPECT_EQ(Edit::beepCount - before, 2) << "a letter and a digit past the end";
}

TEST_F(EditDateTest, AYearOfThreeDigitsInATwoDigitFieldIsRefusedWithABeep) {
  settings("0", "/");
  EditDate* field = makeField();
  PushButton* button = makeButton();
  // Starts from a real date, so that kBlank at the end shows the refused entry wiped the value
  // rather than left it unset.
  field->setWindowLong(day(1, 1, 2000));
  ASSERT_EQ(field->setFocus(), 1);
  GuiHarness::type(h.applicWindow(), "1201202");
  const long before = Edit::beepCount;
  ASSERT_EQ(button->setFocus(), 1);
  EXPECT_EQ(Edit::beepCount - before, 1);
  EXPECT_EQ(field->getWindowLong(), Date::kBlank);
  EXPECT_EQ(captionOf(field), "");
  delete field;
  delete button;
}

TEST_F(EditDateTest, BackspaceTakesTheSeparatorWithTheDigitBeforeIt) {
  settings("0", "/");
  EditDate* field = makeField();
  ASSERT_EQ(field->setFocus(), 1);
  GuiHarness::type(h.applicWindow(), "123");
  // The entry starts as 12/3. The first Backspace takes the 3, the second the slash together with
  // the 2, the third the 1; the fourth finds nothing to take.
  const char* expected[] = {"12/", "1", "", ""};
  for (const char* text : expected) {
    keyDown(VK_BACK);
    EXPECT_EQ(captionOf(field), text);
  }
  const long before = Edit::beepCount;
  keyDown(VK_BACK);
  EXPECT_EQ(Edit::beepCount - before, 1) << "Backspace on an empty entry beeps";
}

TEST_F(EditDateTest, AnUntouchedFieldKeepsItsValueAndAnImpossibleDateBecomesBlankWithABeep) {
  settings("1", "/");
  EditDate* field = makeField();
  PushButton* button = makeButton();
  field->setWindowLong(day(14, 7, 2023));
  EXPECT_EQ(captionOf(field), "14/07/23");
  ASSERT_EQ(field->setFocus(), 1);
  EXPECT_EQ(captionOf(field), "14/07/23") << "the caption stays until a digit is typed";
  ASSERT_EQ(button->setFocus(), 1);
  EXPECT_EQ(field->getWindowLong(), day(14, 7, 2023));

  ASSERT_EQ(field->setFocus(), 1);
  // Day first, this reads as 30 February 1999, which does not exist.
  GuiHarness::type(h.applicWindow(), "300299");
  const long before = Edit::beepCount;
  ASSERT_EQ(button->setFocus(), 1);
  EXPECT_EQ(Edit::beepCount - before, 1);
  EXPECT_EQ(field->getWindowLong(), Date::kBlank);
  EXPECT_EQ(captionOf(field), "");
}

TEST_F(EditDateTest, DeleteAndABlankClearTheFieldAndEnterCommitsInPlace) {
  settings("0", "/");
  EditDate* field = makeField();
  EventLog log;
  log.watch(field, {evEditChange, evKeyDown});
  field->setWindowLong(day(1, 5, 2024));
  ASSERT_EQ(field->setFocus(), 1);
  long before = Edit::beepCount;
  keyDown(VK_DELETE);
  EXPECT_EQ(Edit::beepCount - before, 1);
  EXPECT_EQ(field->getWindowLong(), Date::kBlank);
  EXPECT_EQ(captionOf(field), "");

  field->setWindowLong(day(1, 5, 2024));
  before = Edit::beepCount;
  GuiHarness::type(h.applicWindow(), " ");
  EXPECT_EQ(Edit::beepCount - before, 2) << "a blank clears with one beep and is refused with another";
  EXPECT_EQ(field->getWindowLong(), Date::kBlank);

  GuiHarness::type(h.applicWindow(), "060124");
  // Drops the change events of the typing, so the list below holds only what Enter causes: the
  // commit's change event, then the key event.
  log.order.clear();
  keyDown(VK_RETURN);
  EXPECT_EQ(field->getWindowLong(), day(1, 6, 2024));
  EXPECT_EQ(captionOf(field), "06/01/24");
  EXPECT_EQ(Qel::pWinFocus, field) << "Enter keeps the framework focus";
  EXPECT_EQ(field->caretOn, 0);
  EXPECT_EQ(log.order, (std::vector<int>{evEditChange, evKeyDown}));
}

TEST_F(EditDateTest, HoldingTheSpinStepsAtOnceThenRepeatsUntilReleasedOrLeft) {
  settings("0", "/");
  EditDate* field = makeField(0, Rect(10, 10, 100, 22));
  ASSERT_NE(field->bitmap.handle(), nullptr);
  // This rectangle is relative to the field, so the mouse positions below add the field's own
  // offset of 10.
  const Rect spin = field->rectBitMap(0);
  EXPECT_EQ(spin.x, 100 - spin.width) << "the spin sits at the right edge";
  EXPECT_EQ(field->getTextRect().width, 98 - (spin.width - 1));
  const long start = day(10, 3, 2024);
  field->setWindowLong(start);
  const int upX = 10 + spin.x + spin.width / 2;
  const int upY = 10 + 2;
  const int downY = 10 + spin.height - 2;

  mouse(WM_LBUTTONDOWN, upX, upY);
  EXPECT_EQ(Qel::pWinFocus, field);
  EXPECT_EQ(field->getWindowLong(), start + 1) << "one day at once";
  // One millisecond short of the first repeat. The next 1 ms completes 300 and gives the second
  // step, and 90 ms more give three steps of 30 ms, so start + 5.
  h.advanceClock(299);
  EXPECT_EQ(field->getWindowLong(), start + 1);
  h.advanceClock(1);
  EXPECT_EQ(field->getWindowLong(), start + 2) << "again after 300 ms";
  h.advanceClock(90);
  EXPECT_EQ(field->getWindowLong(), start + 5) << "then every 30 ms";
  mouse(WM_LBUTTONUP, upX, upY);
  h.advanceClock(300);
  EXPECT_EQ(field->getWindowLong(), start + 5) << "the release stops it";

  mouse(WM_LBUTTONDOWN, upX, downY);
  EXPECT_EQ(field->getWindowLong(), start + 4) << "the lower half steps back";
  // (20, 15) is over the text, left of the spin, with the button still held. The 600 ms that
  // follow exceed the first delay, so a timer still running would show.
  mouse(WM_MOUSEMOVE, 20, 15);
  h.advanceClock(600);
  EXPECT_EQ(field->getWindowLong(), start + 4) << "dragging off the spin stops it";
  mouse(WM_LBUTTONUP, 20, 15);
  EXPECT_EQ(captionOf(field), "03/14/24");
}

TEST_F(EditDateTest, ASpinPressOnAFieldThatCannotTakeTheFocusChangesNothing) {
  settings("0", "/");
  EditDate* field = makeField(0, Rect(10, 10, 100, 22));
  PushButton* holder = makeButton();
  ASSERT_EQ(holder->setFocus(), 1);
  EventLog refuse;
  // Answering evOkKillFocus with 1 makes the button refuse to give up the focus.
  refuse.answers = {{evOkKillFocus, 1}};
  refuse.watch(holder, {evOkKillFocus});
  field->setWindowLong(day(10, 3, 2024));
  const Rect spin = field->rectBitMap(0);
  // The press is on the upper half, which would otherwise step to 11 March; the second that passes
  // next shows that no repeat was started either.
  mouse(WM_LBUTTONDOWN, 10 + spin.x + 3, 12);
  EXPECT_EQ(Qel::pWinFocus, holder);
  h.advanceClock(1000);
  EXPECT_EQ(field->getWindowLong(), day(10, 3, 2024));
  mouse(WM_LBUTTONUP, 10 + spin.x + 3, 12);
}

TEST_F(EditDateTest, ASecondClickOnTheTextWithinTheDoubleClickTimeIsADoubleClick) {
  settings("0", "/");
  EditDate* field = makeField(0, Rect(10, 10, 100, 22));
  EventLog log;
  log.watch(field, {evLButtonDoubleClick, evLButtonDown});
  mouse(WM_LBUTTONDOWN, 20, 15);
  mouse(WM_LBUTTONUP, 20, 15);
  // doubleClickTime() times 10 gives the clock's milliseconds, so this stops 20 ms short of the
  // limit.
  h.advanceClock(Edit::doubleClickTime() * 10 - 20);
  mouse(WM_LBUTTONDOWN, 20, 15);
  mouse(WM_LBUTTONUP, 20, 15);
  // The second press raises the double click first and then an ordinary button-down as well.
  EXPECT_EQ(log.order, (std::vector<int>{evLButtonDown, evLButtonDoubleClick, evLButtonDown}));
  // This third press comes only 30 ms after the second, but 10 ms past the limit counted from the
  // first; it must not become another double click.
  h.advanceClock(30);
  log.order.clear();
  mouse(WM_LBUTTONDOWN, 20, 15);
  mouse(WM_LBUTTONUP, 20, 15);
  EXPECT_EQ(log.order, (std::vector<int>{evLButtonDown}));
}

TEST_F(EditDateTest, AClickWhileTypingKeepsTheEntry) {
  settings("0", "/");
  EditDate* field = makeField(0, Rect(10, 10, 100, 22));
  mouse(WM_LBUTTONDOWN, 20, 15);
  mouse(WM_LBUTTONUP, 20, 15);
  // The entry stands at 07/04/ when the second click comes. Had the click started a new entry, the
  // final 24 would not complete the year.
  GuiHarness::type(h.applicWindow(), "0704");
  h.advanceClock(1000);
  mouse(WM_LBUTTONDOWN, 20, 15);
  mouse(WM_LBUTTONUP, 20, 15);
  GuiHarness::type(h.applicWindow(), "24");
  EXPECT_EQ(captionOf(field), "07/04/24");
}
