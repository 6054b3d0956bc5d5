#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/claims/rules/AmountText.h"
#include "app/claims/rules/ClaimRecords.h"
#include "app/claims/rules/FeeCodeRow.h"

// The invoiced amount of a service item (SERVICE.FEESUB) from its fee code,
// suffix, number of services and percentage, the amounts its fee code
// carries, the claim's payment program and, for a premium code, the other
// items of the claim. All in whole cents.
namespace kvo::claims {

enum class FeeStatus {
  Priced,          // the fee code was found and priced
  NoFeeCode,       // the item has no fee code: 0.00
  UnknownFeeCode,  // FEECODE does not hold the code: 0.00
};

struct ItemFee {
  FeeStatus status = FeeStatus::NoFeeCode;
  std::int64_t cents = 0;
  std::string text = amountText(0);  // what SERVICE.FEESUB (the "Invoice" cell) takes
  std::optional<FeeCodeRow> feeCode;  // the row priced, when one was sought and found
};

// Prices an item whose fee-code row the caller already holds.
// buffer: the claim's items in item-buffer order; position: the item's own
// place in it, or none for a row not yet held (a new row being entered).
// A premium sums the invoices of the other items by their place in the
// buffer, never by key: the items of a new claim have no keys yet.
ItemFee priceItem(const ClaimItem& item, const FeeCodeRow& feeCode, int payProgram,
                  std::span<const ClaimItem> buffer, std::optional<std::size_t> position);

// Seeks the item's fee code first; an empty or unknown code gives 0.00.
ItemFee computeItemFee(const ClaimItem& item, const FeeCodeLookup& lookup, int payProgram,
                       std::span<const ClaimItem> buffer, std::optional<std::size_t> position);

// The invoices of every buffered item but the one at position.
std::int64_t otherItemsCents(std::span<const ClaimItem> buffer, std::optional<std::size_t> position);

// The "#" text a new row takes when its fee code is entered with suffix "B"
// or "C": the fee code's base units for that suffix, at least 1, when their
// text differs from the row's; none when the row keeps its number.
std::optional<std::string> baseUnitsText(const ClaimItem& row, const FeeCodeRow& feeCode);

// A row with suffix "A" whose fee code needs a diagnosis and that has none.
bool needsDiagnosis(const ClaimItem& item);

// Whether an item goes over to the second claim of a split bill: its code
// is technical/professional and its suffix is not "A".
bool keepsForSplitBill(const ClaimItem& item, const std::optional<FeeCodeRow>& feeCode);
// The suffix such an item takes on the second claim: "C" for "B", else "B".
std::string splitBillSuffix(const std::string& suffix);

}  // namespace kvo::claims
