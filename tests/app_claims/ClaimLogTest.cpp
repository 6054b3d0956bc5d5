#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimLog.h"
#include "app/shell/FrameState.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"
#include "tests/app_claims/ClaimFixture.h"
#include "tests/harness/DbfDeleteMark.h"

using kvo::test::ClaimFixture;
using kvo::test::DocumentHarness;

namespace {

namespace cc = col::claim;
namespace cs = col::service;
namespace r = claimrec;

class ClaimLogTest : public ClaimFixture {
 protected:
  ClaimLogTest() {
    Qel::noClaimFix = 0;
    log = new ClaimLog;
    frame::pClaimLog = log;
    dataFolder = d.frame().dataDirectory;
    otherFolder = dataFolder + "CWD";
    CreateDirectoryA(otherFolder.c_str(), nullptr);
    log->directories = {String(dataFolder.c_str()), String(otherFolder.c_str())};
  }
  ~ClaimLogTest() override {
    frame::pClaimLog = nullptr;
    delete log;
    Qel::noClaimFix = 0;
  }
  // Saves the claim of key through the claim document.
  void saveClaim(const std::string& key) {
    ClaimDoc* doc = open(claimwalk::kAll, ClaimDoc::kNoStatus, Record());
    d.press(doc, Dialog::kFirst);
    for (int n = 0; n < 10 && shownKey(doc) != key; ++n) d.press(doc, Dialog::kNext);
    ASSERT_EQ(shownKey(doc), key);
    d.setText(doc, r::kVisitNo, "V1");
    d.press(doc, Dialog::kSave);
    doc->pDialog()->close();
    d.gui().pumpPending();
  }
  // Deletes the claim's row as another workstation would.
  void removeClaimRow(const std::string& key) {
    Vue claims;
    List links(1);
    links.insert(new Link(0, Link::linkCharacter, cc::kClaimkey, 0, 0));
    claims.setLinks(links);
    List paths(1);
    paths.insert(new String(d.tablePath(tbl::kClaim).c_str()));
    claims.setDataBases(paths);
    claims.body()->indexNumber = tag::claim::kClaimkey;
    String probe(key.c_str());
    int found = 0;
    Record row = claims.seek(probe, found);
    ASSERT_TRUE(found);
    claims.del(row, 0);
  }
  // Moves the clock on and lets the idle steps and timers run.
  void wait(long ms) {
    d.gui().advanceClock(ms);
    d.gui().pumpPending();
  }
  static std::string fileText(const std::string& folder) {
    std::ifstream in(folder + "\\LOG\\CLAIMLOG.TXT", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static int lines(const std::string& text) {
    int n = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++n;
    return n;
  }
  std::string caption() { return std::string(d.gui().window()->getWindowText().pText()); }
  std::string claimColumn(const std::string& key, int column) {
    std::vector<Record> rows = rowsWhere(tbl::kClaim, cc::kClaimkey, key);
    return rows.empty() ? std::string("(none)") : DocumentHarness::str(rows[0], column);
  }

  // Marks the stored rows of the key deleted in the table's file, keys and
  // all, as another xBase tool leaves a deleted row.
  void markDeletedInFile(const std::string& key) {
    ASSERT_GT(kvo::test::markDeletedInDbf(d.tablePath(tbl::kClaim) + ".DBF", key), 0) << key;
  }
  // The claim as its document holds it (the claim layout), for a key.
  Record documentCopy(const std::string& key, const std::string& doctor, const std::string& patient) {
    Record claim;
    claim.setString(String(key.c_str()), r::kClaimKey);
    claim.setString(String(doctor.c_str()), r::kDoctor);
    claim.setString(String(patient.c_str()), r::kClaimPatient);
    claim.setString(String("01001200"), r::kClaimNo);
    claim.setString(String("C"), r::kStatus);
    claim.setString(String("V7"), r::kVisitNo);
    return claim;
  }

  ClaimLog* log = nullptr;
  std::string dataFolder, otherFolder;
};

// A saved claim that is in its table is sought a second later and nothing
// else happens; under /R nothing is queued at all.
TEST_F(ClaimLogTest, AClaimInItsTableIsPassedSilently) {
  const std::string key = addClaim({drSmith, patientA, "", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  saveClaim(key);
  EXPECT_EQ(log->queued(), 1);
  wait(999);
  EXPECT_EQ(log->queued(), 1);
  wait(1);
  EXPECT_EQ(log->queued(), 0);
  EXPECT_EQ(fileText(dataFolder), "");
  Qel::noClaimFix = 1;
  saveClaim(key);
  EXPECT_EQ(log->queued(), 0);
}

// A claim gone within the second after its save is written again whole,
// under its own key, with a "Rewrite: " line in both files; the frame keeps
// running while the alert beeps, and its caption comes back afterwards.
TEST_F(ClaimLogTest, APhantomClaimIsRewrittenWhole) {
  const std::string key = d.addRow(tbl::kClaim, {{cc::kDoctor, drSmith}, {cc::kPatkey, patientA},
                                                 {cc::kClaimdate, "20240310"}, {cc::kBatchref, "2000000777"},
                                                 {cc::kRaref, "2000000778"}, {cc::kRadate, "20240312"},
                                                 {cc::kRafile, "PA123456.001"}, {cc::kStatus, "R"}});
  addItem(key, patientA, "A007", "20240310");
  const std::string before = caption();
  saveClaim(key);
  const std::string number = claimColumn(key, cc::kClaimno);
  removeClaimRow(key);
  wait(1000);
  EXPECT_EQ(claimColumn(key, cc::kClaimno), number);
  EXPECT_EQ(claimColumn(key, cc::kBatchref), "2000000777");
  EXPECT_EQ(claimColumn(key, cc::kRaref), "2000000778");
  EXPECT_EQ(claimColumn(key, cc::kRafile), "PA123456.001");
  EXPECT_EQ(claimColumn(key, cc::kVisitno), "V1");
  EXPECT_EQ(rowsWhere(tbl::kService, cs::kClaimkey, key).size(), 1u);
  EXPECT_EQ(caption(), "WARNING:  Phantom Claim Detected.  PLEASE WAIT - Attempting Rewrite");
  EXPECT_TRUE(log->isAlerting);
  for (const std::string& folder : {dataFolder, otherFolder}) {
    const std::string text = fileText(folder);
    EXPECT_EQ(lines(text), 1) << folder;
    EXPECT_EQ(text.rfind("Rewrite: ", 0), 0u) << text;
    EXPECT_NE(text.find(" " + key + " " + number + "\r\n"), std::string::npos) << text;
  }
  wait(20000);
  EXPECT_FALSE(log->isAlerting);
  EXPECT_EQ(caption(), before);
  EXPECT_EQ(log->queued(), 0);
  EXPECT_EQ(lines(fileText(dataFolder)), 1);
}

// A claim the table never got is written from the queued copy itself:
// each field in its own column, the doctor's and the patient's too.
TEST_F(ClaimLogTest, ARewriteWritesTheQueuedCopysOwnFields) {
  const std::string key = "0000077777";
  Record claim = documentCopy(key, drSmith, patientA);
  log->logClaimChange(claim, ClaimLog::kRewrite);
  wait(1000);
  const std::vector<Record> rows = rowsWhere(tbl::kClaim, cc::kClaimkey, key);
  ASSERT_EQ(rows.size(), 1u) << "one row, written once";
  Record row = rows[0];
  EXPECT_EQ(DocumentHarness::str(row, cc::kDoctor), drSmith);
  EXPECT_EQ(DocumentHarness::str(row, cc::kPatkey), patientA);
  EXPECT_EQ(DocumentHarness::str(row, cc::kClaimno), "01001200");
  EXPECT_EQ(DocumentHarness::str(row, cc::kVisitno), "V7");
  EXPECT_EQ(DocumentHarness::str(row, cc::kStatus), "C");
  wait(1000);
  EXPECT_EQ(rowsWhere(tbl::kClaim, cc::kClaimkey, key).size(), 1u) << "the second check finds it";
  EXPECT_EQ(lines(fileText(dataFolder)), 1);
}

// A live row behind rows marked deleted under the same key (left so by
// another xBase tool) is the claim: the check passes it silently, and a
// rewritten claim is found on its second check.
TEST_F(ClaimLogTest, ALiveRowBehindDeletedRowsOfItsKeyIsFound) {
  const std::string key = addClaim({drSmith, patientA, "C", "20240310"});
  markDeletedInFile(key);
  d.addRow(tbl::kClaim, {{cc::kClaimkey, key}, {cc::kDoctor, drSmith}, {cc::kPatkey, patientA},
                         {cc::kClaimdate, "20240310"}, {cc::kStatus, "C"}});
  Record claim = documentCopy(key, drSmith, patientA);
  const std::string before = caption();
  log->logClaimChange(claim, ClaimLog::kRewrite);
  wait(1000);
  EXPECT_EQ(log->queued(), 0);
  EXPECT_EQ(fileText(dataFolder), "") << "no rewrite of a claim that is there";
  EXPECT_EQ(caption(), before);

  const std::string gone = addClaim({drSmith, patientB, "C", "20240311"});
  markDeletedInFile(gone);
  Record missing = documentCopy(gone, drSmith, patientB);
  log->logClaimChange(missing, ClaimLog::kRewrite);
  wait(1000);
  wait(1000);
  const std::string text = fileText(dataFolder);
  EXPECT_EQ(lines(text), 1) << "the rewritten claim is found at its second check: " << text;
  EXPECT_EQ(text.rfind("Rewrite: ", 0), 0u) << text;
  EXPECT_EQ(caption(), "WARNING:  Phantom Claim Detected.  PLEASE WAIT - Attempting Rewrite");
}

// Missing again after its rewrite, the claim keeps its items: the line is
// logged and the caption tells of the failure.
TEST_F(ClaimLogTest, ASecondMissKeepsTheItems) {
  const std::string key = addClaim({drSmith, patientA, "", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  addItem(key, patientA, "G365", "20240310");
  const std::string before = caption();
  saveClaim(key);
  removeClaimRow(key);
  wait(1000);
  ASSERT_EQ(log->queued(), 1);
  removeClaimRow(key);
  wait(1000);
  EXPECT_EQ(rowsWhere(tbl::kService, cs::kClaimkey, key).size(), 2u);
  const std::string text = fileText(dataFolder);
  EXPECT_EQ(lines(text), 2);
  EXPECT_NE(text.find("\r\nKept:    "), std::string::npos) << text;
  EXPECT_EQ(caption(), "ERROR:  Phantom Claim Rewrite Failed - Service Items Kept.  Contact KVO Support!")
      << "the caption says what happened";
  wait(20000);
  EXPECT_FALSE(log->isAlerting);
  EXPECT_EQ(caption(), before) << "and goes when the alert ends";
}

// A claim waiting longer than half a day is still sought, and a log file
// that cannot be opened loses its line after a bounded number of tries.
TEST_F(ClaimLogTest, LateChecksRunAndAHeldLogFileIsGivenUp) {
  const std::string key = addClaim({drSmith, patientA, "", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  saveClaim(key);
  removeClaimRow(key);
  CreateDirectoryA((dataFolder + "LOG").c_str(), nullptr);
  HANDLE held = CreateFileA((dataFolder + "LOG\\CLAIMLOG.TXT").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  wait(13L * 3600 * 1000);
  CloseHandle(held);
  EXPECT_EQ(claimColumn(key, cc::kVisitno), "V1");
  EXPECT_EQ(fileText(dataFolder), "");
  EXPECT_EQ(lines(fileText(otherFolder)), 1);
}

}  // namespace
