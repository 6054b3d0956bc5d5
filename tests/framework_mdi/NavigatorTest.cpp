/*
 * Checks how a navigator moves the focus among its controls and what it does with Tab, Enter and
 * Esc. A test builds a Form, gives it controls, and passes them to order, which sets their tab
 * order and routes their keys to the form. Keys are mostly sent to the form's window, and the
 * result is read from Qel::pWinFocus, from counters or from the form's cancel count. A control
 * that is not passed to order takes no part in tabbing.
 */
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Qel.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/Navigator.h"
#include "framework/ui/PushButton.h"
#include "tests/framework_mdi/MdiFixture.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// A navigator with its own window that counts its cancels.
class Form : public Navigator {
 public:
  // The base class gets only the parent; the window itself is made here, so a Form is ready to
  // hold controls as soon as it is constructed.
  Form(Window* parent, Rect r) : Navigator(parent) {
    Attr attr(parent, r, String("form"), 0, WS_VISIBLE);
    CallBack none;
    make(attr, none);
  }
  void doCancel(Event&) override { ++cancels; }
  int cancels = 0;
};

// Returned as a plain Window so that buttons and check boxes fit in one list; a test that reads
// isDefault casts back to PushButton.
Window* button(Window* parent, int x, const char* caption) {
  Attr attr(parent, Rect(x, 10, 60, 24), String(caption));
  CallBack none;
  return new PushButton(attr, none);
}

Window* checkBox(Window* parent, int x) {
  Attr attr(parent, Rect(x, 40, 60, 20), String("check"));
  CallBack none;
  return new CheckBox(attr, none);
}

// Puts the controls into the form's order, with their keys reaching it.
void order(Navigator* form, const std::vector<Window*>& controls) {
  for (Window* c : controls) {
    form->insertSequence(c);
    form->setKeyDownCallBack(c);
  }
}

// Shift is passed as a held key. The tests give the form as w, so the navigator must find its
// starting point from the focus and not from the window that got the key.
void tab(Window* w, bool back = false) { GuiHarness::key(w->hWnd, VK_TAB, back ? VK_SHIFT : 0); }

}  // namespace

TEST(Navigator, TabFollowsTheOrderAndWrapsBothWays) {
  GuiHarness h;
  Form* form = new Form(h.applic(), Rect(0, 0, 400, 100));
  std::vector<Window*> b;
  for (int i = 0; i < 4; ++i) b.push_back(button(form, 10 + 70 * i, "b"));
  // The order differs on purpose from the order of creation and of x, so following either of those
  // would fail. Four tabs from b[2] visit b[0], b[3] and b[1] and wrap to b[2].
  order(form, {b[2], b[0], b[3], b[1]});
  EXPECT_TRUE(form->isA(ctNavigator));
  EXPECT_TRUE(form->isA(ctView));
  ASSERT_EQ(b[2]->setFocus(), 1);
  for (Window* expected : {b[0], b[3], b[1], b[2]}) {
    tab(form);
    EXPECT_EQ(Qel::pWinFocus, expected);
  }
  tab(form, true);
  EXPECT_EQ(Qel::pWinFocus, b[1]) << "Shift+Tab from the first goes to the last";
  tab(form, true);
  EXPECT_EQ(Qel::pWinFocus, b[3]);
}

TEST(Navigator, TabSkipsDisabledHiddenAndRefusingControls) {
  GuiHarness h;
  Form* form = new Form(h.applic(), Rect(0, 0, 400, 100));
  std::vector<Window*> b;
  for (int i = 0; i < 5; ++i) b.push_back(button(form, 10 + 70 * i, "b"));
  order(form, b);
  b[1]->enableWindow(0);
  b[2]->showWindow(0);
  // A handled evOkAcceptFocus means refusal, so the answer 1 turns the focus away. With b[1]
  // disabled and b[2] hidden, one Tab has to pass over three controls in a row.
  Counter refuse(1);
  b[3]->insertCallBack(refuse.on(evOkAcceptFocus));
  ASSERT_EQ(b[0]->setFocus(), 1);
  tab(form);
  EXPECT_EQ(Qel::pWinFocus, b[4]);
  tab(form);
  EXPECT_EQ(Qel::pWinFocus, b[0]);
  tab(form, true);
  EXPECT_EQ(Qel::pWinFocus, b[4]);
}

TEST(Navigator, TabOutsideTheOrderLeavesTheFocus) {
  GuiHarness h;
  Form* form = new Form(h.applic(), Rect(0, 0, 400, 100));
  Window* in = button(form, 10, "in");
  Window* in2 = button(form, 80, "in2");
  Window* out = button(form, 150, "out");
  order(form, {in, in2});
  // out is a child of the form but has no place in its order, so there is no next control to go
  // to.
  ASSERT_EQ(out->setFocus(), 1);
  tab(form);
  EXPECT_EQ(Qel::pWinFocus, out);
}

TEST(Navigator, DestroyedControlLeavesTheOrder) {
  GuiHarness h;
  Form* form = new Form(h.applic(), Rect(0, 0, 400, 100));
  Window* a = button(form, 10, "a");
  Window* b = button(form, 80, "b");
  Window* c = button(form, 150, "c");
  order(form, {a, b, c});
  delete b;
  // Any control of the order gives access to it. Position 1 is the first entry and position 0 the
  // last, so these two checks cover both ends of what remains.
  List sequence = Navigator::getSequence(a);
  EXPECT_EQ(sequence.pObject(1), a);
  EXPECT_EQ(sequence.pObject(0), c);
  ASSERT_EQ(a->setFocus(), 1);
  tab(form);
  EXPECT_EQ(Qel::pWinFocus, c);
}

