/*
 * Adds statement lines to running totals and derives the figures a line shows; it keeps no state,
 * so the caller must pass each line once.
 */
#include "app/accounts/rules/StatementTotals.h"

namespace kvo::accounts {

void accumulateStatementLine(StatementTotals& totals, const StatementLine& line, PayerChoice choice,
                             long yearEndDay) {
  const bool isHealthPlan = choice == PayerChoice::healthPlan;
  // A health plan claim of 10000 with 500 adjusted and 9500 paid moves the balance by -9500 here
  // and +9500 below, so it closes at 0.
  if (line.isPayment || isHealthPlan) {
    const std::int64_t received = isHealthPlan ? line.paid : line.amount;
    totals.payments -= received;
    totals.balance -= received;
  }
  if (line.isPayment) return;
  totals.claims += line.amount;
  totals.adjustments -= line.adjust;
  totals.balance += line.amount - line.adjust;
  if (line.itemDay >= yearEndDay) totals.yearToDate += line.amount;
}

StatementShown shownLine(const StatementLine& line) {
  StatementShown shown;
  shown.amount = line.amount;
  shown.open = line.amount - line.adjust - line.paid;
  if (line.isPayment) {
    shown.amount = -shown.amount;
    shown.open = -shown.open;
  }
  shown.adjust = -line.adjust;
  return shown;
}

}  // namespace kvo::accounts
