// Blocks of writes and rows another workstation changed, through the data
// layer's table handles, on either engine.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "framework/core/Clock.h"
#include "framework/data/Question.h"
#include "framework/data/ServerReconnect.h"
#include "framework/data/WriteBlock.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"

namespace {

constexpr int kName = 1;
constexpr int kAmount = 2;

void noStatus(const String&) {}

class Blocks : public DataLayerTest {
 protected:
  void SetUp() override {
    DataLayerTest::SetUp();
    path = createPeople();
    table = open(path);
    for (const char* key : {"0000000001", "0000000002", "0000000003", "0000000004"}) appendRow(*table, {key, "Row"});
    table->selectIndex(0);
    previousShower = ServerReconnect::setStatusShower(noStatus);
  }
  void TearDown() override {
    if (isHalted) controlServer("resume");
    Clock::useSystem();
    ServerReconnect::setStatusShower(previousShower);
    table.reset();
    DataLayerTest::TearDown();
  }

  bool seek(const char* key) {
    String text(key);
    return table->seekExact(text, 1) == 1;
  }
  // A locked update of one field as a view writes it.
  int rename(const char* key, const char* name) {
    if (!seek(key) || !table->lock(0)) return 0;
    String text(name);
    table->setString(text, kName);
    table->flushTable();
    table->unlock();
    return 1;
  }
  // Another workstation changes the amount of a row, past this process's
  // data layer: over its own connection, or through its own engine.
  void changeElsewhere(const char* key, long amount) {
    if (server) {
      ASSERT_EQ(server->session.run("UPDATE people SET amount = CAST(? AS numeric) WHERE key = ?",
                                    {{std::to_string(amount)}, {key}}),
                0)
          << server->session.lastError();
      return;
    }
    std::unique_ptr<xbase::Table> other;
    ASSERT_EQ(xbase::Table::open(path.c_str(), nullptr, other), xbase::rSuccess);
    ASSERT_EQ(other->seek(key), xbase::rSuccess);
    ASSERT_EQ(other->lockRecord(other->recordNumber()), xbase::rSuccess);
    other->assignLong(kAmount, amount);
    ASSERT_EQ(other->unlock(), xbase::rSuccess);
  }

  std::string path;
  std::unique_ptr<DataBase> table;
  ServerReconnect::StatusShower previousShower = nullptr;
  bool isHalted = false;
};

}  // namespace

TEST_F(Blocks, TheWritesOfABlockAreKeptWhenItEndsAndCountedAsItsRows) {
  WriteBlock block;
  ASSERT_EQ(block.begin(), 1);
  ASSERT_EQ(rename("0000000001", "Anne"), 1);
  appendRow(*table, {"0000000005", "Eve"});
  ASSERT_EQ(rename("0000000002", "Bea"), 1);
  EXPECT_EQ(block.rows(), 3);
  EXPECT_EQ(block.end(), 1);
  EXPECT_EQ(block.rows(), 3) << "the count stays for the pass to report";
  for (const char* text : {"Anne", "Eve", "Bea"}) EXPECT_TRUE(storedRowsHold(path, text)) << text;
  EXPECT_EQ(block.end(), 1) << "a block ended already has nothing left to lose";
}

TEST_F(Blocks, OneBlockIsOpenAtATime) {
  WriteBlock first;
  WriteBlock second;
  ASSERT_EQ(first.begin(), 1);
  EXPECT_EQ(second.begin(), 0);
  EXPECT_EQ(first.end(), 1);
  EXPECT_EQ(second.begin(), 1);
  EXPECT_EQ(second.end(), 1);
}

// The server stops in the middle of the block and is back at the user's
// retry: the block's writes are gone with the connection, and its later
// lock is refused at once instead of writing the rest alone.
TEST_F(Blocks, ABlockWhoseConnectionDroppedKeepsNothingAndRefusesItsLaterWrites) {
  if (!server) GTEST_SKIP() << "a client/server mode test";
  Clock::set(2024, 1, 31, 9, 0, 0);
  WriteBlock block;
  ASSERT_EQ(block.begin(), 1);
  ASSERT_EQ(rename("0000000001", "Anne"), 1);
  ASSERT_TRUE(isHalted = controlServer("halt"));
  answerer->script = [this](const Asked& asked) {
    if (asked.text != "Server not reachable. Retry?") return static_cast<int>(Question::answerCancel);
    isHalted = !controlServer("resume");
    return static_cast<int>(Question::answerRetry);
  };
  EXPECT_EQ(rename("0000000002", "Bea"), 0) << "the rest of a lost block is not written";
  EXPECT_EQ(answerer->asked.size(), 1u) << "no lock question for a lost block";
  EXPECT_EQ(block.end(), 0) << "the end says the block was lost";
  ASSERT_EQ(server->session.reconnect(), 0) << "the test's own look at the rows went with the server too";
  EXPECT_TRUE(storedRowsHold(path, "Row"));
  EXPECT_FALSE(storedRowsHold(path, "Anne"));
  EXPECT_FALSE(storedRowsHold(path, "Bea"));
  EXPECT_EQ(rename("0000000002", "Bea"), 1) << "the next write goes through";
  EXPECT_TRUE(storedRowsHold(path, "Bea"));
}

// The walk fetched the rows ahead before another workstation changed one
// of them: a skip may serve the copy fetched, the lock reads the row again,
// and the write keeps the other's change.
TEST_F(Blocks, ARowAnotherChangedIsSeenAfterALockAndNeverWrittenFromAStaleCopy) {
  table->goTop();
  String key("0000000001");
  int one = 1;
  table->skip(key, one, 0);
  ASSERT_EQ(one, 1);
  changeElsewhere("0000000003", 30);
  key = table->getString(0);
  one = 1;
  table->skip(key, one, 0);
  ASSERT_EQ(std::string(table->getString(0).pText()), "0000000003");
  ASSERT_EQ(table->lock(0), 1);
  EXPECT_EQ(table->getLong(kAmount), 30) << "the lock reads the row again";
  String name("Cyd");
  table->setString(name, kName);
  table->flushTable();
  table->unlock();
  EXPECT_TRUE(storedRowsHold(path, "Cyd"));
  ASSERT_TRUE(seek("0000000003"));
  table->lock(0);
  EXPECT_EQ(table->getLong(kAmount), 30) << "the other workstation's change is kept";
  table->unlock();
}
