#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/comms/rules/RasTree.h"

using namespace kvo::comms;

namespace kvo::comms {
std::ostream& operator<<(std::ostream& os, const TransferEntry& e) {
  return os << "{" << e.source << " -> " << e.destination << ", " << e.flag << "}";
}
}  // namespace kvo::comms

namespace {

RasTreeNames names() {
  RasTreeNames n;
  n.ras = "RAS";
  n.in = "IN";
  n.out = "OUT";
  n.drs = "DRS";
  n.moh = "MOH";
  n.lab = "LAB";
  n.msg = "MSG";
  n.obec = "OBEC";
  n.code = "CODE";
  n.userName = "%USERNAME%";
  n.separator = "\\";
  return n;
}

using Entries = std::vector<TransferEntry>;


Entries receiveList(long s, bool code) {
  Entries e = {
      {"DRS\\%USERNAME%\\OUT\\MOH", "RAS\\DRS\\%USERNAME%\\IN\\MOH", s},
      {"DRS\\%USERNAME%\\OUT\\LAB", "RAS\\DRS\\%USERNAME%\\IN\\LAB", s},
      {"DRS\\%USERNAME%\\OUT\\OBEC", "RAS\\IN\\OBEC", s},
      {"DRS\\%USERNAME%\\OUT\\MSG", "RAS\\DRS\\%USERNAME%\\IN\\MSG", s},
      {"OUT\\MSG", "RAS\\IN\\MSG", 1},
  };
  if (code) {
    e.push_back({"OUT\\CODE", "RAS\\IN\\CODE", 1});
    e.push_back({"DRS\\%USERNAME%\\OUT\\CODE", "RAS\\IN\\CODE", s});
  }
  return e;
}

const Entries kSendList = {
    {"RAS\\DRS\\%USERNAME%\\OUT\\MOH", "IN\\MOH", 0},
    {"RAS\\DRS\\%USERNAME%\\OUT\\LAB", "IN\\LAB", 0},
    {"RAS\\OUT\\OBEC", "IN\\OBEC", 0},
    {"RAS\\DRS\\%USERNAME%\\OUT\\MSG", "IN\\MSG", 0},
};

TransmissionCycle cycle(int forceAll, int forced, int slot, int labRun, const char* site) {
  TransmissionCycle c;
  c.isForceRasAll = forceAll;
  c.isForcedTransmit = forced;
  c.scheduleSlot = slot;
  c.isLabRun = labRun;
  c.siteNo = site;
  return c;
}

}  // namespace

