/*
 * Pins the letters that the report lists and states use, and the position of each letter tested.
 */
#include <gtest/gtest.h>

#include "app/clinical/rules/LabReportStates.h"

namespace {

using namespace kvo::clinical;

TEST(LabReportStates, EachListKindSelectsItsLetter) {
  // Kinds 6 to 12 have a letter set for them; the kinds tested outside that range fall back to V.
  const struct {
    int kind;
    char letter;
    bool byPriority;
  } cases[] = {{6, 'R', false}, {7, 'P', false}, {8, 'V', false}, {9, 'S', true},  {10, 'N', true},
               {11, 'B', true}, {12, 'A', false}, {5, 'V', false}, {13, 'V', false}, {-1, 'V', false}};
  for (const auto& c : cases) {
    EXPECT_EQ(reportKindLetter(c.kind), c.letter) << c.kind;
    EXPECT_EQ(isPriorityKind(c.kind), c.byPriority) << c.kind;
  }
  EXPECT_EQ(reportKindOrDefault(0), kNewReportListKind);
  EXPECT_EQ(reportKindOrDefault(12), 12);
}

TEST(LabReportStates, LettersOutsideAStateHaveNoPosition) {
  EXPECT_EQ(priorityPosition('S'), 0);
  EXPECT_EQ(priorityPosition('B'), 2);
  EXPECT_EQ(readStatePosition('V'), 2);
  EXPECT_EQ(requisitionStatusPosition('A'), 5);
  // Letters are matched by case: S is at 0, s is nowhere. A failing character prints as a number,
  // since a blank or zero byte would not show.
  for (char c : {' ', '\0', 'X', 's', 'R'}) EXPECT_EQ(priorityPosition(c), -1) << int(c);
  for (char c : {' ', '\0', 'S', 'r'}) EXPECT_EQ(readStatePosition(c), -1) << int(c);
  for (char c : {' ', '\0', 'X', 'c'}) EXPECT_EQ(requisitionStatusPosition(c), -1) << int(c);
}

TEST(LabReportStates, OnlyAReviewedReportLosesItsMark) {
  // A blank state counts as unreviewed too.
  for (char c : {'R', 'P', 'A', ' '}) EXPECT_TRUE(isUnreviewedReport(c)) << c;
  EXPECT_FALSE(isUnreviewedReport('V'));
}

}  // namespace
