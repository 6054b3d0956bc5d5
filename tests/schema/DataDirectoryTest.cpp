/*
 * Runs createDataDirectory on real temporary folders but with FakeStore in place of the engine, so
 * folder handling, refusal and clean-up are tested on disk while the rows can be read from memory.
 * The function asks the store to create each table and to open appenders for the rows; afterwards
 * the tests look at the folder, at store.rows and at the report's error text. Each run has its own
 * TempFolder and FakeStore, so no test depends on another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/schema/TempFolder.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"

namespace {
namespace fs = std::filesystem;

// Stands in for the engine: a table is one placeholder file, and the rows
// are kept in memory. It can be told to fail at one table.
class FakeStore : public mkdata::TableStore {
 public:
  // Writes into the store it came from through a reference, so the store must outlive it; the rows
  // stay behind when the appender is gone.
  class Appender : public mkdata::TableAppender {
   public:
    Appender(FakeStore& store, std::string name) : store_(store), name_(std::move(name)) {}
    bool append(const std::vector<std::string>& values) override {
      if (name_ == store_.failAppendOn) return false;
      // The table's entry in the map appears with its first row. A table that is created or opened
      // but gets no row has no entry, which the first test uses to list the tables with rows.
      store_.rows[name_].push_back(values);
      return true;
    }
    bool close() override { return true; }

   private:
    FakeStore& store_;
    std::string name_;
  };

  bool create(const std::string& path, const schema::Table& table, std::string& error) override {
    // Refuses before the placeholder file is written and before the count goes up.
    if (table.pName == failCreateOn) {
      error = "refused";
      return false;
    }
    // The path arrives without an extension. The temporary stream closes the file at the end of
    // the statement, so nothing holds it open when a failed run removes its files.
    std::ofstream(path + ".DBF") << table.pName;
    if (schema::hasMemo(table)) std::ofstream(path + ".FPT") << table.pName;
    ++created;
    return true;
  }
  std::unique_ptr<mkdata::TableAppender> openForAppend(const std::string&, const schema::Table& table,
                                                       std::string&) override {
    return std::make_unique<Appender>(*this, table.pName);
  }

  std::string failCreateOn;
  std::string failAppendOn;
  int created = 0;
  std::map<std::string, std::vector<std::vector<std::string>>> rows;
};

// Takes the day as text so that no test depends on the clock. The result of the parse is not
// looked at, so callers must pass a valid date.
mkdata::DataDirectoryOptions optionsOn(const char* pToday, bool isDemo = false, int patients = 20) {
  mkdata::DataDirectoryOptions options;
  mkdata::parseDateText(pToday, options.demo.today);
  options.isDemo = isDemo;
  options.demo.patients = patients;
  return options;
}

// Reads a value by column name, so a test survives a change of column order. Both names must exist
// in the catalogue: neither lookup is checked.
std::string column(const std::vector<std::string>& row, const char* pTable, const char* pColumn) {
  return row[schema::columnNumber(*schema::tableByName(pTable), pColumn)];
}

TEST(DataDirectory, CreatesFoldersEveryTableAndTheFirstRows) {
  TempFolder temp;
  FakeStore store;
  mkdata::DataDirectoryReport report;
  // DATA does not exist yet; the call has to make it.
  const std::string directory = (temp.path() / "DATA").string();
  ASSERT_TRUE(mkdata::createDataDirectory(directory, optionsOn("20240315"), store, report)) << report.error;
  EXPECT_EQ(store.created, 58);
  for (const schema::Table& table : schema::tables())
    EXPECT_TRUE(fs::exists(fs::path(directory) / (std::string(table.pName) + ".DBF"))) << table.pName;
  for (const std::string& folder : mkdata::dataFolders())
    EXPECT_TRUE(fs::is_directory(fs::path(directory) / folder)) << folder;

  // A std::map is walked in key order, so the expected list is alphabetical, not in catalogue
  // order.
  std::vector<std::string> tablesWithRows;
  for (const auto& [name, rows] : store.rows) {
    tablesWithRows.push_back(name);
    EXPECT_EQ(rows.size(), 1u) << name;
  }
  EXPECT_EQ(tablesWithRows, (std::vector<std::string>{"ODOMETER", "SETUP", "VERSION"}));
  const auto& odometer = store.rows["ODOMETER"][0];
  EXPECT_EQ(odometer[0], "2000000000");
  EXPECT_EQ(odometer[1], "2000000000");
  EXPECT_EQ(odometer[5], "");
  EXPECT_EQ(odometer[6], "") << "no automatic chart numbers in a new practice";
  EXPECT_EQ(odometer[9], "2000000000");
  const auto& setup = store.rows["SETUP"][0];
  EXPECT_EQ(column(setup, "SETUP", "SUPERVPASS"), "");
  EXPECT_EQ(column(setup, "SETUP", "CRPORT"), "4");
  // The day given is 20240315, and the year end expected is the last day of the year before.
  EXPECT_EQ(column(setup, "SETUP", "YEAREND"), "20231231");
  EXPECT_EQ(column(setup, "SETUP", "LASTINDEX"), "");
}

TEST(DataDirectory, RefusesADirectoryThatHoldsATableAndWritesNothing) {
  struct Case {
    const char* pFile;
    const char* pReported;
  };
  // Names are matched without regard to case and reported in upper case. The last case shows that
  // an index file alone is enough for a refusal.
  for (const Case& c : {Case{"CLAIM.DBF", "CLAIM.DBF"}, Case{"claim.dbf", "CLAIM.DBF"}, Case{"Patient.Cdx", "PATIENT.CDX"}}) {
    SCOPED_TRACE(c.pFile);
    TempFolder temp;
    std::ofstream(temp.path() / c.pFile) << "theirs";
    std::ofstream(temp.path() / "NOTES.TXT") << "not a table";
    FakeStore store;
    mkdata::DataDirectoryReport report;
    EXPECT_FALSE(mkdata::createDataDirectory(temp.path().string(), optionsOn("20240315"), store, report));
    EXPECT_NE(report.error.find(c.pReported), std::string::npos) << report.error;
    EXPECT_NE(report.error.find("nothing was written"), std::string::npos) << report.error;
    // Just one table file is present, so the message must not speak of more; NOTES.TXT is not to
    // be counted.
    EXPECT_EQ(report.error.find("more"), std::string::npos) << report.error;
    EXPECT_EQ(store.created, 0);
    // The two files put there above are still the only entries.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 2);
  }
}

TEST(DataDirectory, AFailureLeavesNothingBehind) {
  // The conditional below yields a reference to one of the store's two failure names, so the
  // assignment sets that one alone and each pass fails at a single step.
  for (const char* pStep : {"create", "append"}) {
    SCOPED_TRACE(pStep);
    TempFolder temp;
    FakeStore store;
    (std::string(pStep) == "create" ? store.failCreateOn : store.failAppendOn) = "SCHEDULE";
    mkdata::DataDirectoryReport report;
    // Neither NEW nor DATA exists, so the run makes two levels, and the check on NEW covers both.
    const fs::path directory = temp.path() / "NEW" / "DATA";
    // The demo is needed here: an empty practice appends rows to the three one-row tables only, so
    // a failing append on SCHEDULE would never be reached.
    EXPECT_FALSE(mkdata::createDataDirectory(directory.string(), optionsOn("20240315", true), store, report));
    EXPECT_NE(report.error.find("SCHEDULE"), std::string::npos) << report.error;
    EXPECT_FALSE(fs::exists(temp.path() / "NEW")) << "the folders made by the run are gone too";
  }
}

TEST(DataDirectory, TheDemoContinuesTheCounters) {
  TempFolder temp;
  FakeStore store;
  mkdata::DataDirectoryReport report;
  ASSERT_TRUE(mkdata::createDataDirectory(temp.path().string(), optionsOn("20240315", true), store, report))
      << report.error;
  EXPECT_EQ(store.rows["PATIENT"].size(), 20u);
  const auto& odometer = store.rows["ODOMETER"][0];
  std::string largestKey;
  for (const auto& [name, rows] : store.rows) {
    if (name == "SETUP" || name == "VERSION" || name == "ODOMETER") continue;
    for (const auto& row : rows) {
      // Keys are compared as text, which orders them as numbers while they have the same length.
      // The fixed key "1111111111" is left out of the search.
      if (row[0] != "1111111111" && row[0] > largestKey) largestKey = row[0];
    }
  }
  // Counter 0 holds the last key handed out, whereas counter 6 holds the next number to give: 20
  // patients numbered from 1001 leave it at 1021.
  EXPECT_EQ(odometer[0], largestKey);
  EXPECT_EQ(odometer[6], std::to_string(1001 + 20)) << "the next chart number";
}

// A practice written with its rows has its tables indexed as they are
// written, so its first day's batch asks for no re-indexing; an empty new
// practice has no indexing date yet.
TEST(DataDirectory, APracticeWrittenWithItsRowsIsIndexedTheDayItIsMade) {
  struct Case {
    const char* what;
    bool isDemo;
    int batchClaims;
    const char* lastIndex;
  };
  // The third case is no demo but has claims, so the date cannot depend on isDemo alone.
  for (const Case& c : {Case{"an empty practice", false, 0, ""}, Case{"the demo practice", true, 0, "20240315"},
                        Case{"the batch practice", false, 30, "20240315"}}) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    FakeStore store;
    mkdata::DataDirectoryReport report;
    mkdata::DataDirectoryOptions options = optionsOn("20240315", c.isDemo);
    options.batchClaims = c.batchClaims;
    ASSERT_TRUE(mkdata::createDataDirectory(temp.path().string(), options, store, report)) << report.error;
    // Makes sure there is a row before row 0 is read.
    ASSERT_EQ(store.rows["SETUP"].size(), 1u);
    EXPECT_EQ(column(store.rows["SETUP"][0], "SETUP", "LASTINDEX"), c.lastIndex);
  }
}

}  // namespace
