/*
 * Checks how CounterService hands out numbers from the ODOMETER row. Most tests make a
 * ServicesData folder, open the service on its locator, set a counter, draw from it and then read
 * the row back through a table opened separately. nextNumber adds one and returns the new value,
 * while takeText returns the stored value and then moves it on. Two tests start child processes as
 * other workstations and use named events to fix the order in which the processes act.
 */
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/documents/CounterService.h"
#include "framework/core/List.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "schema/Columns.h"
#include "tests/harness/GuiHarness.h"
#include "BoxAnswers.h"
#include "ServicesChild.h"
#include "ServicesData.h"

using kvo::test::ChildProcess;
using kvo::test::NamedEvent;
using kvo::test::ServicesData;

namespace {

// The ODOMETER row as the file holds it.
String storedCounter(ServicesData& data, int counter) {
  // Opening the table anew shows what was written, not what the service may remember. A missing
  // table or row comes back as a text in brackets, so it shows up in the failed comparison instead
  // of stopping the test.
  String path(data.folder.path("ODOMETER").c_str());
  DataBase* table = DataBase::open(path);
  if (!table) return String("(no table)");
  table->goTop();
  String value = table->isEof() ? String("(no row)") : table->getString(counter);
  delete table;
  return value;
}

void setCounter(CounterService& counters, int counter, const char* value) {
  // A failed ASSERT in a helper leaves only the helper; the calling test is marked failed but goes
  // on.
  ASSERT_TRUE(counters.storeText(counter, String(value))) << counter;
}

// The claim number made from a counter value: its third to tenth digits.
std::string claimNumberOf(const String& value) {
  const std::string text = value.pText();
  // For example "2000000001" gives "00000001". The length check matters because substr throws when
  // the start lies beyond the end of the text.
  return text.size() < 3 ? std::string() : text.substr(2, 8);
}

}  // namespace

