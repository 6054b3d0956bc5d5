/*
 * Checks a windowless combo box that keeps its own list, through direct list calls and through
 * mouse and key messages sent to the parent's window, whose handle it shares. Picks in the
 * drop-down come back as list-box notifications to that same parent. An EventLog records the order
 * of the raised events and can answer them as handled. The message counter and the saved window
 * procedure are globals that the first test sets up and puts back.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "framework/core/Qel.h"
#include "framework/ui/ComboBox.h"
#include "framework/ui/ListBox.h"
#include "tests/framework_ui/ControlProbe.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// The default rectangle gives the layout test its numbers: 120 wide and 22 high at (10, 10).
ComboBox* makeCombo(Window* parent, Rect r = Rect(10, 10, 120, 22)) {
  Attr attr(parent, r, String(""), 9);
  CallBack none;
  return new ComboBox(attr, none);
}

// Counts the combo-box messages that reach the parent's system window.
WNDPROC originalProc = nullptr;
int comboMessages = 0;
// Passes each message on after counting, so the parent behaves as before. CallWindowProcA is
// needed because the saved value may be a handle rather than a plain function address.
LRESULT CALLBACK countingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= CB_GETEDITSEL && message <= CB_MSGMAX) ++comboMessages;
  return CallWindowProcA(originalProc, hwnd, message, wParam, lParam);
}

}  // namespace

TEST(ComboBox, KeepsItsOwnListAndSendsNoComboMessages) {
  GuiHarness h;
  HWND parent = h.applicWindow();
  // Hooked before the combo box is made, so messages sent during its construction count too.
  originalProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&countingProc)));
  comboMessages = 0;
  ComboBox* c = makeCombo(h.applic());
  EXPECT_EQ(c->hWnd, parent) << "windowless: the parent's handle";
  EXPECT_EQ(c->getListIdx(), -1);
  EXPECT_STREQ(c->getListString().pText(), "");
  c->insertList("OHIP", -1);
  c->insertList("WCB", -1);
  c->insertList("Private", -1);
  c->insertList("Other", -1);
  ASSERT_EQ(c->getListCnt(), 4);
  EXPECT_STREQ(c->entries[3].pText(), "Other") << "-1 appends as the fourth entry";
  c->insertList("First", 0);
  EXPECT_STREQ(c->entries[0].pText(), "First");
  // Index 9 lies past the five entries, so the insert is refused: lastAnswer turns -1 and the
  // count stays 5.
  c->insertList("Far", 9);
  EXPECT_EQ(c->lastAnswer, -1);
  EXPECT_EQ(c->getListCnt(), 5);

  // The list is now First, OHIP, WCB, Private, Other, so index 2 is WCB.
  c->selectList(2);
  EXPECT_EQ(c->getListIdx(), 2);
  EXPECT_STREQ(c->getListString().pText(), "WCB");
  EXPECT_STREQ(c->getWindowText().pText(), "WCB");
  c->removeList(0);
  EXPECT_EQ(c->getListIdx(), 1) << "the selection follows its entry";
  EXPECT_STREQ(c->getListString().pText(), "WCB");
  // WCB, now at index 1, is itself the selected entry; removing it leaves no selection instead of
  // passing it to a neighbour.
  c->removeList(1);
  EXPECT_EQ(c->getListIdx(), -1);
  c->removeList(7);
  EXPECT_EQ(c->lastAnswer, -1);
  c->clearList();
  EXPECT_EQ(c->getListCnt(), 0);
  EXPECT_EQ(comboMessages, 0);
  SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc));
}

TEST(ComboBox, TheArrowSitsAtTheRightAndTheTextLeftOfIt) {
  GuiHarness h;
  ComboBox* c = makeCombo(h.applic());
  ASSERT_NE(Qel::pBitMapComboBox, nullptr);
  const int w = Qel::pBitMapComboBox->rect().width;
  EXPECT_EQ(c->rectBitMap(0).x, 120 - w);
  EXPECT_EQ(c->rectBitMap(0).y, 0);
  const Rect t = c->getTextRect();
  EXPECT_EQ(t.x, 1);
  EXPECT_EQ(t.y, 1);
  // The text starts at x 1 and so ends at 120 - w, exactly where the arrow begins.
  EXPECT_EQ(t.width, 120 - (w + 1));
  EXPECT_EQ(t.height, 20);
  Rect wider(10, 10, 200, 22);
  c->moveWindow(wider);
  EXPECT_EQ(c->rectBitMap(0).x, 200 - w);
  EXPECT_EQ(c->getTextRect().width, 200 - (w + 1));
  EXPECT_EQ(c->isA(ctComboBox), 1);
  EXPECT_EQ(c->isA(ctBox), 1);
}

TEST(ComboBox, APickFromTheDropDownReportsControlThenSelection) {
  GuiHarness h;
  HWND parent = h.applicWindow();
  ComboBox* c = makeCombo(h.applic());
  for (const char* s : {"OHIP", "WCB", "Private"}) c->insertList(s, -1);
  EventLog log;
  log.watch(c, {evControl, evListSelect});

  // The parent gets the click in its own coordinates: x 125 is 5 pixels inside the field's right
  // edge at 130.
  SendMessageA(parent, WM_LBUTTONDOWN, MK_LBUTTON, at(125, 20));
  SendMessageA(parent, WM_LBUTTONUP, 0, at(125, 20));
  EXPECT_EQ(Qel::pWinFocus, c);
  ASSERT_EQ(c->isDropped(), 1);
  ListBox* list = c->dropDownList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getListCnt(), 3);
  const Rect r = list->getWindowRect();
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 32) << "just below the field";

  // LB_SETCURSEL sends no LBN_SELCHANGE by itself, so the next line delivers the notification a
  // user's pick would cause.
  SendMessageA(list->hWnd, LB_SETCURSEL, 2, 0);
  GuiHarness::controlCommand(parent, 0, LBN_SELCHANGE, list->hWnd);
  EXPECT_EQ(c->isDropped(), 0);
  EXPECT_EQ(c->getListIdx(), 2);
  EXPECT_STREQ(c->getWindowText().pText(), "Private");
  ASSERT_EQ(log.count(evListSelect), 1);
  // Guards the index below: with fewer than two events, size() - 2 would wrap around.
  ASSERT_GE(log.order.size(), 2u);
  EXPECT_EQ(log.order[log.order.size() - 2], evControl) << "evControl is offered the pick first";
  EXPECT_EQ(log.order.back(), evListSelect);

  log.order.clear();
  // Up still moves the selection from 2 to 1 and changes the text; the handled answer only holds
  // back evListSelect.
  log.answers = {{evControl, 1}};
  GuiHarness::key(parent, VK_UP);
  EXPECT_EQ(c->getListIdx(), 1);
  EXPECT_STREQ(c->getWindowText().pText(), "WCB");
  EXPECT_GE(log.count(evControl), 1);
  EXPECT_EQ(log.count(evListSelect), 0) << "a handled evControl ends it";
}

TEST(ComboBox, UpAndDownStepWithinTheList) {
  GuiHarness h;
  HWND parent = h.applicWindow();
  ComboBox* c = makeCombo(h.applic());
  for (const char* s : {"a", "b", "c"}) c->insertList(s, -1);
  ASSERT_EQ(c->setFocus(), 1);
  GuiHarness::key(parent, VK_DOWN);
  EXPECT_EQ(c->getListIdx(), 0);
  // From index 0 five steps would reach 5; the selection stops at 2, and on the way back at 0
  // rather than -1.
  for (int i = 0; i < 5; ++i) GuiHarness::key(parent, VK_DOWN);
  EXPECT_EQ(c->getListIdx(), 2);
  for (int i = 0; i < 5; ++i) GuiHarness::key(parent, VK_UP);
  EXPECT_EQ(c->getListIdx(), 0);
  GuiHarness::key(parent, VK_F4);
  EXPECT_EQ(c->isDropped(), 1);
  GuiHarness::key(parent, VK_ESCAPE);
  EXPECT_EQ(c->isDropped(), 0);
}

TEST(ComboBox, ACallBackWithoutEventHearsEditsAndSelections) {
  GuiHarness h;
  EventLog log;
  // Built by hand because the callback goes to the constructor instead of through watch(); the
  // log's destructor deletes the entry once it is in entries.
  auto* entry = new EventLog::Entry(&log, 0);
  log.entries.push_back(entry);
  CallBack cb(&EventLog::Entry::take, entry, evDefault);
  Attr attr(h.applic(), Rect(10, 10, 120, 22), String(""), 9);
  auto* c = new ComboBox(attr, cb);
  Event e;
  c->editChange(e);
  EXPECT_EQ(log.order.size(), 1u) << "the edit change";
  c->insertList("x", -1);
  c->selectList(0);
  EXPECT_EQ(log.order.size(), 2u) << "and the selection";
  EXPECT_EQ(c->isA(ctEdit), 1);
  EXPECT_EQ(c->isA(ctComboBox), 1);
}
