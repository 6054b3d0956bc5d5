/*
 * Checks how a fee code record reaches the claim rules: as a row of text columns turned into typed
 * fields, as column numbers mapped to record fields, and as a four-character key handed to a
 * lookup. The lookup here is a lambda that notes the keys it is asked for, so the last test can
 * tell a failed search from one never made.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/claims/rules/FeeCodeRow.h"
#include "schema/Columns.h"

namespace {

using kvo::claims::FeeCodeRow;

TEST(FeeCodeRow, ReadsTheColumnsAsTheDataLayerGivesThem) {
  namespace c = col::feecode;
  // operator[] neither grows nor checks the vector, so kChange has to be at least as large as the
  // column indexes set below.
  std::vector<std::string> columns(c::kChange + 1);
  columns[c::kCode] = "A007";
  columns[c::kFeetype] = "4";
  columns[c::kBaseassist] = "3";
  columns[c::kNeeddiag] = "T";
  columns[c::kNeedrefer] = "F";
  // Amounts come padded, whole or with one decimal, and end up in cents: "     25.00" gives 2500,
  // "40" gives 4000 and "  31.5" gives 3150. The premium is kept in hundredths of a percent, so
  // "120.0" gives 12000.
  columns[c::kAmount1] = "     25.00";
  columns[c::kAmount3] = "40";
  columns[c::kPrivatefee] = "  31.5";
  columns[c::kPremium] = "120.0";
  columns[c::kFreqmax] = "2";
  columns[c::kFreqdays] = "30";
  columns[c::kSubstitute] = "A008";
  columns[c::kMaxagedays] = "28";
  columns[c::kConcur3] = "1";
  columns[c::kChiro] = "T";
  columns[c::kOther] = "";
  columns[c::kSex] = "F";
  columns[c::kDaymax] = "1";

  const FeeCodeRow row = kvo::claims::readFeeCodeRow(columns);
  EXPECT_EQ(row.code, "A007");
  EXPECT_EQ(row.feeType, 4);
  EXPECT_EQ(row.baseAssist, "3");
  EXPECT_TRUE(row.needDiag);
  EXPECT_FALSE(row.needRefer);
  EXPECT_EQ(row.amountCode, 2500);
  EXPECT_EQ(row.amountSpeciality, 4000);
  EXPECT_EQ(row.amountPrivate, 3150);
  EXPECT_EQ(row.premium, 12000);
  EXPECT_EQ(row.freqMax, 2);
  EXPECT_EQ(row.freqDays, 30);
  EXPECT_EQ(row.substitute, "A008");
  EXPECT_EQ(row.maxAgeDays, 28);
  EXPECT_EQ(row.concurSubsequent, 1);
  EXPECT_TRUE(row.chiro);
  EXPECT_FALSE(row.other);
  EXPECT_EQ(row.sex, "F");
  EXPECT_EQ(row.dayMax, 1);

  // A short row reads as blank past its end.
  const FeeCodeRow shortRow = kvo::claims::readFeeCodeRow(std::vector<std::string>{"1", "B001"});
  EXPECT_EQ(shortRow.code, "B001");
  EXPECT_EQ(shortRow.dayMax, 0);
}

TEST(FeeCodeRow, MapsColumnsToTheFieldsOfTheClaimDocumentsFeeCodeRecord) {
  namespace c = col::feecode;
  const struct {
    int column;
    int field;
  } cases[] = {
      {c::kCode, 1},      {c::kFeetype, 3},  {c::kEdittime, 11}, {c::kFreqmax, 19}, {c::kAmount1, 12},
      {c::kAmount4, 16},  {c::kPremium, 17}, {c::kRulecheck, 18}, {c::kFreqdays, 20}, {c::kDaymax, 40},
  };
  for (const auto& m : cases) EXPECT_EQ(kvo::claims::feeCodeRecordField(m.column), m.field) << m.column;
}

TEST(FeeCodeRow, SeeksACodeByItsFirstFourCharactersPaddedWithBlanks) {
  EXPECT_EQ(kvo::claims::feeCodeKey("A1"), "A1  ");
  EXPECT_EQ(kvo::claims::feeCodeKey("A1  "), "A1  ");
  // A leading blank counts as one of the four characters and case is kept, so neither " A1" nor
  // "a1" can reach a row stored under "A1  ".
  EXPECT_EQ(kvo::claims::feeCodeKey(" A1"), " A1 ");
  EXPECT_EQ(kvo::claims::feeCodeKey("a001"), "a001");
  EXPECT_EQ(kvo::claims::feeCodeKey("A00123"), "A001");

  std::vector<std::string> asked;
  const kvo::claims::FeeCodeLookup lookup = [&](const std::string& key) -> std::optional<FeeCodeRow> {
    asked.push_back(key);
    if (key != "A1  ") return std::nullopt;
    FeeCodeRow row;
    row.code = "A1";
    return row;
  };
  EXPECT_TRUE(kvo::claims::findFeeCode("A1 ", lookup));
  EXPECT_FALSE(kvo::claims::findFeeCode("a1", lookup));
  EXPECT_FALSE(kvo::claims::findFeeCode(" A1", lookup));
  EXPECT_FALSE(kvo::claims::findFeeCode("   ", lookup));  // no code: not sought at all
  EXPECT_EQ(asked, (std::vector<std::string>{"A1  ", "a1  ", " A1 "}));
}

}  // namespace
