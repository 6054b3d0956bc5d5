/*
 * Drives a time field through window messages and checks its text, its stored seconds and its
 * beeps on a 12-hour and a 24-hour clock. The clock and the separator come from the Intl settings,
 * so each test sets them before it creates the field, and TearDown clears them for the next test.
 * Typed keys go to the application window and reach the field through the focus, which must be set
 * first. Typed text becomes a value when the focus leaves the field or Enter is pressed.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "framework/core/Intl.h"
#include "framework/core/Qel.h"
#include "framework/ui/Edit.h"
#include "framework/ui/EditTime.h"
#include "framework/ui/PushButton.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

class EditTimeTest : public ::testing::Test {
 protected:
  void TearDown() override { Intl::clear(); }

  // iTime 0 is the 12-hour clock, 1 the 24-hour clock.
  static void settings(const char* clock, const char* separator) {
    Intl::set("iTime", clock);
    Intl::set("sTime", separator);
  }
  EditTime* makeField() {
    Attr attr(h.applic(), Rect(10, 10, 90, 22), String());
    CallBack none;
    return new EditTime(attr, none);
  }
  PushButton* makeButton() {
    Attr attr(h.applic(), Rect(10, 80, 60, 30), String("Go"));
    CallBack none;
    return new PushButton(attr, none);
  }
  void keyDown(int key) { SendMessageA(h.applicWindow(), WM_KEYDOWN, static_cast<WPARAM>(key), 1); }

  GuiHarness h;
};

std::string captionOf(EditTime* f) { return f->caption.pText(); }

// Seconds since midnight, the unit the field stores: hm(20, 30) is 72000 + 1800 = 73800.
constexpr long hm(int h, int m) { return h * 3600L + m * 60L; }

}  // namespace

TEST_F(EditTimeTest, DigitsAndTheDayHalfTypeWithTheSeparatorsAddedAndCommitOnLeaving) {
  struct Case {
    const char* clock;
    const char* separator;
    const char* keys;
    const char* typed;
    long seconds;
    const char* shown;
    long beeps;
  };
  // A 12-hour time without its day half and an impossible time such as 25:75 are refused on
  // leaving: value 0, empty text, one beep. Midnight is stored as 1, because 0 already means an
  // empty field.
  const Case cases[] = {
      {"0", ":", "0830p", "08:30 PM", hm(20, 30), "08:30 PM", 0},
      {"0", ":", "1205A", "12:05 AM", hm(0, 5), "12:05 AM", 0},
      {"0", ":", "0830", "08:30 ", 0, "", 1},
      {"1", ".", "0830", "08.30 ", hm(8, 30), "08.30", 0},
      {"1", ":", "2359", "23:59 ", hm(23, 59), "23:59", 0},
      {"1", ":", "0000", "00:00 ", 1, "00:00", 0},
      {"1", ":", "2575", "25:75 ", 0, "", 1},
      {"0", ":", "09:30 AM", "09:30 AM", hm(9, 30), "09:30 AM", 0},
      {"0", ":", "09:30 pm", "09:30 PM", hm(21, 30), "09:30 PM", 0},
      {"1", ".", "08.30", "08.30 ", hm(8, 30), "08.30", 0},
  };
  for (const Case& c : cases) {
    settings(c.clock, c.separator);
    EditTime* field = makeField();
    PushButton* button = makeButton();
    ASSERT_EQ(field->setFocus(), 1);
    GuiHarness::type(h.applicWindow(), c.keys);
    EXPECT_EQ(captionOf(field), c.typed) << c.keys;
    // The count runs on across fields, so it is sampled after the typing and only beeps of the
    // commit are compared.
    const long before = Edit::beepCount;
    ASSERT_EQ(button->setFocus(), 1);
    EXPECT_EQ(field->getWindowLong(), c.seconds) << c.keys;
    EXPECT_EQ(captionOf(field), c.shown) << c.keys;
    EXPECT_EQ(Edit::beepCount - before, c.beeps) << c.keys;
    delete field;
    delete button;
  }
}

TEST_F(EditTimeTest, BackspaceTakesTheDayHalfAndTheAddedSeparatorsWithTheirDigit) {
  settings("0", ":");
  EditTime* field = makeField();
  ASSERT_EQ(field->setFocus(), 1);
  GuiHarness::type(h.applicWindow(), "0830p");
  long before = Edit::beepCount;
  GuiHarness::type(h.applicWindow(), "1");
  EXPECT_EQ(Edit::beepCount - before, 1) << "nothing after the day half";
  // The first Backspace takes just "PM". The next takes the added space together with the digit
  // before it, and from "08:" one key takes both the colon and the 8.
  const char* expected[] = {"08:30 ", "08:3", "08:", "0", ""};
  for (const char* text : expected) {
    keyDown(VK_BACK);
    EXPECT_EQ(captionOf(field), text);
  }
  before = Edit::beepCount;
  keyDown(VK_BACK);
  GuiHarness::type(h.applicWindow(), "x");
  EXPECT_EQ(Edit::beepCount - before, 2) << "Backspace on nothing and a letter other than a or p";
}

TEST_F(EditTimeTest, TheStoredFormIsSecondsPlusOneMillion) {
  settings("0", ":");
  EditTime* field = makeField();
  // 1032400 less 1000000 is 32400 seconds, nine hours. Empty text gives 0 and does not go through
  // the subtraction.
  field->setWindowText("1032400");
  EXPECT_EQ(field->getWindowLong(), hm(9, 0));
  EXPECT_EQ(captionOf(field), "09:00 AM");
  field->setWindowText("");
  EXPECT_EQ(field->getWindowLong(), 0);
  EXPECT_EQ(captionOf(field), "");
}

TEST_F(EditTimeTest, DeleteClearsAndEnterCommitsKeepingTheFocus) {
  settings("1", ":");
  EditTime* field = makeField();
  field->setWindowLong(hm(7, 15));
  EXPECT_EQ(captionOf(field), "07:15");
  ASSERT_EQ(field->setFocus(), 1);
  const long before = Edit::beepCount;
  keyDown(VK_DELETE);
  EXPECT_EQ(Edit::beepCount - before, 1);
  EXPECT_EQ(field->getWindowLong(), 0);
  GuiHarness::type(h.applicWindow(), "1745");
  keyDown(VK_RETURN);
  EXPECT_EQ(field->getWindowLong(), hm(17, 45));
  EXPECT_EQ(captionOf(field), "17:45");
  EXPECT_EQ(Qel::pWinFocus, field);

  // Leaving commits only what was typed, so passing through the field must neither clear nor
  // change 17:45.
  PushButton* button = makeButton();
  ASSERT_EQ(button->setFocus(), 1);
  ASSERT_EQ(field->setFocus(), 1);
  ASSERT_EQ(button->setFocus(), 1);
  EXPECT_EQ(field->getWindowLong(), hm(17, 45)) << "a visit without typing keeps the value";
}
