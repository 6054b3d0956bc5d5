/*
 * Checks the engine's files against other xBase tools: tables written by the engine are read with
 * dbfread and index_dump, and one written by Python's dbf module is opened by the engine. Scripts
 * go to a temporary folder and run through the shell; their printed text is compared with values
 * computed again from the formulas that made the rows, or with the engine's own walk. Each test
 * first skips itself if its tool or module is absent, and on Windows all of them skip.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/xbase/TestTable.h"

using xbase::Table;

namespace {

#ifdef _WIN32
#define SKIP_WITHOUT(tool) GTEST_SKIP() << "the Debian xBase tools are checked in the native build"
#else
// GTEST_SKIP returns from the function it stands in, so this has to be used in the test body, not
// in a helper.
#define SKIP_WITHOUT(tool) \
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is not installed"
#endif

const char* python = "/usr/bin/python3";
const char* indexDump = "/usr/bin/index_dump";

// Output of a command run by the shell.
std::string run(const std::string& command) {
  std::string out;
#ifndef _WIN32
  // Error output is joined in, so a Python traceback becomes part of the text and makes the
  // caller's comparison fail.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
#else
  (void)command;
#endif
  return out;
}

bool hasModule(const char* module) {
  return run(std::string(python) + " -c 'import " + module + "; print(1)'") == "1\n";
}

std::string noteFor(int i) {
  if (i % 4 == 0) return "";
  // 70003 bytes need more than 16 bits for the memo length, and the closing "end" shows that the
  // tail was read too.
  if (i == 7) return std::string(70000, 'L') + "end";
  return "note " + std::to_string(i) + "\r\nsecond line";
}

class Interop : public ::testing::Test {
 protected:
  TempFolder folder;
  Engine engine;
  std::string path = folder.path("PEOPLE");

  // A table written by the engine: appends, then changed keys and names so
  // the tags grow by splits and shrink by removals.
  void writeTable(int rows) {
    ASSERT_EQ(createPeople(path, false, true), 0);
    Table* t = d4open(&engine.block, path.c_str());
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < rows; ++i) {
      char key[16], date[16];
      // With 40 or 3000 rows, i * 7919 modulo rows gives each key once but out of order: for 40
      // rows, i = 1 gives K000039.
      std::snprintf(key, sizeof key, "K%06d", (i * 7919) % rows);
      std::snprintf(date, sizeof date, "19%02d%02d%02d", i % 100, 1 + i % 12, 1 + i % 28);
      ASSERT_EQ(appendPerson(t, key, "Name " + std::to_string(i % 37), i, date, noteFor(i)), 0);
    }
    for (int r = 1; r <= rows; r += 3) {
      ASSERT_EQ(d4lock(t, r), 0);
      d4tagSelect(t, nullptr);
      ASSERT_EQ(d4top(t), 0);
      ASSERT_EQ(d4skip(t, r - 1), 0);
      assign(t, 2, "Renamed " + std::to_string(r % 11));
      ASSERT_EQ(d4unlock(t), 0);
    }
    d4close(t);
  }

  std::vector<long> engineOrder(const char* tag) {
    // A handle of its own reads the order back from the files. If the table can't be opened the
    // result is empty, which the caller's size check reports.
    Table* t = d4open(&engine.block, path.c_str());
    std::vector<long> records;
    if (!t) return records;
    d4tagSelect(t, d4tag(t, tag));
    for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) records.push_back(d4recNo(t));
    d4close(t);
    return records;
  }
};

TEST_F(Interop, DbfreadReadsTheTableAndItsMemos) {
  SKIP_WITHOUT(python);
  if (!hasModule("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
  const int rows = 40;
  writeTable(rows);
  std::string script = folder.path("read.py");
  std::ofstream(script) << "import dbfread, sys\n"
                           "for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict'):\n"
                           "  n = r['NOTE'] or ''\n"
                           "  print(r['KEY'], r['AMOUNT'], r['BORN'].strftime('%Y%m%d'), r['ACTIVE'], len(n), n[-3:])\n";
  std::string out = run(std::string(python) + " " + script + " " + path + ".DBF");
  std::ostringstream expected;
  for (int i = 0; i < rows; ++i) {
    char key[16], date[16];
    std::snprintf(key, sizeof key, "K%06d", (i * 7919) % rows);
    std::snprintf(date, sizeof date, "19%02d%02d%02d", i % 100, 1 + i % 12, 1 + i % 28);
    std::string note = noteFor(i);
    // For i = 1 the line is "K000039 1 19010202 True 19 ine": the note's 19 bytes count the CR and
    // LF, which must come through unchanged.
    expected << key << " " << i << " " << date << " True " << note.size() << " "
             << (note.size() >= 3 ? note.substr(note.size() - 3) : note) << "\n";
  }
  EXPECT_EQ(out, expected.str());
}

TEST_F(Interop, IndexDumpReadsEveryTagInTheEnginesOrder) {
  SKIP_WITHOUT(indexDump);
  writeTable(3000);
  for (const char* tag : {"KEY", "NAME", "BORN"}) {
    std::istringstream out(run(std::string(indexDump) + " --type=char " + path + ".CDX " + tag));
    std::vector<long> dumped;
    for (std::string line; std::getline(out, line);) {
      // The record number follows the last space; the key before it may hold spaces itself, as
      // "Name 5" does.
      std::size_t space = line.find_last_of(' ');
      ASSERT_NE(space, std::string::npos) << line;
      dumped.push_back(std::stol(line.substr(space + 1)));
    }
    std::vector<long> ours = engineOrder(tag);
    ASSERT_EQ(ours.size(), 3000u) << tag;
    // The descending tag is stored in ascending order and walked backwards.
    if (std::string(tag) == "NAME") std::reverse(ours.begin(), ours.end());
    // Record numbers are compared, so rows with equal keys must agree in order too; the 3000 rows
    // share at most 48 names.
    EXPECT_EQ(dumped, ours) << tag;
  }
}

TEST_F(Interop, ATableWrittenByPythonDbfOpensInTheEngine) {
  SKIP_WITHOUT(python);
  if (!hasModule("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
  std::string script = folder.path("write.py");
  std::ofstream(script) << "import dbf, datetime, sys\n"
                           "t = dbf.Table(sys.argv[1], 'KEY C(10); NAME C(20); AMOUNT N(10,2); BORN D; "
                           "ACTIVE L; NOTE M', dbf_type='fp')\n"
                           "t.open(dbf.READ_WRITE)\n"
                           "t.append(('K1', 'Alice', 12.5, datetime.date(1970, 1, 2), True, 'a memo'))\n"
                           "t.append(('K2', 'Bob', -3, None, False, 'x' * 100000))\n"
                           "t.close()\n";
  std::string dbfPath = folder.path("PYT.dbf");
  // The script prints nothing itself, so any output is an error.
  ASSERT_EQ(run(std::string(python) + " " + script + " " + dbfPath), "");
  Table* t = d4open(&engine.block, folder.path("PYT").c_str());
  ASSERT_NE(t, nullptr) << engine.block.errorCode;
  ASSERT_EQ(d4top(t), 0);
  EXPECT_EQ(text(t, 1), "K1");
  EXPECT_EQ(text(t, 2), "Alice");
  // The string read gives the field's full 10 characters with leading spaces, while f4long drops
  // the fraction.
  EXPECT_EQ(std::string(f4memoStr(d4fieldJ(t, 3))), "     12.50");
  EXPECT_EQ(f4long(d4fieldJ(t, 3)), 12);
  EXPECT_EQ(text(t, 4), "19700102");
  EXPECT_EQ(f4true(d4fieldJ(t, 5)), 1);
  EXPECT_EQ(text(t, 6), "a memo");
  ASSERT_EQ(d4skip(t, 1), 0);
  EXPECT_EQ(f4long(d4fieldJ(t, 3)), -3);
  EXPECT_EQ(text(t, 4), "");
  EXPECT_EQ(f4true(d4fieldJ(t, 5)), 0);
  EXPECT_EQ(text(t, 6), std::string(100000, 'x'));
  EXPECT_EQ(d4skip(t, 1), 3);
}

}  // namespace
