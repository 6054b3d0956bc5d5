/*
 * Checks how a data form moves through its view, takes up record actions from elsewhere and asks
 * for lookups. Tests that need rows add them before opening the form; newForm then leaves the
 * newest form's document in doc, whose raised counters tell which events the form sent. Moves are
 * sent as commands or called directly, and messages are pumped before the result is read. A
 * re-read after a record action is only queued in pIdleCallBack, so a test can look at the queue
 * first and pump afterwards.
 */
#include "framework/core/Qel.h"
#include "framework/core/View.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "tests/framework_form/FormFixture.h"

TEST_F(FormTest, FirstOnAnEmptyViewMarksBothEnds) {
  Dialog* form = newForm();
  // The counters are read after the form has opened, so events raised by opening it do not disturb
  // the comparison.
  const int initBefore = doc->raised[evInitRecord];
  const int shownBefore = doc->raised[evShowRecordBegin];
  command(form, kFirst);
  h.pumpPending();
  EXPECT_TRUE(form->getRecord().isBlank());
  // A First that finds no record sets both marks at once, and the marks in turn disable the First
  // and Last buttons.
  EXPECT_EQ(form->atBeg, 1);
  EXPECT_EQ(form->atEnd, 1);
  EXPECT_EQ(doc->raised[evInitRecord], initBefore + 1);
  EXPECT_EQ(doc->raised[evShowRecordBegin], shownBefore) << "the record was blank already: not shown again";
  EXPECT_FALSE(form->pWinFirst->isWindowEnabled());
  EXPECT_FALSE(form->pWinLast->isWindowEnabled());
  // With atBeg already 1 the second First does no work: the count stays at initBefore + 1 instead
  // of reaching initBefore + 2.
  command(form, kFirst);
  h.pumpPending();
  EXPECT_EQ(doc->raised[evInitRecord], initBefore + 1) << "refused at the start";
}

TEST_F(FormTest, MovesWalkTheViewAndMarkItsEnds) {
  const std::string a = data.add("Ann", "Ottawa");
  const std::string b = data.add("Bob", "Perth");
  const std::string c = data.add("Cy", "Sudbury");
  Dialog* form = newForm();
  // Each step starts where the one before it ended, so the order matters. Next on a form that has
  // loaded nothing stays blank. Arriving at c by Next leaves atEnd at 0; only the following Next,
  // which finds nothing more, keeps c and sets it to 1. First and Last set their mark straight
  // away.
  const struct {
    int command;
    std::string key;
    int atBeg, atEnd;
  } steps[] = {{kNext, "", 0, 0},  {kFirst, a, 1, 0}, {kPrior, a, 1, 0}, {kNext, b, 0, 0},
               {kNext, c, 0, 0},   {kNext, c, 0, 1},  {kLast, c, 0, 1},  {kPrior, b, 0, 0},
               {kLast, c, 0, 1},   {kFirst, a, 1, 0}};
  int n = 0;
  for (const auto& s : steps) {
    command(form, s.command);
    h.pumpPending();
    EXPECT_EQ(text(doc->pWinKey), s.key) << "step " << n;
    EXPECT_EQ(form->atBeg, s.atBeg) << "step " << n;
    EXPECT_EQ(form->atEnd, s.atEnd) << "step " << n;
    ++n;
  }
  // The table ends with First, so the form stands on Ann with atBeg set: Prior is off and Next is
  // on.
  EXPECT_EQ(text(doc->pWinName), "Ann");
  EXPECT_TRUE(form->pWinNext->isWindowEnabled());
  EXPECT_FALSE(form->pWinPrior->isWindowEnabled());
}

