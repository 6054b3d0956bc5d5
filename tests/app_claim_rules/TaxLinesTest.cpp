/*
 * Checks how planTaxLines turns a claim's items into PST and GST lines: which old tax lines go,
 * which new ones come, and what payment and mark these carry. The tests build their items with
 * small helpers, pass lookup for the exemptions, and flatten the plan so that whole lists can be
 * compared. Amounts go in as dollar text and come out as whole cents.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/claims/rules/TaxLines.h"

namespace {

using kvo::claims::FeeCodeRow;
using kvo::claims::planTaxLines;
using kvo::claims::TaxItem;
using kvo::claims::TaxLinePlan;

TaxItem item(const char* code, const char* invoice, bool ruleFlag = false) {
  TaxItem i;
  i.feeCode = code;
  i.feeSubmitted = invoice;
  i.ruleFlag = ruleFlag;
  return i;
}

// The invoice of 1.00 must not reach the taxable base; if it did, the expected taxes would come
// out higher.
TaxItem taxLine(const char* code, const char* paid, const char* mark) {
  TaxItem i;
  i.feeCode = code;
  i.feeSubmitted = "      1.00";
  i.feePaid = paid;
  i.rMark = mark;
  return i;
}

// FEECODE with "X001" exempt from PST and "X002" from both taxes.
std::optional<FeeCodeRow> lookup(const std::string& key) {
  static const std::map<std::string, FeeCodeRow> rows = [] {
    std::map<std::string, FeeCodeRow> r;
    r["X001"].pstExempt = true;
    r["X002"].pstExempt = true;
    r["X002"].gstExempt = true;
    return r;
  }();
  const auto at = rows.find(key);
  if (at == rows.end()) return std::nullopt;
  return at->second;
}

struct Line {
  std::string code;
  long long invoice, paid;
  bool marked, kept;
  bool operator==(const Line&) const = default;
};

std::vector<Line> added(const TaxLinePlan& plan) {
  std::vector<Line> lines;
  for (const auto& l : plan.added) lines.push_back({l.feeCode, l.invoice, l.paid, l.marked, l.keptForPayment});
  return lines;
}

TEST(TaxLines, TaxableItemsMakeOneLineOfEachTax) {
  // The rates are 8 % and 7 %: 10.00 and 5.00 make a base of 1500 cents, hence 120 and 105.
  // Fractions are dropped, so 12 cents give 0.96 and 0.84, both 0, yet both lines are made. A tax
  // from which every item is exempt gets no line.
  const struct {
    const char* name;
    std::vector<TaxItem> items;
    bool taxable;
    std::vector<Line> lines;
  } cases[] = {
      {"private claim, nothing exempt", {item("A007", "10.00"), item("A008", "5.00")}, true,
       {{"PST", 120, 0, false, false}, {"GST", 105, 0, false, false}}},
      {"PST-exempt code with the rule flag", {item("X001", "10.00", true)}, true, {{"GST", 70, 0, false, false}}},
      {"exemptions without the rule flag are ignored", {item("X002", "10.00")}, true,
       {{"PST", 80, 0, false, false}, {"GST", 70, 0, false, false}}},
      {"every item exempt from both", {item("X002", "10.00", true)}, true, {}},
      {"a base of 12 cents gives a line of 0.00", {item("A007", "0.12")}, true,
       {{"PST", 0, 0, false, false}, {"GST", 0, 0, false, false}}},
      {"health-plan claim", {item("A007", "10.00")}, false, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(added(planTaxLines(c.items, c.taxable, lookup)), c.lines) << c.name;
  }
}

TEST(TaxLines, OldLinesAreReplacedAndKeepTheirPaymentAndMark) {
  const std::vector<TaxItem> items = {taxLine("PST", "0.50", ""), item("A007", "10.00"),
                                      taxLine(" PST", "0.80", "R"), taxLine("GST", "", "")};
  const TaxLinePlan plan = planTaxLines(items, true, lookup);
  // Both PST lines go, the one with the leading blank too. The single new one takes the later
  // payment of 0.80 and its mark, not the sum of 1.30.
  EXPECT_EQ(plan.removed, (std::vector<std::size_t>{0, 2, 3}));
  EXPECT_EQ(added(plan), (std::vector<Line>{{"PST", 80, 80, true, false}, {"GST", 70, 0, false, false}}));
}

// A claim switched to the health plan loses its tax lines, except one that
// carries a payment: it stays with the payment and an invoice of 0.00.
TEST(TaxLines, APaidLineWhoseBaseGoesKeepsItsPayment) {
  const std::vector<TaxItem> items = {item("A007", "10.00"), taxLine("PST", "0.80", "R"), taxLine("GST", "", "")};
  const TaxLinePlan plan = planTaxLines(items, false, lookup);
  EXPECT_EQ(plan.removed, (std::vector<std::size_t>{1, 2}));
  // The GST line had no payment, so nothing takes its place.
  EXPECT_EQ(added(plan), (std::vector<Line>{{"PST", 0, 80, true, true}}));
}

}  // namespace
