// A report reads only what its selection and links need: the main table
// through a key range of a tag when the selection fixes the tag's leading
// fields, linked tables row by row through their key tags; and memo texts
// print. Every run is compared with the same report over whole tables.
#include <gtest/gtest.h>

#include <memory>

#include "platform/report/core/ReportRunner.h"
#include "platform/report/core/ScanPlan.h"
#include "platform/report/core/XbaseRowSource.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/TableCreator.h"
#include "tests/report/DemoPractice.h"

using namespace kvo::report;

namespace {

// The engine's source with its tags hidden: the report reads whole tables.
class WholeTables : public RowSource {
 public:
  explicit WholeTables(std::unique_ptr<RowSource> inner) : inner(std::move(inner)) {}
  const std::vector<FieldInfo>& fields() const override { return inner->fields(); }
  bool readAll(std::vector<std::string>& records, std::string& error) override {
    return inner->readAll(records, error);
  }

 private:
  std::unique_ptr<RowSource> inner;
};

void append(xbase::Table& t, const std::vector<std::string>& values) {
  ASSERT_EQ(t.appendStart(true), xbase::rSuccess);
  for (size_t j = 0; j < values.size(); ++j) ASSERT_EQ(t.assignText(int(j), values[j]), xbase::rSuccess);
  ASSERT_EQ(t.append(), xbase::rSuccess);
}

// Claims of three doctors over two months and the patients they bill.
std::string writeClaims() {
  std::string folder = demo::tempFolder("indexed");
  const xbase::FieldSpec claimFields[] = {
      {"CLAIMKEY", 'C', 10, 0}, {"DOCTOR", 'C', 10, 0}, {"PATKEY", 'C', 10, 0},
      {"CLAIMDATE", 'D', 8, 0}, {"AMOUNT", 'C', 10, 0},
  };
  const xbase::TagSpec claimTags[] = {
      {"CLAIMKEY", "CLAIMKEY", false, false},
      {"DOCTOR", "DOCTOR+DTOS(CLAIMDATE)+CLAIMKEY", false, false},
  };
  const xbase::FieldSpec patientFields[] = {{"PATKEY", 'C', 10, 0}, {"SURNAME", 'C', 25, 0}, {"NOTE", 'M', 10, 0}};
  const xbase::TagSpec patientTags[] = {{"PATKEY", "PATKEY", false, false}, {"NAME", "UPPER(SURNAME)", false, false}};
  EXPECT_EQ(xbase::createTable((folder + "/CLAIM").c_str(), claimFields, claimTags), xbase::rSuccess);
  EXPECT_EQ(xbase::createTable((folder + "/PATIENT").c_str(), patientFields, patientTags), xbase::rSuccess);
  std::unique_ptr<xbase::Table> claims, patients;
  EXPECT_EQ(xbase::Table::open((folder + "/CLAIM").c_str(), nullptr, claims), xbase::rSuccess);
  EXPECT_EQ(xbase::Table::open((folder + "/PATIENT").c_str(), nullptr, patients), xbase::rSuccess);
  const char* doctors[] = {"2000000001", "2000000002", "2000000003"};
  int key = 0;
  for (int day = 1; day <= 60; ++day) {
    for (const char* doctor : doctors) {
      const int month = day <= 31 ? 1 : 2;
      const std::string date = "2024" + std::string(month == 1 ? "01" : "02") +
                               (std::to_string(100 + (month == 1 ? day : day - 31)).substr(1));
      append(*claims, {std::to_string(3000000000LL + ++key), doctor, std::to_string(2000000100 + day % 7), date,
                       std::to_string(1000 + key) + ".00"});
    }
  }
  append(*claims, {"3000009999", "2000000002", "2000000101", "", "5.00"});
  for (int p = 0; p < 7; ++p) {
    append(*patients, {std::to_string(2000000100 + p), "Patient" + std::to_string(p),
                       p == 1 ? "Allergic to penicillin.\r\nSecond line of the note." : ""});
  }
  return folder;
}

const char* kMonthOfOneDoctor = R"(
REPORT "Claims"
PAGE LENGTH 200 WIDTH 80
TABLE CLAIM LOCATION "CLAIM.DBF"
TABLE PATIENT LOCATION "PATIENT.DBF"
LINK {CLAIM.PATKEY} TO {PATIENT.PATKEY}
FORMULA param1 = '2000000002'
FORMULA param2 = '20240201'
FORMULA param3 = '20240229'
SELECT {CLAIM.DOCTOR} = {@param1} and {CLAIM.CLAIMDATE} >= {@param2} and {@param3} >= {CLAIM.CLAIMDATE}
SORT {CLAIM.CLAIMKEY}
BAND DETAIL
  LINE
    AT 1 WIDTH 10 {CLAIM.CLAIMKEY}
    AT 12 WIDTH 10 {CLAIM.CLAIMDATE}
    AT 24 WIDTH 12 {PATIENT.SURNAME}
    AT 37 WIDTH 40 {PATIENT.NOTE}
END
)";

