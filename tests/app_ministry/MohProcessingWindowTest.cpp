// The M.O.H. Batch window through the document harness: the selection rules,
// the diskette controls, a whole run over the demo practice (files, journal
// rows, the claims' new status) and the close guard while it runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/documents/SetupLayout.h"
#include "app/ministry/MohProcessingWindow.h"
#include "framework/core/Qel.h"
#include "framework/ui/Box.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/ClaimFileRules.h"
#include "tests/harness/TempFolder.h"

using kvo::test::DocumentHarness;

namespace {

// Cuts the claim table's path just after its last separator and keeps that separator, so callers
// append "REP\\" or "RAS\\" directly. A path without a separator gives an empty string, because
// npos + 1 wraps to 0.
std::string dataFolder(DocumentHarness& d) {
  std::string path = d.tablePath(tbl::kClaim);
  return path.substr(0, path.find_last_of("\\/") + 1);
}

// Bare names of the plain files in a folder; subfolders are skipped. A folder that doesn't exist
// gives an empty list, so a doctor without an outbox simply adds nothing to the caller's count.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}

// Binary mode matters here: in text mode Windows would turn CR LF into LF and stop at the 0x1A end
// byte, and the size checks on claim files would fail. A file that can't be opened reads as an
// empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Answers the next message box by closing it, noting its title and the
// longest text among its controls (the message line).
void noteNextBox(DocumentHarness& d, std::vector<std::pair<std::string, std::string>>& seen) {
  // One call answers one box, so a test that expects several queues several. The list is captured
  // by reference and must still exist when the box opens.
  d.gui().answerModal([&seen](Window* box) {
    char title[256] = {};
    GetWindowTextA(box->hwnd(), title, sizeof title);
    std::string line;
    for (Window* child : Box::windowsOf(box->childList())) {
      const std::string text = child->getWindowText().pText();
      // The message is taken to be longer than any button caption. Of equally long texts the first
      // one stays.
      if (text.size() > line.size()) line = text;
    }
    seen.emplace_back(title, line);
    // Posted, not sent: the close is handled after this callback has returned, so the box isn't
    // closed while its controls are being read.
    PostMessageA(box->hwnd(), WM_CLOSE, 0, 0);
  });
}

// Steps the window's engine by its timer and the idle loop until the
// window closed itself or the run stopped.
bool runWindow(DocumentHarness& d, MohProcessingWindow* w) {
  for (int i = 0; i < 5000; ++i) {
    // isOpen comes first so that engine() is never called on a window that has already closed
    // itself. A run that never started also returns true here at once.
    if (!d.isOpen(w) || !w->engine().isRunning()) return true;
    d.gui().advanceClock(100);
    d.gui().pumpPending();
  }
  // Still running after 5000 steps counts as hung; callers assert on the result instead of looping
  // forever.
  return false;
}

TEST(MohProcessingWindow, SelectionRules) {
  DocumentHarness d;
  // Two doctors are needed: Select All must choose more than one, or the remittance rule of "one &
  // only one doctor" would not be broken by it.
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"}, {col::doctor::kGroupno, "1234"},
                          {col::doctor::kProvider, "012345"}});
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "OKAFOR"}, {col::doctor::kGroupno, "0000"},
                          {col::doctor::kProvider, "023456"}});
  Record blank;
  auto* w = d.open<MohProcessingWindow>(blank, 0);
  // The rows share one window, so each starts from the boxes the row before left behind. The rows
  // cover both actions at once, a remittance with two doctors and with none, billing without
  // doctors, billing with no claim kind and with both kinds, and no action at all.
  struct Case {
    bool bill, ra, completed, rebill, allDoctors;
    const char* expected;
  } cases[] = {
      {true, true, true, false, true, "ERROR: Do not select both Bill Claims & Process RA."},
      {false, true, false, false, true, "ERROR: Select one & only one doctor at a time."},
      {false, true, false, false, false, "ERROR: Select one & only one doctor at a time."},
      {true, false, true, false, false, "ERROR: Select one or more doctor(s)."},
      {true, false, false, false, true, "ERROR: Select one & only one billing types."},
      {true, false, true, true, true, "ERROR: Select one & only one billing types."},
      {false, false, false, false, true, "ERROR: Select either Bill Claim or Process RA."},
  };
  // A click toggles a check box, so it is clicked only when its state differs from the one wanted.
  // Clicking, rather than setting the check, also runs the window's own handling of the choice.
  auto set = [&](Window* box, bool on) {
    if ((box->getCheck() != 0) != on) d.click(box);
  };
  for (const Case& k : cases) {
    set(w->billClaimsBox, k.bill);
    set(w->processRaBox, k.ra);
    // The claim kind boxes are touched only while billing is chosen; completedBox, for one, starts
    // out disabled. In the rows without billing, the false values for completed and rebill are
    // therefore not applied.
    if (k.bill) {
      set(w->completedBox, k.completed);
      set(w->rebillBox, k.rebill);
    }
    d.click(k.allDoctors ? w->selectAllButton : w->clearAllButton);
    EXPECT_EQ(w->selectedDoctors().size(), k.allDoctors ? 2u : 0u);
    std::vector<std::pair<std::string, std::string>> seen;
    // The answer must be queued before Start is clicked, since the refusal box opens during that
    // click.
    noteNextBox(d, seen);
    d.click(w->startButton);
    // Asserted, not expected, because the next lines read seen[0].
    ASSERT_EQ(seen.size(), 1u) << k.expected;
    EXPECT_EQ(seen[0].first, "Improper Selection");
    EXPECT_EQ(seen[0].second, k.expected);
    EXPECT_FALSE(w->engine().isRunning());
  }
}