// Which cycles fetch the upgrade folders and send the outboxes a second
// time, and which receive entries skip files already held.
TEST(TransferLists, FollowTheCycle) {
  struct Case {
    const char* name;
    TransmissionCycle cycle;
    Entries receive;
    int isCode;
  };
  const Case cases[] = {
      {"scheduled by day", cycle(0, 0, 2, 0, ""), receiveList(0, false), 0},
      {"scheduled at night", cycle(0, 0, kNightSlot, 0, ""), receiveList(0, true), 1},
      {"forced at night", cycle(0, 1, kNightSlot, 0, ""), receiveList(0, false), 0},
      {"forced at night after Upgrade > Download", cycle(1, 1, kNightSlot, 0, ""), receiveList(0, true), 1},
      {"upgrade asked by day", cycle(1, 0, 1, 0, ""), receiveList(0, true), 1},
      {"with a site number", cycle(0, 0, 3, 0, "7"), receiveList(1, false), 0},
      {"with a site number at night", cycle(0, 0, kNightSlot, 0, "3"), receiveList(1, true), 1},
      {"a blank site number", cycle(0, 0, 3, 0, " "), receiveList(0, false), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TransferLists lists = buildTransferLists(names(), c.cycle);
    EXPECT_EQ(lists.receive, c.receive);
    EXPECT_EQ(lists.send, kSendList);
    EXPECT_EQ(lists.isSendAlsoUpdate, c.isCode);
    EXPECT_EQ(isCodeCycle(c.cycle), c.isCode);
  }
}

TEST(TransferLists, WithASiteNumberEveryReceiveEntrySkipsFilesAlreadyHeld) {
  for (const TransferEntry& e : buildTransferLists(names(), cycle(0, 0, kNightSlot, 0, "3")).receive) {
    EXPECT_EQ(e.flag, 1) << e;
  }
}

// A pick-up run sends the account's laboratory outbox and fetches nothing,
// not even common mail, whatever else the cycle is.
TEST(TransferLists, APickUpRunOnlySendsTheLaboratoryOutbox) {
  for (const TransmissionCycle& c : {cycle(0, 0, 2, 1, ""), cycle(1, 0, kNightSlot, 1, "5")}) {
    const TransferLists lists = buildTransferLists(names(), c);
    EXPECT_TRUE(lists.receive.empty());
    EXPECT_EQ(lists.send, (Entries{{"RAS\\DRS\\%USERNAME%\\OUT\\LAB", "IN\\LAB", 0}}));
    EXPECT_EQ(lists.isSendAlsoUpdate, 0);
  }
}

// The local folders the lists fill and empty for an account are exactly
// the local tree, and the server folders its mirror on the share.
TEST(TransferLists, ForAnAccountCoverTheLocalTreeAndTheServersShare) {
  const RasTreeNames n = names();
  const TransferLists lists = buildTransferLists(n, cycle(0, 0, kNightSlot, 0, ""));
  std::set<std::string> local;
  std::set<std::string> server;
  for (const TransferEntry& e : lists.receive) {
    server.insert(expandUserName(n, e.source, "1234"));
    local.insert(expandUserName(n, e.destination, "1234"));
  }
  for (const TransferEntry& e : lists.send) {
    local.insert(expandUserName(n, e.source, "1234"));
    server.insert(expandUserName(n, e.destination, "1234"));
  }
  EXPECT_EQ(local, (std::set<std::string>{
                       "RAS\\IN\\MSG", "RAS\\IN\\CODE", "RAS\\IN\\OBEC", "RAS\\OUT\\OBEC",
                       "RAS\\DRS\\1234\\IN\\MOH", "RAS\\DRS\\1234\\IN\\LAB", "RAS\\DRS\\1234\\IN\\MSG",
                       "RAS\\DRS\\1234\\OUT\\MOH", "RAS\\DRS\\1234\\OUT\\LAB", "RAS\\DRS\\1234\\OUT\\MSG"}));
  EXPECT_EQ(server, (std::set<std::string>{"OUT\\MSG", "OUT\\CODE", "DRS\\1234\\OUT\\MOH", "DRS\\1234\\OUT\\LAB",
                                           "DRS\\1234\\OUT\\OBEC", "DRS\\1234\\OUT\\MSG", "DRS\\1234\\OUT\\CODE",
                                           "IN\\MOH", "IN\\LAB", "IN\\OBEC", "IN\\MSG"}));
}

TEST(RasTree, FoldersOfThePracticeAndOfAnAccount) {
  const RasTreeNames n = names();
  EXPECT_EQ(practiceFolder(n, n.in, n.obec), "RAS\\IN\\OBEC");
  EXPECT_EQ(practiceFolder(n, n.out, n.obec), "RAS\\OUT\\OBEC");
  EXPECT_EQ(accountFolder(n, "123456", n.out, n.msg), "RAS\\DRS\\123456\\OUT\\MSG");
  EXPECT_EQ(expandUserName(n, "DRS\\%USERNAME%\\OUT\\%USERNAME%", "1234"), "DRS\\1234\\OUT\\%USERNAME%")
      << "only the first placeholder";
  EXPECT_EQ(expandUserName(n, "OUT\\MSG", "1234"), "OUT\\MSG");
}

// Doctors of one group share its account; a doctor without group transmits
// under his provider number; what is no plain folder name gives none.
TEST(RasTree, TheTransmissionAccountOfADoctor) {
  struct Case {
    const char* group;
    const char* provider;
    const char* account;
  };
  const Case cases[] = {
      {"1234", "000123", "1234"}, {"1234", "000456", "1234"}, {"0000", "123456", "123456"},
      {"0000", "12345 ", "12345"}, {"AB12", "123456", "AB12"}, {"", "123456", ""},
      {"0000", "", ""},           {"..\\X", "123456", ""},    {"0000", "12\\45", ""},
      {"0000", "123456789", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(transmissionAccount(c.group, c.provider), c.account) << c.group << " / " << c.provider;
  }
}

// The name takes the counter's digits 5-9, or the site and digits 6-9; a
// counter shorter than ten digits (as a blank counter first gives "1") is
// filled with zeros on the left first; a value that is no number gives no
// name.
TEST(TransferFileName, DrawsTheNameFromTheCounter) {
  struct Case {
    const char* counter;
    const char* site;
    const char* name;
  };
  const Case cases[] = {
      {"2000012345", "", "12.345"}, {"2000012345", "7", "72.345"}, {"2000000001", "", "00.001"},
      {"2000100000", "", "00.000"}, {"2000099999", "", "99.999"},  {"2000099999", "3", "39.999"},
      {"1", "", "00.001"},          {"1", "3", "30.001"},          {"12345", "", "12.345"},
      {" 123", "", "00.123"},       {"12000012345", "", "12.345"}, {"", "", ""},
      {"12a45", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(transferFileName(c.counter, c.site), c.name) << "'" << c.counter << "' site '" << c.site << "'";
  }
}
