/*
 * Checks linesPerPage against a table: page height times 10,000 over line height times adjustment,
 * truncated, less 3 when above 25, and 0 for a zero input. Thus 596 gives 26 and then 23.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/services/PageLayout.h"

TEST(PageLayoutTest, LinesPerPage) {
  struct Case {
    int pageMm, lineHeight, adjust, lines;
  };
  const std::vector<Case> cases = {
      {279, 144, 180, 104},  // 2,790,000 / 25,920 = 107, less 3
      {279, 1100, 180, 14},  // 25 or fewer are not reduced
      {279, 600, 180, 25},   // 25.8 truncates to 25, not reduced
      {279, 596, 180, 23},   // 26 is reduced
      {279, 0, 180, 0},
      {279, 144, 0, 0},
      {0, 144, 180, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageLayout::linesPerPage(c.pageMm, c.lineHeight, c.adjust), c.lines)
        << c.pageMm << " " << c.lineHeight << " " << c.adjust;
  }
}
