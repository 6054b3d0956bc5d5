#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "platform/xbase/MemoFile.h"
#include "platform/xbase/ReplaceJournal.h"
#include "tests/xbase/TestTable.h"

using xbase::Table;

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> bytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& file, const std::vector<unsigned char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every field of every row in record order, memos by the engine's own read.
std::vector<std::string> rowsOf(Table* t) {
  std::vector<std::string> rows;
  d4tagSelect(t, nullptr);
  for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
    std::string row = d4deleted(t) ? "*" : " ";
    for (int j = 0; j < d4numFields(t); ++j) row += t->fieldText(j) + "|";
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> liveRowsOf(Table* t) {
  std::vector<std::string> live;
  for (const std::string& row : rowsOf(t)) {
    if (row[0] != '*') live.push_back(row);
  }
  return live;
}

class Maintenance : public TableFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(createPeople(path, true), 0);
    open();
    for (int i = 0; i < 40; ++i) {
      std::string key = "K" + std::to_string(100 + i);
      ASSERT_EQ(appendPerson(t, key, "N" + key, i, "20240101", i % 3 ? std::string(50 + i * 7, 'm') + key : ""), 0);
    }
    // Every third row deleted, and a replaced memo in every fifth, so that
    // both a pack and a compress have something to do.
    for (std::uint32_t r = 1; r <= 40; ++r) {
      ASSERT_EQ(t->go(r), 0);
      ASSERT_EQ(d4lock(t, r), 0);
      if (r % 3 == 0) d4delete(t);
      if (r % 5 == 0) assign(t, 6, "replaced " + std::to_string(r));
      ASSERT_EQ(d4unlock(t), 0);
    }
  }

  // Every tag holds each row once.
  void expectTagsWhole() {
    std::vector<xbase::Tag*> wrong;
    EXPECT_EQ(t->checkTags(wrong), 0);
    EXPECT_TRUE(wrong.empty());
  }
};

TEST_F(Maintenance, PackKeepsTheLiveRowsWithTheirMemosAndRebuildsTheTags) {
  std::vector<std::string> live = liveRowsOf(t);
  ASSERT_EQ(d4pack(t), 0);
  EXPECT_EQ(rowsOf(t), live);
  expectTagsWhole();
  reopen();
  EXPECT_EQ(rowsOf(t), live);
  EXPECT_FALSE(fs::exists(xbase::ReplaceJournal::pathFor(path)));
}

TEST_F(Maintenance, MemoCompressKeepsEveryRowAndMemoAndShrinksTheMemoFile) {
  std::vector<std::string> rows = rowsOf(t);
  auto before = fs::file_size(path + ".FPT");
  ASSERT_EQ(d4memoCompress(t), 0);
  EXPECT_EQ(rowsOf(t), rows);
  EXPECT_LT(fs::file_size(path + ".FPT"), before);
  reopen();
  EXPECT_EQ(rowsOf(t), rows);
  expectTagsWhole();
}

// The new files are complete in the journal and the mark says they are
// being put in place, but the table file holds only a share of its new form:
// the next open finishes the replacement.
TEST_F(Maintenance, AReplacementCutOffIsFinishedAtTheNextOpen) {
  std::vector<std::string> live = liveRowsOf(t);
  d4close(t);
  t = nullptr;
  std::map<std::string, std::vector<unsigned char>> old;
  for (const char* ext : {".DBF", ".CDX", ".FPT"}) old[ext] = bytesOf(path + ext);
  open();
  ASSERT_EQ(d4pack(t), 0);
  d4close(t);
  std::vector<unsigned char> newDbf = bytesOf(path + ".DBF"), newCdx = bytesOf(path + ".CDX");
  newDbf[20] = 'R';
  std::vector<xbase::ReplaceJournal::Image> images = {{xbase::ReplaceJournal::indexImage, &newCdx, {}},
                                                     {xbase::ReplaceJournal::dbfImage, &newDbf, {}}};
  struct Case {
    const char* what;
    std::size_t dbfBytesCopied;
    bool isIndexCopied;
  } cases[] = {{"before any copy", 0, false}, {"index copied", 0, true}, {"table half copied", 0, true}};
  cases[2].dbfBytesCopied = newDbf.size() / 2;
  for (const Case& c : cases) {
    std::vector<unsigned char> dbf = old[".DBF"];
    std::copy(newDbf.begin(), newDbf.begin() + static_cast<std::ptrdiff_t>(c.dbfBytesCopied), dbf.begin());
    dbf[20] = 'R';
    writeBytes(path + ".DBF", dbf);
    writeBytes(path + ".CDX", c.isIndexCopied ? newCdx : old[".CDX"]);
    ASSERT_EQ(xbase::ReplaceJournal::write(xbase::ReplaceJournal::pathFor(path), images), 0);
    open();
    EXPECT_EQ(rowsOf(t), live) << c.what;
    expectTagsWhole();
    d4close(t);
    t = nullptr;
    EXPECT_FALSE(fs::exists(xbase::ReplaceJournal::pathFor(path))) << c.what;
  }
  open();
}

