/*
 * Drives a real NotePad window through its modal loop and checks the Record it hands back, then
 * checks placement, layout and font on pads that are built but never run modally. In the modal
 * tests makePad builds the window, and run registers an answer with the harness before it enters
 * begModalLookUp. The answer types, clicks or closes from inside that loop, and the text comes
 * back as field 0 of the result.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "framework/core/Qel.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Note.h"
#include "framework/ui/NotePad.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

NotePad* makePad(const char* text, unsigned long style, Rect r = Rect(0, 0, 540, 400)) {
  Attr attr(nullptr, r, String(text), 0, static_cast<long>(style));
  CallBack none;
  return new NotePad(attr, none);
}

// Runs the pad modally with the answer, which must end it; a pad the answer
// left open is closed so the test cannot hang.
Record run(GuiHarness& h, NotePad* pad, const std::function<void(NotePad*)>& answer) {
  // The answer has to be registered before begModalLookUp, which returns only when the pad has
  // ended. The guard tells whether the pad outlived the answer, so a window already gone is not
  // touched. The close is posted, not sent, so this handler returns first.
  h.answerModal([answer](Window* w) {
    auto* p = static_cast<NotePad*>(w);
    WindowGuard guard(p);
    answer(p);
    if (guard.alive()) PostMessageA(p->hWnd, WM_CLOSE, 0, 0);
  });
  pad->showWindow(1);
  Record result;
  List none(0);
  String text;
  EXPECT_EQ(pad->begModalLookUp(result, none, text), 1);
  return result;
}

std::string windowText(HWND hwnd) {
  char buffer[256] = {};
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

TEST(NotePad, AReadOnlyPadRefusesTypingAndReturnsTheTextGiven) {
  GuiHarness h;
  NotePad* pad = makePad("Line one\r\nLine two", 0);
  EXPECT_EQ(windowText(pad->hWnd), "Notepad");
  long beeps = 0;
  Record result = run(h, pad, [&](NotePad* p) {
    ASSERT_NE(p->pWinNote, nullptr);
    p->pWinNote->setFocus();
    // The counter is static and runs on across tests, so only the difference counts: three refused
    // characters give 3. It is read before Return and Escape are pressed, which keeps those keys
    // out of the sum.
    const long before = Edit::beepCount;
    GuiHarness::type(p->pWinNote->hWnd, "xyz");
    beeps = Edit::beepCount - before;
    GuiHarness::key(p->pWinNote->hWnd, VK_RETURN);
    GuiHarness::key(p->pWinNote->hWnd, VK_ESCAPE);
  });
  EXPECT_EQ(beeps, 3);
  EXPECT_STREQ(result.getString(0).pText(), "Line one\r\nLine two");
}

TEST(NotePad, OkAndEscapeBothReturnTheEditedText) {
  for (const bool viaButton : {true, false}) {
    GuiHarness h;
    NotePad* pad = makePad("Note", NotePad::kEditable);
    Record result = run(h, pad, [&](NotePad* p) {
      p->pWinNote->setFocus();
      // Puts the caret behind the 4 characters of "Note", so the typed text is appended.
      SendMessageA(p->pWinNote->hWnd, EM_SETSEL, 4, 4);
      GuiHarness::type(p->pWinNote->hWnd, " and more");
      if (!viaButton) {
        GuiHarness::key(p->pWinNote->hWnd, VK_ESCAPE);
        return;
      }
      const Rect client = p->getClientRect();
      // Aims at the OK button by position: centred, 18 pixels above the bottom edge. A client area
      // of 540 by 400 would give (270, 382).
      GuiHarness::click(p->hWnd, Point(client.width / 2, client.height - 18));
    });
    EXPECT_STREQ(result.getString(0).pText(), "Note and more") << (viaButton ? "OK" : "Escape");
  }
}

TEST(NotePad, APadClosedOtherwiseReturnsAnEmptyRecord) {
  GuiHarness h;
  NotePad* pad = makePad("Something", NotePad::kEditable);
  Record result = run(h, pad, [](NotePad* p) { SendMessageA(p->hWnd, WM_CLOSE, 0, 0); });
  EXPECT_EQ(result.isBlank(), 1);
}

TEST(NotePad, TheRectangleDefaultsAndTheLayoutFollowTheWindowSize) {
  GuiHarness h;
  POINT origin{0, 0};
  // GetWindowRect answers in screen coordinates, so the expected offsets are taken from the client
  // origin of the application window.
  ClientToScreen(h.applicWindow(), &origin);
  NotePad* pad = makePad("", 0, Rect(0, 0, 540, 400));
  RECT r{};
  GetWindowRect(pad->hWnd, &r);
  EXPECT_EQ(r.left - origin.x, 0) << "a left of 0 stays";
  EXPECT_EQ(r.top - origin.y, 200) << "a top of 0 becomes 200";
  EXPECT_EQ(r.right - r.left, 540);
  EXPECT_EQ(r.bottom - r.top, 400);
  const Rect client = pad->getClientRect();
  const Rect note = pad->pWinNote->getWindowRect();
  EXPECT_EQ(note.x, 9);
  EXPECT_EQ(note.y, 9);
  EXPECT_EQ(note.width, client.width - 15 - 1);
  EXPECT_EQ(note.height, client.height - 52 - 3);
  delete pad;

  // As a 16-bit value 0x8000 is -32768, which asks for the default left of 200, while a plain 0
  // stays 0 as checked above. The zero width and height become 250 and 201.
  NotePad* defaults = makePad("", 0, Rect(static_cast<std::int16_t>(0x8000), 0, 0, 0));
  GetWindowRect(defaults->hWnd, &r);
  EXPECT_EQ(r.left - origin.x, 200);
  EXPECT_EQ(r.top - origin.y, 200);
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(r.bottom - r.top, 201);
  delete defaults;
}

TEST(NotePad, TheFixedFontOptionShowsTheTextInCourierNew) {
  GuiHarness h;
  NotePad* pad = makePad("fixed", NotePad::kFixedFont);
  auto font = reinterpret_cast<HFONT>(SendMessageA(pad->pWinNote->hWnd, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTA description{};
  GetObjectA(font, sizeof description, &description);
  EXPECT_STREQ(description.lfFaceName, "Courier New");
  EXPECT_EQ(description.lfHeight, 14);
  delete pad;
}
