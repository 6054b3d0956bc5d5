/*
 * Checks a form's button bar: where the buttons of the right column (region 17) and the bottom row
 * (region 18) are placed, when they are enabled, what their commands do, and how the form's size
 * and "Edited:" panel follow them. A test makes a form through newForm, or builds a popup Dialog
 * by hand, drives it with commands, records or moves, pumps pending messages and then reads
 * rectangles, states, captions or pixels back. Questions and actions reach callbacks as an Event,
 * and a callback refuses by setting handled to 0. A form deletes itself when it closes, so tests
 * that close one and look afterwards ask a WindowGuard and not the form pointer.
 */
#include <algorithm>
#include <string>

#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/ui/Field.h"
#include "tests/framework_form/FormFixture.h"
#include "tests/harness/Picture.h"

namespace {

// A null window yields a default Rect, so a missing button shows up as a failed comparison and
// does not crash the test. For a child window the rectangle is relative to its parent, so a
// button's place is counted from its bar's corner.
Rect placeOf(Window* w) { return w ? w->getWindowRect() : Rect(); }

}  // namespace

// The column steps down by 25 pixels from y 4 (4, 29, 54, 79, 104) and the row steps right by 78
// from x 6 (6, 84, 162, 240). A row button is 65 wide, which leaves a gap of 13 before the next
// one.
TEST_F(FormTest, DataDocumentSetPutsFiveButtonsInTheColumnAndFourInTheRow) {
  Dialog* form = newForm();
  Window* column = form->pRegion(17);
  Window* row = form->pRegion(18);
  ASSERT_NE(column, nullptr);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(column->region, rtRight);
  EXPECT_EQ(row->region, rtBottom);
  // pRegion answers null for a region number the form does not have.
  EXPECT_EQ(form->pRegion(19), nullptr);

  // Places are relative to the region named beside them, which is why both bars start at x 6.
  const struct {
    Window* w;
    Window* region;
    int x, y, width;
  } expected[] = {{form->pWinOk, column, 6, 4, 55},      {form->pWinCancel, column, 6, 29, 55},
                  {form->pWinSave, column, 6, 54, 55},   {form->pWinDelete, column, 6, 79, 55},
                  {form->pWinFind, column, 6, 104, 55},  {form->pWinFirst, row, 6, 5, 65},
                  {form->pWinPrior, row, 84, 5, 65},     {form->pWinNext, row, 162, 5, 65},
                  {form->pWinLast, row, 240, 5, 65}};
  for (const auto& e : expected) {
    ASSERT_NE(e.w, nullptr);
    EXPECT_EQ(e.w->pParent, e.region);
    const Rect r = placeOf(e.w);
    EXPECT_EQ(r.x, e.x);
    EXPECT_EQ(r.y, e.y);
    EXPECT_EQ(r.width, e.width);
  }
  // A button that was not asked for leaves its pointer null, so code using these members has to
  // test them first.
  for (Window* absent : {form->pWinAdd, form->pWinCopy, form->pWinMulti, form->pWinIncomplete, form->pWinCorrect,
                         form->pWinArchive, form->pWinSend, form->pWinCpp}) {
    EXPECT_EQ(absent, nullptr);
  }
  EXPECT_EQ(form->pWinInitialDefaultButton, form->pWinOk);
  // One step past the last button: 240 + 78 = 318. It is where a further button would start, not
  // the right edge of Last, which is 240 + 65 = 305.
  EXPECT_EQ(form->nextButtonX, 318) << "the right end of the bottom row";
  EXPECT_TRUE(column->isWindowVisible());
  EXPECT_TRUE(row->isWindowVisible());
}

