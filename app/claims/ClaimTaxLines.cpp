/*
 * Makes the tax lines in the item buffer match what the claim's other items call for.
 * updateTaxLines turns the items into plain text rows, lets planTaxLines choose what to remove and
 * add, and applies that plan through gridVue. validateRecord reads the items for its totals
 * afterwards.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimTexts.h"
#include "app/claims/rules/AmountText.h"
#include "app/claims/rules/TaxLines.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/ui/Message.h"

// The sales-tax lines of a private or insured claim, rebuilt in the item
// buffer at every validation.

kvo::claims::FeeCodeRow feeCodeRowOf(Record& row);

namespace {

namespace ir = itemrec;

std::string textOf(const String& s) { return std::string(s.pText()); }

String amount(std::int64_t cents) { return String(kvo::claims::amountText(cents).c_str()); }

}  // namespace

void ClaimDoc::updateTaxLines() {
  std::vector<Record> items = gridItems();
  std::vector<kvo::claims::TaxItem> taxItems;
  for (Record& item : items) {
    taxItems.push_back({textOf(item.getString(ir::kFeeCode)), textOf(item.getString(ir::kRMark)),
                        textOf(item.getString(ir::kFeeSubmitted)), textOf(item.getString(ir::kFeePaid)),
                        item.getLong(ir::kRuleFlag) != 0});
  }
  const int program = shownPayProgram();
  const bool taxable = program == payprogram::kPrivate || program == payprogram::kInsured;
  // The plan is made for untaxable programs too, and its removals and additions are applied in
  // either case.
  const kvo::claims::TaxLinePlan plan = kvo::claims::planTaxLines(
      taxItems, taxable, [this](const std::string& key) -> std::optional<kvo::claims::FeeCodeRow> {
        int found = 0;
        Record row = seekFeeCode(String(key.c_str()), found);
        if (!found) return std::nullopt;
        return feeCodeRowOf(row);
      });
  // The plan's numbers index taxItems, which was filled one for one from items. Filtering or
  // sorting either list would delete the wrong rows.
  for (std::size_t n : plan.removed) gridVue.del(items[n], 1);
  Record doctor = DocumentFrame::get().doctorRecord();
  // Tax lines take the date shown in the form, not an item's date.
  const long day = claimDate ? claimDate->getWindowLong() : static_cast<long>(Date::kBlank);
  for (const kvo::claims::TaxLine& line : plan.added) {
    Record item;
    // Only kPstCode selects the PST text; any other planned code gets the GST text.
    item.setString(String(line.feeCode == kvo::claims::kPstCode ? claimtext::kPstCode : claimtext::kGstCode, 1),
                   ir::kFeeCode);
    item.setString(doctor.getString(logondoctor::kSuffix), ir::kSuffix);
    item.setLong(day, ir::kServiceDate);
    item.setString(amount(line.invoice), ir::kFeeSubmitted);
    item.setString(amount(line.paid), ir::kFeePaid);
    if (line.marked) item.setString(String("R"), ir::kRMark);
    String noKey;
    gridVue.write(item, noKey);
    if (line.keptForPayment) {
      Record answers;
      const String text = String(line.feeCode.c_str()) + String(claimtext::kTaxLineKept, 1);
      Message::make(text.pText(), claimtext::kTaxLineKeptTitle, Message::kOk, Message::kInformation, 1, answers);
    }
  }
  // An unchanged plan leaves the grid alone.
  if (gridTable && (!plan.removed.empty() || !plan.added.empty())) gridTable->refresh();
}