// Another form writes the record this one shows: the frame passes the
// record action on and the form reads the record again at the next idle
// time, unless the user is changing it.
TEST_F(FormTest, RecordActionFromAnotherFormRefreshesThisOneUnlessEdited) {
  data.add("Ann", "Ottawa");
  Dialog* shown = newForm();
  // The next newForm replaces doc, so the first form's document has to be kept here.
  Document* shownDoc = doc;
  Dialog* editor = newForm();
  Document* editorDoc = doc;
  Event e(0, 0, 0);
  // Both forms must have the same record loaded, otherwise the save in one would not concern the
  // other.
  shown->doFirst(e);
  editor->doFirst(e);

  type(editorDoc->pWinName, "Anne");
  command(editor, kSave);
  EXPECT_TRUE(h.pumpUntil([&] { return text(shownDoc->pWinName) == "Anne"; }));
  EXPECT_EQ(shown->compareRecord(), 1) << "the re-read record is the loaded one";

  // From here three names differ: the store gets "Anna", the screen of the first form holds the
  // unsaved "Annie", and its loaded record is still "Anne" from the first refresh.
  type(shownDoc->pWinName, "Annie");
  type(editorDoc->pWinName, "Anna");
  const int refreshes = shownDoc->raised[evRefresh];
  command(editor, kSave);
  // Waiting for both conditions matters: the text is "Annie" before the refresh too, so checking
  // it early would prove nothing.
  EXPECT_TRUE(h.pumpUntil([&] { return shownDoc->raised[evRefresh] > refreshes && !shown->pIdleCallBack; }))
      << "the action reached the form and its re-read ran";
  EXPECT_EQ(data.nameOf(shown->getRecordLoaded().getString(0).pText()), "Anna");
  EXPECT_EQ(text(shownDoc->pWinName), "Annie") << "changes in progress are never overwritten";
  // The loaded record is kept as well as the screen, so the form still compares the user's change
  // with the values it started from.
  EXPECT_EQ(shown->getRecordLoaded().getString(1), "Anne");
}

TEST_F(FormTest, DeletedActionRefreshesOnlyForTheLoadedKeyOfThePrimaryTable) {
  const std::string key = data.add("Ann", "Ottawa");
  Dialog* form = newForm();
  Event e(0, 0, 0);
  form->doFirst(e);
  const int table = form->vue.dataBaseId();
  String other("999");
  // Nothing is pumped between these calls, so a re-read queued by mistake would still be seen in
  // pIdleCallBack. Each refused call differs from the accepted one in a single argument: key,
  // table or action.
  form->recordAction(other, raDeleted, table);
  EXPECT_EQ(form->pIdleCallBack, nullptr) << "another key";
  String loaded = form->getRecordLoaded().getString(0);
  form->recordAction(loaded, raDeleted, table + 1);
  EXPECT_EQ(form->pIdleCallBack, nullptr) << "another table";
  form->recordAction(loaded, raAdded, table);
  EXPECT_EQ(form->pIdleCallBack, nullptr) << "an added record concerns no open form";
  form->recordAction(loaded, raDeleted, table);
  ASSERT_NE(form->pIdleCallBack, nullptr);

  {
    // The row is deleted after the re-read was queued and before it runs, so the re-read looks for
    // a key that no longer exists.
    Vue v = data.view();
    Record gone = form->getRecordLoaded();
    int deleted = 0;
    v.del(gone, 0, deleted);
  }
  h.pumpPending();
  EXPECT_EQ(form->pIdleCallBack, nullptr) << "the re-read ran";
  EXPECT_EQ(text(doc->pWinName), "Ann") << "a record that is gone leaves the old values on screen";
  EXPECT_EQ(text(doc->pWinKey), key);
}

