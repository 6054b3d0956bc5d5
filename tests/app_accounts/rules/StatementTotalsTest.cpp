/*
 * Checks how statement lines add up to totals and how a single line is shown. Claims count as
 * positive, payments and adjustments as negative, so the balance is their plain sum.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/accounts/rules/StatementTotals.h"

namespace kvo::accounts {
namespace {

constexpr long kYearEnd = 2460311;  // 31 December 2023

StatementTotals sum(const std::vector<StatementLine>& lines, PayerChoice choice) {
  StatementTotals totals;
  for (const StatementLine& line : lines) accumulateStatementLine(totals, line, choice, kYearEnd);
  return totals;
}

TEST(StatementTotals, TheHealthPlansPaymentsAreThePaidAmountsOfItsClaims) {
  // The paid amount of the claim line itself counts as payment here: 10000 - 8000 - 2000 leaves 0.
  const StatementLine claim{false, 10000, 8000, 2000, kYearEnd + 30};
  const StatementTotals t = sum({claim}, PayerChoice::healthPlan);
  EXPECT_EQ(t.claims, 10000);
  EXPECT_EQ(t.payments, -8000);
  EXPECT_EQ(t.adjustments, -2000);
  EXPECT_EQ(t.balance, 0);
  EXPECT_EQ(t.yearToDate, 10000);
  const StatementShown shown = shownLine(claim);
  EXPECT_EQ(shown.open, 0);
  EXPECT_EQ(shown.adjust, -2000);
}

TEST(StatementTotals, APrivateAccountCountsThePaymentsReceived) {
  const StatementLine claim{false, 5000, 3000, 0, kYearEnd + 30};
  // The 3000 stands on both lines but is taken from the payment line alone, giving 5000 - 3000 =
  // 2000. Counting both would give -1000.
  const StatementLine payment{true, 3000, 3000, 0, kYearEnd + 37};
  const StatementTotals t = sum({claim, payment}, PayerChoice::privateAccount);
  EXPECT_EQ(t.claims, 5000);
  EXPECT_EQ(t.payments, -3000);
  EXPECT_EQ(t.adjustments, 0);
  EXPECT_EQ(t.balance, 2000);
  EXPECT_EQ(t.balance, t.claims + t.adjustments + t.payments);
  EXPECT_EQ(shownLine(claim).open, 2000);
  EXPECT_EQ(shownLine(payment).amount, -3000);
  EXPECT_EQ(shownLine(payment).open, 0);

  // Open is 1000 - 3000 = -2000, while the total takes the full 3000.
  const StatementLine unapplied{true, 3000, 1000, 0, kYearEnd + 40};
  EXPECT_EQ(sum({unapplied}, PayerChoice::insured).payments, -3000) << "however much of it was applied";
  EXPECT_EQ(shownLine(unapplied).open, -2000) << "the part not applied, negated";
}

TEST(StatementTotals, TheYearToDateStartsOnTheYearEndDay) {
  // The first line falls on the day itself and counts; the second, a day earlier, adds its 700 to
  // the claims only.
  const StatementTotals t = sum({{false, 1000, 0, 0, kYearEnd}, {false, 700, 0, 0, kYearEnd - 1}},
                                PayerChoice::privateAccount);
  EXPECT_EQ(t.yearToDate, 1000);
  EXPECT_EQ(t.claims, 1700);
}

}  // namespace
}  // namespace kvo::accounts