TEST_F(FormTest, CancelWithoutOkStartsTheColumnAndTheEditedPanelFollowsTheRow) {
  Dialog* form = newForm(Dialog::kCancel | Dialog::kSave | Dialog::kFirst | Dialog::kNext | Dialog::kEditedPanel);
  ASSERT_NE(form->pWinCancel, nullptr);
  EXPECT_EQ(form->pWinCancel->pParent, form->pRegion(17));
  // Cancel takes y 4, the place OK has in the full set: places are given out in order and a
  // missing button leaves no gap.
  EXPECT_EQ(placeOf(form->pWinCancel).y, 4);
  EXPECT_EQ(form->pWinInitialDefaultButton, form->pWinCancel) << "Cancel is the default without OK";
  ASSERT_NE(form->pWinEdited, nullptr);
  EXPECT_EQ(form->pWinEdited->pParent, form->pRegion(18));

  Rect wide = form->getWindowRect();
  wide.width = 700;
  form->moveWindow(wide);
  h.pumpPending();
  const int client = form->getClientRect().width;
  // The panel is held to the right edge: 163 wide at client - 166, it leaves 3 pixels free
  // whatever the form's width.
  EXPECT_EQ(placeOf(form->pWinEdited).x, client - 166);
  EXPECT_EQ(placeOf(form->pWinEdited).width, 163);

  Rect narrow = form->getWindowRect();
  // At an outer width of 200 the panel would start at 200 - 166 = 34 at most, on top of the First
  // button, which covers 6 to 71. The form then parks it far off to the left instead of hiding the
  // window, so code that wants to know whether the panel shows must look at its x.
  narrow.width = 200;
  form->moveWindow(narrow);
  h.pumpPending();
  EXPECT_EQ(placeOf(form->pWinEdited).x, -10000) << "no room beyond the last bottom button";
}

// A form made smaller than its bar grows until every button of the column
// and of the row and the "Edited:" panel are in sight, and keeps that size
// as the one the cascade gives it.
TEST_F(FormTest, AFormTooSmallForItsBarGrowsToHoldIt) {
  // Far too small on purpose: in the full set the row's buttons end at x 305 and the column's last
  // one starts at y 104.
  formSize = Rect(0, 0, 160, 60);
  Dialog* form = newForm(Dialog::kDataDocument | Dialog::kFind | Dialog::kEditedPanel, false, {}, false);
  h.pumpPending();
  const Rect client = form->getClientRect();
  int rowRight = 0;
  for (Window* b : {form->pWinOk, form->pWinCancel, form->pWinSave, form->pWinDelete, form->pWinFind, form->pWinFirst,
                    form->pWinPrior, form->pWinNext, form->pWinLast}) {
    ASSERT_NE(b, nullptr);
    // The bar's rectangle is relative to the form's client area and the button's to the bar, so
    // the two offsets are added before comparing with the client size.
    const Rect bar = b->pParent->getWindowRect();
    const Rect r = b->getWindowRect();
    SCOPED_TRACE(b->getWindowText().pText());
    EXPECT_LE(bar.x + r.x + r.width, client.width) << "not cut at the right";
    EXPECT_LE(bar.y + r.y + r.height, client.height) << "not cut at the bottom";
    EXPECT_LE(r.y + r.height, bar.height) << "inside its bar";
    // Only buttons sharing First's parent count, since the column's x values belong to another bar
    // and cannot be compared with the panel's.
    if (b->pParent == form->pWinFirst->pParent) rowRight = std::max(rowRight, r.x + r.width);
  }
  ASSERT_NE(form->pWinEdited, nullptr);
  EXPECT_GT(placeOf(form->pWinEdited).x, rowRight) << "the panel shows beside the row";
  const Rect outer = form->getWindowRect();
  // The initial rectangle must take over the grown size; otherwise a later return to it would cut
  // the bar again.
  EXPECT_EQ(form->getRectInitial().width, outer.width);
  EXPECT_EQ(form->getRectInitial().height, outer.height);
}

TEST_F(FormTest, ButtonsFollowTheQuestionsAndTheEnds) {
  Dialog* form = newForm(Dialog::kDataDocument | Dialog::kCopy);
  ASSERT_NE(form->pWinCopy, nullptr);
  EXPECT_TRUE(form->pWinOk->isWindowEnabled());
  EXPECT_FALSE(form->pWinDelete->isWindowEnabled()) << "a blank record cannot be deleted";
  EXPECT_FALSE(form->pWinCopy->isWindowEnabled()) << "nobody offers Copy";
  EXPECT_FALSE(form->pWinNext->isWindowEnabled());

  // The new answer is put in place first, then the form's callbacks and the document's receivers
  // are both emptied before attaching again, so that the earlier registrations do not stay beside
  // the new ones.
  doc->yes.push_back(evOkCopy);
  form->removeCallBacks();
  doc->receivers.clear();
  doc->attach(form);
  data.add("Ann", "Ottawa");
  Event e(0, 0, 0);
  form->doFirst(e);
  EXPECT_TRUE(form->pWinCopy->isWindowEnabled());
  EXPECT_TRUE(form->pWinDelete->isWindowEnabled());
  EXPECT_FALSE(form->pWinFirst->isWindowEnabled()) << "the view stands on its first record";
  // Only one row was added, yet Last stays enabled: standing on the first record turns off First
  // without turning off Last.
  EXPECT_TRUE(form->pWinLast->isWindowEnabled());
}

