/*
 * Checks the database log: while Qel::isLoggingDataBase is set, table writes are queued in
 * pLogDataBase, and a later idle step checks them against the table and can write tagged lines to
 * LOG\LOG.TXT in both the data directory and the current folder. The DataLog tests send the idle
 * event themselves, so they can change the table between queueing and check. A failed check gives
 * TRY lines and a repeat of the change, or ERR lines when repeats are switched off or the repeat
 * is refused. The tests after them call the line formatting and file writing of LogDataBase
 * directly.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CounterFrame.h"
#include "DataFixture.h"
#include "framework/core/Clock.h"
#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/data/LogDataBase.h"
#include "framework/data/LogEntry.h"

namespace {

// Splits the file at each CR LF pair. Text after the last pair is left out, so an unfinished last
// line does not count.
std::vector<std::string> lines(const std::string& file) {
  std::vector<std::string> found;
  const std::string all = readFile(file);
  std::size_t start = 0;
  for (std::size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
    found.push_back(all.substr(start, end - start));
  }
  return found;
}

std::vector<std::string> tags(const std::vector<std::string>& found) {
  std::vector<std::string> result;
  for (const std::string& line : found) result.push_back(line.substr(0, 5));
  return result;
}

// The data layer with its log on; the workstation's current folder is a
// folder of the test's own.
class DataLog : public DataLayerTest {
 protected:
  void SetUp() override {
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    previousFolder = previous;
    // The current folder is changed and the log switched on before the data layer starts; the log
    // must exist as soon as the layer is up.
    SetCurrentDirectoryA(workstation.path().c_str());
    Qel::isLoggingDataBase = 1;
    DataLayerTest::SetUp();
    ASSERT_NE(DataBase::pLogDataBase, nullptr);
    frame = std::make_unique<CounterFrame>(createTable("ODOMETER", {{"COUNT", 'C', 10, 0}}, {}));
    // The name has ten characters, one more than the log prints, so its lines show LOGGEDTBL with
    // the key directly behind it.
    path = createTable("LOGGEDTBL1",
                       {{"KEY", 'C', 10, 0}, {"NAME", 'C', 10, 0}, {"BORN", 'D', 8, 0}, {"ACTIVE", 'L', 1, 0},
                        {"FEE", 'N', 6, 0}},
                       {{"KEY", "KEY", false, false}});
    table = open(path);
    table->selectIndex(0);
  }
  void TearDown() override {
    table.reset();
    frame.reset();
    DataLayerTest::TearDown();
    Qel::isLoggingDataBase = 0;
    Qel::isLoggingDataBaseAll = 0;
    Qel::noLogFix = 0;
    // Windows does not remove a folder that is a process's current one, and workstation is
    // destroyed only after TearDown, so the test steps out of it here.
    SetCurrentDirectoryA(previousFolder.c_str());
  }
  // Runs the idle steps until the log has verified everything queued.
  void idle() {
    // pObject(1) is null once the queue is empty. The limit of ten steps keeps a queue that never
    // empties from hanging the test.
    for (int i = 0; i < 10 && DataBase::pLogDataBase->queue.pObject(1); ++i) {
      Event e;
      frame->doCallBack(evIdle, e);
    }
  }
  std::vector<std::string> dataLines() { return lines(data.file("LOG\\LOG.TXT")); }
  std::vector<std::string> workstationLines() { return lines(workstation.file("LOG\\LOG.TXT")); }
  bool seek(const char* key) {
    String k(key);
    return table->seekExact(k, 1) == 1;
  }

  TempFolder workstation;
  std::string previousFolder;
  std::string path;
  std::unique_ptr<CounterFrame> frame;
  std::unique_ptr<DataBase> table;
};

}  // namespace

TEST_F(DataLog, WriteThatHoldsLeavesAnOkLineInBothFilesWhenEverythingIsLogged) {
  Qel::isLoggingDataBaseAll = 1;
  appendRow(*table, {"0000000001", "Ann", "20240131", "T", "250"});
  idle();
  const std::vector<std::string> data = dataLines();
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data, workstationLines());
  EXPECT_EQ(data[0].substr(0, 5), "OK : ");
  EXPECT_NE(data[0].find(" Write  LOGGEDTBL0000000001, Ann, 20240131, T, 250"), std::string::npos) << data[0];
}

TEST_F(DataLog, WriteThatHoldsLeavesNoLineByDefault) {
  appendRow(*table, {"0000000001", "Ann"});
  idle();
  EXPECT_TRUE(dataLines().empty());
  EXPECT_TRUE(workstationLines().empty());
}

TEST_F(DataLog, DeletionThatDidNotHoldIsTriedAgainWithOneRetryLess) {
  appendRow(*table, {"0000000001", "Ann"});
  idle();
  ASSERT_TRUE(seek("0000000001"));
  // Only the log entry is made and the record stays, so the check meets a deletion that did not
  // hold.
  DataBase::pLogDataBase->queueDelete(*table);
  Event e;
  // A single step, not idle(), leaves the repeated deletion in the queue so that its retry count
  // can be read.
  frame->doCallBack(evIdle, e);
  const std::vector<std::string> data = dataLines();
  EXPECT_EQ(tags(data), (std::vector<std::string>{"TRY: ", "TRY: "})) << "the logged record and the one found";
  EXPECT_EQ(data, workstationLines());
  EXPECT_NE(data[0].find(" Delete LOGGEDTBL0000000001, Ann, 00000000, F, 0"), std::string::npos) << data[0];
  EXPECT_FALSE(seek("0000000001")) << "the deletion was repeated";
  auto* repeat = static_cast<LogEntry*>(DataBase::pLogDataBase->queue.pObject(1));
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(repeat->retries, 9);
  idle();
  EXPECT_EQ(dataLines().size(), 2u) << "the repeat held";
}

TEST_F(DataLog, WithoutRepairAFailureIsAnErrorAtOnce) {
  Qel::noLogFix = 1;
  appendRow(*table, {"0000000001", "Ann"});
  idle();
  ASSERT_TRUE(seek("0000000001"));
  DataBase::pLogDataBase->queueDelete(*table);
  idle();
  EXPECT_EQ(tags(dataLines()), (std::vector<std::string>{"ERR: ", "ERR: "}));
  EXPECT_TRUE(seek("0000000001")) << "nothing was repeated";
  EXPECT_EQ(DataBase::pLogDataBase->stopShown, 1);
}

TEST_F(DataLog, WriteWhoseKeyVanishedIsTriedAndReportedWhenTheRepeatIsRefused) {
  appendRow(*table, {"0000000001", "Ann"});
  idle();
  ASSERT_TRUE(seek("0000000001"));
  DataBase::pLogDataBase->queueWrite(*table);
  // Logging is off so that the deletion itself is not queued; the queue then holds just the write
  // whose row is gone.
  Qel::isLoggingDataBase = 0;
  ASSERT_EQ(table->deleteRecord(), 1);
  Qel::isLoggingDataBase = 1;
  idle();
  // The first check gives the two TRY lines and repeats the write; the repeat is refused, which
  // adds the one ERR line.
  EXPECT_EQ(tags(dataLines()), (std::vector<std::string>{"TRY: ", "TRY: ", "ERR: "}));
  EXPECT_EQ(tags(workstationLines()), tags(dataLines()));
}

TEST_F(DataLog, RecordsWithoutIndexOrKeyAreNotLogged) {
  Qel::isLoggingDataBaseAll = 1;
  table->selectIndex(-1);
  appendRow(*table, {"0000000001", "Ann"});
  table->selectIndex(0);
  appendRow(*table, {nullptr, "Nobody"});
  // Looked at before any idle step, which could empty the queue and hide a row queued wrongly.
  EXPECT_EQ(DataBase::pLogDataBase->queue.pObject(1), nullptr);
}

TEST_F(DataLog, PrivateColumnsAreMaskedAndTheFoundRowSaysWhichOfThemChanged) {
  LogDataBase::hideColumn("LOGGEDTBL1", 1);
  LogDataBase::hideColumn("LOGGEDTBL1", 2);
  appendRow(*table, {"0000000001", "Ann", "20240131", "T", "250"});
  idle();
  ASSERT_TRUE(seek("0000000001"));
  DataBase::pLogDataBase->queueWrite(*table);
  // Another workstation changes the name before the check.
  Qel::isLoggingDataBase = 0;
  String other("Bea");
  table->lock(0);
  table->setString(other, 1);
  table->flushTable();
  table->unlock();
  Qel::isLoggingDataBase = 1;
  Event e;
  frame->doCallBack(evIdle, e);
  const std::vector<std::string> data = dataLines();
  ASSERT_EQ(data.size(), 2u);
  EXPECT_NE(data[0].find("LOGGEDTBL0000000001, **********, **********, T, 250"), std::string::npos) << data[0];
  // The name went from Ann to Bea, so its mask says changed; the date stayed the same and keeps
  // plain stars. The last two columns are not hidden and print their values.
  EXPECT_NE(data[1].find("LOGGEDTBL0000000001, *changed**, **********, T, 250"), std::string::npos) << data[1];
  for (const std::string& line : data) {
    EXPECT_EQ(line.find("Ann"), std::string::npos) << line;
    EXPECT_EQ(line.find("Bea"), std::string::npos) << line;
    EXPECT_EQ(line.find("20240131"), std::string::npos) << line;
  }
}

TEST(DataLogLines, TableNamesAreNineCharactersAndValuesFollowTheirTypes) {
  String* previous = Qel::pStringData;
  // No data layer is started here, so the test sets the data directory itself. The table path
  // loses its folder, and PATIENT is filled with two blanks to nine characters.
  Qel::pStringData = new String("C:\\DATA");
  LogEntry entry;
  entry.tableName = String("C:\\DATA\\PATIENT");
  entry.action = LogEntry::actionWrite;
  // One type for each record field, in the same order, decides how the field prints: 1721425 as a
  // date gives 00000000, and 1 as a logical gives T.
  for (int type : {LogEntry::typeText, LogEntry::typeDate, LogEntry::typeLogical, LogEntry::typeNumber}) {
    entry.fieldTypes.insert(new Long(type));
  }
  entry.record.setString(String("K1"), 0);
  entry.record.setLong(1721425, 1);
  entry.record.setLong(1, 2);
  entry.record.setLong(-42, 3);
  const std::string line = LogDataBase::line("OK : ", entry, entry.record).pText();
  EXPECT_NE(line.find(" Write  PATIENT  K1, 00000000, T, -42\r\n"), std::string::npos) << line;
  delete Qel::pStringData;
  Qel::pStringData = previous;
}

TEST(DataLogFile, AFullLogBecomesLogOldAndANewOneIsBegun) {
  TempFolder folder;
  CreateDirectoryA(folder.file("LOG").c_str(), nullptr);
  // A log of exactly the limit already counts as full. Moving it replaces the LOG.OLD that is
  // there, so the older text is gone.
  const std::string full(LogDataBase::kMostLogBytes, 'x');
  writeFile(folder.file("LOG\\LOG.TXT"), full);
  writeFile(folder.file("LOG\\LOG.OLD"), "the one before");
  EXPECT_EQ(LogDataBase::writeLine(String(folder.path().c_str()), String("OK : line\r\n")), 1);
  EXPECT_EQ(readFile(folder.file("LOG\\LOG.TXT")), "OK : line\r\n");
  EXPECT_EQ(readFile(folder.file("LOG\\LOG.OLD")), full);
  EXPECT_EQ(LogDataBase::writeLine(String(folder.path().c_str()), String("OK : two\r\n")), 1);
  EXPECT_EQ(readFile(folder.file("LOG\\LOG.TXT")), "OK : line\r\nOK : two\r\n");
}

TEST(DataLogFile, HeldLogFileIsWaitedForABoundedTimeAndAMissingFolderNotAtAll) {
  TempFolder folder;
  CreateDirectoryA(folder.file("LOG").c_str(), nullptr);
  // Share mode 0 makes every other open of the file fail, within this process too, until the
  // handle is closed.
  HANDLE held = CreateFileA(folder.file("LOG\\LOG.TXT").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The waits run on the framework clock, so the elapsed ticks can be compared exactly: one delay
  // for each attempt.
  Clock::set(2024, 1, 31, 9, 0, 0);
  DWORD start = Clock::tickCount();
  EXPECT_EQ(LogDataBase::writeLine(String(folder.path().c_str()), String("OK : line\r\n")), 0);
  EXPECT_EQ(Clock::tickCount() - start, static_cast<DWORD>(LogDataBase::kOpenAttempts * LogDataBase::kOpenDelay));
  CloseHandle(held);
  EXPECT_EQ(LogDataBase::writeLine(String(folder.path().c_str()), String("OK : line\r\n")), 1);
  EXPECT_EQ(readFile(folder.file("LOG\\LOG.TXT")), "OK : line\r\n");

  start = Clock::tickCount();
  EXPECT_EQ(LogDataBase::writeLine(String(folder.file("NOSUCH\\DEEPER").c_str()), String("OK : line\r\n")), 0);
  EXPECT_EQ(Clock::tickCount() - start, 0u) << "nothing to wait for";
  Clock::useSystem();
}
