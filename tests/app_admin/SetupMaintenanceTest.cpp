// The "SetUp" window over a small practice: the supervisor's log-on and
// password, indexing of the ticked table groups, claim archiving and
// purging, each job run to its end through the idle calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/admin/SetupWindow.h"
#include "app/documents/PasswordHash.h"
#include "app/documents/TableIndexing.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace cc = col::claim;
namespace pc = col::patient;

// The first doctor is the one logged on in SetUp and the second stands for another doctor of the
// practice. Keys are ten digits with leading zeros, and the lookups compare them as text.
constexpr const char* kDoctor = "0000000001";
constexpr const char* kOtherDoctor = "0000000002";

// Starts from tables that the tests fill themselves, with a doctor logged on at the frame. A job
// runs in steps through the idle calls, so a test clicks a button and then pumps messages until
// the window's flag for that job drops.
class SetupMaintenance : public ::testing::Test {
 protected:
  // Whether the database is logged must be known when the harness is built, so it comes in through
  // the constructor. LoggedPurge passes true.
  explicit SetupMaintenance(bool logged = false) : d(options(logged)) {}

  static DocumentHarness::Options options(bool logged) {
    DocumentHarness::Options o;
    o.logDataBase = logged;
    return o;
  }

  void SetUp() override {
    // Column 0 is the doctor's key, which archiving and purging match against the rows' doctor.
    // Column 1 is the surname.
    d.frame().doctor.setString(String(kDoctor), 0);
    d.frame().doctor.setString(String("HARTLEY"), 1);
  }

  // The window opens on the first set-up row as the program stored it, or on a blank record when
  // the table is empty.
  SetupWindow* open() {
    std::vector<Record> setup = d.rows(tbl::kSetup);
    Record initial = setup.empty() ? Record() : setup.front();
    return d.open<SetupWindow>(initial, 0);
  }

  std::set<std::string> keys(int tableId) {
    std::set<std::string> found;
    for (Record& r : d.rows(tableId)) found.insert(DocumentHarness::str(r, 0));
    return found;
  }
  std::string column(int tableId, const std::string& key, int col) {
    for (Record& r : d.rows(tableId)) {
      if (DocumentHarness::str(r, 0) == key) return DocumentHarness::str(r, col);
    }
    // The marker keeps a missing row apart from a row whose column is empty.
    return "(none)";
  }

  std::string claim(const char* key, const char* doctor, const char* patient, const char* status, const char* date) {
    // The key has to be ten characters long: key + 6 skips six of them, so 0000000011 gets the
    // claim number 0011.
    return d.addRow(tbl::kClaim, {{cc::kClaimkey, key}, {cc::kDoctor, doctor}, {cc::kPatkey, patient},
                                  {cc::kStatus, status}, {cc::kClaimdate, date}, {cc::kClaimno, key + 6}});
  }
  void patient(const char* key, const char* surname) {
    d.addRow(tbl::kPatient, {{pc::kPatkey, key}, {pc::kSurname, surname}});
  }

  // Clicks a button of the window and answers its questions, then lets the
  // job run until its closing message was answered.
  void runJob(SetupWindow* w, Window* button, const int* running) {
    // Yes is for the question before the job and OK for the message at its end. Both are queued
    // before the click, which may already bring up the first box.
    d.answer(Message::kAnswerYes);
    d.answer(Message::kAnswerOk);
    d.click(button);
    // The flag is passed as a pointer so that each round reads its present value. The queue must
    // be empty too, because the flag alone does not show that the closing message was answered.
    // The wait gives up at 20000.
    ASSERT_TRUE(d.gui().pumpUntil([&] { return !*running && d.answersLeft() == 0; }, 20000));
    // This runs after purging as well as archiving, so neither job may leave the archive button
    // disabled.
    EXPECT_TRUE(w->archiveButton->isWindowEnabled());
  }

  DocumentHarness d;
};

