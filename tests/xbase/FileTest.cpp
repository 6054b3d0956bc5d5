/*
 * Opens tables made by other programs, tables damaged on purpose and read-only tables, and checks
 * what the engine answers. The damage tests build a table of 300 records, close it, patch bytes of
 * its files at offsets taken from the DBF, CDX and FPT layouts, and open it again. Damage has to
 * come back as a negative code or a null table, without a crash, an endless walk or a growing
 * file. Patching is done while the table is closed, so the next open meets the changed bytes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/xbase/MemoFile.h"
#include "tests/xbase/TestTable.h"

using xbase::Table;

namespace {

// One file stands for the whole folder: if it is there, the tests expect the other fixtures too.
bool hasFixtures() { return std::filesystem::exists(fixturePath("Foxpro2.dbf")); }

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself.
#define SKIP_WITHOUT_FIXTURES() \
  if (!hasFixtures()) GTEST_SKIP() << "fixtures folder " << fixturePath("") << " is absent"

TEST(ForeignFiles, ReadsAFoxProTableWithMemos) {
  SKIP_WITHOUT_FIXTURES();
  Engine engine;
  Table* t = d4open(&engine.block, fixturePath("Foxpro2").c_str());
  ASSERT_NE(t, nullptr) << engine.block.errorCode;
  EXPECT_EQ(d4numFields(t), 8);
  ASSERT_EQ(d4top(t), 0);
  int rows = 0;
  // Starts from 0 because d4top has already found the first record, which is counted before the
  // first skip.
  for (int rc = 0; rc == 0; rc = d4skip(t, 1)) {
    ++rows;
    EXPECT_FALSE(text(t, 1).empty());
    EXPECT_EQ(f4type(d4fieldJ(t, 4)), 'M');
    EXPECT_FALSE(text(t, 4).empty());
  }
  EXPECT_EQ(rows, 3);
  EXPECT_TRUE(d4eof(t));
}

TEST(ForeignFiles, ReadsEveryFixtureTableToTheEnd) {
  SKIP_WITHOUT_FIXTURES();
  struct Case {
    const char* name;
    int rows;
  } cases[] = {{"pr90", 5}, {"91", 0}, {"1", 41743}, {"visual_fox_pro6", 0}, {"issue115", 9}};
  for (const Case& c : cases) {
    Engine engine;
    Table* t = d4open(&engine.block, fixturePath(c.name).c_str());
    ASSERT_NE(t, nullptr) << c.name << " " << engine.block.errorCode;
    // Without a tag the walk follows record order, so the count does not depend on the state of an
    // index.
    d4tagSelect(t, nullptr);
    int rows = 0;
    for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
      ++rows;
      // The texts are not compared; reading each field shows that the walk survives its content.
      for (int j = 1; j <= d4numFields(t); ++j) f4memoStr(d4fieldJ(t, j));
    }
    EXPECT_EQ(rows, c.rows) << c.name;
  }
}

TEST(ForeignFiles, ReadsTheTagsOfAFoxProCompoundIndex) {
  SKIP_WITHOUT_FIXTURES();
  Engine engine;
  Table* t = d4open(&engine.block, fixturePath("issue115").c_str());
  ASSERT_NE(t, nullptr);
  ASSERT_NE(d4tag(t, "COD"), nullptr);
  ASSERT_NE(d4tag(t, "DENUMIRE"), nullptr);
  EXPECT_EQ(d4tag(t, "COD")->filter, ".NOT.DELETED()");
  // The index is stale: it holds one key per tag, and the engine reads it as it is.
  d4tagSelect(t, d4tag(t, "DENUMIRE"));
  ASSERT_EQ(d4seek(t, "AGENTUL"), 0);
  EXPECT_EQ(d4recNo(t), 1);
  d4tagSelect(t, d4tag(t, "COD"));
  EXPECT_EQ(walk(t).size(), 1u);
}

// Writes bytes at an offset of a file.
void patch(const std::string& file, std::uint64_t offset, std::vector<unsigned char> bytes) {
  // A failed assertion here ends this function but not the test that called it.
  xbase::OsFile f;
  ASSERT_TRUE(f.open(file.c_str()));
  ASSERT_TRUE(f.write(offset, bytes.data(), bytes.size()));
}

// Every test starts from its own folder with the keys K0 to K299 in records 1 to 300, each with a
// memo, and with the table closed so that its files can be patched.
class DamagedFiles : public ::testing::Test {
 protected:
  TempFolder folder;
  Engine engine;
  std::string path = folder.path("PEOPLE");

  void SetUp() override {
    ASSERT_EQ(createPeople(path), 0);
    Table* t = d4open(&engine.block, path.c_str());
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(appendPerson(t, "K" + std::to_string(i), "x", i, "", "memo"), 0);
    d4close(t);
  }
  Table* open() { return d4open(&engine.block, path.c_str()); }
  std::uintmax_t dbfSize() { return std::filesystem::file_size(path + ".DBF"); }
  // Offsets of the tag headers in the compound index.
  std::vector<std::uint32_t> tagHeaders() {
    // Stays empty when the table cannot be opened, which is why the callers first assert that
    // there are three tags.
    std::vector<std::uint32_t> headers;
    Table* t = open();
    if (!t) return headers;
    for (auto* tag = d4tagDefault(t); tag; tag = d4tagNext(t, tag)) headers.push_back(tag->header);
    d4close(t);
    return headers;
  }
};

TEST_F(DamagedFiles, RefusesBrokenTableHeaders) {
  // The field descriptions start at byte 32 and take 32 bytes each, with the width at byte 16 of
  // each. The fourth field's width is therefore at 32 + 3 * 32 + 16 = 144. A header length of 65
  // is 32 + 32 + 1, the end mark included, and so has room for one field.
  struct Case {
    const char* what;
    std::uint64_t offset;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"foreign signature", 0, {0x77}},
      {"record count beyond the file", 4, {0xFF, 0xFF, 0x00, 0x00}},
      {"header longer than the file", 8, {0xFF, 0xFF}},
      {"header with room for one field of six", 8, {65, 0}},
      {"record length not the fields' sum", 10, {0x09, 0x00}},
      {"field of width zero", 32 + 16, {0x00}},
      {"date field of the wrong width", 32 + 3 * 32 + 16, {0x05}},
  };
  for (const Case& c : cases) {
    // The old bytes are put back after each case, so that every refusal comes from one damage
    // alone; the last open shows that the table is whole again.
    std::vector<unsigned char> saved(c.bytes.size());
    {
      xbase::OsFile f;
      ASSERT_TRUE(f.open((path + ".DBF").c_str()));
      f.read(c.offset, saved.data(), saved.size());
    }
    patch(path + ".DBF", c.offset, c.bytes);
    EXPECT_EQ(open(), nullptr) << c.what;
    EXPECT_LT(engine.block.errorCode, 0) << c.what;
    patch(path + ".DBF", c.offset, saved);
  }
  EXPECT_NE(open(), nullptr);
}

TEST_F(DamagedFiles, RefusesAShortFile) {
  // Even the fixed part of a table header takes 32 bytes.
  std::filesystem::resize_file(path + ".DBF", 20);
  EXPECT_EQ(open(), nullptr);
}

TEST_F(DamagedFiles, AnswersADamagedIndexWithoutCrashingOrWriting) {
  auto size = std::filesystem::file_size(path + ".CDX");
  // The tag's root pointing outside the file, then inside a header.
  for (std::uint32_t root : {0x7FFFFE00u, 0x00000200u, 0x00000401u}) {
    Table* t = open();
    ASSERT_NE(t, nullptr);
    std::uint32_t header = d4tag(t, "KEY")->header;
    d4close(t);
    // The root is the first field of a tag header, low byte first.
    patch(path + ".CDX", header,
          {static_cast<unsigned char>(root), static_cast<unsigned char>(root >> 8),
           static_cast<unsigned char>(root >> 16), static_cast<unsigned char>(root >> 24),
           // change counter, so a reader reloads the tag
           });
    // The first byte differs in each round (0xFF, 1, 2), so the counter never repeats the value of
    // the round before.
    patch(path + ".CDX", 8, {static_cast<unsigned char>(root >> 9), 1, 2, 3});
    t = open();
    ASSERT_NE(t, nullptr);
    d4tagSelect(t, d4tag(t, "KEY"));
    EXPECT_LT(d4top(t), 0);
    EXPECT_LT(d4seek(t, "K1"), 0);
    d4close(t);
    // Compares the size, which would show nodes added by an attempt at repair.
    EXPECT_EQ(std::filesystem::file_size(path + ".CDX"), size);
  }
}

TEST_F(DamagedFiles, NodesOfGarbageAreAnsweredWithoutCrashingOrWriting) {
  auto size = std::filesystem::file_size(path + ".CDX");
  std::vector<std::uint32_t> headers = tagHeaders();
  ASSERT_EQ(headers.size(), 3u);
  // Bit 2 of a node's first byte marks a leaf, so 0xFF and 0x03 pose as leaves, 0x00 and 0x41 as
  // interior nodes.
  for (unsigned char fill : {0x00, 0xFF, 0x41, 0x03}) {
    // Every node but the tag headers and the tag directory.
    for (std::uint64_t at = 1536; at < size; at += 512) {
      bool isHeader = false;
      for (std::uint32_t h : headers) isHeader = isHeader || (at >= h && at < h + 1024u);
      if (!isHeader) patch(path + ".CDX", at, std::vector<unsigned char>(512, fill));
    }
    patch(path + ".CDX", 8, {fill, 9, 9, 9});
    Table* t = open();
    ASSERT_NE(t, nullptr);
    for (auto* tag = d4tagDefault(t); tag; tag = d4tagNext(t, tag)) {
      d4tagSelect(t, tag);
      // Garbage may link nodes in a ring, so the walk is bounded. Its results are not checked,
      // since any answer will do as long as the calls return.
      for (int rc = d4top(t), n = 0; rc == 0 && n < 1000; rc = d4skip(t, 1), ++n) {
      }
      d4seek(t, "K5");
      d4bottom(t);
      d4skip(t, -3);
    }
    d4close(t);
  }
  EXPECT_EQ(std::filesystem::file_size(path + ".CDX"), size);
}

TEST_F(DamagedFiles, AnIndexLeftHalfWrittenIsRebuiltAtTheNextAccess) {
  auto size = std::filesystem::file_size(path + ".CDX");
  std::vector<std::uint32_t> headers = tagHeaders();
  ASSERT_EQ(headers.size(), 3u);
  // Lose the last node of every tag and leave the mark of a write in progress.
  for (std::uint32_t h : headers) patch(path + ".CDX", h + 1024, std::vector<unsigned char>(512, 0));
  patch(path + ".CDX", 16, {'K', 'V', 'O', 'W'});
  Table* t = open();
  ASSERT_NE(t, nullptr);
  for (auto* tag = d4tagDefault(t); tag; tag = d4tagNext(t, tag)) {
    d4tagSelect(t, tag);
    EXPECT_EQ(walk(t).size(), 300u) << tag->name;
  }
  d4close(t);
  // The rebuild may add at most eight nodes of 512 bytes, so it cannot simply append a second copy
  // of large tags.
  EXPECT_LE(std::filesystem::file_size(path + ".CDX"), size + 4096);
}

// A chain of leaves that loops back (to the leaf itself, or from the second
// leaf to the first) ends the walk as damage instead of going round for
// ever; re-indexing rebuilds the tag.
TEST_F(DamagedFiles, ALeafChainThatLoopsEndsTheWalkAndReindexRepairsIt) {
  const std::string cdx = path + ".CDX";
  // The intact index is kept in memory: the leaves are located in this copy, and each case starts
  // by writing it back.
  std::vector<unsigned char> original(std::filesystem::file_size(cdx));
  std::uint32_t header = 0;
  {
    Table* t = open();
    ASSERT_NE(t, nullptr);
    header = d4tag(t, "KEY")->header;
    d4close(t);
  }
  xbase::OsFile f;
  ASSERT_TRUE(f.open(cdx.c_str()));
  ASSERT_EQ(f.read(0, original.data(), original.size()), static_cast<long long>(original.size()));
  f.close();
  auto le32 = [&](std::size_t at) {
    // Low byte first. The top byte is widened before the shift, because shifting it as an int
    // could overflow the sign.
    return original[at] | (original[at + 1] << 8) | (original[at + 2] << 16) | (std::uint32_t {original[at + 3]} << 24);
  };
  auto bytesOf = [](std::uint32_t v) {
    return std::vector<unsigned char> {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                       static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  };
  // The leftmost leaf: down the first child of each interior node.
  std::uint32_t node = le32(header);
  std::size_t keyLength = original[header + 12] | (original[header + 13] << 8);
  // Follows first children until a node has the leaf bit set.
  while ((original[node] & 2) == 0) {
    // An interior entry holds the key, a record number of four bytes and the child's offset, high
    // byte first unlike the node header. With a key of 10 bytes the first child's offset is at
    // node + 12 + 10 + 4 = node + 26.
    std::size_t child = node + 12 + keyLength + 4;
    node = (std::uint32_t {original[child]} << 24) | (original[child + 1] << 16) | (original[child + 2] << 8) |
           original[child + 3];
  }
  std::uint32_t first = node, second = le32(first + 8);
  // Bytes 8 to 11 of a leaf name its right neighbour, and all ones mean none. The second case
  // needs two leaves, so the table must be large enough to fill more than one.
  ASSERT_NE(second, 0xFFFFFFFFu);
  struct Case {
    const char* what;
    std::uint32_t leaf;
    std::uint32_t right;
  } cases[] = {{"first leaf to itself", first, first}, {"second leaf back to the first", second, first}};
  for (const Case& c : cases) {
    // The case before ended with a rebuilt index, so the old offsets hold again only after this.
    patch(cdx, 0, original);
    patch(cdx, c.leaf + 8, bytesOf(c.right));
    Table* t = open();
    ASSERT_NE(t, nullptr);
    d4tagSelect(t, d4tag(t, "KEY"));
    int n = 0, rc = d4top(t);
    // The limit of 1000 turns an unnoticed loop into a failed check instead of a test that hangs.
    for (; rc == 0 && n < 1000; rc = d4skip(t, 1)) ++n;
    EXPECT_LT(rc, 0) << c.what;
    // More than 300 would mean that some record was handed out twice before the loop was noticed.
    EXPECT_LE(n, 300) << c.what;
    // Repairs the tag through the handle that has just met the damage, without opening the table
    // again.
    ASSERT_EQ(t->reindex(), 0) << c.what;
    EXPECT_EQ(walk(t).size(), 300u) << c.what;
    d4close(t);
  }
}

// The first record's memo pointer, patched; block 9 holds another row's
// memo, which a pointer read loosely would give.
TEST_F(DamagedFiles, AMemoPointerThatIsNoBlockOfTheMemoFileIsDamage) {
  // Each text fills the ten bytes exactly. "4294967305" is 2^32 + 9, so cutting it to 32 bits
  // would give block 9; "  9x      " would give 9 if reading stopped at the letter.
  struct Case {
    const char* what;
    const char* pointer;  // the field's ten bytes
  } cases[] = {
      {"beyond the end", "  99999999"},
      {"inside the header", "         1"},
      {"negative", "        -9"},
      {"letters inside", "  9x      "},
      {"digits apart", "   9  9   "},
      {"beyond 32 bits", "4294967305"},
  };
  // The header takes 32 + 6 * 32 + 1 = 225 bytes. The first record then has a deletion mark of 1
  // byte and five fields of 10, 20, 10, 8 and 1, which puts the memo pointer at byte 275.
  const std::uint64_t at = 32 + 6 * 32 + 1 + 1 + 10 + 20 + 10 + 8 + 1;
  for (const Case& c : cases) {
    patch(path + ".DBF", at, std::vector<unsigned char>(c.pointer, c.pointer + 10));
    Table* t = open();
    ASSERT_NE(t, nullptr) << c.what;
    ASSERT_EQ(d4top(t), 0) << c.what;
    // Starts with a text so that the check below shows it was emptied and not just left alone.
    std::string note = "unread";
    // Fields count from 0 here and from 1 in text(), so 5 and 6 name the same memo field.
    EXPECT_EQ(t->fieldTextInto(5, note), xbase::eDamaged) << c.what;
    EXPECT_EQ(note, "") << c.what;
    EXPECT_EQ(text(t, 6), "") << c.what;
    d4close(t);
  }
}

TEST(MemoFile, ALengthBeyondTheFileIsDamage) {
  TempFolder folder;
  std::string path = folder.path("M.FPT");
  ASSERT_EQ(xbase::MemoFile::create(path.c_str(), false), 0);
  xbase::MemoFile memo;
  ASSERT_TRUE(memo.open(path.c_str()));
  std::uint32_t block = 0;
  ASSERT_EQ(memo.append("hello", block), 0);
  std::string text;
  ASSERT_EQ(memo.read(block, text), 0);
  EXPECT_EQ(text, "hello");
  // Blocks are 64 bytes, and the length is at byte 4 of a memo's first block, high byte first. It
  // becomes 0x7FFFFFFF, about 2 GB, in a file that holds one short memo.
  patch(path, static_cast<std::uint64_t>(block) * 64 + 4, {0x7F, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(memo.read(block, text), xbase::eDamaged);
  // The largest block number times 64 does not fit 32 bits; a wrapped offset could land inside the
  // file.
  EXPECT_EQ(memo.read(0xFFFFFFFFu, text), xbase::eDamaged);
}

}  // namespace

namespace {

TEST(ReadOnlyFiles, AreReadAndNeverWritten) {
  TempFolder folder;
  Engine engine;
  std::string path = folder.path("PEOPLE");
  ASSERT_EQ(createPeople(path), 0);
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(appendPerson(t, "K1", "One", 0, "", "memo"), 0);
  d4close(t);
  namespace fs = std::filesystem;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  // Done after the table is filled and closed, since creating and appending need write access.
  for (const char* ext : {".DBF", ".CDX", ".FPT"}) fs::permissions(path + ext, readOnly);
  auto before = fs::file_size(path + ".DBF") + fs::file_size(path + ".CDX") + fs::file_size(path + ".FPT");
  t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  d4tagSelect(t, d4tag(t, "KEY"));
  ASSERT_EQ(d4seek(t, "K1"), 0);
  EXPECT_EQ(text(t, 6), "memo");
  // Assigning changes the record in memory; the refusal is expected when d4flush tries to write
  // it.
  assign(t, 2, "Changed");
  EXPECT_LT(d4flush(t), 0);
  EXPECT_LT(appendPerson(t, "K2", "Two"), 0);
  d4close(t);
  EXPECT_EQ(fs::file_size(path + ".DBF") + fs::file_size(path + ".CDX") + fs::file_size(path + ".FPT"), before);
  // Opened afresh so that the name comes from the file and not from the changed record in memory.
  t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(d4top(t), 0);
  EXPECT_EQ(text(t, 2), "One");
  d4close(t);
  // Windows does not delete read-only files, so write access is given back before the folder is
  // cleared.
  for (const char* ext : {".DBF", ".CDX", ".FPT"}) fs::permissions(path + ext, fs::perms::owner_all);
}

}  // namespace
