/*
 * Checks the list box wrapper over a real system list: inserting, removing and reading entries,
 * and how the parent's notifications become framework events. Notifications are simulated by
 * sending the parent a command with the list's id 7 and its window handle, and an EventLog records
 * the events in the order they are offered.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "framework/ui/ListBox.h"
#include "tests/framework_ui/ControlProbe.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

ListBox* makeList(Window* parent) {
  Attr attr(parent, Rect(10, 10, 150, 120), String(""), 7);
  CallBack none;
  return new ListBox(attr, none);
}

}  // namespace

TEST(ListBox, InsertAtMinusOneAppendsAndTheSelectionIsRead) {
  GuiHarness h;
  ListBox* list = makeList(h.applic());
  ASSERT_NE(list->hWnd, nullptr);
  EXPECT_EQ(list->getListIdx(), -1);
  EXPECT_STREQ(list->getListString().pText(), "");
  list->insertList("Alpha", -1);
  list->insertList("Gamma", -1);
  // Indexes count from zero: Beta at 1 moves Gamma to 2, and the appended Delta lands at 3.
  list->insertList("Beta", 1);
  list->insertList("Delta", -1);
  ASSERT_EQ(list->getListCnt(), 4);
  EXPECT_STREQ(String(list, 3, 1).pText(), "Delta") << "the fourth entry";
  EXPECT_STREQ(String(list, 1, 1).pText(), "Beta");
  SendMessageA(list->hWnd, LB_SETCURSEL, 2, 0);
  EXPECT_EQ(list->getListIdx(), 2);
  EXPECT_STREQ(list->getListString().pText(), "Gamma");

  // An index past the end is refused, not clipped, so the count is still 4 and removing one entry
  // leaves 3.
  list->insertList("Far", 99);
  EXPECT_EQ(list->lastAnswer, LB_ERR) << "the system list's own answer";
  list->removeList(0);
  EXPECT_EQ(list->getListCnt(), 3);
  list->clearList();
  EXPECT_EQ(list->getListCnt(), 0);
}

TEST(ListBox, NotificationsOfferControlFirstThenSelectOrDoubleClick) {
  GuiHarness h;
  ListBox* list = makeList(h.applic());
  list->insertList("Alpha", -1);
  EventLog log;
  log.watch(list, {evControl, evListSelect, evListDoubleClick});
  HWND parent = h.applicWindow();
  GuiHarness::controlCommand(parent, 7, LBN_SELCHANGE, list->hWnd);
  GuiHarness::controlCommand(parent, 7, LBN_DBLCLK, list->hWnd);
  // A notification other than selection or double click offers evControl alone, which accounts for
  // the last entry expected below.
  GuiHarness::controlCommand(parent, 7, LBN_SETFOCUS, list->hWnd);
  EXPECT_EQ(log.order, (std::vector<int>{evControl, evListSelect, evControl, evListDoubleClick, evControl}));

  log.order.clear();
  log.answers = {{evControl, 1}};
  GuiHarness::controlCommand(parent, 7, LBN_SELCHANGE, list->hWnd);
  EXPECT_EQ(log.order, (std::vector<int>{evControl})) << "a handled evControl ends it";
}

TEST(ListBox, ACallBackWithoutEventListensToTheSelection) {
  GuiHarness h;
  EventLog log;
  auto* entry = new EventLog::Entry(&log, evListSelect);
  log.entries.push_back(entry);
  // The callback is given evDefault, yet a selection change must still reach it, exactly once.
  CallBack cb(&EventLog::Entry::take, entry, evDefault);
  Attr attr(h.applic(), Rect(10, 10, 150, 120), String(""), 7);
  auto* list = new ListBox(attr, cb);
  GuiHarness::controlCommand(h.applicWindow(), 7, LBN_SELCHANGE, list->hWnd);
  EXPECT_EQ(log.order, (std::vector<int>{evListSelect}));
}