TEST_F(SetupMaintenance, ArchivingTakesTheDoctorsReconciledClaimsUpToTheEndingDate) {
  // Claim 11 lies before the ending date, 12 on it and 13 a day after. Claim 14 has status C and
  // not E, and 15 belongs to the other doctor. Just 11 and 12 may change to A.
  claim("0000000011", kDoctor, "0000000101", "E", "20240101");
  claim("0000000012", kDoctor, "0000000101", "E", "20240301");
  claim("0000000013", kDoctor, "0000000101", "E", "20240302");
  claim("0000000014", kDoctor, "0000000101", "C", "20240101");
  claim("0000000015", kOtherDoctor, "0000000101", "E", "20240101");
  SetupWindow* w = open();
  EXPECT_FALSE(w->purgeBoxes[SetupWindow::kArchivedClaims]->isWindowEnabled());
  // The ending date counts as included: claim 12 has this very date and must be archived.
  w->archiveDate->setWindowLong(DocumentHarness::day(2024, 3, 1));
  runJob(w, w->archiveButton, &w->isArchiving);
  EXPECT_EQ(d.boxes.back().text, "Archiving complete");
  const struct {
    const char* key;
    const char* status;
  } expected[] = {{"0000000011", "A"}, {"0000000012", "A"}, {"0000000013", "E"}, {"0000000014", "C"},
                  {"0000000015", "E"}};
  for (const auto& e : expected) EXPECT_EQ(column(tbl::kClaim, e.key, cc::kStatus), e.status) << e.key;

  // The second run has the same doctor and date. Claims 11 and 12 are at A by now and no other
  // claim qualifies, so it finds nothing.
  runJob(w, w->archiveButton, &w->isArchiving);
  EXPECT_EQ(d.boxes.back().text, "No records archived");
}

TEST_F(SetupMaintenance, ArchivingWithoutALoggedOnDoctorStartsNothing) {
  // SetUp logs a doctor on, so a blank record takes the doctor away again.
  d.frame().doctor = Record();
  SetupWindow* w = open();
  d.answer(Message::kAnswerOk);
  d.click(w->archiveButton);
  d.gui().pumpPending();
  EXPECT_EQ(d.boxes.back().text, "No Doctor is logged on");
  // The flag must be down after the message. Otherwise the idle calls would go on with a job that
  // has no doctor.
  EXPECT_FALSE(w->isArchiving);
}

