// The full re-index over the harness's data directory, as the display sees
// it: one waiting message for the whole run, naming each table in turn.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/documents/TableIndexing.h"
#include "framework/core/Window.h"
#include "framework/ui/Message.h"
#include "tests/docharness/DocumentHarness.h"

namespace {

std::vector<std::string> madeTitles;
std::vector<std::string> shownTexts;
HHOOK hook = nullptr;

std::string titleOf(HWND w) {
  char text[256] = {};
  GetWindowTextA(w, text, sizeof text);
  return text;
}

// The titles of the top-level windows taken down while the hook is in, and
// the texts their children show at that moment.
LRESULT CALLBACK watch(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND) {
    HWND w = reinterpret_cast<HWND>(wParam);
    if (!(GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD)) {
      madeTitles.push_back(titleOf(w));
    }
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

// The text of the waiting message each time it is painted.
LRESULT CALLBACK watchPaint(int code, WPARAM wParam, LPARAM lParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && m->message == WM_PAINT && titleOf(m->hwnd) == "Indexing") {
    auto* box = dynamic_cast<Message*>(Window::pWindowOf(m->hwnd));
    if (box && box->pWinText) {
      const std::string text = box->pWinText->getWindowText().pText();
      if (shownTexts.empty() || shownTexts.back() != text) shownTexts.push_back(text);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(TableIndexing, OneWaitingMessageNamesEachTableInTurn) {
  kvo::test::DocumentHarness d;
  madeTitles.clear();
  shownTexts.clear();
  hook = SetWindowsHookExA(WH_CBT, watch, nullptr, GetCurrentThreadId());
  HHOOK paints = SetWindowsHookExA(WH_CALLWNDPROC, watchPaint, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  ASSERT_NE(paints, nullptr);
  const int done = tableindexing::indexTableGroups(1);
  UnhookWindowsHookEx(paints);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(done, 1);
  int boxes = 0;
  for (const std::string& title : madeTitles) boxes += title == "Indexing" ? 1 : 0;
  EXPECT_EQ(boxes, 1) << "one box for the run, not one per table";
  ASSERT_FALSE(shownTexts.empty());
  EXPECT_EQ(shownTexts.front(), "WAIT: Indexing file PATIENT");
  EXPECT_EQ(shownTexts.back(), "WAIT: Indexing file REAPPT");
  for (const char* name : {"CLAIM", "MONEY", "RPTDUMP"}) {
    bool named = false;
    for (const std::string& text : shownTexts) named = named || text == std::string("WAIT: Indexing file ") + name;
    EXPECT_TRUE(named) << name;
  }
}

TEST(TableIndexing, NothingToDoShowsNoWaitingMessage) {
  kvo::test::DocumentHarness d;
  madeTitles.clear();
  shownTexts.clear();
  hook = SetWindowsHookExA(WH_CBT, watch, nullptr, GetCurrentThreadId());
  EXPECT_EQ(tableindexing::indexTableGroups(0), 1);
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(madeTitles.empty());
}

}  // namespace
