// Another xBase program reading the index without the engine's locks, as
// XBase::Index (Perl) does, right after a writer was killed: it runs as a
// child process, so this part runs in the native build only.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/xbase/ChildProcess.h"
#include "platform/xbase/OsFile.h"
#include "tests/xbase/TestTable.h"

#ifndef KVO_XBASE_SCRIPTS
#define KVO_XBASE_SCRIPTS "."
#endif

namespace {

#ifndef _WIN32
struct ReaderRun {
  int code = -1;
  std::map<std::string, std::size_t> keys;  // by tag
  std::string output;
};

// What XBase::Index finds in NAME.CDX of `folder` for a table of `rows`.
ReaderRun readIndex(const std::string& folder, const std::string& name, std::uint32_t rows) {
  ReaderRun result;
  const std::string command = "perl " KVO_XBASE_SCRIPTS "/read_index.pl '" + folder + "' " + name + " " +
                              std::to_string(rows) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string line(buffer);
    result.output += line;
    std::stringstream fields(line);
    std::string tag;
    std::size_t count = 0;
    if (std::getline(fields, tag, '\t') && fields >> count) result.keys[tag] = count;
  }
  int status = pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool hasPerlReader() { return std::system("perl -MXBase::Index -e 1 >/dev/null 2>&1") == 0; }

// The record count in the table's header, read as another program would.
std::uint32_t countInHeader(const std::string& path) {
  xbase::OsFile dbf;
  unsigned char h[8] = {};
  if (!dbf.openReadOnly((path + ".DBF").c_str()) || dbf.read(0, h, sizeof h) != 8) return 0;
  return h[4] | (h[5] << 8) | (h[6] << 16) | (static_cast<std::uint32_t>(h[7]) << 24);
}

// The rows the table holds, opened through the engine (which also rebuilds
// an index that a killed writer left marked).
std::uint32_t rowsAfterOpening(const std::string& path) {
  Engine engine;
  xbase::Table* t = d4open(&engine.block, path.c_str());
  if (!t) return 0;
  std::uint32_t rows = t->recordCount();
  d4close(t);
  return rows;
}
#endif

// Writers of two kinds (appending and changing rows in key order; appending
// rows with names in no order and a memo each), killed at moments spread
// over their spells of index writes, and last after a writer ran long enough
// to put new nodes in blocks that moved nodes left: the index they leave is
// whole to a reader that walks each tag from its root, and holds at least
// every row the table had before the writer started.
TEST(OutsideReader, FindsTheIndexWholeRightAfterAWriterIsKilled) {
#ifdef _WIN32
  GTEST_SKIP() << "the Perl reader runs in the native build";
#else
  if (!hasPerlReader()) GTEST_SKIP() << "libdbd-xbase-perl is not installed";
  TempFolder folder;
  const std::string path = folder.path("PEOPLE");
  const std::string token = folder.folder().string();
  ASSERT_EQ(createPeople(path), 0);
  std::uint32_t before = 0;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool isSteady = round % 2 == 1;
    const std::string prefix(1, static_cast<char>('A' + round));
    Child writer;
    if (isSteady) {
      ASSERT_TRUE(startChild("appendSteadily", {path, token}, writer));
      ASSERT_TRUE(waitSignal(token, "started"));
      std::filesystem::remove(token + "/started.signal");
    } else {
      ASSERT_TRUE(startChild("forever", {path, token, prefix}, writer));
      ASSERT_TRUE(waitSignal(token, "started" + prefix));
    }
    pauseMs(round == 24 ? 2500 : 3 * (round % 12) + round % 5);
    killChild(writer);
    ReaderRun run = readIndex(token, "PEOPLE", countInHeader(path));
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_EQ(run.keys.size(), 3u) << run.output;
    for (const auto& [tag, keys] : run.keys) EXPECT_GE(keys, before) << tag;
    before = rowsAfterOpening(path);
  }
#endif
}

}  // namespace
