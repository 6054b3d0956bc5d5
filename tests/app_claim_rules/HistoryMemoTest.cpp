/*
 * Checks how claim notes are kept as blocks inside a patient's free-text memo. claimHistoryMemo
 * takes the memo and one claim's number, date and note, and returns the new memo while reporting
 * through changed whether it differs. The first test feeds its results into later calls, so blocks
 * are added, replaced and removed amid text that has to survive.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/claims/rules/HistoryMemo.h"

namespace {

using kvo::claims::claimHistoryMemo;
using kvo::claims::ClaimNoteFacts;
using kvo::claims::HistoryBlockTexts;
using kvo::claims::kMemoLimit;

// The four parts are the text before the number, between number and date, after the date, and the
// closing line. block() spells the same text out by itself, so the two have to be edited together.
const HistoryBlockTexts kTexts{" ========== [ Claim # ", " : Date ", " ] ==========",
                               " ===================================================="};

std::string block(const std::string& number, const std::string& date, const std::string& note) {
  return " ========== [ Claim # " + number + " : Date " + date + " ] ==========\r\n\r\n" + note +
         "\r\n\r\n ====================================================\r\n\r\n";
}

std::string put(const std::string& memo, const ClaimNoteFacts& claim, bool& changed) {
  return claimHistoryMemo(memo, claim, kTexts, false, changed);
}

TEST(HistoryMemo, BlocksAreAddedReplacedAndRemoved) {
  bool changed = false;
  const std::string older = "patient seen at home\r\n";
  std::string memo = put(older, {"00000001", "03/10/24", "first visit"}, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(memo, block("00000001", "03/10/24", "first visit") + older);

  // changed still holds true from the call before, so the false below shows that it is written on
  // both outcomes.
  EXPECT_EQ(put(memo, {"00000001", "03/10/24", "first visit"}, changed), memo);
  EXPECT_FALSE(changed) << "the same block is not written again";

  const std::string before = "top line\r\n" + memo;
  memo = put(before, {"00000001", "03/11/24", "follow-up"}, changed);
  EXPECT_EQ(memo, "top line\r\n" + block("00000001", "03/11/24", "follow-up") + older) << "replaced in place";

  memo = put(memo, {"00000002", "03/12/24", "second claim"}, changed);
  EXPECT_EQ(memo.find(block("00000002", "03/12/24", "second claim")), 0u) << "a new number goes on top";

  // Removal takes the closing line and the blank line after it too, so "top line" ends up directly
  // before the older text.
  memo = claimHistoryMemo(memo, {"00000001", "03/11/24", "follow-up"}, kTexts, true, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(memo, block("00000002", "03/12/24", "second claim") + "top line\r\n" + older);
}

TEST(HistoryMemo, AnEmptyNoteOrAnUnknownBlockChangesNothing) {
  bool changed = true;
  const std::string memo = block("00000001", "03/10/24", "kept");
  // Even with removal on, an empty note leaves the block that matches by number and date.
  EXPECT_EQ(claimHistoryMemo(memo, {"00000001", "03/10/24", ""}, kTexts, true, changed), memo);
  EXPECT_FALSE(changed);
  EXPECT_EQ(claimHistoryMemo(memo, {"00000009", "03/10/24", "gone"}, kTexts, true, changed), memo);
  EXPECT_FALSE(changed) << "removing a block that is not there adds nothing";
}

// A claim without a number, or whose number begins another's, finds only
// its own block: the header is matched up to the date.
TEST(HistoryMemo, AHeaderMatchesOnlyItsOwnClaimsBlock) {
  bool changed = false;
  const std::string other = block("00000001", "03/10/24", "another claim");
  std::string memo = put(other, {"", "03/11/24", "unnumbered"}, changed);
  EXPECT_EQ(memo, block("", "03/11/24", "unnumbered") + other);
  memo = put(memo, {"", "03/11/24", "unnumbered, changed"}, changed);
  EXPECT_EQ(memo, block("", "03/11/24", "unnumbered, changed") + other);
  // These nine digits begin with the eight of "00000001"; the ninth stands where the header wants
  // " : Date ", so the shorter number gets a block of its own.
  const std::string longer = block("000000011", "03/12/24", "longer number");
  EXPECT_EQ(put(longer, {"00000001", "03/12/24", "shorter"}, changed),
            block("00000001", "03/12/24", "shorter") + longer);
  EXPECT_EQ(claimHistoryMemo(other, {"", "03/10/24", "gone"}, kTexts, true, changed), other);
  EXPECT_FALSE(changed);
}

TEST(HistoryMemo, AFullMemoLosesItsOldestLinesWhole) {
  std::string older;
  while (older.size() < kMemoLimit) older += "an older line of the patient's history\r\n";
  bool changed = false;
  const std::string memo = put(older, {"00000003", "03/15/24", "today"}, changed);
  EXPECT_LE(memo.size(), kMemoLimit);
  EXPECT_EQ(memo.find(block("00000003", "03/15/24", "today")), 0u);
  EXPECT_EQ(memo.substr(memo.size() - 2), "\r\n") << "the cut falls after a whole line";
  // An older line takes 40 bytes, so a cut back to the nearest line end gives up at most 39,
  // inside the 60 allowed here.
  EXPECT_GT(memo.size(), kMemoLimit - 60);
}

}  // namespace
