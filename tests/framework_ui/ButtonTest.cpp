/*
 * Exercises push buttons, check boxes, radio buttons, select boxes and groups through the input
 * they get in use. Mouse and key messages are sent to the application window, which passes them to
 * the control hit or focused; an EventLog attached to a control records what it raises and can
 * answer for its owner. Qel::pWinFocus is state shared by the controls, so several tests first
 * give the focus to a known one. Drawing is checked through computed rectangles and through
 * pictures of the window compared pixel by pixel.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

#include "framework/core/Qel.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/Group.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/SelectBox.h"
#include "tests/framework_ui/ControlProbe.h"
#include "tests/harness/GuiHarness.h"
#include "tests/harness/Picture.h"

using kvo::test::GuiHarness;
using kvo::test::Picture;

namespace {

template <class T>
T* makeControl(Window* parent, Rect r, const char* caption = "", long style = 0) {
  Attr attr(parent, r, String(caption), 0, style);
  CallBack none;
  return new T(attr, none);
}

// The messages are sent, not posted, so the results can be checked on the next line. The key state
// leaves out the left button on release, as Windows does, and keeps it on moves, which makes them
// drags.
void mouse(HWND hwnd, UINT message, int x, int y) {
  const WPARAM keys = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
  SendMessageA(hwnd, message, keys, at(x, y));
}

void keyDown(HWND hwnd, int key) { SendMessageA(hwnd, WM_KEYDOWN, static_cast<WPARAM>(key), 1); }
// Bits 30 and 31 mark a key that was down and is now released; the low word is a repeat count of
// 1.
void keyUp(HWND hwnd, int key) { SendMessageA(hwnd, WM_KEYUP, static_cast<WPARAM>(key), static_cast<LPARAM>(0xC0000001u)); }

}  // namespace

TEST(PushButton, APressDraggedOffIsCancelledAndAPressReleasedOnItClicks) {
  GuiHarness h;
  HWND hwnd = h.applicWindow();
  auto* b = makeControl<PushButton>(h.applic(), Rect(20, 20, 80, 30), "Go");
  EventLog log;
  log.watch(b, {evClicked});

  mouse(hwnd, WM_LBUTTONDOWN, 30, 30);
  EXPECT_EQ(Qel::pWinFocus, b);
  EXPECT_EQ(b->down(), 1) << "drawn pressed while held";
  // The button covers 20 to 100 across and 20 to 50 down, so (200, 200) is outside and (40, 35)
  // below is inside again.
  mouse(hwnd, WM_MOUSEMOVE, 200, 200);
  EXPECT_EQ(b->down(), 0) << "drawn up as soon as the pointer leaves";
  mouse(hwnd, WM_LBUTTONUP, 200, 200);
  EXPECT_EQ(log.count(evClicked), 0);

  mouse(hwnd, WM_LBUTTONDOWN, 30, 30);
  mouse(hwnd, WM_MOUSEMOVE, 200, 200);
  mouse(hwnd, WM_MOUSEMOVE, 40, 35);
  EXPECT_EQ(b->down(), 1) << "pressed again when the pointer comes back";
  mouse(hwnd, WM_LBUTTONUP, 40, 35);
  EXPECT_EQ(log.count(evClicked), 1);
  EXPECT_EQ(b->down(), 0);
  // A value of 1 also shows that the cancelled first press did not toggle: two toggles would have
  // brought it back to 0.
  EXPECT_EQ(b->getCheck(), 1) << "every click toggles the checked state";
}

TEST(PushButton, ARefusedFocusBlocksThePress) {
  GuiHarness h;
  HWND hwnd = h.applicWindow();
  auto* holder = makeControl<PushButton>(h.applic(), Rect(10, 10, 60, 30), "Hold");
  auto* b = makeControl<PushButton>(h.applic(), Rect(100, 10, 60, 30), "Press");
  ASSERT_EQ(holder->setFocus(), 1);
  EventLog refuse;
  // Answering evOkKillFocus with 1 means that the holder refuses to give up the focus.
  refuse.answers = {{evOkKillFocus, 1}};
  refuse.watch(holder, {evOkKillFocus});
  EventLog log;
  log.watch(b, {evClicked});

  mouse(hwnd, WM_LBUTTONDOWN, 110, 20);
  EXPECT_EQ(Qel::pWinFocus, holder);
  EXPECT_EQ(b->down(), 0) << "not the focus, so not drawn pressed";
  // The release must still be processed although the press was blocked, otherwise pressed would
  // stay set and the button could be drawn down on a later focus.
  mouse(hwnd, WM_LBUTTONUP, 110, 20);
  EXPECT_EQ(log.count(evClicked), 0);
  EXPECT_EQ(b->pressed, 0) << "the release ends the press";
}

TEST(PushButton, SpaceClicksOnReleaseAndEnterOnlyDrawsThePress) {
  GuiHarness h;
  HWND hwnd = h.applicWindow();
  auto* b = makeControl<PushButton>(h.applic(), Rect(20, 20, 80, 30), "Go");
  ASSERT_EQ(b->setFocus(), 1);
  EventLog log;
  log.watch(b, {evClicked});
  keyDown(hwnd, VK_SPACE);
  EXPECT_EQ(b->down(), 1);
  keyUp(hwnd, VK_SPACE);
  EXPECT_EQ(log.count(evClicked), 1);
  // Enter changes only the drawn state here: the count stays at the 1 left by the space key.
  keyDown(hwnd, VK_RETURN);
  EXPECT_EQ(b->down(), 1);
  keyUp(hwnd, VK_RETURN);
  EXPECT_EQ(log.count(evClicked), 1);
}

TEST(PushButton, AClickGoesToTheControlHandlersFirstAndStopsWhereHandled) {
  GuiHarness h;
  auto* b = makeControl<PushButton>(h.applic(), Rect(20, 20, 80, 30), "Go");
  EventLog log;
  log.watch(b, {evControl, evClicked});
  Event e;
  b->doClicked(e, 0);
  EXPECT_EQ(log.order, (std::vector<int>{evControl, evClicked}));
  log.order.clear();
  // An answer of 1 to evControl marks the event as handled, which ends the chain before evClicked.
  // The order is cleared first so that only the second call is compared.
  log.answers = {{evControl, 1}};
  b->doClicked(e, 0);
  EXPECT_EQ(log.order, (std::vector<int>{evControl}));
  EXPECT_EQ(e.handled, 1);
}

TEST(PushButton, StandardStylesTakeTheSharedCaptionBitmapAndMnemonic) {
  GuiHarness h;
  // One style bit selects the standard button, which brings its caption, glyph and mnemonic, so
  // the empty caption passed in is replaced. The width then decides the glyph: 55 takes the small
  // one, 90 the big one.
  auto* ok = makeControl<PushButton>(h.applic(), Rect(0, 0, 55, 30), "", 0x80000000L);
  EXPECT_STREQ(ok->getWindowText().pText(), "OK");
  EXPECT_EQ(ok->bitmap.handle(), Qel::pBitMapOk->handle()) << "narrow buttons use the small glyph";
  EXPECT_EQ(ok->underline, 0);
  EXPECT_EQ(ok->redraw, 0);
  Rect small = ok->rectBitMap(0);
  EXPECT_EQ(small.width, 14);
  EXPECT_EQ(small.height, 12);

  auto* big = makeControl<PushButton>(h.applic(), Rect(0, 40, 90, 30), "", 0x80000000L);
  EXPECT_EQ(big->bitmap.handle(), Qel::pBitMapOkBig->handle());
  EXPECT_EQ(big->rectBitMap(1).x, 6) << "the pressed face moves 2 right";

  auto* copy = makeControl<PushButton>(h.applic(), Rect(0, 80, 90, 30), "", 0x04000000L);
  EXPECT_STREQ(copy->getWindowText().pText(), "Copy");
  // underline is an index into the caption, so 3 is the y of "Copy"; for "OK" above it is 0, the
  // O.
  EXPECT_EQ(copy->underline, 3);

  auto* add = makeControl<PushButton>(h.applic(), Rect(0, 120, 90, 30), "", 0x10000000L);
  EXPECT_EQ(add->bitmap.handle(), nullptr) << "a wide Add button has no glyph";
  EXPECT_STREQ(add->getWindowText().pText(), "Add");

  // This style holds none of the standard bits used above, so the caption passed in is kept and no
  // letter is underlined.
  auto* none = makeControl<PushButton>(h.applic(), Rect(0, 160, 90, 30), "Mine", 0x00000003L);
  EXPECT_STREQ(none->getWindowText().pText(), "Mine");
  EXPECT_EQ(none->underline, -1);
}

TEST(PushButton, TheCaptionIsCentredRightOfTheBitmap) {
  GuiHarness h;
  auto* b = makeControl<PushButton>(h.applic(), Rect(0, 0, 90, 30), "", 0x80000000L);
  const Rect t = b->rectText();
  ASSERT_GT(t.width, 0);
  // Bitmap (4, 4, 22, 22) narrowed by 8: its right edge is 18.
  const Point p = b->textPoint(0);
  // The caption is centred in the 72 pixels right of the bitmap, not in the whole face. A caption
  // 20 wide would start at 18 + (72 - 20) / 2 = 44.
  EXPECT_EQ(p.x, 18 + (90 - 18 - t.width) / 2);
  EXPECT_EQ(p.y, (30 - t.height) / 2);
  const Point q = b->textPoint(1);
  EXPECT_EQ(q.x, p.x + 2);
  EXPECT_EQ(q.y, p.y + 2);
  // The focus rectangle takes its x and width from the caption, so a change to the caption's
  // placing moves the focus frame too.
  const Rect f = b->focusRect(0);
  EXPECT_EQ(f.x, p.x);
  EXPECT_EQ(f.width, t.width);
}

// Whatever the size of a standard button and the font it is drawn in, its
// glyph lies inside its face and its caption starts clear of the glyph: the
// bar's column (55 x 20) and row (65 x 20), the pickers' 57 x 30 and the
// boxes' 90 x 30 buttons.
TEST(PushButton, TheGlyphAndTheCaptionNeverOverlapOrLeaveTheFace) {
  GuiHarness h;
  const Rect sizes[] = {Rect(0, 0, 55, 20), Rect(0, 0, 65, 20), Rect(0, 0, 57, 30), Rect(0, 0, 90, 30)};
  for (const Rect& size : sizes) {
    // Walks the style bits one at a time from the top down to 0x40. The type is unsigned so that
    // the shift brings in zeros; a signed value would keep its top bit set.
    for (unsigned long bit = 0x80000000UL; bit >= 0x40UL; bit >>= 1) {
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " style " << std::hex << bit);
      auto* b = makeControl<PushButton>(h.applic(), size, "", static_cast<long>(bit));
      // Styles without a glyph or without a caption have nothing that could overlap. The button is
      // closed on this path too, so that the next one does not share the window with it.
      if (!b->bitmap.handle() || !b->caption.length()) {
        b->close();
        continue;
      }
      const Rect glyph = b->rectBitMap(0);
      if (size.height < 30) {
        const Rect own = b->bitmap.rect();
        // Compared with the bitmap's own size, not a fixed one, because the style and the width
        // decide which bitmap is used.
        EXPECT_LE(glyph.width, own.width) << "a low face shows the glyph at its own size at most";
        EXPECT_LE(glyph.height, own.height);
      }
      EXPECT_GE(glyph.y, 0);
      EXPECT_LE(glyph.y + glyph.height, size.height - PushButton::kFaceEdge) << "the glyph is not cut";
      const Point text = b->textPoint(0);
      EXPECT_GE(text.x, glyph.x + glyph.width + PushButton::kCaptionGap) << "the caption starts clear of the glyph";
      EXPECT_LE(text.x + b->rectText().width, size.width - PushButton::kFaceEdge) << "the caption fits";
      b->close();
    }
  }
}

TEST(PushButton, TheDefaultFrameFollowsSetDefaultButton) {
  GuiHarness h;
  auto* b = makeControl<PushButton>(h.applic(), Rect(0, 0, 90, 30), "Go");
  b->setDefaultButton(1);
  EXPECT_EQ(b->isDefault, 1);
  b->setDefaultButton(0);
  EXPECT_EQ(b->isDefault, 0);
}

namespace {

// The caption's rectangle of a control, in its window's coordinates.
Rect captionArea(CustomControl* c) {
  // textPoint is relative to the control, so plus adds the offsets of the enclosing boxes;
  // rectText supplies only the size.
  const Point p = c->plus(c->textPoint(0));
  const Rect t = c->rectText();
  return Rect(p.x, p.y, t.width, t.height);
}

// The pixels are listed row by row, so two lists can be compared meaningfully only for rectangles
// of the same size.
std::vector<COLORREF> pixelsOf(const Picture& picture, const Rect& r) {
  std::vector<COLORREF> out;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) out.push_back(picture.at(x, y));
  return out;
}

}  // namespace

// An enabled caption is drawn in the button text colour, a disabled one
// etched (highlight and shadow, no text colour), so the two never look alike.
TEST(PushButton, EnabledAndDisabledCaptionsDiffer) {
  GuiHarness h;
  // Check boxes and radio buttons stand on their form's grey.
  if (Qel::pBrushBkgdSolid) h.applic()->brushWindow = *Qel::pBrushBkgdSolid;
  // The factories return the common base class, so one loop can test three kinds of control that
  // makeControl builds as different types.
  struct Case {
    const char* name;
    std::function<CustomControl*(Window*, Rect)> make;
  } cases[] = {
      {"push button", [](Window* w, Rect r) { return makeControl<PushButton>(w, r, "Cancel"); }},
      {"check box", [](Window* w, Rect r) { return makeControl<CheckBox>(w, r, "Cancel"); }},
      {"radio button", [](Window* w, Rect r) { return makeControl<RadioButton>(w, r, "Cancel"); }},
  };
  int left = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomControl* enabled = c.make(h.applic(), Rect(left, 10, 90, 30));
    CustomControl* disabled = c.make(h.applic(), Rect(left, 60, 90, 30));
    // Columns are 100 apart for controls 90 wide, so the three pairs stand side by side at 10, 110
    // and 210 without covering each other.
    left += 100;
    disabled->enableWindow(0);
    // The picture is taken after the lower control is disabled, so one image holds both states.
    const Picture picture = Picture::of(h.applicWindow());
    const Rect on = captionArea(enabled);
    const Rect off = captionArea(disabled);
    ASSERT_GT(on.width, 0);
    EXPECT_NE(pixelsOf(picture, on), pixelsOf(picture, off));
    EXPECT_GT(picture.count(on, GetSysColor(COLOR_BTNTEXT)), 0) << "enabled: the button text colour";
    // One pixel wider and higher than the caption, to include etched pixels that fall just right
    // of it or below it.
    const Rect etched(off.x, off.y, off.width + 1, off.height + 1);
    EXPECT_EQ(picture.count(etched, GetSysColor(COLOR_BTNTEXT)), 0) << "disabled: no text colour";
    EXPECT_GT(picture.count(etched, GetSysColor(COLOR_3DHILIGHT)), 0) << "disabled: the etched highlight";
    EXPECT_GT(picture.count(etched, GetSysColor(COLOR_3DSHADOW)), 0) << "disabled: the etched shadow";
  }
}

// The dotted frame of the focused button runs round its caption, inside the
// bevel: the caption's own pixels are the same with and without the focus.
TEST(PushButton, TheFocusFrameSurroundsTheCaptionInsideTheFace) {
  GuiHarness h;
  auto* b = makeControl<PushButton>(h.applic(), Rect(10, 10, 90, 30), "", 0x80000000L);
  auto* other = makeControl<PushButton>(h.applic(), Rect(10, 60, 90, 30), "Other");
  // The other button takes the focus first, so the two pictures differ by b gaining it. That
  // button starts at y 60, outside the rows compared below, so losing its own frame does not count
  // as a change.
  ASSERT_EQ(other->setFocus(), 1);
  const Picture before = Picture::of(h.applicWindow());
  ASSERT_EQ(b->setFocus(), 1);
  const Picture after = Picture::of(h.applicWindow());
  const Rect caption = captionArea(b);
  // The button's 90 x 30 area less kFaceEdge on all four sides; changed pixels must lie in here
  // but not in the caption.
  const Rect face(10 + PushButton::kFaceEdge, 10 + PushButton::kFaceEdge, 90 - 2 * PushButton::kFaceEdge,
                  30 - 2 * PushButton::kFaceEdge);
  int changed = 0;
  for (int y = 10; y < 40; ++y) {
    for (int x = 10; x < 100; ++x) {
      if (before.at(x, y) == after.at(x, y)) continue;
      ++changed;
      const bool inCaption =
          x >= caption.x && x < caption.x + caption.width && y >= caption.y && y < caption.y + caption.height;
      EXPECT_FALSE(inCaption) << "focus frame across the caption at " << x << "," << y;
      const bool inFace = x >= face.x && x < face.x + face.width && y >= face.y && y < face.y + face.height;
      EXPECT_TRUE(inFace) << "focus frame outside the face at " << x << "," << y;
    }
  }
  // Without this the test would also pass if the focus were not drawn at all, since the loop
  // checks only pixels that changed.
  EXPECT_GT(changed, 0) << "the focus is shown";
}

TEST(RadioButton, AGroupChecksOneAtATime) {
  GuiHarness h;
  HWND hwnd = h.applicWindow();
  auto* g = makeControl<Group>(h.applic(), Rect(10, 10, 200, 100), "Sex");
  RadioButton* r[3];
  for (int i = 0; i < 3; ++i) r[i] = makeControl<RadioButton>(g, Rect(10, 20 + 20 * i, 100, 16), "x");
  EventLog groupLog;
  groupLog.watch(g, {evClicked});
  EXPECT_EQ(g->getCheckAt(), -1);

  // The second button starts at window position (20, 50), from 10 + 10 and 10 + 20 + 20, and is 16
  // high, so (25, 52) hits it. The third starts at y 70.
  mouse(hwnd, WM_LBUTTONDOWN, 25, 52);
  mouse(hwnd, WM_LBUTTONUP, 25, 52);
  EXPECT_EQ(g->getCheckAt(), 1);
  mouse(hwnd, WM_LBUTTONDOWN, 25, 72);
  mouse(hwnd, WM_LBUTTONUP, 25, 72);
  EXPECT_EQ(g->getCheckAt(), 2);
  // getCheckAt gives a single index, so the sum is what shows that the earlier button was really
  // unchecked.
  EXPECT_EQ(r[0]->getCheck() + r[1]->getCheck() + r[2]->getCheck(), 1);
  EXPECT_EQ(groupLog.count(evClicked), 2);

  mouse(hwnd, WM_LBUTTONDOWN, 25, 72);
  mouse(hwnd, WM_LBUTTONUP, 25, 72);
  EXPECT_EQ(r[2]->getCheck(), 1) << "clicking the checked one keeps it checked";
  EXPECT_EQ(groupLog.count(evClicked), 3) << "and still reports the click to the group";
}

TEST(RadioButton, SetCheckAtRaisesTheClickOnlyWhenAsked) {
  GuiHarness h;
  auto* g = makeControl<Group>(h.applic(), Rect(10, 10, 200, 100), "Sex");
  RadioButton* r[3];
  for (int i = 0; i < 3; ++i) r[i] = makeControl<RadioButton>(g, Rect(10, 20 + 20 * i, 100, 16), "x");
  EventLog buttonLog;
  buttonLog.watch(r[1], {evControl, evClicked});
  EventLog groupLog;
  groupLog.watch(g, {evControl, evClicked});

  r[1]->setCheck(1, 0);
  EXPECT_EQ(r[1]->getCheck(), 1);
  EXPECT_TRUE(buttonLog.order.empty()) << "a silent setCheck raises nothing";
  EXPECT_TRUE(groupLog.order.empty());
  // The second argument asks for the click to be raised, but the button is already checked, so
  // there is no change to report.
  r[1]->setCheck(1, 1);
  EXPECT_TRUE(buttonLog.order.empty()) << "no change, nothing raised";

  // Checking by index also unchecks the other button and makes the checked one the group's last
  // focus, although no setFocus was called.
  g->setCheckAt(0, 1);
  EXPECT_EQ(g->getCheckAt(), 0);
  EXPECT_EQ(r[1]->getCheck(), 0);
  EXPECT_EQ(groupLog.order, (std::vector<int>{evControl, evClicked}));
  EXPECT_EQ(g->getpWinLastFocus(), r[0]);

  groupLog.order.clear();
  // The group has three buttons, so the valid indexes are 0 to 2; 7 must leave both the check and
  // the log untouched.
  g->setCheckAt(7, 1);
  EXPECT_TRUE(groupLog.order.empty()) << "an index beyond the last child does nothing";
  EXPECT_EQ(g->getCheckAt(), 0);
}

TEST(RadioButton, HomeEndAndArrowsMoveWithinTheGroup) {
  GuiHarness h;
  HWND hwnd = h.applicWindow();
  auto* before = makeControl<PushButton>(h.applic(), Rect(300, 10, 60, 30), "Before");
  auto* g = makeControl<Group>(h.applic(), Rect(10, 10, 200, 120), "Pick");
  RadioButton* r[4];
  for (int i = 0; i < 4; ++i) r[i] = makeControl<RadioButton>(g, Rect(10, 20 + 20 * i, 100, 16), "x");
  // With the last button disabled, End has to stop at r[2] instead of going to the end of the
  // list.
  r[3]->enableWindow(0);
  // The buttons made before and after the group are focusable neighbours, places the keys could
  // wrongly reach if they did not stay among siblings.
  auto* after = makeControl<PushButton>(h.applic(), Rect(300, 50, 60, 30), "After");
  (void)before;
  (void)after;

  ASSERT_EQ(r[1]->setFocus(), 1);
  keyDown(hwnd, VK_END);
  EXPECT_EQ(Qel::pWinFocus, r[2]) << "the last sibling that may take the focus";
  keyDown(hwnd, VK_HOME);
  EXPECT_EQ(Qel::pWinFocus, r[0]);
  // Down and Right step forward, Up and Left step back; each step starts from the focus left by
  // the one before, so the order of the keys matters.
  keyDown(hwnd, VK_DOWN);
  EXPECT_EQ(Qel::pWinFocus, r[1]);
  keyDown(hwnd, VK_RIGHT);
  EXPECT_EQ(Qel::pWinFocus, r[2]);
  keyDown(hwnd, VK_LEFT);
  EXPECT_EQ(Qel::pWinFocus, r[1]);
  keyDown(hwnd, VK_UP);
  EXPECT_EQ(Qel::pWinFocus, r[0]);
  EXPECT_EQ(g->getCheckAt(), -1) << "moving the focus checks nothing";
  EXPECT_EQ(g->getpWinLastFocus(), r[0]);
}

TEST(CheckBox, ClicksToggleAndGeometryIsFixed) {
  GuiHarness h;
  HWND hwnd = h.applicWindow();
  auto* c = makeControl<CheckBox>(h.applic(), Rect(20, 20, 120, 18), "Active");
  mouse(hwnd, WM_LBUTTONDOWN, 25, 25);
  mouse(hwnd, WM_LBUTTONUP, 25, 25);
  EXPECT_EQ(c->getCheck(), 1);
  mouse(hwnd, WM_LBUTTONDOWN, 25, 25);
  mouse(hwnd, WM_LBUTTONUP, 25, 25);
  EXPECT_EQ(c->getCheck(), 0);
  EXPECT_EQ(c->textPoint(1).x, 19);
  EXPECT_EQ(c->focusRect(0).y, 2);
  EXPECT_EQ(c->isA(ctCheckBox), 1);
  EXPECT_EQ(c->isA(ctPushButton), 0);
}

TEST(SelectBox, CheckingAsksForAValueAndUncheckingClearsIt) {
  GuiHarness h;
  auto* s = makeControl<SelectBox>(h.applic(), Rect(20, 20, 160, 18), "Doctor");
  EventLog log;
  log.watch(s, {evClicked, evRButtonDown});
  // Plays the owner's part: when the box asks through evRButtonDown, the action supplies the
  // value. It runs inside doClicked, so the text is in place when the call returns.
  log.action = [&](int n, Event&) {
    if (n == evRButtonDown) s->setWindowSubText("Smith");
  };
  Event e;
  s->doClicked(e, 0);
  EXPECT_EQ(log.order, (std::vector<int>{evClicked, evRButtonDown}));
  // Both events carry the same lParam, so a handler gets the same value for the click and for the
  // question.
  EXPECT_EQ(log.lParams[0], log.lParams[1]);
  EXPECT_STREQ(s->getSelectBoxWindowText().pText(), "Smith-Doctor");
  log.order.clear();
  // The second click unchecks the box: it raises evClicked without asking again, and the caption
  // loses its "Smith-" prefix.
  s->doClicked(e, 0);
  EXPECT_EQ(log.order, (std::vector<int>{evClicked}));
  EXPECT_STREQ(s->getWindowSubText().pText(), "");
  EXPECT_STREQ(s->getSelectBoxWindowText().pText(), "Doctor");
  log.order.clear();
  Event r;
  s->rButtonDown(r);
  EXPECT_TRUE(log.order.empty()) << "the right button does not ask";
}

TEST(PushButton, TheRightButtonTakesTheFocusWithoutAsking) {
  GuiHarness h;
  HWND hwnd = h.applicWindow();
  auto* holder = makeControl<PushButton>(h.applic(), Rect(10, 10, 60, 30), "Hold");
  auto* b = makeControl<PushButton>(h.applic(), Rect(100, 10, 60, 30), "Menu");
  ASSERT_EQ(holder->setFocus(), 1);
  EventLog refuse;
  // The same refusal that blocks a left press is set up here to show that a right press takes the
  // focus in spite of it.
  refuse.answers = {{evOkKillFocus, 1}};
  refuse.watch(holder, {evOkKillFocus});
  EventLog log;
  log.watch(b, {evRButtonDown, evClicked});
  GuiHarness::rightClick(hwnd, Point(110, 20));
  EXPECT_EQ(Qel::pWinFocus, b);
  EXPECT_EQ(log.order, (std::vector<int>{evRButtonDown}));
}

TEST(Group, FocusingTheGroupReturnsToItsLastFocusedButton) {
  GuiHarness h;
  auto* g = makeControl<Group>(h.applic(), Rect(10, 10, 200, 100), "Pick");
  RadioButton* r[3];
  for (int i = 0; i < 3; ++i) r[i] = makeControl<RadioButton>(g, Rect(10, 20 + 20 * i, 100, 16), "x");
  ASSERT_EQ(r[2]->setFocus(), 1);
  EXPECT_EQ(g->getpWinLastFocus(), r[2]);
  auto* other = makeControl<PushButton>(h.applic(), Rect(300, 10, 60, 30), "Other");
  ASSERT_EQ(other->setFocus(), 1);
  // The group passes the focus on to the remembered button, so the focus ends on r[2] and not on
  // the group.
  ASSERT_EQ(g->setFocus(), 1);
  EXPECT_EQ(Qel::pWinFocus, r[2]);
  g->enableWindow(0);
  EXPECT_EQ(g->groupEnabled, 0);
  EXPECT_EQ(r[0]->isWindowEnabled(), 1) << "the buttons keep their own state";
  // The group holds a plain pointer to its last focused button; the destructor has to clear it
  // there, or a later setFocus on the group would follow a dangling pointer.
  delete r[2];
  EXPECT_EQ(g->getpWinLastFocus(), nullptr) << "a deleted button is forgotten";
}
