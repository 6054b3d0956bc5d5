// Other xBase tools must read what the creator writes: dbfread (Python)
// every table, XBase::Index (Perl) every tag. Both run as child processes,
// so this part runs in the native build only.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "schema/Catalogue.h"
#include "tests/schema/DemoDirectory.h"

#ifndef KVO_SCHEMA_SCRIPTS
// Must stay a string literal, because the tests join it to the script names by literal
// concatenation; without a build setting the scripts are looked for in the working directory.
#define KVO_SCHEMA_SCRIPTS "."
#endif

namespace {

#ifndef _WIN32
// The code stays -1 when the child could not be started or did not exit by itself, so it cannot be
// mistaken for an exit status of 0.
struct ChildRun {
  int code = -1;
  std::vector<std::vector<std::string>> lines;  // tab-separated fields
};

// The child's error output is merged into its normal output, so a stray warning becomes a line too
// and upsets the line counts and field checks of the callers.
ChildRun run(const std::string& command) {
  ChildRun result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[8192];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    std::vector<std::string> fields;
    // Empty fields between tabs are kept, but a tab at the end adds none and an empty line gives
    // an empty list; hence the tests check a line's size first.
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) fields.push_back(field);
    result.lines.push_back(fields);
  }
  int status = pclose(pipe);
  // pclose() returns a wait status, not the exit code; a child ended by a signal has no exit code
  // and gives -1.
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool available(const std::string& check) { return run(check).code == 0; }

// Debian's python3-dbfread belongs to the system's interpreter, which a
// python3 earlier on the PATH may hide.
std::string python() {
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Each name is preceded by a space, so the result can be put straight after the quoted path.
std::string tableNames() {
  std::string names;
  for (const schema::Table& table : schema::tables()) names += std::string(" ") + table.pName;
  return names;
}

// Builds name:type:width:decimals for each column, joined by commas in catalogue order; the type
// is the enum's value written as a character. The Python script must print the same form, as the
// texts are compared whole.
std::string fieldList(const schema::Table& table) {
  std::string list;
  for (const schema::Column& column : table.columns) {
    if (!list.empty()) list += ",";
    list += std::string(column.pName) + ":" + static_cast<char>(column.type) + ":" + std::to_string(column.width) +
            ":" + std::to_string(column.decimals);
  }
  return list;
}
#endif

TEST(ForeignReaders, DbfreadReadsEveryTableWithTheCataloguesFields) {
#ifdef _WIN32
  GTEST_SKIP() << "the Python reader runs in the native build";
#else
  if (!available(python() + " -c 'import dbfread'")) GTEST_SKIP() << "python3-dbfread is not installed";
  const DemoDirectory& demo = demoDirectory();
  ASSERT_TRUE(demo.isCreated) << demo.error;
  ChildRun result = run(python() + " " KVO_SCHEMA_SCRIPTS "/read_tables.py '" + demo.path.string() + "'" + tableNames());
  EXPECT_EQ(result.code, 0);
  ASSERT_EQ(result.lines.size(), schema::tables().size());
  for (const auto& line : result.lines) {
    ASSERT_EQ(line.size(), 3u) << (line.empty() ? "" : line[0]);
    const schema::Table* pTable = schema::tableByName(line[0]);
    ASSERT_NE(pTable, nullptr) << line[0];
    SCOPED_TRACE(pTable->pName);
    ASSERT_NE(line[1], "ERROR") << line[2];
    EXPECT_EQ(line[1], std::to_string(demo.rowCount(pTable->pName)));
    EXPECT_EQ(line[2], fieldList(*pTable));
  }
#endif
}

TEST(ForeignReaders, XBaseIndexReadsEveryTagWithAKeyPerRow) {
#ifdef _WIN32
  GTEST_SKIP() << "the Perl reader runs in the native build";
#else
  if (!available("perl -MXBase::Index -e 1")) GTEST_SKIP() << "libdbd-xbase-perl is not installed";
  const DemoDirectory& demo = demoDirectory();
  ASSERT_TRUE(demo.isCreated) << demo.error;
  ChildRun result = run("perl " KVO_SCHEMA_SCRIPTS "/read_tags.pl '" + demo.path.string() + "'" + tableNames());
  EXPECT_EQ(result.code, 0);
  // Table name to tag name to two texts: the number of keys and the key expression.
  std::map<std::string, std::map<std::string, std::vector<std::string>>> tags;
  for (const auto& line : result.lines) {
    ASSERT_GE(line.size(), 3u) << (line.empty() ? "" : line[0]);
    ASSERT_NE(line[1], "ERROR") << line[0] << ": " << line[2];
    ASSERT_EQ(line.size(), 4u);
    tags[line[0]][line[1]] = {line[2], line[3]};
  }
  for (const schema::Table& table : schema::tables()) {
    SCOPED_TRACE(table.pName);
    // A table without lines gets an empty entry here, which is right for a table without tags and
    // fails the count for others.
    const auto& found = tags[table.pName];
    EXPECT_EQ(found.size(), table.tags.size());
    for (const schema::Tag& tag : table.tags) {
      auto it = found.find(tag.pName);
      ASSERT_NE(it, found.end()) << tag.pName;
      EXPECT_EQ(it->second[0], std::to_string(demo.rowCount(table.pName))) << tag.pName;
      EXPECT_EQ(it->second[1], tag.pExpression) << tag.pName;
    }
  }
#endif
}

}  // namespace