struct Runs {
  RenderedReport indexed, whole;
};

Runs runBoth(const std::string& folder, const std::string& text) {
  Runs runs;
  for (bool isIndexed : {true, false}) {
    Template t;
    std::string error;
    EXPECT_TRUE(parseTemplate(text, t, error)) << error;
    for (TemplateTable& table : t.tables) table.location = folder + "/" + table.alias + ".DBF";
    RowSourceFactory factory = [isIndexed](const std::string& location, std::string& message) {
      std::unique_ptr<RowSource> source = XbaseRowSource::openLocation(location, message);
      if (!source || isIndexed) return source;
      return std::unique_ptr<RowSource>(std::make_unique<WholeTables>(std::move(source)));
    };
    RenderedReport& out = isIndexed ? runs.indexed : runs.whole;
    EXPECT_EQ(runReport(t, factory, RunOptions{}, out, error), RunResult::Done) << error;
  }
  return runs;
}

TEST(IndexedRead, AMonthOfOneDoctorReadsOnlyItsKeyRange) {
  const Runs runs = runBoth(writeClaims(), kMonthOfOneDoctor);
  EXPECT_EQ(runs.indexed.pages, runs.whole.pages);
  EXPECT_EQ(runs.indexed.recordsSelected, 29);
  EXPECT_EQ(runs.indexed.recordsRead, 29);
  EXPECT_EQ(runs.whole.recordsRead, 181);
}

TEST(IndexedRead, SelectionsThatNoTagServesStillReadEveryRow) {
  const std::string folder = writeClaims();
  struct Case {
    const char* pSelection;
    int selected;
    int readIndexed;
  } cases[] = {
      {"{CLAIM.DOCTOR} = '2000000003'", 60, 60},
      {"{CLAIM.DOCTOR} = '2000000002' and {CLAIM.CLAIMDATE} <= '20240105'", 6, 6},
      {"{CLAIM.DOCTOR} = '2000000002' and {CLAIM.CLAIMDATE} >= '00000000'", 61, 61},
      {"{CLAIM.DOCTOR} = '2000000002' or {CLAIM.CLAIMDATE} = '20240105'", 63, 181},
      {"{CLAIM.CLAIMDATE} >= '20240201'", 87, 181},
      {"Left({CLAIM.DOCTOR}, 9) = '200000000'", 181, 181},
      {"{CLAIM.DOCTOR} = '2000000009'", 0, 0},
  };
  for (const Case& c : cases) {
    std::string text = kMonthOfOneDoctor;
    const size_t at = text.find("SELECT ");
    text.replace(at, text.find('\n', at) - at, std::string("SELECT ") + c.pSelection);
    const Runs runs = runBoth(folder, text);
    EXPECT_EQ(runs.indexed.pages, runs.whole.pages) << c.pSelection;
    EXPECT_EQ(runs.indexed.recordsSelected, c.selected) << c.pSelection;
    EXPECT_EQ(runs.indexed.recordsRead, c.readIndexed) << c.pSelection;
  }
}

TEST(IndexedRead, MemoTextsPrint) {
  const Runs runs = runBoth(writeClaims(), kMonthOfOneDoctor);
  bool isNoteShown = false;
  for (const std::string& line : runs.indexed.pages.at(0))
    if (line.find("Patient1") != std::string::npos && line.find("Allergic to penicillin.") != std::string::npos)
      isNoteShown = true;
  EXPECT_TRUE(isNoteShown);
}

