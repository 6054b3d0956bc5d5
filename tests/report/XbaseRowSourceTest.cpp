// Reading xBase tables for reports through the xBase engine: fields and records of a table
// written here, deleted rows left out, tables written by FoxPro, and the messages for
// missing or broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/report/core/XbaseRowSource.h"
#include "platform/report/core/ReportRunner.h"
#include "platform/report/core/TableData.h"
#include "tests/report/DemoPractice.h"

using namespace kvo::report;

// Writes four fields of different types, then checks that each value comes back in its type and
// that the field list keeps the name, type and decimals.
TEST(XbaseRowSource, ReadsFieldsAndLiveRecords) {
  std::string folder = demo::tempFolder("dbf");
  demo::DemoTable t{"T", {{"NAME", 'C', 8}, {"FEE", 'N', 7, 2}, {"BORN", 'D', 8}, {"OK", 'L', 1}}, {}};
  // A row that starts with "*" is written as a deleted record: it has five values for four fields,
  // so the mark is extra and "Gone" is its NAME. Only Ann and Bob may come back.
  t.rows = {{"Ann", "12.50", "19800115", "T"}, {"*", "Gone", "1.00", "", "F"}, {"Bob", "-3.25", "", "F"}};
  ASSERT_TRUE(demo::writeDbf(folder + "/T.DBF", t));

  std::string error;
  // The path has no extension, so this also checks that T finds T.DBF.
  std::unique_ptr<RowSource> source = XbaseRowSource::openLocation(folder + "/T", error);
  ASSERT_TRUE(source) << error;
  TableData data;
  data.fields = source->fields();
  ASSERT_TRUE(source->readAll(data.records, error)) << error;
  ASSERT_EQ(data.fields.size(), 4u);
  EXPECT_EQ(data.fields[1].name, "FEE");
  EXPECT_EQ(data.fields[1].type, 'N');
  EXPECT_EQ(data.fields[1].decimals, 2);
  ASSERT_EQ(data.records.size(), 2u);
  // The field index comes first and the record index second: value(0, 1) is the NAME of the second
  // live record.
  EXPECT_EQ(data.value(0, 0).text, "Ann");
  EXPECT_EQ(displayText(data.value(1, 0)), "12.50");
  EXPECT_EQ(displayText(data.value(2, 0)), "1980-01-15");
  EXPECT_TRUE(data.value(3, 0).logical);
  EXPECT_EQ(data.value(0, 1).text, "Bob");
  EXPECT_EQ(displayText(data.value(1, 1)), "-3.25");
  // A blank date reads as day 0, not as an error.
  EXPECT_EQ(data.value(2, 1).day, 0);
  EXPECT_FALSE(data.value(3, 1).logical);
}

TEST(XbaseRowSource, RunsAReportFromTablesOnDisk) {
  std::string folder = demo::tempFolder("dbfrun");
  ASSERT_TRUE(demo::writePractice(folder));
  Template t;
  std::string error;
  ASSERT_TRUE(loadTemplate(demo::sourceDir() + "/platform/report/templates/PATLIST.RPT", t, error)) << error;
  // Both runs below use this same template, so the source of the rows is the only difference
  // between them.
  for (TemplateTable& table : t.tables) table.location = folder + "/" + table.alias + ".DBF";
  RenderedReport fromDisk, fromMemory;
  RunOptions options;
  ASSERT_EQ(runReport(t, XbaseRowSource::openLocation, options, fromDisk, error), RunResult::Done) << error;
  ASSERT_EQ(runReport(t, demo::memoryFactory(), options, fromMemory, error), RunResult::Done) << error;
  EXPECT_EQ(fromDisk.pages, fromMemory.pages);
}

TEST(XbaseRowSource, ReadsTablesWrittenByFoxPro) {
  const std::string fixtures = demo::sourceDir() + "/../shared/fixtures/xbase/";
  if (!std::filesystem::exists(fixtures)) GTEST_SKIP() << "the FoxPro fixtures folder " << fixtures << " is absent";
  for (const char* name : {"Foxpro2.dbf", "visual_fox_pro6.dbf", "pr90.dbf"}) {
    std::string error;
    std::unique_ptr<RowSource> source = XbaseRowSource::openLocation(fixtures + name, error);
    ASSERT_TRUE(source) << name << ": " << error;
    std::vector<std::string> records;
    // A table without records passes, since only the reading and the field list are checked. A
    // failure here lets the loop go on to the next table.
    EXPECT_TRUE(source->readAll(records, error)) << name << ": " << error;
    EXPECT_FALSE(source->fields().empty()) << name;
  }
}

TEST(XbaseRowSource, NamesAMissingOrBrokenTable) {
  std::string folder = demo::tempFolder("dbfbad");
  std::string error;
  EXPECT_FALSE(XbaseRowSource::openLocation(folder + "/NONE.DBF", error));
  EXPECT_EQ(error, "Cannot open the table " + folder + "/NONE.DBF");
  // A name without extension comes back in the message as the caller gave it, with no .DBF added.
  EXPECT_FALSE(XbaseRowSource::openLocation(folder + "/NONE", error));
  EXPECT_EQ(error, "Cannot open the table " + folder + "/NONE");
  // Three bytes are too few for an xBase header. The temporary stream closes at the end of the
  // statement, so the bytes are on disk before the table is opened.
  std::ofstream(folder + "/SHORT.DBF", std::ios::binary) << "abc";
  EXPECT_FALSE(XbaseRowSource::openLocation(folder + "/SHORT.DBF", error));
  EXPECT_EQ(error, "The table " + folder + "/SHORT.DBF is damaged or no xBase table");
}