TEST_F(FormTest, WithoutAnyCallbackOkSaveAndDeleteAreRefusedAndCancelClosesWithoutAsking) {
  Dialog* form = newForm();
  form->removeCallBacks();
  // Typing a name makes the form a changed one, which is the case where Cancel could be expected
  // to ask before closing.
  type(doc->pWinName, "Ann");
  WindowGuard guard(form);
  for (int id : {kOk, kSave, kDelete}) {
    command(form, id);
    h.pumpPending();
    // The guard is checked after each command, because the next round would use a deleted form if
    // one of them had closed it.
    ASSERT_TRUE(guard.alive()) << id;
  }
  EXPECT_EQ(data.rows(), 0);
  EXPECT_EQ(h.modalAnswersLeft(), 0);
  command(form, kCancel);
  h.pumpUntil([&] { return !guard.alive(); });
  EXPECT_FALSE(guard.alive()) << "Cancel closed the form although it was changed";
  // No box was shown at all, neither for the three refused commands nor for the Cancel that
  // dropped the typed name.
  EXPECT_TRUE(boxTitles.empty());
}

// An unknown id must come back with handled at 0 so that the caller can pass it on; the form's own
// Default command comes back as 1.
TEST_F(FormTest, UnknownCommandsAreLeftToTheCaller) {
  Dialog* form = newForm();
  Event e(WM_COMMAND, 12345, 0);
  form->command(e);
  EXPECT_EQ(e.handled, 0);
  Event put(WM_COMMAND, Dialog::kCommandPutDefault, 0);
  form->command(put);
  EXPECT_EQ(put.handled, 1);
}

namespace {

// Tells when the form deleted it.
class Owner : public Object {
 public:
  // Keeps a reference, so the flag has to outlive the object; the test reads it after the form has
  // deleted its owner.
  explicit Owner(bool& gone) : gone(gone) {}
  ~Owner() override { gone = true; }
  bool& gone;
};

}  // namespace

TEST_F(FormTest, PopupFormIgnoresCancelAndDeletesItsOwnerWithItself) {
  Attr attr(h.window(), Rect(20, 20, 300, 160), String("Popup"));
  CallBack none;
  // Made with new and not deleted here, since closing the form deletes it.
  auto* form = new Dialog(attr, none);
  ASSERT_NE(form->hWnd, nullptr);
  EXPECT_TRUE(form->isA(ctView));
  EXPECT_FALSE(form->isA(ctMdiChild));
  EXPECT_EQ(GetWindowLongA(form->hWnd, GWL_STYLE) & WS_POPUP, WS_POPUP);
  Array fields(1);
  // The same array goes through the three calls in this order: the buttons are loaded before the
  // windows are made.
  form->loadButtons(fields, static_cast<long>(Dialog::kOk | Dialog::kCancel));
  form->makeFields(fields);
  form->setFields(fields);
  bool gone = false;
  // The form takes ownership of the object, so the test must not delete it.
  form->setpOwner(new Owner(gone));
  WindowGuard guard(form);
  Event e(0, 0, 0);
  form->doCancel(e);
  h.pumpPending();
  EXPECT_TRUE(guard.alive()) << "Cancel does nothing on a popup form";
  EXPECT_EQ(e.handled, 0);
  form->close();
  h.pumpPending();
  // From here the form pointer is dead; only the guard and the flag may be read.
  EXPECT_FALSE(guard.alive());
  EXPECT_TRUE(gone);
}

