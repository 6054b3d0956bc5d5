/*
 * Tests the Ministry batches window: its three views, viewing and copying report files, and
 * undoing a batch or a remittance run. MohBatches seeds the rows and gives helpers that walk the
 * grid's data and select rows by key; UndoRuns adds the claims, items and files that an undo has
 * to put back. A test sets the view first and then selects, because only rows of the current view
 * can be selected. Copying advances on the harness clock, so those tests have to move the clock
 * themselves.
 */
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/ministry/MohBatchWindow.h"
#include "app/ministry/SystemViewer.h"
#include "framework/core/Date.h"
#include "framework/core/Elements.h"
#include "framework/ui/Message.h"
#include "framework/ui/Note.h"
#include "framework/ui/NotePad.h"
#include "framework/ui/Table.h"
#include "tests/app_accounts/LockHolder.h"
#include "tests/app_claims_lists/ClaimsFixture.h"

using kvo::test::DocumentHarness;
using Keys = std::vector<std::string>;

namespace {

namespace mc = col::money;

// Written in binary so that the file has exactly the given number of bytes, which matters where
// the size decides the viewer. The stream closes on return, so the file is complete by then.
void store(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Gives an empty string for a file that does not exist, so comparing with real content also proves
// that the file is there.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool isReadOnly(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  // The invalid value has all bits set and would pass for read-only, so a missing file is ruled
  // out first.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

// A report's parameters as texts.
std::vector<std::string> texts(List values) {
  std::vector<std::string> out;
  for (String* s : elementsOf<String>(values)) out.push_back(s->pText());
  return out;
}

bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Creates each folder along the path, since CreateDirectoryA makes only the last one. The search
// starts at 3 to get past the drive: "C:\a\b" first creates "C:\a" and then "C:\a\b". Folders that
// already exist make the call fail, which is ignored.
void makeFolders(const std::string& path) {
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1)) {
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  }
  CreateDirectoryA(path.c_str(), nullptr);
}

// The doctor's batch and remittance rows, one batch row of another doctor.
class MohBatches : public ClaimsFixture {
 protected:
  // M1 and M4 are batches and M2 is a remittance run, told apart by kind and row type. The dates
  // run M1, M2, M4, which fixes the order expected in each view. M1 alone is marked corrected, and
  // M3 belongs to another doctor and must not be listed.
  void SetUp() override {
    ClaimsFixture::SetUp();
    money("M1", kDoctor, "Batch (2 : 5)", "XE123456.001", "20240301", "A", "B1", "1", "1");
    money("M2", kDoctor, "R.A. Processing", "PA123456.003", "20240305", "B", "R1", "2");
    money("M3", kOtherDoctor, "Batch (1 : 2)", "XE023456.001", "20240302", "A", "B3", "1");
    money("M4", kDoctor, "Batch (1 : 3)", "XE123456.002", "20240310", "A", "B2", "1");
    CreateDirectoryA((d.dataDirectory() + "REP").c_str(), nullptr);
  }

  void money(const char* key, const char* doctor, const char* descr, const char* file, const char* date,
             const char* kind, const char* stamp, const char* rowType, const char* corrected = "0") {
    d.addRow(tbl::kMoney, {{mc::kKey, key},
                           {mc::kDoctor, doctor},
                           {mc::kDescr, descr},
                           {mc::kFilename, file},
                           {mc::kDate, date},
                           {mc::kKind, kind},
                           {mc::kStamp, stamp},
                           {mc::kRowtype, rowType},
                           {mc::kEdtdetail, std::string("Accepted ") + key},
                           {mc::kCorrected, corrected}});
  }

  MohBatchWindow* openWindow() {
    Record blank;
    return d.open<MohBatchWindow>(blank, 0);
  }

  // The rows the grid shows, in grid order.
  static Keys shown(MohBatchWindow* w) {
    Keys keys;
    Record row = w->gridVue.goBeg();
    while (!row.isBlank()) {
      keys.push_back(DocumentHarness::str(row, mc::kKey));
      int n = 1;
      row = w->gridVue.goOffSet(row, n, 0);
      if (n == 0) break;
    }
    return keys;
  }

  // Replaces the current selection. A key that the current view does not list is passed over
  // without an error, so M2, for example, can be selected only in a view that includes remittance
  // runs.
  static void select(MohBatchWindow* w, const Keys& keys) {
    w->gridTable->clearSelectRecords();
    Record row = w->gridVue.goBeg();
    while (!row.isBlank()) {
      for (const std::string& key : keys) {
        if (DocumentHarness::str(row, mc::kKey) == key) w->gridTable->insertSelectRecord(row, -1);
      }
      int n = 1;
      row = w->gridVue.goOffSet(row, n, 0);
      if (n == 0) break;
    }
  }

