/*
 * Runs the response processor over a real inbox folder and a test database, then checks the rows,
 * message boxes, log and archive it leaves behind. Each test builds a practice with one doctor and
 * one patient, adds the claims or money rows it needs, puts files in the inbox, and only then
 * steps the processor through a pass. Box answers are queued before the pass starts. The last test
 * goes one step further and builds the rejection text from what a pass stored.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ministry/EdtResponseProcessor.h"
#include "framework/core/Date.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using S = DocumentHarness;

namespace {

// A missing file gives an empty string, so a log or error file that was never written fails the
// text checks that follow.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string golden(const std::string& name) { return readFile(std::string(KVO_SOURCE_DIR) + "/tests/data/edt/" + name); }

// The harness is the first member, so it exists before the constructor adds rows through it and is
// destroyed after the other members.
struct Practice {
  DocumentHarness d;
  std::string doctor, patient;
  std::string inbox;

  Practice() {
    doctor = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"}, {col::doctor::kGroupno, "1234"}});
    patient = d.addRow(tbl::kPatient, {{col::patient::kSurname, "BROWN"}, {col::patient::kHealthno, "1234567897"}});
    const std::string data = d.frame().dataDirectory;
    // CreateDirectoryA makes one level at a time, so each parent must come before its child. The
    // 1234 folder carries the doctor's group number from the row above.
    for (const char* part : {"RAS", "RAS\\DRS", "RAS\\DRS\\1234", "RAS\\DRS\\1234\\IN", "RAS\\DRS\\1234\\IN\\MOH"})
      CreateDirectoryA((data + part).c_str(), nullptr);
    inbox = data + "RAS\\DRS\\1234\\IN\\MOH\\";
  }

  // Adds the claim with two items, A007 and E079, both with suffix A on 1 March 2024, the same
  // values the sample error report names. Returns the claim's key, by which the tests find the
  // claim and its items again.
  std::string claim(const std::string& claimNo, const std::string& status) {
    const std::string key = d.addRow(tbl::kClaim, {{col::claim::kDoctor, doctor},
                                                   {col::claim::kPatkey, patient},
                                                   {col::claim::kClaimno, claimNo},
                                                   {col::claim::kStatus, status}});
    for (const char* fee : {"A007", "E079"})
      d.addRow(tbl::kService, {{col::service::kClaimkey, key}, {col::service::kFeecode, fee},
                               {col::service::kSuffix, "A"}, {col::service::kServdate, "20240301"}});
    return key;
  }

  void put(const std::string& name, const std::string& bytes, bool isComplete = true) {
    const std::string path = inbox + name;
    // A read-only file cannot be opened for writing, so the attribute is cleared in case the name
    // is already there.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The stream is a temporary that closes at the end of this statement, so all bytes are on disk
    // before the file is marked complete.
    std::ofstream(path, std::ios::binary) << bytes;
    // The read-only attribute is the sign of a finished file; without it the processor leaves the
    // file in the inbox.
    if (isComplete) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  }

  // A pass of the processor to its end; the summary boxes answered OK.
  void pass(EdtResponseProcessor& p, int boxes) {
    // Answers are queued first because the boxes come up while continueWork is running, when the
    // test has no chance to reply.
    for (int i = 0; i < boxes; ++i) d.answer(Message::kAnswerOk);
    p.beginPass();
    // The limit turns a pass that never finishes into a failed check instead of a hung test.
    for (int tick = 0; tick < 10000 && !p.isDone(); ++tick) p.continueWork();
    EXPECT_TRUE(p.isDone());
  }

  // Gives the first match, or an empty record when there is none, so a missing row shows up as a
  // wrong field value in the caller's check.
  Record row(int tableId, int column, const std::string& value) {
    for (Record& r : d.rows(tableId))
      if (S::str(r, column) == value) return r;
    return Record();
  }
};

// The callback holds this object's address, so a Processor must stay where it was made and not be
// copied or moved. It collects the path of the error file, which the tests then read themselves.
struct Processor {
  EdtResponseProcessor p;
  std::vector<std::string> opened;
  Processor() {
    p.openErrorFile = [this](const std::string& path) { opened.push_back(path); };
    p.setUp();
  }
};

TEST(EdtResponseProcessor, AClaimsErrorReportMarksItsClaimsItemsAndExplanations) {
  Practice practice;
  const std::string marked = practice.claim("00000001", "T");
  // This claim is in the report too, but its status is already R, so the pass lists it in the
  // error file.
  practice.claim("00000099", "R");
  practice.put("EA1234.001", golden("EA1234.001"));
  Processor proc;
  // Two boxes are expected: the summary, and the notice about errors for claims that were not
  // marked.
  practice.pass(proc.p, 2);
  EXPECT_EQ(proc.p.claimErrors, 1);
  EXPECT_EQ(proc.p.linesNotHeld, 1) << "the claim already rejected is listed for the user";
  Record claim = practice.row(tbl::kClaim, col::claim::kClaimkey, marked);
  EXPECT_EQ(S::str(claim, col::claim::kStatus), "X");
  EXPECT_EQ(S::str(claim, col::claim::kErrcode1), "EH1");
  // The report leaves the second slot blank between EH1 and V07, and the stored codes must keep
  // that gap.
  EXPECT_EQ(S::str(claim, col::claim::kErrcode2), "");
  EXPECT_EQ(S::str(claim, col::claim::kErrcode3), "V07");
  EXPECT_EQ(claim.getLong(col::claim::kEdterror), 1);
  EXPECT_EQ(claim.getLong(col::claim::kEdtdate), S::day(2024, 3, 18));
  std::vector<std::string> explained;
  for (Record& item : practice.d.rows(tbl::kService)) {
    if (S::str(item, col::service::kClaimkey) != marked) continue;
    // Joins fee code, explanation code and the first two error codes. A007 has explanation 30 and
    // one error; E079 has no explanation, hence the two colons in a row.
    explained.push_back(S::str(item, col::service::kFeecode) + ":" + S::str(item, col::service::kEdtexpl) + ":" +
                        S::str(item, col::service::kEdterr1) + ":" + S::str(item, col::service::kEdterr2));
  }
  EXPECT_EQ(explained, (std::vector<std::string>{"A007:30:AC4:", "E079::EF5:EF6"}));
  std::vector<Record> explanations = practice.d.rows(tbl::kExpcode);
  ASSERT_EQ(explanations.size(), 1u);
  EXPECT_EQ(S::str(explanations[0], col::expcode::kExplcode), "30");
  // The explanation is stored without the trailing blanks that the record carries.
  EXPECT_EQ(S::str(explanations[0], col::expcode::kText), "SERVICE IS NOT AN INSURED BENEFIT FOR THIS PATIENT");
  EXPECT_EQ(practice.d.boxTitles(), (std::vector<std::string>{"EDT Responses Processed", "EDT Responses Processed"}));
  EXPECT_EQ(std::string(proc.p.summaryLine().pText()),
            "0 rejected batch(s)/file(s), 0 accepted batch(s), and 1 reported errors for claim(s).");
  EXPECT_EQ(std::string(proc.p.nonQiraLine().pText()),
            "1 Non-QIRA errors for claim(s).  Will open file.  Do a FILE/PRINT");
  ASSERT_EQ(proc.opened.size(), 1u);
  const std::string errors = readFile(proc.opened[0]);
  EXPECT_EQ(errors.substr(0, errors.find("\r\n")), "         Claim #  Health #   Ver. Errors (1 - 5)");
  EXPECT_NE(errors.find("Claim:    00000099 1234567897    ECC"), std::string::npos) << errors;
  // A file that has been read is moved to the ARC folder under its own name.
  EXPECT_NE(GetFileAttributesA((practice.inbox + "ARC\\EA1234.001").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(EdtResponseProcessor, ReportsOfEitherNameAndAnyLineEndsReadAlike) {
  for (const char* name : {"EA1234.001", "FA1234.001"}) {
    Practice practice;
    const std::string marked = practice.claim("00000001", "T");
    practice.put(name, golden(name));
    Processor proc;
    // No row is added for the report's other claim, 00000099, so here too a second answer is
    // queued.
    practice.pass(proc.p, 2);
    Record claim = practice.row(tbl::kClaim, col::claim::kClaimkey, marked);
    EXPECT_EQ(S::str(claim, col::claim::kStatus), "X") << name;
    EXPECT_EQ(practice.d.rows(tbl::kExpcode).size(), 1u) << name;
  }
}

TEST(EdtResponseProcessor, BatchEditsAndFileRejectsMarkExactlyTheirFilesRows) {
  struct Case {
    const char* pFile;
    const char* pRowFile;
    const char* pStatus;
    const char* pDetailEnd;
  } cases[] = {
      {"BR1234.003", "HC1234.003", "Rejected", "Batch Reject Reason: BATCH REJECTED: INVALID GROUP NUMBER"},
      {"BA1234.004", "HK123456.004", "Accepted", ""},
      {"XR1234.003", "HC1234.003", "Rejected", "File Reject Reason: INVALID HEADER REC"},
  };
  for (const Case& c : cases) {
    // A new practice for each case keeps rows marked by one file out of the count for the next.
    Practice practice;
    practice.d.addRow(tbl::kMoney, {{col::money::kFilename, c.pRowFile}, {col::money::kKind, "A"}});
    // A name that the file's name begins (or that begins it) is another file.
    std::string other = c.pRowFile;
    // Makes a near miss of the real name: HC1234.003, with 10 characters, becomes HC1234.0039,
    // while HK123456.004, already 12 long, loses its last character and becomes HK123456.00.
    other = other.size() < 12 ? other + "9" : other.substr(0, other.size() - 1);
    practice.d.addRow(tbl::kMoney, {{col::money::kFilename, other}, {col::money::kKind, "A"}});
    // A row with no file name must stay unmarked as well.
    practice.d.addRow(tbl::kMoney, {{col::money::kFilename, ""}, {col::money::kKind, "A"}});
    practice.put(c.pFile, golden(c.pFile));
    Processor proc;
    practice.pass(proc.p, 1);
    std::vector<Record> rows = practice.d.rows(tbl::kMoney);
    ASSERT_EQ(rows.size(), 3u);
    int marked = 0;
    for (Record& row : rows) {
      const std::string status = S::str(row, col::money::kEdtstatus);
      if (S::str(row, col::money::kFilename) != c.pRowFile) {
        EXPECT_EQ(status, "") << c.pFile << ": only the exact file's rows";
        continue;
      }
      ++marked;
      EXPECT_EQ(status, c.pStatus) << c.pFile;
      const std::string detail = S::str(row, col::money::kEdtdetail);
      // Compares only the end of the detail, so text in front of the reason is allowed. A detail
      // shorter than the expected ending makes substr throw, which fails the test.
      EXPECT_EQ(detail.substr(detail.size() - std::string(c.pDetailEnd).size()), c.pDetailEnd) << c.pFile;
    }
    // Without this count the loop would pass even if no row carried the expected file name.
    EXPECT_EQ(marked, 1) << c.pFile;
  }
}

TEST(EdtResponseProcessor, RemittancesAndIncompleteFilesStayOthersAreArchivedUnread) {
  Practice practice;
  practice.put("PA1234.001", "HR1V03\r\n");
  // The content is a complete claims error report, so only the missing read-only attribute can be
  // what keeps it in the inbox.
  practice.put("EB1234.001", golden("EA1234.001"), false);
  practice.put("README.TXT", "not a report\r\n");
  Processor proc;
  // No answers are queued, since neither a remittance, an unfinished file nor an unrelated one
  // should bring up a box.
  practice.pass(proc.p, 0);
  EXPECT_NE(GetFileAttributesA((practice.inbox + "PA1234.001").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA((practice.inbox + "EB1234.001").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA((practice.inbox + "ARC\\README.TXT").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(practice.d.boxes.empty()) << "a pass that reads no response shows no message";
}

TEST(EdtResponseProcessor, TruncatedAndEmptyReportsLoseNothingTheyHold) {
  Practice practice;
  const std::string marked = practice.claim("00000001", "T");
  const std::string bytes = golden("EA1234.001");
  // Two whole lines of 81 bytes and 40 characters of the third, 202 bytes in all. The claim is on
  // the second line, so it must still be marked although the item after it is cut.
  practice.put("EC1234.001", bytes.substr(0, 81 * 2 + 40));
  practice.put("ED1234.001", "");
  Processor proc;
  // The other claim of the report lies beyond the cut, so only the summary box is expected.
  practice.pass(proc.p, 1);
  Record claim = practice.row(tbl::kClaim, col::claim::kClaimkey, marked);
  EXPECT_EQ(S::str(claim, col::claim::kStatus), "X");
  EXPECT_NE(GetFileAttributesA((practice.inbox + "ARC\\ED1234.001").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A response file from which no record can be read (its line ends lost
// in a transfer, bytes of another kind of file, nothing at all) goes to
// the archive with a line in the log, and the pass's summary names it.
TEST(EdtResponseProcessor, AResponseFileThatGivesNoRecordIsLoggedAndNamed) {
  std::string runTogether = golden("EA1234.001");
  // Searches again from the start after each removal until no line end is left, which makes the
  // whole report one long line.
  for (std::size_t at; (at = runTogether.find("\r\n")) != std::string::npos;) runTogether.erase(at, 2);
  // The length is passed for the first part so that exactly three bytes are taken. The line end
  // closes the noise as a line, so the file is refused for its content and not for being
  // unfinished.
  const std::string noise = std::string("\x8f\x01\x7f", 3) + std::string(400, '\xa7') + "\r\n";
  struct Case {
    const char* pName;
    std::string bytes;
  } cases[] = {{"EB1234.001", runTogether}, {"EB1234.002", noise}, {"XB1234.003", noise}, {"BB1234.004", noise}};
  for (const Case& c : cases) {
    Practice practice;
    const std::string marked = practice.claim("00000001", "T");
    practice.put(c.pName, c.bytes);
    Processor proc;
    // The summary box still appears although nothing was read, because it has to name the file.
    practice.pass(proc.p, 1);
    EXPECT_EQ(practice.d.boxTitles(), (std::vector<std::string>{"EDT Responses Processed"})) << c.pName;
    const std::string summary = proc.p.summaryLine().pText();
    EXPECT_NE(summary.find(std::string("No records read from ") + c.pName + " (moved to the inbox's ARC folder)."),
              std::string::npos)
        << summary;
    EXPECT_NE(GetFileAttributesA((practice.inbox + "ARC\\" + c.pName).c_str()), INVALID_FILE_ATTRIBUTES);
    const std::string log = readFile(practice.d.frame().dataDirectory + "LOG\\LOG.TXT");
    // The log holds the full inbox path, while the summary gives only the file name.
    EXPECT_NE(log.find(std::string("EDT: no records read from ") + practice.inbox + c.pName), std::string::npos) << log;
    Record claim = practice.row(tbl::kClaim, col::claim::kClaimkey, marked);
    // The claim number is still somewhere in the run-together text, yet the claim must keep its
    // old status.
    EXPECT_EQ(S::str(claim, col::claim::kStatus), "T");
  }
}

TEST(EdtResponseProcessor, AFileThatCannotBeOpenedIsLeftForTheNextPassAndLogged) {
  Practice practice;
  practice.claim("00000001", "T");
  practice.put("EA1234.001", golden("EA1234.001"));
  const std::string path = practice.inbox + "EA1234.001";
  // Share mode 0 makes every other attempt to open the file fail until the handle is closed.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Processor proc;
  practice.pass(proc.p, 0);
  // Has to come before the second pass, which would otherwise meet the same lock.
  CloseHandle(held);
  EXPECT_EQ(proc.p.claimErrors, 0);
  EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the file stays in the inbox";
  const std::string log = readFile(practice.d.frame().dataDirectory + "LOG\\LOG.TXT");
  EXPECT_NE(log.find("EA1234.001"), std::string::npos) << log;
  // The same processor object is used again, so this also shows that beginPass can start a new
  // pass after one that skipped a file.
  practice.pass(proc.p, 2);
  EXPECT_EQ(proc.p.claimErrors, 1) << "the next pass reads it";
}

}  // namespace

#include "app/claims/ClaimLayout.h"
#include "app/claims/RejectionReasons.h"

namespace {

TEST(RejectionReasons, ExplainEveryCodeOfTheClaimAndItsRefusedItems) {
  Practice practice;
  const std::string marked = practice.claim("00000001", "T");
  // Only EH1 gets a description; V07, AC4, EF5 and EF6 have no row and must fall back to the text
  // for an unknown code.
  practice.d.addRow(tbl::kErrcode, {{col::errcode::kCode, "EH1"}, {col::errcode::kDesc, "SERVICE DATE IS INVALID"}});
  practice.put("EA1234.001", golden("EA1234.001"));
  Processor proc;
  // The pass must run before the text is built, since it stores the item error codes and the
  // explanation that the text quotes.
  practice.pass(proc.p, 2);
  // The header is filled by hand in the claimrec layout and not taken from the table row. The key
  // must be the stored claim's, as the refused items belong to it. The second error code is left
  // unset, and the text goes straight from EH1 to V07.
  Record claim;
  claim.setString(String(marked.c_str()), claimrec::kClaimKey);
  claim.setString(String("00000001"), claimrec::kClaimNo);
  claim.setLong(S::day(2024, 3, 18), claimrec::kEdtDate);
  claim.setString(String("EH1"), claimrec::kErrorCode1);
  claim.setString(String("V07"), claimrec::kErrorCode3);
  const std::string text = rejectionReasonsText(claim, String(practice.d.frame().dataDirectory.c_str())).pText();
  // Dates are formatted by the same Date class, so the expected text does not fix a date format of
  // its own.
  const std::string date = Date(S::day(2024, 3, 18)).string().pText();
  const std::string serviceDate = Date(S::day(2024, 3, 1)).string().pText();
  const std::string expected =
      "                  Claim: 00000001 rejected on M.O.H. processing date " + date + "\r\n\r\n" +
      "                                           Header Error Code: EH1\r\nSERVICE DATE IS INVALID\r\n\r\n" +
      "                                           Header Error Code: V07\r\n"
      "Error Code not recognized.  See M.O.H. manual for more information.\r\n\r\n" +
      "                                    Item rejected: A007 A  " + serviceDate + "\r\n\r\n" +
      "SERVICE IS NOT AN INSURED BENEFIT FOR THIS PATIENT\r\n\r\n" +
      "                                             Item Error Code: AC4\r\n"
      "Error Code not recognized.  See M.O.H. manual for more information.\r\n\r\n" +
      "                                    Item rejected: E079 A  " + serviceDate + "\r\n\r\n" +
      "                                             Item Error Code: EF5\r\n"
      "Error Code not recognized.  See M.O.H. manual for more information.\r\n\r\n" +
      "                                             Item Error Code: EF6\r\n"
      "Error Code not recognized.  See M.O.H. manual for more information.\r\n\r\n";
  EXPECT_EQ(text, expected);
}

}  // namespace
