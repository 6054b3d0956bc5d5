/*
 * Checks the life of the main frame: what it takes from the command line, how it starts, which
 * engines it owns and what it leaves behind. Building a FrameRun constructs the frame, but
 * start-up steps wait until messages are pumped or a test runs them itself, so several tests look
 * at the state both before and after that point. Much of the state is global to the process, and
 * the tests that change parts the fixture does not restore put them back at the end.
 */
#include <gtest/gtest.h>

#include "app/claims/ClaimLog.h"
#include "app/admin/DatabaseUpgrade.h"
#include "app/comms/RasSession.h"
#include "app/documents/CommandIds.h"
#include "app/shell/FrameState.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "tests/app_shell/FrameFixture.h"
#include "tests/harness/RemoveTree.h"

using kvo::test::FrameRun;

TEST(MainFrame, WithoutTheLauncherMarkerOneBoxAndTheProgramEnds) {
  FrameRun run("", {"$DATA"});
  ASSERT_NE(run.frame(), nullptr) << "the frame is built in full";
  EXPECT_EQ(Qel::loaderFailure, 1);
  // Two answers are queued for one expected box, so that a second box would be answered and show
  // up in the count.
  run.answerBoxes({Message::kCommandOk, Message::kCommandOk});
  EXPECT_EQ(run.harness->runLoop(5000), 0);
  EXPECT_TRUE(run.harness->quitSeen());
  ASSERT_EQ(run.titles.size(), 1u) << "exactly one box";
  EXPECT_EQ(run.titles[0], "Error");
  EXPECT_EQ(Qel::loaderFailure, 0);
}

TEST(MainFrame, TheLauncherMarkerStartsWithoutABox) {
  FrameRun run;
  run.answerBoxes({Message::kCommandOk});
  run.harness->pumpPending();
  EXPECT_FALSE(run.harness->quitSeen());
  EXPECT_TRUE(run.titles.empty());
  // The unused answer confirms that no modal window took it.
  EXPECT_EQ(run.harness->modalAnswersLeft(), 1);
}

TEST(MainFrame, CommandLineReachesTheFrameAndTheFramework) {
  // The switches come first, here with /l and /t in lower case, and the four plain arguments are
  // then taken in order as data path, data source, file type and wave directory.
  FrameRun run("", {"/l", "/t", "/S:45", "/P:1500", "$DATA", "SRC", "TYPE", "WAVES"});
  MainFrame* f = run.frame();
  ASSERT_NE(f, nullptr);
  const std::string data = run.data->folder;
  // The frame's own paths end in a backslash, while the Qel strings below keep the argument as it
  // was given.
  EXPECT_STREQ(f->dataPath.pText(), (data + "\\").c_str());
  EXPECT_STREQ(f->dataDirectory.pText(), (data + "\\").c_str());
  EXPECT_STREQ(f->dataSourcePath.pText(), "SRC\\");
  EXPECT_STREQ(f->waveDirectory().pText(), "WAVES\\");
  EXPECT_STREQ(Qel::pStringDataPath->pText(), data.c_str());
  EXPECT_STREQ(Qel::pStringData->pText(), data.c_str());
  EXPECT_STREQ(Qel::pStringDataSource->pText(), "SRC");
  EXPECT_STREQ(Qel::pStringDataFileType->pText(), "TYPE");
  EXPECT_STREQ(Qel::pSiteNo->pText(), "4");
  EXPECT_EQ(Qel::rasSpeed, 150);
  EXPECT_EQ(Qel::isNT, 1);
  EXPECT_EQ(run.enabled(cmd::kTransmitClear), 1) << "Transmit > Clear on Windows NT";
  EXPECT_STREQ(f->tablePath(8, 0).pText(), (data + "\\PATIENT").c_str());
  // The fixture does not restore these two globals, so later tests would otherwise run with this
  // test's values.
  Qel::isNT = 0;
  Qel::rasSpeed = 100;
}

TEST(MainFrame, EnginesAreMadeByTheFrameAndGoWithIt) {
  {
    FrameRun run;
    EXPECT_NE(frame::pPaymentApplier, nullptr);
    EXPECT_NE(frame::pClaimLog, nullptr);
    EXPECT_NE(frame::pSideBarPanels, nullptr);
    EXPECT_EQ(frame::pRasSession, nullptr) << "made by a start-up step";
    EXPECT_EQ(MainFrame::instance(), run.frame());
  }
  EXPECT_EQ(frame::pPaymentApplier, nullptr);
  EXPECT_EQ(frame::pClaimLog, nullptr);
  EXPECT_EQ(frame::pSideBarPanels, nullptr);
}


namespace {

int enginesDeleted = 0;

// The destructor overrides a virtual one, so deleting the object through the frame's base-class
// pointer is still counted.
struct CountedTransfer : RasSession {
  ~CountedTransfer() override { ++enginesDeleted; }
};

struct CountedUpgrade : DatabaseUpgrade {
  ~CountedUpgrade() override { ++enginesDeleted; }
};

}  // namespace

