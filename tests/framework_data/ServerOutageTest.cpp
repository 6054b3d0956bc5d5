// Client/server mode: the data layer over a server that stops and starts
// again under it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "framework/core/Clock.h"
#include "framework/data/Question.h"
#include "framework/data/ServerReconnect.h"

namespace {

std::vector<std::string> statusTexts;

void keepStatus(const String& text) { statusTexts.emplace_back(text.pText()); }

class ServerOutage : public DataLayerTest {
 protected:
  void SetUp() override {
    if (!isServerEngine()) GTEST_SKIP() << "a client/server mode test";
    DataLayerTest::SetUp();
    table = open(createPeople());
    appendRow(*table, {"0000000001", "Ann"});
    appendRow(*table, {"0000000002", "Bob"});
    table->selectIndex(0);
    statusTexts.clear();
    previousShower = ServerReconnect::setStatusShower(keepStatus);
    // The waits between the tries pass on the framework clock at once.
    Clock::set(2024, 1, 31, 9, 0, 0);
  }
  void TearDown() override {
    if (!isServerEngine()) return;
    if (isHalted) controlServer("resume");
    Clock::useSystem();
    ServerReconnect::setStatusShower(previousShower);
    table.reset();
    DataLayerTest::TearDown();
  }
  void halt() { ASSERT_TRUE(isHalted = controlServer("halt")) << "the test server did not stop"; }
  bool seek(const char* key) {
    String text(key);
    return table->seekExact(text, 1) == 1;
  }
  int notReachableAsked() const {
    int count = 0;
    for (const Asked& a : answerer->asked) count += a.text == "Server not reachable. Retry?" ? 1 : 0;
    return count;
  }

  std::unique_ptr<DataBase> table;
  ServerReconnect::StatusShower previousShower = nullptr;
  bool isHalted = false;
};

}  // namespace

TEST_F(ServerOutage, ACallWaitsWhileTheServerIsDownAndGoesOnWhenItIsBack) {
  const DWORD before = Clock::tickCount();
  halt();
  answerer->script = [this](const Asked& asked) {
    if (asked.text != "Server not reachable. Retry?") return static_cast<int>(Question::answerCancel);
    isHalted = !controlServer("resume");
    return static_cast<int>(Question::answerRetry);
  };
  // A seek by name: no row fetched before answers it, so it goes to the
  // server.
  table->selectIndex(1);
  EXPECT_TRUE(seek("BOB")) << "the seek is made again once the server is back";
  EXPECT_EQ(std::string(table->getString(1).pText()), "Bob");
  EXPECT_EQ(notReachableAsked(), 1);
  EXPECT_EQ(Clock::tickCount() - before, (ServerReconnect::kTries - 1) * ServerReconnect::kWaitMilliseconds)
      << "a few tries a short wait apart before the question";
  ASSERT_EQ(statusTexts.size(), 1u);
  EXPECT_EQ(statusTexts[0], "Connected to the server again");
}

TEST_F(ServerOutage, GivingUpLetsTheWriteFailAndASaveLaterGoesThrough) {
  ASSERT_TRUE(seek("0000000001"));
  halt();
  ASSERT_FALSE(table->lock(0)) << "no lock while the server is down and the user gives up";
  EXPECT_EQ(notReachableAsked(), 1);
  ASSERT_FALSE(statusTexts.empty());
  EXPECT_EQ(statusTexts.back(), "Server not reachable: save again once it is back");
  ASSERT_TRUE(controlServer("resume"));
  isHalted = false;
  ASSERT_TRUE(table->lock(0)) << "the save made again";
  String name("Anne");
  table->setString(name, 1);
  table->flushTable();
  table->unlock();
  EXPECT_EQ(statusTexts.back(), "Connected to the server again");
  ASSERT_TRUE(seek("0000000001"));
  EXPECT_EQ(std::string(table->getString(1).pText()), "Anne");
}

// A change pending under a lock when the connection ends, and the row
// written meanwhile by another workstation: the write is refused with the
// message of a record changed elsewhere, and the other one's value stays.
// Both for a connection the server ended and for a server restart.
TEST_F(ServerOutage, AWriteWhoseRowAnotherWorkstationChangedMeanwhileIsRefused) {
  struct Case {
    const char* key;
    bool isRestart;
  };
  for (const Case& c : {Case{"0000000001", false}, Case{"0000000002", true}}) {
    SCOPED_TRACE(c.key);
    answerer->asked.clear();
    ASSERT_TRUE(seek(c.key));
    ASSERT_TRUE(table->lock(0));
    String name("Mine");
    table->setString(name, 1);
    if (c.isRestart) {
      halt();
      ASSERT_TRUE(controlServer("resume"));
      isHalted = false;
      ASSERT_EQ(server->session.reconnect(), 0) << server->session.lastError();
    } else {
      ASSERT_EQ(server->session.run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> "
                                    "pg_backend_pid() AND datname = current_database() AND pid IN (SELECT pid FROM "
                                    "pg_locks WHERE locktype = 'advisory')"),
                0)
          << server->session.lastError();
      // The connection is gone once its locks are.
      std::vector<xclient::SqlRow> held{{{"1"}}};
      for (int attempt = 0; attempt < 1200 && !(held[0][0].text == "0"); ++attempt) {
        Sleep(50);
        held.clear();
        ASSERT_EQ(server->session.run("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'", {}, &held), 0);
        ASSERT_FALSE(held.empty());
      }
      ASSERT_EQ(held[0][0].text, "0") << "the connection did not end";
    }
    const std::string update = std::string("UPDATE people SET name = 'Theirs' WHERE key = '") + c.key + "'";
    ASSERT_EQ(server->session.run(update), 0) << server->session.lastError();
    table->flushTable();
    EXPECT_FALSE(table->isWritten());
    table->unlock();
    ASSERT_EQ(answerer->asked.size(), 1u);
    EXPECT_EQ(answerer->asked[0].text,
              "The record was changed by another workstation while the connection to the server was lost.  Your "
              "change was not saved: check the record and save again.");
    std::vector<xclient::SqlRow> rows;
    ASSERT_EQ(server->session.run(std::string("SELECT name FROM people WHERE key = '") + c.key + "'", {}, &rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].text.substr(0, 6), "Theirs");
    ASSERT_TRUE(seek(c.key));
    EXPECT_EQ(std::string(table->getString(1).pText()), "Theirs") << "the form reads the other workstation's row";
  }
}
