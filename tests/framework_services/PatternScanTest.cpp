/*
 * Feeds PatternScan from a simulated port and checks what it extracts between a prefix and a
 * terminator. A scan reads blocks through the reader into a buffer owned by the caller, and on a
 * match puts the text in out and leaves the rest in the buffer. The same buffer must therefore be
 * passed again for input that arrives in pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/PatternScan.h"

namespace {

// Characters waiting at the port: reads drain them, arrive() adds more.
struct Pieces {
  std::string waiting;
  void arrive(const std::string& s) { waiting += s; }
  PatternScan::Reader reader() {
    // Hands out at most count characters and removes them, and answers 0 once nothing waits. The
    // lambda holds a pointer to this object, which must outlive the reader.
    return [this](char* p, int count) {
      int n = std::min<int>(count, static_cast<int>(waiting.size()));
      waiting.copy(p, static_cast<std::size_t>(n));
      waiting.erase(0, static_cast<std::size_t>(n));
      return n;
    };
  }
};

}  // namespace

// "%%" stands for a plain percent sign, and the first %s, with or without width and precision,
// divides the pattern. Other directives such as %x stay in the prefix as text, and without a %s
// the whole pattern is prefix.
TEST(PatternScanTest, SplitsPatternIntoPrefixAndTerminator) {
  struct Case {
    const char* pattern;
    const char* prefix;
    const char* terminator;
  };
  const std::vector<Case> cases = {
      {"%%s?", "%", "?"},     {"%s", "", ""},         {"AB%12.5s\r\n", "AB", "\r\n"},
      {"%x%s;", "%x", ";"},   {"no directive", "no directive", ""},
  };
  for (const Case& c : cases) {
    PatternScan scan(c.pattern);
    EXPECT_EQ(scan.pPrefix(), c.prefix) << c.pattern;
    EXPECT_EQ(scan.pTerminator(), c.terminator) << c.pattern;
  }
}

TEST(PatternScanTest, CardTrackArrivingInPiecesCompletesOnce) {
  PatternScan scan("%%s?");
  Pieces port;
  std::string buffer, out;
  // Each notification brings one piece; the scan only completes when the
  // terminator has arrived.
  const std::vector<std::string> pieces = {"%B6119", "123456^DOE/J", "OHN^0505?;6119123456=0505?"};
  std::vector<int> answers;
  for (const std::string& piece : pieces) {
    port.arrive(piece);
    answers.push_back(scan.scan(buffer, 6, port.reader(), out));
  }
  EXPECT_EQ(answers, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(out, "B6119123456^DOE/JOHN^0505");
  // What came after the match is kept for the next scan, and nothing else
  // matches in it.
  EXPECT_FALSE(buffer.empty());
  // The rest comes from ";6119123456=0505?", which has a terminator but no "%" to start a match.
  EXPECT_EQ(scan.scan(buffer, 6, port.reader(), out), 0);
}

TEST(PatternScanTest, NoMatchKeepsPartialInputAndJunkIsDropped) {
  PatternScan scan("%%s?");
  Pieces port;
  std::string buffer = "%B12";
  std::string out;
  // The prefix "%" has been seen, so the text may still be completed and stays; "noise" holds no
  // prefix and can be dropped.
  EXPECT_EQ(scan.scan(buffer, 200, port.reader(), out), 0);
  EXPECT_EQ(buffer, "%B12");
  buffer = "noise";
  EXPECT_EQ(scan.scan(buffer, 200, port.reader(), out), 0);
  EXPECT_TRUE(buffer.empty());
}

TEST(PatternScanTest, TerminatorRestartsAfterAMismatch) {
  PatternScan scan("<%s>>");
  Pieces port;
  // The ">" after "a" looks like the start of ">>", but "b" breaks it off, so that ">" belongs to
  // the text and the search for the terminator begins anew.
  std::string buffer = "<a>b>>c";
  std::string out;
  EXPECT_EQ(scan.scan(buffer, 200, port.reader(), out), 1);
  EXPECT_EQ(out, "a>b");
  EXPECT_EQ(buffer, "c");
}

TEST(PatternScanTest, MatchedTextIsCutAtTheLimit) {
  PatternScan scan("%%s?");
  Pieces port;
  std::string buffer = "%" + std::string(5000, 'x') + "?";
  std::string out;
  EXPECT_EQ(scan.scan(buffer, 200, port.reader(), out), 1);
  EXPECT_EQ(out.size(), std::size_t{PatternScan::outputLimit});
  // The limit shortens the output, not the input: the surplus characters and the terminator are
  // consumed too.
  EXPECT_TRUE(buffer.empty());
}

TEST(PatternScanTest, ReadsOnceMoreAfterAMatch) {
  PatternScan scan("%%s?");
  Pieces port;
  port.arrive("%1?");
  std::string buffer, out;
  // The block size cuts the first read after the terminator.

  port.arrive("%2");
  // The port holds "%1?%2": a block of 3 brings "%1?", which matches, and the further read brings
  // "%2", which waits in the buffer.
  EXPECT_EQ(scan.scan(buffer, 3, port.reader(), out), 1);
  EXPECT_EQ(out, "1");
  EXPECT_EQ(buffer, "%2");
}