TEST(Counters, NumbersCountOnFromTheStoredValue) {
  ServicesData data("kvo-counters-");
  ASSERT_TRUE(data.made) << data.error;
  CounterService counters(data.locator);
  counters.open();
  setCounter(counters, 0, "41");
  setCounter(counters, 7, "x");
  setCounter(counters, 9, "");
  struct Case {
    const char* what;
    int counter;
    int startIfBlank;
    const char* expected;
  };
  // The order counts: the second case relies on the first having stored 42. An unusable value
  // gives a plain 1 when startIfBlank is 0, while the blank counter with startIfBlank 1 starts in
  // the 2000000000 range. An unknown counter gives an empty text.
  const Case cases[] = {
      {"counter 0 counts on", 0, 0, "42"},
      {"and again", 0, 0, "43"},
      {"a counter that is no number starts again at 1", 7, 0, "1"},
      {"a blank counter with a start value", 9, 1, "2000000001"},
      {"counter 10 does not exist", 10, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(counters.nextNumber(c.counter, 0, c.startIfBlank).pText(), c.expected) << c.what;
  }
  EXPECT_STREQ(storedCounter(data, 0).pText(), "43");
  EXPECT_STREQ(storedCounter(data, 9).pText(), "2000000001");
}

TEST(Counters, ABlankClaimCounterGivesFullLengthClaimNumbers) {
  ServicesData data("kvo-counters-");
  ASSERT_TRUE(data.made) << data.error;
  CounterService counters(data.locator);
  counters.open();
  setCounter(counters, col::odometer::kClaimno, "");
  // startIfBlank is 0 here, yet the claim counter must still come out ten digits long, because the
  // claim number is cut from digits three to ten.
  const String first = counters.nextNumber(col::odometer::kClaimno, 0, 0);
  EXPECT_EQ(first.length(), 10u);
  EXPECT_EQ(claimNumberOf(first), "00000001");
  EXPECT_EQ(claimNumberOf(counters.nextNumber(col::odometer::kClaimno, 0, 0)), "00000002");
}

TEST(Counters, ATableWithoutItsRowGetsOne) {
  ServicesData data("kvo-counters-");
  ASSERT_TRUE(data.made) << data.error;
  {
    String path(data.folder.path("ODOMETER").c_str());
    DataBase* table = DataBase::open(path);
    ASSERT_NE(table, nullptr);
    table->goTop();
    ASSERT_TRUE(table->deleteRecord());
    // The table is closed before the Vue works on the same file, and the block ends the Vue's life
    // before the service opens it.
    delete table;
    Vue packer;
    List links(1);
    links.insert(new Link(0, Link::linkCharacter, 0, 0, 0));
    packer.setLinks(links);
    List paths(1);
    paths.insert(new String(path));
    packer.setDataBases(paths);
    packer.index(1, 1, 0);
  }
  // Makes sure the row is really gone; otherwise the test would pass without the service ever
  // adding one.
  ASSERT_STREQ(storedCounter(data, 0).pText(), "(no row)");
  CounterService counters(data.locator);
  counters.open();
  EXPECT_STREQ(counters.nextNumber(0, 0, 0).pText(), "1");
  EXPECT_STREQ(counters.nextNumber(0, 0, 0).pText(), "2");
  EXPECT_STREQ(storedCounter(data, 0).pText(), "2");
}

TEST(Counters, TextCountersHandOutTheStoredValueAndCountOn) {
  ServicesData data("kvo-counters-");
  ASSERT_TRUE(data.made) << data.error;
  CounterService counters(data.locator);
  counters.open();
  // Starts at 0 so that the 1 must come from takeText. An empty text alone is ambiguous: with ok 1
  // the counter is blank, with ok 0 the row could not be had.
  int ok = 0;
  EXPECT_STREQ(counters.takeText(col::odometer::kChartno, ok).pText(), "") << "a blank chart counter";
  EXPECT_EQ(ok, 1);
  EXPECT_STREQ(storedCounter(data, col::odometer::kChartno).pText(), "") << "stays blank";

  setCounter(counters, col::odometer::kChartno, "A0099");
  EXPECT_STREQ(counters.takeText(col::odometer::kChartno, ok).pText(), "A0099");
  EXPECT_EQ(ok, 1);
  // The carry runs through the digits and leaves the letter and the width alone: A0099 becomes
  // A0100, and A0101 is stored for the next caller.
  EXPECT_STREQ(counters.takeText(col::odometer::kChartno, ok).pText(), "A0100");
  EXPECT_STREQ(storedCounter(data, col::odometer::kChartno).pText(), "A0101");
  setCounter(counters, col::odometer::kVisitno, "999");
  EXPECT_STREQ(counters.takeText(col::odometer::kVisitno, ok).pText(), "999");
  EXPECT_STREQ(storedCounter(data, col::odometer::kVisitno).pText(), "000") << "nines wrap to zeros";
}

TEST(Counters, TheDataSourceKeepsItsOwnCounter) {
  ServicesData data("kvo-counters-");
  ServicesData source("kvo-source-");
  ASSERT_TRUE(data.made && source.made);
  // Set before the service is built and opened, so that it knows both directories from the start.
  data.locator.dataSourcePath = String(source.directory().c_str());
  CounterService counters(data.locator);
  counters.open();
  setCounter(counters, 0, "10");
  // The middle argument chooses the directory: 1 draws from the data source, 0 from the data
  // directory. The 11 that follows shows that the first draw left the local counter at 10.
  EXPECT_STREQ(counters.nextNumber(0, 1, 0).pText(), "2000000001");
  EXPECT_STREQ(counters.nextNumber(0, 0, 0).pText(), "11");
  EXPECT_STREQ(storedCounter(source, 0).pText(), "2000000001");
}

TEST(Counters, ANumberWhoseRowStaysLockedIsRefused) {
  ServicesData data("kvo-counters-");
  ASSERT_TRUE(data.made) << data.error;
  CounterService counters(data.locator);
  counters.open();
  setCounter(counters, 1, "2000000050");
  NamedEvent locked("locked");
  NamedEvent release("release");
  ChildProcess holder("hold-lock " + data.folder.folder + " " + data.folder.path("ODOMETER") + " " + locked.name() +
                      " " + release.name());
  ASSERT_TRUE(holder.started());
  // Drawing before the child reports its lock would make the outcome depend on timing.
  ASSERT_TRUE(locked.wait(30000));
  EXPECT_STREQ(counters.nextNumber(1, 0, 0).pText(), "") << "no number while another workstation holds the row";
  // Starts at 1 so that the refusal has to set it to 0.
  int ok = 1;
  EXPECT_STREQ(counters.takeText(col::odometer::kChartno, ok).pText(), "");
  EXPECT_EQ(ok, 0);
  release.set();
  // Waiting for the child to end, not just for the release to be set, makes sure its lock is gone
  // before the row is read and drawn from again.
  EXPECT_EQ(holder.wait(30000), 0u);
  EXPECT_STREQ(storedCounter(data, 1).pText(), "2000000050") << "nothing was handed out";
  EXPECT_STREQ(counters.nextNumber(1, 0, 0).pText(), "2000000051");
}

TEST(Counters, TwoWorkstationsNeverGetTheSameNumber) {
  ServicesData data("kvo-counters-");
  ASSERT_TRUE(data.made) << data.error;
  constexpr int kEach = 1000;
  NamedEvent go("go");
  NamedEvent readyA("ready-a");
  NamedEvent readyB("ready-b");
  const std::string outA = data.folder.path("A.TXT");
  const std::string outB = data.folder.path("B.TXT");
  const std::string common = data.folder.folder + " " + std::to_string(kEach) + " ";
  ChildProcess a("draw " + common + outA + " " + readyA.name() + " " + go.name());
  ChildProcess b("draw " + common + outB + " " + readyB.name() + " " + go.name());
  ASSERT_TRUE(a.started() && b.started());
  // Both children must be ready before go is set, so that they draw at the same time and compete
  // for the row instead of running one after the other.
  ASSERT_TRUE(readyA.wait(30000) && readyB.wait(30000));
  go.set();
  EXPECT_EQ(a.wait(300000), 0u);
  EXPECT_EQ(b.wait(300000), 0u);
  std::set<long long> numbers;
  int lines = 0;
  for (const std::string& out : {outA, outB}) {
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
      ++lines;
      numbers.insert(std::stoll(line));
    }
  }
  EXPECT_EQ(lines, 2 * kEach);
  EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * kEach)) << "no number twice";
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(*numbers.begin(), 2000000001LL) << "none lost";
  // With 2000 different numbers, a lowest of 2000000001 and a highest of 2000002000 leave no room
  // for a gap.
  EXPECT_EQ(*numbers.rbegin(), 2000000000LL + 2 * kEach);
  EXPECT_EQ(std::stoll(storedCounter(data, 1).pText()), 2000000000LL + 2 * kEach);
}

TEST(Counters, TheUserIsToldWhenNoNumberCouldBeTaken) {
  kvo::test::GuiHarness h;
  kvo::test::BoxAnswers boxes(h);
  boxes.ok();
  CounterService::tellNoNumber();
  ASSERT_EQ(boxes.texts.size(), 1u);
  // rfind from position 0 tests only the beginning, so the rest of the message may change freely.
  EXPECT_EQ(boxes.texts[0].rfind("ERROR: No number is available", 0), 0u);
  EXPECT_EQ(boxes.titles[0], "Number Not Available");
}
