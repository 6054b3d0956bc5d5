// Reports over a practice whose tables moved to the database server, as a
// workstation in client/server mode prints them: the report engine reads
// the server through the client library the data layer loaded, never the
// table files left in the data directory, and prints what the same tables
// print on a folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/core/ReportRunner.h"
#include "platform/report/core/TableData.h"
#include "platform/report/core/Template.h"
#include "platform/report/core/XbaseRowSource.h"
#include "platform/report/engine/ReportEngineApi.h"
#include "platform/report/server/ServerRowSource.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "platform/xbase-client/ServerTable.h"
#include "tests/report/DemoPractice.h"
#include "tests/xbase_client/ClientLibrary.h"
#include "tests/xbase_client/TestServer.h"

using namespace kvo::report;

namespace {

// Writes fields of one record of a folder's table.
bool writeLocal(const std::string& path, std::uint32_t record,
                const std::vector<std::pair<const char*, std::string>>& values) {
  // Record numbers start at 1. The record is locked before its fields change, and flushed before
  // the lock is given up. The first step that fails ends the work with false, and fields assigned
  // before it are not undone here.
  std::unique_ptr<xbase::Table> t;
  if (xbase::Table::open(path.c_str(), nullptr, t) != xbase::rSuccess) return false;
  if (t->go(record) != xbase::rSuccess || t->lockRecord(record) != xbase::rSuccess) return false;
  // fieldNumber counts from 1 and assignText from 0, hence the subtraction.
  for (const auto& [field, text] : values)
    if (t->assignText(t->fieldNumber(field) - 1, text) != xbase::rSuccess) return false;
  return t->flush() == xbase::rSuccess && t->unlock() == xbase::rSuccess;
}

// Gives the text of a column, counted from 0, in the table's first record. Trailing blanks go, so
// that the value can serve as a report parameter or a key. A table that cannot be opened or has no
// first record gives the same empty text as a blank field.
std::string firstField(const std::string& folder, const char* table, int column) {
  std::unique_ptr<xbase::Table> t;
  if (xbase::Table::open((folder + "\\" + table).c_str(), nullptr, t) != xbase::rSuccess) return "";
  if (t->top() != xbase::rSuccess) return "";
  std::string text = t->fieldText(column);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Makes a literal of the formula language by doubling each quote inside the value: O'Brien with a
// single quote becomes 'O''Brien'. The other kind of quote stays as it is.
std::string quoted(const std::string& value, char quote) {
  std::string literal(1, quote);
  for (char c : value) {
    literal += c;
    if (c == quote) literal += c;
  }
  return literal + quote;
}

// The practice, made by KVODATA on a folder with memo texts and dates the
// server keeps beside its date column, then copied to the test server.
class ServerReports : public ::testing::Test {
 protected:
  // Runs once for all the tests, which share the folder, the database and the client. A step that
  // fails leaves its message in `problem` and ends the setup; SetUp then fails each test with that
  // message.
  static void SetUpTestSuite() {
    problem.clear();
    database = std::make_unique<ServerDatabase>();
    if (!database->reset(problem)) return;
    folder = demo::tempFolder("server-practice");
    // The fixed day keeps the made data the same from run to run and matches the print date that
    // run() sets.
    if (runKvodata("\"" + folder + "\" --demo --patients 150 --today 20260315") != 0) {
      problem = "KVODATA could not make the practice";
      return;
    }
    const std::string patients = folder + "\\PATIENT";
    // A memo of 3000 characters shows whether long texts come over whole; the sum of note lengths
    // in the patient notes report would differ if one were cut.
    const std::string longNote(3000, 'x');
    // The three birth dates are a day the calendar does not have, a blank and all zeros. The
    // server's rows must show and sort them as the folder's do.
    if (!writeLocal(patients, 1, {{"NOTE1", "Allergic to penicillin.\r\nSee the chart."}, {"BIRTHDATE", "20260231"}}) ||
        !writeLocal(patients, 2, {{"NOTE1", longNote}, {"BIRTHDATE", ""}}) ||
        !writeLocal(patients, 3, {{"NOTE2", "Second note"}, {"BIRTHDATE", "00000000"}})) {
      problem = "cannot write the practice's patients";
      return;
    }
    // The copy comes after the edits above, so both sides start with the same rows. From here on
    // nothing may change just one side before a test that compares them.
    if (runKvodata("\"" + folder + "\" --server \"" + database->connection + "\" --copy") != 0) {
      problem = "KVODATA could not copy the practice to the test server";
      return;
    }
    client = std::make_unique<ClientLibrary>();
    client->connect(database->connection, problem);
  }
  static void TearDownTestSuite() {
    // The client goes first, while the database it is connected to still exists.
    client.reset();
    database.reset();
  }
  void SetUp() override { ASSERT_TRUE(problem.empty()) << problem; }

  // Runs a template with its parameters as the report wrapper sets them,
  // its tables at `tables` (a folder and the table's name).
  static RunResult run(Template& t, const std::vector<std::string>& parameters, const std::string& tables,
                       const RowSourceFactory& open, RenderedReport& out, std::string& error) {
    // The selection is changed as text in this copy and handed back once, after the last parameter
    // is in, so the template never has to parse it half filled.
    std::string selection = t.selectionText;
    for (size_t i = 0; i < parameters.size(); ++i) {
      const std::string number = std::to_string(i + 1);
      // Each parameter is set twice: as a formula and as a literal in the selection. A first
      // parameter of 20260215 makes the formula param1 '20260215' and turns {@param1} in the
      // selection into "20260215".
      if (!t.setFormula("param" + number, quoted(parameters[i], '\''), error)) return RunResult::Failed;
      // The closing brace belongs to the search text, so {@param1} does not match the start of
      // {@param10}.
      const std::string placeholder = "{@param" + number + "}";
      for (size_t at = selection.find(placeholder); at != std::string::npos; at = selection.find(placeholder))
        selection.replace(at, placeholder.size(), quoted(parameters[i], '"'));
    }
    if (!t.setSelection(selection, error)) return RunResult::Failed;
    // Replaces the location stored in the template by one built from the alias: CLAIM under the
    // practice folder becomes that folder's CLAIM.DBF.
    for (TemplateTable& table : t.tables) table.location = tables + "\\" + table.alias + ".DBF";
    RunOptions options;
    // A Julian day number. With the day fixed, a report that prints its date gives the same pages
    // whenever the tests run.
    options.printDate = 2461115;  // 2026-03-15
    return runReport(t, open, options, out, error);
  }

  // The counts are compared as well as the output, so a server run that reads more records than
  // the folder run fails even if both print the same. The expectations do not stop the test, so
  // one run shows every difference.
  static void expectSame(const RenderedReport& server, const RenderedReport& local, const std::string& name) {
    EXPECT_EQ(server.recordsRead, local.recordsRead) << name;
    EXPECT_EQ(server.recordsSelected, local.recordsSelected) << name;
    EXPECT_EQ(server.recordsPrinted, local.recordsPrinted) << name;
    EXPECT_EQ(server.pages, local.pages) << name;
    EXPECT_EQ(server.csvRows, local.csvRows) << name;
  }

  // Empty while the setup has met no failure; SetUp tests it before each test.
  static std::string problem;
  static std::string folder;
  static std::unique_ptr<ServerDatabase> database;
  static std::unique_ptr<ClientLibrary> client;
};

std::string ServerReports::problem;
std::string ServerReports::folder;
std::unique_ptr<ServerDatabase> ServerReports::database;
std::unique_ptr<ClientLibrary> ServerReports::client;

// Where no table files are: a report that printed from files would fail.
const std::string noFiles = "Z:\\kvo-no-such-folder";

TEST_F(ServerReports, SystemReportsPrintAsOnTheFolder) {
  // Keys are taken from the practice itself, so that the reports which ask for one doctor, patient
  // or claim find rows.
  const std::string doctor = firstField(folder, "DOCTOR", 0);
  const std::string patient = firstField(folder, "CLAIM", 2);
  const std::string claim = firstField(folder, "CLAIM", 0);
  struct Case {
    const char* name;
    std::vector<std::string> parameters;
  };
  // The position in the list gives the number: the doctor, sixth for CLAIMLST, becomes param6. An
  // empty string is still set as a parameter, while an empty list leaves the template's own
  // formulas and selection text.
  const std::vector<Case> cases = {
      {"CLAIMDR", {"20260215", "20260315"}},
      {"CLAIMLST", {"20260201", "20260228", "", "", "", doctor}},
      {"PATLIST", {""}},
      {"PATQRY", {}},
      {"STATEMNT", {"00000000", "20260315", patient, "", "0000000000"}},
      {"CLAIMRPT", {patient, claim}},
      {"PATINFO", {patient}},
      {"PAYLIST", {"00000000", "20260315", "", "", "", "", ""}},
      {"BATCHRPT", {firstField(folder, "CLAIM", 7), ""}},
      {"RECEIPT", {"", firstField(folder, "PAYMENT", 0)}},
      {"FEELIST", {}},
      {"DOCLIST", {}},
  };
  const RowSourceFactory server = reportTableSources();
  for (const Case& c : cases) {
    // Two copies of the template are loaded because run() changes the formulas, selection and
    // table locations of the one it gets.
    Template onFolder, onServer;
    std::string error;
    const std::string path = folder + "\\RPT\\" + c.name + ".RPT";
    ASSERT_TRUE(loadTemplate(path, onFolder, error) && loadTemplate(path, onServer, error)) << c.name << ": " << error;
    RenderedReport local, remote;
    ASSERT_EQ(run(onFolder, c.parameters, folder, XbaseRowSource::openLocation, local, error), RunResult::Done)
        << c.name << ": " << error;
    ASSERT_EQ(run(onServer, c.parameters, noFiles, server, remote, error), RunResult::Done) << c.name << ": " << error;
    // Two empty reports would also be equal, so each case must print at least one record.
    EXPECT_GT(local.recordsPrinted, 0) << c.name;
    expectSame(remote, local, c.name);
  }
}

// Every field of every record read, as a report shows it.
std::vector<std::vector<std::string>> shown(const std::vector<FieldInfo>& fields, std::vector<std::string> records) {
  // Takes the records by value, so the caller's list stays usable. Each side is decoded with its
  // own field list and compared as display text, so the raw records need not have the same layout.
  TableData data;
  data.fields = fields;
  data.records = std::move(records);
  std::vector<std::vector<std::string>> rows;
  for (size_t r = 0; r < data.records.size(); ++r) {
    rows.emplace_back();
    for (size_t f = 0; f < fields.size(); ++f) rows.back().push_back(displayText(data.value(int(f), int32_t(r))));
  }
  return rows;
}

// Each of the claim table's tags read whole and by a doctor's keys, and the
// table in record order: hundreds of rows over several blocks, with runs
// of equal keys (blank batch and Ministry numbers) across their bounds.
TEST_F(ServerReports, TagsAndRangesReadTheFoldersRowsInTheFoldersOrder) {
  std::string error;
  std::unique_ptr<RowSource> local = XbaseRowSource::openLocation(folder + "\\CLAIM.DBF", error);
  ASSERT_TRUE(local) << error;
  // The folder in this path does not exist, so the table can only be found by its name.
  std::unique_ptr<RowSource> remote = reportTableSources()(noFiles + "\\CLAIM.DBF", error);
  ASSERT_TRUE(remote) << error;
  ASSERT_EQ(remote->fields().size(), local->fields().size());
  std::vector<std::string> a, b;
  ASSERT_TRUE(local->readAll(a, error) && remote->readAll(b, error)) << error;
  // Guards the point of the test: with few rows, the reading would not have to go on from one
  // block to the next.
  ASSERT_GT(a.size(), 400u);
  // Rows are compared by position, so a wrong order fails just as a missing row does.
  EXPECT_EQ(shown(remote->fields(), b), shown(local->fields(), a));
  const std::string doctor = firstField(folder, "DOCTOR", 0);
  const std::vector<TagInfo> tags = remote->tagList();
  // Without this, an empty tag list would skip the loop and the test would pass.
  EXPECT_GE(tags.size(), 10u);
  for (const TagInfo& tag : tags) {
    for (const std::string& key : {std::string(), doctor}) {
      // rfind with position 0 asks whether the expression starts with DOCTOR+. Only those tags
      // have keys that begin with a doctor, so the others are read whole and skipped for the
      // doctor's key.
      if (!key.empty() && tag.expression.rfind("DOCTOR+", 0) != 0) continue;
      // The same key is both the lower and the upper bound. A doctor's key is only the first part
      // of the tag's longer keys, so rows come back only if the bounds are compared as prefixes.
      ASSERT_TRUE(local->readKeyRange(tag.name, key, key, a, error)) << error;
      ASSERT_TRUE(remote->readKeyRange(tag.name, key, key, b, error)) << tag.name << ": " << error;
      EXPECT_FALSE(a.empty()) << tag.name;
      EXPECT_EQ(shown(remote->fields(), b), shown(local->fields(), a)) << tag.name << " from '" << key << "'";
    }
  }
}

// Prints each birth date as a field and through DTOS, and each note with its length, so that a
// difference in either form shows. PATKEY as second sort field settles the order of patients with
// equal birth dates. The footer lines "Patients:" and "Notes:" total the whole run.
const char* kPatientNotes = R"(
REPORT "Patient notes"
PAGE LENGTH 40 WIDTH 120
TABLE PATIENT LOCATION "PATIENT.DBF"
TABLE DOCTOR LOCATION "DOCTOR.DBF"
LINK {PATIENT.DOCTORKEY} TO {DOCTOR.KEY}
SELECT {PATIENT.PATKEY} <> ''
SORT {PATIENT.BIRTHDATE}, {PATIENT.PATKEY}
BAND DETAIL
  LINE
    AT 1 WIDTH 10 {PATIENT.PATKEY}
    AT 12 WIDTH 10 {PATIENT.BIRTHDATE}
    AT 23 WIDTH 8 DTOS({PATIENT.BIRTHDATE})
    AT 32 WIDTH 3 ToText(Len({PATIENT.NOTE1}))
    AT 36 WIDTH 40 {PATIENT.NOTE1}
    AT 77 WIDTH 12 {PATIENT.NOTE2}
    AT 90 WIDTH 15 {DOCTOR.SURNAME}
    AT 106 WIDTH 5 {PATIENT.INACTIVE}
END
BAND REPORTFOOTER
  LINE AT 1 "Patients: " + ToText(Count()) AT 30 "Notes: " + ToText(Sum(Len({PATIENT.NOTE1})))
END
)";

TEST_F(ServerReports, MemoTextsAndDatesComeOutAsOnTheFolder) {
  Template onFolder, onServer;
  std::string error;
  ASSERT_TRUE(parseTemplate(kPatientNotes, onFolder, error) && parseTemplate(kPatientNotes, onServer, error)) << error;
  RenderedReport local, remote;
  ASSERT_EQ(run(onFolder, {}, folder, XbaseRowSource::openLocation, local, error), RunResult::Done) << error;
  ASSERT_EQ(run(onServer, {}, noFiles, reportTableSources(), remote, error), RunResult::Done) << error;
  expectSame(remote, local, "patient notes");
  // The 150 patients KVODATA was asked for: neither the selection nor the link to DOCTOR may drop
  // one.
  ASSERT_EQ(local.recordsPrinted, 150);
  bool isNoteSeen = false;
  // Looks in the CSV rows, where the memo is one value with its line break kept. NOTE1 is the
  // fifth item of the detail line, so index 4; the size test passes over shorter rows such as the
  // footer's.
  for (const auto& row : remote.csvRows)
    isNoteSeen |= row.size() > 4 && row[4] == "Allergic to penicillin.\r\nSee the chart.";
  EXPECT_TRUE(isNoteSeen);
}

// Calls runReport directly, because run() would replace the location in the template. The message
// must name the table as NOTES, without the folder and extension of that location.
TEST_F(ServerReports, ATableTheServerLacksIsNamedInTheReportsFailure) {
  Template t;
  std::string error;
  const char* text = R"(
REPORT "Notes"
PAGE LENGTH 10 WIDTH 40
TABLE NOTES LOCATION "C:\KVO\DATA\NOTES.DBF"
BAND DETAIL
  LINE AT 1 {NOTES.TEXT}
END
)";
  ASSERT_TRUE(parseTemplate(text, t, error)) << error;
  RenderedReport out;
  EXPECT_EQ(runReport(t, reportTableSources(), RunOptions{}, out, error), RunResult::Failed);
  EXPECT_EQ(error, "Cannot open the table NOTES on the server");
}

