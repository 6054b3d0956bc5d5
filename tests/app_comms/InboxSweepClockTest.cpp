#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/comms/InboxSweep.h"
#include "app/documents/FrameNote.h"
#include "app/comms/RasFolders.h"
#include "framework/core/Clock.h"
#include "framework/core/Qel.h"
#include "framework/services/find_t.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// One step given to a processor: its kind and the harness clock's
// milliseconds since the sweep started.
using Step = std::pair<int, long>;

class StepProcessor : public InboxProcessor {
 public:
  StepProcessor(int k, int stepsPerPass, std::vector<Step>& log, DWORD& start)
      : kind(k), steps(stepsPerPass), calls(log), started(start) {}
  void beginPass() override {
    done = 0;
    left = steps;
  }
  void continueWork() override {
    calls.push_back({kind, static_cast<long>(Clock::tickCount() - started)});
    if (--left <= 0) done = 1;
  }

 private:
  int kind;
  int steps;
  int left = 0;
  std::vector<Step>& calls;
  DWORD& started;
};

// Takes one read-only file of its folder per step, as the eligibility
// processor does with the practice's eligibility inbox.
class FolderProcessor : public InboxProcessor {
 public:
  FolderProcessor(std::string inbox, std::vector<std::string>& taken) : folder(std::move(inbox)), names(taken) {}
  void beginPass() override { done = 0; }
  void continueWork() override {
    find_t search;
    if (!search.first((folder + "*.*").c_str(), 0)) {
      done = 1;
      return;
    }
    do {
      if (!(search.attrib & FILE_ATTRIBUTE_READONLY)) continue;
      names.push_back(search.name);
      SetFileAttributesA((folder + search.name).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA((folder + search.name).c_str());
      return;
    } while (search.next());
    done = 1;
  }

 private:
  std::string folder;
  std::vector<std::string>& names;
};

// A sweep on the harness clock, outside any transmission.
class InboxSweepClock : public ::testing::Test {
 protected:
  InboxSweepClock() { sweep.isTransmitting = [] { return 0; }; }
  // Each kind's processor takes its number of steps a pass, logging them.
  void stepProcessors(const int (&stepsOfKind)[InboxSweep::kKinds]) {
    sweep.makeProcessor = [this, &stepsOfKind](int kind) -> std::unique_ptr<InboxProcessor> {
      return std::make_unique<StepProcessor>(kind, stepsOfKind[kind - 1], calls, started);
    };
  }

  DocumentHarness d;
  Timer timer;
  std::int16_t cursor = 0;
  InboxSweep sweep{timer, cursor};
  std::vector<Step> calls;
  DWORD started = 0;
};

}  // namespace

// On the harness clock the processor timer ticks every 500 ms; each tick
// walks the kinds in their order, code upgrades, error reports, mail,
// laboratory results, the placeholder and eligibility responses, giving a
// step to the next that has work, and the tick that finds all done stops
// the sweep.
TEST_F(InboxSweepClock, EachTickGivesTheNextBusyKindItsStepInKindOrder) {
  static const int stepsOfKind[InboxSweep::kKinds] = {1, 2, 3, 2, 1, 2};
  stepProcessors(stepsOfKind);
  started = Clock::tickCount();
  sweep.start();
  d.gui().advanceClock(499);
  EXPECT_TRUE(calls.empty()) << "nothing before the first tick";
  d.gui().advanceClock(20 * InboxSweep::kTickMilliseconds);
  // The walk of the fifth tick passes the end and starts a new sweep in the
  // same tick; the sixth finds every kind done from start to end.
  EXPECT_EQ(calls, (std::vector<Step>{{InboxSweep::kCodeUpgrades, 500},
                                      {InboxSweep::kEdtResponses, 500},
                                      {InboxSweep::kMail, 1000},
                                      {InboxSweep::kLabResults, 1500},
                                      {InboxSweep::kIdle, 2000},
                                      {InboxSweep::kObecResponses, 2000},
                                      {InboxSweep::kEdtResponses, 2500},
                                      {InboxSweep::kMail, 2500},
                                      {InboxSweep::kLabResults, 3000},
                                      {InboxSweep::kObecResponses, 3000},
                                      {InboxSweep::kMail, 3000}}));
  EXPECT_FALSE(sweep.isRunning());
  EXPECT_EQ(cursor, 0);
  EXPECT_EQ(timer.active, 0u) << "the timer is stopped";
}