TEST_F(FormTest, LookUpFieldsRaiseTheLookUpRequest) {
  constexpr unsigned long kLookUpKind = 0x03000000UL;
  Dialog* form = newForm(Dialog::kDataDocument, false, [](Array& fields) {
    CallBack none;
    Attr lookAttr(nullptr, Rect(80, 96, 160, 20), String());
    fields.insert(new Field(lookAttr, none, static_cast<long>(Field::kindText | kLookUpKind), 2, ctEdit));
    Attr autoAttr(nullptr, Rect(80, 124, 160, 20), String());
    fields.insert(new Field(autoAttr, none, static_cast<long>(Field::kindText) | static_cast<long>(Field::flagAutoLookUp), 1, ctEdit));
  });
  // The two extra fields are the last ones inserted, so they are found by counting back from the
  // end of the document's fields.
  auto* lookField = static_cast<Field*>(doc->fields.pObjectAt(doc->fields.used() - 2));
  auto* autoField = static_cast<Field*>(doc->fields.pObjectAt(doc->fields.used() - 1));
  ASSERT_NE(lookField->pWin, nullptr);
  ASSERT_NE(autoField->pWin, nullptr);

  // The mouse messages go to the form's window, not to the control, so they carry the control's
  // centre. A control at 80, 96 sized 160 by 20 is hit at 160, 106.
  const Rect r = lookField->pWin->getWindowRect();
  kvo::test::GuiHarness::send(form->hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON,
                              MAKELPARAM(r.x + r.width / 2, r.y + r.height / 2));
  h.pumpPending();
  EXPECT_EQ(doc->raised[evDoLookUp], 1) << "double click";
  kvo::test::GuiHarness::rightClick(form->hWnd, Point(r.x + r.width / 2, r.y + r.height / 2));
  h.pumpPending();
  EXPECT_EQ(doc->raised[evDoLookUp], 2) << "right button";
  // The event is raised on the control directly, and the form has to turn it into a lookup request
  // of its own.
  Event key(0, 0, 0);
  autoField->pWin->doCallBack(evAutoLookUp, key);
  EXPECT_EQ(doc->raised[evDoLookUp], 3) << "a key the field does not use";

  // getLookUpInfo reports on the control that has the form's focus, so the focus is set before
  // each call.
  form->setpWinMdiFocus(lookField->pWin);
  Window* w = nullptr;
  // The values start at -1 so that a 0 in them shows that the call wrote it.
  long flags = -1;
  int table = -1, related = -1;
  form->getLookUpInfo(w, flags, table, related);
  EXPECT_EQ(w, lookField->pWin);
  EXPECT_EQ(static_cast<unsigned long>(flags), kLookUpKind);
  EXPECT_EQ(table, 0) << "the primary table";

  form->setpWinMdiFocus(doc->pWinName);
  // The variables still hold the first answer, so flags must be cleared to 0 by this call.
  form->getLookUpInfo(w, flags, table, related);
  EXPECT_EQ(w, doc->pWinName) << "a field without lookup kind still names the focused control";
  EXPECT_EQ(flags, 0);
}

// Lookup bits in a field's control style lock its input: the value comes
// from the lookup, not from typing or the clipboard.
TEST_F(FormTest, LookUpStylesInTheControlStyleLockTheInput) {
  Dialog* form = newForm(Dialog::kDataDocument, false, [](Array& fields) {
    CallBack none;
    // The lookup bit is in the style of the Attr; the flags given to both fields are plain
    // kindText, so only the style can cause the lock.
    Attr lockedAttr(nullptr, Rect(80, 96, 160, 20), String(), 0, static_cast<long>(0x01000000UL));
    fields.insert(new Field(lockedAttr, none, static_cast<long>(Field::kindText), 2, ctEdit));
    Attr plainAttr(nullptr, Rect(80, 124, 160, 20), String());
    fields.insert(new Field(plainAttr, none, static_cast<long>(Field::kindText), 1, ctEdit));
  });
  ASSERT_NE(form, nullptr);
  auto* lockedField = static_cast<Field*>(doc->fields.pObjectAt(doc->fields.used() - 2));
  auto* plainField = static_cast<Field*>(doc->fields.pObjectAt(doc->fields.used() - 1));
  ASSERT_NE(lockedField->pWin, nullptr);
  ASSERT_NE(plainField->pWin, nullptr);
  EXPECT_EQ(static_cast<Edit*>(lockedField->pWin)->locked, 1);
  EXPECT_EQ(static_cast<Edit*>(plainField->pWin)->locked, 0);
  // The mask keeps the top nine bits of the style, and the one bit set above must be all that is
  // left in them.
  EXPECT_EQ(lockedField->attr.style & 0xFF800000UL, 0x01000000UL) << "the field keeps its whole style word";
}

