#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/claims/rules/FeeCodeRow.h"

// The sales-tax lines of a claim that a private person or an insurer pays:
// one "PST" and one "GST" service item whose invoice is the tax on the
// claim's taxable invoices. Every validation removes the old tax lines and
// adds at most one of each.
namespace kvo::claims {

constexpr const char* kPstCode = "PST";
constexpr const char* kGstCode = "GST";
constexpr std::int64_t kPstRate = 800;  // hundredths of a percent
constexpr std::int64_t kGstRate = 700;

// What the tax lines read of an item of the claim.
struct TaxItem {
  std::string feeCode;       // SERVICE.FEECODE
  std::string rMark;         // SERVICE.RFLAG
  std::string feeSubmitted;  // SERVICE.FEESUB
  std::string feePaid;       // SERVICE.FEEPAID
  bool ruleFlag = false;     // SERVICE.RULEFLAG: the exemptions of its fee code apply
};

// A tax line to add.
struct TaxLine {
  std::string feeCode;  // "PST" or "GST"
  std::int64_t invoice = 0;
  std::int64_t paid = 0;
  bool marked = false;  // the "R" mark of the line it replaces
  // No taxable invoice is left, but the line it replaces carries a payment:
  // the line stays with its payment and an invoice of 0.00, and the user is
  // told, so that a recorded payment never disappears.
  bool keptForPayment = false;
};

struct TaxLinePlan {
  std::vector<std::size_t> removed;  // the old tax lines, by position in the items
  std::vector<TaxLine> added;        // PST first, then GST
};

// taxable: the claim's payment programme is private or insured.
TaxLinePlan planTaxLines(std::span<const TaxItem> items, bool taxable, const FeeCodeLookup& lookup);

// The tax on a base: base x rate / 10000, truncated toward zero.
std::int64_t taxOf(std::int64_t base, std::int64_t rate);

}  // namespace kvo::claims
