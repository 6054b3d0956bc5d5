/*
 * Builds small practices in a test database, puts remittance files made line by line or read from
 * test data into the doctor's inbox, and steps a remittance run over them to its end. The tests
 * then read back the tables, the run's counters, the progress lines and the place where the file
 * ended up, inbox or archive. Several tests make a second pass over the same practice, because
 * what the first one stored decides what the next may post. The answer a write block gets at its
 * end is set by a static call, outlives the practice, and has to be put back.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ministry/ClaimBatchEngine.h"
#include "app/ministry/RemittanceRun.h"
#include "framework/data/WriteBlock.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// Keeps the progress lines and message texts as strings of its own, in the order they came, so
// that a test can look for a line after the run has ended. A message is answered with 1 at once,
// so no run waits for a user.
class ProgressLog : public BatchEngineHost {
 public:
  void appendProgressLine(const String& line) override { lines.emplace_back(line.pText()); }
  int showMessage(const String& text, const String&, int, int) override {
    messages.emplace_back(text.pText());
    return 1;
  }
  void callAttention() override {}
  void engineStopped() override {}
  void endOfRun() override {}
  std::vector<std::string> lines;
  std::vector<std::string> messages;
};

// A remittance line: blanks but for the texts at their 1-based columns.
std::string line(const std::string& kind, std::vector<std::pair<std::size_t, std::string>> texts) {
  // Column 24 of the record layout is index 23 here. A text must start within the 79 characters,
  // or replace throws; one that runs past the end makes the line longer. The kind is one
  // character, which makes the prefix exactly three long.
  std::string s(79, ' ');
  s.replace(0, 3, "HR" + kind);
  for (const auto& [column, text] : texts) s.replace(column - 1, text.size(), text);
  return s;
}

// Takes no parameters, so files built with it begin with the same header, which the tests of a
// remittance fed twice rely on. Its date, 20240320, is the one dumpTables looks for in the service
// rows.
std::string fileHeader() {
  return line("1", {{4, "V03"}, {7, "0000123456"}, {22, "20240320"}, {60, "000010000 "}, {70, "CHQ00042"}});
}
// The claim number in column 24 leads to the practice's claim. The default provider 123456 is the
// number of the doctor whose inbox Practice sets up, and 1234567897 is its patient's health
// number.
std::string claimHeader(const std::string& claimNo, const std::string& provider = "123456") {
  return line("4", {{4, "MOH00000001"}, {16, provider}, {24, claimNo}, {51, "ON"}, {53, "1234567897  "}});
}
// Amounts are digits in cents without a point: submitted 003000 in columns 32 to 37 is 30.00, and
// paid 0002500 in columns 38 to 44 is 25.00. The reason code follows in column 45 and is two
// blanks unless given.
std::string item(const std::string& fee, const std::string& date, const std::string& submitted,
                 const std::string& paid, const std::string& code = "  ") {
  return line("5", {{16, date}, {24, "01"}, {26, fee}, {30, "A"}, {32, submitted}, {38, paid}, {45, code}});
}

// An amount as the system stores it: right-aligned in ten characters.
std::string stored(const std::string& amount) { return std::string(10 - std::min<std::size_t>(amount.size(), 10), ' ') + amount; }

// A database of its own with two doctors, one patient and the inbox folder of the first doctor,
// HARTLEY. The tests add claims and files to it and run the pass as often as they need; whatever a
// pass stored is there for the next one.
struct Practice {
  DocumentHarness d;
  std::string doctor, patient;
  std::string inbox;

  Practice() {
    doctor = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"},
                                     {col::doctor::kFirstname, "SUSAN"},
                                     {col::doctor::kProvider, "123456"},
                                     {col::doctor::kGroupno, "0000"}});
    d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "LAM"}, {col::doctor::kProvider, "654321"}});
    patient = d.addRow(tbl::kPatient, {{col::patient::kSurname, "BROWN"}, {col::patient::kHealthno, "1234567897"}});
    inbox = std::string(d.frame().dataDirectory) + "RAS\\DRS\\123456\\IN\\MOH\\";
    // One folder at a time from the top, as CreateDirectoryA does not make missing parents.
    CreateDirectoryA((d.frame().dataDirectory + "RAS").c_str(), nullptr);
    CreateDirectoryA((d.frame().dataDirectory + "RAS\\DRS").c_str(), nullptr);
    CreateDirectoryA((d.frame().dataDirectory + "RAS\\DRS\\123456").c_str(), nullptr);
    CreateDirectoryA((d.frame().dataDirectory + "RAS\\DRS\\123456\\IN").c_str(), nullptr);
    CreateDirectoryA(inbox.c_str(), nullptr);
  }

  // A batched claim with its statement item and its items (fee code, date,
  // submitted and paid amounts).
  std::string claim(const std::string& claimNo, std::vector<std::vector<std::string>> items,
                    const std::string& status = "T", const std::string& open = "0.00",
                    const std::string& adjust = "0.00", const std::string& raFile = "") {
    // The statement row comes first because the claim row stores its key; the service rows come
    // last because they store the claim's key.
    const std::string statement = d.addRow(tbl::kPayxclai, {{col::payxclai::kRefno, claimNo}});
    long total = 0;
    // Each amount is rounded to whole cents before it is added, so binary fractions cannot build
    // up: 30.00 and 5.00 give 3000 + 500 = 3500, written below as 35.00.
    for (auto& i : items) total += std::lround(std::stod(i[2]) * 100);
    char amount[16];
    // Ten characters wide and right-aligned, the same form that stored() gives the other amounts.
    std::snprintf(amount, sizeof amount, "%10.2f", total / 100.0);
    const std::string key = d.addRow(tbl::kClaim, {{col::claim::kDoctor, doctor},
                                                   {col::claim::kPatkey, patient},
                                                   {col::claim::kStmtkey, statement},
                                                   {col::claim::kClaimno, claimNo},
                                                   {col::claim::kStatus, status},
                                                   {col::claim::kClaimdate, "20240301"},
                                                   {col::claim::kEntrydate, "20240302"},
                                                   {col::claim::kAmount, amount},
                                                   {col::claim::kPaid, stored(open)},
                                                   {col::claim::kAdjust, stored(adjust)},
                                                   {col::claim::kRafile, raFile}});
    // Each item is a list of four texts by position: fee code, service date, submitted amount,
    // paid amount. A paid amount other than 0.00 stands for an item that an earlier remittance has
    // paid.
    for (auto& i : items) {
      d.addRow(tbl::kService, {{col::service::kClaimkey, key},
                               {col::service::kFeecode, i[0]},
                               {col::service::kSuffix, "A"},
                               {col::service::kServdate, i[1]},
                               {col::service::kFeesub, stored(i[2])},
                               {col::service::kFeepaid, stored(i[3])},
                               {col::service::kUnits, "1"}});
    }
    return key;
  }

  // The file in the inbox, complete (read-only) or still arriving.
  void remittance(const std::string& name, const std::vector<std::string>& lines, bool isComplete = true,
                  const std::string& end = "") {
    const std::string path = inbox + name;
    // A read-only file of the same name could not be opened for writing. When there is no such
    // file yet the call fails, and that is ignored.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::ofstream out(path, std::ios::binary);
    // The line end goes between lines only; after the last one comes the text of end, which is
    // empty by default. So unless a test asks otherwise, its file stops without a line end and the
    // run has to read that last line all the same.
    for (std::size_t i = 0; i < lines.size(); ++i) out << lines[i] << (i + 1 < lines.size() ? "\r\n" : end);
    // Closed before the attribute is set, so that everything is on disk by the time the file
    // counts as complete.
    out.close();
    if (isComplete) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  }

  // Filled by position as the run reads it: key, surname, first name, then provider at 4 and group
  // number at 5. Position 3 is left unset.
  Record doctorRow() {
    Record r;
    r.setString(String(doctor.c_str()), 0);
    r.setString(String("HARTLEY"), 1);
    r.setString(String("SUSAN"), 2);
    r.setString(String("123456"), 4);
    r.setString(String("0000"), 5);
    return r;
  }

  // Runs the doctor's remittance pass to its end.
  int run(RemittanceRun& r) {
    // One record serves the whole pass. beginRun comes once before the steps, and processRaFiles
    // is then called again for as long as it answers 0. The first other answer is returned; a 0
    // from here means that 10000 steps were not enough.
    Record doctorRecord = doctorRow();
    r.beginRun(String("3000000001"));
    for (int steps = 0; steps < 10000; ++steps) {
      const int done = r.processRaFiles(doctorRecord, 0, String());
      if (done != 0) return done;
    }
    return 0;
  }

  // Gives a column of the claim with this key, blanks included, so an amount is compared as "
  // 25.00". A missing claim gives a text no test expects, which shows in the failure instead of
  // passing for an empty column.
  std::string claimColumn(const std::string& key, int column) {
    for (Record& row : d.rows(tbl::kClaim))
      if (DocumentHarness::str(row, col::claim::kClaimkey) == key) return DocumentHarness::str(row, column);
    return "no such claim";
  }
  // Keeps the order in which the table gives its rows. Tests with two equal items tell them apart
  // by that order alone.
  std::vector<Record> items(const std::string& claimKey) {
    std::vector<Record> out;
    for (Record& row : d.rows(tbl::kService))
      if (DocumentHarness::str(row, col::service::kClaimkey) == claimKey) out.push_back(row);
    return out;
  }
};

using S = DocumentHarness;

// An amount column without the blanks that right-align it.
std::string amount(Record& row, int column) {
  std::string text = S::str(row, column);
  // For a column that is empty or all blanks the search finds nothing, and the smaller of the two
  // values is then the text's size, which gives an empty result instead of an exception.
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// Writes the tables a remittance touches as text, one row to a line, for comparison with a stored
// file. Every value stands in brackets, so the blanks that align an amount show in a difference.
// Columns added or reordered here change the text, and the stored file then has to be written
// anew.
std::string dumpTables(Practice& p) {
  std::ostringstream out;
  auto put = [&](Record& row, std::initializer_list<int> columns) {
    for (int c : columns) out << "[" << S::str(row, c) << "]";
    out << "\n";
  };
  out << "CLAIM\n";
  for (Record& r : p.d.rows(tbl::kClaim)) {
    namespace c = col::claim;
    put(r, {c::kClaimno, c::kStatus, c::kMohclaimno, c::kAmount, c::kPaid, c::kAdjust, c::kRafile, c::kRaref});
  }
  out << "SERVICE\n";
  for (Record& r : p.d.rows(tbl::kService)) {
    namespace c = col::service;
    // The date is kept as a number, so it is compared with the file header's day and written in
    // words. A row with any other date, or none, gets empty brackets.
    out << "[" << (r.getLong(c::kRadate) == S::day(2024, 3, 20) ? "paid 2024-03-20" : "") << "]";
    put(r, {c::kFeecode, c::kFeesub, c::kFeepaid, c::kExplcode, c::kUnits});
  }
  out << "PAYXCLAI\n";
  for (Record& r : p.d.rows(tbl::kPayxclai)) put(r, {col::payxclai::kRefno, col::payxclai::kPaid, col::payxclai::kAdjust});
  out << "MONEY\n";
  for (Record& r : p.d.rows(tbl::kMoney)) {
    namespace c = col::money;
    put(r, {c::kDescr, c::kFilename, c::kKind, c::kStamp, c::kRowtype, c::kRunmark});
  }
  out << "RAHEAD\n";
  for (Record& r : p.d.rows(tbl::kRahead)) {
    namespace c = col::rahead;
    put(r, {c::kAccountno, c::kMohclaimno, c::kProvider, c::kStatus, c::kAmount, c::kPaid});
  }
  out << "RAITEM\n";
  for (Record& r : p.d.rows(tbl::kRaitem)) {
    namespace c = col::raitem;
    put(r, {c::kAccountno, c::kFeecode, c::kSubmitted, c::kPaidamt, c::kExplcode, c::kFeesub, c::kFeepaid});
  }
  out << "RAINFO\n";
  for (Record& r : p.d.rows(tbl::kRainfo)) {
    namespace c = col::rainfo;
    put(r, {c::kKind, c::kProvider, c::kAmount1, c::kAmount2, c::kTranscode, c::kAmount, c::kText, c::kFilename});
  }
  return out.str();
}

// Reads in binary, so line ends stay as they are in the file. A file that cannot be opened gives
// an empty text, which makes a comparison with real output fail.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One file covers many cases: claim 1 is paid in full, 2 short without a code, 3 short with code
// 30 on one of its two items. Claim 4 already has 25.00 of 30.00 and gets 5.00 more. Claim 5 gets
// 10.00 for a fee code it does not hold, 99999999 is no claim of the practice, and claim 6 has its
// two items under separate headers. Line kinds 6, 7 and 8 close the file.
TEST(RemittanceRun, PostsAFileToTheClaimsItemsAndRemittanceTables) {
  Practice p;
  p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}});
  p.claim("00000002", {{"A007", "20240301", "30.00", "0.00"}});
  p.claim("00000003", {{"A007", "20240301", "30.00", "0.00"}, {"E079", "20240301", "5.00", "0.00"}});
  p.claim("00000004", {{"A007", "20240201", "30.00", "25.00"}}, "E", "25.00", "5.00", "PL123456.001");
  p.claim("00000005", {{"A007", "20240301", "30.00", "0.00"}});
  p.claim("00000006", {{"A007", "20240301", "20.00", "0.00"}, {"A008", "20240301", "10.00", "0.00"}});
  p.remittance("PC123456.001",
               {fileHeader(),
                claimHeader("00000001"), item("A007", "20240301", "003000", "0003000"),
                claimHeader("00000002"), item("A007", "20240301", "003000", "0002500"),
                claimHeader("00000003"), item("A007", "20240301", "003000", "0002500", "30"),
                claimHeader("00000004"), item("A007", "20240201", "003000", "0000500"),
                claimHeader("00000005"), item("A888", "20240301", "000000", "0001000"),
                claimHeader("99999999"), item("A007", "20240301", "003000", "0003000"),
                claimHeader("00000006"), item("A007", "20240301", "002000", "0002000"),
                claimHeader("00000006"), item("A008", "20240301", "001000", "0001000"),
                line("6", {{4, "0000001000"}}), line("7", {{4, "10"}, {6, "Y"}, {7, "20240315"}, {15, "00000500-"},
                                                          {24, "ADVANCE RECOVERY"}}),
                line("8", {{4, "NEW FEE SCHEDULE APRIL 1"}})});
  ProgressLog log;
  RemittanceRun run(log);
  EXPECT_EQ(p.run(run), 1);
  EXPECT_EQ(run.raFileFound, 1);
  // The one claim counted is 99999999, which the practice never made.
  EXPECT_EQ(run.raForeignClaims, 1);
  EXPECT_EQ(run.raMoreFiles, 0);
  EXPECT_EQ(run.rejectedLines, 0);
  EXPECT_EQ(run.failedWrites(), 0);
  EXPECT_EQ(GetFileAttributesA((p.inbox + "PC123456.001").c_str()), INVALID_FILE_ATTRIBUTES) << "archived";
  EXPECT_NE(GetFileAttributesA((p.inbox + "ARC\\PC123456.001").c_str()), INVALID_FILE_ATTRIBUTES);
  const std::string got = dumpTables(p);
  const std::string expected = readFile(std::string(KVO_SOURCE_DIR) + "/tests/data/remittance/PC123456.001.tables");
  // With this variable set, the test stores what it got as the new expectation, and the archived
  // file beside it. The expected text was read before that, so this run still compares with the
  // old one; only the next run uses the new file.
  if (std::getenv("KVO_UPDATE_EXPECTED")) {
    std::ofstream(std::string(KVO_SOURCE_DIR) + "/tests/data/remittance/PC123456.001.tables", std::ios::binary) << got;
    std::ofstream(std::string(KVO_SOURCE_DIR) + "/tests/data/remittance/PC123456.001", std::ios::binary)
        << readFile(p.inbox + "ARC\\PC123456.001");
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(log.lines.at(0), "R.A. OPEN FILE: PC123456.001");
  EXPECT_EQ(log.lines.at(1), "R.A. PROCESSING: 00000001 : DR. HARTLEY, SUSAN");
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "R.A. PROCESSING: Invalid Claim # or Doctor #"),
            log.lines.end());
}

// The first item has its 30.00 already and the second has nothing. The single line must go to the
// second; were it matched to the first again, the second would stay at 0.00.
TEST(RemittanceRun, TwoItemsAlikePayTheOneNotYetPaid) {
  Practice p;
  const std::string key = p.claim("00000001", {{"A007", "20240301", "30.00", "30.00"}, {"A007", "20240301", "30.00", "0.00"}});
  p.remittance("PC123456.001", {fileHeader(), claimHeader("00000001"), item("A007", "20240301", "003000", "0003000")});
  ProgressLog log;
  RemittanceRun run(log);
  p.run(run);
  std::vector<Record> items = p.items(key);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(amount(items[0], col::service::kFeepaid), "30.00");
  EXPECT_EQ(amount(items[1], col::service::kFeepaid), "30.00");
  EXPECT_EQ(p.claimColumn(key, col::claim::kStatus), "A");
}

// Two items alike, each paid by its own line of the remittance.
TEST(RemittanceRun, TwoEqualItemsArePaidEachByItsOwnLine) {
  Practice p;
  const std::string key = p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}, {"A007", "20240301", "30.00", "0.00"}});
  // The first line pays 25.00 of 30.00, which leaves the first item short but no longer unpaid.
  // The second line must still pass it by and pay the second item, so the claim ends at 25.00 +
  // 30.00 = 55.00.
  p.remittance("PC123456.001", {fileHeader(), claimHeader("00000001"), item("A007", "20240301", "003000", "0002500"),
                                item("A007", "20240301", "003000", "0003000")});
  ProgressLog log;
  RemittanceRun run(log);
  p.run(run);
  std::vector<Record> items = p.items(key);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(amount(items[0], col::service::kFeepaid), "25.00");
  EXPECT_EQ(amount(items[1], col::service::kFeepaid), "30.00");
  EXPECT_EQ(p.claimColumn(key, col::claim::kPaid), "     55.00");
}

// A line that lost only its trailing blanks in a transfer is posted; one
// cut before its amounts is named by its line number.
TEST(RemittanceRun, ShortLinesArePostedOrNamedByTheirLineNumber) {
  Practice p;
  const std::string key = p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}});
  const std::string other = p.claim("00000002", {{"A007", "20240301", "30.00", "0.00"}});
  std::string trimmedItem = item("A007", "20240301", "003000", "0003000");
  // The reason code is blank, so the last character left is the paid amount's final digit in
  // column 44. The line therefore ends at 44 characters with its amounts whole.
  trimmedItem.erase(trimmedItem.find_last_not_of(' ') + 1);
  // Cut at 40 characters, the last line ends inside the paid amount, which takes columns 38 to 44.
  // It is the fifth line of the file, counted from 1 with the header, and that is the number the
  // log must name.
  p.remittance("PC123456.001", {fileHeader(), claimHeader("00000001"), trimmedItem, claimHeader("00000002"),
                                item("A007", "20240301", "003000", "0003000").substr(0, 40)});
  ProgressLog log;
  RemittanceRun run(log);
  p.run(run);
  EXPECT_EQ(trimmedItem.size(), 44u);
  EXPECT_EQ(p.claimColumn(key, col::claim::kStatus), "A");
  EXPECT_EQ(run.rejectedLines, 1);
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "R.A. PROCESSING: Line 5 is too short to hold its fields"),
            log.lines.end());
  // The cut amount must not be posted from the digits that are left: the item keeps its 0.00.
  EXPECT_EQ(amount(p.items(other).at(0), col::service::kFeepaid), "0.00");
}

TEST(RemittanceRun, LinesWithoutEndsAndRefusedLinesAreCountedNotLost) {
  Practice p;
  const std::string key = p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}});
  // The refused line stands between the claim's header and its item. It is counted, but the claim
  // stays current, so the item after it still finds its claim.
  p.remittance("PC123456.001", {fileHeader(), claimHeader("00000001"), "XX5 not a remittance line",
                                item("A007", "20240301", "003000", "0003000")});
  ProgressLog log;
  RemittanceRun run(log);
  p.run(run);
  EXPECT_EQ(run.rejectedLines, 1);
  EXPECT_EQ(p.claimColumn(key, col::claim::kStatus), "A") << "the last line, without its end, is posted";
}

// The same remittance under another name (copied twice from a diskette):
// recognised by its file header, archived, reported, posted once, and no
// remittance row is written for it again.
TEST(RemittanceRun, TheSameRemittanceFedTwiceIsPostedOnce) {
  Practice p;
  const std::string key = p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}});
  const std::vector<std::string> lines = {fileHeader(), claimHeader("00000001"),
                                          item("A007", "20240301", "003000", "0002500")};
  p.remittance("PC123456.001", lines);
  ProgressLog first, second;
  RemittanceRun run(first);
  p.run(run);
  // Counted after the first pass, so that the checks below show whether the second one added a row
  // to any of the three tables.
  const std::size_t infoRows = p.d.rows(tbl::kRainfo).size();
  const std::size_t headRows = p.d.rows(tbl::kRahead).size();
  const std::size_t moneyRows = p.d.rows(tbl::kMoney).size();
  p.remittance("PC123456.002", lines);
  RemittanceRun again(second);
  p.run(again);
  EXPECT_EQ(again.repeatedFiles, 1);
  EXPECT_NE(std::find(second.lines.begin(), second.lines.end(),
                      "R.A. ALREADY PROCESSED: PC123456.002 holds the remittance already read from PC123456.001; "
                      "nothing is posted and the file is archived."),
            second.lines.end());
  EXPECT_EQ(amount(p.items(key).at(0), col::service::kFeepaid), "25.00");
  EXPECT_EQ(p.claimColumn(key, col::claim::kPaid), "     25.00");
  EXPECT_EQ(p.d.rows(tbl::kRainfo).size(), infoRows);
  EXPECT_EQ(p.d.rows(tbl::kRahead).size(), headRows);
  EXPECT_EQ(p.d.rows(tbl::kMoney).size(), moneyRows);
  EXPECT_EQ(GetFileAttributesA((p.inbox + "PC123456.002").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA((p.inbox + "ARC\\PC123456.002").c_str()), INVALID_FILE_ATTRIBUTES);
  // Trimmed before it is measured, so a key of blanks alone does not count as one.
  String moneyKey = run.lastMoneyKey();
  EXPECT_GT(moneyKey.trim().length(), 0) << "the journal row's key for the reports after the run";
}

TEST(RemittanceRun, AFileProcessedAgainPostsNothingTwice) {
  Practice p;
  const std::string key = p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}});
  const std::vector<std::string> lines = {fileHeader(), claimHeader("00000001"),
                                          item("A007", "20240301", "003000", "0002500")};
  p.remittance("PC123456.001", lines);
  ProgressLog first, second;
  RemittanceRun run(first);
  p.run(run);
  // The first pass moved the file out of the inbox, so it is written there again under its old
  // name, while the archive already holds a file of that name.
  p.remittance("PC123456.001", lines);
  RemittanceRun again(second);
  p.run(again);
  EXPECT_EQ(again.repeatedFiles, 1) << "the same file put in the inbox again";
  EXPECT_EQ(amount(p.items(key).at(0), col::service::kFeepaid), "25.00");
  EXPECT_EQ(p.claimColumn(key, col::claim::kPaid), "     25.00");
}

TEST(RemittanceRun, OnlyCompleteFilesAreTakenAndTheNextOneIsNoted) {
  Practice p;
  p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}});
  // Without the read-only mark the file counts as still arriving. The pass leaves it alone, ends
  // with 1 as usual and logs the folder it searched.
  p.remittance("PC123456.001", {fileHeader()}, false);
  ProgressLog log;
  RemittanceRun run(log);
  EXPECT_EQ(p.run(run), 1);
  EXPECT_EQ(run.raFileFound, 0);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "R.A. PROCESSING: no remittance file in " + p.inbox) << "where it looked";
  p.remittance("PC123456.001", {fileHeader()});
  p.remittance("PD123456.001", {fileHeader()});
  // The same run object makes a second pass, now with two complete files waiting. It takes one of
  // them and notes through raMoreFiles that another is there.
  p.run(run);
  EXPECT_EQ(run.raFileFound, 1);
  EXPECT_EQ(run.raMoreFiles, 1);
}

}  // namespace

// The server kept no block of the run (a commit refused, a connection
// lost): nothing of it counts as posted. Each claim is named as not
// written, its rows are among the failed writes, and the file stays in the
// inbox instead of the archive.
TEST(RemittanceRun, BlocksTheServerDidNotKeepAreReportedClaimByClaimAndTheFileStaysInTheInbox) {
  Practice p;
  p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}});
  p.claim("00000002", {{"A007", "20240301", "30.00", "0.00"}});
  p.remittance("PC123456.001", {fileHeader(), claimHeader("00000001"), item("A007", "20240301", "003000", "0003000"),
                                claimHeader("00000002"), item("A007", "20240301", "003000", "0003000")});
  // From here each write block is told at its end that it was not kept. The answer is shared by
  // all runs, so the old one is saved.
  const WriteBlock::EndAnswer previous = WriteBlock::setEndAnswer([] { return 0; });
  ProgressLog log;
  RemittanceRun run(log);
  const int result = p.run(run);
  // Put back straight after the run and before the checks, so that a failed check cannot carry the
  // refusal into a later test.
  WriteBlock::setEndAnswer(previous);
  EXPECT_EQ(result, 1);
  EXPECT_GT(run.failedWrites(), 0);
  for (const char* claimNo : {"00000001", "00000002"}) {
    const std::string notWritten = std::string("R.A. NOT POSTED: the claim could not be written: ") + claimNo;
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), notWritten), log.lines.end()) << claimNo;
  }
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                      "R.A. STOPPED: the file stays in the inbox for the next run: PC123456.001"),
            log.lines.end());
  EXPECT_NE(GetFileAttributesA((p.inbox + "PC123456.001").c_str()), INVALID_FILE_ATTRIBUTES) << "not archived";
  EXPECT_EQ(GetFileAttributesA((p.inbox + "ARC\\PC123456.001").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The next run reads the kept file again to its end: the claims the stopped
// run posted are passed over, the rest are posted, and the file goes to the
// archive. Here the second claim is only made after the first run, as a
// block the server did not keep leaves it.
TEST(RemittanceRun, AFileKeptInTheInboxIsReadAgainAndPostsWhatTheStoppedRunDidNot) {
  Practice p;
  const std::string first = p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}});
  p.remittance("PC123456.001", {fileHeader(), claimHeader("00000001"), item("A007", "20240301", "003000", "0003000"),
                                claimHeader("00000002"), item("A007", "20240301", "003000", "0003000")});
  const WriteBlock::EndAnswer previous = WriteBlock::setEndAnswer([] { return 0; });
  ProgressLog stopped;
  RemittanceRun run(stopped);
  p.run(run);
  // Must come before the ASSERT below, which leaves the test when it fails and would skip the
  // restoring.
  WriteBlock::setEndAnswer(previous);
  ASSERT_NE(GetFileAttributesA((p.inbox + "PC123456.001").c_str()), INVALID_FILE_ATTRIBUTES);
  // Made only now, so the first pass met claim number 00000002 without finding a claim, and the
  // second pass finds it open.
  const std::string second = p.claim("00000002", {{"A007", "20240301", "30.00", "0.00"}});
  ProgressLog log;
  RemittanceRun again(log);
  p.run(again);
  EXPECT_EQ(again.repeatedFiles, 0) << "the kept file is no repeated remittance";
  EXPECT_EQ(p.claimColumn(first, col::claim::kPaid), "     30.00") << "posted once";
  EXPECT_EQ(p.claimColumn(second, col::claim::kPaid), "     30.00");
  EXPECT_EQ(p.claimColumn(second, col::claim::kStatus), "A");
  // This line can only be about the first claim, as the second is posted in this pass. The first
  // claim's rows were thus written in the stopped run, although the block's end answered 0.
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "R.A. PROCESSING: Claim has already been processed"),
            log.lines.end());
  EXPECT_NE(GetFileAttributesA((p.inbox + "ARC\\PC123456.001").c_str()), INVALID_FILE_ATTRIBUTES);
}

namespace {

std::string fixture(const std::string& name) {
  return readFile(std::string(KVO_SOURCE_DIR) + "/tests/data/remittance/" + name);
}

// The file as received, read-only as a complete file is.
void receive(Practice& p, const std::string& name, const std::string& bytes) {
  const std::string path = p.inbox + name;
  // Lets a file of the same name be written over. The stream in the next line is a temporary and
  // closes at the end of its statement, before the read-only mark is set.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  std::ofstream(path, std::ios::binary) << bytes;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

// The claims of the cut remittance and its whole copy: the first paid by
// lines the cut copy holds, the second by one line it holds and the line
// it was cut in, the third by lines after the cut.
std::vector<std::string> cutFileClaims(Practice& p) {
  // The values in braces are evaluated from left to right, so the rows are added in claim number
  // order and the keys come back at positions 0, 1 and 2. Two practices filled this way list their
  // rows alike, which the comparison of postings needs.
  return {p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}}),
          p.claim("00000002", {{"A007", "20240301", "30.00", "0.00"}, {"E079", "20240301", "5.00", "0.00"}}),
          p.claim("00000003", {{"A007", "20240301", "30.00", "0.00"}})};
}

// What the remittance posted to the claims and their items.
std::string postings(Practice& p) {
  // Leaves out the name of the file a claim was paid from. A claim finished by the second copy
  // carries another name than one paid by a single file, and the two texts are meant to be equal
  // when the money, statuses and codes are.
  std::ostringstream out;
  for (Record& r : p.d.rows(tbl::kClaim)) {
    namespace c = col::claim;
    out << S::str(r, c::kClaimno) << " " << S::str(r, c::kStatus) << " [" << S::str(r, c::kPaid) << "] ["
        << S::str(r, c::kAdjust) << "] " << S::str(r, c::kMohclaimno) << "\n";
  }
  for (Record& r : p.d.rows(tbl::kService)) {
    namespace c = col::service;
    out << S::str(r, c::kFeecode) << " [" << S::str(r, c::kFeepaid) << "] " << S::str(r, c::kExplcode) << "\n";
  }
  for (Record& r : p.d.rows(tbl::kPayxclai)) out << "[" << S::str(r, col::payxclai::kPaid) << "]\n";
  return out.str();
}

// Compares whole lines, so a line that merely contains the text does not count.
bool logged(const ProgressLog& log, const std::string& line) {
  return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
}

// A file received and the doctor's remittance pass run over it; its log
// and counts stay for the test.
struct Pass {
  // The log has to stay declared before the run: members are built in the order of their
  // declaration, and the run is given the log when it is built.
  ProgressLog log;
  RemittanceRun run{log};
  Pass(Practice& p, const std::string& name, const std::string& bytes) {
    receive(p, name, bytes);
    p.run(run);
  }
};

// A remittance cut short in its transfer (inside line 6) posts what it
// holds and says where it ends; its whole copy, received next, posts the
// rest and passes over what the cut one posted, which leaves the claims as
// the whole copy alone would; a third copy is a repeat.
TEST(RemittanceRun, ACutRemittanceAndItsWholeCopyPostEachLineOnce) {
  // The measure for the rest of the test: a practice that got only the whole copy. If a line of
  // that file were refused, its postings would be no measure, so the check after it ends the test.
  Practice alone;
  cutFileClaims(alone);
  const Pass aloneOnly(alone, "PC123456.002", fixture("PC123456.002"));
  ASSERT_EQ(aloneOnly.run.rejectedLines, 0);

  Practice p;
  const std::vector<std::string> claims = cutFileClaims(p);
  // The cut bytes arrive under the name the whole remittance had in the other practice; the whole
  // copy comes later as PC123456.003.
  const Pass cut(p, "PC123456.002", fixture("PC123456.002.cut"));
  EXPECT_TRUE(logged(cut.log, "R.A. PROCESSING: Line 6 is too short to hold its fields"));
  const std::string endsInside = "PC123456.002: file ends inside line 6: the rest of the remittance was not read";
  EXPECT_TRUE(logged(cut.log, "R.A. PROCESSING: " + endsInside));
  EXPECT_EQ(cut.run.cutFiles, (std::vector<String>{String(endsInside.c_str())})) << "for the run's end to show";
  EXPECT_EQ(p.claimColumn(claims[0], col::claim::kStatus), "A");
  EXPECT_EQ(p.claimColumn(claims[1], col::claim::kStatus), "R") << "its second item is still unpaid";
  // T is the status the claim was made with, so the cut copy did not touch the third claim.
  EXPECT_EQ(p.claimColumn(claims[2], col::claim::kStatus), "T");

  const Pass whole(p, "PC123456.003", fixture("PC123456.002"));
  EXPECT_EQ(whole.run.repeatedFiles, 0);
  EXPECT_TRUE(whole.run.cutFiles.empty());
  EXPECT_TRUE(logged(whole.log, "R.A. CONTINUED: PC123456.003 holds the remittance read in part from PC123456.002; "
                               "what that file posted is passed over."));
  // Two of the three claims have postings from the cut copy and are logged as already processed.
  // The third has none and gets its ordinary line, which is checked next.
  EXPECT_EQ(std::count(whole.log.lines.begin(), whole.log.lines.end(),
                       "R.A. PROCESSING: Claim has already been processed"),
            2);
  EXPECT_TRUE(logged(whole.log, "R.A. PROCESSING: 00000003 : DR. HARTLEY, SUSAN"));
  EXPECT_EQ(postings(p), postings(alone));
  EXPECT_EQ(p.claimColumn(claims[1], col::claim::kRafile), "PC123456.003");
  Record money;
  // Finds the journal row by the key the run gives, trimmed of its blanks. If no row has that key,
  // the record stays empty and the check of its file name fails.
  for (Record& row : p.d.rows(tbl::kMoney)) {
    if (S::str(row, col::money::kKey) == std::string(String(whole.run.lastMoneyKey()).trim().pText())) money = row;
  }
  // The journal has the name with R as its first letter, where the file in the inbox begins with
  // P.
  EXPECT_EQ(S::str(money, col::money::kFilename), "RC123456.003") << "the run of the whole copy has its journal row";
  std::size_t headers = 0;
  // Adds 1 for each row of kind 1, which holds a file header. The cut copy and the whole copy give
  // one each.
  for (Record& row : p.d.rows(tbl::kRainfo)) headers += S::str(row, col::rainfo::kKind) == "1";
  EXPECT_EQ(headers, 2u) << "each copy that posted is found again by its file header";

  // Taken after both copies, so that the third one, a repeat under yet another name, is shown to
  // change nothing.
  const std::string before = postings(p);
  const Pass again(p, "PC123456.004", fixture("PC123456.002"));
  EXPECT_EQ(again.run.repeatedFiles, 1);
  EXPECT_EQ(postings(p), before);
}

// Two items alike, the cut inside the line of the second: the whole copy
// pays the second, not the first again.
TEST(RemittanceRun, ItemsAlikeCutBetweenTheirLinesArePaidEachOnce) {
  Practice p;
  const std::string key =
      p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}, {"A007", "20240301", "30.00", "0.00"}});
  std::string whole;
  for (const std::string& text : {fileHeader(), claimHeader("00000001"), item("A007", "20240301", "003000", "0003000"),
                                  item("A007", "20240301", "003000", "0003000")})
    whole += text + "\r\n";
  // Every line is 79 characters and a line end of two, 81 in all, so the four make 324. 324 - 81 +
  // 40 = 283 keeps three whole lines and 40 characters of the fourth, which stops inside its paid
  // amount in columns 38 to 44.
  const Pass cut(p, "PC123456.001", whole.substr(0, whole.size() - 81 + 40));
  const Pass rest(p, "PC123456.002", whole);
  std::vector<Record> items = p.items(key);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(amount(items[0], col::service::kFeepaid), "30.00");
  EXPECT_EQ(amount(items[1], col::service::kFeepaid), "30.00");
  // 30.00 from each copy. Had the whole copy paid the first item again, the second would still be
  // at 0.00.
  EXPECT_EQ(p.claimColumn(key, col::claim::kPaid), "     60.00");
  EXPECT_EQ(p.claimColumn(key, col::claim::kStatus), "A");
}

// The copy read first may be the whole one: the cut copy after it holds
// nothing new. A copy that differs from the one read within its lines is
// a repeat too: which of them is right cannot be told, so nothing is
// posted twice.
TEST(RemittanceRun, ACopyThatAddsNothingOrDiffersIsARepeat) {
  const std::string whole = fixture("PC123456.002");
  std::string differs = whole;
  // Changes the first such amount from 30.00 to 20.00 with as many characters, so the lines keep
  // their length and the copies differ in content only. If the amount were not in the file,
  // replace would throw, and the test could not pass on two equal copies.
  differs.replace(differs.find("0003000"), 7, "0002000");
  for (const std::string& second : {fixture("PC123456.002.cut"), differs}) {
    // A new practice for each second copy, so that one case does not see the postings of the
    // other.
    Practice p;
    cutFileClaims(p);
    const Pass first(p, "PC123456.002", whole);
    const std::string before = postings(p);
    const Pass again(p, "PC123456.003", second);
    EXPECT_EQ(again.run.repeatedFiles, 1);
    EXPECT_EQ(postings(p), before);
  }
}

// A file from which no record can be read is named in the log and at the
// run's end, and goes to the archive, where the user finds it.
TEST(RemittanceRun, AFileThatGivesNoRecordIsNamed) {
  // 303 bytes without a line end, so the whole file is a single unfinished line. The other case
  // has proper line ends but no line that starts as a remittance line does.
  const std::string noise = std::string("\x8f\x01\x7f", 3) + std::string(300, '\xa7');
  for (const std::string& bytes : {noise, std::string("not a remittance\r\nnor this\r\n")}) {
    Practice p;
    const Pass pass(p, "PC123456.001", bytes);
    const ProgressLog& log = pass.log;
    const RemittanceRun& run = pass.run;
    // The log line and the entry kept for the run's end carry the same note; only the log puts a
    // prefix before it.
    const std::string note = "no records read from PC123456.001 (the file is moved to the inbox's ARC folder)";
    EXPECT_TRUE(logged(log, "R.A. PROCESSING: " + note));
    EXPECT_EQ(run.unreadFiles, (std::vector<String>{String(note.c_str())}));
    EXPECT_TRUE(run.cutFiles.empty()) << "a file of no record is not said to be cut";
    EXPECT_NE(GetFileAttributesA((p.inbox + "ARC\\PC123456.001").c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// Only an amount's digits are read; one that holds other characters is
// named by its file, line and columns, and counted.
TEST(RemittanceRun, AmountsWithOtherCharactersAreReadByTheirDigitsAndNamed) {
  Practice p;
  const std::string key = p.claim("00000001", {{"A007", "20240301", "30.00", "0.00"}});
  // ABCDEF holds no digit and reads as 0.00. 003X50 is one character short of its seven columns,
  // so a blank follows it in column 44; its digits 00350 read as 3.50. The last line's 000100- has
  // a minus in its final column.
  p.remittance("PC123456.001", {fileHeader(), claimHeader("00000001"), item("A007", "20240301", "ABCDEF", "003X50"),
                                item("A888", "20240301", "000000", "000100-")});
  ProgressLog log;
  RemittanceRun run(log);
  p.run(run);
  EXPECT_EQ(run.oddAmounts, 2);
  std::string progress;
  for (const std::string& l : log.lines) progress += l + "\n";
  // Prints the whole log with any check that fails after this point, since a line that differs by
  // a few characters is otherwise hard to find.
  SCOPED_TRACE(progress);
  EXPECT_TRUE(logged(log, "R.A. AMOUNT: PC123456.001, Line 3, HR5 32-37 \"ABCDEF\" holds characters other than digits; "
                          "only its digits are read: 0.00"));
  EXPECT_TRUE(logged(log, "R.A. AMOUNT: PC123456.001, Line 3, HR5 38-44 \"003X50 \" holds characters other than "
                          "digits; only its digits are read: 3.50"));
  // The item is still paid, with the amount its digits gave.
  EXPECT_EQ(amount(p.items(key).at(0), col::service::kFeepaid), "3.50");
}

}  // namespace
