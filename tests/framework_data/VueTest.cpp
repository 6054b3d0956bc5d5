/*
 * Exercises reading through a Vue against small tables built anew for each fixture test: loading
 * related rows, walking the rows of a node, seeking, and sorting links into groups. The fixture
 * fills the tables, then claimView or itemView sets the links, the tables and the index number.
 * Records go in and come back by value, and goOffSet starts from the record it is handed, with a
 * step count that is both input and output. The ViewDescription tests open no table and look at
 * what setLinks and setNodeRecord build.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"

namespace {

constexpr long kChar = Link::linkCharacter;
constexpr long kNumber = Link::linkNumeric;
constexpr long kRelate0 = 0x00400000;  // relation group 0: table 1
constexpr long kNode0 = 0x10000000;    // node group 0

std::string text(const String& s) { return s.pText(); }

// The elements between the braces live only as long as the call, so the list gets heap copies that
// outlast it.
List links(std::initializer_list<Link> given) {
  List list(1);
  for (const Link& link : given) list.insert(new Link(link));
  return list;
}

List paths(std::initializer_list<std::string> given) {
  List list(1);
  for (const std::string& path : given) list.insert(new String(path.c_str()));
  return list;
}

// Claims with their patient, and the items of each claim.
class Views : public DataLayerTest {
 protected:
  void SetUp() override {
    DataLayerTest::SetUp();
    patientPath = createTable("PATIENT", {{"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}}, {{"KEY", "KEY", false, false}});
    claimPath = createTable("CLAIM", {{"KEY", 'C', 10, 0}, {"PATIENT", 'C', 10, 0}},
                            {{"KEY", "KEY", false, false}});
    // CLAIMKEY joins the claim, padded to six characters, with the item key, so the items of one
    // claim stand together: I1, I3 and I5 of A1 come before I2 of A10.
    itemPath = createTable("ITEM", {{"KEY", 'C', 10, 0}, {"CLAIM", 'C', 6, 0}, {"CODE", 'C', 5, 0}, {"FEE", 'N', 8, 0}},
                           {{"KEY", "KEY", false, false}, {"CLAIMKEY", "CLAIM+KEY", false, false}});
    {
      auto patients = open(patientPath);
      appendRow(*patients, {"P1", "Ann"});
      appendRow(*patients, {"P2", "Bob"});
      auto claims = open(claimPath);
      appendRow(*claims, {"C1", "P1"});
      // No patient has the key P9, which gives the tests a relation without a row.
      appendRow(*claims, {"C2", "P9"});
      appendRow(*claims, {"C3", "P2"});
      auto items = open(itemPath);
      appendRow(*items, {"I1", "A1", "A001", "100"});
      // I2 stands between two items of A1, so append order and claim order differ and a walk shows
      // which one it follows.
      appendRow(*items, {"I2", "A10", "A002", "200"});
      appendRow(*items, {"I3", "A1", "A003", "300"});
      appendRow(*items, {"I4", "B2", "A004", "400"});
      appendRow(*items, {"I5", "A1", "A005", "500"});
    }
    DataBase::flush();
  }

  // Claims (index 0) with the patient's name in field 2.
  Vue claimView() {
    Vue view;
    // Field 1 is loaded from column 1 of the claims and is also the key looked up in table 1;
    // field 2 then takes column 1 of the row found. Claim C1 holds P1, so its field 2 is Ann.
    List l = links({Link(0, kChar, 0, 0, 0), Link(1, kChar | kRelate0, 1, 0, 0), Link(2, kChar, 1, 1, 0)});
    view.setLinks(l);
    List p = paths({claimPath, patientPath});
    view.setDataBases(p);
    view.body()->indexNumber = 0;
    return view;
  }

  // Items of one claim (node on field 1), in claim and key order.
  Vue itemView() {
    Vue view;
    // Record fields and columns have the same numbers here. Only field 1 carries the node flag, so
    // the node is made of the claim alone.
    List l = links({Link(0, kChar, 0, 0, 0), Link(1, kChar | kNode0, 1, 0, 0), Link(2, kChar, 2, 0, 0),
                    Link(3, kNumber, 3, 0, 0)});
    view.setLinks(l);
    List p = paths({itemPath});
    view.setDataBases(p);
    // The rows of a node are one unbroken run only in CLAIMKEY order; index 0 would put I2 of
    // claim A10 between I1 and I3 of A1.
    view.body()->indexNumber = 1;
    return view;
  }

  // Field 1 is the one node field of itemView, so the node record needs nothing else.
  static void setNode(Vue& view, const char* claim) {
    Record node;
    node.setString(String(claim), 1);
    view.setNodeRecord(node);
  }

  // Keys of the walk from goBeg in display order.
  static std::vector<std::string> walk(Vue& view) {
    std::vector<std::string> keys;
    Record rec = view.goBeg();
    // Twenty is far above the five rows, so a walk that never meets its end fails the comparison
    // instead of hanging the test.
    while (!rec.isBlank() && keys.size() < 20) {
      keys.push_back(text(rec.getString(0)));
      // goOffSet overwrites n with the steps it really took, so n is set again for each step;
      // anything but 1 means the end was met.
      int n = 1;
      rec = view.goOffSet(rec, n, 0);
      if (n != 1) break;
    }
    return keys;
  }

  std::string patientPath, claimPath, itemPath;
};

}  // namespace

TEST_F(Views, KeyTextsArePaddedOrCutToTheirColumns) {
  Vue view = itemView();
  Record rec;
  rec.setString(String("A1"), 1);
  // The CLAIM column is six wide: two characters gain four blanks, and the eight below lose their
  // last two.
  EXPECT_EQ(text(view.buildFragmentString(view.body()->nodeGroups[0], rec)), "A1    ");
  rec.setString(String("A1234567"), 1);
  EXPECT_EQ(text(view.buildFragmentString(view.body()->nodeGroups[0], rec)), "A12345");
}

TEST_F(Views, RelatedRowsLoadAndMissingOnesLoadBlank) {
  Vue view = claimView();
  Record rec = view.goBeg();
  EXPECT_EQ(text(rec.getString(0)), "C1");
  EXPECT_EQ(text(rec.getString(2)), "Ann");
  int n = 1;
  rec = view.goOffSet(rec, n, 0);
  EXPECT_EQ(text(rec.getString(0)), "C2");
  EXPECT_EQ(rec.getString(2).length(), 0u) << "patient P9 does not exist";
  n = 1;
  rec = view.goOffSet(rec, n, 0);
  EXPECT_EQ(text(rec.getString(2)), "Bob");

  // This record was not read from a claim: only the patient key is filled in. Loading starts at
  // table 1, so field 0, which belongs to table 0, stays empty.
  Record typed;
  typed.setString(String("P2"), 1);
  view.loadRecord(typed, 1, 1000);
  EXPECT_EQ(text(typed.getString(2)), "Bob") << "loading from table 1 uses the record's own relating field";
  EXPECT_EQ(typed.getString(0).length(), 0u);
}

TEST_F(Views, NodeHoldsExactlyItsOwnRows) {
  Vue view = itemView();
  setNode(view, "A1");
  EXPECT_EQ(walk(view), (std::vector<std::string>{"I1", "I3", "I5"})) << "A10 shares the prefix only";
  // The end of the node is its own last item, not I4, the last row of the index.
  EXPECT_EQ(text(view.doEnd().getString(0)), "I5");
  setNode(view, "A10");
  EXPECT_EQ(walk(view), (std::vector<std::string>{"I2"}));
  setNode(view, "Z9");
  EXPECT_TRUE(view.goBeg().isBlank());
  EXPECT_TRUE(view.goEnd().isBlank());
  setNode(view, "");
  EXPECT_EQ(walk(view), (std::vector<std::string>{"I1", "I3", "I5", "I2", "I4"})) << "an empty node is the whole table";
}

TEST_F(Views, WalksStopOrWrapAtTheEnds) {
  Vue view = itemView();
  setNode(view, "A1");
  Record last = view.goEnd();
  int n = 1;
  EXPECT_TRUE(view.goOffSet(last, n, 0).isBlank());
  EXPECT_EQ(n, 0);
  n = 1;
  EXPECT_EQ(text(view.goOffSet(last, n, 1).getString(0)), "I5") << "wrap answers the end record";
  EXPECT_EQ(n, 0);
  Record first = view.goBeg();
  n = -1;
  EXPECT_EQ(text(view.goOffSet(first, n, 1).getString(0)), "I1");
  // Only I3 and I5 follow I1 in the node, so two of the five steps can be taken.
  n = 5;
  EXPECT_TRUE(view.goOffSet(first, n, 0).isBlank());
  EXPECT_EQ(n, 2) << "n tells how far the walk got";
  n = 0;
  Record again = view.goOffSet(first, n, 0);
  EXPECT_EQ(text(again.getString(2)), "A001") << "a zero offset re-reads the record";

  // The record names claim A10 while the node is still A1, and it has no key; the walk takes no
  // step from it.
  Record blank;
  blank.setString(String("A10"), 1);
  n = 3;
  EXPECT_TRUE(view.goOffSet(blank, n, 0).isBlank());
  EXPECT_EQ(n, 0);
}

TEST_F(Views, DescendingWalks) {
  Vue view = itemView();
  // Going down the index turns both ends round: goBeg answers I5 and goEnd answers I1.
  view.body()->direction = -1;
  setNode(view, "A1");
  EXPECT_EQ(walk(view), (std::vector<std::string>{"I5", "I3", "I1"}));
  EXPECT_EQ(text(view.goEnd().getString(0)), "I1");
}

TEST_F(Views, SeekBeyondTheEndAnswersTheLastRecord) {
  Vue view = claimView();
  // Starts at 1, so the 0 expected below has to come from seek.
  int found = 1;
  String beyond("ZZZ");
  Record rec = view.seek(beyond, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(text(rec.getString(0)), "C3");
  String hit("C2");
  rec = view.seek(hit, found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(text(rec.getString(0)), "C2");
  // Compared character by character, C15 sorts after C1 and before C2.
  String between("C15");
  rec = view.seek(between, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(text(rec.getString(0)), "C2") << "the first record at or after the key";
}

TEST_F(Views, TwoViewsOnOneTableKeepTheirOwnPlaces) {
  Vue first = itemView();
  Vue second = itemView();
  setNode(first, "A1");
  setNode(second, "");
  EXPECT_EQ(first.dataBaseId(), second.dataBaseId());
  // The second view goes to I4 between two calls of the first, yet each view's next step counts
  // from the record passed in: I1 leads to I3 in node A1, and I4 back to I2 in the whole table.
  Record a = first.goBeg();
  Record b = second.goEnd();
  EXPECT_EQ(text(b.getString(0)), "I4");
  int n = 1;
  a = first.goOffSet(a, n, 0);
  EXPECT_EQ(text(a.getString(0)), "I3") << "the walk starts again from the caller's record";
  n = -1;
  b = second.goOffSet(b, n, 0);
  EXPECT_EQ(text(b.getString(0)), "I2");
}

TEST_F(Views, WithoutIndexTheViewCannotMove) {
  Vue view = itemView();
  view.body()->indexNumber = -1;
  Record rec = view.goBeg();
  EXPECT_EQ(text(rec.getString(0)), "I1");
  int n = 1;
  EXPECT_TRUE(view.goOffSet(rec, n, 0).isBlank());
  EXPECT_EQ(n, 0);
}

TEST_F(Views, AccessorsOfMissingTables) {
  Vue view = itemView();
  EXPECT_EQ(view.getRelateFieldNumOfDataBase(0), 0);
  // The view has no table 5: its columns count as text, not as memo, and their length is -1. The
  // column comes first in these calls and the table second.
  EXPECT_EQ(view.isFieldString(0, 5), 1);
  EXPECT_EQ(view.isFieldMemo(0, 5), 0);
  EXPECT_EQ(view.getLength(0, 5), -1);
  EXPECT_EQ(view.getLength(1, 0), 6);
  EXPECT_EQ(view.getDataBaseOfFieldNum(3), 0);
  Vue claims = claimView();
  EXPECT_EQ(claims.getRelateFieldNumOfDataBase(1), 1);
  EXPECT_EQ(claims.getDataBaseOfFieldNum(2), 1);
}

TEST(ViewDescription, LinksJoinTheGroupOfTheirHighestBit) {
  Vue view;
  // Groups count down from bit 22, so bit 18 gives group 22 - 18 = 4 and the array needs five
  // entries, the unused ones staying empty.
  List l = links({Link(1, kNumber | kRelate0, 1, 0, 0),                        // no character: in no group
                  Link(2, kChar | kRelate0 | 0x00040000, 2, 0, 0),            // bits 22 and 18: group 0
                  Link(3, kChar | 0x00040000, 3, 0, 0),                       // bit 18: group 4
                  Link(4, kChar | kRelate0, 4, 0, 1), Link(5, kChar | kRelate0, 5, 0, 1),  // same place
                  Link(6, kChar | Link::linkNoColumn | Link::linkRequired, 6, 0, 0)});
  view.setLinks(l);
  VueRep* rep = view.body();
  ASSERT_EQ(rep->relateGroups.size(), 5u);
  // The last Link argument is the place inside the group: field 2 has place 0, while fields 4 and
  // 5 both claim place 1.
  ASSERT_EQ(rep->relateGroups[0].size(), 2u);
  EXPECT_EQ(rep->relateGroups[0][0]->recordField, 2);
  EXPECT_EQ(rep->relateGroups[0][1]->recordField, 5) << "the later link replaces the earlier";
  EXPECT_EQ(rep->relateGroups[4][0]->recordField, 3);
  EXPECT_TRUE(rep->relateGroups[1].empty());
  // All six links name table 0. The one without a column is not among those to load, but it still
  // counts as required.
  ASSERT_EQ(rep->tableLinks.size(), 1u);
  EXPECT_EQ(rep->tableLinks[0]->size(), 5u) << "no-column links are not loaded";
  EXPECT_EQ(rep->requiredLinks.size(), 1u);
}

TEST(ViewDescription, EmptyNodeKeyTakesEveryRecord) {
  Vue view;
  List l = links({Link(1, kChar | kNode0, 1, 0, 0)});
  view.setLinks(l);
  Record node;
  view.setNodeRecord(node);
  EXPECT_EQ(view.body()->nodeKey.length(), 0u);
  Record any;
  any.setString(String("X"), 0);
  EXPECT_EQ(view.inNode(any), 1);
}
