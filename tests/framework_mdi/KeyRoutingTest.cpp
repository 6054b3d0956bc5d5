#include <gtest/gtest.h>
#include <windows.h>

#include "framework/ui/PushButton.h"
#include "tests/framework_mdi/MdiFixture.h"

namespace {

// A document window that counts the cancels its keys ask for.
class CancelCountingChild : public MdiChild {
 public:
  CancelCountingChild(Attr& attr, CallBack& callBack) : MdiChild(attr, callBack) {}
  void doCancel(Event&) override { ++cancels; }
  int cancels = 0;
};

}  // namespace

class KeyRouting : public MdiTest {
 protected:
  CancelCountingChild* newCancelChild(const char* caption) {
    Attr attr(nullptr, Rect(0, 0, -32768, -32768), String(caption), 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    CallBack none;
    auto* child = new CancelCountingChild(attr, none);
    child->showWindow(1);
    return child;
  }

  // A button of the child whose keys go through the child's navigator.
  PushButton* newButton(CancelCountingChild* child) {
    Attr attr(child, Rect(10, 10, 80, 30), String("Go"));
    CallBack none;
    auto* button = new PushButton(attr, none);
    child->insertSequence(button);
    child->setKeyDownCallBack(button);
    return button;
  }

  void activate(Window* child) {
    SendMessageA(clientWindow(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->hWnd), 0);
    h.pumpPending();
  }
};

// Esc reaches the active window only: the focus left in a window behind,
// when another child was activated without a control of its own to take it,
// does not make that window the one that cancels.
TEST_F(KeyRouting, EscActsOnTheActiveWindowOnly) {
  auto* behind = newCancelChild("Claims");
  PushButton* button = newButton(behind);
  activate(behind);
  ASSERT_EQ(button->setFocus(), 1);
  auto* front = newCancelChild("Batch");
  activate(front);
  ASSERT_EQ(active(), front);
  ASSERT_EQ(Qel::pWinFocus, button) << "the focus stayed behind";

  SendMessageA(front->hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(behind->cancels, 0) << "the window behind is left alone";
  EXPECT_EQ(front->cancels, 1) << "the active window cancels";

  activate(behind);
  ASSERT_EQ(Qel::pWinFocus, button);
  SendMessageA(behind->hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(behind->cancels, 1) << "in the active window the focused control's keys go on as before";
  EXPECT_EQ(front->cancels, 1);
}