// The report wrapper's way: the job's tables pointed at the data directory,
// whose files hold the rows as they were when the practice moved.
class ReportEngine {
 public:
  // Loads the engine at run time and finds its functions by name; decltype takes each signature
  // from the API header. If the library does not load, the pointers stay null and print() gives an
  // empty text.
  ReportEngine() {
    module = LoadLibraryA("KVOR3600.DLL");
    if (!module) return;
    open = bind<decltype(&PEOpenPrintJob)>("PEOpenPrintJob");
    close = bind<decltype(&PEClosePrintJob)>("PEClosePrintJob");
    tables = bind<decltype(&PEGetNTables)>("PEGetNTables");
    where = bind<decltype(&PEGetNthTableLocation)>("PEGetNthTableLocation");
    locate = bind<decltype(&PESetNthTableLocation)>("PESetNthTableLocation");
    toFile = bind<decltype(&PEOutputToFile)>("PEOutputToFile");
    start = bind<decltype(&PEStartPrintJob)>("PEStartPrintJob");
    if (auto openEngine = bind<decltype(&PEOpenEngine)>("PEOpenEngine")) openEngine();
  }
  // The engine is closed before its library is unloaded, as its code is gone after that. Without a
  // library bind() gives null and both steps are skipped.
  ~ReportEngine() {
    if (auto closeEngine = bind<decltype(&PECloseEngine)>("PECloseEngine")) closeEngine();
    if (module) FreeLibrary(module);
  }