  std::string report(const char* name) { return d.dataDirectory() + "REP\\" + name; }
  // This folder and the next end in a backslash, so a file name can be added directly.
  std::string outbox() { return d.dataDirectory() + "RAS\\DRS\\012345\\OUT\\MOH\\"; }
  std::string inbox() { return d.dataDirectory() + "RAS\\DRS\\012345\\IN\\MOH\\"; }
};

TEST_F(MohBatches, TheThreeViewsListTheDoctorsRowsAndNameTheirReports) {
  MohBatchWindow* w = openWindow();
  // The batches view leaves out the remittance run M2, and the view by date lists everything
  // newest first. The view by type puts M2 ahead of the batches, which stay newest first among
  // themselves.
  const struct {
    int view;
    const char* title;
    Keys keys;
  } cases[] = {
      {MohBatchWindow::viewBatches, "M.O.H. Batches", {"M4", "M1"}},
      {MohBatchWindow::viewByDate, "Financial Reports (By Date)", {"M4", "M2", "M1"}},
      {MohBatchWindow::viewByType, "Financial Reports (By Type)", {"M2", "M4", "M1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    w->setState(c.view);
    EXPECT_EQ(std::string(w->pDialog()->getWindowText().pText()), c.title);
    EXPECT_EQ(shown(w), c.keys);
  }
  // The window is still on the last view, by type, where both batches and remittance runs can be
  // selected for the checks below.
  EXPECT_EQ(w->docuNumber(), 0) << "no selection";
  EXPECT_EQ(texts(w->reportRecords()), std::vector<std::string>{});
  select(w, {"M1"});
  EXPECT_EQ(w->docuNumber(), 31000);
  // A batch report takes the row's stamp and a flag, "C" for the corrected M1 and empty for M4. A
  // remittance report takes the row's own key instead of its stamp.
  EXPECT_EQ(texts(w->reportRecords()), (std::vector<std::string>{"B1", "C"})) << "the claim-file engine's flag";
  select(w, {"M4"});
  EXPECT_EQ(texts(w->reportRecords()), (std::vector<std::string>{"B2", ""}));
  select(w, {"M2"});
  EXPECT_EQ(w->docuNumber(), 31100);
  EXPECT_EQ(texts(w->reportRecords()), std::vector<std::string>{"M2"});
}

TEST_F(MohBatches, TheDriveBoxFollowsTheDoctorsDisketteBillingAndTakesOneLetter) {
  MohBatchWindow* w = openWindow();
  EXPECT_EQ(std::string(w->driveEdit->getWindowText().pText()), "");
  EXPECT_FALSE(w->driveEdit->isWindowEnabled());
  EXPECT_FALSE(w->writeDiskButton->isWindowEnabled());
  d.frame().doctor.setLong(1, col::doctor::kNoras);
  // The window takes up the changed doctor only on this call; setting the column alone is not
  // enough.
  w->doctorChanged();
  EXPECT_EQ(std::string(w->driveEdit->getWindowText().pText()), "A");
  EXPECT_TRUE(w->driveEdit->isWindowEnabled());
  EXPECT_TRUE(w->writeDiskButton->isWindowEnabled());

  select(w, {"M1"});
  // Blanks count as an empty drive: no message appears and nothing is queued for copying.
  w->driveEdit->setWindowText("  ");
  d.click(w->writeDiskButton);
  EXPECT_TRUE(d.boxes.empty()) << "an empty drive does nothing";
  EXPECT_TRUE(w->pendingFiles.empty());
  // A digit, two letters and a sign are each refused with a message, and no file may be queued in
  // spite of the selected row.
  for (const char* bad : {"1", "AB", "\\"}) {
    w->driveEdit->setWindowText(bad);
    d.answer(Message::kAnswerOk);
    d.click(w->writeDiskButton);
    ASSERT_FALSE(d.boxes.empty()) << bad;
    EXPECT_EQ(d.boxes.back().title, "Diskette Drive") << bad;
    EXPECT_TRUE(w->pendingFiles.empty()) << bad;
  }
}

// The viewers are the system folder's, never a program of the same name
// found first on the search path.
TEST(ReportViewer, IsStartedByItsFullSystemPath) {
  char system[MAX_PATH] = {};
  // The function returns 0 when it fails, and the buffer would then not hold a folder to compare
  // with.
  ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
  for (const char* program : {"notepad.exe", "write.exe"}) {
    const std::string path = kvo::ministry::systemViewerPath(program);
    EXPECT_EQ(path, std::string(system) + "\\" + program);
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
  }
}

TEST_F(MohBatches, ViewOpensEachSelectedReportReadOnlyInTheEditorForItsSize) {
  // The two sizes lie on either side of the limit: 31999 bytes open in notepad.exe and 32000 in
  // write.exe.
  store(report("XE123456.001"), std::string(31999, 'x'));
  store(report("XE123456.002"), std::string(32000, 'y'));
  MohBatchWindow* w = openWindow();
  std::vector<std::string> started;
  // Replaces the step that starts a viewer, so the test records the program and path and no editor
  // is launched.
  w->startViewer = [&](const String& program, const String& path) {
    started.push_back(std::string(program.pText()) + " " + path.pText());
  };
  d.answer(Message::kAnswerOk);
  d.click(w->viewButton);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].title, "No Selection");
  EXPECT_EQ(d.boxes[0].text, "Select report(s)");
  EXPECT_TRUE(started.empty());

  select(w, {"M1", "M4"});
  d.click(w->viewButton);
  // M4 comes first although M1 was named first in the selection, because the files are opened in
  // the order of the grid.
  EXPECT_EQ(started, (std::vector<std::string>{"write.exe " + report("XE123456.002"), "notepad.exe " + report("XE123456.001")}))
      << "grid order";
  EXPECT_TRUE(isReadOnly(report("XE123456.001")));
  EXPECT_TRUE(isReadOnly(report("XE123456.002")));

  started.clear();
  // M1 is put back with a file name that leads out of the REP folder, and M5 names a report that
  // was never stored. Neither may start a viewer.
  d.deleteRow(tbl::kMoney, "M1");
  money("M1", kDoctor, "Batch (2 : 5)", "..\\KVO.INI", "20240301", "A", "B1", "1");
  money("M5", kDoctor, "Batch (1 : 1)", "XE999999.001", "20240311", "A", "B5", "1");
  w->setState(MohBatchWindow::viewBatches);
  select(w, {"M1", "M5"});
  d.click(w->viewButton);
  EXPECT_TRUE(started.empty()) << "a missing report is skipped, a name that leaves REP\\ is never used";
}

