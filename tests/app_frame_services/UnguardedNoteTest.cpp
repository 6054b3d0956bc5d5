/*
 * These tests check that a FrameNote stays open without blocking the frame, and that the real main
 * frame shows its security note once after start-up. Commands are sent to the frame while the note
 * has the focus, and the messages are then pumped so that their effect can be seen.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/FrameNote.h"
#include "app/patients/PatientListWindow.h"
#include "framework/core/Qel.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/GuiHarness.h"
#include "BoxAnswers.h"

using kvo::test::BoxAnswers;
using kvo::test::DocumentHarness;
using kvo::test::GuiHarness;

namespace {

// Counts the visible top-level windows of this thread titled "Security". The callback cannot
// capture anything, so the counter travels through the LPARAM, and TRUE keeps the enumeration
// going to the end.
int countNotes() {
  int notes = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM count) {
        char title[64] = {};
        GetWindowTextA(w, title, sizeof title);
        if (IsWindowVisible(w) && std::string(title) == "Security") ++*reinterpret_cast<int*>(count);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&notes));
  return notes;
}

}  // namespace

TEST(FrameNote, CommandsOfTheFramePassTheNoteAndItsOkClosesIt) {
  GuiHarness h;
  FrameNote* note = FrameNote::show(1, "NOTE: a note", "Note");
  ASSERT_NE(note, nullptr);
  HWND box = note->hWnd;
  auto* frame = static_cast<kvo::test::TestApplic*>(h.window());
  // Commands recorded while the window was set up are dropped, so the list must hold 51 alone.
  frame->commands.clear();
  SetFocus(box);
  GuiHarness::command(h.applicWindow(), 51);
  h.pumpPending();
  EXPECT_EQ(frame->commands, std::vector<int>{51}) << "the frame's command is not swallowed by the note";
  EXPECT_TRUE(IsWindow(box));
  EXPECT_EQ(BoxAnswers::lineOf(note), "NOTE: a note");
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(Message::kCommandOk, 0), 0);
  h.pumpPending();
  EXPECT_FALSE(IsWindow(box)) << "OK closes it";
}

TEST(FrameNote, TheProgramSaysOnceAtStartUpThatNothingIsGuarded) {
  DocumentHarness::Options o;
  o.mainFrame = true;
  DocumentHarness d(o);
  Qel::onIdle = 1;
  ASSERT_TRUE(d.gui().pumpUntil([] { return countNotes() == 1; }, 10000)) << "the note comes without a password set";
  HWND note = FindWindowA(nullptr, "Security");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(BoxAnswers::lineOf(static_cast<Message*>(Qel::pWin(note))).rfind("NOTE: No supervisor password is set", 0),
            0u);
  // With the focus on the note, the menu command shows that the note does not keep the frame's
  // commands for itself.
  SetFocus(note);
  GuiHarness::command(d.gui().applicWindow(), cmd::kListPatient);
  d.gui().pumpPending();
  EXPECT_NE(dynamic_cast<PatientListWindow*>(activeDocument()), nullptr) << "the menu works while the note is up";
  // Twenty more rounds of idling give the start-up steps ample chance to show the note again. It
  // is still open, so a second one would make the count 2.
  for (int i = 0; i < 20; ++i) {
    Qel::onIdle = 1;
    d.gui().pumpPending(100);
  }
  EXPECT_EQ(countNotes(), 1) << "once";
}