// Hiding the column narrows the form by the column's width and showing it
// widens it again; a maximised child keeps its rectangle, and only the
// creation rectangle changes before the regions are laid out again.
TEST_F(FormTest, HidingTheColumnNarrowsTheFormUnlessItIsMaximised) {
  Dialog* form = newForm();
  Window* column = form->pRegion(17);
  ASSERT_NE(column, nullptr);
  // Measured while the column is still shown, as the amount by which the form should shrink and
  // grow.
  const int columnWidth = placeOf(column).width;
  ASSERT_GT(columnWidth, 0);
  const Rect before = form->getWindowRect();
  const Rect initialBefore = form->getRectInitial();

  form->showButtons(rtRight, 0, 0);
  EXPECT_FALSE(column->isWindowVisible());
  EXPECT_EQ(form->getWindowRect().width, before.width - columnWidth);
  EXPECT_EQ(form->getWindowRect().height, before.height);
  // The initial rectangle follows the same step as the real one, so a form that returns to it fits
  // the bars it has now.
  EXPECT_EQ(form->getRectInitial().width, initialBefore.width - columnWidth);
  form->showButtons(rtRight, 1, 0);
  EXPECT_TRUE(column->isWindowVisible());
  EXPECT_EQ(form->getWindowRect().width, before.width);
  EXPECT_EQ(form->getRectInitial().width, initialBefore.width);

  // The form's parent is the MDI client window, and that is the window which takes WM_MDIMAXIMIZE,
  // with the child's handle in wParam.
  SendMessageA(form->pParent->hWnd, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(form->hWnd), 0);
  h.pumpPending();
  ASSERT_TRUE(Qel::isMdiChildMaximized());
  const Rect maximised = form->getWindowRect();
  // The count so far is kept because earlier steps may have raised the event too; the check below
  // asks only that it has grown.
  const int relayouts = doc->raised[evShowButtons];
  form->showButtons(rtRight, 0, 1);
  const Rect after = form->getWindowRect();
  EXPECT_EQ(after.x, maximised.x);
  EXPECT_EQ(after.y, maximised.y);
  EXPECT_EQ(after.width, maximised.width);
  EXPECT_EQ(after.height, maximised.height);
  // The column was shown again before maximising, which restored the initial width, so its width
  // is taken off just once here.
  EXPECT_EQ(form->getRectInitial().width, initialBefore.width - columnWidth);
  EXPECT_GT(doc->raised[evShowButtons], relayouts) << "the regions were laid out again";
  EXPECT_FALSE(column->isWindowVisible());
}

// A form that is a popup of the application window keeps its place while
// its bars are shown and hidden; only its size follows them.
TEST_F(FormTest, APopupFormKeepsItsPlaceWhenItsBarsAreShownOrHidden) {
  // Moves the application window away from the screen's corner. With its client origin at 0, 0 the
  // parent's coordinates and the screen's would be the same numbers, and mixing them up would go
  // unnoticed.
  MoveWindow(h.window()->hWnd, 50, 40, 760, 560, TRUE);
  POINT origin{0, 0};
  ClientToScreen(h.window()->hWnd, &origin);
  ASSERT_GT(origin.x, 0);
  Array fields(1);
  Attr attr(h.window(), Rect(40, 30, 420, 200), String("Popup"));
  CallBack none;
  auto* form = new Dialog(attr, none);
  form->loadButtons(fields, static_cast<long>(Dialog::kDataDocument));
  form->makeFields(fields);
  const Rect start = form->getWindowRect();
  EXPECT_EQ(start.x, 40);
  EXPECT_EQ(start.y, 30);
  const struct {
    RegionType region;
    int show;
  } steps[] = {{rtRight, 1}, {rtBottom, 1}, {rtRight, 0}, {rtBottom, 0}, {rtRight, 1}};
  // The place is checked after every step and not just at the end, because a shift made by showing
  // a bar could be undone by hiding it.
  for (const auto& s : steps) {
    form->showButtons(s.region, s.show, 0);
    const Rect r = form->getWindowRect();
    EXPECT_EQ(r.x, 40) << "region " << s.region << " show " << s.show;
    EXPECT_EQ(r.y, 30) << "region " << s.region << " show " << s.show;
  }
  // Asks Windows directly, in screen coordinates, so the result does not rest on the form's own
  // conversion: the client origin plus 40 and 30.
  RECT screen{};
  GetWindowRect(form->hWnd, &screen);
  EXPECT_EQ(screen.left, origin.x + 40);
  EXPECT_EQ(screen.top, origin.y + 30);
  form->close();
}

