// Client/server mode: the data layer over a server that stops and starts
// again under it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "framework/core/Clock.h"
#include "framework/data/Link.h"
#include "framework/data/Question.h"
#include "framework/data/ServerReconnect.h"
#include "framework/data/Vue.h"

namespace {

std::vector<std::string> statusTexts;

const char* const kChangedElsewhere =
    "The record was changed by another workstation meanwhile.  Your change was not saved: check the record and save "
    "again.";

void keepStatus(const String& text) { statusTexts.emplace_back(text.pText()); }

class ServerOutage : public DataLayerTest {
 protected:
  void SetUp() override {
    if (!isServerEngine()) GTEST_SKIP() << "a client/server mode test";
    DataLayerTest::SetUp();
    path = createPeople();
    table = open(path);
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

  std::string path;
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
    EXPECT_EQ(answerer->asked[0].text, kChangedElsewhere);
    std::vector<xclient::SqlRow> rows;
    ASSERT_EQ(server->session.run(std::string("SELECT name FROM people WHERE key = '") + c.key + "'", {}, &rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].text.substr(0, 6), "Theirs");
    ASSERT_TRUE(seek(c.key));
    EXPECT_EQ(std::string(table->getString(1).pText()), "Theirs") << "the form reads the other workstation's row";
  }
}

namespace {

// How the clerk's first Save of a person fails: another workstation holds
// the row's lock (the clerk gives up the lock question), the server refuses
// the write, or the server is away (the clerk gives up its question).
enum class Failure { locked, refused, away };

struct RetryCase {
  const char* name;
  Failure failure;
  bool isChangedElsewhere;  // another workstation writes the row before the Retry
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class RetryAfterFailedSave : public ServerOutage, public ::testing::WithParamInterface<RetryCase> {
 protected:
  void SetUp() override {
    ServerOutage::SetUp();
    if (IsSkipped()) return;
    List links(1);
    links.insert(new Link(0, Link::linkCharacter, 0, 0, 0));
    links.insert(new Link(1, Link::linkCharacter, 1, 0, 0));
    view.setLinks(links);
    List tables(1);
    tables.insert(new String(path.c_str()));
    view.setDataBases(tables);
    view.body()->indexNumber = 0;
    rec.setString(String("0000000001"), 0);
    rec.setString(String("Mine"), 1);
  }
  VueCode save() {
    VueCode code = vcOk;
    int field = 0;
    String key;
    view.write(rec, code, field, key, nullptr);
    return code;
  }
  // The lock of Ann's row, as the client library takes it, by the other
  // workstation's connection.
  void otherLocks(const char* action) {
    ASSERT_EQ(server->session.run(std::string("SELECT ") + action +
                                  "(((CAST(CAST(CAST('people' AS regclass) AS oid) AS bigint) & 2147483647) << 32) | "
                                  "recno) FROM people WHERE key = '0000000001'"),
              0)
        << server->session.lastError();
  }
  void refuseWrites(bool isRefused) {
    ASSERT_EQ(server->session.run(std::string("UPDATE refusal SET refused = ") + (isRefused ? "true" : "false")), 0)
        << server->session.lastError();
  }
  void failFirstSave() {
    switch (GetParam().failure) {
      case Failure::locked:
        otherLocks("pg_advisory_lock");
        break;
      case Failure::refused:
        ASSERT_EQ(server->session.run("CREATE TABLE refusal (refused boolean); INSERT INTO refusal VALUES (true); "
                                      "CREATE FUNCTION refuse_write() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                      "IF (SELECT refused FROM refusal) THEN RAISE EXCEPTION 'refused'; END IF; "
                                      "RETURN NEW; END $$; CREATE TRIGGER refuse_write BEFORE UPDATE ON people FOR "
                                      "EACH ROW EXECUTE FUNCTION refuse_write()"),
                  0)
            << server->session.lastError();
        break;
      case Failure::away:
        halt();
        break;
    }
    EXPECT_EQ(save(), vcNotWritten);
    switch (GetParam().failure) {
      case Failure::locked:
        break;
      case Failure::refused:
        refuseWrites(false);
        break;
      case Failure::away:
        ASSERT_TRUE(controlServer("resume"));
        isHalted = false;
        ASSERT_EQ(server->session.reconnect(), 0) << server->session.lastError();
        break;
    }
  }
  std::string storedName() {
    std::vector<xclient::SqlRow> rows;
    EXPECT_EQ(server->session.run("SELECT rtrim(name) FROM people WHERE key = '0000000001'", {}, &rows), 0);
    return rows.size() == 1 ? rows[0][0].text : std::string("(none)");
  }
  int changedAsked() const {
    int count = 0;
    for (const Asked& a : answerer->asked) count += a.text == kChangedElsewhere ? 1 : 0;
    return count;
  }

  Vue view;
  Record rec;
};

}  // namespace

// The clerk's Save fails, another workstation may change the row, and the
// clerk saves again (the Retry of the form's message): the Retry goes only
// over the row the failed Save was made on. Over a changed row it is
// refused with the message of a record changed elsewhere, the other
// workstation's row stays whole, and a further Retry (the clerk told) saves.
TEST_P(RetryAfterFailedSave, TheRetryGoesOnlyOverTheRowTheFailedSaveWasMadeOn) {
  const RetryCase& c = GetParam();
  ASSERT_TRUE(seek("0000000001")) << "the clerk's form read Ann's row";
  failFirstSave();
  EXPECT_EQ(storedName(), "Ann") << "nothing of the failed save is on the server";
  if (c.isChangedElsewhere) {
    ASSERT_EQ(server->session.run("UPDATE people SET name = 'Theirs' WHERE key = '0000000001'"), 0)
        << server->session.lastError();
  }
  if (c.failure == Failure::locked) otherLocks("pg_advisory_unlock");
  answerer->asked.clear();
  if (!c.isChangedElsewhere) {
    EXPECT_EQ(save(), vcOk);
    EXPECT_EQ(changedAsked(), 0);
    EXPECT_EQ(storedName(), "Mine");
    return;
  }
  EXPECT_EQ(save(), vcNotWritten);
  EXPECT_EQ(changedAsked(), 1);
  EXPECT_EQ(storedName(), "Theirs") << "the other workstation's change is not written over";
  ASSERT_TRUE(seek("0000000001"));
  EXPECT_EQ(std::string(table->getString(1).pText()), "Theirs");
  EXPECT_EQ(save(), vcOk) << "saved again once the clerk was told";
  EXPECT_EQ(changedAsked(), 1);
  EXPECT_EQ(storedName(), "Mine");
}

INSTANTIATE_TEST_SUITE_P(Saves, RetryAfterFailedSave,
                         ::testing::Values(RetryCase{"lockedRowLeftAlone", Failure::locked, false},
                                           RetryCase{"lockedRowChanged", Failure::locked, true},
                                           RetryCase{"refusedRowLeftAlone", Failure::refused, false},
                                           RetryCase{"refusedRowChanged", Failure::refused, true},
                                           RetryCase{"awayRowLeftAlone", Failure::away, false},
                                           RetryCase{"awayRowChanged", Failure::away, true}),
                         [](const ::testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });
