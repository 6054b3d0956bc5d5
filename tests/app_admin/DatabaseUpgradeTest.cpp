// The database structure upgrade over a data directory whose PATIENT table
// was made by an earlier version (the health number ten characters wide),
// with the current table waiting in CHG\DATA: the rows are carried over
// byte for byte, merged with the rows the new version brings, and every
// question, notice and failure is the one the user sees.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/admin/DatabaseUpgrade.h"
#include "app/documents/SetupLayout.h"
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/services/ProtectedText.h"
#include "framework/ui/Message.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tools/mkdata/EngineStore.h"

using kvo::test::DocumentHarness;

namespace {

namespace pc = col::patient;

// Binary mode keeps every byte as stored, which the before and after comparisons of whole tables
// rely on. A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// True for a folder as well as for a file.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A table file read as it lies on disk: each field's name, type and width,
// and each row's bytes per field name.
struct RawTable {
  struct Field {
    std::string name;
    char type;
    int width;
  };
  std::vector<Field> fields;
  std::vector<std::map<std::string, std::string>> rows;

  // Works from the DBF header alone, without the engine under test: lengths first, then one
  // 32-byte descriptor per field, then the rows. A missing or too short file leaves both lists
  // empty, so width answers -1 and the test fails there.
  explicit RawTable(const std::string& path) {
    const std::string bytes = readFile(path);
    if (bytes.size() < 32) return;
    // Low byte first. The casts matter where char is signed: bytes E8 03 give 232 + 3 * 256 =
    // 1000, while an uncast E8 would count as -24.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8; };
    const std::size_t count = static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8 |
                              static_cast<unsigned char>(bytes[6]) << 16;
    const std::size_t headerLength = u16(8);
    const std::size_t recordLength = u16(10);
    // The descriptors end at a carriage return or at the header length, whichever comes first. The
    // name is read up to its first zero byte, which drops the padding.
    for (std::size_t at = 32; at + 32 <= headerLength && bytes[at] != '\r'; at += 32) {
      fields.push_back({std::string(bytes.c_str() + at), bytes[at + 11], static_cast<unsigned char>(bytes[at + 16])});
    }
    for (std::size_t r = 0; r < count; ++r) {
      const std::size_t start = headerLength + r * recordLength;
      // Rows marked deleted with an asterisk are left out, as are rows that would reach past the
      // end of the file, so rows.size() counts live, complete rows.
      if (start + recordLength > bytes.size() || bytes[start] == '*') continue;
      std::map<std::string, std::string> row;
      // The first byte of a row is its deletion mark. The fields follow without separators, so a
      // first field ten wide takes offsets 1 to 10 and the next one begins at 11.
      std::size_t at = start + 1;
      for (const Field& f : fields) {
        // The padding blanks stay in the value, so comparisons must allow for the full field
        // width.
        row[f.name] = bytes.substr(at, static_cast<std::size_t>(f.width));
        at += static_cast<std::size_t>(f.width);
      }
      rows.push_back(row);
    }
  }
  int width(const std::string& name) const {
    for (const Field& f : fields) {
      if (f.name == name) return f.width;
    }
    return -1;
  }
  // Only for tables with a PATKEY column, since at throws without one. The key must match at full
  // width, and the pointer is good only as long as this RawTable.
  const std::map<std::string, std::string>* row(const std::string& key) const {
    for (const auto& r : rows) {
      if (r.at("PATKEY") == key) return &r;
    }
    return nullptr;
  }
};

// PATIENT as an earlier version made it.
std::vector<schema::Column> earlierPatientColumns() {
  const schema::Table* current = schema::tableById(tbl::kPatient);
  std::vector<schema::Column> columns(current->columns.begin(), current->columns.end());
  // Only this width differs from the current structure, so a rebuild in these tests can come from
  // nothing else. The column constants double as positions in the list.
  columns[pc::kHealthno].width = 10;
  return columns;
}

// Gives each test a data directory with an empty change folder. A test puts an earlier table in
// the live place and a current one in CHG\DATA, queues the answers to the expected boxes, runs the
// upgrade and inspects the files. The answers must be queued before the run, because the boxes
// come up while it is being pumped.
class DatabaseUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = d.dataDirectory();
    CreateDirectoryA((data + "CHG").c_str(), nullptr);
    CreateDirectoryA((data + "CHG\\DATA").c_str(), nullptr);
    CreateDirectoryA((data + "CHG\\RPT").c_str(), nullptr);
    // Keeps the question about the daily indexing out of the runs. The test about that question
    // sets it back to 0.
    Qel::noIndexProcess = 1;
  }
  void TearDown() override { Qel::noIndexProcess = 0; }

  // Replaces the live PATIENT by the earlier structure with these rows
  // (values by column, dates as YYYYMMDD).
  void makeEarlierPatients(const std::vector<std::vector<std::pair<int, std::string>>>& rows) {
    makeEarlierTable(tbl::kPatient, earlierPatientColumns(), rows);
  }
  void makeEarlierTable(int tableId, const std::vector<schema::Column>& columns,
                        const std::vector<std::vector<std::pair<int, std::string>>>& rows) {
    // The files are replaced between the two closeNOpen calls, so that the program's own open
    // tables do not stand in the way of deleting them.
    DataBase::closeNOpen(1);
    // A copy, so that the narrower columns stay out of the shared catalogue, which still has to
    // describe the current structure.
    schema::Table earlier = *schema::tableById(tableId);
    for (const char* ext : {".DBF", ".CDX", ".FPT"}) DeleteFileA((data + earlier.pName + ext).c_str());
    earlier.columns = columns;
    writeTable(data + earlier.pName, earlier, rows);
    DataBase::closeNOpen(0);
  }
  // The current PATIENT in CHG\DATA with these rows.
  void sendCurrentPatients(const std::vector<std::vector<std::pair<int, std::string>>>& rows) {
    // An empty row list still makes a complete table, which is enough to bring a new structure
    // without any data.
    writeTable(data + "CHG\\DATA\\PATIENT", *schema::tableById(tbl::kPatient), rows);
  }
  void writeTable(const std::string& path, const schema::Table& table,
                  const std::vector<std::vector<std::pair<int, std::string>>>& rows) {
    mkdata::EngineStore store;
    std::string error;
    // A failed ASSERT in a helper returns from the helper only; the test is marked as failed but
    // carries on with its next statement.
    ASSERT_TRUE(store.create(path, table, error)) << error;
    auto appender = store.openForAppend(path, table, error);
    ASSERT_TRUE(appender) << error;
    for (const auto& values : rows) {
      // Values are placed by column number, and columns not named stay empty. A row with only
      // PATKEY and SURNAME therefore has an empty CITY, which the merge may fill.
      std::vector<std::string> line(table.columns.size());
      for (const auto& [column, value] : values) line[static_cast<std::size_t>(column)] = value;
      ASSERT_TRUE(appender->append(line));
    }
    ASSERT_TRUE(appender->close());
  }
  // Starts a run and lets it work until it ends.
  void runUpgrade() {
    // Waits for the idle state and for the last queued answer to be used. An answer queued for a
    // box that never appears makes the wait run out, so a missing question fails the test too.
    upgrade.start(String(data.c_str()));
    ASSERT_TRUE(d.gui().pumpUntil([this] { return upgrade.state == DatabaseUpgrade::kIdle && d.answersLeft() == 0; },
                                  20000));
    d.gui().pumpPending();
  }
  // Counts files only; folders, including the dot entries, are passed over. A folder that does not
  // exist gives 0, the same as an empty one.
  int filesIn(const std::string& pattern) {
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((data + pattern).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return count;
  }

  // Declared first so that it is built before the upgrade object and destroyed after it.
  DocumentHarness d;
  std::string data;
  DatabaseUpgrade upgrade;
};

// The rows differ on purpose: the first has a memo text, the second has no city for the merge to
// fill, and the third has little beyond its key and name.
const std::vector<std::vector<std::pair<int, std::string>>> kLivePatients = {
    {{pc::kPatkey, "0000000101"}, {pc::kSurname, "ABERNATHY"}, {pc::kFirstname, "Ruth"},
     {pc::kHealthno, "4567890123"}, {pc::kBirthdate, "19500412"}, {pc::kEdittime, "36000"},
     {pc::kNote1, "Allergic to penicillin"}, {pc::kCity, "TORONTO"}},
    {{pc::kPatkey, "0000000102"}, {pc::kSurname, "BALDWIN"}, {pc::kFirstname, "Sam"},
     {pc::kHealthno, "1234567890"}, {pc::kBirthdate, "19811130"}, {pc::kStatus, "A"}},
    {{pc::kPatkey, "0000000103"}, {pc::kSurname, "CHOW"}, {pc::kFirstname, "Lin"}, {pc::kHealthno, "9876543210"}},
};

// Enough rows that a test can act while the copy is going on.
std::vector<std::vector<std::pair<int, std::string>>> manyPatients() {
  std::vector<std::vector<std::pair<int, std::string>>> many;
  for (int i = 1; i <= 60; ++i) {
    char key[16];
    // Zero padding brings the number to the ten characters of a key: 7 becomes "0000000007".
    std::snprintf(key, sizeof key, "%010d", i);
    many.push_back({{pc::kPatkey, key}, {pc::kSurname, "PATIENT"}});
  }
  return many;
}

