/*
 * Prices one service item and answers a few related questions about its suffix, units and
 * diagnosis. computeItemFee seeks the fee-code row and hands it to priceItem, which takes the base
 * amount as a fraction, applies the percentage and cuts to whole cents only at the end. A premium
 * code depends on the invoices already standing in the other buffered items, so its fee has to be
 * computed again when one of those changes.
 */
#include "app/claims/rules/ItemFee.h"

#include <limits>

namespace kvo::claims {
namespace {

// Unit prices of assistants' and anaesthetists' base units.
constexpr std::int64_t kAssistUnitCents = 990;
constexpr std::int64_t kAnesthUnitCents = 1140;
constexpr std::int64_t kWhole = 10000;  // 100.00 % in hundredths

// The amount before the percentage, kept as a fraction so that nothing is
// cut before the last step (the products can outgrow 64 bits).
struct Fraction {
  __int128 numerator = 0;
  __int128 denominator = 1;
};

// Base units that read as non-zero select the fixed unit price, which baseAmount then multiplies
// by the item's units; otherwise the amount comes from the fee code. A suffix other than "A", "B"
// or "C" prices at 0.
std::int64_t suffixAmount(const ClaimItem& item, const FeeCodeRow& fee) {
  if (item.suffix == "A") return fee.amountCode != 0 ? fee.amountCode : fee.amountSpeciality;
  if (item.suffix == "B") return wholeNumber(fee.baseAssist) != 0 ? kAssistUnitCents : fee.amountAssist;
  if (item.suffix == "C") return wholeNumber(fee.baseAnesth) != 0 ? kAnesthUnitCents : fee.amountAnesth;
  return 0;
}

Fraction baseAmount(const ClaimItem& item, const FeeCodeRow& fee, int payProgram,
                    std::span<const ClaimItem> buffer, std::optional<std::size_t> position) {
  if (fee.premium != 0) {
    // Only the part of the premium above 100 % is charged. With a premium of 12500 and other
    // invoices of 20000 cents this is 2500 x 20000 / 10000 = 5000 cents; it applies if amountCode
    // is below 5000, else amountCode is the fee. The item's units do not multiply either result.
    const __int128 premium = static_cast<__int128>(fee.premium - kWhole) * otherItemsCents(buffer, position);
    if (premium > static_cast<__int128>(fee.amountCode) * kWhole) return {premium, kWhole};
    return {fee.amountCode, 1};
  }
  const std::int64_t amount = payProgram == payprogram::kPrivate ? fee.amountPrivate : suffixAmount(item, fee);
  const int units = wholeNumber(item.units);
  return {static_cast<__int128>(amount) * (units > 1 ? units : 1), 1};
}

std::int64_t clampToCents(__int128 value) {
  // The limits are tested in 128 bits, because a narrowing cast of a larger value would yield an
  // unrelated amount.
  if (value > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  if (value < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

ItemFee feeOf(FeeStatus status, std::int64_t cents) {
  ItemFee fee;
  fee.status = status;
  fee.cents = cents;
  fee.text = amountText(cents);
  return fee;
}

}  // namespace

std::int64_t otherItemsCents(std::span<const ClaimItem> buffer, std::optional<std::size_t> position) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    // Without a position every item is summed, as a row not yet in the buffer has nothing to leave
    // out.
    if (position && *position == i) continue;
    sum += amountCents(buffer[i].feeSubmitted);
  }
  return sum;
}

ItemFee priceItem(const ClaimItem& item, const FeeCodeRow& feeCode, int payProgram,
                  std::span<const ClaimItem> buffer, std::optional<std::size_t> position) {
  Fraction amount = baseAmount(item, feeCode, payProgram, buffer, position);
  const std::int64_t percent = amountCents(item.percent);
  // A percentage that reads as 0 leaves the amount whole instead of making the fee 0.
  if (percent != 0) {
    amount.numerator *= percent;
    amount.denominator *= kWhole;
  }
  // Integer division cuts toward zero, as the fee is cut, never rounded;
  // it is cut per service, as the Ministry takes only a fee that divides by
  // the number of services.
  const int units = wholeNumber(item.units);
  const __int128 services = units > 1 ? units : 1;
  // Three services at 3335 cents and 50 % come to 5002.5 cents; each service is cut from 1667.5 to
  // 1667, so the fee is 5001. The count is at least 1, which keeps the divisor from being 0.
  const __int128 perService = amount.numerator / (amount.denominator * services);
  ItemFee fee = feeOf(FeeStatus::Priced, clampToCents(perService * services));
  fee.feeCode = feeCode;
  return fee;
}

ItemFee computeItemFee(const ClaimItem& item, const FeeCodeLookup& lookup, int payProgram,
                       std::span<const ClaimItem> buffer, std::optional<std::size_t> position) {
  // Tested before the seek because findFeeCode returns none for an empty code as well, and the two
  // cases carry different statuses.
  if (trimRight(item.feeCode).empty()) return feeOf(FeeStatus::NoFeeCode, 0);
  const std::optional<FeeCodeRow> row = findFeeCode(item.feeCode, lookup);
  if (!row) return feeOf(FeeStatus::UnknownFeeCode, 0);
  return priceItem(item, *row, payProgram, buffer, position);
}

std::optional<std::string> baseUnitsText(const ClaimItem& row, const FeeCodeRow& feeCode) {
  if (row.suffix != "B" && row.suffix != "C") return std::nullopt;
  const std::string& base = row.suffix == "B" ? feeCode.baseAssist : feeCode.baseAnesth;
  // The texts are compared, not the numbers, so "2" and "02" count as different.
  if (base == row.units) return std::nullopt;
  const int units = wholeNumber(base);
  return std::to_string(units > 1 ? units : 1);
}

bool needsDiagnosis(const ClaimItem& item) {
  return item.suffix == "A" && item.needDiag && trimRight(item.diagCode).empty();
}

bool keepsForSplitBill(const ClaimItem& item, const std::optional<FeeCodeRow>& feeCode) {
  // Without a fee-code row the type is unknown and the item stays behind.
  return feeCode && feeCode->feeType == 4 && item.suffix != "A";
}

std::string splitBillSuffix(const std::string& suffix) { return suffix == "B" ? "C" : "B"; }

}  // namespace kvo::claims
