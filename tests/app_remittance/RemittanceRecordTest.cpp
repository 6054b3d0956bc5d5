/*
 * Checks how received remittance files are split into lines, parsed into records, named on
 * diskette and compared with earlier copies. `ReceivedLines` takes bytes in blocks of any size and
 * hands out whole lines, which `parseRaLine` turns into an `RaRecord` by the current `RaLayout`.
 * The layout has to be kept from line to line, because a file header changes how later records are
 * read. Expected results come from small tables of cases and from data files under the source
 * directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ministry/formats/ReceivedLines.h"
#include "app/ministry/formats/RemittanceRecord.h"

using kvo::ministry::RaField;
using kvo::ministry::RaLayout;
using kvo::ministry::RaLineResult;
using kvo::ministry::RaRecord;

namespace {

// A record line of the given length, blanks but for the texts at their
// 1-based columns.
std::string line(std::string kind, std::vector<std::pair<std::size_t, std::string>> texts, std::size_t length = 79) {
  std::string s(length, ' ');
  // Replaces three characters, so a kind of one digit leaves the length as it was.
  s.replace(0, 3, "HR" + kind);
  // Column 4 is index 3, right after the "HR" and the kind. A text must fit inside the given
  // length, or the line grows and length checks no longer test what they say.
  for (const auto& [column, text] : texts) s.replace(column - 1, text.size(), text);
  return s;
}

// Opens in binary so that the CR and LF bytes arrive as stored. A file that cannot be opened gives
// an empty string, which is why callers check the contents or size before relying on them.
std::string readFile(const std::string& name) {
  std::ifstream in(std::string(KVO_SOURCE_DIR) + "/tests/data/remittance/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes a record as one line for comparing with the expected files. Empty fields are left out;
// dates and amounts appear as plain numbers, such as 2=20240320, and texts stand in brackets so
// that trailing blanks show.
std::string describe(const RaRecord& record) {
  std::string text = "HR" + std::to_string(record.kind);
  for (int n = 2; n <= RaRecord::kFields; ++n) {
    const RaField& field = record.field(n);
    switch (field.type) {
      case RaField::Type::Empty: continue;
      case RaField::Type::Text: text += " " + std::to_string(n) + "=[" + field.text + "]"; break;
      case RaField::Type::Date:
      case RaField::Type::Amount: text += " " + std::to_string(n) + "=" + std::to_string(field.number); break;
    }
  }
  return text;
}

// Reads a whole file in blocks of the given size, as the processing run
// gets it from its stream, and describes every line.
std::string readInBlocks(const std::string& bytes, std::size_t block) {
  // One layout serves the whole file, since the header sets it for the lines that follow.
  RaLayout layout;
  kvo::ministry::ReceivedLines buffer;
  std::string out, text;
  RaRecord record;
  // Runs one pass beyond the last block, with nothing to append, so that a last line without an
  // end is still handed out. An empty input goes straight to that pass.
  for (std::size_t at = 0;; at += block) {
    const bool isAtEnd = at >= bytes.size();
    if (!isAtEnd) buffer.append(std::string_view(bytes).substr(at, block));
    // One block may complete several lines or none, so lines are taken until the buffer has no
    // more to give.
    while (buffer.take(isAtEnd, text)) {
      switch (kvo::ministry::parseRaLine(text, layout, record)) {
        case RaLineResult::Parsed: out += describe(record) + "\n"; break;
        case RaLineResult::Rejected: out += "Error in input data\n"; break;
        case RaLineResult::TooShort: out += "Line too short\n"; break;
        case RaLineResult::Empty: break;
      }
    }
    if (isAtEnd) return out;
  }
}

TEST(RemittanceFile, GoldenFilesReadTheSameInAnyBlockSize) {
  struct Case {
    const char* pInput;
    const char* pExpected;
  } cases[] = {{"PV03.001", "PV03.001.txt"}, {"POLD.001", "POLD.001.txt"}};
  for (const Case& c : cases) {
    const std::string bytes = readFile(c.pInput);
    ASSERT_FALSE(bytes.empty()) << c.pInput;
    const std::string expected = readFile(c.pExpected);
    // Blocks of 1 split every CR LF pair. A 79-column line with its CR LF is 81 bytes, so 80 falls
    // between the two at first and 81 keeps pace with such lines, while 7 and 100 drift across
    // them.
    for (std::size_t block : {1u, 7u, 80u, 81u, 100u, 4096u}) {
      EXPECT_EQ(readInBlocks(bytes, block), expected) << c.pInput << " in blocks of " << block;
    }
  }
}

TEST(RemittanceFile, LinesEndAtCrLfLfOrCrAndTheLastLineNeedsNoEnd) {
  // Whether the last line had its end tells a file cut in its transfer.
  struct Case {
    // The byte 0x1A closes a line as an end mark does but makes no line of its own: "b" followed
    // by it counts as ended, and after a finished line it adds nothing. A blank line in the middle
    // is kept as an empty text.
    std::string bytes;
    std::vector<std::string> lines;
    bool isLastEnded;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}, true},
      {"a\nb\n", {"a", "b"}, true},
      {"a\rb\r", {"a", "b"}, true},
      {"a\r\nb", {"a", "b"}, false},
      {"a\r\nb\x1a", {"a", "b"}, true},
      {"a\r\n\x1a", {"a"}, true},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}, true},
      {"", {}, true},
  };
  for (const Case& c : cases) {
    kvo::ministry::ReceivedLines buffer;
    buffer.append(c.bytes);
    std::string text;
    std::vector<std::string> got;
    // Stays true when no line comes out, which is the expected answer for an empty input.
    bool isEnded = true;
    while (buffer.take(true, text)) {
      got.push_back(text);
      // Asked after each take, so the value left after the loop belongs to the last line.
      isEnded = buffer.wasLineEnded();
    }
    EXPECT_EQ(got, c.lines) << c.bytes;
    EXPECT_EQ(isEnded, c.isLastEnded) << c.bytes;
  }
}

TEST(RemittanceFile, APartialLineWaitsForTheNextBlock) {
  const std::string claimHeader = line("4", {{4, "12345678901"}, {24, "00000001"}});
  kvo::ministry::ReceivedLines buffer;
  buffer.append(claimHeader);
  std::string text;
  EXPECT_FALSE(buffer.take(false, text));
  // A failed take uses up nothing: all bytes of the unfinished line are still held.
  EXPECT_EQ(buffer.waiting(), claimHeader.size());
  buffer.append("\r");
  EXPECT_FALSE(buffer.take(false, text)) << "the LF of the pair may still come";
  buffer.append("\n");
  ASSERT_TRUE(buffer.take(false, text));
  EXPECT_EQ(text, claimHeader);
  EXPECT_EQ(buffer.waiting(), 0u);
}

// A long line arriving in many small blocks, and many lines in one block,
// are each looked at once: a few megabytes go through in well under a
// second even in a sanitizer build.
TEST(RemittanceFile, LinesAreTakenInTimeProportionalToTheBytes) {
  kvo::ministry::ReceivedLines buffer;
  std::string text;
  // Builds one line of 2,000,000 characters with a take after each ten. Searching from the start
  // of the line every time would look at about 200,000,000,000 characters in all.
  for (int i = 0; i < 200000; ++i) {
    buffer.append("0123456789");
    EXPECT_FALSE(buffer.take(false, text));
  }
  buffer.append("\r\n");
  ASSERT_TRUE(buffer.take(false, text));
  EXPECT_EQ(text.size(), 2000000u);
  std::string many;
  // The opposite shape: 100,000 lines of ten bytes in a single block. Moving all the remaining
  // bytes forward after each line would make this slow.
  for (int i = 0; i < 100000; ++i) many += "HR8 line\r\n";
  buffer.append(many);
  int lines = 0;
  while (buffer.take(true, text)) ++lines;
  EXPECT_EQ(lines, 100000);
}

TEST(RemittanceRecord, LineShapes) {
  // Pairs of lengths mark the shortest line accepted: 44 but not 43 for kind 5, and 52 but not 51
  // for kind 4. A message may be as short as "HR8" alone. Kind 0 is passed over as empty, while
  // lower-case "hr" or another first letter is rejected.
  struct Case {
    std::string text;
    RaLineResult result;
    int kind;
  } cases[] = {
      {"", RaLineResult::Empty, 0},
      {line("8", {}, 45), RaLineResult::Parsed, 8},
      {line("8", {}, 46), RaLineResult::Parsed, 8},
      {"HR8", RaLineResult::Parsed, 8},
      {"HR", RaLineResult::Rejected, 0},
      {line("5", {}, 44), RaLineResult::Parsed, 5},
      {line("5", {}, 43), RaLineResult::TooShort, 0},
      {line("4", {}, 52), RaLineResult::Parsed, 4},
      {line("4", {}, 51), RaLineResult::TooShort, 0},
      {line("6", {}, 42), RaLineResult::TooShort, 0},
      {"hr8" + std::string(43, ' '), RaLineResult::Rejected, 0},
      {"XR8" + std::string(43, ' '), RaLineResult::Rejected, 0},
      {line("9", {}, 46), RaLineResult::Parsed, 9},
      {line("0", {}, 46), RaLineResult::Empty, 0},
      {line("2", {}, 46), RaLineResult::Parsed, 2},
  };
  for (const Case& c : cases) {
    // A fresh layout and record for each case, so that a kind of 0 means this line set none and
    // nothing carries over from the case before.
    RaLayout layout;
    RaRecord record;
    EXPECT_EQ(kvo::ministry::parseRaLine(c.text, layout, record), c.result) << "[" << c.text << "]";
    EXPECT_EQ(record.kind, c.kind) << "[" << c.text << "]";
  }
}

// A line that lost its trailing blanks reads as if they were there.
TEST(RemittanceRecord, AMessageCutOfItsBlanksIsPaddedWithThem) {
  std::string text = "HR8" + std::string(43, 'm');
  RaLayout layout;
  RaRecord record;
  ASSERT_EQ(kvo::ministry::parseRaLine(text, layout, record), RaLineResult::Parsed);
  // The message field is 70 characters wide: the 43 that came and 27 blanks.
  EXPECT_EQ(record.field(2).text, std::string(43, 'm') + std::string(27, ' '));
}

TEST(RemittanceRecord, FieldsBeyondAShortLineAreBlanks) {
  // The line stops at column 69, where the ten-digit total from column 60 ends. The text field
  // after it is read as eight blanks, but a line cut inside the total is too short and is not read
  // as a smaller amount.
  const std::string header = line("1", {{4, "V03"}, {22, "20240320"}, {60, "0000012345"}}, 69);
  RaLayout layout;
  RaRecord record;
  ASSERT_EQ(kvo::ministry::parseRaLine(header, layout, record), RaLineResult::Parsed);
  EXPECT_EQ(record.field(2).number, 20240320);
  EXPECT_EQ(record.field(3).number, 12345);
  EXPECT_EQ(record.field(4).type, RaField::Type::Text);
  EXPECT_EQ(record.field(4).text, std::string(8, ' '));
  EXPECT_EQ(kvo::ministry::parseRaLine(header.substr(0, 60), layout, record), RaLineResult::TooShort)
      << "the total is cut";
}

TEST(RemittanceRecord, TheFileHeaderSwitchesTheLayoutForTheRecordsAfterIt) {
  RaLayout layout;
  RaRecord record;
  ASSERT_EQ(kvo::ministry::parseRaLine(line("1", {{4, "V03"}}), layout, record), RaLineResult::Parsed);
  EXPECT_TRUE(layout.isV03);
  // With this layout the date takes eight digits from column 16, and the next fields start at
  // columns 24, 26 and 30.
  const std::string item = line("5", {{16, "20240301"}, {24, "01"}, {26, "A007"}, {30, "A"}});
  ASSERT_EQ(kvo::ministry::parseRaLine(item, layout, record), RaLineResult::Parsed);
  EXPECT_EQ(record.field(2).number, 20240301);
  EXPECT_EQ(record.field(4).text, "A007");
  // The same layout object is switched back by a second header, whose date has six digits and
  // starts at column 19.
  ASSERT_EQ(kvo::ministry::parseRaLine(line("1", {{4, "V02"}, {19, "240320"}}), layout, record), RaLineResult::Parsed);
  EXPECT_FALSE(layout.isV03);
  EXPECT_EQ(record.field(2).number, 20240320);
  // The date is two digits shorter here, so each later field starts two columns further left: 22,
  // 24 and 28.
  const std::string olderItem = line("5", {{16, "240301"}, {22, "02"}, {24, "C124"}, {28, "B"}});
  ASSERT_EQ(kvo::ministry::parseRaLine(olderItem, layout, record), RaLineResult::Parsed);
  EXPECT_EQ(record.field(2).number, 20240301);
  EXPECT_EQ(record.field(3).text, "02");
  EXPECT_EQ(record.field(4).text, "C124");
  EXPECT_EQ(record.field(5).text, "B");
}

TEST(RemittanceRecord, AmountsAndDates) {
  // Only the digits are read; other characters are told apart, so that
  // the run can name the amount.
  struct Amount {
    // A minus counts only at the end: "00001234-" is -1234, but "00-12-" cannot be read. Other
    // characters are skipped, so "0012.50" gives 1250, and blanks alone give 0. The largest value
    // tried that is read is 2147483647; 9999999999 is refused. Minus signs and blanks do not count
    // as other characters.
    const char* pText;
    bool isRead;
    std::int64_t cents;
    bool isOther;
  } amounts[] = {
      {"000012345 ", true, 12345, false},
      {"00001234-", true, -1234, false},
      {"000123-", true, -123, false},
      {"030000000 ", true, 30000000, false},
      {"      ", true, 0, false},
      {"12a34", true, 1234, true},
      {"003X50", true, 350, true},
      {"ABCDEF", true, 0, true},
      {"0012.50", true, 1250, true},
      {"2147483647", true, 2147483647, false},
      {"9999999999", false, 0, false},
      {"00-12-", false, 0, false},
  };
  for (const Amount& a : amounts) {
    // Starts at a value no case expects, so a read that reports success without storing a result
    // is noticed.
    std::int64_t cents = -1;
    EXPECT_EQ(kvo::ministry::readRaAmount(a.pText, cents), a.isRead) << a.pText;
    if (a.isRead) {
      EXPECT_EQ(cents, a.cents) << a.pText;
    }
    EXPECT_EQ(kvo::ministry::hasOtherThanDigits(a.pText), a.isOther) << a.pText;
  }
  struct Day {
    // A date that cannot be read gives 0, as for 29 February 2023, month 13 or a blank among the
    // digits. Years of two digits turn at 50: "491231" is in 2049 and "500101" in 1950.
    const char* pText;
    std::int64_t date;
  } days[] = {
      {"20240229", 20240229}, {"20230229", 0}, {"991231", 19991231}, {"491231", 20491231},
      {"500101", 19500101},   {"20241301", 0}, {"2024031 ", 0},      {"        ", 0},
  };
  for (const Day& d : days) EXPECT_EQ(kvo::ministry::readRaDate(d.pText), d.date) << d.pText;
}

TEST(RemittanceRecord, AnAmountThatDoesNotFitRejectsItsLine) {
  // Sets the layout by hand, since no header line is read before the balance line.
  RaLayout layout{true};
  RaRecord record;
  const std::string balance = line("6", {{4, "9999999999"}});
  EXPECT_EQ(kvo::ministry::parseRaLine(balance, layout, record), RaLineResult::Rejected);
  // No kind is left in the record, so a rejected line cannot pass for a parsed one.
  EXPECT_EQ(record.kind, 0);
  const std::string header = line("1", {{4, "V03"}, {60, "99999999999"}});
  EXPECT_EQ(kvo::ministry::parseRaLine(header, layout, record), RaLineResult::Rejected);
}

}  // namespace

#include "app/ministry/formats/RaDisketteName.h"

namespace {

// The accepted names have four or six digits after the two letters, in either case, and the base
// keeps its spelling and the dot. No digits, seven digits, a blank, a path or an extension of four
// digits is refused, so such a name yields no base for building file names.
TEST(RaDiskette, NamesOfRemittanceFilesAndTheirFreeExtensions) {
  struct Case {
    const char* pName;
    bool isRemittance;
    const char* pDoctor;
    const char* pBase;
  } cases[] = {
      {"PA1234.001", true, "1234", "PA1234."},
      {"pb123456.7", true, "123456", "pb123456."},
      {"PA1234", false, "", ""},
      {"PA.001", false, "", ""},
      {"PA1234567.001", false, "", ""},
      {"PA..\\X.001", false, "", ""},
      {"PA12 4.001", false, "", ""},
      {"XA1234.001", false, "", ""},
      {"PA1234.0001", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string doctor, base;
    EXPECT_EQ(kvo::ministry::readRaDisketteName(c.pName, doctor, base), c.isRemittance) << c.pName;
    if (c.isRemittance) {
      EXPECT_EQ(doctor, c.pDoctor);
      EXPECT_EQ(base, c.pBase);
    }
  }
  std::string name;
  // The function passed in says whether a name is taken. The search starts at 001, so with that
  // one taken the answer is 002.
  ASSERT_TRUE(kvo::ministry::freeRaName("PA1234.", [](const std::string& n) { return n == "PA1234.001"; }, name));
  EXPECT_EQ(name, "PA1234.002");
  ASSERT_TRUE(kvo::ministry::freeRaName("PA1234.", [](const std::string& n) { return n != "PA1234.000"; }, name));
  EXPECT_EQ(name, "PA1234.000") << "after 999 comes 000";
  // With every extension taken the search ends and reports failure instead of going round again.
  EXPECT_FALSE(kvo::ministry::freeRaName("PA1234.", [](const std::string&) { return true; }, name));
  // Only a leading letter counts: it is put in upper case with a colon and the rest is dropped. A
  // digit or an empty text gives no drive.
  EXPECT_EQ(kvo::ministry::disketteDrive("b"), "B:");
  EXPECT_EQ(kvo::ministry::disketteDrive("A:\\X"), "A:");
  EXPECT_EQ(kvo::ministry::disketteDrive("1"), "");
  EXPECT_EQ(kvo::ministry::disketteDrive(""), "");
}

}  // namespace

#include "app/ministry/formats/RemittanceCopies.h"

namespace {

// A remittance and copies of it: the copy read before against the one
// received after.
TEST(RemittanceCopies, WhatAnEarlierCopyLeavesToPost) {
  const std::string whole = readFile("PC123456.002");
  const std::string cut = readFile("PC123456.002.cut");
  // 445 bytes are five lines of 81 and 40 bytes of a sixth, so the case below expects five lines
  // as already read. The size is checked because that number depends on it.
  ASSERT_EQ(cut.size(), 445u);
  std::string unblanked;
  // Rebuilds the file with each line stripped of trailing blanks and ended by LF alone. The step
  // of 2 passes over the CR LF, and a line of blanks only becomes empty.
  for (std::size_t at = 0, end; at < whole.size(); at = end + 2) {
    end = whole.find("\r\n", at);
    if (end == std::string::npos) break;
    std::string text = whole.substr(at, end - at);
    unblanked += text.erase(text.find_last_not_of(' ') + 1) + "\n";
  }
  std::string changed = whole;
  // The replacement has the same seven characters, so no later column moves and only the amount's
  // digits differ.
  changed.replace(changed.find("0003000"), 7, "0002000");
  // Cut at a line's end: its lines are whole and all of them were posted.
  const std::string cutAtLine = whole.substr(0, 81 * 5);
  // Cut inside the message, after the columns a message needs: posted.
  const std::string cutInMessage = whole.substr(0, whole.find("HR8") + 50);
  struct Case {
    const char* pName;
    std::string earlier;
    std::string later;
    // True means that the later copy leaves nothing to post. That holds for an identical or
    // shorter copy, and also for one that differs in a line already read.
    bool isRepeat;
    std::size_t linesRead;
  } cases[] = {
      {"the whole copy after the cut one", cut, whole, false, 5},
      {"the whole copy after one cut at a line end", cutAtLine, whole, false, 5},
      {"the whole copy after one cut in its last message", cutInMessage, whole, true, 0},
      {"the same file again", whole, whole, true, 0},
      {"the cut copy after the whole one", whole, cut, true, 0},
      {"the whole copy without trailing blanks or CRs", whole, unblanked, true, 0},
      {"a copy that differs in a line read", cut, changed, true, 0},
      {"an empty earlier copy", "", whole, false, 0},
  };
  for (const Case& c : cases) {
    const kvo::ministry::RemittanceOverlap overlap = kvo::ministry::compareRemittanceCopies(c.earlier, c.later);
    EXPECT_EQ(overlap.isRepeat, c.isRepeat) << c.pName;
    // The count of lines to pass over matters only when something is left to post, so the 0 in the
    // repeat cases is not compared.
    if (!c.isRepeat) {
      EXPECT_EQ(overlap.linesRead, c.linesRead) << c.pName;
    }
  }
}

}  // namespace