// A run starts only over tables re-indexed today: otherwise the window asks,
// and only a re-index that finished lets the run go on. /J never asks.
TEST(MohProcessingWindow, StartsOnlyOverTablesReIndexedToday) {
  constexpr int kYes = Message::kAnswerYes;
  constexpr int kNo = Message::kAnswerNo;
  const struct Case {
    // How far the stored day of the last re-index is moved back; 0 leaves it at today.
    long daysSinceIndexing;
    bool noIndexProcess;
    int supervisor;
    // Replies to the questions, in the order they are asked. The closing "aborted" box of a
    // refused run is not listed here but does appear in the titles.
    std::vector<int> answers;
    std::vector<std::string> titles;
    bool reindexed;
  } cases[] = {
      {0, false, 1, {}, {}, false},
      {1, true, 1, {}, {}, false},
      {1, false, 1, {kNo}, {"Indexing Required", "Indexing Required"}, false},
      {1, false, 0, {kYes}, {"Indexing Required", "Indexing Required"}, false},
      {9, false, 1, {kYes, kNo}, {"Indexing Required", "Indexing", "Indexing Required"}, false},
      {1, false, 1, {kYes, kYes}, {"Indexing Required", "Indexing"}, true},
  };
  // Each row gets its own harness, because a re-index deletes rows and rewrites the stored day,
  // which would spoil the next row's starting point.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.daysSinceIndexing) + " days, answers " + std::to_string(c.answers.size()));
    DocumentHarness d;
    d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"}, {col::doctor::kGroupno, "0000"},
                            {col::doctor::kProvider, "012345"}});
    d.addRow(tbl::kPatient, {{col::patient::kSurname, "MARTIN"}});
    // The patient without a surname and the report dump row below are there to be removed: their
    // absence afterwards shows that the re-index really worked on the tables.
    d.addRow(tbl::kPatient, {{col::patient::kSurname, ""}});
    d.addRow(tbl::kRptdump, {});
    // The day the harness has stored is taken as today. It is kept so that the end of the row can
    // check that a finished re-index wrote it back.
    const long today = d.frame().setup.getLong(SetupLayout::kLastIndex);
    d.frame().setup.setLong(today - c.daysSinceIndexing, SetupLayout::kLastIndex);
    d.frame().supervisorAnswer = c.supervisor;
    Qel::noIndexProcess = c.noIndexProcess ? 1 : 0;
    Record blank;
    auto* w = d.open<MohProcessingWindow>(blank, 0);
    d.click(w->selectAllButton);
    d.click(w->billClaimsBox);
    d.click(w->completedBox);
    for (int a : c.answers) d.answer(a);
    // Derived from the row: stale tables, no switch to skip the question and no finished re-index.
    // With 9 days and the answers Yes, No the run is refused, so a third box needs the OK queued
    // below. With 1 day and noIndexProcess set nothing is asked.
    const bool refused = c.daysSinceIndexing > 0 && !c.noIndexProcess && !c.reindexed;
    if (refused) d.answer(Message::kAnswerOk);
    d.click(w->startButton);
    // This is a static setting that outlives the harness, so it is cleared right after the click,
    // before any check can leave the test.
    Qel::noIndexProcess = 0;
    EXPECT_EQ(d.boxTitles(), c.titles);
    if (refused) {
      EXPECT_EQ(d.boxes.back().text, "Processing aborted without indexing");
    }
    EXPECT_EQ(d.frame().reindexRuns, c.reindexed ? 1 : 0);
    // Start only sets the engine going; its steps wait for the clock that runWindow advances. So
    // right after the click isRunning tells a started run from a refused one.
    EXPECT_EQ(w->engine().isRunning(), !refused) << "nothing starts after a refusal";
    EXPECT_EQ(d.rows(tbl::kPatient).size(), c.reindexed ? 1u : 2u) << "the re-index drops a patient without surname";
    EXPECT_EQ(d.rows(tbl::kRptdump).empty(), c.reindexed) << "and empties the report dump";
    if (c.reindexed) {
      EXPECT_EQ(d.frame().setup.getLong(SetupLayout::kLastIndex), today);
    }
    std::vector<std::pair<std::string, std::string>> rest;
    // A run that did start may still open boxes, and these spare answers let it finish before the
    // harness goes. For a refused row runWindow returns at once.
    for (int i = 0; i < 5; ++i) noteNextBox(d, rest);
    ASSERT_TRUE(runWindow(d, w));
  }
}

