// A created data directory read back through our engine: every table holds
// the catalogue's fields and tags in the catalogue's order, one key per row
// in every tag, and the first rows of the one-row tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "schema/Catalogue.h"
#include "tests/schema/DemoDirectory.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace {

// Opens a table of the shared demo directory by name, without an extension. ASSERT macros cannot
// be used in a function that returns a value, so a failed open is only recorded here and the
// pointer may come back null; the caller has to check it before use.
std::unique_ptr<xbase::Table> openTable(const char* pName) {
  std::unique_ptr<xbase::Table> table;
  const std::string path = (demoDirectory().path / pName).string();
  EXPECT_EQ(xbase::Table::open(path.c_str(), nullptr, table), xbase::rSuccess) << pName;
  return table;
}

// Fields come back padded with blanks to their full width. Only trailing blanks are cut, so
// leading ones still count in a comparison.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(EngineTables, EveryTableHoldsTheCataloguesFieldsTagsAndRows) {
  const DemoDirectory& demo = demoDirectory();
  ASSERT_TRUE(demo.isCreated) << demo.error;
  for (const schema::Table& entry : schema::tables()) {
    SCOPED_TRACE(entry.pName);
    auto table = openTable(entry.pName);
    ASSERT_TRUE(table);
    // Stops on a different count, because the loop indexes the catalogue's columns with the
    // table's field numbers.
    ASSERT_EQ(table->fieldCount(), static_cast<int>(entry.columns.size()));
    for (int j = 0; j < table->fieldCount(); ++j) {
      const xbase::FieldInfo& field = table->fieldInfo(j);
      const schema::Column& column = entry.columns[static_cast<std::size_t>(j)];
      EXPECT_STREQ(field.name, column.pName);
      // The values of schema::FieldType are the type letters the engine reports, so a cast is all
      // the translation needed.
      EXPECT_EQ(field.type, static_cast<char>(column.type)) << column.pName;
      EXPECT_EQ(field.width, column.width) << column.pName;
      EXPECT_EQ(field.decimals, column.decimals) << column.pName;
    }
    EXPECT_EQ(table->recordLength(), schema::recordLength(entry));
    // The expected count was taken while the rows were written; a table that got none counts as 0.
    EXPECT_EQ(static_cast<long>(table->recordCount()), demo.rowCount(entry.pName));
    auto tags = table->tags();
    ASSERT_EQ(tags.size(), entry.tags.size());
    for (std::size_t t = 0; t < tags.size(); ++t) {
      const schema::Tag& tag = entry.tags[t];
      SCOPED_TRACE(tag.pName);
      EXPECT_EQ(tags[t]->name, tag.pName);
      EXPECT_EQ(tags[t]->expression, tag.pExpression);
      EXPECT_EQ(tags[t]->isUnique, tag.isUnique);
      EXPECT_EQ(tags[t]->isDescending, tag.isDescending);
      EXPECT_TRUE(tags[t]->isUsable);
      // From here top and skip follow this tag, so the loop counts the keys in the index and not
      // the records in the table.
      table->selectTag(tags[t]);
      long keys = 0;
      // Ends on an error as well as at the end of the file, so an index that breaks off halfway
      // shows up as too few keys.
      for (int rc = table->top(); rc == xbase::rSuccess && !table->isEof(); rc = table->skip(1)) ++keys;
      EXPECT_EQ(keys, demo.rowCount(entry.pName));
    }
    table->close();
  }
}