TEST_F(DatabaseUpgradeTest, AnEarlierStructureIsRebuiltWithEveryRowKeptAndMergedWithTheNewRows) {
  makeEarlierPatients(kLivePatients);
  const RawTable before(data + "PATIENT.DBF");
  ASSERT_EQ(before.width("HEALTHNO"), 10);
  // Key 102 is already live and 200 is not. The merge must keep BALDWIN over WRONG, fill the empty
  // city with OTTAWA and add 200 as a row, giving 3 + 1 = 4 rows.
  sendCurrentPatients({{{pc::kPatkey, "0000000102"}, {pc::kSurname, "WRONG"}, {pc::kCity, "OTTAWA"}},
                       {{pc::kPatkey, "0000000200"}, {pc::kSurname, "DELACROIX"}, {pc::kHealthno, "123456789012"}}});
  // Set to 1 so that the check after the run can tell a restored switch from one left off. It is
  // global, so the test clears it again itself.
  Qel::isLoggingDataBase = 1;
  d.answer(Message::kAnswerYes);
  runUpgrade();
  ASSERT_EQ(d.boxTitles(), std::vector<std::string>{"Upgrade Database Process"});
  EXPECT_EQ(d.boxes[0].text, "Found database structure(s) to be upgraded. Continue?");
  EXPECT_EQ(Qel::isLoggingDataBase, 1) << "the log switches are back after the run";
  Qel::isLoggingDataBase = 0;

  const RawTable after(data + "PATIENT.DBF");
  EXPECT_EQ(after.width("HEALTHNO"), 12);
  ASSERT_EQ(after.rows.size(), 4u);
  for (const auto& live : before.rows) {
    const auto* now = after.row(live.at("PATKEY"));
    ASSERT_NE(now, nullptr) << live.at("PATKEY");
    for (const RawTable::Field& f : before.fields) {
      // The table file holds only a reference into the memo file, which may change when the table
      // is rebuilt. The memo text itself is compared further down.
      if (f.type == 'M') continue;
      if (f.name == "HEALTHNO") {
        // Ten characters moved into a field of twelve gain two blanks: "4567890123" becomes
        // "4567890123  ".
        EXPECT_EQ(now->at(f.name), live.at(f.name) + "  ");
        continue;
      }
      if (f.name == "CITY" && live.at("PATKEY") == "0000000102") continue;
      EXPECT_EQ(now->at(f.name), live.at(f.name)) << live.at("PATKEY") << " " << f.name;
    }
  }
  EXPECT_EQ(after.row("0000000102")->at("SURNAME").substr(0, 7), "BALDWIN") << "the live value stays";
  EXPECT_EQ(after.row("0000000102")->at("CITY").substr(0, 6), "OTTAWA") << "an empty live value is filled";
  EXPECT_EQ(after.row("0000000200")->at("HEALTHNO"), "123456789012");

  // Read through the engine, because RawTable does not follow memo references.
  Record ruth;
  for (Record& r : d.rows(tbl::kPatient)) {
    if (DocumentHarness::str(r, pc::kPatkey) == "0000000101") ruth = r;
  }
  EXPECT_EQ(DocumentHarness::str(ruth, pc::kNote1), "Allergic to penicillin");
  EXPECT_EQ(d.rows(tbl::kPatient, tag::patient::kName).size(), 4u) << "the indexes hold every row";
  // A finished run must leave neither received files nor files beginning with a tilde, or the next
  // run would find them again.
  EXPECT_EQ(filesIn("CHG\\DATA\\*.*"), 0);
  EXPECT_EQ(filesIn("~*.*"), 0);
  EXPECT_EQ(filesIn("CHG\\OLD\\*.*"), 0);
}