// What a processor would ask or tell comes one box at a time: while a
// note that does not wait (the start-up's security note) or a modal box is
// up, the ticks give no step; the walk goes on once it is closed.
TEST_F(InboxSweepClock, NoStepIsGivenWhileAnotherBoxIsUp) {
  static const int oneStepEach[InboxSweep::kKinds] = {1, 1, 1, 1, 1, 1};
  stepProcessors(oneStepEach);
  FrameNote* note = FrameNote::show(Message::kInformation, "A note", "Security");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(Message::isBoxUp(), 1);
  started = Clock::tickCount();
  sweep.start();
  d.gui().advanceClock(10 * InboxSweep::kTickMilliseconds);
  EXPECT_TRUE(calls.empty()) << "no step while the note is up";
  EXPECT_TRUE(sweep.isRunning());
  note->close();
  d.gui().pumpPending();
  EXPECT_EQ(Message::isBoxUp(), 0);
  d.gui().advanceClock(3 * InboxSweep::kTickMilliseconds);
  EXPECT_EQ(calls.size(), 6u);
  EXPECT_FALSE(sweep.isRunning());
}

// With nothing in the inboxes the program's own processors finish their
// pass in a step or two each, and the sweep ends within a few ticks.
TEST_F(InboxSweepClock, EmptyInboxesEndTheSweepWithinAFewTicks) {
  sweep.start();
  EXPECT_NE(sweep.processor(InboxSweep::kIdle), nullptr);
  d.gui().advanceClock(5 * InboxSweep::kTickMilliseconds);
  EXPECT_FALSE(sweep.isRunning());
  EXPECT_EQ(sweep.processor(InboxSweep::kIdle), nullptr);
  EXPECT_EQ(timer.active, 0u);
}

// During a transmission cycle a response that arrives after the eligibility
// processor finished its pass is taken up by the next pass; after the cycle
// one last pass runs and the sweep ends.
TEST_F(InboxSweepClock, AFileArrivingDuringACycleIsTakenUpByTheNextPass) {
  const kvo::comms::RasTreeNames n = rasfolders::names();
  const std::string inbox = rasfolders::makeLocalFolder(d.dataDirectory(), kvo::comms::practiceFolder(n, n.in, n.obec));
  ASSERT_FALSE(inbox.empty());
  std::vector<std::string> taken;
  int transmitting = 1;
  sweep.makeProcessor = [&](int kind) -> std::unique_ptr<InboxProcessor> {
    if (kind == InboxSweep::kObecResponses) return std::make_unique<FolderProcessor>(inbox, taken);
    return InboxSweep::makeProgramProcessor(kind);
  };
  sweep.isTransmitting = [&] { return transmitting; };
  sweep.start();
  d.gui().advanceClock(4 * InboxSweep::kTickMilliseconds);
  EXPECT_TRUE(taken.empty());
  ASSERT_TRUE(sweep.isRunning());
  const std::string arrived = inbox + "20.001";
  std::ofstream(arrived, std::ios::binary) << "response";
  SetFileAttributesA(arrived.c_str(), FILE_ATTRIBUTE_READONLY);
  d.gui().advanceClock(2 * InboxSweep::kTickMilliseconds);
  EXPECT_EQ(taken, std::vector<std::string>{"20.001"});
  transmitting = 0;
  d.gui().advanceClock(4 * InboxSweep::kTickMilliseconds);
  EXPECT_FALSE(sweep.isRunning());
}
