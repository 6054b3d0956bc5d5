/*
 * Checks what the frame asks and does before it closes, and the index-all command whose questions
 * the close can also raise. Answers are queued with answerBoxes before the action, run.titles then
 * holds the boxes that came up, and okClose returns 1 when the frame may close. In most places a
 * stub takes the place of the frame's re-index, so that only the questions and the stored date are
 * at stake; one test lets the real re-index run on the PATIENT table. The stub's counter and
 * result are shared globals, so a test sets them before it acts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/accounts/PaymentApplier.h"
#include "app/claims/ClaimLayout.h"
#include "app/comms/RasSession.h"
#include "app/documents/TableViews.h"
#include "app/shell/FrameState.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Vue.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_shell/FrameFixture.h"

using kvo::test::FrameRun;

namespace {

// Sets apart the station that is offered the weekly re-index; the case with an empty KVO.INI gets
// no offer.
const char* const kCommStation = "[RAS]\r\nEnableServer=1\r\n";
constexpr int kOk = Message::kCommandOk;
constexpr int kYes = Message::kCommandYes;
constexpr int kNo = Message::kCommandNo;

// Day numbers are plain counts, so today() - 7 is the date one week back.
long today() {
  Date d;
  d.today();
  return d.dayNumber;
}

// Installs a transfer engine with the flags for the run of one test.
struct Transfer {
  // The session goes into the global frame::pRasSession and is not deleted here. The flag
  // inProgress is stored as connected, so a transfer in progress means a session that is connected
  // and no longer dialling.
  Transfer(int dialling, int inProgress) {
    frame::pRasSession = new RasSession;
    frame::pRasSession->dialling = dialling;
    frame::pRasSession->connected = inProgress;
  }
};

int reindexed = 0;
int reindexAnswer = 1;
// Stands in for reindexTableGroups: it counts the call, touches no table and returns the result
// the test chose, 1 for a re-index that finished and 0 for one that did not.
int reindexStub(MainFrame&) {
  ++reindexed;
  return reindexAnswer;
}

// The surnames of the frame's PATIENT rows, in the table's order.
std::vector<std::string> surnames() {
  Vue patients;
  List links(1);
  tableviews::addLink(links, col::patient::kPatkey, 0x88, col::patient::kPatkey, 0);
  tableviews::addLink(links, col::patient::kSurname, 0x8, col::patient::kSurname, 0);
  tableviews::openView(patients, links, {tbl::kPatient}, 0);
  std::vector<std::string> names;
  // A blank first row means an empty table, and the loop is then skipped.
  for (Record row = patients.goBeg(); !row.isBlank();) {
    String name = row.getString(col::patient::kSurname);
    name.trim();
    names.emplace_back(name.pText());
    // goOffSet takes n by reference and leaves in it how many rows it really moved. Anything other
    // than 1 means there was no next row, so n is set afresh on each round and checked before the
    // row is used.
    int n = 1;
    row = patients.goOffSet(row, n, 0);
    if (n != 1) break;
  }
  return names;
}

}  // namespace

// The rows also fix the order of the checks: a report hides the other two reasons, as {1, 1, 1}
// shows one box about the report, and dialling hides a transfer. Only a transfer on its own leaves
// a choice, where Yes keeps the frame open and No lets it close.
TEST(Shutdown, RefusedWhileAReportRunsOrACallIsPlaced) {
  const struct {
    int report;
    int dialling;
    int inProgress;
    std::vector<int> answers;
    std::vector<std::string> titles;
    int mayClose;
  } cases[] = {
      {0, 0, 0, {}, {}, 1},
      {1, 0, 0, {kOk}, {"Report in Progress"}, 0},
      {1, 1, 1, {kOk}, {"Report in Progress"}, 0},
      {0, 1, 0, {kOk}, {"Dialing Remote Communication"}, 0},
      {0, 1, 1, {kOk}, {"Dialing Remote Communication"}, 0},
      {0, 0, 1, {kYes}, {"Remote Communication in Progress"}, 0},
      {0, 0, 1, {kNo}, {"Remote Communication in Progress"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("report " + std::to_string(c.report) + " dialling " + std::to_string(c.dialling) + " transfer " +
                 std::to_string(c.inProgress));
    FrameRun run;
    Transfer transfer(c.dialling, c.inProgress);
    run.frame()->reports.running = c.report;
    run.answerBoxes(c.answers);
    EXPECT_EQ(run.frame()->okClose(), c.mayClose);
    EXPECT_EQ(run.titles, c.titles);
    // An answer left over would mean that an expected box never came.
    EXPECT_EQ(run.harness->modalAnswersLeft(), 0);
    // The reasons for refusing are cleared before this case's frame is taken down.
    run.frame()->reports.running = 0;
    frame::pRasSession->dialling = frame::pRasSession->connected = 0;
  }
}

// The offer needs the communications station, no /I argument and an age of at least seven days: 6
// days bring no box, 7 days do. Two questions follow each other, the offer and then the
// confirmation, and a No to either leaves the tables alone. The reminder about backups comes only
// after a re-index that returned 1.
TEST(Shutdown, WeeklyReindexOfferOnTheCommunicationsStation) {
  const struct {
    const char* ini;
    const char* noIndexAll;
    long daysSinceLast;
    int reindexResult;
    std::vector<int> answers;
    std::vector<std::string> titles;
    int reindexCalls;
    bool dateMoves;
  } cases[] = {
      {"", "", 30, 1, {}, {}, 0, false},
      {kCommStation, "/I", 30, 1, {}, {}, 0, false},
      {kCommStation, "", 6, 1, {}, {}, 0, false},
      {kCommStation, "", 7, 1, {kNo}, {"Indexing Every Week Is Good"}, 0, false},
      {kCommStation, "", 7, 1, {kYes, kNo}, {"Indexing Every Week Is Good", "Indexing"}, 0, false},
      {kCommStation, "", 7, 1, {kYes, kYes, kOk},
       {"Indexing Every Week Is Good", "Indexing", "Backups Are Your Responsibility"}, 1, true},
      {kCommStation, "", 7, 0, {kYes, kYes}, {"Indexing Every Week Is Good", "Indexing"}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + c.noIndexAll + " days " + std::to_string(c.daysSinceLast) + " reindex " +
                 std::to_string(c.reindexResult) + " answers " + std::to_string(c.answers.size()));
    std::vector<std::string> arguments = {"/L"};
    // A case without /I adds no argument at all, rather than an empty one.
    if (*c.noIndexAll) arguments.push_back(c.noIndexAll);
    arguments.push_back("$DATA");
    FrameRun run(c.ini, arguments);
    MainFrame* f = run.frame();
    const long last = today() - c.daysSinceLast;
    // Written through the settings before the close, so that the age okClose finds is exactly the
    // one in the row.
    f->settings.writeFlag(SiteSettings::kLastIndex, last);
    f->reindexTableGroups = reindexStub;
    reindexed = 0;
    reindexAnswer = c.reindexResult;
    run.answerBoxes(c.answers);
    EXPECT_EQ(f->okClose(), 1) << "declining never stops the close";
    EXPECT_EQ(run.titles, c.titles);
    EXPECT_EQ(reindexed, c.reindexCalls);
    // A reload is requested first, so that the check below is made on the stored record and not on
    // values loaded earlier.
    f->settings.requestReload();
    f->settings.loadSetup();
    EXPECT_EQ(f->settings.setupRecord.getLong(SiteSettings::kLastIndex), c.dateMoves ? today() : last)
        << "the stored date moves only after a re-index that finished";
    // This is a static of Qel and outlives the FrameRun; left set, the /I of one case would
    // suppress the offer in the following ones.
    Qel::noIndexAll = 0;
  }
}

TEST(Shutdown, IndexAllWritesTheDateOnlyAfterARe_IndexThatFinished) {
  for (int result : {1, 0}) {
    SCOPED_TRACE(result);
    FrameRun run;
    MainFrame* f = run.frame();
    // Three days are too few for the weekly offer, and no communications station is set up either:
    // the command is bound by neither condition.
    const long last = today() - 3;
    f->settings.writeFlag(SiteSettings::kLastIndex, last);
    f->reindexTableGroups = reindexStub;
    reindexed = 0;
    reindexAnswer = result;
    // A finished re-index brings a second box, the reminder, which needs its own answer; a failed
    // one stops after the confirmation.
    run.answerBoxes(result ? std::vector<int>{kYes, kOk} : std::vector<int>{kYes});
    kvo::test::GuiHarness::command(run.harness->applicWindow(), 128);
    run.harness->pumpPending();
    EXPECT_EQ(reindexed, 1);
    const std::vector<std::string> titles =
        result ? std::vector<std::string>{"Indexing", "Backups Are Your Responsibility"}
               : std::vector<std::string>{"Indexing"};
    EXPECT_EQ(run.titles, titles);
    f->settings.requestReload();
    f->settings.loadSetup();
    EXPECT_EQ(f->settings.setupRecord.getLong(SiteSettings::kLastIndex), result ? today() : last);
  }
}

// The frame keeps its own reindexTableGroups here, so the tables are really rebuilt.
TEST(Shutdown, IndexAllRe_IndexesEveryTableOfTheDataDirectory) {
  FrameRun run;
  MainFrame* f = run.frame();
  const long last = today() - 10;
  f->settings.writeFlag(SiteSettings::kLastIndex, last);
  {
    Vue patients;
    List links(1);
    tableviews::addLink(links, col::patient::kPatkey, 0x88, col::patient::kPatkey, 0);
    tableviews::addLink(links, col::patient::kSurname, 0x8, col::patient::kSurname, 0);
    tableviews::openView(patients, links, {tbl::kPatient}, 0);
    // The row without a surname is the probe. It is there before the command and gone after it,
    // which shows that the table itself was worked on and not merely that the boxes came up.
    for (const char* surname : {"MARTIN", ""}) {
      Record row;
      row.setString(String(surname), col::patient::kSurname);
      String key;
      patients.write(row, key);
      ASSERT_EQ(patients.writeCode(), vcOk) << surname;
    }
  }
  // Read back before the command, so that the later absence of the blank row can be put down to
  // the re-index. Both the writing view and the one in surnames are local and gone by the time the
  // tables are rebuilt.
  ASSERT_EQ(surnames(), (std::vector<std::string>{"MARTIN", ""}));
  run.answerBoxes({kYes, kOk});
  kvo::test::GuiHarness::command(run.harness->applicWindow(), 128);
  run.harness->pumpPending();
  EXPECT_EQ(run.titles, (std::vector<std::string>{"Indexing", "Backups Are Your Responsibility"}));
  f->settings.requestReload();
  f->settings.loadSetup();
  EXPECT_EQ(f->settings.setupRecord.getLong(SiteSettings::kLastIndex), today());
  EXPECT_EQ(surnames(), std::vector<std::string>{"MARTIN"}) << "the patient without a surname is gone";
}

// The single title shows that No at the confirmation ends the command before the re-index and the
// reminder.
TEST(Shutdown, IndexAllAnsweredNoChangesNothing) {
  FrameRun run;
  MainFrame* f = run.frame();
  f->reindexTableGroups = reindexStub;
  reindexed = 0;
  run.answerBoxes({kNo});
  kvo::test::GuiHarness::command(run.harness->applicWindow(), 128);
  run.harness->pumpPending();
  EXPECT_EQ(reindexed, 0);
  EXPECT_EQ(run.titles, std::vector<std::string>{"Indexing"});
}

TEST(Shutdown, QueuedPaymentWorkIsAppliedAlsoWhenTheCloseIsRefused) {
  FrameRun run;
  ASSERT_NE(frame::pPaymentApplier, nullptr);
  Record claim;
  claim.setString(String("1"), claimrec::kClaimKey);
  claim.setLong(payprogram::kPrivate, claimrec::kPayProgram);
  claim.setString(String("111111"), claimrec::kDoctorProvider);
  claim.setString(String("P1"), claimrec::kClaimPatient);
  claim.setString(String("9999999999"), claimrec::kPayer);
  claim.setString(String("P1"), claimrec::kAccount);
  Record none;
  frame::pPaymentApplier->queueClaimChange(none, claim);
  ASSERT_EQ(frame::pPaymentApplier->queuedChanges(), 1);
  // A running report makes okClose refuse; the queue has to be empty afterwards all the same, so
  // applying the payments cannot depend on the close being allowed.
  run.frame()->reports.running = 1;
  run.answerBoxes({kOk});
  EXPECT_EQ(run.frame()->okClose(), 0);
  EXPECT_EQ(frame::pPaymentApplier->queuedChanges(), 0);
  run.frame()->reports.running = 0;
}
