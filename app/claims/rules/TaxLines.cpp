/*
 * Plans how a claim's sales-tax lines are replaced without touching the items themselves.
 * planTaxLines walks the items once, sorting old tax lines from ordinary items and gathering a
 * base, payment and mark for each tax; addLine then turns each gathered tax into at most one new
 * line. The caller carries out the removals and additions.
 */
#include "app/claims/rules/TaxLines.h"

#include "app/claims/rules/AmountText.h"

namespace kvo::claims {
namespace {

std::string trimmed(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return trimRight(text.substr(start));
}

struct Tax {
  const char* code;
  std::int64_t rate;
  std::int64_t base = 0;
  std::int64_t paid = 0;
  bool marked = false;
};

// An item's fee code exempts it from a tax only when the item carries the
// rule flag and FEECODE holds the code.
void addToBases(const TaxItem& item, const FeeCodeLookup& lookup, Tax& pst, Tax& gst) {
  bool pstApplies = true;
  bool gstApplies = true;
  if (item.ruleFlag && lookup) {
    // If no row is found, both taxes stay applicable.
    if (const auto row = lookup(feeCodeKey(trimmed(item.feeCode)))) {
      pstApplies = !row->pstExempt;
      gstApplies = !row->gstExempt;
    }
  }
  const std::int64_t invoice = amountCents(item.feeSubmitted);
  if (pstApplies) pst.base += invoice;
  if (gstApplies) gst.base += invoice;
}

void addLine(const Tax& tax, TaxLinePlan& plan) {
  // A tax with neither a base nor an earlier payment gets no line.
  if (tax.base == 0 && tax.paid == 0) return;
  TaxLine line;
  line.feeCode = tax.code;
  line.invoice = taxOf(tax.base, tax.rate);
  line.paid = tax.paid;
  line.marked = tax.marked;
  line.keptForPayment = tax.base == 0;
  plan.added.push_back(line);
}

}  // namespace

// A base of 12345 cents at a rate of 800 gives 987.6, cut to 987.
std::int64_t taxOf(std::int64_t base, std::int64_t rate) { return base * rate / 10000; }

TaxLinePlan planTaxLines(std::span<const TaxItem> items, bool taxable, const FeeCodeLookup& lookup) {
  TaxLinePlan plan;
  Tax pst{kPstCode, kPstRate};
  Tax gst{kGstCode, kGstRate};
  for (std::size_t n = 0; n < items.size(); ++n) {
    const TaxItem& item = items[n];
    const std::string code = trimmed(item.feeCode);
    Tax* old = code == kPstCode ? &pst : code == kGstCode ? &gst : nullptr;
    if (old) {
      old->marked = !trimmed(item.rMark).empty();
      old->paid = amountCents(item.feePaid);
      plan.removed.push_back(n);
      // An old tax line must not reach addToBases, or tax would be charged on tax.
      continue;
    }
    // When the claim is not taxable both bases stay 0, so a new line arises only from an old one
    // with a payment.
    if (taxable) addToBases(item, lookup, pst, gst);
  }
  addLine(pst, plan);
  addLine(gst, plan);
  return plan;
}

}  // namespace kvo::claims
