/*
 * Edits the fee code table: each code's amounts, required claim details, billing limits and
 * exemptions. Before a save, validateRecord has carriesRules look through the limits and switches
 * and stores the answer in the row as one flag. Many record fields use the column's own number,
 * while the amounts, the premium, the flag and the billing maximum have numbers of the window's
 * own, which makeLinks maps to their columns. Several loops run over ranges of these numbers and
 * need them to stay consecutive.
 */
#include "app/reference/FeeCodeWindow.h"

#include "app/documents/DocumentFind.h"
#include "app/reference/CodeTableForm.h"
#include "app/reference/ReferenceTexts.h"
#include "framework/core/Long.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

using namespace codeform;
namespace c = col::feecode;
using F = FeeCodeWindow;

namespace {

// Used on the window's own code and description, while the next one serves the substitute code.
// DoctorWindow has a constant of the same name with the value 0x67, which is kSubstituteLookUp
// here.
constexpr unsigned kFeeCodeLookUp = 0x85;
constexpr unsigned kSubstituteLookUp = 0x67;
// Matches the place of "Technical/Prof." in the feeTypes list of makeFields, counted from 0, so
// reordering the radio buttons means changing this too.
constexpr int kTechnicalFeeType = 4;
constexpr unsigned long kNumberEdit = Edit::kNumber | Edit::kReplaceOnFirstKey | Edit::kRightAligned;
constexpr unsigned long kAmountEdit = kNumberEdit | Edit::kAmount;

// The limits in the order the rule flag tests them; the sex counts between
// the per-day limit and the period.
constexpr int kLimitsBeforeSex[] = {F::kFrequencyMaximum, c::kDaymax};
constexpr int kLimitsAfterSex[] = {c::kFreqdays,  c::kClaimmax, c::kStaymax, c::kMinageyrs,
                                   c::kMaxageyrs, c::kMaxagedays, c::kConcur1, c::kConcur2, c::kConcur3};
// These columns are linked as logical values and read with getLong, unlike the limits, which are
// linked as text and go through isSet.
constexpr int kRuleSwitches[] = {c::kReview, c::kChiro, c::kPrivate, c::kInsured, c::kOther, c::kPstexempt,
                                 c::kGstexempt};

// The limits are held as text, so an empty one and a "0" both count as no limit, while "2" counts
// as set.
int isSet(Record& rec, int field) { return rec.getString(field).valueLong() != 0; }

}  // namespace

FeeCodeWindow::FeeCodeWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 396, 367), texts::kFeeCodeTitle, 3, 8, initial, hidden) {
  initDocument(1);
}

// The opener finds this window open: a blank record after the shown one
// was saved.
void FeeCodeWindow::add(Event&) { findDocument(kTypeId, 1); }

// Returns 1 at the first thing found. A technical fee type is enough by itself; otherwise a
// per-day limit of "2" with all else empty gives 1, and a code with no limit, sex or switch gives
// 0. A new limit or switch has to be added to one of the lists above to be counted.
int FeeCodeWindow::carriesRules(Record& rec) {
  if (rec.getLong(c::kFeetype) == kTechnicalFeeType) return 1;
  for (int field : kLimitsBeforeSex) {
    if (isSet(rec, field)) return 1;
  }
  // Trimmed first, because a column of blanks means that the code is open to both sexes and must
  // not count as a rule.
  String sex = rec.getString(c::kSex);
  sex.trim();
  if (sex.length()) return 1;
  for (int field : kLimitsAfterSex) {
    if (isSet(rec, field)) return 1;
  }
  for (int field : kRuleSwitches) {
    if (rec.getLong(field)) return 1;
  }
  return 0;
}

void FeeCodeWindow::validateRecord(Event& e) {
  Record rec = dialog->getRecord();
  // Worked out afresh on each validation, so the flag also goes back to 0 when the last rule is
  // removed. Setting handled to 0 afterwards lets the save go on.
  rec.setLong(carriesRules(rec), kRuleCheck);
  dialog->setRecord(rec, 0, 0, 0, 0);
  e.handled = 0;
}