TEST(MohProcessingWindow, DisketteAndClaimKindControlsFollowTheChoices) {
  DocumentHarness d;
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"}, {col::doctor::kGroupno, "1234"},
                          {col::doctor::kProvider, "012345"}});
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "LAM"}, {col::doctor::kGroupno, "2345"},
                          {col::doctor::kProvider, "034567"}, {col::doctor::kNoras, "1"}});
  Record blank;
  auto* w = d.open<MohProcessingWindow>(blank, 0);
  // Before any choice is made, the diskette drive, the claim kind and the rebill dates are all
  // disabled.
  EXPECT_FALSE(w->driveEdit->isWindowEnabled());
  EXPECT_FALSE(w->completedBox->isWindowEnabled());
  EXPECT_FALSE(w->rebillFrom->isWindowEnabled());
  d.click(w->selectAllButton);
  EXPECT_EQ(std::string(w->driveEdit->getWindowText().pText()), "A");
  EXPECT_TRUE(w->driveEdit->isWindowEnabled());
  EXPECT_TRUE(w->writeDiskBox->isWindowEnabled());
  d.click(w->clearAllButton);
  // Clearing the doctors must take back the drive letter as well as the enabling, so no stale "A"
  // remains.
  EXPECT_EQ(std::string(w->driveEdit->getWindowText().pText()), "");
  EXPECT_FALSE(w->writeDiskBox->isWindowEnabled());
  // No doctor is selected at this point, so what follows shows that the claim kind controls depend
  // on the billing box alone.
  d.click(w->billClaimsBox);
  EXPECT_TRUE(w->completedBox->isWindowEnabled());
  EXPECT_TRUE(w->rebillTo->isWindowEnabled());
}