TEST(MainFrame, TheStartUpEnginesAreDeletedWithTheFrameWhenTheyWereMade) {
  enginesDeleted = 0;
  { FrameRun run; }
  // Neither counted engine was assigned in this run, so it only shows that teardown gets by
  // without them.
  EXPECT_EQ(enginesDeleted, 0);
  {
    FrameRun run;
    // Ownership passes to the frame with these assignments; the test must not delete the objects
    // itself.
    frame::pRasSession = new CountedTransfer;
    frame::pDatabaseUpgrade = new CountedUpgrade;
  }
  EXPECT_EQ(enginesDeleted, 2);
  EXPECT_EQ(frame::pRasSession, nullptr);
  EXPECT_EQ(frame::pDatabaseUpgrade, nullptr);
}

TEST(MainFrame, PreOpeningOpensTheTenFrameViewsAtIdleTime) {
  FrameRun run("", {"/L", "/O", "$DATA"});
  MainFrame* f = run.frame();
  Vue* views[] = {&f->patientPreOpenVue, &f->claimPreOpenVue,    &f->servicePreOpenVue, &f->referPreOpenVue,
                  &f->hospitalPreOpenVue, &f->feeCodePreOpenVue, &f->diagCodePreOpenVue, &f->provincePreOpenVue,
                  &f->insurerPreOpenVue, &f->payXClaimPreOpenVue};
  // Nothing has been pumped yet, so the views must still be closed; pumpPending below lets the
  // idle steps run.
  for (Vue* v : views) EXPECT_EQ(v->pDataBaseAt(0, 0), nullptr) << "nothing opens before the idle steps";
  run.harness->pumpPending();
  for (Vue* v : views) EXPECT_NE(v->pDataBaseAt(0, 0), nullptr);
  Qel::preOpen = 0;
}

TEST(MainFrame, UpgradeDatabaseAnsweredYesRunsTheUpgradeStepAgain) {
  FrameRun run;
  MainFrame* f = run.frame();
  // Lets the start-up steps finish, so that the upgrade step is done before the command is tried.
  run.harness->pumpPending();
  ASSERT_EQ(f->startup.isDone(StartupSequence::kDatabaseUpgrade), 1);
  run.answerBoxes({Message::kCommandNo});
  f->dispatchCommand(cmd::kUpgradeDatabase);
  EXPECT_EQ(f->startup.isDone(StartupSequence::kDatabaseUpgrade), 1) << "No changes nothing";
  run.answerBoxes({Message::kCommandYes});
  f->dispatchCommand(cmd::kUpgradeDatabase);
  // The step is only marked as still to do, with idle work switched on; the test does not pump
  // again, so it has not run yet.
  EXPECT_EQ(f->startup.isDone(StartupSequence::kDatabaseUpgrade), 0);
  EXPECT_EQ(Qel::onIdle, 1);
  EXPECT_EQ(run.titles, (std::vector<std::string>{"Upgrade Database Process", "Upgrade Database Process"}));
}

TEST(MainFrame, TheTableIdsAreTheProgramsStringIdsOfTheTableNames) {
  FrameRun run;
  for (int id = 1; id <= 58; ++id) {
    EXPECT_STREQ(String(id, 1).pText(), TableLocator::tableName(id).pText()) << "table id " << id;
  }
}

// The communications station's start-up makes its communications folder
// and starts its inbox sweep; another workstation does neither, and
// neither does a station whose data path is too long for the server's
// commands (the test's temporary folder is): it says so and stays an
// ordinary workstation.
TEST(MainFrame, TheStationsStartUpMakesTheCommunicationsFolder) {
  for (const char* ini : {"[RAS]\r\nEnableServer=1\r\n", ""}) {
    SCOPED_TRACE(ini);
    FrameRun run(ini);
    const std::string ras = run.data->path("RAS");
    // Removes any folder made while the data directory was set up, so that one found later must
    // come from the step.
    kvo::test::removeTree(ras);
    MainFrame* f = run.frame();
    f->startup.runAgain(StartupSequence::kRasScheduling);
    ASSERT_FALSE(f->startup.isDone(StartupSequence::kRasScheduling));
    while (!f->startup.isDone(StartupSequence::kRasScheduling)) f->startup.runStep();
    const DWORD attributes = GetFileAttributesA(ras.c_str());
    const bool isStation = ini[0] != '\0' && f->dataPath.length() <= 12;
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing folder
    // has to be ruled out first.
    EXPECT_EQ(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY), isStation);
    EXPECT_EQ(f->inboxSweep.isRunning(), isStation ? 1 : 0);
    f->inboxSweep.stop();
  }
}
