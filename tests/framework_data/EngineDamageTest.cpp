#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "platform/xbase/OsFile.h"

namespace {

std::string text(const String& s) { return s.pText(); }

// Where PEOPLE keeps the first record's note reference.
constexpr std::uint64_t firstNoteAt = 32 + 6 * 32 + 1 + 1 + 10 + 20 + 10 + 8 + 1;

void patch(const std::string& file, std::uint64_t offset, const std::string& bytes) {
  xbase::OsFile f;
  ASSERT_TRUE(f.open(file.c_str())) << file;
  ASSERT_TRUE(f.write(offset, bytes.data(), bytes.size()));
}

class EngineDamage : public DataLayerTest {
 protected:
  void SetUp() override {
    DataLayerTest::SetUp();
    path = createPeople();
    auto table = open(path);
    appendRow(*table, {"0000000001", "Smith", nullptr, nullptr, "T", "the only note"});
    appendRow(*table, {"0000000002", "Jones", nullptr, "20240131", "T", nullptr});
  }
  void TearDown() override {
    Qel::memoSignatureError = 0;
    Qel::onIdle = 0;
    for (const char* ext : {".DBF", ".CDX", ".FPT"}) SetFileAttributesA((path + ext).c_str(), FILE_ATTRIBUTE_NORMAL);
    DataLayerTest::TearDown();
  }
  std::string path;
};

}  // namespace

// The data layer and the engine take the same day number as the blank
// date, so a blank date loaded through a view fails the required check.
TEST_F(EngineDamage, ABlankRequiredDateLoadedThroughAViewCountsAsMissing) {
  Vue view;
  List links(1);
  links.insert(new Link(0, Link::linkCharacter, 0, 0, 0));
  links.insert(new Link(1, Link::linkDate | Link::linkRequired, 3, 0, 0));
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(path.c_str()));
  view.setDataBases(paths);
  view.body()->indexNumber = 0;
  struct Case {
    const char* key;
    int isMissing;
  } cases[] = {{"0000000001", 1}, {"0000000002", 0}};
  for (const Case& c : cases) {
    String key(c.key);
    int found = 0;
    Record rec = view.seek(key, found);
    ASSERT_EQ(found, 1) << c.key;
    ASSERT_EQ(text(rec.getString(0)), c.key);
    EXPECT_EQ(rec.getLong(1) == Date::kBlank, c.isMissing != 0) << c.key;
    VueCode code = vcOk;
    int field = -1;
    EXPECT_EQ(view.checkRequired(rec, code, field), c.isMissing) << c.key;
    if (c.isMissing) {
      EXPECT_EQ(code, vcRequired);
      EXPECT_EQ(field, 1);
    }
  }
}

// A note whose block lies beyond the memo file reads empty, and the data
// layer raises the memo problem instead of passing it for an empty note.
TEST_F(EngineDamage, ANoteThatCannotBeReadIsReportedAndNothingIsWritten) {
  patch(path + ".DBF", firstNoteAt, "  99999999");
  const std::string before = readFile(path + ".DBF") + readFile(path + ".FPT");
  auto table = open(path);
  table->selectIndex(0);
  String key("0000000001");
  ASSERT_EQ(table->seekExact(key, 1), 1);
  Qel::memoSignatureError = 0;
  EXPECT_EQ(text(table->getString(5)), "");
  EXPECT_EQ(Qel::memoSignatureError, 1);
  EXPECT_EQ(Qel::onIdle, 1);
  EXPECT_TRUE(answerer->asked.empty());
  table.reset();
  EXPECT_EQ(readFile(path + ".DBF") + readFile(path + ".FPT"), before);
}

// A read-only table whose index was left half changed: the seeks answer
// no row, without a hundred retries, and the table's damage is named once.
TEST_F(EngineDamage, AnUntrustedIndexOfAReadOnlyTableIsNamedOnce) {
  patch(path + ".CDX", 16, "KVOW");
  for (const char* ext : {".DBF", ".CDX", ".FPT"}) SetFileAttributesA((path + ext).c_str(), FILE_ATTRIBUTE_READONLY);
  auto table = open(path);
  table->selectIndex(0);
  for (int attempt = 0; attempt < 2; ++attempt) {
    String key("0000000002");
    EXPECT_EQ(table->seekExact(key, 1), 0);
  }
  ASSERT_EQ(answerer->asked.size(), 1u);
  EXPECT_NE(answerer->asked[0].text.find("damaged (engine code -40)"), std::string::npos) << answerer->asked[0].text;
  EXPECT_EQ(answerer->asked[0].title, "Database Error");
}
