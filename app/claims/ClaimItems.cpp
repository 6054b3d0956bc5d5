#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimItemRow.h"
#include "app/claims/ClaimViews.h"
#include "app/claims/rules/FeeCodeRow.h"
#include "app/claims/rules/ItemFee.h"
#include "app/claims/rules/TaxLines.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/reference/DiagCodeCell.h"
#include "framework/core/Qel.h"
#include "framework/core/VueCode.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

// The item grid: a new row's defaults, the row checks and cell locks, the
// fee code typed into a row (or a super code's items), the fee of a row,
// the "R" mark, "Shadow", the claim date that new items follow, and the
// claim kind boxes "Std.", "Refer" and "Hosp.".

namespace {

namespace r = claimrec;
namespace ir = itemrec;
namespace fc = col::feecode;

constexpr const char* kZeroAmount = "      0.00";
constexpr const char* kOneUnit = "1";
constexpr const char* kNoPercent = "0";
constexpr const char* kRMark = "R";
// The fee code of a row whose code was taken away: one blank, which the
// claim's save treats as no item.
constexpr const char* kBlankFeeCode = " ";

String trimmed(String text) {
  text.trim();
  return text;
}

std::string textOf(const String& s) { return std::string(s.pText()); }

std::string cellText(Window* cell, Record& item, int field) {
  return cell ? textOf(cell->getWindowText()) : textOf(item.getString(field));
}

bool isLogicalColumn(int column) {
  switch (column) {
    case fc::kNeedrefer: case fc::kNeedhosp: case fc::kNeedadmit: case fc::kNeeddiag: case fc::kRulecheck:
    case fc::kReview: case fc::kChiro: case fc::kPrivate: case fc::kInsured: case fc::kOther:
    case fc::kPstexempt: case fc::kGstexempt:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The fee-code record of the fee-code view as the rules read it.
kvo::claims::FeeCodeRow feeCodeRowOf(Record& row) {
  return kvo::claims::readFeeCodeRow([&row](int column) -> std::string {
    const int field = kvo::claims::feeCodeRecordField(column);
    if (isLogicalColumn(column)) return row.getLong(field) ? "T" : "F";
    if (column == fc::kFeetype) return std::to_string(row.getLong(field));
    return textOf(row.getString(field));
  });
}

Record ClaimDoc::seekFeeCode(const String& code, int& found) {
  String key(kvo::claims::feeCodeKey(textOf(code)).c_str());
  found = 0;
  Record row = feeCodeVue.seek(key, found);
  return found ? row : Record();
}

void ClaimDoc::takeFeeCodeFlags(Record& item, Record& feeCode) {
  const kvo::claims::FeeCodeRow fee = feeCodeRowOf(feeCode);
  item.setLong(fee.needRefer, ir::kNeedRefer);
  item.setLong(fee.needHosp, ir::kNeedHosp);
  item.setLong(fee.needAdmit, ir::kNeedAdmit);
  item.setLong(fee.needDiag, ir::kNeedDiag);
  item.setLong(fee.ruleCheck, ir::kRuleFlag);
}

bool ClaimDoc::hasFeeCodeItem(std::vector<Record> items) {
  for (Record& item : items) {
    if (trimmed(item.getString(ir::kFeeCode)).length()) return true;
  }
  return false;
}

void ClaimDoc::computeItemFee(Record& item, int fromCells, Record& feeCode) {
  kvo::claims::ClaimItem priced = claimItemOfRow(item);
  if (fromCells) {
    priced.feeCode = cellText(feeCell, item, ir::kFeeCode);
    priced.suffix = cellText(suffixCell, item, ir::kSuffix);
    priced.units = cellText(unitsCell, item, ir::kUnits);
    priced.percent = cellText(percentCell, item, ir::kPercent);
  }
  std::vector<Record> held = gridItems();
  std::vector<kvo::claims::ClaimItem> buffer;
  std::optional<std::size_t> position;
  const String key = item.getString(ir::kItemKey);
  for (Record& row : held) {
    if (key.length() && row.getString(ir::kItemKey) == key) position = buffer.size();
    buffer.push_back(claimItemOfRow(row));
  }
  kvo::claims::ItemFee fee;
  if (feeCode.isBlank()) {
    fee = kvo::claims::computeItemFee(
        priced,
        [this](const std::string& code) -> std::optional<kvo::claims::FeeCodeRow> {
          int found = 0;
          Record row = seekFeeCode(String(code.c_str()), found);
          if (!found) return std::nullopt;
          return feeCodeRowOf(row);
        },
        shownPayProgram(), buffer, position);
  } else {
    fee = kvo::claims::priceItem(priced, feeCodeRowOf(feeCode), shownPayProgram(), buffer, position);
  }
  item.setString(String(fee.text.c_str()), ir::kFeeSubmitted);
  if (fromCells && invoiceCell) invoiceCell->setWindowText(fee.text.c_str());
}

void ClaimDoc::gridSetRecord(Event& e) {
  e.handled = 0;
  if (!gridTable) return;
  defaultDate = Date(claimDate ? claimDate->getWindowLong() : static_cast<long>(Date::kBlank));
  Record doctor = DocumentFrame::get().doctorRecord();
  Record row = gridTable->getRecord();
  if (row.isBlank()) row = heldDefaultRow();
  const String key = row.getString(ir::kItemKey);
  // A row the user made is not a new row: its fee code and values stay.
  if (key.length() && !(key == defaultItemKey)) return;
  row.setLong(defaultDate.dayNumber, ir::kServiceDate);
  row.setString(doctor.getString(logondoctor::kSuffix), ir::kSuffix);
  row.setString(carriedDiagCode.length() ? carriedDiagCode : doctor.getString(logondoctor::kDiagCode), ir::kDiagCode);
  // The doctor's default fee code is the claim's first item: offered once
  // per new claim and only while the claim has no item, so that a deleted
  // default row stays deleted and the rows below an item start empty.
  const bool offerDefault = key.length() || (!defaultItemOffered && !hasFeeCodeItem(gridItems()));
  row.setString(offerDefault ? doctor.getString(logondoctor::kFeeCode) : String(), ir::kFeeCode);
  row.setString(String(kOneUnit), ir::kUnits);
  row.setString(String(kNoPercent), ir::kPercent);
  row.setString(String(kZeroAmount), ir::kFeeSubmitted);
  row.setString(String(kZeroAmount), ir::kFeePaid);
  if (trimmed(row.getString(ir::kFeeCode)).length()) {
    int found = 0;
    Record feeCode = seekFeeCode(row.getString(ir::kFeeCode), found);
    if (found) takeFeeCodeFlags(row, feeCode);
    Record none;
    computeItemFee(row, 0, none);
    String noKey;
    row = gridVue.write(row, noKey);
    defaultItemKey = row.getString(ir::kItemKey);
    defaultItemWritten = row;
    defaultItemRow = gridEditRow();
    defaultItemOffered = 1;
  }
  gridTable->setRecord(row, 0, 1, 0, 0);
}

std::int16_t ClaimDoc::gridEditRow() {
  auto* grid = dynamic_cast<Table*>(gridTable);
  return grid ? grid->editRow : -1;
}

// The grid's row list does not hold the default row written for a new row
// until it is shown again, so the grid may enter that same row as new once
// more (or hand a blank row to the carried defaults): the row written then
// is rewritten in place, never written a second time.
Record ClaimDoc::heldDefaultRow() {
  if (!defaultItemKey.length() || gridEditRow() != defaultItemRow) return Record();
  for (Record& item : gridItems()) {
    if (item.getString(ir::kItemKey) == defaultItemKey) return item;
  }
  return Record();
}

void ClaimDoc::gridSaveRecord(Event& e) {
  e.handled = 0;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  // A row without a fee code is no item. A new one is not written; a held
  // one keeps its place with a blank code, so that the claim's save drops
  // it and asks about a claim left without items.
  if (!trimmed(row.getString(ir::kFeeCode)).length()) {
    if (!row.getString(ir::kItemKey).length()) {
      e.result = 1;
      e.handled = 1;
      return;
    }
    row.setString(String(kBlankFeeCode), ir::kFeeCode);
    gridTable->setRecord(row, 0, 0, 0, 0);
    return;
  }
  kvo::claims::ClaimItem item = claimItemOfRow(row);
  if (!kvo::claims::needsDiagnosis(item)) return;
  e.result = gridTable->doSaveRecordReport(row, vcRequired, ir::kDiagCode);
  e.handled = 1;
}

void ClaimDoc::okEditGrid(Event& e) {
  const int program = shownPayProgram();
  const bool payerOwn = program == payprogram::kPrivate || program == payprogram::kInsured;
  const char status = shownStatus();
  if (explainCell) explainCell->enableWindow(1);
  if (rCell) {
    rCell->enableWindow(Qel::enableDaemon || payerOwn || status == claimstatus::kRejected ||
                        status == claimstatus::kReconciled);
  }
  if (paidCell) paidCell->enableWindow(Qel::enableDaemon || payerOwn || status == claimstatus::kRejected);
  e.handled = Qel::enableDaemon || claimEditable() ? 1 : 0;
}

void ClaimDoc::claimDateChanged(Event& e) {
  e.handled = 0;
  if (!dialog || !claimDate || !dialog->getRecord().isBlank()) return;
  const long day = claimDate->getWindowLong();
  for (Record& item : gridItems()) {
    if (item.getLong(ir::kServiceDate) != defaultDate.dayNumber) continue;
    item.setLong(day, ir::kServiceDate);
    String noKey;
    gridVue.write(item, noKey);
  }
  defaultDate = Date(day);
  if (gridTable) gridTable->refresh();
}

void ClaimDoc::doShadow(Event& e) {
  e.handled = 0;
  if (!claimEditable() || !gridTable || !gridTable->doSaveRecord()) return;
  for (Record& item : gridItems()) {
    item.setString(String(kZeroAmount), ir::kFeeSubmitted);
    String noKey;
    gridVue.write(item, noKey);
  }
  gridTable->refresh();
}

void ClaimDoc::leaveFeeCell(Event& e) {
  e.handled = 0;
  if (!feeCell) return;
  if (feeCell->getWindowText() == feeCell->getSelectText()) return;
  e.handled = enterItemFeeCode() ? 0 : 1;
}

int ClaimDoc::enterItemFeeCode() {
  if (!feeCell || !gridTable) return 1;
  const String typed = feeCell->getWindowText();
  const String code = trimmed(typed);
  if (!code.length() || code == String(kvo::claims::kPstCode) || code == String(kvo::claims::kGstCode)) return 1;
  int found = 0;
  Record feeCode = seekFeeCode(typed, found);
  Record row = gridTable->getRecord();
  if (!found) {
    feeCell->setWindowText("");
    String superKey = code;
    int isSuper = 0;
    Record superCode = superCodeVue.seek(superKey, isSuper);
    if (isSuper && trimmed(superCode.getString(col::supercod::kCode)) == code) {
      // The super code takes the place of the row it was typed on.
      if (row.getString(ir::kItemKey).length()) gridVue.del(row, 1);
      addSuperCodeItems(superCode);
    } else {
      gridTable->doSaveRecordReport(row, vcRelated, ir::kFeeCode);
    }
    return 0;
  }
  const kvo::claims::FeeCodeRow fee = feeCodeRowOf(feeCode);
  if (row.isBlank()) {
    kvo::claims::ClaimItem entered = claimItemOfRow(row);
    entered.suffix = cellText(suffixCell, row, ir::kSuffix);
    entered.units = cellText(unitsCell, row, ir::kUnits);
    if (const auto units = kvo::claims::baseUnitsText(entered, fee); units && unitsCell) {
      unitsCell->setWindowText(units->c_str());
    }
  }
  takeFeeCodeFlags(row, feeCode);
  computeItemFee(row, 1, feeCode);
  gridTable->setRecord(row, 0, 0, 0, 0);
  return 1;
}

// The claim's diagnosis: that of its first item with one, else what a new
// row takes.
String ClaimDoc::claimDiagnosis() {
  for (Record& item : gridItems()) {
    if (trimmed(item.getString(ir::kDiagCode)).length()) return item.getString(ir::kDiagCode);
  }
  if (carriedDiagCode.length()) return carriedDiagCode;
  return DocumentFrame::get().doctorRecord().getString(logondoctor::kDiagCode);
}

void ClaimDoc::addSuperCodeItems(Record& superCode) {
  for (Record& item : gridItems()) {
    if (!trimmed(item.getString(ir::kFeeCode)).length()) gridVue.del(item, 1);
  }
  serviceHistoryVue.body()->indexNumber = tag::service::kClaimkey;
  serviceHistoryVue.body()->nodeFragment = 0;
  Record node;
  node.setString(superCode.getString(col::supercod::kKey), ir::kClaimKey);
  serviceHistoryVue.setNodeRecord(node);
  Record doctor = DocumentFrame::get().doctorRecord();
  const String diagnosis = claimDiagnosis();
  const long day = Date(claimDate ? claimDate->getWindowLong() : static_cast<long>(Date::kBlank)).dayNumber;
  for (Record item = serviceHistoryVue.goBeg(); !item.isBlank();) {
    const String key = item.getString(ir::kItemKey);
    Record added = item;
    added.setString(String(), ir::kItemKey);
    added.setString(String(), ir::kRMark);
    added.setString(String(), ir::kClaimKey);
    if (!added.getString(ir::kSuffix).length()) added.setString(doctor.getString(logondoctor::kSuffix), ir::kSuffix);
    if (!trimmed(added.getString(ir::kDiagCode)).length()) added.setString(diagnosis, ir::kDiagCode);
    added.setLong(day, ir::kServiceDate);
    int found = 0;
    Record feeCode = seekFeeCode(added.getString(ir::kFeeCode), found);
    if (found) takeFeeCodeFlags(added, feeCode);
    Record none;
    computeItemFee(added, 0, none);
    added.setString(String(kZeroAmount), ir::kFeePaid);
    String noKey;
    gridVue.write(added, noKey);
    item.setString(key, ir::kItemKey);
    int one = 1;
    item = serviceHistoryVue.goOffSet(item, one, 0);
    if (one != 1) break;
  }
  auto* grid = dynamic_cast<Table*>(gridTable);
  if (!grid) return;
  // The row being edited became the super code's items: the grid reads its
  // rows again from the top with the edit row on the first of them, so that
  // nothing writes the row as it was, and then goes to the last item, from
  // the top while all of them fit.
  grid->updateWindow(nullptr, 1, 1);
  grid->editMoveGroup(1);
  const int items = static_cast<int>(gridItems().size());
  if (items > grid->rows) {
    grid->doTableMove(Table::kMoveLastEdit);
  } else {
    for (int row = 1; row < items; ++row) grid->editTryMove(1, 0);
  }
  if (feeCell) feeCell->setFocus();
}

void ClaimDoc::leaveDiagCell(Event& e) { e.handled = checkItemDiagCode() ? 0 : 1; }

int ClaimDoc::checkItemDiagCode() {
  return checkDiagCodeCell(diagCell, diagCodeVue, gridTable, ir::kDiagCode);
}

void ClaimDoc::leaveNumberCell(Event& e, Window* cell) {
  e.handled = 0;
  if (!cell || !gridTable || cell->getWindowText() == cell->getSelectText()) return;
  Record row = gridTable->getRecord();
  Record none;
  computeItemFee(row, 1, none);
  gridTable->setRecord(row, 0, 0, 0, 0);
}

void ClaimDoc::leaveUnitsCell(Event& e) { leaveNumberCell(e, unitsCell); }
void ClaimDoc::leavePercentCell(Event& e) { leaveNumberCell(e, percentCell); }
void ClaimDoc::leaveSuffixCell(Event& e) { leaveNumberCell(e, suffixCell); }

void ClaimDoc::toggleItemRMark(Event& e) {
  e.handled = 0;
  if (!rCell || !rCell->isWindowEnabled()) return;
  rCell->setWindowText(trimmed(rCell->getWindowText()).length() ? "" : kRMark);
  e.handled = 1;
}

// A claim being shown keeps the boxes it was stored with: only the user's
// changes, once it is shown, are held to the rule.
void ClaimDoc::keepClaimKind() {
  if (!recordShown || !standardBox || !referBox || !hospitalBox) return;
  if (!hospitalBox->getCheck() && !standardBox->getCheck() && !referBox->getCheck()) standardBox->setCheck(1, 1);
}

void ClaimDoc::doStandard(Event& e) {
  e.handled = 0;
  if (inBeforeShow) return;
  if (standardBox && standardBox->getCheck()) {
    if (hospitalBox) hospitalBox->setCheck(0, 1);
    if (referBox) referBox->setCheck(0, 1);
  }
  keepClaimKind();
}

void ClaimDoc::doReferral(Event& e) {
  e.handled = 0;
  if (inBeforeShow || !referBox || !dialog) return;
  const int checked = referBox->getCheck();
  if (referSurname) referSurname->enableWindow(checked && claimEditable());
  if (checked) {
    if (standardBox) standardBox->setCheck(0, 1);
    if (recordShown) {
      Record claim = dialog->getRecord();
      claim.setString(shownReferrer, r::kReferKey);
      claim = formVue.loadRecord(claim, claimviews::table::kRefer, claimviews::table::kRefer);
      dialog->setRecord(claim, 0, 0, 0, 0);
      if (referSurname) referSurname->setWindowText(claim.getString(r::kReferSurname).pText());
    }
  } else if (recordShown) {
    Record claim = dialog->getRecord();
    shownReferrer = claim.getString(r::kReferKey);
    claim.setString(String(), r::kReferKey);
    claim.setString(String(), r::kReferSurname);
    dialog->setRecord(claim, 0, 0, 0, 0);
    if (referSurname) referSurname->setWindowText("");
  }
  keepClaimKind();
  if (referBox->getCheck() != referDrawn) {
    referDrawn = static_cast<std::int16_t>(referBox->getCheck());
    if (referGroup) referGroup->updateWindow(nullptr, 0, 1);
  }
}

void ClaimDoc::doHospital(Event& e) {
  e.handled = 0;
  if (inBeforeShow || !hospitalBox || !dialog) return;
  const int checked = hospitalBox->getCheck();
  const int editable = claimEditable();
  if (admitDate) admitDate->enableWindow(checked && editable);
  if (hospitalNumber) hospitalNumber->enableWindow(checked && editable);
  if (checked) {
    if (standardBox) standardBox->setCheck(0, 1);
    if (recordShown) {
      Record claim = dialog->getRecord();
      claim.setLong(shownAdmitDate.dayNumber, r::kAdmitDate);
      claim.setString(shownHospital, r::kHospitalKey);
      claim = formVue.loadRecord(claim, claimviews::table::kHospital, claimviews::table::kHospital);
      dialog->setRecord(claim, 0, 0, 0, 0);
      if (admitDate) admitDate->setWindowLong(shownAdmitDate.dayNumber);
      if (hospitalNumber) hospitalNumber->setWindowText(claim.getString(r::kHospitalNo).pText());
    }
  } else if (recordShown) {
    Record claim = dialog->getRecord();
    if (admitDate) shownAdmitDate = Date(admitDate->getWindowLong());
    if (admitDate) admitDate->setWindowLong(Date::kBlank);
    shownHospital = claim.getString(r::kHospitalKey);
    claim.setString(String(), r::kHospitalKey);
    claim.setString(String(), r::kHospitalNo);
    claim.setLong(Date::kBlank, r::kAdmitDate);
    dialog->setRecord(claim, 0, 0, 0, 0);
    if (hospitalNumber) hospitalNumber->setWindowText("");
  }
  keepClaimKind();
  if (hospitalBox->getCheck() != hospitalDrawn) {
    hospitalDrawn = static_cast<std::int16_t>(hospitalBox->getCheck());
    if (hospitalGroup) hospitalGroup->updateWindow(nullptr, 0, 1);
  }
}