  // The text of a template run over the tables of `data`; empty when it failed.
  std::string print(const std::string& templatePath, const std::string& data, const std::string& output) {
    // Goes through a job in the order open, point the tables, set the output, start, close. The
    // functions other than `open` are not tested for null, so the library must export them all.
    if (!open) return "";
    const short job = open(templatePath.c_str());
    if (job <= 0) return "";
    for (short n = 0; n < tables(job); ++n) {
      KvoTableLocation location{};
      // The size is filled in before the call, so the engine can tell which form of the structure
      // it was given.
      location.structSize = sizeof location;
      if (!where(job, n, &location)) return "";
      // The job's own location goes behind the data directory: PATIENT.DBF becomes the directory,
      // a backslash and PATIENT.DBF. A template for print() must therefore hold bare file names,
      // not full paths.
      const std::string path = data + "\\" + location.location;
      std::memset(location.location, 0, sizeof location.location);
      std::memcpy(location.location, path.c_str(), path.size());
      if (!locate(job, n, &location)) return "";
    }
    // The job starts only if the output file was accepted.
    const bool isDone = toFile(job, output.c_str(), kvoFileText, nullptr) && start(job, TRUE);
    // The job is closed before the output is read back, whether it succeeded or not.
    close(job);
    return isDone ? demo::readFile(output) : "";
  }

