/*
 * Tests File directly, without a channel: packed data is written and read back in various block
 * sizes, damaged and LZ-compressed input is read, and closed or wrongly opened files are checked
 * to move nothing. Most of the work runs through writeThenRead, which writes in pieces, closes,
 * and reads with readAll until the file stays empty. The sample data is chosen to strike the
 * packing at its edges.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/services/File.h"
#include "tests/framework_services/ChannelListener.h"
#include "tests/framework_services/TempFolder.h"

namespace {

std::string fixture(const char* name) { return std::string(KVO_STREAM_DATA) + "/" + name; }

// A block may end in a cut group and deliver nothing yet; the end of the
// file shows as reads that keep delivering nothing.
std::string readAll(File& f, int block) {
  std::string all;
  String buffer;
  // Counts empty reads in a row; data sets it back to 0. A packed group such as FD 03 'x' 'y' has
  // four bytes, so with a block of 1 three reads can come back empty before the fourth delivers,
  // and a limit below four would stop too early.
  for (int empty = 0; empty < 4;) {
    int n = f.read(buffer, block);
    empty = n > 0 ? 0 : empty + 1;
    if (n <= 0) continue;
    const char* p = buffer;
    all.append(p, static_cast<std::size_t>(n));
  }
  return all;
}

std::string writeThenRead(const std::string& path, CompressionType written, CompressionType read,
                          const std::string& data, int block) {
  File out(String(path.c_str()), String("w"), 200, written);
  EXPECT_EQ(out.open(0), 1);
  // Pieces of 150 cut the sample's run of 600 spaces, bytes 6 to 605, at 150, 300, 450 and 600, so
  // a run is also split between writes.
  for (std::size_t at = 0; at < data.size(); at += 150) {
    std::string piece = data.substr(at, 150);
    EXPECT_EQ(out.write(piece.data(), static_cast<int>(piece.size())), static_cast<int>(piece.size()));
  }
  out.close();
  File in(String(path.c_str()), String("r"), 200, read);
  EXPECT_EQ(in.open(0), 1);
  return readAll(in, block);
}

std::string packedSample() {
  // Combines a long run, the marker byte FD as ordinary data, a repeated pair of characters and
  // zero bytes, 701 bytes in total.
  std::string s = "HEADER" + std::string(600, ' ') + "\xFD\xFD" + "trailer";
  for (int i = 0; i < 40; ++i) s += "ab";
  s += std::string(3, '\0') + "end";
  return s;
}

}  // namespace

TEST(FileTest, PackedFilesRoundTripInBlocksThatSplitGroups) {
  TempFolder dir;
  std::string data = packedSample();
  for (CompressionType type : {compressNone, compressRunLength, compressRunLengthShifted}) {
    for (int block : {1, 3, 7, 200}) {
      EXPECT_EQ(writeThenRead(dir.file("p.dat"), type, type, data, block), data) << type << " " << block;
    }
  }
  writeThenRead(dir.file("p.dat"), compressRunLength, compressRunLength, data, 200);
  // Equal data after a round trip would also come from a file that was not packed at all; this
  // requires fewer than 350 bytes on disk for the 701.
  EXPECT_LT(TempFolder::contents(dir.file("p.dat")).size(), data.size() / 2);
}

TEST(FileTest, ShiftedFileReadAsPlainPackingIsNotTheData) {
  TempFolder dir;
  std::string data = packedSample();
  EXPECT_NE(writeThenRead(dir.file("s.dat"), compressRunLengthShifted, compressRunLength, data, 200), data);
}

TEST(FileTest, DamagedPackedFileReadsWithoutLosingOrInventingBytes) {
  TempFolder dir;
  // A group with a zero count, a valid group, and a group cut by the end.
  std::string damaged = std::string("A\xFD\x00Z", 4) + "\xFD\x03xy" + "B\xFD\x09 ";
  TempFolder::store(dir.file("d.dat"), damaged);
  File in(String(dir.file("d.dat").c_str()), String("r"), 200, compressRunLength);
  ASSERT_EQ(in.open(0), 1);
  EXPECT_EQ(readAll(in, 2), std::string("A\xFD\x00Z", 4) + "xyxyxy" + "B\xFD\x09 ");
}

TEST(FileTest, LzCompressedAndPlainFilesReadTheSame) {
  std::string plain = TempFolder::contents(fixture("lzdata.txt"));
  ASSERT_GT(plain.size(), 1000u) << "fixture missing: " << fixture("lzdata.txt");
  // Makes sure that the packed fixture really differs from the plain one; otherwise the loop would
  // read two plain files and prove nothing about unpacking.
  ASSERT_NE(TempFolder::contents(fixture("lzdata.txt_")), plain);
  for (const char* name : {"lzdata.txt_", "lzdata.txt"}) {
    File f(String(fixture(name).c_str()), String("r"), 200, compressLz);
    ASSERT_EQ(f.open(0), 1) << name;
    EXPECT_EQ(readAll(f, 200), plain) << name;
    f.close();
    EXPECT_FALSE(f.isOpen());
    // Reopening after close works: the handles were released once each.
    ASSERT_EQ(f.open(0), 1) << name;
    EXPECT_EQ(readAll(f, 4096), plain) << name;
  }
}

TEST(FileTest, ClosedOrWrongModeStreamsMoveNothing) {
  TempFolder dir;
  File missing(String(dir.file("none.dat").c_str()), String("r"), 200, compressNone);
  EXPECT_EQ(missing.open(0), 0);
  String buffer;
  EXPECT_EQ(missing.read(buffer, 10), 0);
  EXPECT_EQ(missing.write("x", 1), 0);

  File out(String(dir.file("w.dat").c_str()), String("w"), 200, compressNone);
  ASSERT_EQ(out.open(0), 1);
  EXPECT_EQ(out.read(buffer, 10), 0);
  EXPECT_EQ(out.write("abc", 3), 3);
  out.close();
  File in(String(dir.file("w.dat").c_str()), String("r"), 200, compressNone);
  ASSERT_EQ(in.open(0), 1);
  EXPECT_EQ(in.write("x", 1), 0);
  EXPECT_EQ(readAll(in, 10), "abc");
}

TEST(FileTest, PollRaisesReadThenWriteByMode) {
  TempFolder dir;
  struct Case {
    const char* mode;
    std::vector<int> events;
  };
  const std::vector<Case> cases = {
      {"r", {evCommRead}}, {"w", {evCommWrite}}, {"rw", {evCommRead, evCommWrite}}};
  for (const Case& c : cases) {
    TempFolder::store(dir.file("m.dat"), "x");
    File f(String(dir.file("m.dat").c_str()), String(c.mode), 120, compressNone);
    ChannelListener l;
    l.listenTo(f);
    // The test makes no open() call; the mode string alone decides which events come, with read
    // before write for "rw". Each event carries the block size, here 120.
    f.poll();
    EXPECT_EQ(l.kinds, c.events) << c.mode;
    for (long v : l.values) EXPECT_EQ(v, 120);
  }
}