// A field of the plain box class is made, and the fields placed in its
// region lie inside it: their drawing starts at the box's corner.
TEST_F(FormTest, FieldsInsideABoxFieldLieAtTheBoxsOffset) {
  constexpr int kBoxRegion = 30;
  Window* box = nullptr;
  Window* inside = nullptr;
  // The box gives 30 as the region it provides and the label gives 30 as the region it lies in;
  // that shared number is what makes the label a child of the box. Both are added before the form
  // makes its windows.
  Dialog* form = newForm(Dialog::kDataDocument, false, [](Array& fields) {
    CallBack none;
    Attr boxAttr(nullptr, Rect(20, 100, 200, 60), String());
    fields.insert(new Field(boxAttr, none, Field::kindNone, 0, ctBox, 0, kBoxRegion));
    Attr labelAttr(nullptr, Rect(5, 7, 60, 20), String("Inside"));
    fields.insert(new Field(labelAttr, none, Field::kindNone, 0, ctStatic, kBoxRegion));
  });
  // The windows exist only once the form is made, so they are looked up afterwards through the
  // document's fields.
  for (int i = 0; i < doc->fields.used(); ++i) {
    auto* f = static_cast<Field*>(doc->fields.pObjectAt(i));
    if (f->classType == ctBox) box = f->pWin;
    if (f->parentRegion == kBoxRegion) inside = f->pWin;
  }
  ASSERT_NE(box, nullptr) << "the box field is made";
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(box->isA(ctBox), 1);
  EXPECT_EQ(form->pRegion(kBoxRegion), box);
  EXPECT_EQ(inside->pParent, box);
  // Maps the label's own corner into the form's coordinates by adding the box's offset: 20 + 5 =
  // 25 and 100 + 7 = 107.
  const Point corner = inside->plus(Point(0, 0));
  EXPECT_EQ(corner.x, 25);
  EXPECT_EQ(corner.y, 107);
}

namespace {

// Answers the optional buttons' questions as told and counts the actions
// and the Default command; sets the Cpp caption's state.
class Optional : public Object {
 public:
  // A yes leaves the event as it arrived; only a no changes it, by clearing handled.
  void ask(Event& e) {
    if (!yes) e.handled = 0;
  }
  void act(Event& e) {
    ++acted;
    e.handled = 0;
  }
  // Gives two answers at once: wParam asks for "Add", while handled tells "On" from "Off". wParam
  // is set even when the event is then left unhandled.
  void refresh(Event& e) {
    e.wParam = adding ? 1 : 0;
    if (!cppOn) e.handled = 0;
  }
  void putDefault(Event& e) {
    ++defaults;
    if (!takeDefault) e.handled = 0;
  }
  bool yes = false;
  bool cppOn = false;
  bool adding = false;
  bool takeDefault = false;
  int acted = 0;
  int defaults = 0;
};

}  // namespace

// Each optional button is enabled by its question and its command raises
// its action only when the question says yes; the form itself does nothing
// else.
TEST_F(FormTest, OptionalButtonsAskTheirQuestionsBeforeTheirActions) {
  // One row for each button. The pointer to member lets the loop reach a different field of the
  // same form each time.
  const struct {
    const char* name;
    unsigned long bit;
    Window* Dialog::* button;
    int command;
    CallBackEvent question, action;
  } buttons[] = {
      {"Copy", Dialog::kCopy, &Dialog::pWinCopy, 11111, evOkCopy, evDoCopy},
      {"Multi", Dialog::kMulti, &Dialog::pWinMulti, 11112, evOkMulti, evDoMulti},
      {"Inc's", Dialog::kIncomplete, &Dialog::pWinIncomplete, 11113, evOkIncomplete, evDoIncomplete},
      {"Correct", Dialog::kCorrect, &Dialog::pWinCorrect, 11114, evOkCorrect, evDoCorrect},
      {"Archive", Dialog::kArchive, &Dialog::pWinArchive, 11115, evOkArchive, evDoArchive},
      {"Send", Dialog::kSend, &Dialog::pWinSend, 11116, evOkSend, evDoSend},
      {"Cpp", Dialog::kCpp, &Dialog::pWinCpp, 11117, evOkCpp, evDoCpp},
  };
  unsigned long all = 0;
  for (const auto& b : buttons) all |= b.bit;
  Dialog* form = newForm(Dialog::kOk | Dialog::kCancel | all);
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    Window* button = form->*b.button;
    ASSERT_NE(button, nullptr);
    // The Cpp caption depends on the refresh answer and not on a fixed name, so it is left out
    // here.
    if (b.bit != Dialog::kCpp) {
      EXPECT_EQ(text(button), b.name);
    }
    // Lives for one round only, and the callbacks keep its address; they are removed at the end of
    // the round, before it goes out of scope.
    Optional answer;
    form->insertCallBack(CallBack(&Optional::ask, &answer, b.question));
    form->insertCallBack(CallBack(&Optional::act, &answer, b.action));
    // No comes before yes because acted is not reset: it must still be 0 after the refused command
    // and exactly 1 after the accepted one.
    for (bool yes : {false, true}) {
      answer.yes = yes;
      form->updateWindow(nullptr, 0, 0);
      EXPECT_EQ(button->isWindowEnabled(), yes ? 1 : 0) << "yes " << yes;
      // Sent straight to the form even while the button is disabled, which shows that the question
      // is asked again at the command and that greying the button is not the only barrier.
      command(form, b.command);
      EXPECT_EQ(answer.acted, yes ? 1 : 0) << "yes " << yes;
    }
    // Removing the callbacks drops the document's as well as this round's, so the document is
    // attached afresh for the next button.
    form->removeCallBacks();
    doc->receivers.clear();
    doc->attach(form);
  }
}