TEST_F(MohBatches, DetailsShowsOneRowsTransmissionDetails) {
  MohBatchWindow* w = openWindow();
  select(w, {"M1", "M4"});
  // Two rows are selected, and the details belong to a single row, so the window asks for one
  // instead of choosing.
  d.answer(Message::kAnswerOk);
  d.click(w->detailsButton);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].text, "Select a single report");

  select(w, {"M4"});
  std::string shownText;
  // Set up before the click, because the click does not return until the note pad is closed.
  d.gui().answerModal([&](Window* pad) {
    EXPECT_TRUE(pad->isA(ctNotePad));
    shownText = static_cast<NotePad*>(pad)->pWinNote->getWindowText().pText();
    // Posted and not sent, so the pad closes only after this function has finished reading it.
    PostMessageA(pad->hwnd(), WM_CLOSE, 0, 0);
  });
  d.click(w->detailsButton);
  EXPECT_EQ(shownText, "Accepted M4");
}

TEST_F(MohBatches, WriteDiskCopiesEachSelectedReportAndTheCloseGuardAsksMeanwhile) {
  store(report("XE123456.001"), std::string(450, 'a'));
  store(report("XE123456.002"), "short report");
  const std::string disk = d.dataDirectory() + "DISK\\";
  CreateDirectoryA(disk.c_str(), nullptr);
  MohBatchWindow* w = openWindow();
  select(w, {"M1", "M4"});
  // Points the copy at a folder in the test data instead of a diskette drive.
  w->diskRoot = String(disk.c_str());
  w->openReportFiles(1);
  EXPECT_EQ(w->pendingFiles.size(), 2u);
  // One step of the clock starts the copy but does not finish it, so the window can be checked
  // while it is busy.
  d.gui().advanceClock(1);
  EXPECT_EQ(w->copying, 1);
  EXPECT_FALSE(w->viewButton->isWindowEnabled()) << "no second job while one runs";

  d.answer(Message::kAnswerYes);
  Event close;
  // A handled event means that the close was refused; left at 0, the window may close.
  w->okClose(close);
  EXPECT_EQ(close.handled, 1) << "Yes keeps the window and the copy";
  EXPECT_EQ(d.boxes.back().title, "Financial Update/Print/Write Occurring");

  ASSERT_TRUE(d.gui().pumpUntil([&] {
    // The copy moves only with the harness clock, so the condition has to advance it each time it
    // is tried. It waits for the button as well, since that shows the window is ready for another
    // job.
    d.gui().advanceClock(1);
    return w->pendingFiles.empty() && !w->copying && w->viewButton->isWindowEnabled();
  }));
  EXPECT_EQ(contents(disk + "XE123456.001"), std::string(450, 'a'));
  EXPECT_EQ(contents(disk + "XE123456.002"), "short report");
  Event idle;
  // No answer is queued here, as a window that is not copying must not ask.
  w->okClose(idle);
  EXPECT_EQ(idle.handled, 0) << "nothing copied: closing is allowed";

  d.boxes.clear();
  // The folder NONE is never created, so neither file can be opened for writing. The job must
  // still come to its end and enable the button again.
  w->diskRoot = String((disk + "NONE\\").c_str());
  w->openReportFiles(1);
  ASSERT_TRUE(d.gui().pumpUntil([&] {
    d.gui().advanceClock(1);
    return w->pendingFiles.empty() && w->viewButton->isWindowEnabled();
  }));
  EXPECT_TRUE(d.boxes.empty()) << "a diskette file that cannot be created is skipped";
  EXPECT_EQ(w->copying, 0);
}

