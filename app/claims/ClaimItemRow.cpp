/*
 * Copies a grid row into the plain item that pricing and billing rules work on, so they need no
 * Record.
 */
#include "app/claims/ClaimItemRow.h"

#include <string>

#include "app/claims/ClaimLayout.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

namespace {

namespace ir = itemrec;

std::string textOf(const String& s) { return std::string(s.pText()); }

}  // namespace

kvo::claims::ClaimItem claimItemOfRow(Record& item) {
  kvo::claims::ClaimItem c;
  c.itemKey = textOf(item.getString(ir::kItemKey));
  c.feeCode = textOf(item.getString(ir::kFeeCode));
  c.suffix = textOf(item.getString(ir::kSuffix));
  c.diagCode = textOf(item.getString(ir::kDiagCode));
  c.units = textOf(item.getString(ir::kUnits));
  c.percent = textOf(item.getString(ir::kPercent));
  c.feeSubmitted = textOf(item.getString(ir::kFeeSubmitted));
  const long day = item.getLong(ir::kServiceDate);
  // Only a stored 0 becomes the blank day; any other day number passes unchanged.
  c.serviceDate = day == 0 ? kvo::claims::kBlankDay : static_cast<std::int32_t>(day);
  // takeFeeCodeFlags put these flags on the row, so gridSaveRecord can check the diagnosis without
  // seeking the fee code.
  c.needDiag = item.getLong(ir::kNeedDiag) != 0;
  c.ruleFlag = item.getLong(ir::kRuleFlag) != 0;
  return c;
}