// The Cpp button's caption: "Off" unless its owner says otherwise, "On" when
// the refresh comes back handled, "Add" when the owner asks for adding.
TEST_F(FormTest, TheCppCaptionFollowsItsOwnersRefresh) {
  Dialog* form = newForm(Dialog::kOk | Dialog::kCancel | Dialog::kCpp);
  ASSERT_NE(form->pWinCpp, nullptr);
  EXPECT_EQ(text(form->pWinCpp), "Off") << "nobody answers";
  Optional owner;
  form->insertCallBack(CallBack(&Optional::refresh, &owner, evRefreshButtons));
  // The third row is the telling one: the refresh comes back unhandled, yet the caption is "Add",
  // so adding is looked at before handled.
  const struct {
    bool cppOn, adding;
    const char* caption;
  } states[] = {{false, false, "Off"}, {true, false, "On"}, {false, true, "Add"}, {true, true, "Add"}};
  for (const auto& s : states) {
    owner.cppOn = s.cppOn;
    owner.adding = s.adding;
    form->refreshButtons();
    EXPECT_EQ(text(form->pWinCpp), s.caption) << "on " << s.cppOn << " adding " << s.adding;
  }
}

// The Default command has no button: it raises its action, which the owner
// takes or leaves (a beep).
TEST_F(FormTest, TheDefaultCommandRaisesItsAction) {
  Dialog* form = newForm();
  Optional owner;
  form->insertCallBack(CallBack(&Optional::putDefault, &owner, evDoPutDefault));
  for (bool take : {true, false}) {
    owner.takeDefault = take;
    Event e(WM_COMMAND, Dialog::kCommandPutDefault, 0);
    form->command(e);
    EXPECT_EQ(e.handled, 1) << "the form handles its own command";
  }
  // Raised once for each round, so the refusal came from the owner and not from the form holding
  // the action back.
  EXPECT_EQ(owner.defaults, 2);
}

namespace {

// Measures text in a memory DC so that no window's own DC is touched. The old font is selected
// back before the DC is deleted, and the font stays the caller's to free.
int widthOf(const std::string& text, HFONT font) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return extent.cx;
}

}  // namespace