TEST_F(MohBatches, PrepareRaDiskWantsARemittanceRow) {
  MohBatchWindow* w = openWindow();
  // No selection and a batch row must be refused with the same message.
  for (const Keys& rows : {Keys{}, Keys{"M1"}}) {
    select(w, rows);
    d.answer(Message::kAnswerOk);
    w->prepareRaDiskette();
    EXPECT_EQ(d.boxes.back().title, "Prepare RA Diskette");
    EXPECT_EQ(d.boxes.back().text, "Select a RA item");
  }
  // Changes to the view by date because the batches view does not list M2.
  w->setState(MohBatchWindow::viewByDate);
  select(w, {"M2"});
  d.boxes.clear();
  w->prepareRaDiskette();
  EXPECT_TRUE(d.boxes.empty()) << "no claim carries the run's reference: nothing to write";
}

// A batch (B1) and a remittance run (R1) with their claims, items and files.
class UndoRuns : public MohBatches {
 protected:
  // The claims of B1 have three different statuses, to show that an undo does not depend on them.
  // The run's two claims were each paid 30.00 and adjusted by 20.00, together their 50.00. The
  // dates of the items test a limit of 365 days: 10 February 2024 to 9 February 2025 is 365
  // because of the leap day, while I4 and I5 are each 366 days from R1B's 11 February 2024.
  void SetUp() override {
    MohBatches::SetUp();
    claim("B1A", kDoctor, kMinistry, "T", "20240201", "50.00", {{col::claim::kBatchref, "B1"}});
    claim("B1B", kDoctor, kMinistry, "X", "20240202", "50.00", {{col::claim::kBatchref, "B1"}});
    claim("B1C", kDoctor, kMinistry, "E", "20240203", "50.00", {{col::claim::kBatchref, "B1"}});
    claim("B2A", kDoctor, kMinistry, "T", "20240204", "50.00", {{col::claim::kBatchref, "B2"}});
    const Cells paid = {{col::claim::kRaref, "R1"},        {col::claim::kRafile, "PA123456.003"},
                        {col::claim::kMohclaimno, "M777"}, {col::claim::kRadate, "20240305"},
                        {col::claim::kPaid, "30.00"},      {col::claim::kAdjust, "20.00"},
                        {col::claim::kBatchref, "B0"}};
    const Cells statement = {{col::payxclai::kPaid, "30.00"}, {col::payxclai::kAdjust, "20.00"}};
    claim("R1A", kDoctor, kMinistry, "E", "20240210", "50.00", paid, statement);
    claim("R1B", kDoctor, kMinistry, "R", "20240211", "50.00", paid, statement);
    item("I1", "R1A", "20240210");
    item("I2", "R1A", "20240210", "xx");
    item("I3", "R1A", "20250209");
    item("I4", "R1B", "20250211");
    item("I5", "R1B", "20230210");
    // Drops the final backslash, because makeFolders creates the last folder from the path as
    // given.
    makeFolders(outbox().substr(0, outbox().size() - 1));
    makeFolders(inbox() + "ARC");
    store(outbox() + "HE123456.001", "claim file");
    store(outbox() + "HE123456.002", "claim file");
    store(inbox() + "ARC\\PA123456.003", "remittance");
  }