// Remittance items found under their claim header by account and sequence
// number, through the header table's tag on both or over the whole table.
std::string writeRemittance() {
  std::string folder = demo::tempFolder("linked");
  const xbase::FieldSpec headFields[] = {{"ACCOUNTNO", 'C', 8, 0}, {"SEQNO", 'C', 10, 0}, {"NAME", 'C', 20, 0}};
  const xbase::TagSpec headTags[] = {{"HEAD", "ACCOUNTNO+SEQNO", false, false}};
  const xbase::FieldSpec itemFields[] = {
      {"ITEMNO", 'C', 4, 0}, {"ACCOUNTNO", 'C', 10, 0}, {"SEQNO", 'C', 10, 0}, {"KIND", 'C', 1, 0}};
  const xbase::TagSpec itemTags[] = {{"ITEMNO", "ITEMNO", false, false}};
  EXPECT_EQ(xbase::createTable((folder + "/HEAD").c_str(), headFields, headTags), xbase::rSuccess);
  EXPECT_EQ(xbase::createTable((folder + "/ITEM").c_str(), itemFields, itemTags), xbase::rSuccess);
  std::unique_ptr<xbase::Table> heads, items;
  EXPECT_EQ(xbase::Table::open((folder + "/HEAD").c_str(), nullptr, heads), xbase::rSuccess);
  EXPECT_EQ(xbase::Table::open((folder + "/ITEM").c_str(), nullptr, items), xbase::rSuccess);
  append(*heads, {"A1", "0000000001", "first of A1"});
  append(*heads, {"A1", "0000000002", "second of A1"});
  append(*heads, {"B2", "0000000001", "first of B2"});
  append(*heads, {"12345678", "0000000003", "full account"});
  append(*items, {"0001", "A1", "0000000002", "B"});
  append(*items, {"0002", "B2", "0000000001", "A"});
  append(*items, {"0003", "A1", "0000000003", "B"});  // no such header
  append(*items, {"0004", "B2", "0000000002", "A"});  // B2's sequence 2 is not there
  append(*items, {"0005", "A1", "0000000001", "B"});
  append(*items, {"0006", "123456789", "0000000003", "B"});  // longer than any account
  append(*items, {"0007", "12345678", "0000000003", "A"});
  return folder;
}

const char* kItemsUnderHeaders = R"(
TABLE ITEM LOCATION "ITEM.DBF"
TABLE HEAD LOCATION "HEAD.DBF"
LINK {ITEM.ACCOUNTNO}, {ITEM.SEQNO} TO {HEAD.ACCOUNTNO}, {HEAD.SEQNO}
SORT {ITEM.ITEMNO}
BAND DETAIL
  LINE AT 1 {ITEM.ITEMNO} AT 6 If(IsBlank({HEAD.NAME}), "-", {HEAD.NAME})
END
)";

TEST(IndexedRead, ALinkOnTwoFieldsFindsTheRowWithBoth) {
  const std::string folder = writeRemittance();
  const Runs runs = runBoth(folder, kItemsUnderHeaders);
  EXPECT_EQ(runs.indexed.pages, runs.whole.pages);
  const char* expected[] = {"0001 second of A1", "0002 first of B2", "0003 -", "0004 -",
                            "0005 first of A1",  "0006 -",           "0007 full account"};
  ASSERT_GE(runs.indexed.pages.at(0).size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(runs.indexed.pages[0][i].rfind(expected[i], 0), 0u) << runs.indexed.pages[0][i];
}

// A key part may be an expression, here a parameter and the item's own
// kind: the same rows however the header table is read.
TEST(IndexedRead, ALinkKeyMayBeAnExpression) {
  std::string text = kItemsUnderHeaders;
  const std::string link = "LINK {ITEM.ACCOUNTNO}, {ITEM.SEQNO}";
  text.replace(text.find(link), link.size(),
               "FORMULA param1 = 'A'\nLINK If({ITEM.KIND} = \"B\", {@param1} + \"1\", {ITEM.ACCOUNTNO}), \"0000000001\"");
  const Runs runs = runBoth(writeRemittance(), text);
  EXPECT_EQ(runs.indexed.pages, runs.whole.pages);
  const char* expected[] = {"0001 first of A1", "0002 first of B2", "0003 first of A1", "0004 first of B2",
                            "0005 first of A1", "0006 first of A1", "0007 -"};
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(runs.indexed.pages.at(0).at(i).rfind(expected[i], 0), 0u) << runs.indexed.pages[0][i];
}

TEST(IndexedRead, KeyPartsOfTagExpressions) {
  auto parts = keyParts("DOCTOR + DTOS(CLAIMDATE) + CLAIMKEY");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].field, "DOCTOR");
  EXPECT_TRUE(parts[1].isDate);
  EXPECT_EQ(parts[1].field, "CLAIMDATE");
  EXPECT_EQ(keyParts("UPPER(SURNAME)+KEY").size(), 0u);
  EXPECT_EQ(keyParts("PATKEY+UPPER(SURNAME)").size(), 1u);
  EXPECT_EQ(tagOfField({{"A", "UPPER(PATKEY)"}, {"B", "PATKEY"}}, "patkey").value_or(""), "B");
  EXPECT_FALSE(tagOfField({{"A", "PATKEY+NAME"}}, "PATKEY"));
  EXPECT_EQ(tagOfFields({{"A", "PATKEY"}, {"B", "PATKEY + NAME"}}, {"patkey", "name"}).value_or(""), "B");
  EXPECT_FALSE(tagOfFields({{"A", "PATKEY+NAME+KEY"}, {"B", "NAME+PATKEY"}}, {"PATKEY", "NAME"}));
  EXPECT_FALSE(tagOfFields({{"A", "PATKEY+DTOS(BIRTH)"}}, {"PATKEY", "BIRTH"}));
}

}  // namespace