TEST(Navigator, DefaultButtonFollowsTheFocusAndEnterPressesIt) {
  GuiHarness h;
  Form* form = new Form(h.applic(), Rect(0, 0, 400, 100));
  auto* ok = static_cast<PushButton*>(button(form, 10, "OK"));
  auto* other = static_cast<PushButton*>(button(form, 80, "Other"));
  Window* box = checkBox(form, 10);
  order(form, {box, other, ok});
  // The initial default is what the form falls back to. A focused push button replaces it only for
  // as long as it has the focus, so exactly one of the two buttons is the default at each check.
  form->setpWinInitialDefaultButton(ok);
  EXPECT_EQ(ok->isDefault, 1);
  Counter okClicked(1), otherClicked(1);
  ok->insertCallBack(okClicked.on(evClicked));
  other->insertCallBack(otherClicked.on(evClicked));
  ASSERT_EQ(other->setFocus(), 1);
  EXPECT_EQ(other->isDefault, 1) << "a focused push button becomes the default";
  EXPECT_EQ(ok->isDefault, 0);
  ASSERT_EQ(box->setFocus(), 1);
  EXPECT_EQ(ok->isDefault, 1) << "any other control brings the initial default back";
  EXPECT_EQ(other->isDefault, 0);
  // The check box has the focus, so a key left to the focused control would toggle it; the form
  // has to send Enter to ok instead.
  GuiHarness::key(form->hWnd, VK_RETURN);
  EXPECT_EQ(okClicked.calls, 1);
  EXPECT_EQ(otherClicked.calls, 0);
  EXPECT_EQ(box->getCheck(), 0) << "Enter went to the default button, not to the check box";
}

TEST(Navigator, EnterWithoutDefaultButtonIsSwallowed) {
  GuiHarness h;
  Form* form = new Form(h.applic(), Rect(0, 0, 400, 100));
  Window* box = checkBox(form, 10);
  order(form, {box});
  ASSERT_EQ(box->setFocus(), 1);
  // The event is built and passed by hand because its handled flag must be read afterwards, which
  // a sent key would not allow.
  Event enter(WM_KEYDOWN, VK_RETURN, 0);
  enter.key = VK_RETURN;
  form->keyDown(enter);
  EXPECT_EQ(enter.handled, 1);
  EXPECT_EQ(box->getCheck(), 0);
}

TEST(Navigator, EscCancelsUnlessAnOwnerTakesTheKey) {
  GuiHarness h;
  Form* form = new Form(h.applic(), Rect(0, 0, 400, 100));
  Window* a = button(form, 10, "a");
  order(form, {a});
  ASSERT_EQ(a->setFocus(), 1);
  GuiHarness::key(form->hWnd, VK_ESCAPE);
  EXPECT_EQ(form->cancels, 1);
  // The answer 1 marks the key as handled before the form acts on it, so the cancel count stays at
  // 1.
  Counter owner(1);
  form->insertCallBack(owner.on(evKeyDown));
  GuiHarness::key(form->hWnd, VK_ESCAPE);
  EXPECT_EQ(owner.calls, 1);
  EXPECT_EQ(form->cancels, 1) << "the owner took the key";
}

TEST(Navigator, InitialFocusIsGivenOnceAfterThePaint) {
  GuiHarness h;
  Form* form = new Form(h.applic(), Rect(0, 0, 400, 100));
  Window* a = button(form, 10, "a");
  Window* b = button(form, 80, "b");
  order(form, {a, b});
  form->pWinInitialFocus = b;
  // UpdateWindow paints at once, but only if part of the window is invalid, so it is invalidated
  // first. The paint gives the focus to b and clears pWinInitialFocus, which is why the second
  // paint leaves a alone.
  InvalidateRect(form->hWnd, nullptr, TRUE);
  UpdateWindow(form->hWnd);
  EXPECT_EQ(Qel::pWinFocus, b);
  EXPECT_EQ(form->pWinInitialFocus, nullptr);
  ASSERT_EQ(a->setFocus(), 1);
  InvalidateRect(form->hWnd, nullptr, TRUE);
  UpdateWindow(form->hWnd);
  EXPECT_EQ(Qel::pWinFocus, a) << "later paints leave the focus alone";
}

TEST(Navigator, TabUsesTheNearestNavigatorWithAnOrder) {
  GuiHarness h;
  Form* outer = new Form(h.applic(), Rect(0, 0, 500, 200));
  Window* o1 = button(outer, 10, "o1");
  Window* o2 = button(outer, 80, "o2");
  Form* inner = new Form(outer, Rect(10, 60, 300, 100));
  Window* i1 = button(inner, 10, "i1");
  Window* i2 = button(inner, 80, "i2");
  // bare is a navigator with no order of its own, and deep sits inside it while being listed in
  // the order of inner. Tabbing from i2 must therefore reach deep and then wrap to i1, all by the
  // order of inner.
  Window* bare = new Form(inner, Rect(10, 40, 200, 50));
  Window* deep = button(bare, 10, "deep");
  order(outer, {o1, o2});
  order(inner, {i1, i2, deep});
  ASSERT_EQ(i2->setFocus(), 1);
  tab(inner);
  EXPECT_EQ(Qel::pWinFocus, deep) << "a navigator without an order leaves it to the next one up";
  tab(inner);
  EXPECT_EQ(Qel::pWinFocus, i1) << "wraps inside the inner order";
  ASSERT_EQ(o2->setFocus(), 1);
  tab(outer);
  EXPECT_EQ(Qel::pWinFocus, o1) << "the outer order does not enter the inner one";
}
