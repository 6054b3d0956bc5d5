// Reading report templates: what the statements set, and the message for each kind of
// bad template, which names the line and column of the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/core/MemoryRowSource.h"
#include "platform/report/core/ReportRunner.h"
#include "platform/report/core/Template.h"
#include "schema/Catalogue.h"
#include "tests/report/DemoPractice.h"

using namespace kvo::report;

TEST(Template, ReadsEveryStatement) {
  const char* text =
      "// a comment line\n"
      "REPORT \"Claims\"\n"
      "PAGE LENGTH 40 WIDTH 100\n"
      "TABLE CLAIM LOCATION \"C:\\OLD\\CLAIM.DBF\"\n"
      "TABLE DOCTOR LOCATION \"DOCTOR\"\n"
      "LINK {CLAIM.DOCTOR} TO {DOCTOR.KEY}\n"
      "FORMULA param1 = ''\n"
      "FORMULA empty =\n"
      "SELECT {CLAIM.CLAIMDATE} >= {@param1} and\n"
      "       {CLAIM.STATUS} = \"P\"\n"
      "GROUP {CLAIM.DOCTOR} DESCENDING\n"
      "SORT {CLAIM.CLAIMDATE}, {CLAIM.CLAIMNO} DESCENDING\n"
      "BAND GROUPHEADER 1 NEWPAGE\n"
      "  LINE AT 1 \"Doctor\" AT 10 WIDTH 20 RIGHT {DOCTOR.SURNAME}\n"
      "  LINE\n"
      "END\n"
      "band detail\n"
      "  line\n"
      "    at 3 width 8 center {CLAIM.CLAIMNO} as \"Claim #\"\n"
      "end\n";
  Template t;
  std::string error;
  ASSERT_TRUE(parseTemplate(text, t, error)) << error;
  EXPECT_EQ(t.title, "Claims");
  EXPECT_EQ(t.pageLength, 40);
  EXPECT_EQ(t.pageWidth, 100);
  ASSERT_EQ(t.tables.size(), 2u);
  EXPECT_EQ(t.tables[0].location, "C:\\OLD\\CLAIM.DBF");
  ASSERT_EQ(t.links.size(), 1u);
  EXPECT_EQ(t.links[0].to, 1);
  ASSERT_EQ(t.links[0].keys.size(), 1u);
  EXPECT_EQ(t.links[0].keys[0].text, "{CLAIM.DOCTOR}");
  EXPECT_EQ(t.links[0].keys[0].toField, "KEY");
  ASSERT_EQ(t.formulas.size(), 2u);
  EXPECT_EQ(t.formulas[0].text, "''");
  EXPECT_EQ(t.formulas[1].expr, nullptr);
  EXPECT_EQ(t.selectionText, "{CLAIM.CLAIMDATE} >= {@param1} and\n       {CLAIM.STATUS} = \"P\"");
  ASSERT_EQ(t.groups.size(), 1u);
  EXPECT_TRUE(t.groups[0].descending);
  ASSERT_EQ(t.sorts.size(), 2u);
  EXPECT_FALSE(t.sorts[0].descending);
  EXPECT_TRUE(t.sorts[1].descending);
  const TemplateBand* header = t.band(BandKind::GroupHeader, 1);
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->newPage);
  ASSERT_EQ(header->lines.size(), 2u);
  ASSERT_EQ(header->lines[0].items.size(), 2u);
  EXPECT_EQ(header->lines[0].items[1].column, 10);
  EXPECT_EQ(header->lines[0].items[1].width, 20);
  EXPECT_EQ(header->lines[0].items[1].align, Align::Right);
  const TemplateBand* detail = t.band(BandKind::Detail);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->lines[0].items[0].heading, "Claim #");
  EXPECT_EQ(detail->lines[0].items[0].align, Align::Center);
}