namespace {

// Counts the rows a linked table is asked for by key.
class CountedKeys : public RowSource {
 public:
  CountedKeys(std::unique_ptr<RowSource> inner, int& reads) : inner(std::move(inner)), reads(reads) {}
  const std::vector<FieldInfo>& fields() const override { return inner->fields(); }
  bool readAll(std::vector<std::string>& records, std::string& error) override {
    return inner->readAll(records, error);
  }
  std::vector<TagInfo> tagList() const override { return inner->tagList(); }
  bool readKeyRange(const std::string& tag, const std::string& low, const std::string& high,
                    std::vector<std::string>& records, std::string& error) override {
    ++reads;
    return inner->readKeyRange(tag, low, high, records, error);
  }

 private:
  std::unique_ptr<RowSource> inner;
  int& reads;
};

}  // namespace

// A selection over the claims alone is decided before a claim's patient is
// read; one that reads the patient still sees it.
TEST(IndexedRead, RowsTheSelectionRefusesAreNotLinked) {
  const std::string folder = writeClaims();
  struct Case {
    const char* pSelection;
    int selected;
    int patientReads;
  } cases[] = {
      {"{CLAIM.DOCTOR} = '2000000009'", 0, 0},
      {"{CLAIM.CLAIMDATE} = '20240105'", 3, 1},
      {"{PATIENT.SURNAME} = 'Patient1'", 28, 7},
  };
  for (const Case& c : cases) {
    std::string text = kMonthOfOneDoctor;
    const size_t at = text.find("SELECT ");
    text.replace(at, text.find('\n', at) - at, std::string("SELECT ") + c.pSelection);
    Template t;
    std::string error;
    ASSERT_TRUE(parseTemplate(text, t, error)) << error;
    for (TemplateTable& table : t.tables) table.location = folder + "/" + table.alias + ".DBF";
    int patientReads = 0;
    RowSourceFactory factory = [&patientReads](const std::string& location, std::string& message) {
      std::unique_ptr<RowSource> source = XbaseRowSource::openLocation(location, message);
      if (!source || location.find("PATIENT") == std::string::npos) return source;
      return std::unique_ptr<RowSource>(std::make_unique<CountedKeys>(std::move(source), patientReads));
    };
    RenderedReport out;
    ASSERT_EQ(runReport(t, factory, RunOptions{}, out, error), RunResult::Done) << error;
    EXPECT_EQ(out.recordsSelected, c.selected) << c.pSelection;
    EXPECT_EQ(patientReads, c.patientReads) << c.pSelection;
    EXPECT_EQ(runBoth(folder, text).whole.pages, out.pages) << c.pSelection;
  }
}

// A selection over the first link's table is decided before the later links
// are followed: the rows it refuses cost no read of the tables linked after.
TEST(IndexedRead, RowsTheSelectionRefusesAreNotLinkedFurther) {
  const std::string folder = writeRemittance();
  Template t;
  std::string error;
  ASSERT_TRUE(parseTemplate(R"(
TABLE ITEM LOCATION "ITEM"
TABLE HEAD LOCATION "HEAD"
TABLE AGAIN LOCATION "ITEM"
LINK {ITEM.ACCOUNTNO}, {ITEM.SEQNO} TO {HEAD.ACCOUNTNO}, {HEAD.SEQNO}
LINK {ITEM.ITEMNO} TO {AGAIN.ITEMNO}
SELECT {HEAD.NAME} = "first of A1"
BAND DETAIL
  LINE AT 1 {AGAIN.ITEMNO}
END
)",
                            t, error))
      << error;
  int linkedReads = 0;
  RowSourceFactory factory = [&](const std::string& location, std::string& message) -> std::unique_ptr<RowSource> {
    std::unique_ptr<RowSource> source = XbaseRowSource::openLocation(folder + "/" + location, message);
    if (!source || location != "ITEM") return source;
    return std::make_unique<CountedKeys>(std::move(source), linkedReads);
  };
  RenderedReport out;
  ASSERT_EQ(runReport(t, factory, RunOptions{}, out, error), RunResult::Done) << error;
  EXPECT_EQ(out.recordsSelected, 1);
  EXPECT_EQ(out.pages.at(0).at(0).rfind("0005", 0), 0u);
  EXPECT_EQ(linkedReads, 1) << "the second link read only for the selected row";
}
