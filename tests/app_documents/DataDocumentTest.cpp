/*
 * Drives a probe document through the harness to check what the data document base asks of its
 * subclass, and when. The probe logs each hook it is asked and takes its answers from a map, so a
 * test sets an answer, presses a button or sends a command, and then compares the log, the stored
 * rows or the window state. Hook order counts as much as hook results. The last test turns to the
 * plain form window at the root and to the type ids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/documents/FrameOptions.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "tests/app_documents/ProbeDocument.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
namespace pc = col::patcode;

namespace {

using Names = std::vector<std::string>;

// The record commands of the menu and the accelerators.
constexpr int kCommandAdd = 11109;
constexpr int kCommandCopy = 11111;
constexpr int kCommandMulti = 11112;
constexpr int kCommandIncomplete = 11113;
constexpr int kCommandCorrect = 11114;
constexpr int kCommandArchive = 11115;
constexpr int kCommandSend = 11116;
constexpr int kCommandCpp = 11117;
constexpr int kCommandPutDefault = 11118;
constexpr int kCommandFind = 11119;

// googletest builds a new fixture for each test, so each starts with its own harness. The frame's
// button options are globals outside it, and a test that changes them must put them back.
class DataDocumentTest : public ::testing::Test {
 protected:
  // The blank record makes the document initialise a new one instead of showing a stored row.
  ProbeDocument* open(const ProbeDocument::Setup& setup = {}) {
    Record blank;
    return d.open<ProbeDocument>(blank, setup);
  }
  // A record holding a key makes the document show that row, without initRecord.
  ProbeDocument* openOn(Record& initial) { return d.open<ProbeDocument>(initial, ProbeDocument::Setup{}); }
  // Types a code into the probe's edit and saves it through the Save button.
  void saveCode(ProbeDocument* doc, const char* code) {
    d.setText(doc, pc::kCode, code);
    d.press(doc, Dialog::kSave);
  }

  DocumentHarness d;
};

// The form hooks come first, then the grid hooks if there is a grid, and only then is a record
// looked for and initialised. A subclass may rely on this order, so moving a hook in the base
// breaks it.
TEST_F(DataDocumentTest, InitDocumentAsksTheSubclassInItsOrder) {
  const Names form = {"buttonSet",   "makeFields",     "makeLinks",          "tableList",
                      "indexNumber", "direction",      "nodeRecord",         "uniqueIndexes",
                      "dependentCheck", "dateTimeStampIndexes"};
  const Names grid = {"makeGridFields", "makeGridLinks",    "gridTableList",     "gridIndexNumber",
                      "gridDirection",  "gridNodeRecord",   "gridUniqueIndexes", "gridLockedColumns",
                      "layoutGrid",     "gridInsets"};
  // This list only picks which logged calls to look at; the order compared is that of the log.
  Names all = form;
  all.insert(all.end(), grid.begin(), grid.end());
  all.insert(all.end(), {"gotoRecord", "initRecord"});

  for (bool withGrid : {false, true}) {
    ProbeDocument::Setup setup;
    setup.grid = withGrid;
    ProbeDocument* doc = open(setup);
    Names seen = doc->seen(all);
    const auto last = std::find(seen.begin(), seen.end(), "initRecord");
    // This must hold before the erase below, because last + 1 is not valid when last is the end.
    ASSERT_NE(last, seen.end()) << "a blank initial record is initialised";
    // Hooks may be asked again once the record is up, so the log is cut after the first
    // initRecord.
    seen.erase(last + 1, seen.end());
    Names expected = form;
    if (withGrid) expected.insert(expected.end(), grid.begin(), grid.end());
    expected.insert(expected.end(), {"gotoRecord", "initRecord"});
    EXPECT_EQ(seen, expected) << (withGrid ? "with" : "without") << " a grid";
    EXPECT_EQ(doc->gridTable != nullptr, withGrid);
    EXPECT_TRUE(doc->pDialog()->isWindowVisible());
  }
}

// Each command first asks its question and acts only on a yes. With no answer set the probe
// refuses, so the first half of each pass expects the question alone.
TEST_F(DataDocumentTest, CommandsReachTheirOperationsOnlyWhenAllowed) {
  const struct {
    int command;
    const char* question;
    const char* action;
  } cases[] = {{kCommandCopy, "okCopy", "copy"},
               {kCommandMulti, "okMulti", "multi"},
               {kCommandIncomplete, "okIncomplete", "incomplete"},
               {kCommandCorrect, "okCorrect", "correct"},
               {kCommandArchive, "okArchive", "archive"},
               {kCommandSend, "okSend", "send"},
               {kCommandCpp, "okCpp", "cpp"}};
  ProbeDocument* doc = open();
  for (const auto& c : cases) {
    const Names names = {c.question, c.action};
    doc->log().clear();
    d.command(doc, c.command);
    EXPECT_EQ(doc->seen(names), Names{c.question}) << "refused by default: " << c.action;
    doc->log().clear();
    doc->answers[c.question] = 1;
    d.command(doc, c.command);
    // Equality with the pair also proves the order, question before action.
    EXPECT_EQ(doc->seen(names), names) << "allowed: " << c.action;
  }
  doc->log().clear();
  // Add and Put Default run with no answer set for them, unlike the commands in the table.
  d.command(doc, kCommandAdd);
  d.command(doc, kCommandPutDefault);
  EXPECT_EQ(doc->seen({"add", "saveDefault"}), (Names{"add", "saveDefault"}));
  d.command(doc, kCommandFind);
  EXPECT_EQ(doc->seen({"find"}), Names{"find"});
  EXPECT_EQ(d.frame().lookUps, 1) << "Find opens the frame's lookup";
}

TEST_F(DataDocumentTest, SaveAndDeleteRunTheirOperationsAroundTheWrite) {
  // The log is kept outside the document so that it can still be read once the delete has closed
  // the document.
  std::vector<std::string> log;
  ProbeDocument::Setup setup;
  setup.log = &log;
  ProbeDocument* doc = open(setup);
  // Drops the calls made while opening, leaving only those of the save.
  log.clear();
  saveCode(doc, "ALPHA");
  const Names save = {"validateRecord", "stampRecord", "writeRecord"};
  EXPECT_EQ(doc->seen(save), save);
  ASSERT_EQ(d.rows(tbl::kPatcode).size(), 1u);

  log.clear();
  // The answer is queued before the press, because the box is asked while the press is being
  // handled.
  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kDelete);
  EXPECT_FALSE(d.isOpen(doc)) << "the deleted record's document closes";
  const Names del = {"okDelete", "beforeDelete", "afterDelete"};
  Names seen;
  // The same filter as the probe's seen(), written out here because the document is closed by now.
  for (const std::string& n : log) {
    if (std::find(del.begin(), del.end(), n) != del.end()) seen.push_back(n);
  }
  EXPECT_EQ(seen, del);
  // Exactly one box came up, the one that took the queued answer.
  EXPECT_EQ(d.boxTitles(), Names{"Delete Record"});
  EXPECT_TRUE(d.rows(tbl::kPatcode).empty());
}

// Each pass stores a row, sets one refusing answer, changes the code and tries the action.
// Refusing a delete or a close does not stop the save, so CHANGED is stored there; the other two
// cases must leave KEPT in the row.
TEST_F(DataDocumentTest, RefusingAnswersStopTheirAction) {
  struct Case {
    const char* name;
    const char* operation;
    int answer;
  };
  // The refusing value is not the same throughout: validateRecord, okDelete and okClose refuse
  // with 1, but okSave is a permission and refuses with 0.
  const Case cases[] = {{"a refused record is not written", "validateRecord", 1},
                        {"a refused delete asks nothing and keeps the row", "okDelete", 1},
                        {"a refused close keeps the document", "okClose", 1},
                        {"a record that may not be saved is not written", "okSave", 0}};
  for (const Case& c : cases) {
    ProbeDocument* doc = open();
    saveCode(doc, "KEPT");
    Record savedRecord = doc->getRecord();
    // Rows of earlier passes stay in the table with codes of their own, so this pass finds its row
    // by key.
    const std::string key = DocumentHarness::str(savedRecord, pc::kKey);
    const size_t rowsBefore = d.rows(tbl::kPatcode).size();
    // Set only after the first save, which has to succeed for there to be a row to protect.
    doc->answers[c.operation] = c.answer;
    d.boxes.clear();
    d.setText(doc, pc::kCode, "CHANGED");
    d.press(doc, Dialog::kSave);
    if (std::string(c.operation) == "okDelete") {
      d.press(doc, Dialog::kDelete);
      // The refusal comes before the confirmation, so no box may appear.
      EXPECT_TRUE(d.boxes.empty()) << c.name;
    }
    if (std::string(c.operation) == "okClose") {
      // Both ways of closing, Cancel and OK, have to respect the refusal.
      d.press(doc, Dialog::kCancel);
      d.press(doc, Dialog::kOk);
      EXPECT_TRUE(d.isOpen(doc)) << c.name;
    }
    std::vector<Record> rows = d.rows(tbl::kPatcode);
    EXPECT_EQ(rows.size(), rowsBefore) << c.name;
    const bool written = std::string(c.operation) == "okDelete" || std::string(c.operation) == "okClose";
    std::string stored;
    for (Record& r : rows) {
      if (DocumentHarness::str(r, pc::kKey) == key) stored = DocumentHarness::str(r, pc::kCode);
    }
    EXPECT_EQ(stored, written ? "CHANGED" : "KEPT") << c.name;
    EXPECT_TRUE(d.isOpen(doc)) << c.name;
    // Without this the okClose case would still refuse, and the document could not be closed
    // below.
    doc->answers.clear();
    // Where the change was not written, Cancel asks about it and is told No. Where it was written
    // nothing is asked, so an answer queued there would be left over and fail the last check.
    if (!written) d.answer(Message::kAnswerNo);
    d.press(doc, Dialog::kCancel);
    EXPECT_FALSE(d.isOpen(doc)) << c.name;
    EXPECT_EQ(d.answersLeft(), 0) << c.name;
  }
}

TEST_F(DataDocumentTest, EditAndSavePermissionsFollowTheAnswers) {
  ProbeDocument* doc = open();
  EXPECT_TRUE(doc->codeEdit->isWindowEnabled());
  EXPECT_TRUE(DocumentHarness::button(doc, Dialog::kSave)->isWindowEnabled());
  // The document is already open when the answers change, so a record is shown again before the
  // controls are checked.
  doc->answers["okEdit"] = 0;
  doc->answers["okSave"] = 0;
  d.press(doc, Dialog::kFirst);
  doc->pDialog()->showRecord(0);
  EXPECT_FALSE(doc->codeEdit->isWindowEnabled());
  EXPECT_FALSE(DocumentHarness::button(doc, Dialog::kSave)->isWindowEnabled());
}

// A stamp needs both fields. With either one given as -1, neither the date nor the time may be
// written, even though the other field is known.
TEST_F(DataDocumentTest, WritesAreStampedOnlyWithBothStampFields) {
  const struct {
    int dateField, timeField;
    bool stamped;
  } cases[] = {{pc::kEditdate, pc::kEdittime, true}, {-1, pc::kEdittime, false}, {pc::kEditdate, -1, false}};
  int n = 0;
  for (const auto& c : cases) {
    ProbeDocument::Setup setup;
    setup.dateField = c.dateField;
    setup.timeField = c.timeField;
    ProbeDocument* doc = open(setup);
    // A code of its own, CODE0 to CODE2, picks this pass's row out from those saved before.
    const std::string code = "CODE" + std::to_string(n++);
    saveCode(doc, code.c_str());
    for (Record& r : d.rows(tbl::kPatcode)) {
      if (DocumentHarness::str(r, pc::kCode) != code) continue;
      const long day = r.getLong(pc::kEditdate);
      EXPECT_EQ(day == DocumentHarness::day(2024, 3, 15), c.stamped) << code;
      // The harness's clock stands at nine o'clock, held as seconds since midnight: 9 * 3600 =
      // 32400. Comparing the result with c.stamped checks the unstamped cases as well.
      EXPECT_EQ(r.getLong(pc::kEdittime) == 9 * 3600, c.stamped) << code;
    }
  }
}

TEST_F(DataDocumentTest, LayoutGridPlacesTheGridInTheRegion) {
  ProbeDocument::Setup setup;
  setup.grid = true;
  ProbeDocument* doc = open(setup);
  ASSERT_NE(doc->gridTable, nullptr);
  const int tableWidth = doc->gridTable->getTableMaxWidth();
  // Keeps the narrow region below, 20 less than the table, more than 40 wide, so the inset of 8
  // fits in it.
  ASSERT_GT(tableWidth, 60);
  struct Case {
    const char* name;
    Rect region, insets, expected;
  };
  // Insets are read as left, top, right and bottom. In the second row x is 2 + 5 = 7, y is 3 + 10
  // = 13, the width 400 - 20 = 380 and the height 200 - 30 = 170. The last three rows bracket the
  // least height: 40 is too low with a positive left inset but enough without one, where 16 is too
  // low.
  const Case cases[] = {
      {"no insets: the whole region", Rect(0, 0, 400, 200), Rect(0, 0, 0, 0), Rect(0, 0, 400, 200)},
      {"a negative left inset moves right", Rect(2, 3, 400, 200), Rect(-5, 10, 20, 30), Rect(7, 13, 380, 170)},
      {"a positive inset in a wide region centres", Rect(0, 0, tableWidth + 100, 200), Rect(8, 0, 0, 0),
       Rect(50, 0, tableWidth + 100, 200)},
      {"a positive inset in a narrow region keeps the inset", Rect(0, 0, tableWidth - 20, 200), Rect(8, 0, 0, 0),
       Rect(8, 0, tableWidth - 20, 200)},
      {"below the least height of an inset grid", Rect(0, 0, 400, 50), Rect(8, 0, 0, 10), Rect(0, 0, 400, 0)},
      {"the least height without an inset", Rect(0, 0, 400, 50), Rect(0, 0, 0, 10), Rect(0, 0, 400, 40)},
      {"below the least height without an inset", Rect(0, 0, 400, 26), Rect(0, 0, 0, 10), Rect(0, 0, 400, 0)},
  };
  for (const Case& c : cases) {
    Rect region = c.region;
    doc->pDialog()->setRectRegion(region);
    doc->setup.insets = c.insets;
    doc->layoutGrid();
    const Rect at = doc->gridTable->getWindowRect();
    // A grid without room is given no height, and then its place and width do not matter.
    if (c.expected.height == 0) {
      EXPECT_EQ(at.height, 0) << c.name;
      continue;
    }
    // 50 marks the centred row, where the spare 100 is split evenly; it is worked out again from
    // the real widths.
    const int expectedX = c.expected.x == 50 ? (c.region.width - tableWidth) / 2 : c.expected.x;
    EXPECT_EQ(at.x, expectedX) << c.name;
    EXPECT_EQ(at.y, c.expected.y) << c.name;
    EXPECT_EQ(at.width, std::min(static_cast<int>(c.expected.width), tableWidth)) << c.name
        << ": the grid is never wider than its columns";
    EXPECT_EQ(at.height, c.expected.height) << c.name;
  }
}

TEST_F(DataDocumentTest, ButtonSetAndOptionsChooseTheButtons) {
  ProbeDocument* doc = open();
  const struct {
    unsigned long bit;
    bool present;
  } defaults[] = {{Dialog::kOk, true},     {Dialog::kCancel, true}, {Dialog::kSave, true},  {Dialog::kAdd, false},
                  {Dialog::kDelete, true}, {Dialog::kCopy, false},  {Dialog::kFind, true},  {Dialog::kFirst, true},
                  {Dialog::kPrior, true},  {Dialog::kNext, true},   {Dialog::kLast, true},  {Dialog::kCpp, false}};
  for (const auto& b : defaults) {
    // A button left out of the set does not exist at all, so the lookup gives null.
    EXPECT_EQ(DocumentHarness::button(doc, b.bit) != nullptr, b.present) << std::hex << b.bit;
  }
  d.answer(Message::kAnswerNo);
  d.press(doc, Dialog::kCancel);

  const struct {
    int edit, file;
  } options[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
  for (const auto& o : options) {
    // The options are set before the document opens, and they hide the whole group: the button is
    // still found, and it is its parent window that is not visible.
    frame::showEditButtons = static_cast<std::int16_t>(o.edit);
    frame::showFileButtons = static_cast<std::int16_t>(o.file);
    ProbeDocument* shown = open();
    EXPECT_EQ(DocumentHarness::button(shown, Dialog::kOk)->pParent->isWindowVisible(), o.edit);
    EXPECT_EQ(DocumentHarness::button(shown, Dialog::kFirst)->pParent->isWindowVisible(), o.file);
  }
  // The options outlive this test, so they go back to 1 for the tests that follow.
  frame::showEditButtons = 1;
  frame::showFileButtons = 1;
}

TEST_F(DataDocumentTest, SideBarPanelFollowsTheDocumentUnlessHidden) {
  ProbeDocument* doc = open();
  ASSERT_FALSE(d.frame().viewsShown.empty());
  EXPECT_EQ(d.frame().viewsShown.back(), std::make_pair(3, 10));
  // Emptied so that any entry found below can only come from the hidden document.
  d.frame().viewsShown.clear();
  ProbeDocument::Setup setup;
  setup.hidden = 1;
  ProbeDocument* hiddenDoc = open(setup);
  hiddenDoc->activate();
  // Pending events are run before the check, so that a panel selected late would be caught too.
  d.gui().pumpPending();
  EXPECT_TRUE(d.frame().viewsShown.empty()) << "a hidden document selects no panel";
  EXPECT_FALSE(hiddenDoc->pDialog()->isWindowVisible());
  doc->activate();
  d.gui().pumpPending();
  EXPECT_FALSE(d.frame().viewsShown.empty()) << "activating a shown document selects its panel";
}

TEST_F(DataDocumentTest, GotoRecordShowsTheInitialRecord) {
  const std::string key = d.addRow(tbl::kPatcode, {{pc::kKind, "1"}, {pc::kCode, "GIVEN"}});
  Record initial;
  // Only the key is filled in; the code checked below has to come from the stored row.
  initial.setString(String(key.c_str()), pc::kKey);
  ProbeDocument* doc = openOn(initial);
  EXPECT_EQ(DocumentHarness::text(doc, pc::kCode), "GIVEN");
  EXPECT_TRUE(doc->seen({"initRecord"}).empty()) << "an existing record is not initialised";
  EXPECT_EQ(doc->pDialog()->doCompareRecord(), 1);
  List keys = doc->reportRecords();
  EXPECT_EQ(static_cast<String*>(keys.pObject(1))->pText(), key);
}

// A bar or panel: the root alone.
class PlainWindow : public FormWindow {
 public:
  // With 0 the window is a bar under the main frame, with 1 a child in the document area.
  explicit PlainWindow(int inMdiClient) : FormWindow(inMdiClient, Rect(0, 0, 200, 100)) {}
  // Counts the call and passes the event on, so the base still does its own painting.
  void paint(Event& e) override {
    ++paints;
    FormWindow::paint(e);
  }
  int paints = 0;
};

TEST_F(DataDocumentTest, RootAnswersItsDefaultsAndTypeIds) {
  auto* bar = new PlainWindow(0);
  EXPECT_EQ(bar->isA(static_cast<ClassType>(25)), 1);
  EXPECT_EQ(bar->pDialog()->pParent, *Qel::pApplic()) << "a bar is a child of the main frame";
  // The constructor passes a rectangle 200 wide, yet a bar starts with no width.
  EXPECT_EQ(bar->pDialog()->getWindowRect().width, 0);
  EXPECT_EQ(bar->pDialog()->getpOwner(), bar);
  EXPECT_EQ(bar->helpContext(), 0);
  EXPECT_TRUE(bar->getRecord().isBlank());
  EXPECT_EQ(bar->scheduleDate().dayNumber, 1721425);

  auto* child = new PlainWindow(1);
  child->pDialog()->showWindow(1);
  child->pDialog()->updateWindow(nullptr, 1, 1);
  d.gui().pumpPending();
  EXPECT_GT(child->paints, 0) << "the subclass's paint answers the paint events";
  child->pDialog()->close();

  ProbeDocument* doc = open();
  // The qualified call goes past the probe's override to the base's own answer. isA compares a
  // single id and does not climb the class tree: the base denies the root's 25, and the probe
  // denies the base's 1007.
  EXPECT_EQ(doc->DataDocument::isA(static_cast<ClassType>(1007)), 1);
  EXPECT_EQ(doc->DataDocument::isA(static_cast<ClassType>(25)), 0);
  EXPECT_EQ(doc->isA(static_cast<ClassType>(1007)), 0) << "a subclass answers only its own id";
}

}  // namespace