void FeeCodeWindow::initRecord(Event&) {
  Record rec = dialog->getRecord();
  const String amount(texts::kNewAmount, 1);
  // Runs over the window's consecutive amount fields. The premium is left to its own line below
  // because it starts from a different text.
  for (int field = kCodeAmount; field <= kAnaesthetistAmount; ++field) rec.setString(amount, field);
  const String units(texts::kNewBaseUnits, 1);
  rec.setString(units, c::kBaseassist);
  rec.setString(units, c::kBaseanesth);
  rec.setString(String(texts::kNewPremium, 1), kPremium);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

void FeeCodeWindow::paintHeader(Event& e) {
  paintLabels(dialog, e,
              {{"Code", 12, 10},
               {"Description", 118, 10},
               {"Code", 229, 40},
               {"Assist/Tech. Rad.", 229, 63},
               {"Speciality", 229, 86},
               {"Private", 229, 109},
               {"Anesth./Prof.", 229, 132},
               {"Base Assist", 8, 162},
               {"Base Anesth.", 126, 162},
               {"Premium (%)", 279, 162},
               {"Max. Billings per Claim", 8, 190},
               {"Max. Institute Stay", 161, 190},
               {"Substitute", 288, 190},
               {"Max. Billings per day", 8, 212},
               {"Max. Billings", 161, 212},
               {"per", 263, 212},
               {"days", 323, 212},
               {"Min. Age (Years)", 8, 240},
               {"Max. Age (Years)", 143, 240},
               {"Max. Age (Days)", 268, 240},
               {"Sex", 8, 262},
               {"Concur. Care Stay", 50, 262},
               {"Max. Initial", 175, 262},
               {"Max. Subsequent", 265, 262}});
}

long FeeCodeWindow::buttonSet() { return kButtons; }

void FeeCodeWindow::tableList(List& tables) {
  tables.insert(new String(tablePath(tbl::kFeecode)));
  formVue.body()->isDataSource = 1;
}

void FeeCodeWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = c::kEditdate;
  timeField = c::kEdittime;
}

void FeeCodeWindow::indexNumber(int& index) { index = tag::feecode::kCode; }

void FeeCodeWindow::makeFields(Array& fields) {
  const unsigned long codeLookUp = lookUp(kFeeCodeLookUp);
  group(fields, 20, 4, 4, 382, 25);
  edit(fields, 20, c::kCode, 64, 3, 42, 19, kUpper, codeLookUp | kFocus);
  edit(fields, 20, c::kDesc, 172, 3, 206, 19, kScroll, codeLookUp);

  radioGroup(fields, 21, c::kFeetype, 4, 32, 106, 121);
  const char* const feeTypes[] = {"Generalist Visit", "Specialist Visit", "Premium", "Surgical/Inter.",
                                  "Technical/Prof."};
  // The 23-pixel step is shared with the check boxes and amount edits beside this column, so the
  // three groups line up row by row.
  for (int n = 0; n < 5; ++n) radio(fields, 21, 5, 8 + 23 * n, 100, 17, feeTypes[n]);

  group(fields, 22, 113, 32, 107, 121, Field::flagRegionFocus);
  recess(fields, 22, 13, 5, 80, 17, "Required");
  check(fields, 22, c::kNeedrefer, 5, 29, 100, 17, "Refer Dr.");
  check(fields, 22, c::kNeedhosp, 5, 52, 100, 17, "Hospital #");
  check(fields, 22, c::kNeedadmit, 5, 75, 100, 17, "Admit Date");
  check(fields, 22, c::kNeeddiag, 5, 98, 100, 17, "Diagnostic Code");

  group(fields, 23, 223, 32, 163, 121);
  // The edits follow the order of the labels in paintHeader. For n = 2 the edit starts at 32 + 5 +
  // 46 = 83, next to the "Speciality" label at 86, so a change of field order needs the labels
  // changed as well.
  for (int n = 0; n < 5; ++n) edit(fields, 23, kCodeAmount + n, 97, 5 + 23 * n, 62, 19, kAmountEdit);

  group(fields, 24, 4, 156, 382, 25);
  edit(fields, 24, c::kBaseassist, 64, 3, 22, 19, kNumberEdit);
  edit(fields, 24, c::kBaseanesth, 195, 3, 22, 19, kNumberEdit);
  edit(fields, 24, kPremium, 338, 3, 40, 19, kNumberEdit);

  group(fields, 25, 4, 184, 382, 47);
  edit(fields, 25, c::kClaimmax, 115, 3, 30, 19, kNumberEdit);
  edit(fields, 25, c::kStaymax, 250, 3, 30, 19, kNumberEdit);
  edit(fields, 25, c::kSubstitute, 336, 3, 42, 19, kUpper, lookUp(kSubstituteLookUp));
  edit(fields, 25, c::kDaymax, 115, 25, 30, 19, kNumberEdit);
  edit(fields, 25, kFrequencyMaximum, 223, 25, 30, 19, kNumberEdit);
  edit(fields, 25, c::kFreqdays, 283, 25, 30, 19, kNumberEdit);

  group(fields, 26, 4, 234, 382, 47);
  edit(fields, 26, c::kMinageyrs, 90, 3, 30, 19, kNumberEdit);
  edit(fields, 26, c::kMaxageyrs, 228, 3, 30, 19, kNumberEdit);
  edit(fields, 26, c::kMaxagedays, 348, 3, 30, 19, kNumberEdit);
  edit(fields, 26, c::kSex, 25, 25, 18, 19, Edit::kMaleFemale | Edit::kReplaceOnFirstKey | kUpper);
  edit(fields, 26, c::kConcur1, 135, 25, 30, 19, kNumberEdit);
  edit(fields, 26, c::kConcur2, 228, 25, 30, 19, kNumberEdit);
  edit(fields, 26, c::kConcur3, 348, 25, 30, 19, kNumberEdit);

  group(fields, 27, 4, 284, 382, 25, Field::flagRegionFocus);
  check(fields, 27, c::kReview, 5, 3, 95, 19, "Manual Review");
  check(fields, 27, c::kChiro, 107, 3, 80, 19, "Chiropractic");
  check(fields, 27, c::kPrivate, 193, 3, 65, 19, "Private");
  check(fields, 27, c::kInsured, 255, 3, 65, 19, "Insured");
  check(fields, 27, c::kOther, 322, 3, 55, 19, "Other");

  group(fields, 28, 4, 312, 382, 25, Field::flagRegionFocus);
  check(fields, 28, c::kPstexempt, 5, 3, 100, 19, "P.S.T. Exempt");
  check(fields, 28, c::kGstexempt, 107, 3, 100, 19, "G.S.T. Exempt");
}

