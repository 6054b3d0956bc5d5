/*
 * Checks the multi-line Note control on a live window: its styles and frame, change events, key
 * handling, the lock, the date stamp and focus on a click. The fixture holds one harness per test
 * and builds notes and buttons as children of its application window. Input arrives as window
 * messages, and results are read from the control's text, from Qel::pWinFocus or from an EventLog.
 * The stamp test also uses the system clipboard, which it holds through ClipboardTurn from the
 * first write to the last check.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "framework/core/Intl.h"
#include "framework/core/Qel.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Note.h"
#include "framework/ui/PushButton.h"
#include "tests/framework_ui/ControlProbe.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

class NoteTest : public ::testing::Test {
 protected:
  // Drops the Intl settings a test has made, so the date and time format of one test does not
  // reach the next.
  void TearDown() override { Intl::clear(); }

  Note* makeNote(const char* text = "", unsigned long style = 0) {
    Attr attr(h.applic(), Rect(10, 10, 200, 100), String(text), 0, static_cast<long>(style));
    CallBack none;
    return new Note(attr, none);
  }
  PushButton* makeButton() {
    Attr attr(h.applic(), Rect(10, 150, 60, 30), String("Go"));
    CallBack none;
    return new PushButton(attr, none);
  }

  GuiHarness h;
};

std::string textOf(Note* n) { return n->getWindowText().pText(); }

// Replaces the clipboard's content with the text, or only empties it when text is null. The block
// must be movable memory, and after SetClipboardData the system owns it, so it is not freed here.
// A failed ASSERT leaves only this helper, not the calling test.
void putOnClipboard(HWND owner, const char* text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  if (text) {
    const size_t n = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(block), text, n);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
  }
  CloseClipboard();
}

// The clipboard is one for every program of the desktop, and copies of these
// tests may run side by side: a test that checks what stays on it holds this
// turn, taken in every process, for as long as it uses the clipboard.
class ClipboardTurn {
 public:
  // The mutex is created unowned and then waited for, up to 60 seconds, so creating and opening an
  // existing one work alike. An abandoned mutex also counts as held: its last owner ended without
  // releasing it, and the wait still passes ownership on.
  ClipboardTurn() : mutex(CreateMutexA(nullptr, FALSE, "kvo-test-clipboard")) {
    const DWORD got = mutex ? WaitForSingleObject(mutex, 60000) : WAIT_FAILED;
    held = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
  }
  ClipboardTurn(const ClipboardTurn&) = delete;
  ClipboardTurn& operator=(const ClipboardTurn&) = delete;
  ~ClipboardTurn() {
    if (held) ReleaseMutex(mutex);
    if (mutex) CloseHandle(mutex);
  }
  bool held = false;

 private:
  HANDLE mutex;
};

std::string clipboardText(HWND owner) {
  std::string answer = "<none>";
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(owner)) return answer;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    answer = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return answer;
}

}  // namespace

TEST_F(NoteTest, ANoteMadeWithStyleZeroIsMultiLineWithAScrollBarInsideItsFrame) {
  Note* note = makeNote("first");
  const LONG_PTR style = GetWindowLongPtrA(note->hWnd, GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & ES_AUTOVSCROLL);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_TRUE(style & WS_CHILD);
  // The frame takes its share of the given Rect(10, 10, 200, 100): the edit control starts 1
  // further in and is 1 narrower and 3 lower in height.
  const Rect r = note->getWindowRect();
  EXPECT_EQ(r.x, 11);
  EXPECT_EQ(r.y, 11);
  EXPECT_EQ(r.width, 199);
  EXPECT_EQ(r.height, 97);
  EXPECT_EQ(textOf(note), "first");
  EXPECT_EQ(note->isA(ctNote), 1);
  EXPECT_EQ(note->isA(ctBox), 0);
}

TEST_F(NoteTest, AChangedTextRaisesTheChangeEventForTheCreator) {
  int changes = 0;
  struct Counter : public Object {
    explicit Counter(int& n) : n(n) {}
    void changed(Event&) { ++n; }
    int& n;
  } counter(changes);
  Attr attr(h.applic(), Rect(10, 10, 200, 100), String());
  CallBack onChange(&Counter::changed, &counter, evEditChange);
  Note* note = new Note(attr, onChange);
  GuiHarness::type(note->hWnd, "a");
  EXPECT_GE(changes, 1);
  // The counter lives on this test's stack and the note is not deleted here, so the callback has
  // to come off before the counter goes.
  note->removeCallBack(&counter, evDefault);
}

TEST_F(NoteTest, TabMovesTheFocusAndEnterBreaksTheLine) {
  Note* note = makeNote();
  PushButton* button = makeButton();
  ASSERT_EQ(note->setFocus(), 1);
  GuiHarness::type(note->hWnd, "one");
  EventLog log;
  log.watch(note, {evKeyDown});
  // The key-down alone must neither raise an event nor break the line; the break comes from the
  // "\r" character typed next, which is stored as "\r\n".
  SendMessageA(note->hWnd, WM_KEYDOWN, VK_RETURN, 1);
  GuiHarness::type(note->hWnd, "\rtwo");
  EXPECT_EQ(textOf(note), "one\r\ntwo");
  EXPECT_EQ(log.count(evKeyDown), 0) << "Enter raises no key event";

  GuiHarness::type(note->hWnd, "\t");
  EXPECT_EQ(textOf(note), "one\r\ntwo") << "a Tab never enters the text";
  SendMessageA(note->hWnd, WM_KEYDOWN, VK_TAB, 1);
  EXPECT_EQ(log.count(evKeyDown), 1);
  EXPECT_EQ(Qel::pWinFocus, button);
}

TEST_F(NoteTest, ALockedNoteRefusesTypingEditOperationsAndTheStamp) {
  Note* note = makeNote("fixed");
  note->setEditOption(1);
  ASSERT_EQ(note->setFocus(), 1);
  const long before = Edit::beepCount;
  GuiHarness::type(note->hWnd, "abc");
  EXPECT_EQ(Edit::beepCount - before, 3);
  // Everything is selected, so a cut, clear or paste that got through would change the text. Each
  // refused command must still be marked as handled.
  SendMessageA(note->hWnd, EM_SETSEL, 0, -1);
  for (int command : {Edit::kCommandCut, Edit::kCommandClear, Edit::kCommandPaste, Edit::kCommandUndo}) {
    Event e(WM_COMMAND, static_cast<WPARAM>(command), 0);
    note->command(e);
    EXPECT_EQ(e.handled, 1);
  }
  note->editDateTime();
  EXPECT_EQ(textOf(note), "fixed");
}

TEST_F(NoteTest, TheStampReplacesTheSelectionAndLeavesTheClipboardAsItWas) {
  Intl::set("iDate", "0");
  Intl::set("sDate", "/");
  Intl::set("iTime", "0");
  Intl::set("sTime", ":");
  Note* note = makeNote("Seen by Dr. X");
  ClipboardTurn turn;
  ASSERT_TRUE(turn.held);
  putOnClipboard(note->hWnd, "kept by the user");
  // Characters 8 to 13 are "Dr. X", which the stamp and its trailing space replace. The later
  // selection 0, 0 is only a caret, so there the stamp is inserted.
  SendMessageA(note->hWnd, EM_SETSEL, 8, 13);
  note->editDateTime();
  EXPECT_EQ(textOf(note), "Seen by 03/15/24 09:00 AM ");
  EXPECT_EQ(clipboardText(note->hWnd), "kept by the user");

  putOnClipboard(note->hWnd, nullptr);
  SendMessageA(note->hWnd, EM_SETSEL, 0, 0);
  note->editDateTime();
  EXPECT_EQ(textOf(note), "03/15/24 09:00 AM Seen by 03/15/24 09:00 AM ");
  EXPECT_EQ(clipboardText(note->hWnd), "<none>") << "an empty clipboard stays empty";
}

TEST_F(NoteTest, ARightClickGivesTheNoteTheFocusBeforeItsEvent) {
  Note* note = makeNote();
  PushButton* button = makeButton();
  ASSERT_EQ(button->setFocus(), 1);
  EventLog log;
  Window* focusAtEvent = nullptr;
  // The focus is noted while the event is being raised; looking only after the click could not
  // show that it had moved beforehand.
  log.action = [&](int n, Event&) {
    if (n == evRButtonDown) focusAtEvent = Qel::pWinFocus;
  };
  log.watch(note, {evSetFocus, evRButtonDown});
  GuiHarness::rightClick(note->hWnd, Point(5, 5));
  EXPECT_EQ(log.order, (std::vector<int>{evSetFocus, evRButtonDown}));
  EXPECT_EQ(focusAtEvent, note);

  ASSERT_EQ(button->setFocus(), 1);
  GuiHarness::click(note->hWnd, Point(5, 5));
  EXPECT_EQ(Qel::pWinFocus, note) << "a left click does the same";
}
