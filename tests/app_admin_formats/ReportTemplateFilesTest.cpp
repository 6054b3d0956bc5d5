/*
 * Checks which names pass as report templates and how a template file is copied. The name test is
 * a plain table of cases. The copy tests use a fixture with a folder of its own, where IN holds
 * the incoming files and RPT the installed ones, and they look at both the outcome returned and
 * the files left on disk.
 */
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
    // A random number in the name keeps runs at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("kvo-rpt-" + std::to_string(seed()));
    fs::create_directories(root / "RPT");
    fs::create_directories(root / "IN");
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal, so clean-up cannot fail
    // a test that passed.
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
  // The length is given so that the string keeps its zero byte. Built from the literal alone it
  // would end at "AB", which is a valid name.
  EXPECT_FALSE(rpt::isTemplateName(std::string("AB\0C", 4)));
  for (const auto& c : cases) EXPECT_EQ(rpt::isTemplateName(c.name), c.isName) << c.name;
}

// A template of two whole blocks ends at the third read, which is empty.
TEST_F(ReportFolder, ACopyReadsBlockByBlockUntilAnEmptyRead) {
  // 4096 bytes in two full blocks means 2048 a block. The file's end is found only by the read
  // after them, hence 3 reads.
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
  // A missing source must not leave an empty target behind, which would then block a later copy as
  // an existing file.
  EXPECT_FALSE(fs::exists(root / "RPT" / "NONE.RPT"));
  EXPECT_EQ(rpt::copyTemplate(root / "IN" / "CLAIMDR.RPT", root / "NOFOLDER" / "CLAIMDR.RPT").result,
            rpt::CopyResult::kCannotCreate);
}
