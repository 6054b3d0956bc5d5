#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "app/admin/formats/ReportTemplateFiles.h"

namespace fs = std::filesystem;

namespace {

class ReportFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    root = fs::temp_directory_path() / ("kvo-rpt-" + std::to_string(seed()));
    fs::create_directories(root / "RPT");
    fs::create_directories(root / "IN");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  static void write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path root;
};

}  // namespace

TEST(ReportTemplateNames, OnlyBareDosNamesOfEightCharactersAreTemplates) {
  const struct {
    const char* name;
    bool isName;
  } cases[] = {{"CLAIMDR", true},  {"A", true},         {"PAT_01$~", true}, {"", false},
               {"TOOLONGNM", false}, {"CLAIM.DR", false}, {"..", false},     {"..\\WIN", false},
               {"A/B", false},     {"A B", false},       {"A&B", false},     {"A^B", false},
               {"A\"B", false},    {"C:X", false}};
  for (const auto& c : cases) EXPECT_EQ(rpt::isTemplateName(c.name), c.isName) << c.name;
  const struct {
    const char* name;
    bool isFile;
  } files[] = {{"CLAIMDR.RPT", true}, {"claimdr.rpt", true}, {"CLAIMDR.TXT", false}, {".RPT", false},
               {"TOOLONGNM.RPT", false}, {"..\\X.RPT", false}, {"X.RPT.EXE", false},  {"CLAIMDR", false}};
  for (const auto& f : files) EXPECT_EQ(rpt::isTemplateFileName(f.name), f.isFile) << f.name;
}

// A template of two whole blocks ends at the third read, which is empty.
TEST_F(ReportFolder, ACopyReadsBlockByBlockUntilAnEmptyRead) {
  const std::string text(4096, 'x');
  write(root / "IN" / "CLAIMDR.RPT", text);
  const rpt::CopyOutcome outcome = rpt::copyTemplate(root / "IN" / "CLAIMDR.RPT", root / "RPT" / "CLAIMDR.RPT");
  EXPECT_EQ(outcome.result, rpt::CopyResult::kCopied);
  EXPECT_EQ(outcome.reads, 3);
  EXPECT_EQ(read(root / "RPT" / "CLAIMDR.RPT"), text);
}

TEST_F(ReportFolder, ACopyNeverReplacesAFileAndReportsAMissingSource) {
  write(root / "RPT" / "CLAIMDR.RPT", "mine");
  write(root / "IN" / "CLAIMDR.RPT", "theirs");
  EXPECT_EQ(rpt::copyTemplate(root / "IN" / "CLAIMDR.RPT", root / "RPT" / "CLAIMDR.RPT").result,
            rpt::CopyResult::kCannotCreate);
  EXPECT_EQ(read(root / "RPT" / "CLAIMDR.RPT"), "mine");
  EXPECT_EQ(rpt::copyTemplate(root / "IN" / "NONE.RPT", root / "RPT" / "NONE.RPT").result,
            rpt::CopyResult::kSourceMissing);
  EXPECT_FALSE(fs::exists(root / "RPT" / "NONE.RPT"));
  EXPECT_EQ(rpt::copyTemplate(root / "IN" / "CLAIMDR.RPT", root / "NOFOLDER" / "CLAIMDR.RPT").result,
            rpt::CopyResult::kCannotCreate);
}

// A received template replaces the folder's own, which is kept in ARC; the
// one kept before goes.
TEST_F(ReportFolder, AReceivedTemplateKeepsThePreviousOneInTheArchive) {
  write(root / "RPT" / "CLAIMDR.RPT", "first");
  write(root / "IN" / "claimdr.rpt", "second");
  EXPECT_EQ(rpt::installTemplate(root / "RPT", "claimdr.rpt", root / "IN" / "claimdr.rpt"),
            rpt::InstallResult::kInstalled);
  EXPECT_EQ(read(root / "RPT" / "CLAIMDR.RPT"), "second");
  EXPECT_EQ(read(root / "RPT" / "ARC" / "CLAIMDR.RPT"), "first");
  write(root / "IN" / "claimdr.rpt", "third");
  EXPECT_EQ(rpt::installTemplate(root / "RPT", "CLAIMDR.RPT", root / "IN" / "claimdr.rpt"),
            rpt::InstallResult::kInstalled);
  EXPECT_EQ(read(root / "RPT" / "CLAIMDR.RPT"), "third");
  EXPECT_EQ(read(root / "RPT" / "ARC" / "CLAIMDR.RPT"), "second");
  EXPECT_FALSE(fs::exists(root / "RPT" / "~CLAIMDR.RPT"));
}

TEST_F(ReportFolder, AReceivedFileWithoutATemplateNameIsRefusedAndNothingChanges) {
  write(root / "RPT" / "CLAIMDR.RPT", "first");
  write(root / "IN" / "X.RPT", "second");
  for (const char* name : {"..\\CLAIMDR.RPT", "CLAIMDR.EXE", "CLAIMDR1X.RPT", "CLAIM DR.RPT"}) {
    EXPECT_EQ(rpt::installTemplate(root / "RPT", name, root / "IN" / "X.RPT"), rpt::InstallResult::kBadName) << name;
  }
  EXPECT_EQ(rpt::installTemplate(root / "RPT", "CLAIMDR.RPT", root / "IN" / "NONE.RPT"),
            rpt::InstallResult::kCannotWrite);
  EXPECT_EQ(read(root / "RPT" / "CLAIMDR.RPT"), "first");
  EXPECT_FALSE(fs::exists(root / "RPT" / "ARC"));
}