  // The view is set before the rows are selected, since select finds only what the view lists.
  MohBatchWindow* openOn(int view, const Keys& rows) {
    MohBatchWindow* w = openWindow();
    w->setState(view);
    select(w, rows);
    return w;
  }
};

TEST_F(UndoRuns, UndoOfABatchPutsEveryClaimBackToCompletedAndDeletesItsClaimFile) {
  MohBatchWindow* w = openOn(MohBatchWindow::viewBatches, {"M1"});
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  w->undoBatchRa();
  EXPECT_EQ(d.answersLeft(), 0);
  EXPECT_EQ(d.boxes.back().text, "Done undo batch/RA processing");
  // An undone claim loses its batch reference, so looking for B1 finds nothing more.
  EXPECT_EQ(keysWhere(tbl::kClaim, col::claim::kBatchref, "B1"), Keys{});
  for (const char* key : {"B1A", "B1B", "B1C"}) {
    EXPECT_EQ(cell(tbl::kClaim, key, col::claim::kStatus), "C") << key << ": whatever its status was";
  }
  EXPECT_EQ(cell(tbl::kClaim, "B2A", col::claim::kStatus), "T") << "another batch stays";
  // The claim file has the name in the row with H in place of the leading X: XE123456.001 leads to
  // HE123456.001. The neighbouring .002 belongs to M4 and must survive.
  EXPECT_FALSE(fileExists(outbox() + "HE123456.001"));
  EXPECT_TRUE(fileExists(outbox() + "HE123456.002"));
  EXPECT_EQ(cell(tbl::kMoney, "M1", mc::kUndone), "U");
  EXPECT_EQ(cell(tbl::kMoney, "M1", mc::kFilename), "XE123456.001") << "the row keeps its columns";

  // The row is still selected, so the same command runs again on a batch that no longer has claims
  // or a file.
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  w->undoBatchRa();
  EXPECT_EQ(d.boxes.back().text, "Done undo batch/RA processing") << "a second undo finds nothing to do";
}