TEST(MohProcessingWindow, ARunOverTheDemoPracticeWritesCompleteFilesJournalsAndMarksTheClaims) {
  DocumentHarness::Options options;
  options.demo = true;
  // The whole demo practice, in-hospital visits among its claims.
  options.demoPatients = 300;
  DocumentHarness d(options);
  const long today = DocumentHarness::day(2024, 3, 15);
  // The keys of the claims the run should bill, gathered before it starts because the run changes
  // the very status they are chosen by.
  std::set<std::string> due;
  for (Record& c : d.rows(tbl::kClaim)) {
    const std::string status = DocumentHarness::str(c, col::claim::kStatus);
    if ((status == "C" || status == "O") && DocumentHarness::str(c, col::claim::kPayer) == "0000000000" &&
        c.getLong(col::claim::kPayprog) <= 2 && c.getLong(col::claim::kClaimdate) <= today) {
      due.insert(DocumentHarness::str(c, col::claim::kClaimkey));
    }
  }
  // Without this, an empty set would let the closing loop over the claims pass without checking
  // anything.
  ASSERT_FALSE(due.empty());

  Record blank;
  auto* w = d.open<MohProcessingWindow>(blank, 0);
  d.click(w->selectAllButton);
  d.click(w->billClaimsBox);
  d.click(w->completedBox);
  // The demo practice has a doctor who bills by diskette, but no diskette
  // was asked for: no file asks for its counts. The one box at the end is
  // asked while the run still finishes, and closing the window then is
  // refused. The window stays open afterwards with the run's whole log.
  std::vector<std::pair<std::string, std::string>> seen;
  int closeRefusals = 0;
  // This handler serves the first box only. It tries to close the window while that box is up;
  // okClose marks the event handled when it refuses, which adds 1 to the count.
  d.gui().answerModal([&](Window* box) {
    Event question;
    w->okClose(question);
    closeRefusals += question.handled;
    char title[256] = {};
    GetWindowTextA(box->hwnd(), title, sizeof title);
    seen.emplace_back(title, "");
    PostMessageA(box->hwnd(), WM_CLOSE, 0, 0);
  });
  // Spare answers for any further boxes. Their titles land in the same list, so a question about
  // diskette counts would be found below.
  for (int i = 0; i < 10; ++i) noteNextBox(d, seen);
  d.click(w->startButton);
  ASSERT_TRUE(runWindow(d, w));
  EXPECT_EQ(closeRefusals, 1);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().first, "Batch complete");
  for (const auto& [title, text] : seen) EXPECT_NE(title, "Complete.  Write counts on diskette.");
  ASSERT_TRUE(d.isOpen(w));
  EXPECT_FALSE(w->engine().isRunning());
  EXPECT_TRUE(w->startButton->isWindowEnabled()) << "ready for another run";
  const std::vector<String>& log = w->progressLines();
  EXPECT_GT(log.size(), 4u) << "every line of the run, not only those that fit";
  EXPECT_EQ(w->progressBox->getListCnt(), static_cast<int>(log.size()));
  EXPECT_EQ(std::string(log.front().pText()), "PASS ONE: Writing MRI file(s)");

  // File name to batch stamp, from the journal rows dated today. The outbox check uses the names
  // and the claim check uses the stamps.
  std::map<std::string, std::string> stampOfFile;
  for (Record& m : d.rows(tbl::kMoney)) {
    if (m.getLong(col::money::kDate) != today) continue;
    const std::string name = DocumentHarness::str(m, col::money::kFilename);
    stampOfFile[name] = DocumentHarness::str(m, col::money::kStamp);
    const std::string bytes = readFile(dataFolder(d) + "REP\\" + name);
    // The smallest file has a batch header and a trailer of 81 bytes each plus the end byte: 163
    // bytes.
    ASSERT_GE(bytes.size(), 2u * 81 + 1) << name;
    EXPECT_EQ(bytes.back(), '\x1A');
    // Whole records of 79 characters and CR LF, then the single 0x1A, leave a remainder of 1.
    EXPECT_EQ(bytes.size() % 81, 1u);
    EXPECT_EQ(kvo::test::claimFileBreaches(bytes), std::vector<std::string>{}) << name;
    // The trailer starts 82 bytes from the end: its own 81 plus the end byte. After "HEE" come
    // four digits of claims, four of reciprocal claims and five of items, so "HEE0500001799999 "
    // reads as 500, 17 and 99999.
    const std::string trailer = bytes.substr(bytes.size() - 82, 17);
    const int claims = std::stoi(trailer.substr(3, 4));
    const int rmb = std::stoi(trailer.substr(7, 4));
    const int items = std::stoi(trailer.substr(11, 5));
    // Each claim has one header, each reciprocal claim a second one, each item one record, and the
    // batch header and trailer add 2. With 2 claims, 1 reciprocal and 3 items that is 8 records in
    // 649 bytes; the integer division drops the end byte. The journal would then say "Batch (2 :
    // 8)".
    EXPECT_EQ(static_cast<int>(bytes.size() / 81), claims + rmb + items + 2);
    EXPECT_EQ(DocumentHarness::str(m, col::money::kDescr),
              "Batch (" + std::to_string(claims) + " : " + std::to_string(claims + rmb + items + 2) + ")");
  }
  ASSERT_FALSE(stampOfFile.empty());

  // Each doctor's outbox holds exactly the complete files, byte for byte
  // the report copies.
  size_t outboxFiles = 0;
  for (const char* doctorFolder : {"012345", "023456", "034567"}) {
    const std::string outbox = dataFolder(d) + "RAS\\DRS\\" + std::string(doctorFolder) + "\\OUT\\MOH";
    for (const std::string& name : filesIn(outbox)) {
      ASSERT_TRUE(stampOfFile.count(name)) << name;
      EXPECT_EQ(readFile(outbox + "\\" + name), readFile(dataFolder(d) + "REP\\" + name));
      ++outboxFiles;
    }
  }
  // Every outbox file was matched to a journal row above; the equal count catches a journalled
  // file that reached no outbox.
  EXPECT_EQ(outboxFiles, stampOfFile.size());

  std::set<std::string> stamps;
  for (const auto& [name, stamp] : stampOfFile) stamps.insert(stamp);
  for (Record& c : d.rows(tbl::kClaim)) {
    const std::string key = DocumentHarness::str(c, col::claim::kClaimkey);
    // Claims that were not due are passed over, so this checks the billed ones and says nothing
    // about the others.
    if (!due.count(key)) continue;
    EXPECT_EQ(DocumentHarness::str(c, col::claim::kStatus), "T") << key;
    EXPECT_TRUE(stamps.count(DocumentHarness::str(c, col::claim::kBatchref))) << key;
  }
}