TEST(EngineTables, OneRowTablesHoldTheirFirstRow) {
  const DemoDirectory& demo = demoDirectory();
  ASSERT_TRUE(demo.isCreated) << demo.error;
  auto odometer = openTable("ODOMETER");
  ASSERT_TRUE(odometer);
  ASSERT_EQ(odometer->top(), xbase::rSuccess);
  std::string counter0 = trimmed(odometer->fieldText(0));
  EXPECT_EQ(counter0.size(), 10u);
  // Comparing as text is sound because the line above fixed the length at ten digits. The counter
  // must lie above its starting value, since the demo used keys.
  EXPECT_GT(counter0, "2000000000");
  // Chart numbers start at 1001, so 40 patients leave 1041 as the next.
  EXPECT_EQ(trimmed(odometer->fieldText(6)), std::to_string(1001 + demoPatients));
  auto setup = openTable("SETUP");
  ASSERT_TRUE(setup);
  ASSERT_EQ(setup->top(), xbase::rSuccess);
  EXPECT_EQ(trimmed(setup->fieldText(0)), "0000000001");
  EXPECT_EQ(trimmed(setup->fieldText(1)), "");
  // Fields are read by position here, so a column inserted earlier in SETUP shifts this number.
  // The value is the last day of the year before demoToday.
  EXPECT_EQ(trimmed(setup->fieldText(32)), "20231231");
}

TEST(EngineTables, TheDemoPatientsAreFoundByHealthNumberAndTheClaimsByPatient) {
  const DemoDirectory& demo = demoDirectory();
  ASSERT_TRUE(demo.isCreated) << demo.error;
  auto patients = openTable("PATIENT");
  auto claims = openTable("CLAIM");
  ASSERT_TRUE(patients && claims);
  // Tags are chosen by their position in the catalogue. If tags of PATIENT or CLAIM are reordered,
  // these two numbers must follow.
  patients->selectTag(patients->tags()[2]);
  claims->selectTag(claims->tags()[5]);
  int withClaims = 0;
  for (int rc = patients->top(); rc == xbase::rSuccess && !patients->isEof(); rc = patients->skip(1)) {
    std::string key = patients->fieldText(0);
    std::string healthNumber = trimmed(patients->fieldText(6));
    // A patient without a health number is not looked up by it, but must still have a claim.
    if (!healthNumber.empty()) {
      // The lookup uses a second handle, because a seek on the first would move the position the
      // outer loop walks from.
      auto again = openTable("PATIENT");
      again->selectTag(again->tags()[2]);
      EXPECT_EQ(again->seek(healthNumber.c_str()), xbase::rSuccess) << healthNumber;
      EXPECT_EQ(again->fieldText(0), key);
    }
    // A successful seek does not count by itself: field 2 of the claim found must hold this
    // patient's key. The key is used untrimmed in both places, at its full width.
    if (claims->seek(key.c_str()) == xbase::rSuccess && claims->fieldText(2) == key) ++withClaims;
  }
  // Each of the 40 patients must have at least one claim.
  EXPECT_EQ(withClaims, demoPatients);
}

TEST(EngineTables, ASecondRunRefusesTheDirectoryAndChangesNothing) {
  const DemoDirectory& demo = demoDirectory();
  ASSERT_TRUE(demo.isCreated) << demo.error;
  // Records size by file name before the second run. Folders are passed over, since the data
  // directory also holds subfolders.
  std::map<std::string, std::uintmax_t> sizes;
  for (const auto& entry : std::filesystem::directory_iterator(demo.path))
    if (entry.is_regular_file()) sizes[entry.path().filename().string()] = entry.file_size();
  mkdata::EngineStore store;
  // The default options are enough, because the run has to refuse before it writes a row.
  mkdata::DataDirectoryOptions options;
  mkdata::DataDirectoryReport report;
  EXPECT_FALSE(mkdata::createDataDirectory(demo.path.string(), options, store, report));
  EXPECT_NE(report.error.find("nothing was written"), std::string::npos) << report.error;
  std::map<std::string, std::uintmax_t> after;
  for (const auto& entry : std::filesystem::directory_iterator(demo.path))
    if (entry.is_regular_file()) after[entry.path().filename().string()] = entry.file_size();
  // Comparing the maps catches a file that was added, removed or changed in size.
  EXPECT_EQ(after, sizes);
}

}  // namespace
