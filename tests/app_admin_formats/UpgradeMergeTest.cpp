// How the structure upgrade merges a live row into the new version's row,
// and the fee-code rows the rebuilt fee table drops.
#include <gtest/gtest.h>

#include "app/admin/rules/UpgradeMerge.h"

using upgrademerge::Value;

namespace {

// Both rows carry a value, so the answer depends on the position alone. Positions count from 0,
// and 19 of the 46 belong to the Ministry.
TEST(UpgradeMerge, TheFeeTableTakesTheMinistrysColumnsAndKeepsThePractices) {
  const Value live{"LIVE", 0};
  const Value fresh{"NEW", 0};
  for (int position = 0; position < 46; ++position) {
    const bool ministry = (position >= 2 && position <= 9) || (position >= 12 && position <= 14) ||
                          (position >= 17 && position <= 23) || position == 45;
    EXPECT_EQ(upgrademerge::takesNew("FEECODE", position, true, live, fresh), ministry) << position;
  }
}

// A new value is refused only where it is empty and the live one is not: blanks do not replace
// "OLD", nor 0 the number 7. Two empty values still answer true. The isText flag decides which
// half of a Value is looked at.
TEST(UpgradeMerge, VersionAndReportTakeEveryValueTheNewRowGives) {
  struct Case {
    Value live;
    Value fresh;
    bool isText;
    bool takesNew;
  } cases[] = {
      {{"OLD", 0}, {"   ", 0}, true, false}, {{"OLD", 0}, {"NEW", 0}, true, true}, {{"", 0}, {"", 0}, true, true},
      {{"", 7}, {"", 0}, false, false},     {{"", 7}, {"", 9}, false, true},     {{"", 0}, {"", 0}, false, true},
  };
  for (const char* table : {"VERSION", "REPORT"}) {
    for (const Case& c : cases) {
      EXPECT_EQ(upgrademerge::takesNew(table, 3, c.isText, c.live, c.fresh), c.takesNew) << table;
    }
  }
}

// Here a live value wins over a new one. Blank text and the number 0 count as empty.
TEST(UpgradeMerge, OtherTablesFillOnlyWhatTheLiveRowLeavesEmpty) {
  EXPECT_FALSE(upgrademerge::takesNew("PATIENT", 3, true, {"SMITH", 0}, {"JONES", 0}));
  EXPECT_TRUE(upgrademerge::takesNew("PATIENT", 3, true, {"  ", 0}, {"JONES", 0}));
  EXPECT_FALSE(upgrademerge::takesNew("PATIENT", 3, false, {"", 4}, {"", 5}));
  EXPECT_TRUE(upgrademerge::takesNew("PATIENT", 3, false, {"", 0}, {"", 5}));
  EXPECT_FALSE(upgrademerge::takesNew("VERSIONS", 3, true, {"OLD", 0}, {"NEW", 0})) << "names compare whole";
}

TEST(UpgradeMerge, TheFeePassDropsDeletedRowsAndRepeatedCodesAboveTheKeyMark) {
  // The pointer gives the code to compare with, or null for none. A repeated code is dropped only
  // if its key is above "2000000000"; the mark itself stays. The first argument drops the row at 2
  // whatever the code, but not at 0 or 1.
  const std::string_view a001("A001");
  EXPECT_TRUE(upgrademerge::dropsFeeRow(2, "A001", nullptr, "0000000001"));
  EXPECT_FALSE(upgrademerge::dropsFeeRow(0, "A001", nullptr, "2000000005"));
  EXPECT_TRUE(upgrademerge::dropsFeeRow(0, "A001", &a001, "2000000005"));
  EXPECT_FALSE(upgrademerge::dropsFeeRow(0, "A001", &a001, "2000000000"));
  EXPECT_FALSE(upgrademerge::dropsFeeRow(0, "A001", &a001, "0000000009"));
  EXPECT_FALSE(upgrademerge::dropsFeeRow(1, "A008", &a001, "2000000005"));
}

}  // namespace