TEST_F(SetupMaintenance, PurgingDeletesWhatTheGroupsSelectAndNoPatientSomethingRefersTo) {
  // With 1 March as the ending date, claim 21 is purged. Claim 22 is dated a month later and claim
  // 23 belongs to the other doctor, so both stay and keep their patients.
  claim("0000000021", kDoctor, "0000000101", "A", "20240101");
  claim("0000000022", kDoctor, "0000000101", "A", "20240401");
  claim("0000000023", kOtherDoctor, "0000000102", "A", "20240101");
  // Services go with their claim: 31 and 32 belong to claim 21 and are deleted, while 33 belongs
  // to claim 22 and stays.
  d.addRow(tbl::kService, {{col::service::kItemkey, "0000000031"}, {col::service::kClaimkey, "0000000021"}});
  d.addRow(tbl::kService, {{col::service::kItemkey, "0000000032"}, {col::service::kClaimkey, "0000000021"}});
  d.addRow(tbl::kService, {{col::service::kItemkey, "0000000033"}, {col::service::kClaimkey, "0000000022"}});
  // This row is referred to by requisition 51 alone, so it has to go when that requisition does.
  d.addRow(tbl::kLabreqxr, {{col::labreqxr::kKey, "0000000041"}});
  d.addRow(tbl::kLabreq, {{col::labreq::kKey, "0000000051"}, {col::labreq::kPatient, "0000000103"},
                          {col::labreq::kXref, "0000000041"}, {col::labreq::kDate, "20240201"},
                          {col::labreq::kReqno, "R51"}});
  // Requisition 52 is dated after the ending date and stays. It is the one thing that keeps
  // patient 103.
  d.addRow(tbl::kLabreq, {{col::labreq::kKey, "0000000052"}, {col::labreq::kPatient, "0000000103"},
                          {col::labreq::kDate, "20240501"}, {col::labreq::kReqno, "R52"}});
  // The row hangs on requisition 51 through its key, not through a date of its own, and must go
  // with it.
  d.addRow(tbl::kLabreqte, {{col::labreqte::kKey, "0000000061"}, {col::labreqte::kReqkey, "0000000051"}});
  // The report is dated on the ending date itself and is deleted, so the date is included here as
  // in archiving.
  d.addRow(tbl::kLabrepor, {{col::labrepor::kKey, "0000000071"}, {col::labrepor::kPatient, "0000000104"},
                            {col::labrepor::kDate, "20240301"}, {col::labrepor::kReportno, "P71"}});
  // The two visits differ in their doctor alone. Visit 81 goes, and 82 stays and keeps patient
  // 105.
  d.addRow(tbl::kVisit, {{col::visit::kKey, "0000000081"}, {col::visit::kDoctor, kDoctor},
                         {col::visit::kPatient, "0000000105"}, {col::visit::kDate, "20240101"}});
  d.addRow(tbl::kVisit, {{col::visit::kKey, "0000000082"}, {col::visit::kDoctor, kOtherDoctor},
                         {col::visit::kPatient, "0000000105"}, {col::visit::kDate, "20240101"}});
  // The appointment has no date here. It stays out of the purge and is the reason why patient 106
  // remains.
  d.addRow(tbl::kSchedule, {{col::schedule::kKey, "0000000091"}, {col::schedule::kPatient, "0000000106"}});
  patient("0000000101", "ABBOTT");  // keeps a claim after the ending date
  patient("0000000102", "BARNES");  // another doctor's archived claim stays
  patient("0000000103", "CHEN");    // a requisition after the ending date
  patient("0000000104", "DIAZ");    // only a report, which goes
  patient("0000000105", "EVANS");   // another doctor's visit stays
  patient("0000000106", "FOSTER");  // an appointment
  patient("0000000107", "GRANT");   // nothing at all
  SetupWindow* w = open();
  // With the boxes ticked together, patients have to be judged after the other groups. Patient 104
  // can go just because report 71 went in the same run.
  for (Window* box : w->purgeBoxes) box->setCheck(1, 0);
  w->purgeDate->setWindowLong(DocumentHarness::day(2024, 3, 1));
  runJob(w, w->purgeButton, &w->isPurging);
  EXPECT_EQ(d.boxes.back().text, "Purging complete");

  EXPECT_EQ(keys(tbl::kClaim), (std::set<std::string>{"0000000022", "0000000023"}));
  EXPECT_EQ(keys(tbl::kService), (std::set<std::string>{"0000000033"}));
  EXPECT_EQ(keys(tbl::kLabreq), (std::set<std::string>{"0000000052"}));
  EXPECT_TRUE(keys(tbl::kLabreqte).empty());
  EXPECT_TRUE(keys(tbl::kLabreqxr).empty());
  EXPECT_TRUE(keys(tbl::kLabrepor).empty());
  EXPECT_EQ(keys(tbl::kVisit), (std::set<std::string>{"0000000082"}));
  // Patients 104 and 107 are gone. The other five still have a claim, a requisition, a visit or an
  // appointment that refers to them.
  EXPECT_EQ(keys(tbl::kPatient), (std::set<std::string>{"0000000101", "0000000102", "0000000103", "0000000105",
                                                        "0000000106"}));
}

TEST_F(SetupMaintenance, PurgingWithNoBoxTickedPurgesNothing) {
  // Nothing refers to this patient, so a ticked patient box would delete the row. That it stays
  // shows that the unticked box is respected.
  patient("0000000107", "GRANT");
  SetupWindow* w = open();
  runJob(w, w->purgeButton, &w->isPurging);
  EXPECT_EQ(d.boxes.back().text, "No records purged");
  EXPECT_EQ(keys(tbl::kPatient).size(), 1u);
}

// The same fixture with database logging switched on, for tests that read LOG\LOG.TXT after a save
// or a purge.
class LoggedPurge : public SetupMaintenance {
 protected:
  LoggedPurge() : SetupMaintenance(true) {}
};

TEST_F(LoggedPurge, SavingTheSetUpWindowLeavesItsLineWithThePasswordMasked) {
  SetupWindow* w = open();
  d.answer(Message::kAnswerYes);
  // The password is asked for twice and both entries must agree, so the same answer is queued two
  // times after the Yes.
  for (int i = 0; i < 2; ++i) {
    d.gui().answerModal([](Window* box) {
      auto* m = dynamic_cast<Message*>(box);
      if (m && m->pWinAnswer1) m->pWinAnswer1->setWindowText("secret1");
      PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(Message::kCommandOk, 0), 0);
    });
  }
  d.click(w->passwordButton);
  d.gui().pumpPending();
  d.press(w, Dialog::kSave);
  d.gui().pumpPending();
  ASSERT_EQ(d.answersLeft(), 0);
  // The log is read from disk, so pending writes are flushed and the messages pumped before the
  // file is opened.
  Vue::flush();
  for (int i = 0; i < 10; ++i) d.gui().pumpPending();
  std::ifstream in(d.dataDirectory() + "LOG\\LOG.TXT", std::ios::binary);
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find(" Write  SETUP    "), std::string::npos) << log.str();
  EXPECT_EQ(log.str().find("$p2$"), std::string::npos) << "the password column is masked";
}

