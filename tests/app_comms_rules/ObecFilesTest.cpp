/*
 * Checks the fixed-length eligibility records against golden files, then the rules built on them.
 * Golden bytes are loaded whole, cut by the reader's own length constant and read record by
 * record. The last two tests need no files and run tables of cases through the outcome and request
 * rules.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/comms/formats/ObecFiles.h"

using namespace kvo::comms;

namespace {

// Binary mode keeps the line-end bytes as stored, which the byte-exact comparison needs. A file
// that cannot be opened gives an empty string, so the caller's comparison or record count fails.
std::string readFile(const std::string& name) {
  std::ifstream in(std::string(KVO_SOURCE_DIR) + "/tests/data/obec/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<ObecResponse> responses(const std::string& bytes) {
  std::vector<ObecResponse> out;
  // Only whole records pass this condition, so a shorter piece at the end is dropped before the
  // reader sees it.
  for (std::size_t at = 0; at + kObecResponseLength <= bytes.size(); at += kObecResponseLength)
    out.push_back(readObecResponse(std::string_view(bytes).substr(at, kObecResponseLength)));
  return out;
}

}  // namespace

TEST(ObecRequestLine, MatchesTheGoldenFile) {
  // Nothing is put between the lines, so any line end in the golden file must come from
  // obecRequestLine.
  const std::string written = obecRequestLine("1234567890", "AB") + obecRequestLine("987654321 ", "") +
                              obecRequestLine("12345678901", "XYZ");
  EXPECT_EQ(written, readFile("requests.txt"));
  EXPECT_EQ(obecRequestLine("1", "A").size(), kObecRequestLength);
}

TEST(ObecResponseFile, ReadsEveryFieldOfTheGoldenRecords) {
  const std::vector<ObecResponse> got = responses(readFile("responses.dat"));
  ASSERT_EQ(got.size(), 9u);
  EXPECT_EQ(got[0].healthNumber, "1234567890");
  EXPECT_EQ(got[0].version, "AB");
  EXPECT_EQ(got[0].code, 5);
  EXPECT_EQ(got[0].date, 20261227);
  EXPECT_EQ(got[1].version, "");
  EXPECT_EQ(got[1].code, 52);
  EXPECT_EQ(got[1].date, 20011231);
  // Blanks and letters in the date field give the blank date.
  EXPECT_EQ(got[2].date, 0);
  EXPECT_EQ(got[8].date, 0);
}

TEST(ObecResponseFile, AShortPieceAtTheEndIsNoRecord) {
  const std::vector<ObecResponse> got = responses(readFile("two-and-a-piece.dat"));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].code, 52);
  EXPECT_EQ(got[1].code, 90);
}

TEST(ObecResponseFile, EachCodeSetsItsStatus) {
  struct Case {
    const char* code;
    const char* status;
    const char* response;
    int invalid, expiry, clearsDate;
  };
  // The code follows ten digits and two version letters. A 5 with a blank on either side comes
  // back as "05", while "xx" and two blanks stay as they are. Each row raises exactly one of the
  // three flags.
  const Case cases[] = {
      {"05", "R", "05", 1, 0, 0}, {" 5", "R", "05", 1, 0, 0}, {"5 ", "R", "05", 1, 0, 0},
      {"50", "", "50", 0, 1, 0},  {"52", "", "52", 0, 1, 0},  {"59", "", "59", 0, 1, 0},
      {"90", "", "90", 0, 0, 1},  {"99", "", "99", 0, 0, 1},  {"77", "R", "77", 1, 0, 0},
      {"xx", "R", "xx", 1, 0, 0}, {"  ", "R", "  ", 1, 0, 0}, {"60", "R", "60", 1, 0, 0},
  };
  for (const Case& c : cases) {
    std::string record = "1234567890AB" + std::string(c.code);
    record.resize(kObecResponseLength, ' ');
    const ObecOutcome out = obecOutcome(readObecResponse(record));
    SCOPED_TRACE(c.code);
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.response, c.response);
    EXPECT_EQ(out.isInvalid, c.invalid);
    EXPECT_EQ(out.setsExpiry, c.expiry);
    EXPECT_EQ(out.clearsAnswerDate, c.clearsDate);
  }
}

TEST(ObecRequestRule, DecidesWhenARequestIsWritten) {
  struct Case {
    ObecRequestCase c;
    int due;
  };
  const Case cases[] = {
      {{1, 0, 0, "R", 0, 0}, 1},  // the start-up pass writes every patient
      {{0, 0, 1, "", 29, 0}, 0},  // a claim 29 days after the answer
      {{0, 0, 1, "", 30, 0}, 1},  // and at 30 days
      {{0, 0, 1, "R", 400, 0}, 0},
      {{0, 0, 1, "V", 400, 0}, 0},
      {{0, 0, 0, "", 400, 0}, 0},  // a patient's own save counts no days
      {{0, 0, 0, "", 0, 1}, 1},    // the card changed
      {{0, 1, 1, "", 0, 0}, 1},    // the appointment pass
  };
  for (const Case& c : cases) EXPECT_EQ(isObecRequestDue(c.c), c.due);
  // Status R holds the pending mark back unless the second argument is 1.
  EXPECT_EQ(setsObecPending("R", 0), 0);
  EXPECT_EQ(setsObecPending("R", 1), 1);
  EXPECT_EQ(setsObecPending("", 0), 1);
}
