#include <string>

#include <gtest/gtest.h>

#include "DataChild.h"
#include "DataFixture.h"
#include "framework/core/Clock.h"
#include "framework/data/Question.h"
#include "framework/data/RetryDelay.h"

namespace {

// Another workstation holds the lock of one record: a child process locks
// it and keeps it until the test releases it.
class HeldLock : public DataLayerTest {
 protected:
  void SetUp() override {
    DataLayerTest::SetUp();
    path = createPeople();
    table = open(path);
    appendRow(*table, {"0000000001", "Ann"});
    appendRow(*table, {"0000000002", "Bob"});
    DataBase::flush();
    table->selectIndex(0);
    child = std::make_unique<ChildProcess>(
        ownProgram(), "hold-lock \"" + data.path() + "\" \"" + path + "\" 0000000002 " + locked.name() + " " +
                          release.name());
    ASSERT_TRUE(child->started());
    ASSERT_TRUE(locked.wait(30000)) << "the child did not lock the record";
    String key("0000000002");
    ASSERT_EQ(table->seekExact(key, 1), 1);
    Clock::set(2024, 1, 31, 9, 0, 0);
  }
  void TearDown() override {
    Clock::useSystem();
    release.set();
    EXPECT_EQ(child->wait(30000), 0u);
    table.reset();
    DataLayerTest::TearDown();
  }
  // Ends the child's hold: the record is free once the child has ended.
  void releaseHold() {
    release.set();
    EXPECT_EQ(child->wait(30000), 0u);
  }

  std::string path;
  std::unique_ptr<DataBase> table;
  NamedEvent locked{"locked"};
  NamedEvent release{"release"};
  std::unique_ptr<ChildProcess> child;
};

// Ten attempts with a pause after each failed one but the last.
constexpr DWORD kSeries = 9 * RetryDelay::kMilliseconds;

}  // namespace

TEST_F(HeldLock, TenSilentAttemptsThenTheQuestionAndCancelGivesUp) {
  const DWORD start = Clock::tickCount();
  EXPECT_EQ(table->lock(0), 0);
  ASSERT_EQ(answerer->asked.size(), 1u);
  EXPECT_EQ(answerer->asked[0].title, "Record locked");
  EXPECT_EQ(answerer->asked[0].text, "Retry establishing lock?");
  EXPECT_EQ(answerer->asked[0].buttons, Question::buttonRetry | Question::buttonCancel);
  EXPECT_EQ(answerer->asked[0].icon, Question::iconQuestion);
  EXPECT_EQ(Clock::tickCount() - start, kSeries) << "the attempts wait by the clock";
}

TEST_F(HeldLock, RetryStartsAnotherSeries) {
  answerer->script = [this](const Asked&) {
    return answerer->asked.size() < 2 ? Question::answerRetry : Question::answerCancel;
  };
  const DWORD start = Clock::tickCount();
  EXPECT_EQ(table->lock(0), 0);
  EXPECT_EQ(answerer->asked.size(), 2u);
  EXPECT_EQ(Clock::tickCount() - start, 2 * kSeries);
}

TEST_F(HeldLock, RetryAfterTheOtherSideLetGoLocks) {
  answerer->script = [this](const Asked&) {
    releaseHold();
    return static_cast<int>(Question::answerRetry);
  };
  EXPECT_EQ(table->lock(0), 1);
  EXPECT_EQ(answerer->asked.size(), 1u);
  table->unlock();
}

TEST_F(HeldLock, DeleteOfALockedRecordIsRefused) {
  EXPECT_EQ(table->deleteRecord(), 0);
  String key("0000000002");
  EXPECT_EQ(table->seekExact(key, 1), 1) << "the record is still there";
}

TEST_F(HeldLock, OtherRecordsStayFree) {
  String key("0000000001");
  ASSERT_EQ(table->seekExact(key, 1), 1);
  EXPECT_EQ(table->lock(0), 1);
  EXPECT_TRUE(answerer->asked.empty());
  table->unlock();
}

// A change of a record another workstation holds: its flush meets the held
// record, and before each of its hundred retries gives the lock back and
// asks for it again, which asks the lock question each time. With every
// question refused the change never reaches the file; all the waits are on
// the framework clock.
TEST_F(HeldLock, AFlushOfAHeldRecordIsRetriedAHundredTimesAskingForTheLockEachTime) {
  String name("Robert");
  table->setString(name, 1);
  const DWORD start = Clock::tickCount();
  table->flushTable();
  EXPECT_EQ(answerer->asked.size(), 100u) << "one lock question before each retry";
  EXPECT_EQ(Clock::tickCount() - start, 100 * (RetryDelay::kMilliseconds + kSeries));
  EXPECT_FALSE(storedRowsHold(path, "Robert")) << "the change did not reach the table";
}

// Once the other side lets go, the lock taken before the next retry holds
// and that retry's flush writes the change.
TEST_F(HeldLock, AFlushRetriedAfterTheOtherSideLetGoWrites) {
  answerer->script = [this](const Asked&) {
    releaseHold();
    return static_cast<int>(Question::answerRetry);
  };
  String name("Robert");
  table->setString(name, 1);
  table->flushTable();
  EXPECT_EQ(answerer->asked.size(), 1u);
  table->unlock();
  EXPECT_TRUE(storedRowsHold(path, "Robert"));
}