TEST_F(LoggedPurge, EveryPurgedRowIsInTheDatabaseLog) {
  patient("0000000107", "GRANT");
  patient("0000000108", "HOLMES");
  SetupWindow* w = open();
  // The patient group alone is enough here, as nothing refers to either patient and no date
  // decides about them.
  w->purgeBoxes[SetupWindow::kPatientGroup]->setCheck(1, 0);
  runJob(w, w->purgeButton, &w->isPurging);
  EXPECT_TRUE(keys(tbl::kPatient).empty());
  w->pDialog()->close();
  d.gui().pumpPending();
  Vue::flush();
  std::ifstream in(d.dataDirectory() + "LOG\\LOG.TXT", std::ios::binary);
  std::stringstream log;
  log << in.rdbuf();
  for (const char* key : {"0000000107", "0000000108"}) EXPECT_NE(log.str().find(key), std::string::npos) << key;
  // The key tells a reader of the log which row went, while the surname must not appear in it.
  for (const char* surname : {"GRANT", "HOLMES"}) EXPECT_EQ(log.str().find(surname), std::string::npos) << "masked";
}

TEST_F(SetupMaintenance, ClosingWhileAJobRunsOrIsArmedAsksAndYesKeepsTheWindow) {
  SetupWindow* w = open();
  const struct {
    // A pointer to member lets one loop raise each of the three flags by hand, so the question can
    // be tested without starting a real job.
    int SetupWindow::* flag;
    const char* title;
    const char* text;
  } cases[] = {{&SetupWindow::isArchiving, "Archiving in Progress", "Continue the archiving?"},
               {&SetupWindow::isPurging, "Purging in Progress", "Continue the purging?"},
               {&SetupWindow::onScheduledIndexing, "Indexing Scheduled", "Continue the scheduled indexing?"}};
  for (const auto& c : cases) {
    w->*c.flag = 1;
    for (int answer : {Message::kAnswerYes, Message::kAnswerNo}) {
      d.answer(answer);
      // handled is the answer to the closing request: 1 holds the window open and 0 lets it close.
      // A fresh event starts at 0, so a 1 can come from okClose alone.
      Event question(0, 0, 0);
      w->okClose(question);
      EXPECT_EQ(question.handled, answer == Message::kAnswerYes ? 1 : 0) << c.title;
      EXPECT_EQ(d.boxes.back().title, c.title);
      EXPECT_EQ(d.boxes.back().text, c.text);
    }
    // The flag is lowered before the next case. Left up, it could bring up its own question in
    // place of the one being tested.
    w->*c.flag = 0;
  }
  const std::size_t asked = d.boxes.size();
  Event question(0, 0, 0);
  w->okClose(question);
  EXPECT_EQ(question.handled, 0);
  EXPECT_EQ(d.boxes.size(), asked) << "without a job nothing is asked";
}

TEST_F(SetupMaintenance, IndexingTheTickedGroupsAtOnce) {
  // One row in the report dump is enough to show at the end that indexing the reports group clears
  // that table.
  d.addRow(tbl::kRptdump, {{0, "0000000001"}});
  SetupWindow* w = open();
  // The time counts in seconds from midnight, so 1 is just after midnight and already past. The
  // click therefore indexes at once and does not arm a later run.
  w->indexTime->setWindowLong(1);
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  d.click(w->indexButton);
  d.gui().pumpPending();
  EXPECT_EQ(d.boxes.back().text, "No files selected") << "nothing ticked";

  // Groups 3 and 9 are ticked without the button, so the call below gives their count directly.
  // They stay ticked when group 10 joins them.
  w->indexGroupBoxes[3]->setCheck(1, 0);
  w->indexGroupBoxes[9]->setCheck(1, 0);
  EXPECT_EQ(tableindexing::indexTableGroups(0, nullptr, 0, w), 0) << "the prescription groups hold no tables";
  w->indexGroupBoxes[10]->setCheck(1, 0);
  // The queue was used up by the first click, so the question and the closing message need new
  // answers.
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  d.click(w->indexButton);
  d.gui().pumpPending();
  EXPECT_EQ(d.boxes.back().text, "Indexing complete");
  EXPECT_TRUE(keys(tbl::kRptdump).empty()) << "indexing the reports empties the report dump";
}

