/*
 * Exercises a text field that draws into its parent while idle and owns a real system edit only
 * while it has the focus. Its hWnd therefore changes with the focus: tests focus the field first
 * and then type into the handle it has at that moment. When the focus leaves, the text goes back
 * into the caption and the system edit is destroyed. Further tests cover key filters, Undo, phone
 * masks and event order. Beeps are counted as differences, because Edit::beepCount keeps running
 * across cases.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "framework/core/Applic.h"
#include "framework/core/Qel.h"
#include "framework/data/Question.h"
#include "framework/ui/Edit.h"
#include "framework/ui/PushButton.h"
#include "tests/framework_ui/ControlProbe.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// The style may mix the field's own bits with ES_ bits of the system edit; the constructor
// separates them.
Edit* makeEdit(Window* parent, Rect r, const char* caption = "", unsigned long style = 0) {
  Attr attr(parent, r, String(caption), 0, static_cast<long>(style));
  CallBack none;
  return new Edit(attr, none);
}

// Serves as the place the focus moves to, which ends editing in a field.
PushButton* makeButton(Window* parent, Rect r) {
  Attr attr(parent, r, String("Go"));
  CallBack none;
  return new PushButton(attr, none);
}

std::string textOf(Edit* e) { return e->getWindowText().pText(); }

// Walks the parent's direct children and counts those whose class name matches the framework's
// edit class exactly, so other child windows do not disturb the count. The zeroed buffer reads as
// an empty name if GetClassNameA fails.
int systemEdits(HWND parent) {
  int n = 0;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32] = {};
    GetClassNameA(c, name, sizeof name);
    if (std::strcmp(name, Applic::winClassName(wcEdit)) == 0) ++n;
  }
  return n;
}

}  // namespace

TEST(Edit, TheSystemEditExistsOnlyForTheFocusedEditAndHandsItsTextBack) {
  GuiHarness h;
  HWND parent = h.applicWindow();
  Edit* first = makeEdit(h.applic(), Rect(10, 10, 120, 22));
  Edit* second = makeEdit(h.applic(), Rect(10, 40, 120, 22), "kept");
  PushButton* button = makeButton(h.applic(), Rect(10, 80, 60, 30));
  EXPECT_EQ(systemEdits(parent), 0);
  EXPECT_EQ(first->hWnd, parent) << "an idle edit draws into its parent";

  ASSERT_EQ(first->setFocus(), 1);
  ASSERT_TRUE(first->isEditing());
  EXPECT_EQ(systemEdits(parent), 1);
  EXPECT_NE(first->hWnd, parent);
  RECT r{};
  GetWindowRect(first->hWnd, &r);
  // GetWindowRect answers in screen coordinates; mapping both corners, hence the 2, makes them
  // comparable with the rectangle given to makeEdit.
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.right - r.left, 120) << "the system edit covers the whole control";
  GuiHarness::type(first->hWnd, "typed");

  ASSERT_EQ(second->setFocus(), 1);
  EXPECT_FALSE(first->isEditing());
  EXPECT_TRUE(second->isEditing());
  EXPECT_EQ(systemEdits(parent), 1) << "one system edit at a time";
  // The system edit that took the keys is gone by now, so the text can only come from what was
  // handed back.
  EXPECT_EQ(textOf(first), "typed");
  EXPECT_STREQ(first->caption.pText(), "typed");
  EXPECT_EQ(first->hWnd, parent);
  EXPECT_EQ(textOf(second), "kept");

  ASSERT_EQ(button->setFocus(), 1);
  EXPECT_EQ(systemEdits(parent), 0);
  EXPECT_EQ(textOf(second), "kept");
  EXPECT_STREQ(second->getSelectText().pText(), "kept");
}

// A question of the data layer (the server not reachable, a record locked)
// asked while the user types takes the focus; the field gets it back with
// its text and its caret where they were, so the next keys go after the
// typed ones. The box, which takes the focus and gives it back to the
// field as it closes, is played by the answerer.
TEST(Edit, AQuestionLeavesTheFieldItsTextAndCaret) {
  GuiHarness h;
  // Static so that the answerer, a lambda that captures nothing, can reach both controls.
  static Edit* e = nullptr;
  static PushButton* box = nullptr;
  e = makeEdit(h.applic(), Rect(10, 10, 120, 22));
  box = makeButton(h.applic(), Rect(10, 80, 60, 30));
  ASSERT_EQ(e->setFocus(), 1);
  GuiHarness::type(e->hWnd, "W");
  const Question::Answerer previous = Question::setAnswerer([](const char*, const char*, int, int) {
    // Moving the focus away and back ends editing and starts it again, which is why the handle is
    // read anew for the keys typed after the question.
    box->setFocus();
    e->setFocus();
    return static_cast<int>(Question::answerRetry);
  });
  EXPECT_EQ(Question::ask("Server not reachable. Retry?", "Database Error",
                          Question::buttonRetry | Question::buttonCancel, Question::iconQuestion),
            Question::answerRetry);
  // The answerer is shared by the program, so the previous one goes back before this test's
  // controls do.
  Question::setAnswerer(previous);
  ASSERT_EQ(Qel::pWinFocus, e) << "the field has the focus again";
  ASSERT_TRUE(e->isEditing());
  GuiHarness::type(e->hWnd, "ALKER");
  // With the caret at the beginning, where a newly focused field normally has it, this would read
  // ALKERW.
  EXPECT_EQ(textOf(e), "WALKER");
}

TEST(Edit, TypedCharactersAreFilteredByTheEditStyle) {
  struct Case {
    unsigned long style;
    const char* keys;
    const char* text;
    long beeps;
  };
  // Refused keys beep once each: 4a1-6 loses the a and the dash, and the words style loses the
  // leading blank and the digit. Backspace passes the phone filter, kNoTyping swallows keys
  // silently, and where phone and letters are both set the letters rule decides.
  const Case cases[] = {
      {Edit::kPhone, "4a1-6", "416", 2},
      {Edit::kPhone, "41\b", "4", 0},
      {Edit::kNumber, "-12.5x", "-12.5", 1},
      {Edit::kLetters, "ab1C ", "abC", 2},
      {Edit::kMaleFemale, "mxF", "mF", 1},
      {Edit::kAbcp, "abdCpz", "abCp", 2},
      {Edit::kWords, " o'b-r. x1", "o'b-r. x", 2},
      {Edit::kNoTyping, "abc", "", 0},
      {Edit::kPhone | Edit::kLetters, "a1", "a", 1},
      {0, "any 1!", "any 1!", 0},
  };
  for (const Case& c : cases) {
    // A new harness for each case gives each field a fresh window and focus.
    GuiHarness h;
    Edit* e = makeEdit(h.applic(), Rect(10, 10, 120, 22), "", c.style);
    ASSERT_EQ(e->setFocus(), 1);
    const long before = Edit::beepCount;
    GuiHarness::type(e->hWnd, c.keys);
    EXPECT_EQ(textOf(e), c.text) << "keys " << c.keys;
    EXPECT_EQ(Edit::beepCount - before, c.beeps) << "keys " << c.keys;
  }
}

TEST(Edit, TheConstructorSplitsTheStyleIntoTheEditsOwnAndTheSystemEdits) {
  GuiHarness h;
  Attr attr(h.applic(), Rect(10, 10, 120, 22), String(), 0,
            static_cast<long>(Edit::kPhone | Edit::kReplaceOnFirstKey | ES_UPPERCASE));
  CallBack none;
  auto* e = new Edit(attr, none);
  // The constructor writes to the Attr it is given, so a caller reusing one for a second field
  // would lose the field's own style bits.
  EXPECT_EQ(attr.style, static_cast<DWORD>(ES_UPPERCASE)) << "the caller's Attr keeps the system bits only";
  // kReplaceOnFirstKey is taken out of editStyle too and lives on in its own member, checked next.
  EXPECT_EQ(e->editStyle, static_cast<unsigned long>(Edit::kPhone));
  EXPECT_EQ(e->replaceOnFirstKey, 1);
  EXPECT_EQ(static_cast<unsigned long>(e->getStyle()), 0x50800000UL | ES_UPPERCASE);
  ASSERT_EQ(e->setFocus(), 1);
  EXPECT_TRUE(GetWindowLongPtrA(e->hWnd, GWL_STYLE) & ES_UPPERCASE);
}

TEST(Edit, TheFirstKeyAfterTheFocusReplacesTheText) {
  GuiHarness h;
  Edit* e = makeEdit(h.applic(), Rect(10, 10, 120, 22), "old", Edit::kReplaceOnFirstKey);
  PushButton* button = makeButton(h.applic(), Rect(10, 80, 60, 30));

  ASSERT_EQ(e->setFocus(), 1);
  // Tab neither changes the text nor uses up the rule: the x typed next still replaces old, and
  // the y then goes in after it.
  GuiHarness::type(e->hWnd, "\t");
  EXPECT_EQ(textOf(e), "old") << "Tab does not replace";
  GuiHarness::type(e->hWnd, "xy");
  EXPECT_EQ(textOf(e), "xy") << "the first key replaces, the second inserts";
  EXPECT_STREQ(e->getSelectText().pText(), "old") << "the prior text is the replaced one";

  ASSERT_EQ(button->setFocus(), 1);
  ASSERT_EQ(e->setFocus(), 1);
  // The text is xy here. An ordinary Backspace removes at most one character, so the empty result
  // comes from the replacement rule.
  GuiHarness::type(e->hWnd, "\b");
  EXPECT_EQ(textOf(e), "") << "a new focus arms the rule again, and even Backspace empties";
}

TEST(Edit, AnAmountIsRewrittenRightAlignedWhenTheFocusLeaves) {
  GuiHarness h;
  Edit* e = makeEdit(h.applic(), Rect(10, 10, 120, 22), "", Edit::kAmount | Edit::kRightAligned);
  PushButton* button = makeButton(h.applic(), Rect(10, 80, 60, 30));
  ASSERT_EQ(e->setFocus(), 1);
  GuiHarness::type(e->hWnd, "12.5");
  ASSERT_EQ(button->setFocus(), 1);
  // The amount gets its second decimal and is padded on the left to ten characters: five blanks
  // and 12.50.
  EXPECT_EQ(textOf(e), "     12.50");

  ASSERT_EQ(e->setFocus(), 1);
  EXPECT_EQ(std::string(String::windowText(e->hWnd).pText()), "12.50")
      << "the system edit gets the text without its leading blanks";
}

TEST(Edit, UndoBringsBackTheTextTheProgramSetLast) {
  GuiHarness h;
  Edit* e = makeEdit(h.applic(), Rect(10, 10, 120, 22));
  // Set before the focus arrives, this becomes the text that Undo returns to.
  e->setWindowText("loaded");
  ASSERT_EQ(e->setFocus(), 1);
  GuiHarness::type(e->hWnd, "ab");
  GuiHarness::type(e->hWnd, "c");
  EXPECT_EQ(textOf(e), "abcloaded") << "the caret starts at the beginning";
  // The command goes to the application's window, not to the field, and has to find its way to the
  // edit that has the focus.
  GuiHarness::command(h.applicWindow(), Edit::kCommandUndo);
  EXPECT_EQ(textOf(e), "loaded") << "the Edit menu's Undo reaches the editing field";

  e->setWindowText("set while editing");
  // The field now holds the text set while editing, yet Undo goes back to loaded, so setting text
  // during editing leaves the remembered one alone.
  e->editOperation(WM_UNDO);
  EXPECT_EQ(textOf(e), "loaded") << "a text set while editing is not what Undo restores";
}

TEST(Edit, ALockedEditRefusesClipboardAndUndoAndAnIdleOneOnlyTakesThePriorText) {
  GuiHarness h;
  Edit* e = makeEdit(h.applic(), Rect(10, 10, 120, 22), "fixed");
  // The option does not stop typing, as the x below shows; Undo and Clear are each refused with
  // one beep.
  e->setEditOption(1);
  ASSERT_EQ(e->setFocus(), 1);
  GuiHarness::type(e->hWnd, "x");
  const long before = Edit::beepCount;
  e->editOperation(WM_UNDO);
  e->editOperation(WM_CLEAR);
  EXPECT_EQ(Edit::beepCount - before, 2);
  EXPECT_EQ(textOf(e), "xfixed");

  Edit* idle = makeEdit(h.applic(), Rect(10, 40, 120, 22), "idle");
  // Assigning the caption directly bypasses setWindowText, so the remembered text is not updated
  // along with it.
  idle->caption = String("changed behind");
  idle->editOperation(WM_UNDO);
  // On an idle field Undo works the other way round: the caption stays and becomes the remembered
  // text.
  EXPECT_STREQ(idle->caption.pText(), "changed behind");
  EXPECT_STREQ(idle->getSelectText().pText(), "changed behind");
}

TEST(Edit, ThePasswordAndPhoneFieldsShowTheirIdleText) {
  GuiHarness h;
  Edit* password = makeEdit(h.applic(), Rect(10, 10, 120, 22), "secret", Edit::kPassword);
  EXPECT_STREQ(password->shownText().pText(), "******");
  Edit* phone = makeEdit(h.applic(), Rect(10, 40, 120, 22), "4165551234", Edit::kPhone);
  EXPECT_STREQ(phone->shownText().pText(), "(416) 555-1234");
  Edit* plain = makeEdit(h.applic(), Rect(10, 70, 120, 22), "plain");
  EXPECT_STREQ(plain->shownText().pText(), "plain");
}

TEST(Edit, PhoneNumbersFollowTheMasks) {
  struct Case {
    const char* stored;
    int wide;
    const char* shown;
  };
  // Blanks in the stored number are skipped and an eleventh digit is cut off. With seven digits or
  // fewer the area code stays open, five blanks in the wide form and three in the narrow, so 41655
  // shows as the local number 416-55. An empty or blank number shows nothing, without brackets,
  // and a letter is kept in its place.
  const Case cases[] = {
      {"4165551234", 1, "(416) 555-1234"},
      {"416 555 1234", 1, "(416) 555-1234"},
      {"41655512349", 1, "(416) 555-1234"},
      {"5551234", 1, "(     ) 555-1234"},
      {"5551234", 0, "(   ) 555-1234"},
      {"55512", 1, "(     ) 555-12"},
      {"41655", 0, "(   ) 416-55"},
      {"", 1, ""},
      {"   ", 1, ""},
      {"41a5551234", 1, "(41a) 555-1234"},
  };
  for (const Case& c : cases) {
    String stored(c.stored);
    EXPECT_STREQ(Edit::phoneNo(stored, c.wide).pText(), c.shown) << c.stored;
    EXPECT_STREQ(stored.pText(), c.stored) << "the argument is left as it was";
  }
}

TEST(Edit, PhoneCopyWritesTheNarrowMaskWithinTheGivenLength) {
  char buffer[32];
  // The filler makes each byte the call writes visible, including the terminator.
  std::memset(buffer, 'x', sizeof buffer);
  Edit::phncopy(buffer, "5551234", 30);
  EXPECT_STREQ(buffer, "(   ) 555-1234");
  std::memset(buffer, 'x', sizeof buffer);
  // A length of 5 allows the five characters of (416) plus a terminator at index 5, so index 6
  // must still hold the filler.
  Edit::phncopy(buffer, "4165551234", 5);
  EXPECT_STREQ(buffer, "(416)");
  EXPECT_EQ(buffer[6], 'x') << "nothing beyond n + 1 bytes";
  Edit::phncopy(buffer, nullptr, 10);
  EXPECT_STREQ(buffer, "");
}

TEST(Edit, ASecondClickWithinTheDoubleClickTimeIsADoubleClick) {
  GuiHarness h;
  Edit* e = makeEdit(h.applic(), Rect(10, 10, 120, 22));
  EventLog log;
  log.watch(e, {evLButtonDoubleClick, evLButtonDown});

  // The first click goes to the parent because no system edit exists yet. The later ones go to the
  // field's own handle, where the same spot is (10, 5), the field standing at (10, 10).
  GuiHarness::click(h.applicWindow(), Point(20, 15));
  ASSERT_TRUE(e->isEditing()) << "the first click starts editing";
  EXPECT_EQ(log.order, (std::vector<int>{evLButtonDown}));

  // Stays 20 ms inside the limit. The later step of 30 ms puts the third click 10 ms past it,
  // counted from the first.
  h.advanceClock(Edit::doubleClickTime() * 10 - 20);
  GuiHarness::click(e->hWnd, Point(10, 5));
  EXPECT_EQ(log.order, (std::vector<int>{evLButtonDown, evLButtonDoubleClick, evLButtonDown}));

  h.advanceClock(30);
  log.order.clear();
  GuiHarness::click(e->hWnd, Point(10, 5));
  EXPECT_EQ(log.order, (std::vector<int>{evLButtonDown})) << "after the double-click time a click is a click";
}

TEST(Edit, AKeyNobodyHandledIsAnAutomaticLookupRequest) {
  GuiHarness h;
  Edit* e = makeEdit(h.applic(), Rect(10, 10, 120, 22));
  ASSERT_EQ(e->setFocus(), 1);
  EventLog log;
  std::string lookupKey;
  // The key has to be copied while the lookup event is being raised, because the shared string is
  // emptied once the request is over.
  log.action = [&](int n, Event&) {
    if (n == evAutoLookUp) lookupKey = Qel::pStringAutoLookUp->pText();
  };
  log.watch(e, {evKeyDown, evAutoLookUp});

  SendMessageA(e->hWnd, WM_KEYDOWN, 'K', 1);
  EXPECT_EQ(log.order, (std::vector<int>{evKeyDown, evAutoLookUp}));
  EXPECT_EQ(lookupKey, "K");
  EXPECT_STREQ(Qel::pStringAutoLookUp->pText(), "") << "the key is taken back after the request";

  log.order.clear();
  SendMessageA(e->hWnd, WM_KEYDOWN, VK_SHIFT, 1);
  EXPECT_EQ(log.order, (std::vector<int>{evKeyDown})) << "Shift alone asks for no lookup";

  log.order.clear();
  // From here the log answers evKeyDown as handled, which ends the key's path before the lookup
  // request.
  log.answers = {{evKeyDown, 1}};
  SendMessageA(e->hWnd, WM_KEYDOWN, 'K', 1);
  EXPECT_EQ(log.order, (std::vector<int>{evKeyDown})) << "a handled key asks for no lookup";
}

TEST(Edit, TypingRaisesTheChangeEventAndTabMovesTheFocus) {
  GuiHarness h;
  Edit* e = makeEdit(h.applic(), Rect(10, 10, 120, 22));
  PushButton* button = makeButton(h.applic(), Rect(10, 80, 60, 30));
  ASSERT_EQ(e->setFocus(), 1);
  EventLog log;
  log.watch(e, {evEditChange});
  GuiHarness::type(e->hWnd, "a");
  // At least one, because the exact number of change events per key is not what this test fixes.
  EXPECT_GE(log.count(evEditChange), 1);
  GuiHarness::key(e->hWnd, VK_TAB);
  EXPECT_EQ(Qel::pWinFocus, button);
  EXPECT_FALSE(e->isEditing());
  EXPECT_EQ(textOf(e), "a");
}

TEST(Edit, TheSystemEditGoesWithTheEditAndTheParentForgetsIt) {
  GuiHarness h;
  HWND parent = h.applicWindow();
  Edit* e = makeEdit(h.applic(), Rect(10, 10, 120, 22));
  ASSERT_EQ(e->setFocus(), 1);
  // Deleted while it still has the focus, so the live system edit has to go with it.
  delete e;
  EXPECT_EQ(systemEdits(parent), 0);
  // A parent that still remembered the deleted field would reach for it when told it has moved;
  // getting past this call is the check.
  SendMessageA(parent, WM_MOVE, 0, MAKELPARAM(5, 5));
  SUCCEED() << "moving the parent after the edit went calls nothing stale";
}

TEST(Edit, ARightClickIsTheProgramsAndOpensNoSystemMenu) {
  GuiHarness h;
  Edit* e = makeEdit(h.applic(), Rect(10, 10, 120, 22), "text");
  EventLog log;
  log.watch(e, {evRButtonDown});
  // The idle field gets its first right click through the parent; the second goes to the system
  // edit the first one brought up. Both must raise evRButtonDown, hence the count of 2.
  GuiHarness::rightClick(h.applicWindow(), Point(20, 15));
  ASSERT_TRUE(e->isEditing()) << "the right click gives the edit the focus";
  GuiHarness::rightClick(e->hWnd, Point(10, 5));
  EXPECT_EQ(log.count(evRButtonDown), 2);
  EXPECT_EQ(textOf(e), "text");
}