// A form that shows no values of its own hands its moves to the grid below
// it: the grid scrolls and the form's record stays as it was.
TEST_F(FormTest, MovesOfAFormWithoutValuesOfItsOwnGoToItsGrid) {
  std::vector<std::string> keys;
  for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal", "Ida", "Jo"}) {
    keys.push_back(data.add(name, "Ottawa"));
  }
  Dialog* form = newForm(Dialog::kDataDocument, true, {}, false);
  auto* grid = static_cast<Table*>(doc->pWinGrid);
  ASSERT_NE(grid, nullptr);
  // The grid fills while messages are pumped, so the test waits until its first row holds the
  // first key.
  ASSERT_TRUE(h.pumpUntil([&] { return grid->rows > 1 && grid->recordAt(0).getString(0) == keys[0].c_str(); }));
  // With all ten rows in sight the grid would have nothing to scroll, and the moves below could
  // not be told from refused ones.
  ASSERT_LT(grid->rows, static_cast<int>(keys.size())) << "the view is longer than the grid";
  EXPECT_EQ(form->hasDataFields, 0);
  EXPECT_TRUE(form->pWinNext->isWindowEnabled()) << "the grid can move although the form's record is blank";
  const int inits = doc->raised[evInitRecord];
  const int shows = doc->raised[evShowRecordBegin];

  // The top row goes from keys[0] to keys[1] and back, then Last brings keys[9] to the bottom row.
  command(form, kNext);
  h.pumpPending();
  EXPECT_EQ(grid->recordAt(0).getString(0), keys[1].c_str()) << "Next scrolls the grid by a row";
  command(form, kPrior);
  h.pumpPending();
  EXPECT_EQ(grid->recordAt(0).getString(0), keys[0].c_str());
  command(form, kLast);
  h.pumpPending();
  EXPECT_EQ(grid->recordAt(grid->rows - 1).getString(0), keys.back().c_str()) << "Last shows the view's end";
  command(form, kFirst);
  h.pumpPending();

  EXPECT_TRUE(form->getRecord().isBlank()) << "the form's record is left alone";
  // First and Last were both sent, yet neither end is marked, because the marks belong to the
  // form's own record.
  EXPECT_EQ(form->atBeg, 0);
  EXPECT_EQ(form->atEnd, 0);
  EXPECT_EQ(doc->raised[evInitRecord], inits);
  EXPECT_EQ(doc->raised[evShowRecordBegin], shows);
}

namespace {

// A window attached to a form: notes what the form passes on.
class AttachedView : public View {
 public:
  AttachedView(Attr& attr, CallBack& callBack) : View(attr, callBack) {}
  // Only notes the call and does not go on to the base class, so the counts show just what the
  // form passed on.
  void recordAction(String& key, RecordActionType, int) override { keys.push_back(key.pText()); }
  void refresh() override { ++refreshes; }
  std::vector<std::string> keys;
  int refreshes = 0;
};

}  // namespace

// The windows attached to a form hear of every record action and refresh
// with it, whether or not the action concerns the form's own record.
TEST_F(FormTest, AttachedWindowsHearEveryRecordActionAndRefreshWithTheForm) {
  const std::string key = data.add("Ann", "Ottawa");
  Dialog* form = newForm();
  Event e(0, 0, 0);
  form->doFirst(e);
  // The window is created under the test's main window; what ties it to the form is setpTable
  // alone.
  Attr attr(h.window(), Rect(0, 0, 10, 10), String());
  CallBack none;
  auto* attached = new AttachedView(attr, none);
  form->setpTable(attached);
  const int table = form->vue.dataBaseId();

  String other("999");
  form->recordAction(other, raDeleted, table);
  EXPECT_EQ(attached->keys, std::vector<std::string>{"999"});
  EXPECT_EQ(attached->refreshes, 0) << "another record: the form does not refresh";
  String loaded(key.c_str());
  form->recordAction(loaded, raDeleted, table);
  EXPECT_EQ(attached->keys.size(), 2u);
  EXPECT_EQ(attached->refreshes, 1) << "the form's own record: the attached window refreshes with it";
  // The attached window has refreshed during the call, while the form's own re-read is still
  // waiting for idle time.
  EXPECT_NE(form->pIdleCallBack, nullptr);

  // The window is detached with that re-read still queued, so neither a new action, a direct
  // refresh nor the pending re-read may reach it.
  form->setpTable(nullptr);
  form->recordAction(other, raChanged, table);
  form->refresh();
  EXPECT_EQ(attached->keys.size(), 2u) << "detached";
  EXPECT_EQ(attached->refreshes, 1);
  h.pumpPending();
  // The deletion was only announced, the row is still stored, so the re-read finds Ann again.
  EXPECT_EQ(text(doc->pWinName), "Ann");
}