TEST_F(SetupMaintenance, AnUnchangedWindowClosesWithoutAQuestion) {
  SetupWindow* w = open();
  d.press(w, Dialog::kCancel);
  d.gui().pumpPending();
  EXPECT_FALSE(d.isOpen(w));
  EXPECT_TRUE(d.boxes.empty());
}

TEST_F(SetupMaintenance, ATimeLaterTodayArmsTheIndexingAndClosingAsks) {
  SetupWindow* w = open();
  // 23 * 3600 + 59 * 60 is 86340 seconds, or 23:59. That is later than the present time unless the
  // test runs in the last minute of the day.
  w->indexTime->setWindowLong(23 * 3600L + 59 * 60);
  w->indexGroupBoxes[0]->setCheck(1, 0);
  d.click(w->indexButton);
  d.gui().pumpPending();
  // Arming shows no box, so no answer is queued for it. The button and the time are disabled,
  // which keeps the armed time from being changed.
  EXPECT_TRUE(w->onScheduledIndexing);
  EXPECT_FALSE(w->indexButton->isWindowEnabled());
  EXPECT_FALSE(w->indexTime->isWindowEnabled());
  d.answer(Message::kAnswerNo);
  d.press(w, Dialog::kCancel);
  d.gui().pumpPending();
  ASSERT_FALSE(d.boxes.empty());
  EXPECT_EQ(d.boxes.back().title, "Indexing Scheduled");
  EXPECT_FALSE(d.isOpen(w)) << "No lets the window close, which cancels the run";
}

TEST_F(SetupMaintenance, TheNewPasswordIsStoredHashedOnlyWhenTheWindowIsSaved) {
  SetupWindow* w = open();
  // The set-up has no supervisor's password yet, so the log-on goes through without a box.
  d.click(w->logOnButton);
  d.gui().pumpPending();
  EXPECT_TRUE(d.boxes.empty()) << "a blank password is accepted without a question";

  // Each typed entry is also written into d.boxes, which keeps the order of typed answers and
  // shown messages in one list.
  auto answerWith = [this](const char* text) {
    d.gui().answerModal([this, text](Window* box) {
      auto* m = dynamic_cast<Message*>(box);
      ASSERT_NE(m, nullptr);
      d.boxes.push_back({"(typed)", text});
      if (m->pWinAnswer1) m->pWinAnswer1->setWindowText(text);
      PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(Message::kCommandOk, 0), 0);
    });
  };
  // The first attempt types two different passwords. It needs a fourth answer, the OK for the
  // rejection, while the matching attempt below ends after three.
  d.answer(Message::kAnswerYes);
  answerWith("secret1");
  answerWith("secret2");
  d.answer(Message::kAnswerOk);
  d.click(w->passwordButton);
  d.gui().pumpPending();
  EXPECT_EQ(d.boxes.back().text, "REJECTED: Re-entered password invalid");
  // The rejected attempt must leave the field empty, or the next save would store something from
  // it.
  EXPECT_EQ(std::string(w->passwordEdit->getWindowText().pText()), "");

  d.answer(Message::kAnswerYes);
  answerWith("secret1");
  answerWith("secret1");
  d.click(w->passwordButton);
  d.gui().pumpPending();
  EXPECT_EQ(d.answersLeft(), 0);
  // The field holds the hash and not the typed text, so the password can be tested just through
  // check().
  const String stored = w->passwordEdit->getWindowText();
  int oldForm = 0;
  EXPECT_TRUE(PasswordHash::isHashed(stored));
  EXPECT_TRUE(PasswordHash::check(String("secret1"), stored, oldForm));
  // The hash waits in the window's field until the save, so giving up the window at this point
  // would leave the old password in force.
  EXPECT_EQ(d.rows(tbl::kSetup).front().getString(col::setup::kSupervpass).length(), 0u) << "not before the save";
  d.press(w, Dialog::kSave);
  d.gui().pumpPending();
  EXPECT_EQ(d.answersLeft(), 0);
  Record saved = d.rows(tbl::kSetup).front();
  String written = saved.getString(col::setup::kSupervpass);
  // The column is scrambled on top of the hash. crypt(1) takes that layer off first, as check()
  // needs the hash itself.
  written.crypt(1);
  EXPECT_TRUE(PasswordHash::check(String("secret1"), written, oldForm)) << "scrambled, as the guards read it";
}

}  // namespace
