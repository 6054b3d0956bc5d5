/*
 * Gathers what the billing rules need, runs them when a claim is saved, and carries out the split
 * bill they may ask for. checkClaimRules turns the grid's items, the patient's service history and
 * the claim's header into plain values, and the engine puts its questions through
 * ClaimRuleDialogue. Its answer decides whether the save goes on, and splitBillRequested keeps the
 * request for a split. splitBillStep, run from a timer, then reshapes the items and looks for the
 * other doctor; pickClaimDoctor takes over when that doctor cannot be settled.
 */
#include <windows.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimItemRow.h"
#include "app/claims/rules/BillingRules.h"
#include "app/claims/rules/ItemFee.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

// The Ministry's billing rules run over the claim's items at its save, and
// the split bill that follows a save of technical/professional fee codes.

kvo::claims::FeeCodeRow feeCodeRowOf(Record& row);

namespace {

namespace r = claimrec;
namespace ir = itemrec;

constexpr int kBeepPauseMs = 500;

std::string textOf(const String& s) { return std::string(s.pText()); }

// The claim's records use day 0 for no date; the engine has its own blank value and would
// otherwise take 0 for a real day.
std::int32_t dayOf(long day) { return day == 0 ? kvo::claims::kBlankDay : static_cast<std::int32_t>(day); }

std::string ruleText(int id) { return textOf(String(id, 1)); }

// The engine's notices as the claim's message boxes and status bar.
class ClaimRuleDialogue : public kvo::claims::RuleDialogue {
 public:
  kvo::claims::RuleAnswer askViolation(const kvo::claims::RuleNotice& notice) override {
    const kvo::claims::NoticeText shown = kvo::claims::noticeText(notice, ruleText);
    MessageBeep(0);
    Record answers;
    const int answer =
        Message::make(shown.line.c_str(), shown.title.c_str(), shown.buttons, shown.icon, 1, answers);
    return kvo::claims::ruleAnswerOf(answer);
  }
  // The beeps pause between them rather than keep the processor busy.
  void showNotImplemented(const kvo::claims::RuleNotice& notice) override {
    const kvo::claims::NoticeText shown = kvo::claims::noticeText(notice, ruleText);
    DocumentFrame::get().showStatusText(String(shown.line.c_str()), 1);
    // The count rounds up: 1200 ms gives beeps at 0, 500 and 1000, about 1500 ms in all, and 0
    // gives none. The call does not return before the last pause, so the text stays up that long.
    for (int waited = 0; waited < notice.repeatBeepMs; waited += kBeepPauseMs) {
      MessageBeep(0);
      Sleep(kBeepPauseMs);
    }
    DocumentFrame::get().showStatusText(String(), 1);
  }
  bool askSplitBill(const kvo::claims::RuleNotice& notice) override {
    const kvo::claims::NoticeText shown = kvo::claims::noticeText(notice, ruleText);
    MessageBeep(0);
    Record answers;
    // An answer other than Yes counts as a refusal of the split.
    return Message::make(shown.line.c_str(), shown.title.c_str(), shown.buttons, shown.icon, 1, answers) ==
           Message::kAnswerYes;
  }
};

}  // namespace

// Returns 1 when the save may go on and 0 when it must stop; retry is a separate answer for the
// caller.
int ClaimDoc::checkClaimRules(Record& claim, int& retry) {
  retry = 0;
  std::vector<Record> records = gridItems();
  std::vector<kvo::claims::ClaimItem> items;
  std::set<std::string> feeCodes;
  for (Record& item : records) {
    items.push_back(claimItemOfRow(item));
    // History is needed only for codes of items with the rule flag set, and the set makes a code
    // billed on several items be read once.
    if (item.getLong(ir::kRuleFlag)) feeCodes.insert(textOf(item.getString(ir::kFeeCode)));
  }
  std::vector<kvo::claims::HistoryRow> history;
  // The claim's own patient field comes first; the patient record's key stands in while that field
  // is empty.
  const String patient = claim.getString(r::kClaimPatient).length() ? claim.getString(r::kClaimPatient)
                                                                     : claim.getString(r::kPatientKey);
  serviceHistoryVue.body()->indexNumber = tag::service::kPatfee;
  // The node set below holds just the patient and the fee code, so the walk covers that patient's
  // services under that one code.
  serviceHistoryVue.body()->nodeFragment = 1;
  for (const std::string& code : feeCodes) {
    Record node;
    node.setString(patient, ir::kPatientKey);
    node.setString(String(code.c_str()), ir::kFeeCode);
    serviceHistoryVue.setNodeRecord(node);
    for (Record row = serviceHistoryVue.goBeg(); !row.isBlank();) {
      history.push_back({textOf(row.getString(ir::kClaimKey)), textOf(row.getString(ir::kPatientKey)),
                         textOf(row.getString(ir::kFeeCode)), dayOf(row.getLong(ir::kServiceDate)),
                         textOf(row.getString(ir::kDoctorProvider))});
      int one = 1;
      row = serviceHistoryVue.goOffSet(row, one, 0);
      // goOffSet puts the number of rows it really moved in its argument. Anything but 1 means
      // there was no next row, and going on would risk adding the same row again.
      if (one != 1) break;
    }
  }
  kvo::claims::RuleClaim rules;
  rules.header.claimKey = textOf(claim.getString(r::kClaimKey));
  rules.header.patientKey = textOf(patient);
  rules.header.providerNumber = textOf(claim.getString(r::kDoctorProvider));
  rules.header.admitDate = dayOf(claim.getLong(r::kAdmitDate));
  rules.header.payProgram = static_cast<int>(claim.getLong(r::kPayProgram));
  rules.header.manualReview = claim.getLong(r::kManualReview) != 0;
  rules.header.manualReviewNote = textOf(claim.getString(r::kReviewNote));
  rules.patient.birthDate = dayOf(claim.getLong(r::kBirthDate));
  rules.patient.sex = textOf(claim.getString(r::kPatientSex));
  rules.items = items;
  rules.history = history;
  rules.today = Date().today().dayNumber;
  // The engine looks up fee codes through this callback as it needs them. It captures this
  // document, which is sound because rules lives no longer than this call.
  rules.findFeeCode = [this](const std::string& key) -> std::optional<kvo::claims::FeeCodeRow> {
    int found = 0;
    Record row = seekFeeCode(String(key.c_str()), found);
    if (!found) return std::nullopt;
    return feeCodeRowOf(row);
  };
  ClaimRuleDialogue dialogue;
  const kvo::claims::RuleFlags flags = kvo::claims::checkClaimRules(rules, dialogue);
  splitBillRequested = flags.splitBill ? 1 : 0;
  retry = flags.retry ? 1 : 0;
  // The engine reports a stop, whereas this method reports permission, so the flag is turned
  // round.
  return flags.stop ? 0 : 1;
}