TEST_F(UndoRuns, AReadOnlyClaimFileStaysAndNoOrNoRowChangesNothing) {
  SetFileAttributesA((outbox() + "HE123456.002").c_str(), FILE_ATTRIBUTE_READONLY);
  // The undo needs a selected row and otherwise stops with a message before it asks anything.
  MohBatchWindow* w = openOn(MohBatchWindow::viewBatches, {});
  d.answer(Message::kAnswerOk);
  w->undoBatchRa();
  EXPECT_EQ(d.boxes.back().text, "Select an item");
  select(w, {"M4"});
  d.answer(Message::kAnswerNo);
  w->undoBatchRa();
  EXPECT_EQ(d.answersLeft(), 0);
  EXPECT_EQ(cell(tbl::kMoney, "M4", mc::kUndone), "") << "No changes nothing, not even the mark";
  EXPECT_EQ(cell(tbl::kClaim, "B2A", col::claim::kStatus), "T");

  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  w->undoBatchRa();
  EXPECT_EQ(cell(tbl::kClaim, "B2A", col::claim::kStatus), "C");
  EXPECT_TRUE(fileExists(outbox() + "HE123456.002")) << "a read-only claim file is left alone";
  // Windows refuses to delete a read-only file, so the mark is taken off again at the end.
  SetFileAttributesA((outbox() + "HE123456.002").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(UndoRuns, UndoOfARemittanceRunTakesBackItsPaymentsAndRestoresItsFile) {
  MohBatchWindow* w = openOn(MohBatchWindow::viewByDate, {"M2"});
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  w->undoBatchRa();
  EXPECT_EQ(d.boxes.back().text, "Done undo batch/RA processing");
  for (const char* key : {"R1A", "R1B"}) {
    SCOPED_TRACE(key);
    // Both claims go back to batched, although one was reconciled and the other rejected, because
    // their batch B0 was not undone.
    EXPECT_EQ(cell(tbl::kClaim, key, col::claim::kStatus), "T");
    EXPECT_EQ(cell(tbl::kClaim, key, col::claim::kPaid), "0.00");
    EXPECT_EQ(cell(tbl::kClaim, key, col::claim::kAdjust), "0.00");
    EXPECT_EQ(cell(tbl::kClaim, key, col::claim::kMohclaimno), "");
    EXPECT_EQ(cell(tbl::kClaim, key, col::claim::kRafile), "");
    EXPECT_EQ(cell(tbl::kClaim, key, col::claim::kRaref), "");
    EXPECT_EQ(cell(tbl::kClaim, key, col::claim::kBatchref), "B0") << "the batch stays";
    const std::string statement = std::string("S") + key;
    EXPECT_EQ(cell(tbl::kPayxclai, statement, col::payxclai::kPaid), "0.00");
    EXPECT_EQ(cell(tbl::kPayxclai, statement, col::payxclai::kAdjust), "0.00");
  }
  for (Record& claim : d.rows(tbl::kClaim)) {
    if (DocumentHarness::str(claim, col::claim::kClaimkey) == "R1A") {
      // Compared as a number, because an empty date is stored as a special value of the Date
      // class.
      EXPECT_EQ(claim.getLong(col::claim::kRadate), static_cast<long>(Date::kBlank));
    }
  }
  EXPECT_FALSE(exists(tbl::kService, "I2")) << "an item the run added";
  EXPECT_FALSE(exists(tbl::kService, "I4")) << "366 days after its claim";
  EXPECT_FALSE(exists(tbl::kService, "I5")) << "366 days before its claim";
  for (const char* key : {"I1", "I3"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(exists(tbl::kService, key)) << "365 days from the claim stays";
    EXPECT_EQ(cell(tbl::kService, key, col::service::kRflag), "");
    EXPECT_EQ(cell(tbl::kService, key, col::service::kFeepaid), "0.00");
    EXPECT_EQ(cell(tbl::kService, key, col::service::kExplcode), "");
    // Only the results of the run are cleared; the fee that was submitted has to stay.
    EXPECT_EQ(cell(tbl::kService, key, col::service::kFeesub), "33.70");
  }
  // The file goes back from the ARC folder to the inbox, so its content must be found there and
  // the archived copy must be gone.
  EXPECT_EQ(contents(inbox() + "PA123456.003"), "remittance");
  EXPECT_TRUE(isReadOnly(inbox() + "PA123456.003"));
  EXPECT_FALSE(fileExists(inbox() + "ARC\\PA123456.003"));
  EXPECT_EQ(cell(tbl::kMoney, "M2", mc::kUndone), "U");
  SetFileAttributesA((inbox() + "PA123456.003").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(UndoRuns, AClaimThatCannotBeWrittenStopsTheUndoAndLeavesTheRowUnmarked) {
  MohBatchWindow* w = openOn(MohBatchWindow::viewBatches, {"M1"});
  std::string folder = d.dataDirectory();
  folder.pop_back();
  // Locks the second of the batch's three claims, so that the undo can be stopped partway.
  LockHolder other(folder, d.tablePath(tbl::kClaim), "B1B");
  ASSERT_TRUE(other.isHolding());
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  w->undoBatchRa();
  other.release();
  // Refers to an entry in d.boxes, so it is used only before the second undo below adds more
  // boxes.
  const std::string& said = d.boxes.back().text;
  EXPECT_EQ(d.boxes.back().title, "Undo Batch/RA Processing");
  const Keys left = keysWhere(tbl::kClaim, col::claim::kBatchref, "B1");
  // Claims that still carry B1 were not reached. If the undo did B1A and stopped at B1B, two are
  // left and the message must say "Claims done: 1".
  const int reset = 3 - static_cast<int>(left.size());
  EXPECT_NE(said.find("Claims done: " + std::to_string(reset)), std::string::npos) << said;
  EXPECT_NE(std::find(left.begin(), left.end(), "B1B"), left.end()) << "the locked claim keeps its batch";
  EXPECT_EQ(cell(tbl::kMoney, "M1", mc::kUndone), "") << "an interrupted undo does not look done";
  EXPECT_TRUE(fileExists(outbox() + "HE123456.001")) << "the claim file stays until every claim is back";

  // With the lock released the same command can be repeated: claims already put back no longer
  // carry B1, so only the rest are changed before the row is marked.
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  w->undoBatchRa();
  EXPECT_EQ(keysWhere(tbl::kClaim, col::claim::kBatchref, "B1"), Keys{}) << "running it again finishes it";
  EXPECT_EQ(cell(tbl::kMoney, "M1", mc::kUndone), "U");
}

}  // namespace