// DOCTOR as an earlier version made it kept the dial-up passwords shifted
// in 20 characters: the upgrade carries them into the memo column that
// holds the sealed form, the dial-up service reads them as before, and the
// next write of a doctor seals his.
TEST_F(DatabaseUpgradeTest, AnEarlierDoctorTableKeepsItsShiftedDialUpPasswords) {
  namespace dc = col::doctor;
  const schema::Table* current = schema::tableById(tbl::kDoctor);
  std::vector<schema::Column> columns(current->columns.begin(), current->columns.end());
  columns[dc::kRaspasswd] = {"RASPASSWD", schema::FieldType::Character, 20, 0};
  // The temporary String lives to the end of this statement, long enough for std::string to copy
  // its characters.
  const std::string shifted = String("dial-4711").crypt(0).pText();
  makeEarlierTable(tbl::kDoctor, columns,
                   {{{dc::kKey, "0000000301"}, {dc::kSurname, "HARTLEY"}, {dc::kProvider, "012345"},
                     {dc::kGroupno, "0000"}, {dc::kRaspasswd, shifted}}});
  ASSERT_EQ(RawTable(data + "DOCTOR.DBF").width("RASPASSWD"), 20);
  // No rows are sent, so whatever the rebuilt table holds must have come from the live one.
  writeTable(data + "CHG\\DATA\\DOCTOR", *current, {});
  d.answer(Message::kAnswerYes);
  runUpgrade();
  ASSERT_EQ(d.boxTitles(), std::vector<std::string>{"Upgrade Database Process"});
  const RawTable after(data + "DOCTOR.DBF");
  ASSERT_EQ(after.fields.size(), current->columns.size());
  EXPECT_EQ(after.fields[dc::kRaspasswd].type, 'M');

  // Position in the list of links, not a column number: link 0 is the key and link 1 the password.
  // Records read through the Vue are indexed this way, while those from d.rows are indexed by
  // column.
  constexpr int kPassword = 1;
  Vue doctors;
  List links(1);
  links.insert(new Link(0, Link::linkCharacter, dc::kKey, 0, 0));
  // With both flags the same link reads the old shifted text in clear and stores the sealed form
  // on writing, which the two halves of the check below show.
  links.insert(new Link(kPassword, Link::linkScrambled | Link::linkSealed, dc::kRaspasswd, 0, 0));
  doctors.setLinks(links);
  List paths(1);
  paths.insert(new String((data + "DOCTOR").c_str()));
  doctors.setDataBases(paths);
  // The seek goes by doctor key, so the index has to be chosen before it.
  doctors.body()->indexNumber = tag::doctor::kKey;
  String key("0000000301");
  int found = 0;
  Record hartley = doctors.seek(key, found);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(std::string(hartley.getString(kPassword).pText()), "dial-4711");
  String none;
  doctors.write(hartley, none);
  Record stored;
  // The table holds a single doctor, so the loop ends with his row.
  for (Record& r : d.rows(tbl::kDoctor)) stored = r;
  const std::string sealed = DocumentHarness::str(stored, dc::kRaspasswd);
  EXPECT_TRUE(protectedtext::isSealed(sealed)) << sealed;
  std::string clear;
  EXPECT_EQ(protectedtext::open(sealed, clear, protectedtext::Shifted::kTables), 1);
  EXPECT_EQ(clear, "dial-4711");
}

TEST_F(DatabaseUpgradeTest, NothingToRebuildAsksNothing) {
  const std::string live = readFile(data + "PATIENT.DBF");
  sendCurrentPatients({});
  // Borrows the structure of another table; what counts is that the data directory has no table of
  // this name.
  writeTable(data + "CHG\\DATA\\NEWTABLE", *schema::tableById(tbl::kSchedgrp), {});
  runUpgrade();
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_EQ(readFile(data + "PATIENT.DBF"), live) << "the same structure without rows leaves the table alone";
  EXPECT_TRUE(exists(data + "NEWTABLE.DBF")) << "a table the practice lacks is taken over";
  EXPECT_TRUE(exists(data + "NEWTABLE.CDX"));
  EXPECT_EQ(filesIn("CHG\\DATA\\*.*"), 0);
}

TEST_F(DatabaseUpgradeTest, ANoLeavesEverythingForTheNextRun) {
  makeEarlierPatients(kLivePatients);
  const std::string live = readFile(data + "PATIENT.DBF");
  sendCurrentPatients({});
  Qel::isLoggingDataBase = 1;
  // Refusing must change nothing: the live bytes stay equal, and the received table stays in the
  // change folder so that the next run can offer it again.
  d.answer(Message::kAnswerNo);
  runUpgrade();
  EXPECT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(readFile(data + "PATIENT.DBF"), live);
  EXPECT_TRUE(exists(data + "CHG\\DATA\\PATIENT.DBF"));
  EXPECT_EQ(filesIn("~*.*"), 0);
  EXPECT_EQ(Qel::isLoggingDataBase, 1);
  Qel::isLoggingDataBase = 0;
}

