/*
 * Drives a view over claim and item tables through deletes, cascades, refusals, buffered edits,
 * commits, reorganising and copying. An unbuffered view changes the tables at once; a buffered one
 * holds writes and deletes back until commitBuffered carries them over and gives new rows their
 * real keys. The fixture fills the tables and a counter, then sets up a frame that the tests use
 * to see which changes were announced and to refuse new numbers. Second, unbuffered views serve to
 * check what the tables really hold.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CounterFrame.h"
#include "DataFixture.h"
#include "framework/data/Link.h"
#include "framework/data/Question.h"
#include "framework/data/Vue.h"

namespace {

constexpr long kChar = Link::linkCharacter;
constexpr long kNumber = Link::linkNumeric;
// Marks the link that ties a row to its node; itemView sets it on the claim.
constexpr long kNode0 = 0x10000000;

std::string text(const String& s) { return s.pText(); }

// Claims and their items; a claim's items are its node.
class ClaimsAndItems : public DataLayerTest {
 protected:
  void SetUp() override {
    DataLayerTest::SetUp();
    counterPath = createTable("ODOMETER", {{"COUNT", 'C', 10, 0}}, {});
    claimPath = createTable("CLAIM", {{"KEY", 'C', 10, 0}, {"NAME", 'C', 10, 0}}, {{"KEY", "KEY", false, false}});
    // Index 1 is built from claim and key together, so the items of one claim lie side by side in
    // key order: C1 with I1 and I3, then C2 with I2.
    itemPath = createTable("ITEM", {{"KEY", 'C', 10, 0}, {"CLAIM", 'C', 10, 0}, {"CODE", 'C', 5, 0}, {"FEE", 'N', 8, 0}},
                           {{"KEY", "KEY", false, false}, {"CLAIM", "CLAIM+KEY", false, false}});
    {
      auto counter = open(counterPath);
      // New records take their keys from this counter, so the first one handed out is 501.
      appendRow(*counter, {"500"});
      auto claims = open(claimPath);
      for (const char* key : {"C1", "C2", "C3"}) appendRow(*claims, {key, key});
      auto items = open(itemPath);
      appendRow(*items, {"I1", "C1", "A001", "100"});
      appendRow(*items, {"I2", "C2", "A002", "200"});
      appendRow(*items, {"I3", "C1", "A003", "300"});
    }
    frame = std::make_unique<CounterFrame>(counterPath);
  }
  void TearDown() override {
    frame.reset();
    DataLayerTest::TearDown();
  }

  Vue claimView() {
    Vue view;
    List l(1);
    l.insert(new Link(0, kChar | Link::linkAutoKey, 0, 0, 0));
    l.insert(new Link(1, kChar, 1, 0, 0));
    view.setLinks(l);
    List p(1);
    p.insert(new String(claimPath.c_str()));
    view.setDataBases(p);
    view.body()->indexNumber = 0;
    return view;
  }

  // The items of one claim in key order (index 0 of ITEM is its key; the
  // node is found through index 1, the claim).
  Vue itemView(const char* claim) {
    Vue view;
    List l(1);
    l.insert(new Link(0, kChar | Link::linkAutoKey, 0, 0, 0));
    // Record fields 3, 4 and 5 stand for columns 1, 2 and 3. Fields 1 and 2 stay unlinked because
    // a buffered view keeps its new and changed marks there.
    l.insert(new Link(3, kChar | kNode0, 1, 0, 0));
    l.insert(new Link(4, kChar, 2, 0, 0));
    l.insert(new Link(5, kNumber, 3, 0, 0));
    view.setLinks(l);
    List p(1);
    p.insert(new String(itemPath.c_str()));
    view.setDataBases(p);
    view.body()->indexNumber = 1;
    Record node;
    node.setString(String(claim), 3);
    view.setNodeRecord(node);
    return view;
  }

  std::vector<std::string> keys(Vue& view) {
    std::vector<std::string> found;
    Record rec = view.goBeg();
    // Two guards besides the blank record: a step that was not made, and a limit of 20 keys in
    // case the view does not run out.
    while (!rec.isBlank() && found.size() < 20) {
      found.push_back(text(rec.getString(0)));
      int n = 1;
      rec = view.goOffSet(rec, n, 0);
      if (n != 1) break;
    }
    return found;
  }

  // Enough to name a record to del, okDelete or goOffSet, which find it by the key in field 0.
  static Record keyed(const char* key) {
    Record rec;
    rec.setString(String(key), 0);
    return rec;
  }

  std::string counterPath, claimPath, itemPath;
  std::unique_ptr<CounterFrame> frame;
};

}  // namespace

// del answers the record to show next, and the three calls trace its cases: without C2 it is C3,
// without C3 at the end it is C1, and without C1 it is a blank record.
TEST_F(ClaimsAndItems, DeleteAnswersTheNextRecordOrTheNewLast) {
  Vue view = claimView();
  Record c2 = keyed("C2");
  int deleted = 0;
  EXPECT_EQ(text(view.del(c2, 0, deleted).getString(0)), "C3");
  EXPECT_EQ(deleted, 1);
  ASSERT_EQ(frame->actions.size(), 1u);
  EXPECT_EQ(frame->actions[0].kind, raDeleted);
  EXPECT_EQ(frame->actions[0].key, "C2");
  Record c3 = keyed("C3");
  EXPECT_EQ(text(view.del(c3, 1).getString(0)), "C1") << "the last record's successor is the new last";
  Record c1 = keyed("C1");
  EXPECT_TRUE(view.del(c1, 0).isBlank()) << "nothing is left";
  EXPECT_TRUE(view.goBeg().isBlank());
}

// A deleted row keeps its place in the file with a blank key until the next
// pack, so it sorts first; the view's ends are still its live records.
TEST_F(ClaimsAndItems, TheEndsAfterADeleteAreLiveRecords) {
  Vue view = claimView();
  for (const char* key : {"C1", "C3"}) {
    Record r = keyed(key);
    int deleted = 0;
    view.del(r, 0, deleted);
    ASSERT_EQ(deleted, 1) << key;
  }
  EXPECT_EQ(text(view.goBeg().getString(0)), "C2");
  EXPECT_EQ(text(view.goEnd().getString(0)), "C2");
  Vue fresh = claimView();
  EXPECT_EQ(keys(fresh), (std::vector<std::string>{"C2"}));
}

TEST_F(ClaimsAndItems, DeleteOfAVanishedKeyDeletesNothing) {
  Vue view = claimView();
  Record gone = keyed("C9");
  // Set to 1 beforehand, so the 0 below must come from del.
  int deleted = 1;
  view.del(gone, 0, deleted);
  EXPECT_EQ(deleted, 0);
  EXPECT_TRUE(frame->actions.empty()) << "nothing is announced";
  Vue check = claimView();
  EXPECT_EQ(keys(check), (std::vector<std::string>{"C1", "C2", "C3"}));
}

TEST_F(ClaimsAndItems, CascadeDeletesTheDependentRowsFirst) {
  Vue view = claimView();
  String items(itemPath.c_str());
  // With message 0 nothing is refused, and the last argument turns on the cascade; the next test
  // sets them the other way round.
  view.setDeleteInfo(items, 1, 0, 1);
  Record c1 = keyed("C1");
  EXPECT_EQ(view.okDelete(c1), 1) << "no refusal without a message";
  int deleted = 0;
  view.del(c1, 0, deleted);
  EXPECT_EQ(deleted, 1);
  Vue c1Items = itemView("C1");
  EXPECT_TRUE(keys(c1Items).empty());
  Vue c2Items = itemView("C2");
  EXPECT_EQ(keys(c2Items), (std::vector<std::string>{"I2"}));
  EXPECT_EQ(frame->actions.size(), 1u) << "only the record itself is announced";
}

TEST_F(ClaimsAndItems, DeleteRuleRefusesWhileDependentRowsExist) {
  Vue view = claimView();
  String items(itemPath.c_str());
  view.setDeleteInfo(items, 1, 77, 0);
  Record c1 = keyed("C1");
  EXPECT_EQ(view.okDelete(c1), 0);
  ASSERT_EQ(answerer->asked.size(), 1u);
  EXPECT_EQ(answerer->asked[0].title, "No Deleting Record");
  EXPECT_EQ(answerer->asked[0].icon, Question::iconStop);
  Record c3 = keyed("C3");
  EXPECT_EQ(view.okDelete(c3), 1);
  EXPECT_EQ(answerer->asked.size(), 1u);
}

TEST_F(ClaimsAndItems, BufferedRowsReachTheTablesOnlyAtTheCommit) {
  Vue view = itemView("C1");
  // itemView set its node before buffering was on, so the node is set again to fill the buffer.
  view.body()->isBuffered = 1;
  Record node;
  node.setString(String("C1"), 3);
  view.setNodeRecord(node);
  EXPECT_EQ(keys(view), (std::vector<std::string>{"I1", "I3"}));

  // Rows added to a buffer get temporary keys from this static counter, which other views share;
  // the test therefore counts from its present value.
  const long before = Vue::bufferedOdometer;
  VueCode code = vcOk;
  int field = 0;
  String none;
  Record added1;
  added1.setString(String("C1"), 3);
  added1.setString(String("B001"), 4);
  view.bufferedWrite(added1, code, field);
  Record added2 = added1;
  // The copy carries the temporary key that the first write put into added1; left in, it would
  // name that row instead of asking for a new one.
  added2.setString(String(), 0);
  added2.setString(String("B002"), 4);
  view.write(added2, code, field, none, nullptr);
  EXPECT_EQ(text(added1.getString(0)), std::to_string(before + 1));
  EXPECT_EQ(text(added2.getString(0)), std::to_string(before + 2));
  EXPECT_EQ(keys(view).size(), 4u);

  Record i1 = view.goBeg();
  i1.setString(String("A999"), 4);
  view.write(i1, code, field, none, nullptr);
  Record i3 = keyed("I3");
  Record next = view.del(i3, 0);
  // I3 is in the table, so its deletion must be remembered for the commit.
  EXPECT_EQ(view.body()->pendingDeletes.pObject(1) != nullptr, true);
  EXPECT_EQ(view.body()->isBufferChanged, 1);

  // This view is not buffered, so it shows what the tables hold while the edits wait.
  Vue tables = itemView("C1");
  EXPECT_EQ(keys(tables), (std::vector<std::string>{"I1", "I3"})) << "nothing reached the tables yet";

  EXPECT_EQ(view.commitBuffered(), 1);
  EXPECT_EQ(view.body()->isBufferChanged, 0);
  std::vector<std::string> stored = keys(tables);
  // The tables answer in index order, where digits sort before letters; the buffer below keeps its
  // own order, with I1 first.
  EXPECT_EQ(stored, (std::vector<std::string>{"501", "502", "I1"}));
  Record first = tables.goBeg();
  int n = 2;
  Record i1Stored = tables.goOffSet(first, n, 0);
  EXPECT_EQ(text(i1Stored.getString(4)), "A999");
  EXPECT_EQ(keys(view), (std::vector<std::string>{"I1", "501", "502"})) << "buffered rows keep their real keys";
}

TEST_F(ClaimsAndItems, FailedCommitKeepsTheRowsItCouldNotWrite) {
  Vue view = itemView("C2");
  view.body()->isBuffered = 1;
  Record node;
  node.setString(String("C2"), 3);
  view.setNodeRecord(node);
  VueCode code = vcOk;
  int field = 0;
  Record added;
  added.setString(String("C2"), 3);
  added.setString(String("B003"), 4);
  String none;
  view.write(added, code, field, none, nullptr);

  // Without a number the new row can get no key, so the commit fails and must leave the row and
  // its marks for another try.
  frame->refuseNumbers = true;
  EXPECT_EQ(view.commitBuffered(), 0);
  EXPECT_EQ(view.body()->isBufferChanged, 1);
  Record kept = view.goEnd();
  EXPECT_EQ(text(kept.getString(4)), "B003");
  EXPECT_EQ(kept.getLong(1), 1) << "still new";
  EXPECT_EQ(kept.getLong(2), 1) << "still changed";
  Vue tables = itemView("C2");
  EXPECT_EQ(keys(tables), (std::vector<std::string>{"I2"}));

  frame->refuseNumbers = false;
  EXPECT_EQ(view.commitBuffered(), 1);
  // The key is 501, so the refused commit used up no number.
  EXPECT_EQ(keys(tables), (std::vector<std::string>{"501", "I2"}));
}

TEST_F(ClaimsAndItems, BufferedWalksAndDeletesOfNewRows) {
  Vue view = itemView("C3");
  view.body()->isBuffered = 1;
  Record node;
  node.setString(String("C3"), 3);
  view.setNodeRecord(node);
  EXPECT_TRUE(view.goBeg().isBlank());
  VueCode code = vcOk;
  int field = 0;
  String none;
  Record a;
  a.setString(String("X"), 4);
  view.write(a, code, field, none, nullptr);
  Record b;
  b.setString(String("Y"), 4);
  view.write(b, code, field, none, nullptr);
  // Unlike an unbuffered view, which answers the new last record, the buffer gives back the row
  // just deleted.
  Record last = view.del(b, 0);
  EXPECT_EQ(text(last.getString(0)), text(b.getString(0))) << "deleting the last answers that record";
  EXPECT_EQ(view.body()->pendingDeletes.pObject(1), nullptr) << "a new row leaves no deletion behind";
  Record missing = keyed("nowhere");
  int n = 0;
  EXPECT_TRUE(view.goOffSet(missing, n, 0).isBlank());
  view.zap();
  EXPECT_TRUE(view.goBeg().isBlank());
  EXPECT_EQ(view.body()->isBufferChanged, 0);
}

TEST_F(ClaimsAndItems, IndexRemovesRowsWithoutKeyAndPacks) {
  {
    auto items = open(itemPath);
    appendRow(*items, {nullptr, "C1", "Z001", "5"});
  }
  Vue view = itemView("");
  // The view came with index 1 selected and is left on index 0.
  EXPECT_EQ(view.index(0, 0, 0), 1);
  EXPECT_EQ(view.body()->indexNumber, 0);
  // The packed table holds the three keyed records only.
  DataBase::flush();
  EXPECT_EQ(storedRowCount(itemPath), 3u);
}

// Copying a claim: with the copy mode on, moving the buffered view to the
// new claim keeps the rows read for the old one and marks them new and
// changed; the commit adds them to the new claim under keys of their own and
// leaves the old claim's rows as they were.
TEST_F(ClaimsAndItems, TheCopyModeTurnsTheBufferedRowsIntoNewRowsOfTheCopy) {
  Vue view = itemView("C1");
  view.body()->isBuffered = 1;
  Record from;
  from.setString(String("C1"), 3);
  view.setNodeRecord(from);
  ASSERT_EQ(keys(view), (std::vector<std::string>{"I1", "I3"}));

  // The mode is on just while the node changes; left on, a later change of node would keep the old
  // rows too instead of reading the tables.
  view.body()->isCopy = 1;
  Record to;
  to.setString(String("C3"), 3);
  view.setNodeRecord(to);
  view.body()->isCopy = 0;
  EXPECT_EQ(view.body()->isBufferChanged, 1);
  EXPECT_EQ(keys(view), (std::vector<std::string>{"I1", "I3"})) << "the tables were not read for the copy";
  Record row = view.goBeg();
  for (int i = 0; i < 2 && !row.isBlank(); ++i) {
    EXPECT_EQ(row.getLong(1), 1) << "marked new";
    EXPECT_EQ(row.getLong(2), 1) << "marked changed";
    // The copy's document gives each row its own claim.
    row.setString(String("C3"), 3);
    VueCode code = vcOk;
    int field = 0;
    String none;
    view.write(row, code, field, none, nullptr);
    // The new mark has to outlive the write, as it makes the commit add a row and not change I1 or
    // I3 of the old claim.
    EXPECT_EQ(row.getLong(1), 1) << "still new";
    int one = 1;
    row = view.goOffSet(row, one, 0);
  }
  EXPECT_EQ(view.commitBuffered(), 1);

  Vue original = itemView("C1");
  EXPECT_EQ(keys(original), (std::vector<std::string>{"I1", "I3"})) << "the old claim keeps its rows";
  Vue copy = itemView("C3");
  const std::vector<std::string> copied = keys(copy);
  EXPECT_EQ(copied, (std::vector<std::string>{"501", "502"})) << "new rows with keys of their own";
  Record first = copy.goBeg();
  EXPECT_EQ(text(first.getString(4)), "A001");
  EXPECT_EQ(first.getLong(5), 100);
}

// Reorganising: besides the rows without key, the rows at the front of the
// second order whose fifth column is empty are deleted one by one; the rows
// after the first one that has it stay.
TEST_F(ClaimsAndItems, ReorganisingDeletesTheFrontRowsOfTheSecondOrderWithoutAFifthColumn) {
  const std::string visitPath =
      createTable("VISIT", {{"KEY", 'C', 10, 0}, {"NAME", 'C', 10, 0}, {"A", 'C', 2, 0}, {"B", 'C', 2, 0},
                            {"SEEN", 'C', 4, 0}},
                  {{"KEY", "KEY", false, false}, {"NAME", "NAME", false, false}});
  {
    auto visits = open(visitPath);
    // In name order this row comes first and its fifth column is filled, so it would stop the walk
    // at once if it were met; it has no key and is removed for that.
    appendRow(*visits, {nullptr, "Aaron", "", "", "x"});
    appendRow(*visits, {"V1", "Amy", "", "", ""});
    appendRow(*visits, {"V2", "Dan", "", "", ""});
    appendRow(*visits, {"V3", "Cal", "", "", "y"});
    appendRow(*visits, {"V4", "Abe", "", "", ""});
  }
  DataBase::flush();
  Vue view;
  List l(1);
  l.insert(new Link(0, kChar, 0, 0, 0));
  l.insert(new Link(1, kChar, 1, 0, 0));
  // Record field 4 is the fifth column, SEEN, counted from 0.
  l.insert(new Link(4, kChar, 4, 0, 0));
  view.setLinks(l);
  List p(1);
  p.insert(new String(visitPath.c_str()));
  view.setDataBases(p);
  view.body()->indexNumber = 0;

  EXPECT_EQ(view.index(1, 0, 0), 1);
  EXPECT_EQ(view.body()->indexNumber, 0) << "the key order again";
  EXPECT_EQ(keys(view), (std::vector<std::string>{"V2", "V3"}))
      << "Abe and Amy went, Cal stopped the walk, Dan after him stays";
}
