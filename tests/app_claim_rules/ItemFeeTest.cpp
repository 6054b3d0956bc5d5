/*
 * Checks how a claim item gets its fee, in cents and as text. priceItem works from a fee code row
 * at hand: it picks an amount by suffix and program, applies the percentage, cuts to whole cents
 * and multiplies by the services, while a premium is worked out from the other items of the claim.
 * computeItemFee first seeks the row through a lookup and reports why there is none. The remaining
 * tests cover the smaller decisions on base units, diagnoses and split bills.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/claims/rules/ItemFee.h"

namespace {

using kvo::claims::ClaimItem;
using kvo::claims::FeeCodeRow;
using kvo::claims::FeeStatus;

// The code is filled in before set runs, so set can replace it, as the premium rows do with E400.
FeeCodeRow feeCode(const std::function<void(FeeCodeRow&)>& set) {
  FeeCodeRow row;
  row.code = "A007";
  set(row);
  return row;
}

ClaimItem item(const char* suffix, const char* units, const char* percent) {
  ClaimItem i;
  i.feeCode = "A007";
  i.suffix = suffix;
  i.units = units;
  i.percent = percent;
  return i;
}

// feeSubmitted is what a premium adds up over the other items, given here in the padded form that
// priceItem produces.
ClaimItem invoiced(const char* key, const char* code, const char* feeSubmitted) {
  ClaimItem i;
  i.itemKey = key;
  i.feeCode = code;
  i.suffix = "A";
  i.units = "1";
  i.feeSubmitted = feeSubmitted;
  return i;
}

TEST(ItemFee, PricesAnItemFromItsSuffixUnitsPercentageAndProgram) {
  const FeeCodeRow visit = feeCode([](FeeCodeRow& f) {
    f.amountCode = 2500;
    f.amountAssist = 1200;
    f.amountSpeciality = 4000;
    f.amountPrivate = 3150;
    f.amountAnesth = 1500;
  });
  const FeeCodeRow speciality = feeCode([](FeeCodeRow& f) { f.amountSpeciality = 4000; });
  // With base units present the amounts below are passed over: 7 units on B cost 7 times 9.90 =
  // 69.30, not 7 times 12.00 = 84.00 as for visit. The 3 and 5 select the rate but do not enter
  // the sum.
  const FeeCodeRow baseUnits = feeCode([](FeeCodeRow& f) {
    f.baseAssist = "3";
    f.baseAnesth = "5";
    f.amountAssist = 1200;
    f.amountAnesth = 1500;
  });
  // 25 cents at 49.38 % is 12.345 cents and is cut to 12; the credit of -25 goes to -12, so the
  // cut is toward zero and not down to -13.
  const FeeCodeRow tiny = feeCode([](FeeCodeRow& f) { f.amountCode = 25; });
  const FeeCodeRow credit = feeCode([](FeeCodeRow& f) { f.amountCode = -25; });
  // 99999999 cents at 999999 % is 999998990000.01, cut to 999998990000 and taken 999 times:
  // 998998991010000 cents. That is far past 32 bits, and the text grows beyond its ten places
  // rather than losing digits.
  const FeeCodeRow huge = feeCode([](FeeCodeRow& f) { f.amountCode = 99999999; });
  // The percentage is cut to a cent for one service before the units multiply it: 150.5 % of 25.00
  // is 37.625, so 37.62 twice gives 75.24, not 75.25.
  const struct {
    const char* name;
    const FeeCodeRow& fee;
    ClaimItem item;
    int program;
    const char* text;
  } cases[] = {
      {"A: the Code amount per service", visit, item("A", "3", ""), payprogram::kHealthPlan, "     75.00"},
      {"A: Speciality when Code is 0", speciality, item("A", "2", ""), payprogram::kHealthPlan, "     80.00"},
      {"B: base units at 9.90 a unit", baseUnits, item("B", "7", ""), payprogram::kHealthPlan, "     69.30"},
      {"B without base units: Assist", visit, item("B", "7", ""), payprogram::kHealthPlan, "     84.00"},
      {"C: base units at 11.40 a unit", baseUnits, item("C", "10", ""), payprogram::kHealthPlan, "    114.00"},
      {"C without base units: Anesth.", visit, item("C", "2", ""), payprogram::kHealthPlan, "     30.00"},
      {"another suffix: nothing", visit, item("P", "2", ""), payprogram::kHealthPlan, "      0.00"},
      {"no suffix: nothing", visit, item("", "1", ""), payprogram::kHealthPlan, "      0.00"},
      {"private: the Private amount", visit, item("P", "2", ""), payprogram::kPrivate, "     63.00"},
      {"insured claims keep the suffix", visit, item("A", "1", ""), payprogram::kInsured, "     25.00"},
      {"no units: once", visit, item("A", "", ""), payprogram::kHealthPlan, "     25.00"},
      {"0 units: once", visit, item("A", "0", ""), payprogram::kHealthPlan, "     25.00"},
      {"negative units: once", visit, item("A", "-3", ""), payprogram::kHealthPlan, "     25.00"},
      {"50 %", visit, item("A", "1", "50"), payprogram::kHealthPlan, "     12.50"},
      {"percentage 0: the whole", visit, item("A", "1", "0"), payprogram::kHealthPlan, "     25.00"},
      {"150.5 %: cut per service", visit, item("A", "2", "150.5"), payprogram::kHealthPlan, "     75.24"},
      {"a multiple of the services", visit, item("A", "3", "33.33"), payprogram::kHealthPlan, "     24.99"},
      {"fractions of a cent are cut", tiny, item("A", "1", "49.38"), payprogram::kHealthPlan, "      0.12"},
      {"cut toward zero below zero", credit, item("A", "1", "49.38"), payprogram::kHealthPlan, "     -0.12"},
      {"large amounts stay exact", huge, item("A", "999", "999999"), payprogram::kHealthPlan, "9989989910100.00"},
  };
  for (const auto& c : cases) {
    const kvo::claims::ItemFee fee = kvo::claims::priceItem(c.item, c.fee, c.program, {}, std::nullopt);
    EXPECT_EQ(fee.status, FeeStatus::Priced) << c.name;
    EXPECT_EQ(fee.text, c.text) << c.name;
    EXPECT_EQ(fee.text, kvo::claims::amountText(fee.cents)) << c.name;
  }
}

TEST(ItemFee, PricesAPremiumFromTheOtherItemsOfTheBuffer) {
  const auto premium = [](std::int64_t percent, std::int64_t code) {
    // The inner lambda holds percent and code by reference, which works because feeCode runs it
    // before premium returns.
    return feeCode([&](FeeCodeRow& f) {
      f.code = "E400";
      f.premium = percent;
      f.amountCode = code;
      f.amountPrivate = 9900;  // a premium ignores the program and the suffix
    });
  };
  // A new claim: nothing has a key before the buffer is committed.
  const std::vector<ClaimItem> fresh = {invoiced("", "A007", "     60.00"), invoiced("", "A008", "     40.00"),
                                        invoiced("", "E400", "      0.00")};
  // The same claim once saved, the premium priced before.
  const std::vector<ClaimItem> saved = {invoiced("2000000001", "A007", "     60.00"),
                                        invoiced("2000000002", "A008", "     40.00"),
                                        invoiced("2000000003", "E400", "     20.00")};
  ClaimItem premiumRow = invoiced("", "E400", "");
  // 20.00 over 3 services is 6.66 each after the cut, and three times that is 19.98.
  premiumRow.units = "3";
  const struct {
    const char* name;
    FeeCodeRow fee;
    std::vector<ClaimItem> buffer;
    // The premium's own row is left out by its place in the buffer, as the keys of a new claim are
    // all empty. Counting it in would price the saved claim at 20 % of 120.00 = 24.00. No position
    // means the row is not in the buffer yet, so both items held there count.
    std::optional<std::size_t> position;
    int program;
    const char* text;
  } cases[] = {
      {"new claim, premium held third", premium(12000, 0), fresh, 2, payprogram::kHealthPlan, "     20.00"},
      {"new claim, premium row of 3 services not yet held: cut per service", premium(12000, 0), {fresh[0], fresh[1]},
       std::nullopt, payprogram::kHealthPlan, "     19.98"},
      {"saved claim, premium held third", premium(12000, 0), saved, 2, payprogram::kHealthPlan, "     20.00"},
      {"saved claim, private", premium(12000, 0), saved, 2, payprogram::kPrivate, "     20.00"},
      {"saved claim, premium held first", premium(12000, 0), {saved[2], saved[0], saved[1]}, 0, payprogram::kHealthPlan,
       "     20.00"},
      {"the Code amount when larger", premium(12000, 2500), saved, 2, payprogram::kHealthPlan, "     25.00"},
      {"no other items: the Code amount", premium(12000, 1500), {saved[2]}, 0, payprogram::kHealthPlan, "     15.00"},
      {"100.0 %: the Code amount", premium(10000, 1500), saved, 2, payprogram::kHealthPlan, "     15.00"},
      {"below 100 %: the Code amount", premium(9500, 0), saved, 2, payprogram::kHealthPlan, "      0.00"},
      {"a premium of 12.5 %", premium(11250, 0), saved, 2, payprogram::kHealthPlan, "     12.50"},
  };
  for (const auto& c : cases) {
    const ClaimItem& priced = c.position ? c.buffer[*c.position] : premiumRow;
    EXPECT_EQ(kvo::claims::priceItem(priced, c.fee, c.program, c.buffer, c.position).text, c.text) << c.name;
  }

  // The percentage applies to the premium.
  ClaimItem half = fresh[2];
  // half is a copy and the row in fresh stays as it was, so 10.00 instead of 20.00 shows that the
  // percentage is read from the item passed in, not from the buffer.
  half.percent = "50";
  EXPECT_EQ(kvo::claims::priceItem(half, premium(12000, 0), payprogram::kHealthPlan, fresh, 2).text, "     10.00");
}

TEST(ItemFee, SeeksTheFeeCodeAndGivesNothingForAnEmptyOrUnknownCode) {
  const FeeCodeRow visit = feeCode([](FeeCodeRow& f) { f.amountCode = 2500; });
  int seeks = 0;
  const kvo::claims::FeeCodeLookup lookup = [&](const std::string& key) -> std::optional<FeeCodeRow> {
    ++seeks;
    if (key == "A007") return visit;
    return std::nullopt;
  };
  const struct {
    const char* code;
    FeeStatus status;
    const char* text;
  } cases[] = {
      {"A007", FeeStatus::Priced, "     25.00"},       {"A007  ", FeeStatus::Priced, "     25.00"},
      {"a007", FeeStatus::UnknownFeeCode, "      0.00"}, {" A007", FeeStatus::UnknownFeeCode, "      0.00"},
      {"", FeeStatus::NoFeeCode, "      0.00"},          {"   ", FeeStatus::NoFeeCode, "      0.00"},
  };
  for (const auto& c : cases) {
    ClaimItem i = item("A", "1", "");
    i.feeCode = c.code;
    const kvo::claims::ItemFee fee = kvo::claims::computeItemFee(i, lookup, payprogram::kHealthPlan, {}, std::nullopt);
    EXPECT_EQ(fee.status, c.status) << '"' << c.code << '"';
    EXPECT_EQ(fee.text, c.text) << '"' << c.code << '"';
    EXPECT_EQ(fee.feeCode.has_value(), c.status == FeeStatus::Priced) << '"' << c.code << '"';
  }
  // Six codes but four seeks: the empty and the blank code are turned down before the lookup runs.
  EXPECT_EQ(seeks, 4);
}

// nullopt means the units can stay as they are: B with 3 units already matches its base of 3, and
// for suffix A or none there is nothing to fill in.
TEST(ItemFee, GivesANewRowTheBaseUnitsOfItsSuffix) {
  const FeeCodeRow fee = feeCode([](FeeCodeRow& f) {
    f.baseAssist = "3";
    f.baseAnesth = "0";
  });
  const struct {
    const char* suffix;
    const char* units;
    std::optional<std::string> result;
  } cases[] = {
      {"B", "1", "3"}, {"B", "3", std::nullopt}, {"C", "2", "1"},  // base units 0: at least one
      {"A", "1", std::nullopt}, {"", "1", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kvo::claims::baseUnitsText(item(c.suffix, c.units, ""), fee), c.result) << c.suffix << ' ' << c.units;
  }
}

TEST(ItemFee, TellsTheRowsThatNeedADiagnosisAndTheItemsOfASplitBill) {
  const struct {
    const char* suffix;
    bool needDiag;
    const char* diag;
    bool needs;
  } diagnoses[] = {
      {"A", true, "", true}, {"A", true, "   ", true}, {"A", true, "250.00", false},
      {"B", true, "", false}, {"A", false, "", false},
  };
  for (const auto& c : diagnoses) {
    ClaimItem i = item(c.suffix, "1", "");
    // needsDiagnosis is given only the item, so the flag has to be set on it beforehand.
    i.needDiag = c.needDiag;
    i.diagCode = c.diag;
    EXPECT_EQ(kvo::claims::needsDiagnosis(i), c.needs) << c.suffix << c.needDiag << '"' << c.diag << '"';
  }

  // Both the fee type, 4 here, and the suffix, B or C, have to fit; an item without a fee code row
  // is not kept.
  const FeeCodeRow technical = feeCode([](FeeCodeRow& f) { f.feeType = 4; });
  const FeeCodeRow surgical = feeCode([](FeeCodeRow& f) { f.feeType = 3; });
  EXPECT_TRUE(kvo::claims::keepsForSplitBill(item("B", "1", ""), technical));
  EXPECT_TRUE(kvo::claims::keepsForSplitBill(item("C", "1", ""), technical));
  EXPECT_FALSE(kvo::claims::keepsForSplitBill(item("A", "1", ""), technical));
  EXPECT_FALSE(kvo::claims::keepsForSplitBill(item("B", "1", ""), surgical));
  EXPECT_FALSE(kvo::claims::keepsForSplitBill(item("B", "1", ""), std::nullopt));
  EXPECT_EQ(kvo::claims::splitBillSuffix("B"), "C");
  EXPECT_EQ(kvo::claims::splitBillSuffix("C"), "B");
  // B and C swap above; P is neither and goes to B.
  EXPECT_EQ(kvo::claims::splitBillSuffix("P"), "B");
}

}  // namespace