TEST(Template, NamesTheFaultOfABadTemplate) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "the report reads no table"},
      {"TABLE T LOCATION \"T\"\nFROB 1\n", "line 2, column 1: unknown statement FROB"},
      {"TABLE T LOCATION \"T\"\n\"x\"\n", "line 2, column 1: expected a statement, not '\"x\"'"},
      {"TABLE T \"T\"\n", "line 1, column 9: expected LOCATION after the table's name"},
      {"TABLE T LOCATION T\n", "expected a quoted text for the table's location"},
      {"TABLE T LOCATION \"T\"\nTABLE t LOCATION \"U\"\n", "line 2, column 7: table t is named twice"},
      {"TABLE T LOCATION \"T\"\nPAGE LENGTH 2\n", "the page length must lie between 5 and 500 lines"},
      {"TABLE T LOCATION \"T\"\nPAGE WIDTH 8.5\n", "expected a whole number for the page width"},
      {"TABLE T LOCATION \"T\"\nPAGE\n", "PAGE needs LENGTH or WIDTH"},
      {"TABLE T LOCATION \"T\"\nLINK {T.A} TO {U.B}\n", "line 2, column 15: table U is not named by a TABLE statement"},
      {"TABLE T LOCATION \"T\"\nTABLE U LOCATION \"U\"\nLINK {U.A} TO {T.B}\n", "the first table is the report's own table"},
      {"TABLE T LOCATION \"T\"\nTABLE U LOCATION \"U\"\nTABLE V LOCATION \"V\"\nLINK {U.A} TO {V.B}\n",
       "table U must be the first table or linked before it links on"},
      {"TABLE T LOCATION \"T\"\nTABLE U LOCATION \"U\"\nLINK {T.A}, {T.B} TO {U.A}\n",
       "line 3, column 27: the link's key has 2 parts, and as many fields must follow TO"},
      {"TABLE T LOCATION \"T\"\nTABLE U LOCATION \"U\"\nLINK {T.A} TO {U.A}, {U.B}\n",
       "line 3, column 20: the link names more fields after TO than its key has parts"},
      {"TABLE T LOCATION \"T\"\nTABLE U LOCATION \"U\"\nTABLE V LOCATION \"V\"\nLINK {T.A}, {T.B} TO {U.A}, {V.B}\n",
       "line 4, column 29: the fields of a link's TO all belong to one table"},
      {"TABLE T LOCATION \"T\"\nTABLE U LOCATION \"U\"\nLINK Trim({X.A}) TO {U.A}\n",
       "line 3, column 11: table X is not named by a TABLE statement"},
      {"TABLE T LOCATION \"T\"\nTABLE U LOCATION \"U\"\nLINK {T.A} + {U.A} TO {U.B}\n", "a table cannot be linked to itself"},
      {"TABLE T LOCATION \"T\"\nTABLE U LOCATION \"U\"\nTABLE V LOCATION \"V\"\nLINK \"x\" + {U.A} TO {V.B}\n",
       "table U must be the first table or linked before it links on"},
      {"TABLE T LOCATION \"T\"\nTABLE U LOCATION \"U\"\nLINK {T.A} {U.B}\n", "line 3, column 12: expected TO in the link"},
      {"TABLE T LOCATION \"T\"\nTABLE U LOCATION \"U\"\n"
       "LINK {T.A}, {T.A}, {T.A}, {T.A}, {T.A}, {T.A}, {T.A}, {T.A}, {T.A} TO {U.A}\n",
       "a link's key has at most 8 parts"},
      {"TABLE T LOCATION \"T\"\nFORMULA a = 1\nFORMULA A = 2\n", "line 3, column 9: formula A is defined twice"},
      {"TABLE T LOCATION \"T\"\nFORMULA a 1\n", "expected '=' after the formula's name"},
      {"TABLE T LOCATION \"T\"\nSELECT {T.A} =\n", "line 3, column 1: the formula ends where a value is expected"},
      {"TABLE T LOCATION \"T\"\nSELECT 1 = 1 2\n", "line 2, column 14: unexpected '2' at the end of the statement"},
      {"TABLE T LOCATION \"T\"\nSELECT 1 = 1\nSELECT 2 = 2\n", "the report has a selection formula already"},
      {"TABLE T LOCATION \"T\"\nBAND DETAIL\nLINE AT 1 \"x\"\n", "line 2, column 1: band without END"},
      {"TABLE T LOCATION \"T\"\nBAND SIDEBAR\nEND\n", "unknown band 'SIDEBAR'"},
      {"TABLE T LOCATION \"T\"\nBAND DETAIL\nAT 1 \"x\"\nEND\n", "line 3, column 1: AT before the band's first LINE"},
      {"TABLE T LOCATION \"T\"\nBAND DETAIL\nLINE AT 0 \"x\"\nEND\n", "columns are numbered from 1 to 400"},
      {"TABLE T LOCATION \"T\"\nBAND DETAIL\nLINE AT 1 WIDTH 0 \"x\"\nEND\n", "a width lies between 1 and 400"},
      {"TABLE T LOCATION \"T\"\nBAND DETAIL\nLINE AT 1\nEND\n", "line 3, column 10: the formula ends where a value is expected"},
      {"TABLE T LOCATION \"T\"\nBAND DETAIL\nEND\nBAND DETAIL\nEND\n", "band DETAIL is defined twice"},
      {"TABLE T LOCATION \"T\"\nBAND GROUPFOOTER 2\nEND\n", "GROUPFOOTER 2 names a group that no GROUP statement defines"},
      {"TABLE T LOCATION \"T\"\nBAND GROUPFOOTER\nEND\n", "expected a whole number for the group number"},
      {"TABLE T LOCATION \"T\"\nBAND DETAIL\nLINE AT 1 \"x\" AS\nEND\n", "expected a quoted text for the column title"},
      {"TABLE T LOCATION \"T\"\nPAGE LENGTH 99999999999\n", "the number for the page length is too large"},
      {"TABLE T LOCATION \"T\"\nBAND DETAIL\nLINE AT 1 WIDTH 100000 \"x\"\nEND\n", "a width lies between 1 and 400"},
      {"TABLE T LOCATION \"unclosed\nBAND DETAIL\n", "line 1, column 18: text literal without its closing quote"},
      {"TABLE T LOCATION \"T\"\nFORMULA a = {@a} + 1\n", "line 2, column 13: formula a refers to itself"},
      {"TABLE T LOCATION \"T\"\nFORMULA a = {@b}\nFORMULA b = {@c} + 1\nFORMULA c = 2 * {@a}\n",
       "line 4, column 17: formula a refers to itself through b, c"},
      {"TABLE T LOCATION \"T\"\nFORMULA x = 1\nFORMULA a = {@x} + {@b}\nFORMULA b = If(true, {@x}, {@a})\n",
       "line 4, column 28: formula a refers to itself through b"},
  };
  for (const Case& c : cases) {
    Template t;
    std::string error;
    EXPECT_FALSE(parseTemplate(c.text, t, error)) << c.text;
    EXPECT_EQ(error.rfind("Error in report template, ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\ngave: " << error;
  }
}

TEST(Template, ReplacesFormulasAndTheSelection) {
  Template t;
  std::string error;
  ASSERT_TRUE(parseTemplate("TABLE T LOCATION \"T\"\nFORMULA param1 = 'old'\nSELECT {T.A} = {@param1}\n", t, error)) << error;
  EXPECT_TRUE(t.setFormula("PARAM1", "'it''s'", error)) << error;
  EXPECT_EQ(t.formulas[0].text, "'it''s'");
  EXPECT_EQ(t.formulas[0].expr->literal.text, "it's");
  EXPECT_FALSE(t.setFormula("param2", "'x'", error));
  EXPECT_EQ(error, "The report has no formula named param2");
  EXPECT_FALSE(t.setFormula("param1", "'broken", error));
  EXPECT_EQ(error, "Error in formula param1: line 1, column 1: text literal without its closing quote");
  EXPECT_EQ(t.formulas[0].text, "'it''s'");

  EXPECT_TRUE(t.setSelection("{T.A} = \"x\"", error)) << error;
  EXPECT_EQ(t.selectionText, "{T.A} = \"x\"");
  EXPECT_FALSE(t.setSelection("{T.A} = = 1", error));
  EXPECT_EQ(error, "Error in the selection formula: line 1, column 9: unexpected '='");
  EXPECT_EQ(t.selectionText, "{T.A} = \"x\"");
  EXPECT_TRUE(t.setSelection("  ", error));
  EXPECT_EQ(t.selection, nullptr);
}

// The system's templates, as the source tree holds them.
static std::vector<std::string> systemTemplates() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(demo::sourceDir() + "/platform/report/templates")) {
    if (entry.path().extension() == ".RPT") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(Template, ReadsTheSystemTemplatesAndReportsAMissingOne) {
  ASSERT_GE(systemTemplates().size(), 3u);
  for (const std::string& path : systemTemplates()) {
    Template t;
    std::string error;
    EXPECT_TRUE(loadTemplate(path, t, error)) << error;
  }
  Template t;
  std::string error;
  std::string path = demo::tempFolder("missing") + "/NOSUCH.RPT";
  EXPECT_FALSE(loadTemplate(path, t, error));
  EXPECT_EQ(error, "Cannot open the report template " + path);
}

// The system's templates name tables and fields of the catalogue, of the kinds they use them as.
TEST(Template, SystemTemplatesFitTheTableCatalogue) {
  for (const std::string& name : systemTemplates()) {
    Template t;
    std::string error;
    ASSERT_TRUE(loadTemplate(name, t, error)) << error;
    RowSourceFactory catalogue = [](const std::string& location, std::string& message) -> std::unique_ptr<RowSource> {
      size_t slash = location.find_last_of("\\/");
      std::string table = location.substr(slash + 1, location.find('.', slash + 1) - slash - 1);
      const schema::Table* found = schema::tableByName(table);
      if (!found) {
        message = "the catalogue has no table " + table;
        return nullptr;
      }
      std::vector<FieldInfo> fields;
      for (const schema::Column& c : found->columns)
        fields.push_back({c.pName, static_cast<char>(c.type), c.width, c.decimals, 0});
      return std::make_unique<MemoryRowSource>(fields);
    };
    RenderedReport r;
    EXPECT_EQ(runReport(t, catalogue, RunOptions(), r, error), RunResult::Done) << name << ": " << error;
  }
}
