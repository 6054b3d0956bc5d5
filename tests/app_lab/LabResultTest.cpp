/*
 * Runs LabResultProcessor over result files written into a doctor's laboratory inbox, then checks
 * the database rows, the archive folder and the log it leaves behind. A LabResults object sets up
 * one data directory with its rows and a processor; its put writes an inbox file, pass drives the
 * processor from beginPass through continueWork until isDone, and reports, requisition and tables
 * read back what was stored. File contents are built as a 19-byte envelope followed by report
 * text. Tests that look inside a pass call beginPass and continueWork themselves, which works
 * because sliceMs is 0 and a call then takes one step.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/clinical/LabResultProcessor.h"
#include "app/clinical/rules/LabResultFile.h"
#include "app/comms/InboxSweep.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Timer.h"
#include "schema/Columns.h"
#include "tests/app_lab/LabFixture.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using labfixture::fileText;

namespace {

// The tests append a slash and a file name to this folder, which holds both the input files and
// results-expected.txt.
const std::string kGolden = KVO_LAB_DATA;
// Database keys, not the numbers printed on paper: the row with key 0000000901 carries requisition
// number 00000101, and that number is what a result file quotes.
constexpr const char* kRequisition = "0000000901";
constexpr const char* kRequisitionCross = "0000000902";

// With a six-character provider the envelope is 6 + 1 + 4 + 6 + 2 = 19 bytes, the figure the tests
// use to cut it off again. The laboratory character stands at index 6, so envelope('7') gives
// LAB.0070000123456 and a line end.
std::string envelope(char digit, const char* provider = "123456") {
  return std::string("LAB.00") + digit + "0000" + provider + "\r\n";
}

// A laboratory 0 report text of the given report lines after its ten
// heading lines.
std::string lab0Text(const std::string& healthNo, const std::string& requisitionNo, const std::string& body) {
  // Name, sex and birth date are the same in each text built here, so tests that want different
  // patients have to vary the health number.
  std::string text = std::string(16, ' ') + "DOE               JANE         F    80/01/02\r\n\r\n\r\n";
  text += std::string(66, ' ') + requisitionNo + "\r\n\r\n";
  text += std::string(67, ' ') + "24/03/14\r\n\r\n";
  text += std::string(66, ' ') + healthNo + "\r\n\r\n\r\n";
  // The single end byte 0x1A stays last. Tests that pad a text to an exact length insert their
  // filler at text.size() - 1 so that this byte still ends it.
  return text + body + "\x1a";
}

// Turns a stored day number into date text, so that the golden table shows readable dates instead
// of raw numbers.
std::string dateText(long day) {
  Date d(day);
  return d.ansi(0).pText();
}

// Keeps a stored report on one line of the golden table and makes its line ends visible: a
// carriage return and line feed come out as the four characters \r\n. A backslash already in the
// text is not doubled.
std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// A data directory with Dr. Hartley (provider 123456, group 0000), the
// patient Anna Smith and her sent requisition 00000101 with two tests,
// and a processor over it that takes one step per call.
struct LabResults {
  DocumentHarness d;
  std::string doctor;
  std::string patient;
  // Declared after the harness and therefore destroyed before it. A processor stopped in the
  // middle of a file puts that file back when it is destroyed, and needs the data directory to be
  // there still.
  std::unique_ptr<LabResultProcessor> p = std::make_unique<LabResultProcessor>();

  LabResults() {
    namespace pc = col::patient;
    namespace q = col::labreq;
    namespace x = col::labreqxr;
    doctor = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"},
                                     {col::doctor::kProvider, "123456"},
                                     {col::doctor::kGroupno, "0000"}});
    patient = d.addRow(tbl::kPatient, {{pc::kSurname, "SMITH"}, {pc::kFirstname, "ANNA"}, {pc::kHealthno, "1234567890"},
                                       {pc::kBirthdate, "19700520"}, {pc::kHcprov, "ON"}, {pc::kVersion, "AB"},
                                       {pc::kSex, "F"}, {pc::kEditdate, "20240301"}, {pc::kEdittime, "36000"}});
    // The sent requisition that most files quote. It gets its two tests below; addRequisition
    // alone creates one without tests, a case that is marked differently.
    addRequisition(kRequisition, kRequisitionCross, "00000101", "T");
    addTest(kRequisition, "GLU", "01");
    addTest(kRequisition, "CREA", "02");
    // Captures this, so the LabResults object must stay where it was built for as long as the
    // processor lives. The directory and the slice are set before setUp is called.
    p->dataDirectory = [this] { return d.dataDirectory(); };
    p->sliceMs = 0;
    p->setUp();
  }

  // Writes the requisition and its cross-reference row as a pair that point at each other: kXref
  // of the first holds cross, kItemkey of the second holds key. Both start with the same status,
  // so a test can check that the two change together.
  void addRequisition(const char* key, const char* cross, const char* number, const char* status) {
    namespace q = col::labreq;
    namespace x = col::labreqxr;
    d.addRow(tbl::kLabreq, {{q::kKey, key}, {q::kPatient, patient}, {q::kDoctor, doctor}, {q::kXref, cross},
                            {q::kDate, "20240312"}, {q::kStatus, status}, {q::kReqno, number},
                            {q::kProvider, "123456"}, {q::kPlugin, "KVOL0"}});
    d.addRow(tbl::kLabreqxr, {{x::kKey, cross}, {x::kPatient, patient}, {x::kDoctor, doctor}, {x::kItemkey, key},
                              {x::kDate, "20240312"}, {x::kNumber, number}, {x::kState, status}});
  }
  void addTest(const char* requisition, const char* code, const char* box) {
    namespace t = col::labreqte;
    d.addRow(tbl::kLabreqte, {{t::kReqkey, requisition}, {t::kTestcode, code}, {t::kBoxno, box}});
  }

  // The data directory is joined without a separator, so its path has to end in one; the folder
  // returned here does not, and callers add their own backslash.
  std::string inbox(const char* doctorFolder = "123456") {
    return d.dataDirectory() + "RAS\\DRS\\" + doctorFolder + "\\IN\\LAB";
  }
  std::string archive(const char* doctorFolder = "123456") { return inbox(doctorFolder) + "\\ARC"; }
  // Creates the inbox if needed, writes the bytes and returns the full path. The read-only
  // attribute is what makes the processor take a file, so passing false for readOnly leaves one
  // that looks as if it were still arriving.
  std::string put(const std::string& name, const std::string& bytes, bool readOnly = true,
                  const char* doctorFolder = "123456") {
    Qel::rasMakeDir(String(inbox(doctorFolder).c_str()));
    const std::string path = inbox(doctorFolder) + "\\" + name;
    labfixture::writeFile(path, bytes);
    // Set after the writing, since Windows refuses to open a read-only file for writing.
    if (readOnly) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    return path;
  }
  std::string putGolden(const char* name) { return put(name, fileText(kGolden + "/" + name)); }

  // A whole pass; answers its steps.
  int pass() {
    // May be called again on the same object: a second pass looks at the inbox as the first one
    // left it.
    p->beginPass();
    int steps = 0;
    // The bound turns a processor that never finishes into a failed expectation instead of a test
    // run that hangs.
    while (!p->isDone() && steps < 1000) {
      p->continueWork();
      ++steps;
    }
    EXPECT_TRUE(p->isDone());
    return steps;
  }

  std::vector<Record> reports() { return d.rows(tbl::kLabrepor); }
  std::vector<Record> patients() { return d.rows(tbl::kPatient); }
  // Finds the row by scanning the table for its key. An unknown key gives a default Record and no
  // failure here, so the key must be one that the test has added.
  Record requisition(const char* key) {
    for (Record& row : d.rows(tbl::kLabreq)) {
      if (DocumentHarness::str(row, col::labreq::kKey) == key) return row;
    }
    return Record();
  }
  std::string logText() { return fileText(d.dataDirectory() + "LOG\\LOG.TXT"); }

  // The tables the results write, one row a line.
  std::string tables() {
    using S = DocumentHarness;
    // The headings and column order built from here on must match results-expected.txt character
    // for character; a column added here has to be added there too.
    std::string out =
        "LABREPOR key|patient|doctor|xref|date|priority|reportno|statedate|statetime|provider|plugin|read\n";
    namespace r = col::labrepor;
    for (Record& row : d.rows(tbl::kLabrepor)) {
      out += S::str(row, r::kKey) + "|" + S::str(row, r::kPatient) + "|" + S::str(row, r::kDoctor) + "|" +
             S::str(row, r::kXref) + "|" + dateText(row.getLong(r::kDate)) + "|" + S::str(row, r::kPriority) + "|" +
             S::str(row, r::kReportno) + "|" + dateText(row.getLong(r::kStatedate)) + "|" +
             std::to_string(row.getLong(r::kStatetime)) + "|" + S::str(row, r::kProvider) + "|" +
             S::str(row, r::kPlugin) + "|" + S::str(row, r::kReadstate) + "\n";
      // The report text gets its own indented line, because it may itself contain the bar that
      // separates the columns.
      out += "  text " + escaped(S::str(row, r::kText)) + "\n";
    }
    out += "LABREQXR key|patient|doctor|item|date|report|number|state|read\n";
    namespace x = col::labreqxr;
    for (Record& row : d.rows(tbl::kLabreqxr)) {
      out += S::str(row, x::kKey) + "|" + S::str(row, x::kPatient) + "|" + S::str(row, x::kDoctor) + "|" +
             S::str(row, x::kItemkey) + "|" + dateText(row.getLong(x::kDate)) + "|" +
             std::to_string(row.getLong(x::kIsreport)) + "|" + S::str(row, x::kNumber) + "|" +
             S::str(row, x::kState) + "|" + S::str(row, x::kReadstate) + "\n";
    }
    out += "LABREQ key|status|reported\n";
    namespace q = col::labreq;
    for (Record& row : d.rows(tbl::kLabreq)) {
      out += S::str(row, q::kKey) + "|" + S::str(row, q::kStatus) + "|" + std::to_string(row.getLong(q::kReported)) +
             "\n";
    }
    out += "LABREQTE requisition|test|done\n";
    namespace t = col::labreqte;
    for (Record& row : d.rows(tbl::kLabreqte, tag::labreqte::kReqkey)) {
      out += S::str(row, t::kReqkey) + "|" + S::str(row, t::kTestcode) + "|" + std::to_string(row.getLong(t::kDone)) +
             "\n";
    }
    out += "PATIENT key|surname|first|birth|health|province|version|sex|editdate|edittime\n";
    namespace pc = col::patient;
    for (Record& row : d.rows(tbl::kPatient)) {
      out += S::str(row, pc::kPatkey) + "|" + S::str(row, pc::kSurname) + "|" + S::str(row, pc::kFirstname) + "|" +
             dateText(row.getLong(pc::kBirthdate)) + "|" + S::str(row, pc::kHealthno) + "|" +
             S::str(row, pc::kHcprov) + "|" + S::str(row, pc::kVersion) + "|" + S::str(row, pc::kSex) + "|" +
             dateText(row.getLong(pc::kEditdate)) + "|" + std::to_string(row.getLong(pc::kEdittime)) + "\n";
    }
    return out;
  }
};

// Answers true for a folder as well as a file, since GetFileAttributesA gives attributes for both.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// Two passes, one file in each, fix the order in which the rows are created, so the expected keys
// do not depend on the order in which one pass would find the files. A mismatch prints the whole
// actual table. The archived copies must equal the originals byte for byte.
TEST(LabResults, TheGoldenFilesGiveTheExpectedTables) {
  LabResults s;
  s.putGolden("result-smith.lab");
  s.pass();
  s.putGolden("result-new-patient.lab");
  s.pass();
  const std::string tables = s.tables();
  EXPECT_EQ(tables, fileText(kGolden + "/results-expected.txt")) << tables;
  for (const char* name : {"result-smith.lab", "result-new-patient.lab"}) {
    EXPECT_FALSE(exists(s.inbox() + "\\" + name)) << name;
    EXPECT_EQ(fileText(s.archive() + "\\" + name), fileText(kGolden + "/" + name)) << name;
  }
}

// The same file is offered twice: without the attribute it stays and stores nothing, and once the
// attribute is set the next pass takes it. A sender can thus finish writing before the file is
// read.
TEST(LabResults, OnlyReadOnlyFilesAreTaken) {
  LabResults s;
  const std::string path = s.put("coming.lab", envelope('0') + lab0Text("1234567890", "00000101", "X\r\n"), false);
  s.pass();
  EXPECT_TRUE(exists(path));
  EXPECT_TRUE(s.reports().empty());
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  s.pass();
  EXPECT_FALSE(exists(path));
  EXPECT_EQ(s.reports().size(), 1u);
}

// The file stays in the inbox, the pass goes on with the other files and
// ends, and the log says why; the next pass tries it again.
TEST(LabResults, AFileThatCannotBeHandledIsLeftForTheNextPassAndLogged) {
  const struct {
    const char* name;
    std::string start;
    const char* logged;
  } cases[] = {
      {"no-plugin.lab", envelope('8'), "the plug-in of a received result file cannot be loaded"},
      {"dot.lab", envelope('.'), "names no laboratory"},
      {"slash.lab", envelope('\\'), "names no laboratory"},
      {"zero.lab", std::string("LAB.00\0" "0000123456\r\n", 19), "names no laboratory"},
      {"short.lab", "LAB.0", "names no laboratory"},
  };
  for (const auto& c : cases) {
    // A fresh directory and log for each case, so that one case's message or report cannot satisfy
    // the checks of the next.
    LabResults s;
    const std::string left = s.put(c.name, c.start + lab0Text("1234567890", "00000101", "X\r\n"));
    s.put("good.lab", envelope('0') + lab0Text("1234567890", "00000101", "X\r\n"));
    s.pass();
    EXPECT_TRUE(exists(left)) << c.name;
    EXPECT_FALSE(exists(s.archive() + "\\" + c.name)) << c.name;
    EXPECT_EQ(s.reports().size(), 1u) << c.name;
    EXPECT_NE(s.logText().find(c.logged), std::string::npos) << c.name;
    EXPECT_NE(s.logText().find(left), std::string::npos) << c.name;
    // Still one report afterwards: the good file was archived by the first pass and is not read
    // again, and the bad one has stored nothing on its second try.
    s.pass();
    EXPECT_TRUE(exists(left)) << c.name;
    EXPECT_EQ(s.reports().size(), 1u) << c.name;
  }
}

TEST(LabResults, AFileThatCannotBeArchivedIsSkippedAndTheOthersGoOn) {
  LabResults s;
  const std::string blocked = s.put("blocked.lab", envelope('0') + lab0Text("1234567890", "00000101", "X\r\n"));
  s.put("good.lab", envelope('0') + lab0Text("9999999999", "", "Y\r\n"));
  CreateDirectoryA(s.archive().c_str(), nullptr);
  // A folder with the file's own name occupies its place in the archive, so the move fails. The
  // archive folder has to be created first, because CreateDirectoryA makes just one level at a
  // time.
  CreateDirectoryA((s.archive() + "\\blocked.lab").c_str(), nullptr);
  // A processor that kept retrying the blocked file within the same pass would exceed this bound.
  EXPECT_LT(s.pass(), 20);
  EXPECT_TRUE(exists(blocked));
  ASSERT_EQ(s.reports().size(), 1u);
  EXPECT_NE(s.logText().find("cannot be moved into its ARC folder"), std::string::npos);
  // The file left behind still starts with its envelope, so the failed attempt has not damaged it.
  EXPECT_EQ(fileText(blocked).substr(0, 19), envelope('0'));
}

TEST(LabResults, ALongFileIsReadWholeBeforeItIsParsed) {
  LabResults s;
  // More than 40000 bytes of body against a chunk of 16384 means at least three reads, with lines
  // of the report cut at the chunk borders.
  std::string body;
  while (body.size() < 40000) body += "GLUCOSE FASTING          5.2               3.6-6.0       mmol/L\r\n";
  s.put("long.lab", envelope('0') + lab0Text("1234567890", "00000101", body));
  s.pass();
  std::vector<Record> reports = s.reports();
  ASSERT_EQ(reports.size(), 1u);
  const std::string stored = DocumentHarness::str(reports[0], col::labrepor::kText);
  // The last two bytes are left out of the comparison, so the test does not depend on whether the
  // report's final line end is kept.
  EXPECT_GE(stored.size(), body.size() - 2);
  EXPECT_EQ(stored.substr(0, body.size() - 2), body.substr(0, body.size() - 2));
  // No patient was added: the health number, which comes in the first chunk, still led to Anna
  // Smith.
  EXPECT_EQ(s.patients().size(), 1u);
}

// A file may hold at most kLabMostText of report text: a longer one is
// logged and left in the inbox unread, before it is moved or read, however
// long it is; one of exactly that length is read whole.
TEST(LabResults, AFileLongerThanAResultFileMayBeIsLeftUnread) {
  using kvo::clinical::kLabMostText;
  const struct {
    const char* name;
    std::size_t textLength;
    std::size_t reports;
  } cases[] = {
      {"most.lab", kLabMostText, 1},
      {"one-more.lab", kLabMostText + 1, 0},
      {"eight-mb.lab", 8u << 20, 0},
  };
  for (const auto& c : cases) {
    LabResults s;
    std::string text = lab0Text("1234567890", "00000101", "");
    // The filler goes in before the end byte and brings the text to exactly textLength. The
    // envelope's 19 bytes come on top, so the limit applies to the report text and not to the size
    // of the file.
    text.insert(text.size() - 1, std::string(c.textLength - text.size(), 'x'));
    const std::string path = s.put(c.name, envelope('0') + text);
    // Bounds the steps, so that refusing 8 MB by first reading it through in chunks of 16384,
    // which would take 512 of them, fails here.
    EXPECT_LT(s.pass(), 40) << c.name;
    EXPECT_EQ(s.reports().size(), c.reports) << c.name;
    const bool isRefused = c.reports == 0;
    EXPECT_EQ(exists(path), isRefused) << c.name;
    EXPECT_EQ(s.logText().find("longer than a result file may be") != std::string::npos, isRefused) << c.name;
    // A second pass changes nothing: the refused file is refused again, and the accepted one is
    // already out of the inbox.
    s.pass();
    EXPECT_EQ(s.reports().size(), c.reports) << c.name;
  }
}

// Reports are cut off one after the other from the text as it was read;
// every one of a full file is stored, in the file's order.
TEST(LabResults, EveryReportOfAFullFileIsStored) {
  LabResults s;
  std::string text;
  // Counts the reports written and also numbers them, so the last one carries count - 1.
  int count = 0;
  // Two patients in turn, so that no report continues the one before.
  while (text.size() < kvo::clinical::kLabMostText - 3000) {
    const char* number = count % 2 ? "7777777777" : "1234567890";
    // Each report adds 2029 bytes plus the digits of its number. The loop stops 3000 short of the
    // limit, so the last one added cannot push the text over it.
    text += std::string(number) + "|20240314||report " + std::to_string(count++) + std::string(2000, '.') + "\n";
  }
  s.put("many.lab", envelope('7') + text);
  s.pass();
  EXPECT_EQ(static_cast<int>(s.reports().size()), count);
  int highest = -1;
  for (Record& row : s.reports()) {
    const std::string t = DocumentHarness::str(row, col::labrepor::kText);
    // Skips the seven characters of "report " and lets stoi stop at the first dot, so "report
    // 12..." gives 12. The number of rows and the highest number together show that none was lost
    // at the end of the file.
    highest = std::max(highest, std::stoi(t.substr(7)));
  }
  EXPECT_EQ(highest, count - 1);
}

// A read that fills its chunk cannot tell whether more follows, so the file must stay open until a
// further read brings nothing. Parsing before that would cut longer files short.
TEST(LabResults, AFileOfExactlyOneChunkIsClosedOnTheNextStep) {
  LabResults s;
  std::string text = lab0Text("1234567890", "00000101", "");
  text.insert(text.size() - 1, std::string(16384 - text.size(), 'x'));
  ASSERT_EQ(text.size(), 16384u);
  s.put("chunk.lab", envelope('0') + text);
  s.p->beginPass();
  s.p->continueWork();  // opens the file
  ASSERT_TRUE(s.p->isReading());
  s.p->continueWork();  // a full chunk
  EXPECT_TRUE(s.p->isReading());
  EXPECT_TRUE(s.reports().empty());
  s.p->continueWork();  // nothing more: parsed and closed
  EXPECT_FALSE(s.p->isReading());
  EXPECT_EQ(s.reports().size(), 1u);
}

TEST(LabResults, TruncatedAndHostileFilesStoreNothingFalseAndNeverCrash) {
  const std::string full = envelope('0') + lab0Text("1234567890", "00000101", "X\r\n");
  std::string binary;
  // 37 is odd, so each run of 256 bytes contains every byte value once. The first line feed comes
  // at i = 83 and the first zero byte at i = 145, long before an eighth line could hold a health
  // number.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
  const struct {
    const char* name;
    std::string bytes;
    std::size_t reports;
  } cases[] = {
      {"envelope-only.lab", envelope('0'), 0},
      {"cut-envelope.lab", "LAB.0000000", 0},
      {"five-lines.lab", full.substr(0, 19 + 150), 0},
      {"zero-before-health.lab", envelope('0') + std::string(60, 'a') + std::string("\0", 1) + full.substr(19), 0},
      {"binary.lab", envelope('0') + binary, 0},
      {"long-lines.lab", envelope('0') + std::string(100000, 'L') + "\n\n\n\n\n\n\n" + std::string(70, '9'), 1},
      {"all-lf.lab", envelope('0') + std::string(50000, '\n'), 1},
  };
  for (const auto& c : cases) {
    LabResults s;
    s.put(c.name, c.bytes);
    s.pass();
    EXPECT_EQ(s.reports().size(), c.reports) << c.name;
    EXPECT_TRUE(exists(s.archive() + "\\" + c.name)) << c.name;
    // Even the cases that store a report must leave the requisition unreported, and so must the
    // cut file whose heading still quotes 00000101.
    EXPECT_EQ(s.requisition(kRequisition).getLong(col::labreq::kReported), 0) << c.name;
  }
}

TEST(LabResults, AHealthNumberFindsItsPatientWhateverTheColumnWidth) {
  LabResults s;
  namespace pc = col::patient;
  const std::string shortNumber = s.d.addRow(tbl::kPatient, {{pc::kSurname, "SHORT"}, {pc::kHealthno, "123456789"}});
  s.d.addRow(tbl::kPatient, {{pc::kSurname, "LONG"}, {pc::kHealthno, "555555555512"}});
  // The file's field is ten characters wide, so a nine-digit number arrives with a trailing space
  // and has to match the stored number without it.
  s.put("a.lab", envelope('0') + lab0Text("123456789 ", "", "X\r\n"));
  // These are the first ten digits of the stored 555555555512. Comparing only the width of the
  // file's field would wrongly tie the report to LONG.
  s.put("b.lab", envelope('0') + lab0Text("5555555555", "", "X\r\n"));
  s.put("c.lab", envelope('0') + lab0Text("1234567890", "", "X\r\n"));
  s.put("d.lab", envelope('0') + lab0Text("          ", "", "X\r\n"));
  s.pass();
  std::map<std::string, std::string> patientOfHealthNo;
  int patients = 0;
  for (Record& row : s.patients()) {
    ++patients;
    patientOfHealthNo[DocumentHarness::str(row, pc::kHealthno)] = DocumentHarness::str(row, pc::kPatkey);
  }
  // A and C found theirs; B's 5555555555 is not 555555555512 and D's blank
  // number is nobody's, so each got a patient of its own.
  EXPECT_EQ(patients, 5);
  std::vector<std::string> tied;
  for (Record& row : s.reports()) tied.push_back(DocumentHarness::str(row, col::labrepor::kPatient));
  ASSERT_EQ(tied.size(), 4u);
  EXPECT_NE(std::find(tied.begin(), tied.end(), shortNumber), tied.end());
  EXPECT_NE(std::find(tied.begin(), tied.end(), s.patient), tied.end());
  EXPECT_NE(std::find(tied.begin(), tied.end(), patientOfHealthNo["5555555555"]), tied.end());
}

TEST(LabResults, RequisitionsAreMarkedReportedAsTheirStateAllows) {
  LabResults s;
  // One requisition for each outcome: status A keeps its letter and only gets the reported mark,
  // while a sent one without tests moves from T to R.
  s.addRequisition("0000000903", "0000000904", "00000102", "A");
  s.addTest("0000000903", "HGB", "15");
  s.addRequisition("0000000905", "0000000906", "00000103", "T");
  s.put("a.lab", envelope('0') + lab0Text("1234567890", "00000102", "X\r\n"));
  s.put("b.lab", envelope('0') + lab0Text("1234567890", "00000103", "X\r\n"));
  // Quotes a real requisition number under a provider that no doctor row has, so its report is
  // stored with an empty doctor.
  s.put("c.lab", envelope('0', "654321") + lab0Text("1234567890", "00000101", "X\r\n"));
  s.pass();
  Record archived = s.requisition("0000000903");
  EXPECT_EQ(DocumentHarness::str(archived, col::labreq::kStatus), "A");
  EXPECT_EQ(archived.getLong(col::labreq::kReported), 1);
  Record noTests = s.requisition("0000000905");
  EXPECT_EQ(DocumentHarness::str(noTests, col::labreq::kStatus), "R");
  EXPECT_EQ(noTests.getLong(col::labreq::kReported), 1);
  // Another doctor's provider number: requisition 00000101 is not theirs.
  Record other = s.requisition(kRequisition);
  EXPECT_EQ(DocumentHarness::str(other, col::labreq::kStatus), "T");
  EXPECT_EQ(other.getLong(col::labreq::kReported), 0);
  for (Record& row : s.reports()) {
    const std::string provider = DocumentHarness::str(row, col::labrepor::kProvider);
    EXPECT_EQ(DocumentHarness::str(row, col::labrepor::kDoctor), provider == "123456" ? s.doctor : "");
  }
  for (Record& row : s.d.rows(tbl::kLabreqxr)) {
    // The cross-reference row has to follow its requisition to R, or the two would show different
    // states.
    if (DocumentHarness::str(row, col::labreqxr::kKey) == "0000000906") {
      EXPECT_EQ(DocumentHarness::str(row, col::labreqxr::kState), "R");
    }
  }
}

TEST(LabResults, ReportNumbersAreTheLastEightDigitsOfTheCounter) {
  LabResults s;
  // Ten digits, so that cutting is needed: the first call gives 2000000041, stored as 00000041.
  // The value still fits in an int.
  int counter = 2000000040;
  s.p->nextReportCounter = [&counter] { return String(std::to_string(++counter).c_str()); };
  s.put("a.lab", envelope('0') + lab0Text("1234567890", "", "X\r\n"));
  s.put("b.lab", envelope('0') + lab0Text("1234567890", "", "Y\r\n"));
  s.pass();
  std::vector<std::string> numbers;
  for (Record& row : s.reports()) numbers.push_back(DocumentHarness::str(row, col::labrepor::kReportno));
  // Sorted, so the test does not rely on which of the two files is read first.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<std::string>{"00000041", "00000042"}));
}

// Laboratory 7 of the tests gives several reports in one file.
TEST(LabResults, ReportsOfOnePatientAndDayInOneFileBecomeOne) {
  LabResults s;
  // A line holds health number, date, requisition number and text, separated by bars. The first
  // two lines share patient and day and become one report joined by a line end; the third differs
  // in its day. The two blank numbers share a day but stay apart, since a blank number identifies
  // nobody.
  s.put("nine.lab", envelope('7') +
                        "7777777777|20240314|00000101|first part\n"
                        "7777777777|20240314||second part\n"
                        "7777777777|20240315||next day\n"
                        "1234567890|20240315||Anna's\n"
                        "          |20240315||nobody's\n"
                        "          |20240315||nobody else's\n");
  // Same patient and day as the third line above, but in a file of its own, so it must not be
  // merged.
  s.put("nine-b.lab", envelope('7') + "7777777777|20240315||another file\n");
  s.pass();
  std::vector<std::string> texts;
  for (Record& row : s.reports()) texts.push_back(DocumentHarness::str(row, col::labrepor::kText));
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"Anna's", "another file", "first part\r\nsecond part", "next day",
                                             "nobody else's", "nobody's"}));
  int added = 0;
  for (Record& row : s.patients()) added += DocumentHarness::str(row, col::patient::kHealthno) == "7777777777";
  EXPECT_EQ(added, 1);
  // Laboratory 7 answers no test: the requisition waits for its tests.
  EXPECT_EQ(s.requisition(kRequisition).getLong(col::labreq::kReported), 0);
}

TEST(LabResults, APluginThatGivesTheSameTextBackEndsTheFile) {
  LabResults s;
  // The three lines carry two different days, so merging by day cannot hide a repeated report.
  // Without a check for unchanged text, the plug-in's answer would be asked for again and again.
  s.put("loop.lab", envelope('7') + "7777777777|20240314||before\nLOOP\n7777777777|20240316||after\n");
  EXPECT_LT(s.pass(), 20);
  EXPECT_EQ(s.reports().size(), 2u);
  EXPECT_NE(s.logText().find("the plug-in gave a report without taking it from the text"), std::string::npos);
}

TEST(LabResults, AFileStoppedBeforeItsReportsIsPutBackForTheNextPass) {
  LabResults s;
  // Over 16384 bytes, so that after the opening step and one chunk the file is still being read
  // and nothing has been parsed.
  std::string text = lab0Text("1234567890", "00000101", std::string(20000, 'x'));
  const std::string path = s.put("stopped.lab", envelope('0') + text);
  s.p->beginPass();
  s.p->continueWork();
  s.p->continueWork();
  ASSERT_TRUE(s.p->isReading());
  s.p.reset();
  EXPECT_TRUE(exists(path));
  // Without the attribute the returned file would look unfinished, and later passes would not take
  // it.
  EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(s.reports().empty());
  // So does a file a new pass begins over; that pass then reads it whole.
  s.p = std::make_unique<LabResultProcessor>();
  s.p->dataDirectory = [&s] { return s.d.dataDirectory(); };
  s.p->sliceMs = 0;
  s.p->setUp();
  s.p->beginPass();
  s.p->continueWork();
  s.p->continueWork();
  ASSERT_TRUE(s.p->isReading());
  // pass calls beginPass while the file is still open. The half-read file must go back to the
  // inbox and be read from its start, giving one report and not two.
  s.pass();
  EXPECT_FALSE(exists(path));
  EXPECT_EQ(s.reports().size(), 1u);
}

TEST(LabResults, TheCommunicationsSweepStepsTheResultsProcessor) {
  LabResults s;
  s.putGolden("result-smith.lab");
  Timer timer;
  std::int16_t cursor = 0;
  InboxSweep sweep(timer, cursor);
  // Offers the sweep the program's own laboratory processor and nothing for the other kinds. The
  // processor inside the LabResults object stays idle, so the report found below can only come
  // from the sweep.
  sweep.makeProcessor = [](int kind) -> std::unique_ptr<InboxProcessor> {
    if (kind != InboxSweep::kLabResults) return nullptr;
    return InboxSweep::makeProgramProcessor(kind);
  };
  sweep.start();
  for (int i = 0; i < 1000 && sweep.isRunning(); ++i) sweep.tick();
  EXPECT_FALSE(sweep.isRunning());
  EXPECT_EQ(s.reports().size(), 1u);
  EXPECT_EQ(s.requisition(kRequisition).getLong(col::labreq::kReported), 1);
}

// Storing nothing is a normal outcome here, not a failure: the file is archived like any other,
// and its requisition stays sent although the text quotes its number.
TEST(LabResults, LaboratoryOneReadsAFileAndStoresNothing) {
  LabResults s;
  s.put("one.lab", envelope('1') + lab0Text("1234567890", "00000101", "X\r\n"));
  s.pass();
  EXPECT_TRUE(s.reports().empty());
  EXPECT_TRUE(exists(s.archive() + "\\one.lab"));
  Record requisition = s.requisition(kRequisition);
  EXPECT_EQ(DocumentHarness::str(requisition, col::labreq::kStatus), "T");
}

// The demo practice's first doctor finds a laboratory result for the
// practice's first patient in the laboratory inbox.
TEST(LabResults, TheDemoPracticesResultFileIsProcessed) {
  DocumentHarness::Options options;
  options.demo = true;
  DocumentHarness d(options);
  // Counted before the pass, so that the later comparison shows the report was tied to an existing
  // patient and none was added.
  const std::size_t patients = d.rows(tbl::kPatient).size();
  // Built without LabResults, whose constructor would add its own doctor, patient and requisition.
  // sliceMs keeps its default here, so one call may do more than one step.
  LabResultProcessor p;
  p.dataDirectory = [&d] { return d.dataDirectory(); };
  p.setUp();
  p.beginPass();
  for (int step = 0; step < 1000 && !p.isDone(); ++step) p.continueWork();
  std::vector<Record> reports = d.rows(tbl::kLabrepor);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(d.rows(tbl::kPatient).size(), patients);
  EXPECT_EQ(DocumentHarness::str(reports[0], col::labrepor::kReadstate), "R");
  EXPECT_FALSE(DocumentHarness::str(reports[0], col::labrepor::kDoctor).empty());
  EXPECT_NE(DocumentHarness::str(reports[0], col::labrepor::kText).find("GLUCOSE - FASTING"), std::string::npos);
}
