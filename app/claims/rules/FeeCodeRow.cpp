/*
 * Turns the column texts of a fee-code row into typed values and finds such a row for an item's
 * fee code. Both readers end in the one that takes a function, so a data source only has to supply
 * text by column number. findFeeCode builds the fixed-width key and leaves the seek itself to the
 * caller's lookup.
 */
#include "app/claims/rules/FeeCodeRow.h"

#include "app/claims/rules/AmountText.h"
#include "schema/Columns.h"

namespace kvo::claims {
namespace {

bool isTrue(const std::string& text) {
  // Only the first character decides: "True" and "yes" count as true, while an empty text or one
  // with a leading blank counts as false.
  return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
}

}  // namespace

FeeCodeRow readFeeCodeRow(const ColumnText& columnText) {
  namespace c = col::feecode;
  auto text = [&](int column) { return trimRight(columnText(column)); };
  auto number = [&](int column) { return wholeNumber(columnText(column)); };
  auto amount = [&](int column) { return amountCents(columnText(column)); };
  auto flag = [&](int column) { return isTrue(columnText(column)); };
  FeeCodeRow row;
  row.code = text(c::kCode);
  row.feeType = number(c::kFeetype);
  row.baseAssist = text(c::kBaseassist);
  row.baseAnesth = text(c::kBaseanesth);
  row.needRefer = flag(c::kNeedrefer);
  row.needHosp = flag(c::kNeedhosp);
  row.needAdmit = flag(c::kNeedadmit);
  row.needDiag = flag(c::kNeeddiag);
  row.amountCode = amount(c::kAmount1);
  row.amountAssist = amount(c::kAmount2);
  row.amountSpeciality = amount(c::kAmount3);
  row.amountPrivate = amount(c::kPrivatefee);
  row.amountAnesth = amount(c::kAmount4);
  row.premium = amount(c::kPremium);
  row.ruleCheck = flag(c::kRulecheck);
  row.freqMax = number(c::kFreqmax);
  row.freqDays = number(c::kFreqdays);
  row.claimMax = number(c::kClaimmax);
  row.stayMax = number(c::kStaymax);
  row.substitute = text(c::kSubstitute);
  row.minAgeYears = number(c::kMinageyrs);
  row.maxAgeYears = number(c::kMaxageyrs);
  row.maxAgeDays = number(c::kMaxagedays);
  row.concurStay = number(c::kConcur1);
  row.concurInitial = number(c::kConcur2);
  row.concurSubsequent = number(c::kConcur3);
  row.review = flag(c::kReview);
  row.chiro = flag(c::kChiro);
  row.isPrivate = flag(c::kPrivate);
  row.insured = flag(c::kInsured);
  row.other = flag(c::kOther);
  row.sex = text(c::kSex);
  row.dayMax = number(c::kDaymax);
  row.pstExempt = flag(c::kPstexempt);
  row.gstExempt = flag(c::kGstexempt);
  return row;
}

FeeCodeRow readFeeCodeRow(const std::vector<std::string>& columns) {
  // The lambda converts to ColumnText, so this calls the overload above and not itself. A column
  // outside the vector reads as empty text, which lets a short row be read without an index error.
  return readFeeCodeRow([&](int column) {
    return column >= 0 && static_cast<std::size_t>(column) < columns.size() ? columns[column] : std::string();
  });
}

int feeCodeRecordField(int column) {
  namespace c = col::feecode;
  // The count of billings sits after the amounts in the record, which move
  // one field forward, the rule-check flag with them.
  if (column == c::kFreqmax) return c::kRulecheck;
  // The shift leaves the number kRulecheck unused within this range, and that is the field
  // kFreqmax was given above.
  if (column >= c::kAmount1 && column <= c::kRulecheck) return column - 1;
  return column;
}

std::string feeCodeKey(std::string_view feeCode) {
  // "A1" becomes "A1" with two blanks behind it, and "A0071" is cut to "A007".
  std::string key(feeCode.substr(0, 4));
  key.resize(4, ' ');
  return key;
}

std::optional<FeeCodeRow> findFeeCode(std::string_view feeCode, const FeeCodeLookup& lookup) {
  // An empty lookup counts as a code not found, since calling an empty std::function would throw.
  if (trimRight(feeCode).empty() || !lookup) return std::nullopt;
  return lookup(feeCodeKey(feeCode));
}

}  // namespace kvo::claims