// The "Edited:" panel shows the date and the time stamps of the record on
// screen, and follows the record when another one is shown. The stamps
// stand 40 and 90 pixels into the panel unless a larger font makes the
// texts before them reach that far: then each keeps 4 pixels after them.
TEST_F(FormTest, TheEditedPanelShowsTheRecordsStamps) {
  constexpr int kDateField = 3;
  constexpr int kTimeField = 4;
  Dialog* form = newForm(Dialog::kDataDocument | Dialog::kEditedPanel);
  ASSERT_NE(form->pWinEdited, nullptr);
  Window* row = form->pWinEdited->pParent;
  ASSERT_NE(row, nullptr);
  // Relative to the row, and the pictures below are taken of the row's window, so these numbers
  // serve directly as picture coordinates.
  const Rect at = form->pWinEdited->getWindowRect();
  ASSERT_GT(at.x, form->nextButtonX) << "the panel is on screen, right of the buttons";
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  constexpr COLORREF kPanel = RGB(0xC0, 0xC0, 0xC0);

  struct Stamp {
    int day, month, year;
    int hours, minutes;
    bool largeFont;
  };
  // The first two differ only in their record, which proves the panel follows it; the third adds a
  // larger font to push the texts apart.
  const Stamp stamps[] = {{15, 3, 2024, 9, 30, false}, {2, 11, 2023, 17, 5, false}, {28, 12, 2023, 23, 59, true}};
  for (const Stamp& s : stamps) {
    SCOPED_TRACE(s.largeFont ? "large font" : "the form's font");
    if (s.largeFont) row->windowFont(1, 15, 1, 0, 0, 0, "Tahoma");
    // The row's own font counts when it has one, else the default; the widths must be measured
    // with the font the panel draws with.
    HFONT font = row->fontWindow.handle() ? row->fontWindow.handle() : Qel::pFontDefault->handle();
    Date d;
    d.setDayMonthYear(s.day, s.month, s.year);
    Time t;
    t.setTime(s.hours, s.minutes, 0);
    Record rec;
    rec.setString(String("101"), 0);
    rec.setString(String("Ann"), 1);
    rec.setLong(d.dayNumber, kDateField);
    rec.setLong(t.seconds, kTimeField);
    // The panel reads its stamps from these two fields of the record, so the indexes are set
    // before the record is shown.
    form->setDateTimeStampIndexes(kDateField, kTimeField);
    form->setRecord(rec, 1, 1, 0, 0);
    h.pumpPending();
    const kvo::test::Picture shown = kvo::test::Picture::of(row->hWnd);
    const std::string date = d.string().pText();
    const std::string time = t.string().pText();
    // The label starts at 4 and keeps 4 after it, so a label up to 32 wide leaves the date at 40
    // (4 + 32 + 4). The time is reckoned from the date's real place, so with the date at 40, a
    // date up to 46 wide leaves the time at 90, and a date pushed right can push the time too.
    const int dateX = std::max(at.x + 40, at.x + 4 + widthOf("Edited:", font) + 4);
    const int timeX = std::max(at.x + 90, dateX + widthOf(date, font) + 4);
    if (s.largeFont) {
      EXPECT_GT(dateX, at.x + 40) << "the label reaches past the date's usual place";
    } else {
      EXPECT_LE(timeX + widthOf(time, font), at.x + at.width - 2) << "the time shows whole inside the panel";
    }
    EXPECT_EQ(shown.differences(at.x + 4, at.y + 3, "Edited:", font, ink, kPanel), "");
    EXPECT_EQ(shown.differences(dateX, at.y + 3, date.c_str(), font, ink, kPanel), "") << date;
    // A large font may carry the time past the window's edge.
    if (!s.largeFont) {
      EXPECT_EQ(shown.differences(timeX, at.y + 3, time.c_str(), font, ink, kPanel), "") << time;
    }
    // A plain count of text-coloured pixels where the stamps belong, so the round does not rest on
    // the text comparisons alone.
    EXPECT_GT(shown.count(Rect(at.x + 40, at.y + 3, 90, 12), ink), 0);
  }

  // Takes the large font away again, so that the row has no font of its own and the default is
  // measured below.
  row->windowFont(0, 0, 0, 0, 0, 0, nullptr);
  row->fontWindow.free();
  // With both indexes at -1 no field holds a stamp. The last record is still on screen, so the
  // missing stamps are due to the indexes and not to an empty form.
  form->setDateTimeStampIndexes(-1, -1);
  form->updateWindow(nullptr, 1, 1);
  h.pumpPending();
  HFONT font = Qel::pFontDefault->handle();
  const kvo::test::Picture bare = kvo::test::Picture::of(row->hWnd);
  EXPECT_EQ(bare.differences(at.x + 4, at.y + 3, "Edited:", font, ink, kPanel), "");
  // Starts one pixel after the label and stops 2 short of the panel's right end, so neither the
  // label nor the panel's edge is counted as text.
  const int afterLabel = at.x + 4 + widthOf("Edited:", font) + 1;
  EXPECT_EQ(bare.count(Rect(afterLabel, at.y + 3, at.x + at.width - 2 - afterLabel, 12), ink), 0)
      << "no stamps, no text after the label";
}