void ClaimDoc::splitBillStep(Event& e) {
  e.handled = 0;
  // The step must run once per request, so the timer is stopped before any other work.
  splitTimer.kill();
  if (!dialog) return;
  for (Record& item : gridItems()) {
    int found = 0;
    String code = item.getString(ir::kFeeCode);
    code.trim();
    Record feeCode = seekFeeCode(code, found);
    // A code not in the fee table is passed on as having no fee row; keepsForSplitBill still
    // decides whether the item stays.
    const std::optional<kvo::claims::FeeCodeRow> fee =
        found ? std::optional<kvo::claims::FeeCodeRow>(feeCodeRowOf(feeCode)) : std::nullopt;
    if (!kvo::claims::keepsForSplitBill(claimItemOfRow(item), fee)) {
      gridVue.del(item, 1);
      continue;
    }
    item.setString(String(kvo::claims::splitBillSuffix(textOf(item.getString(ir::kSuffix))).c_str()), ir::kSuffix);
    item.setLong(0, ir::kRuleFlag);
    Record none;
    // The fee is computed after the suffix has changed and before the row is written, so the grid
    // stores the item as the split bill needs it.
    computeItemFee(item, 0, none);
    String noKey;
    gridVue.write(item, noKey);
  }
  Record claim = dialog->getRecord();
  Record node;
  // Looks for doctors who share the claim's provider number.
  node.setString(claim.getString(r::kDoctorProvider), logondoctor::kProvider);
  doctorVue.setNodeRecord(node);
  Record chosen;
  int others = 0;
  for (Record doctor = doctorVue.goBeg(); !doctor.isBlank();) {
    // The claim's own doctor is skipped. If A and B share the number and A billed, B is the one
    // candidate; with C as well, others is 2 and none is taken.
    if (!(doctor.getString(logondoctor::kKey) == claim.getString(r::kDoctor))) {
      chosen = doctor;
      ++others;
    }
    int one = 1;
    doctor = doctorVue.goOffSet(doctor, one, 0);
    if (one != 1) break;
  }
  if (others != 1 || !DocumentFrame::get().checkDoctorPassword(chosen.getString(logondoctor::kKey), 1)) {
    // With no single candidate, or a failed password check, a blank record replaces the choice,
    // and the lines below then empty the claim's doctor fields.
    chosen = Record();
  }
  claim.setString(chosen.getString(logondoctor::kKey), r::kDoctor);
  claim.setString(chosen.getString(logondoctor::kSurname), r::kDoctorSurname);
  claim.setString(chosen.getString(logondoctor::kAlias), r::kDoctorAlias);
  claim.setString(chosen.getString(logondoctor::kProvider), r::kDoctorProvider);
  // The doctor goes into the dialog before prepareClaimCopy runs, so the form already shows the
  // new one or none.
  dialog->setRecord(claim, 0, 0, 0, 0);
  prepareClaimCopy(Date::kBlank);
  if (!chosen.isBlank()) return;
  // The same timer is given a new target, so starting it for another split needs splitBillStep set
  // as its callback again. The 1 ms delay lets this handler finish before the doctor list opens.
  splitTimer.callBack = CallBack(&ClaimDoc::pickClaimDoctor, this, evDefault);
  splitTimer.start(1);
}

void ClaimDoc::pickClaimDoctor(Event& e) {
  e.handled = 0;
  splitTimer.kill();
  // The doctor's field gets the focus first, since lookUp receives only an empty event.
  if (doctorSurname) doctorSurname->setFocus();
  Event lookUp;
  DocumentFrame::get().lookUp(lookUp);
}
