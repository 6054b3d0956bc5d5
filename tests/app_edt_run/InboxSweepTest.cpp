#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/comms/IdleProcessor.h"
#include "app/comms/InboxSweep.h"
#include "app/ministry/EdtResponseProcessor.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// A processor that needs a number of steps in each pass and notes them.
class CountingProcessor : public InboxProcessor {
 public:
  CountingProcessor(int k, int stepsPerPass, std::vector<int>& log) : kind(k), steps(stepsPerPass), calls(log) {}
  void beginPass() override {
    done = 0;
    left = steps;
    ++passes;
  }
  void continueWork() override {
    calls.push_back(kind);
    // With three steps, left goes 3, 2, 1, 0, so the third call of a pass sets done.
    if (--left <= 0) done = 1;
  }
  int kind;
  int steps;
  int left = 0;
  int passes = 0;
  std::vector<int>& calls;
};

struct Sweep {
  // Members are initialised in declaration order, so the timer and cursor must stay above the
  // sweep that is built from them.
  Timer timer;
  std::int16_t cursor = 0;
  InboxSweep sweep{timer, cursor};
  std::vector<int> calls;
  // Borrowed pointers in order of creation, since the sweep owns the processors. They dangle once
  // the sweep has deleted them, so read them only while it runs.
  std::vector<CountingProcessor*> made;
  int transmitting = 0;

  explicit Sweep(std::vector<int> stepsOfKind) {
    // The step list is captured by value because the factory is called after this constructor has
    // returned. Kinds count from 1, so kind 4 reads entry 3. A zero entry yields no processor and
    // adds nothing to made.
    sweep.makeProcessor = [this, stepsOfKind](int kind) -> std::unique_ptr<InboxProcessor> {
      const int steps = stepsOfKind[static_cast<std::size_t>(kind - 1)];
      if (steps == 0) return nullptr;
      auto p = std::make_unique<CountingProcessor>(kind, steps, calls);
      made.push_back(p.get());
      return p;
    };
    // Reads the member at each call, so a test can end the transmission in the middle of a run.
    sweep.isTransmitting = [this] { return transmitting; };
  }
};

}  // namespace

// Each tick gives one step to the next processor with work, in kind order;
// the tick that finds all done from start to end stops the sweep.
TEST(InboxSweep, GivesEachBusyProcessorItsStepInTurnAndStopsWhenAllAreDone) {
  Sweep s({1, 3, 0, 2, 1, 0});
  s.sweep.start();
  EXPECT_TRUE(s.sweep.isRunning());
  std::vector<std::vector<int>> ticks;
  // The limit of 20 ends the loop even if the sweep never stops; four ticks are expected.
  for (int i = 0; i < 20 && s.sweep.isRunning(); ++i) {
    const std::size_t before = s.calls.size();
    s.sweep.tick();
    ticks.emplace_back(s.calls.begin() + static_cast<long>(before), s.calls.end());
  }
  // A tick runs on past a processor that its step finishes and ends at one still busy. Kind 1
  // finishes at once, so kind 2 also steps in the first tick. In the third, kind 5 finishes and
  // the turn wraps round to kind 2.
  EXPECT_EQ(ticks, (std::vector<std::vector<int>>{{1, 2}, {4}, {5, 2}, {4, 2}}));
  EXPECT_FALSE(s.sweep.isRunning());
  EXPECT_EQ(s.sweep.processor(2), nullptr) << "the processors are deleted";
}

// During a transmission cycle every finished sweep begins a new pass.
TEST(InboxSweep, ANewPassBeginsWhileATransmissionRuns) {
  Sweep s({0, 1, 0, 0, 1, 0});
  s.transmitting = 1;
  s.sweep.start();
  for (int i = 0; i < 4; ++i) s.sweep.tick();
  ASSERT_TRUE(s.sweep.isRunning());
  // Entry 0 is kind 2, because kind 1 has no processor. A pass needs just two single steps, so
  // four ticks leave room for three passes.
  EXPECT_GE(s.made[0]->passes, 3);
  s.transmitting = 0;
  for (int i = 0; i < 4 && s.sweep.isRunning(); ++i) s.sweep.tick();
  EXPECT_FALSE(s.sweep.isRunning());
}

TEST(InboxSweep, TheIdleProcessorFinishesInItsFirstStep) {
  IdleProcessor idle;
  EXPECT_EQ(idle.isDone(), 1);
  idle.beginPass();
  EXPECT_EQ(idle.isDone(), 0);
  idle.continueWork();
  EXPECT_EQ(idle.isDone(), 1);
}

// The program's own sweep processes the error report in a doctor's inbox:
// the claim it names becomes an error claim.
TEST(InboxSweep, TheProgramsSweepProcessesAnErrorReport) {
  DocumentHarness d;
  const std::string doctor = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"}, {col::doctor::kGroupno, "1234"}});
  const std::string patient = d.addRow(tbl::kPatient, {{col::patient::kHealthno, "1234567897"}});
  const std::string claim = d.addRow(tbl::kClaim, {{col::claim::kDoctor, doctor},
                                                   {col::claim::kPatkey, patient},
                                                   {col::claim::kClaimno, "00000001"},
                                                   {col::claim::kStatus, "T"}});
  const std::string data = d.frame().dataDirectory;
  std::string inbox = data;
  // CreateDirectoryA makes one level at a time, so each longer prefix is created in turn, parents
  // first.
  for (const char* part : {"RAS", "\\DRS", "\\1234", "\\IN", "\\MOH"}) {
    inbox += part;
    CreateDirectoryA(inbox.c_str(), nullptr);
  }
  std::ifstream in(std::string(KVO_SOURCE_DIR) + "/tests/data/edt/EA1234.001", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string path = inbox + "\\EA1234.001";
  // The temporary stream closes at the end of this statement, so the file is complete before it
  // becomes read-only and the sweep looks for it.
  std::ofstream(path, std::ios::binary) << bytes.str();
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  d.answer(Message::kAnswerOk);
  d.answer(Message::kAnswerOk);
  Timer timer;
  std::int16_t cursor = 0;
  InboxSweep sweep(timer, cursor);
  sweep.makeProcessor = [](int kind) {
    std::unique_ptr<InboxProcessor> p = InboxSweep::makeProgramProcessor(kind);
    // Only the processor that handles these responses has this hook. The cast gives null for other
    // kinds, which pass through unchanged.
    if (auto* edt = dynamic_cast<EdtResponseProcessor*>(p.get())) edt->openErrorFile = [](const std::string&) {};
    return p;
  };
  sweep.start();
  for (int i = 0; i < 10000 && sweep.isRunning(); ++i) sweep.tick();
  EXPECT_FALSE(sweep.isRunning());
  for (Record& row : d.rows(tbl::kClaim)) {
    if (DocumentHarness::str(row, col::claim::kClaimkey) == claim) {
      EXPECT_EQ(DocumentHarness::str(row, col::claim::kStatus), "X");
    }
  }
  // The attributes are invalid when the path does not exist, so this shows that a copy reached the
  // archive folder.
  EXPECT_NE(GetFileAttributesA((inbox + "\\ARC\\EA1234.001").c_str()), INVALID_FILE_ATTRIBUTES);
}
