/*
 * Checks RunLength, which packs repeated two-byte words into groups of four bytes: the marker
 * 0xFD, a count and the word. pack works on a whole buffer at once, while unpack takes data block
 * by block and carries an incomplete group over to the next call on the same object. After the
 * last block, flush hands out what is still carried. The tests cover exact packed bytes, round
 * trips, blocks cut at awkward places and damaged input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "framework/services/RunLength.h"

namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// One RunLength serves all blocks because it holds the split groups. Eight packed bytes with block
// 3 are fed as 3, 3 and 2. The block size must not be 0, or the loop would not move on.
std::string unpackAll(const std::string& packed, bool shifted, std::size_t block) {
  RunLength r;
  std::string out;
  for (std::size_t at = 0; at < packed.size(); at += block) {
    std::size_t n = std::min(block, packed.size() - at);
    r.unpack(packed.data() + at, n, shifted, out);
  }
  r.flush(out);
  return out;
}

// Mixes long blanks, markers, repeated words and noise. The same seed gives the same data, and the
// result may be longer than n because the last piece is not cut.
std::string sample(std::uint32_t seed, std::size_t n) {
  std::mt19937 gen(seed);
  std::string s;
  while (s.size() < n) {
    int kind = static_cast<int>(gen() % 4);
    if (kind == 0) s.append(gen() % 700, ' ');
    if (kind == 1) s += static_cast<char>(0xFD);
    if (kind == 2) {
      char a = static_cast<char>(gen()), b = static_cast<char>(gen());
      for (unsigned k = gen() % 9; k > 0; --k) { s += a; s += b; }
    }
    if (kind == 3) for (unsigned k = gen() % 20; k > 0; --k) s += static_cast<char>(gen());
  }
  return s;
}

}  // namespace

TEST(RunLengthTest, SixHundredBlanksMakeTwoGroups) {
  // 600 blanks are 300 words; a group holds at most 252, which leaves 48 for the second.
  std::string blanks(600, ' ');
  std::string packed = RunLength::pack(blanks.data(), blanks.size(), false);
  EXPECT_EQ(packed, bytes({0xFD, 252, ' ', ' ', 0xFD, 48, ' ', ' '}));
  EXPECT_EQ(unpackAll(packed, false, packed.size()), blanks);
}

TEST(RunLengthTest, MarkerByteIsDoubledAndReadBackOnce) {
  std::string data = bytes({'A', 0xFD, 'B'});
  std::string packed = RunLength::pack(data.data(), data.size(), false);
  EXPECT_EQ(packed, bytes({'A', 0xFD, 0xFD, 'B'}));
  EXPECT_EQ(unpackAll(packed, false, 100), data);
}

// "abcab" splits into ab, ca and b, with no word repeated. "xyxyx" is xy twice plus an odd x,
// which follows the group unpacked.
TEST(RunLengthTest, SingleWordsAndOddTailsStayPlain) {
  EXPECT_EQ(RunLength::pack("abcab", 5, false), "abcab");
  EXPECT_EQ(RunLength::pack("xyxyx", 5, false), bytes({0xFD, 2, 'x', 'y', 'x'}));
  // A word whose high byte is the marker is still one group.
  std::string w = bytes({'q', 0xFD, 'q', 0xFD});
  std::string packed = RunLength::pack(w.data(), w.size(), false);
  EXPECT_EQ(packed, bytes({0xFD, 2, 'q', 0xFD}));
  EXPECT_EQ(unpackAll(packed, false, 100), w);
}

TEST(RunLengthTest, GroupSplitAcrossReadsAtEveryPosition) {
  std::string data = "head" + std::string(40, '-') + bytes({0xFD}) + "tail" + std::string(9, '=');
  std::string packed = RunLength::pack(data.data(), data.size(), false);
  // No flush here: after the second call nothing may be carried, wherever the cut falls.
  for (std::size_t cut = 1; cut < packed.size(); ++cut) {
    RunLength r;
    std::string out;
    r.unpack(packed.data(), cut, false, out);
    r.unpack(packed.data() + cut, packed.size() - cut, false, out);
    EXPECT_TRUE(r.pCarried().empty()) << cut;
    EXPECT_EQ(out, data) << "cut at " << cut;
  }
}

TEST(RunLengthTest, RoundTripsPlainAndShiftedInAnyBlockSize) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    std::string data = sample(seed, 3000);
    for (bool shifted : {false, true}) {
      std::string packed = RunLength::pack(data.data(), data.size(), shifted);
      for (std::size_t block : {1u, 3u, 200u, 4096u}) {
        EXPECT_EQ(unpackAll(packed, shifted, block), data) << seed << " " << shifted << " " << block;
      }
    }
  }
}

TEST(RunLengthTest, ShiftedDataReadUnshiftedIsNotTheData) {
  std::string data = "Claim header  " + std::string(30, ' ');
  std::string packed = RunLength::pack(data.data(), data.size(), true);
  EXPECT_NE(unpackAll(packed, false, packed.size()), data);
  EXPECT_EQ(unpackAll(packed, true, packed.size()), data);
}

TEST(RunLengthTest, DamagedGroupsAreTakenAsPlainBytes) {
  struct Case {
    std::string packed;
    std::string expected;
  };
  // Counts from 2 to 252 make a group. In the last case 3 repeats ab three times, and the 253
  // after the next marker is 0xFD itself, so the pair is a doubled marker and gives one byte.
  const std::vector<Case> cases = {
      {bytes({0xFD, 0, 'a', 'b'}), bytes({0xFD, 0, 'a', 'b'})},
      {bytes({0xFD, 1, 'a', 'b'}), bytes({0xFD, 1, 'a', 'b'})},
      {bytes({0xFD, 253 + 1, 'a', 'b'}), bytes({0xFD, 254, 'a', 'b'})},
      {bytes({0xFD, 255, 'a'}), bytes({0xFD, 255, 'a'})},
      {bytes({0xFD, 3, 'a', 'b', 0xFD, 253, 'z'}), bytes({'a', 'b', 'a', 'b', 'a', 'b', 0xFD, 'z'})},
  };
  for (const Case& c : cases) EXPECT_EQ(unpackAll(c.packed, false, c.packed.size()), c.expected);
}

TEST(RunLengthTest, TruncatedGroupIsCarriedThenHandedOverAtTheEnd) {
  RunLength r;
  std::string out;
  // The group lacks its fourth byte, so it is held back until flush gives it out unchanged.
  std::string packed = bytes({'x', 0xFD, 5, ' '});
  r.unpack(packed.data(), packed.size(), false, out);
  EXPECT_EQ(out, "x");
  EXPECT_EQ(r.pCarried(), bytes({0xFD, 5, ' '}));
  r.flush(out);
  EXPECT_EQ(out, bytes({'x', 0xFD, 5, ' '}));
  EXPECT_TRUE(r.pCarried().empty());
}

TEST(RunLengthTest, GarbageNeverExpandsBeyondTheLargestGroups) {
  std::mt19937 gen(7);
  for (int round = 0; round < 200; ++round) {
    std::string junk;
    for (int k = 0; k < 257; ++k) junk += static_cast<char>(gen() % 3 == 0 ? 0xFD : gen());
    std::string out = unpackAll(junk, round % 2 == 1, 1 + round % 17);
    // Four packed bytes give at most 2 * 252 = 504. For 257 bytes that is 64 * 504 + 257 = 32513.
    EXPECT_LE(out.size(), junk.size() / 4 * 2 * 252 + junk.size());
  }
}