// The remittance is read from the inbox under the frame's data directory;
// in client/server mode that is not the folder of any table.
void processRaFromTheInbox(bool isDataApartFromTables) {
  DocumentHarness d;
  kvo::test::TempFolder apart("kvodata-");
  // Kept so the shared data directory can be put back at the end; later tests in the same process
  // read the same static string.
  const String tablesData = *Qel::pStringData;
  if (isDataApartFromTables) *Qel::pStringData = String(apart.path().c_str());
  // Ends with a separator either way: dataFolder keeps its own, the temporary folder's path needs
  // one added.
  const std::string data = isDataApartFromTables ? apart.path() + "\\" : dataFolder(d);
  // addRow returns the new row's key, which ties the patient, claim and service rows together.
  // With group "0000" the doctor's folder goes by the provider number, hence 123456 in the inbox
  // path below.
  const std::string doctor = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"},
                                                     {col::doctor::kGroupno, "0000"},
                                                     {col::doctor::kProvider, "123456"}});
  const std::string patient = d.addRow(tbl::kPatient, {{col::patient::kSurname, "SMITH"},
                                                       {col::patient::kHealthno, "1234567897"}});
  // Status "T" is what a billing run leaves on a claim; the remittance has to move it on to "A".
  const std::string claim = d.addRow(tbl::kClaim, {{col::claim::kDoctor, doctor}, {col::claim::kPatkey, patient},
                                                   {col::claim::kPayer, "0000000000"},
                                                   {col::claim::kClaimdate, "20240301"},
                                                   {col::claim::kStatus, "T"}, {col::claim::kClaimno, "00000001"},
                                                   {col::claim::kAmount, "30.00"}});
  d.addRow(tbl::kService, {{col::service::kClaimkey, claim}, {col::service::kFeecode, "A007"},
                           {col::service::kSuffix, "A"}, {col::service::kUnits, "1"},
                           {col::service::kServdate, "20240301"}, {col::service::kFeesub, "30.00"},
                           {col::service::kPatkey, patient}, {col::service::kDoctor, doctor}});
  std::string inbox = data + "RAS";
  CreateDirectoryA(inbox.c_str(), nullptr);
  inbox += "\\DRS";
  CreateDirectoryA(inbox.c_str(), nullptr);
  inbox += "\\123456";
  // CreateDirectoryA makes one level at a time, so each parent comes first. The empty first entry
  // makes the doctor's own folder, and the loop ends at RAS\\DRS\\123456\\IN\\MOH.
  for (const char* level : {"", "\\IN", "\\MOH"}) {
    inbox += level;
    CreateDirectoryA(inbox.c_str(), nullptr);
  }
  const std::string remittance = inbox + "\\PC123456.001";
  ASSERT_TRUE(CopyFileA(KVO_REMITTANCE_DATA "\\PC123456.001", remittance.c_str(), FALSE));
  // Read-only, so the run has to cope with a file that a plain delete would refuse. It is a copy
  // because the run takes it out of the inbox.
  SetFileAttributesA(remittance.c_str(), FILE_ATTRIBUTE_READONLY);

  Record blank;
  auto* w = d.open<MohProcessingWindow>(blank, 0);
  std::vector<std::pair<std::string, std::string>> seen;
  for (int i = 0; i < 5; ++i) noteNextBox(d, seen);
  d.click(w->selectAllButton);
  d.click(w->processRaBox);
  d.click(w->startButton);
  ASSERT_TRUE(runWindow(d, w));
  // A remittance run bills nothing, so it must not end with the message meant for an empty billing
  // run.
  for (const auto& [title, text] : seen) EXPECT_EQ(text.find("No records batched"), std::string::npos) << text;
  EXPECT_TRUE(d.isOpen(w)) << "the window stays with the run's log";
  // Invalid attributes mean that nothing is found at that path any more: the file has left the
  // inbox.
  EXPECT_EQ(GetFileAttributesA(remittance.c_str()), INVALID_FILE_ATTRIBUTES);
  for (Record& c : d.rows(tbl::kClaim)) {
    if (DocumentHarness::str(c, col::claim::kClaimkey) == claim) {
      EXPECT_EQ(DocumentHarness::str(c, col::claim::kStatus), "A");
    }
  }
  *Qel::pStringData = tablesData;
}

// Here the inbox lies beside the tables, in the directory the harness itself set up.
TEST(MohProcessingWindow, ProcessRaHandsTheDoctorToTheRemittanceRun) { processRaFromTheInbox(false); }

// Here the data directory is moved to a temporary folder after the harness has started, so a run
// that looked for the inbox beside the tables would find no file.
TEST(MohProcessingWindow, TheInboxLiesInTheFramesDataDirectoryWhereverTheTablesAre) { processRaFromTheInbox(true); }

}  // namespace