// A journal without the mark is what a pack stopped before it changed
// anything leaves: it is removed and the table stays as it was; so is a
// journal cut off before its closing mark.
TEST_F(Maintenance, LeftoversOfAnInterruptedPackAreRemovedAtTheNextOpen) {
  std::vector<std::string> rows = rowsOf(t);
  d4close(t);
  t = nullptr;
  std::vector<unsigned char> image(5000, 'x');
  std::vector<xbase::ReplaceJournal::Image> images = {{xbase::ReplaceJournal::dbfImage, &image, {}}};
  const std::string journal = xbase::ReplaceJournal::pathFor(path);
  ASSERT_EQ(xbase::ReplaceJournal::write(journal, images), 0);
  std::vector<unsigned char> whole = bytesOf(journal);
  for (std::size_t cut : {whole.size(), whole.size() - 1, whole.size() / 2}) {
    writeBytes(journal, std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    auto dbf = bytesOf(path + ".DBF");
    open();
    EXPECT_FALSE(fs::exists(journal)) << cut;
    EXPECT_EQ(rowsOf(t), rows) << cut;
    d4close(t);
    t = nullptr;
    EXPECT_EQ(bytesOf(path + ".DBF"), dbf) << cut;
  }
  open();
}

// Another handle opened before a pack has lost its place and finds the
// new rows from the top; one opened before a compress reads the memo of
// the record it stands on from its new block.
TEST_F(Maintenance, HandlesOpenBeforeAPackOrCompressNeverReadStalePlaces) {
  Engine other;
  Table* seen = d4open(&other.block, path.c_str());
  ASSERT_NE(seen, nullptr);
  d4tagSelect(seen, nullptr);
  ASSERT_EQ(d4top(seen), 0);
  ASSERT_EQ(d4skip(seen, 37), 0);
  const std::string key = text(seen, 1), note = text(seen, 6);
  ASSERT_FALSE(note.empty());
  ASSERT_EQ(d4memoCompress(t), 0);
  // Fill the freed blocks with other texts, so that an old block number
  // would read something else.
  ASSERT_EQ(appendPerson(t, "NEW1", "n", 0, "", std::string(3000, 'z')), 0);
  EXPECT_EQ(text(seen, 1), key);
  EXPECT_EQ(text(seen, 6), note);
  ASSERT_EQ(d4skip(seen, 0), 0);
  EXPECT_EQ(text(seen, 6), note);

  // A change not yet written when the rows moved is not written anywhere.
  assign(seen, 2, "lost");
  ASSERT_EQ(d4pack(t), 0);
  EXPECT_EQ(d4flush(seen), 3);
  EXPECT_TRUE(d4eof(seen));
  EXPECT_EQ(d4skip(seen, 1), 3);
  d4tagSelect(seen, d4tag(seen, "KEY"));
  ASSERT_EQ(d4seek(seen, key.c_str()), 0);
  EXPECT_EQ(text(seen, 6), note);
  // A new row being built when the rows moved goes in whole.
  ASSERT_EQ(d4appendStart(seen, 0), 0);
  assign(seen, 1, "NEW2");
  assign(seen, 2, "built across a pack");
  assign(seen, 6, "its note");
  ASSERT_EQ(d4pack(t), 0);
  ASSERT_EQ(d4append(seen), 0);
  EXPECT_EQ(text(seen, 2), "built across a pack");
  d4tagSelect(t, d4tag(t, "KEY"));
  ASSERT_EQ(d4seek(t, "NEW2"), 0);
  EXPECT_EQ(text(t, 6), "its note");
  d4tagSelect(seen, nullptr);
  EXPECT_EQ(rowsOf(seen), rowsOf(t));
  d4close(seen);
}

// Damage answered with the damage code, and nothing written: the reads,
// and a compress, which would otherwise drop the memo.
TEST_F(Maintenance, AMemoThatCannotBeReadAnswersTheDamageCodeAndWritesNothing) {
  d4close(t);
  t = nullptr;
  const int memoAt = 32 + 6 * 32 + 1 + 1 + 10 + 20 + 10 + 8 + 1;  // record 2's NOTE
  const int recordBytes = 1 + 10 + 20 + 10 + 8 + 1 + 10;
  const std::vector<unsigned char> dbf = bytesOf(path + ".DBF"), fpt = bytesOf(path + ".FPT");
  auto blockOfRecord2 = [&] {
    std::string digits(dbf.begin() + memoAt + recordBytes, dbf.begin() + memoAt + recordBytes + 10);
    return std::stoul(digits);
  };
  const unsigned long block = blockOfRecord2();
  struct Case {
    const char* what;
    std::string pointer;  // record 2's block number; empty: as it is
    std::size_t fptAt;
    std::vector<unsigned char> fptBytes;
  } cases[] = {
      {"block beyond the file", "  99999999", 0, {}},
      {"block in the header", "         3", 0, {}},
      {"length beyond the file", "", block * 64 + 4, {0x00, 0x10, 0x00, 0x00}},
      {"block size 0", "", 6, {0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> d = dbf, f = fpt;
    if (!c.pointer.empty()) std::copy(c.pointer.begin(), c.pointer.end(), d.begin() + memoAt + recordBytes);
    std::copy(c.fptBytes.begin(), c.fptBytes.end(), f.begin() + static_cast<std::ptrdiff_t>(c.fptAt));
    writeBytes(path + ".DBF", d);
    writeBytes(path + ".FPT", f);
    const std::vector<unsigned char> cdx = bytesOf(path + ".CDX");
    open();
    d4tagSelect(t, nullptr);
    ASSERT_EQ(d4top(t), 0);
    ASSERT_EQ(d4skip(t, 1), 0);
    engine.block.errorCode = 0;
    EXPECT_STREQ(f4memoStr(d4fieldJ(t, 6)), "") << c.what;
    EXPECT_EQ(engine.block.errorCode, xbase::eDamaged) << c.what;
    std::string note;
    EXPECT_EQ(t->fieldTextInto(5, note), xbase::eDamaged) << c.what;
    EXPECT_EQ(d4memoCompress(t), xbase::eDamaged) << c.what;
    d4close(t);
    t = nullptr;
    EXPECT_EQ(bytesOf(path + ".DBF"), d) << c.what;
    EXPECT_EQ(bytesOf(path + ".FPT"), f) << c.what;
    EXPECT_EQ(bytesOf(path + ".CDX"), cdx) << c.what;
    EXPECT_FALSE(fs::exists(xbase::ReplaceJournal::pathFor(path))) << c.what;
  }
  writeBytes(path + ".DBF", dbf);
  writeBytes(path + ".FPT", fpt);
  open();
}

// A reader that may not rebuild an index left marked as changing does not
// walk it: positioning by a tag answers the damage code; record order
// still reads, and nothing is written.
TEST_F(Maintenance, AReadOnlyHandleAnswersTheDamageCodeForAnIndexMarkedAsChanging) {
  d4close(t);
  t = nullptr;
  {
    xbase::OsFile f;
    ASSERT_TRUE(f.open((path + ".CDX").c_str()));
    ASSERT_TRUE(f.write(16, "KVOW", 4));
  }
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const char* ext : {".DBF", ".CDX", ".FPT"}) fs::permissions(path + ext, readOnly);
  std::map<std::string, std::vector<unsigned char>> before;
  for (const char* ext : {".DBF", ".CDX", ".FPT"}) before[ext] = bytesOf(path + ext);
  open();
  select("KEY");
  EXPECT_EQ(d4top(t), xbase::eDamaged);
  EXPECT_EQ(d4bottom(t), xbase::eDamaged);
  EXPECT_EQ(d4seek(t, "K105"), xbase::eDamaged);
  d4tagSelect(t, nullptr);
  ASSERT_EQ(d4top(t), 0);
  EXPECT_EQ(text(t, 1), "K100");
  d4tagSelect(t, d4tag(t, "NAME"));
  EXPECT_EQ(d4skip(t, 1), xbase::eDamaged);
  d4close(t);
  t = nullptr;
  for (const char* ext : {".DBF", ".CDX", ".FPT"}) {
    EXPECT_EQ(bytesOf(path + ext), before[ext]) << ext;
    fs::permissions(path + ext, fs::perms::owner_all);
  }
  // A handle that may write rebuilds it.
  open();
  select("KEY");
  EXPECT_EQ(walk(t).size(), 40u);
  expectTagsWhole();
}

// An index that another program left behind while it added rows: the
// check names every tag that misses them; a re-index mends them.
TEST_F(Maintenance, TheTagCheckNamesTagsThatDoNotMatchTheRows) {
  expectTagsWhole();
  d4close(t);
  t = nullptr;
  const std::vector<unsigned char> olderIndex = bytesOf(path + ".CDX");
  open();
  ASSERT_EQ(appendPerson(t, "K900", "late"), 0);
  d4close(t);
  writeBytes(path + ".CDX", olderIndex);
  const std::vector<unsigned char> dbf = bytesOf(path + ".DBF");
  open();
  std::vector<xbase::Tag*> wrong;
  EXPECT_EQ(t->checkTags(wrong), xbase::eDamaged);
  EXPECT_EQ(bytesOf(path + ".CDX"), olderIndex) << "the check writes nothing";
  EXPECT_EQ(bytesOf(path + ".DBF"), dbf);
  std::vector<std::string> names;
  for (xbase::Tag* tag : wrong) names.push_back(tag->name);
  EXPECT_EQ(names, (std::vector<std::string> {"KEY", "NAME", "BORN"}));
  xbase::Tag* listed[4] = {};
  EXPECT_EQ(d4checkTags(t, listed, 2), 3);
  EXPECT_EQ(listed[0], wrong[0]);
  EXPECT_EQ(listed[1], wrong[1]);
  EXPECT_EQ(listed[2], nullptr);
  ASSERT_EQ(t->reindex(), 0);
  expectTagsWhole();
  EXPECT_EQ(d4checkTags(t, nullptr, 0), 0);
}

bool hasFixtures() { return fs::exists(fixturePath("Foxpro2.dbf")); }

#define SKIP_WITHOUT_FIXTURES() \
  if (!hasFixtures()) GTEST_SKIP() << "fixtures folder " << fixturePath("") << " is absent"

TEST(ForeignMaintenance, TheTagCheckFindsAStaleFoxProIndex) {
  SKIP_WITHOUT_FIXTURES();
  Engine engine;
  Table* t = d4open(&engine.block, fixturePath("issue115").c_str());
  ASSERT_NE(t, nullptr);
  std::vector<xbase::Tag*> wrong;
  EXPECT_EQ(t->checkTags(wrong), xbase::eDamaged);
  EXPECT_EQ(wrong.size(), 2u);
  d4close(t);
}

// The general field of a FoxPro table reads as the bytes of its memo
// block, and a compress carries it, and every other memo, across.
TEST(ForeignMaintenance, AGeneralFieldReadsAsItsMemoAndSurvivesACompress) {
  SKIP_WITHOUT_FIXTURES();
  TempFolder folder;
  for (const char* ext : {".dbf", ".fpt"}) fs::copy_file(fixturePath("Foxpro2") + ext, folder.path("FOX") + ext);
  const std::string path = folder.path("FOX");
  for (const char* ext : {".dbf", ".fpt"}) fs::permissions(path + ext, fs::perms::owner_all);
  xbase::MemoFile memo;
  ASSERT_TRUE(memo.open((path + ".fpt").c_str()));
  Engine engine;
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  const int general = d4fieldNumber(t, "GENERAL") - 1;
  ASSERT_EQ(t->fieldInfo(general).type, 'G');
  ASSERT_EQ(d4top(t), 0);
  std::string stored;
  ASSERT_EQ(memo.read(459, stored), 0);
  memo.close();
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(t->fieldText(general), stored);
  std::vector<std::string> rows = rowsOf(t);
  ASSERT_EQ(d4memoCompress(t), 0);
  EXPECT_EQ(rowsOf(t), rows);
  d4close(t);
  t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(rowsOf(t), rows);
  d4close(t);
}

}  // namespace
