#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/comms/MakeRasTree.h"
#include "app/comms/RasFolders.h"
#include "app/comms/RasSession.h"
#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/core/Record.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

constexpr int kNight = 4;

struct Entry {
  std::string source;
  std::string destination;
  long flag;
  bool operator==(const Entry& other) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "{" << e.source << " -> " << e.destination << ", " << e.flag << "}";
}

std::vector<Entry> entries(List& list) {
  std::vector<Entry> out;
  std::unique_ptr<Iter> iter(list.newIter());
  iter->pContainer = &list;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) {
    auto* r = static_cast<Record*>(o);
    out.push_back({r->getString(0).pText(), r->getString(1).pText(), r->getLong(2)});
  }
  return out;
}

// The framework's cycle flags for one test.
struct CycleFlags {
  CycleFlags(int forceAll, const char* site) {
    Qel::forceRasAll = static_cast<std::int16_t>(forceAll);
    *Qel::pSiteNo = String(site);
  }
  ~CycleFlags() {
    Qel::forceRasAll = 0;
    *Qel::pSiteNo = String();
  }
};

}  // namespace

// The tree's level names are the string tables' texts.
TEST(RasFolders, LevelNamesComeFromTheStringTables) {
  DocumentHarness d;
  const kvo::comms::RasTreeNames n = rasfolders::names();
  EXPECT_EQ(std::vector<std::string>({n.ras, n.in, n.out, n.drs, n.moh, n.lab, n.msg, n.obec, n.code, n.userName,
                                      n.separator}),
            std::vector<std::string>(
                {"RAS", "IN", "OUT", "DRS", "MOH", "LAB", "MSG", "OBEC", "CODE", "%USERNAME%", "\\"}));
}

// The session sees the lists entry by entry as records of three fields; in
// a code cycle the update list is the send list itself.
TEST(MakeRasTree, HandsTheSessionTheListsOfANightCycle) {
  DocumentHarness d;
  CycleFlags flags(0, "");
  RasSession session;
  EXPECT_EQ(makeRasTree(session, 0, kNight, 0), 1);
  const std::vector<Entry> receive = entries(session.receivePass.list);
  ASSERT_EQ(receive.size(), 7u);
  EXPECT_EQ(receive[0], (Entry{"DRS\\%USERNAME%\\OUT\\MOH", "RAS\\DRS\\%USERNAME%\\IN\\MOH", 0}));
  EXPECT_EQ(receive[4], (Entry{"OUT\\MSG", "RAS\\IN\\MSG", 1}));
  EXPECT_EQ(receive[6], (Entry{"DRS\\%USERNAME%\\OUT\\CODE", "RAS\\IN\\CODE", 0}));
  EXPECT_EQ(entries(session.sendPass.list),
            (std::vector<Entry>{{"RAS\\DRS\\%USERNAME%\\OUT\\MOH", "IN\\MOH", 0},
                                {"RAS\\DRS\\%USERNAME%\\OUT\\LAB", "IN\\LAB", 0},
                                {"RAS\\OUT\\OBEC", "IN\\OBEC", 0},
                                {"RAS\\DRS\\%USERNAME%\\OUT\\MSG", "IN\\MSG", 0}}));
  EXPECT_EQ(session.updatePass.list.body(), session.sendPass.list.body()) << "the same list handed over a second time";
}

// A forced day cycle with a site number: five receive entries that all skip
// files already held, and no update list.
TEST(MakeRasTree, AForcedCycleWithASiteNumber) {
  DocumentHarness d;
  CycleFlags flags(0, "3");
  RasSession session;
  makeRasTree(session, 1, kNight, 0);
  const std::vector<Entry> receive = entries(session.receivePass.list);
  ASSERT_EQ(receive.size(), 5u);
  for (const Entry& e : receive) EXPECT_EQ(e.flag, 1) << e;
  EXPECT_EQ(entries(session.sendPass.list).size(), 4u);
  EXPECT_TRUE(entries(session.updatePass.list).empty());
}

TEST(MakeRasTree, UpgradeDownloadMakesAForcedCycleACodeCycle) {
  DocumentHarness d;
  CycleFlags flags(1, "");
  RasSession session;
  makeRasTree(session, 1, 2, 0);
  EXPECT_EQ(entries(session.receivePass.list).size(), 7u);
  EXPECT_EQ(entries(session.updatePass.list).size(), 4u);
}

// Nothing of the last account's lists survives a pick-up run, which only
// sends the laboratory outbox.
TEST(MakeRasTree, APickUpRunReplacesTheLastAccountsLists) {
  DocumentHarness d;
  CycleFlags flags(0, "");
  RasSession session;
  makeRasTree(session, 0, kNight, 0);
  makeRasTree(session, 0, kNight, 1);
  EXPECT_TRUE(entries(session.receivePass.list).empty());
  EXPECT_TRUE(entries(session.updatePass.list).empty());
  EXPECT_EQ(entries(session.sendPass.list), (std::vector<Entry>{{"RAS\\DRS\\%USERNAME%\\OUT\\LAB", "IN\\LAB", 0}}));
}

// While a call is placed or a transfer runs the session keeps its lists.
TEST(MakeRasTree, ASessionAtWorkKeepsItsLists) {
  DocumentHarness d;
  CycleFlags flags(0, "");
  for (int dialling : {0, 1}) {
    RasSession session;
    makeRasTree(session, 0, kNight, 0);
    session.dialling = dialling;
    session.connected = 1 - dialling;
    makeRasTree(session, 0, kNight, 1);
    EXPECT_EQ(entries(session.receivePass.list).size(), 7u);
    EXPECT_EQ(entries(session.sendPass.list).size(), 4u);
  }
}