// Number columns are linked as text, so the window edits them as digits;
// columns 35-38 stay unlinked and keep what the row holds.
void FeeCodeWindow::makeLinks(List& links) {
  link(links, c::kKey, kKeyLink, c::kKey);
  link(links, c::kCode, kUniqueRequired, c::kCode);
  link(links, c::kDesc, kRequired, c::kDesc);
  link(links, c::kFeetype, kNumeric, c::kFeetype);
  link(links, c::kBaseassist, kChar, c::kBaseassist);
  link(links, c::kBaseanesth, kChar, c::kBaseanesth);
  // Field and column numbers are the same here and the range is taken whole, so a column added
  // between the two ends of the schema would be linked as a check box too. The two range loops
  // further down work the same way.
  for (int field = c::kNeedrefer; field <= c::kNeeddiag; ++field) link(links, field, kLogical, field);
  link(links, c::kEditdate, kDate, c::kEditdate);
  link(links, c::kEdittime, kNumeric, c::kEdittime);
  // Maps the window's consecutive fields from kCodeAmount to kPremium onto the columns from
  // kAmount1 on. Both sides must keep the same order, or an amount would be stored in its
  // neighbour's column.
  for (int n = 0; n <= kPremium - kCodeAmount; ++n) link(links, kCodeAmount + n, kChar, c::kAmount1 + n);
  link(links, kRuleCheck, kLogical, c::kRulecheck);
  // This limit has a field number of its own, which is why kLimitsBeforeSex names
  // kFrequencyMaximum and not the column.
  link(links, kFrequencyMaximum, kChar, c::kFreqmax);
  link(links, c::kDaymax, kChar, c::kDaymax);
  link(links, c::kSex, kChar, c::kSex);
  for (int field = c::kFreqdays; field <= c::kConcur3; ++field) link(links, field, kChar, field);
  for (int field = c::kReview; field <= c::kOther; ++field) link(links, field, kLogical, field);
  link(links, c::kPstexempt, kLogical, c::kPstexempt);
  link(links, c::kGstexempt, kLogical, c::kGstexempt);
}

// Belongs with the kUniqueRequired link of the code in makeLinks: this names the index by which a
// duplicate code is found.
void FeeCodeWindow::uniqueIndexes(List& indexes) { indexes.insert(new Long(tag::feecode::kCode)); }
