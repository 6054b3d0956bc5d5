#pragma once

#include <cstdint>

// The payer statement's sums over its statement items, and what a line
// shows. Amounts are whole cents.
namespace kvo::accounts {

// The account a statement is on.
enum class PayerChoice { healthPlan = 0, privateAccount = 1, insured = 2 };

// One statement item as stored: a claim's or a payment's.
struct StatementLine {
  bool isPayment = false;
  std::int64_t amount = 0;
  std::int64_t paid = 0;
  std::int64_t adjust = 0;
  long itemDay = 0;  // the item's date as a day number
};

// The five totals. Payments and adjustments are summed negated, so that
// the closing balance is claims + adjustments + payments as shown.
struct StatementTotals {
  std::int64_t claims = 0;
  std::int64_t payments = 0;
  std::int64_t adjustments = 0;
  std::int64_t yearToDate = 0;
  std::int64_t balance = 0;
};

// Adds one line. On the health plan's account the payments are the paid
// amounts stored on its claims; on the others, the payments received,
// however much of them was applied. A claim dated on or after the year-end
// day counts in the year to date.
void accumulateStatementLine(StatementTotals& totals, const StatementLine& line, PayerChoice choice,
                             long yearEndDay);

// What a line shows: its amount, the part still open (amount less
// adjustment less paid) and its adjustment, each negated as the statement
// shows it: a payment's amount and open part are negative, and so is every
// adjustment.
struct StatementShown {
  std::int64_t amount = 0;
  std::int64_t open = 0;
  std::int64_t adjust = 0;
};
StatementShown shownLine(const StatementLine& line);

}  // namespace kvo::accounts
