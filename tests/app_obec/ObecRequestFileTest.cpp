/*
 * Checks at byte level how request lines get into one shared file: repeats, the remains of a
 * broken write, a file held by someone else, and two processes writing together. Each test has its
 * own temporary folder and reads the file in binary mode, so line ends and lengths count too.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/comms/ObecRequestFile.h"
#include "app/comms/formats/ObecFiles.h"
#include "tests/app_obec/RequestWriterChild.h"
#include "tests/harness/TempFolder.h"

namespace {

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(ObecRequestFile, RepeatedRequestsLeaveOneLineAndMatchTheGoldenFile) {
  kvo::test::TempFolder folder;
  const std::string path = folder.file("123400.001");
  ASSERT_TRUE(obecfile::createRequestFile(path));
  using kvo::comms::obecRequestLine;
  EXPECT_TRUE(obecfile::writeRequestLine(path, obecRequestLine("1234567890", "AB"), 0));
  EXPECT_TRUE(obecfile::writeRequestLine(path, obecRequestLine("987654321", ""), 0));
  EXPECT_TRUE(obecfile::writeRequestLine(path, obecRequestLine("1234567890", "AB"), 0));
  // Eleven digits and three letters are too long for their columns, yet the size check below needs
  // this line to be as long as the others.
  EXPECT_TRUE(obecfile::writeRequestLine(path, obecRequestLine("12345678901", "XYZ"), 0));
  EXPECT_EQ(readBytes(path), readBytes(std::string(KVO_OBEC_DATA) + "\\requests.txt"));
  // The start-up pass appends without looking.
  EXPECT_TRUE(obecfile::writeRequestLine(path, obecRequestLine("1234567890", "AB"), 1));
  // Three different lines from the four calls above, plus the one repeat appended unlooked.
  EXPECT_EQ(readBytes(path).size(), 4 * kvo::comms::kObecRequestLength);
}

TEST(ObecRequestFile, APieceOfABrokenWriteIsWrittenOver) {
  kvo::test::TempFolder folder;
  const std::string path = folder.file("123400.002");
  const std::string first = kvo::comms::obecRequestLine("1111111111", "AA");
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
  // writer opens the file.
  std::ofstream(path, std::ios::binary) << first << "OBEC0122";
  const std::string second = kvo::comms::obecRequestLine("2222222222", "");
  EXPECT_TRUE(obecfile::writeRequestLine(path, second, 0));
  EXPECT_EQ(readBytes(path), first + second);
}

TEST(ObecRequestFile, AFileHeldByAnotherWriterIsWaitedForThenGivenUp) {
  kvo::test::TempFolder folder;
  const std::string path = folder.file("123400.003");
  ASSERT_TRUE(obecfile::createRequestFile(path));
  // Sharing for reading only keeps others from opening the file to write while this handle lives.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(obecfile::writeRequestLine(path, kvo::comms::obecRequestLine("1111111111", "AA"), 0));
  CloseHandle(held);
  EXPECT_TRUE(obecfile::writeRequestLine(path, kvo::comms::obecRequestLine("1111111111", "AA"), 0));
  // One length, not two: the refused attempt left nothing behind.
  EXPECT_EQ(readBytes(path).size(), kvo::comms::kObecRequestLength);
}

TEST(ObecRequestFile, TwoWorkstationsWritingAtOnceLeaveEveryLineWhole) {
  kvo::test::TempFolder folder;
  const std::string path = folder.file("123400.004");
  ASSERT_TRUE(obecfile::createRequestFile(path));
  constexpr int kCount = 60;
  ASSERT_TRUE(runTwoRequestWriters(path, kCount));
  const std::string bytes = readBytes(path);
  // 2 * 60 = 120 lines. The children also repeat earlier lines, and those repeats must add
  // nothing.
  ASSERT_EQ(bytes.size(), 2 * kCount * kvo::comms::kObecRequestLength);
  std::set<std::string> expected, seen;
  for (int child = 0; child < 2; ++child)
    for (int n = 0; n < kCount; ++n) expected.insert(childRequestLine(child, n));
  for (std::size_t at = 0; at < bytes.size(); at += kvo::comms::kObecRequestLength)
    seen.insert(bytes.substr(at, kvo::comms::kObecRequestLength));
  // Sets are compared because the two writers may interleave in any order; with the size checked
  // above, an equal set also rules out a doubled line.
  EXPECT_EQ(seen, expected);
}