TEST_F(DatabaseUpgradeTest, ThePracticeNotIndexedTodayIsOfferedTheIndexingFirst) {
  Qel::noIndexProcess = 0;
  // A fixed day in the past, so the last indexing is never today.
  d.frame().setup.setLong(DocumentHarness::day(2024, 3, 8), SetupLayout::kLastIndex);
  makeEarlierPatients(kLivePatients);
  sendCurrentPatients({});
  // Answers are used in the order they are queued: Yes to the upgrade, then No to the indexing.
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerNo);
  runUpgrade();
  EXPECT_EQ(d.boxTitles(), (std::vector<std::string>{"Upgrade Database Process", "Indexing Required"}));
  EXPECT_EQ(RawTable(data + "PATIENT.DBF").width("HEALTHNO"), 10) << "a No to the indexing ends the run";
}

TEST_F(DatabaseUpgradeTest, ATableOpenElsewhereStopsTheRunWithOneMessage) {
  makeEarlierPatients(kLivePatients);
  const std::string live = readFile(data + "PATIENT.DBF");
  sendCurrentPatients({});
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  // While this handle is open, an attempt to open the file for exclusive use fails. The generous
  // sharing flags still let others read it, as the comparison of the live bytes needs.
  HANDLE other = CreateFileA((data + "PATIENT.DBF").c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  runUpgrade();
  // The handle must stay open until the failure box has appeared; closing it sooner could let the
  // upgrade succeed.
  ASSERT_TRUE(d.gui().pumpUntil([this] { return d.boxes.size() >= 2; }, 5000));
  CloseHandle(other);
  EXPECT_EQ(d.boxes[1].title, "Database Upgrade Failed");
  EXPECT_EQ(d.boxes[1].text, "PATIENT database was open by another user");
  EXPECT_EQ(readFile(data + "PATIENT.DBF"), live);
  EXPECT_TRUE(exists(data + "CHG\\DATA\\PATIENT.DBF")) << "the next run takes the table up again";
  EXPECT_EQ(filesIn("~*.*"), 0);
}

// A received file that cannot be copied stops the run before anything
// received is removed.
TEST_F(DatabaseUpgradeTest, AReceivedTableThatCannotBeCopiedIsKept) {
  // Without a live PATIENT the received one counts as a new table, which is copied and not
  // rebuilt, so the only box is the failure.
  DataBase::closeNOpen(1);
  for (const char* ext : {".DBF", ".CDX", ".FPT"}) DeleteFileA((data + "PATIENT" + ext).c_str());
  DataBase::closeNOpen(0);
  sendCurrentPatients({});
  // Makes sure there is an index to copy; without it the obstacle set up next would never be met.
  ASSERT_TRUE(exists(data + "CHG\\DATA\\PATIENT.CDX"));
  // A folder where the index should go: its copy fails.
  ASSERT_TRUE(CreateDirectoryA((data + "PATIENT.CDX").c_str(), nullptr));
  d.answer(Message::kAnswerOk);
  runUpgrade();
  ASSERT_EQ(d.boxes.size(), 1u) << "a new table is taken over without a question";
  EXPECT_EQ(d.boxes.back().title, "Database Upgrade Failed");
  EXPECT_EQ(d.boxes.back().text,
            "PATIENT database could not be copied from the change folder; the received files are kept");
  for (const char* ext : {".DBF", ".CDX"}) EXPECT_TRUE(exists(data + "CHG\\DATA\\PATIENT" + ext)) << ext;
  EXPECT_FALSE(exists(data + "PATIENT.DBF")) << "no table without its index";
  RemoveDirectoryA((data + "PATIENT.CDX").c_str());
}

TEST_F(DatabaseUpgradeTest, ATableWrittenDuringTheCopyIsNotSwapped) {
  makeEarlierPatients(manyPatients());
  sendCurrentPatients({});
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  upgrade.start(String(data.c_str()));
  // The change has to fall inside the copy, after the run has begun and before the swap, so the
  // test pumps by hand up to this state.
  ASSERT_TRUE(d.gui().pumpUntil([this] { return upgrade.state == DatabaseUpgrade::kCopy; }, 10000));
  // Asking only for attribute access avoids a sharing conflict, so the open works even if the
  // upgrade holds the table at that moment.
  HANDLE other = CreateFileA((data + "PATIENT.DBF").c_str(), FILE_WRITE_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
  // File times count units of 100 nanoseconds, so ten minutes are 10 * 60 * 10000000 = 6000000000.
  // That exceeds 32 bits, hence the 64-bit arithmetic. The jump ahead keeps the new time clearly
  // apart from the real one.
  ticks.QuadPart += 10ULL * 60 * 10000000;
  const FILETIME later{ticks.LowPart, ticks.HighPart};
  // Only the last write time changes, not the contents, so the new time alone must be enough to
  // stop the swap.
  SetFileTime(other, nullptr, nullptr, &later);
  CloseHandle(other);
  ASSERT_TRUE(d.gui().pumpUntil([this] { return d.boxes.size() >= 2; }, 10000));
  EXPECT_EQ(d.boxes[1].title, "Database Upgrade Failed");
  EXPECT_EQ(d.boxes[1].text, "PATIENT database has been edited during the upgrade");
  EXPECT_EQ(RawTable(data + "PATIENT.DBF").width("HEALTHNO"), 10);
  EXPECT_EQ(filesIn("~*.*"), 0);
}

TEST_F(DatabaseUpgradeTest, ReportsAloneAreAskedForOnceAndReplaceTheLiveOnes) {
  CreateDirectoryA((data + "RPT").c_str(), nullptr);
  // Each temporary stream closes at the end of its statement, so the templates are complete on
  // disk before the run starts.
  std::ofstream(data + "RPT\\DAYSHEET.RPT") << "old template";
  std::ofstream(data + "CHG\\RPT\\DAYSHEET.RPT") << "new template";
  std::ofstream(data + "CHG\\RPT\\AGING.RPT") << "aging template";
  d.answer(Message::kAnswerYes);
  runUpgrade();
  EXPECT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(readFile(data + "RPT\\DAYSHEET.RPT"), "new template");
  // The live template is moved aside into RPT\ARC before the new one takes its name. AGING.RPT has
  // no live counterpart and is simply added.
  EXPECT_EQ(readFile(data + "RPT\\ARC\\DAYSHEET.RPT"), "old template") << "the replaced one is kept";
  EXPECT_EQ(readFile(data + "RPT\\AGING.RPT"), "aging template");
  EXPECT_EQ(filesIn("CHG\\RPT\\*.*"), 0);
}

TEST_F(DatabaseUpgradeTest, AReceivedTemplateNeedsAPlainShortName) {
  // One name has a character that is neither letter nor digit, the other has fifteen characters
  // before the dot. DAYSHEET, with eight letters, is accepted in the test above.
  std::ofstream(data + "CHG\\RPT\\A&B.RPT") << "odd";
  std::ofstream(data + "CHG\\RPT\\MUCHTOOLONGNAME.RPT") << "long";
  runUpgrade();
  EXPECT_TRUE(d.boxes.empty()) << "nothing to take, nothing asked";
  EXPECT_FALSE(exists(data + "RPT\\A&B.RPT"));
  EXPECT_FALSE(exists(data + "RPT\\MUCHTOOLONGNAME.RPT"));
}

TEST_F(DatabaseUpgradeTest, AStartDuringARunSaysSoAndTheRunGoesOn) {
  makeEarlierPatients(manyPatients());
  sendCurrentPatients({});
  d.answer(Message::kAnswerYes);
  // Yes is for the upgrade question, OK for the notice that the second start brings up.
  d.answer(Message::kAnswerOk);
  upgrade.start(String(data.c_str()));
  ASSERT_TRUE(d.gui().pumpUntil([this] { return upgrade.state == DatabaseUpgrade::kCopy; }, 10000));
  upgrade.start(String(data.c_str()));
  ASSERT_TRUE(d.gui().pumpUntil([this] { return upgrade.state == DatabaseUpgrade::kIdle; }, 20000));
  ASSERT_EQ(d.boxes.size(), 2u);
  EXPECT_EQ(d.boxes[1].text, "N.B. The upgrade database process is already running");
  // The new width shows that the first run went through to the swap and was not cut short by the
  // second start.
  EXPECT_EQ(RawTable(data + "PATIENT.DBF").width("HEALTHNO"), 12);
}

}  // namespace