 private:
  template <class F>
  F bind(const char* name) {
    // The step through void* avoids the compiler's warning about a cast between unlike function
    // types. A name the library does not export gives null.
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
  }
  // Null when loading failed; the destructor and bind() test it before any use.
  HMODULE module = nullptr;
  decltype(&PEOpenPrintJob) open = nullptr;
  decltype(&PEClosePrintJob) close = nullptr;
  decltype(&PEGetNTables) tables = nullptr;
  decltype(&PEGetNthTableLocation) where = nullptr;
  decltype(&PESetNthTableLocation) locate = nullptr;
  decltype(&PEOutputToFile) toFile = nullptr;
  decltype(&PEStartPrintJob) start = nullptr;
};

// Leaves the server changed for the rest of the suite, while the tests above expect server and
// folder to be equal. A new test that compares the two belongs before this one.
TEST_F(ServerReports, ARowChangedOnTheServerShowsInTheNextReport) {
  const std::string templatePath = folder + "\\patients.rpt";
  std::ofstream(templatePath, std::ios::binary) << kPatientNotes;
  ReportEngine engine;
  const std::string output = folder + "\\patients.txt";
  const std::string before = engine.print(templatePath, folder, output);
  // The old note must be in the first report, or its absence from the second would prove nothing.
  ASSERT_NE(before.find("Allergic to penicillin."), std::string::npos) << before;

  // Another workstation changes the note of the first patient and adds one.
  std::unique_ptr<xclient::ServerTable> patients;
  ASSERT_EQ(xclient::ServerTable::open(database->session, "PATIENT", nullptr, patients), xbase::rSuccess);
  // The first record is the one that got the penicillin note in the setup, so changing it must
  // make that text vanish from the report.
  ASSERT_EQ(patients->top(), xbase::rSuccess);
  ASSERT_EQ(patients->lockRecord(patients->recordNumber()), xbase::rSuccess);
  const int note = patients->fieldNumber("NOTE1") - 1;
  ASSERT_EQ(patients->assignText(note, "Changed on the server"), xbase::rSuccess);
  ASSERT_EQ(patients->unlock(), xbase::rSuccess);
  // The new record is begun, filled and then stored by append(). Its PATKEY must not be blank,
  // since the template selects only patients with a key.
  ASSERT_EQ(patients->appendStart(false), xbase::rSuccess);
  ASSERT_EQ(patients->assignText(patients->fieldNumber("PATKEY") - 1, "2999999999"), xbase::rSuccess);
  ASSERT_EQ(patients->assignText(patients->fieldNumber("BIRTHDATE") - 1, "19990101"), xbase::rSuccess);
  ASSERT_EQ(patients->append(), xbase::rSuccess);

  // The same engine and output file serve again, so rows or text kept from the first run would
  // show here.
  const std::string after = engine.print(templatePath, folder, output);
  EXPECT_NE(after.find("Changed on the server"), std::string::npos) << after;
  EXPECT_EQ(after.find("Allergic to penicillin."), std::string::npos);
  EXPECT_NE(after.find("2999999999"), std::string::npos);
  // The 150 patients of the practice and the one added.
  EXPECT_NE(after.find("Patients: 151"), std::string::npos);

  // The folder's files still hold the old rows: the report did not read them.
  Template t;
  std::string error;
  ASSERT_TRUE(parseTemplate(kPatientNotes, t, error)) << error;
  RenderedReport local;
  // Reads the same template straight from the folder's files: still 150 patients against 151 on
  // the server.
  ASSERT_EQ(run(t, {}, folder, XbaseRowSource::openLocation, local, error), RunResult::Done) << error;
  EXPECT_EQ(local.recordsPrinted, 150);
}

}  // namespace
