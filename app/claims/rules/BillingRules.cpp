/*
 * Checks claim items against the limits their fee codes carry and turns each broken limit into a
 * notice. checkClaimRules walks the items and hands each to checkBillingRules, which has
 * evaluateItemRules gather the item's notices before it shows them through the dialogue. The
 * single rules just read the claim and answer yes or no. RuleFlags carries state from item to
 * item: stop ends the walk, and notice keeps once-per-claim notices from coming back.
 */
#include "app/claims/rules/BillingRules.h"

#include <optional>

#include "app/claims/rules/AmountText.h"

namespace kvo::claims {
namespace {

// Message button bits and icon kinds of the framework's message box.
constexpr int kButtonsCancelRetryYes = 0x105;
constexpr int kButtonsYesNo = 0x12;
constexpr int kIconQuestion = 3;
constexpr int kIconStop = 4;
constexpr int kAnswerYes = 16;
constexpr int kAnswerRetry = 4;

constexpr int kTechnicalProfessional = 4;
constexpr int kNotImplementedBeepMs = 3000;

// Years as days the way the Ministry's age limits count them.
std::int64_t yearsInDays(int years) { return static_cast<std::int64_t>(years) * 36525 / 100; }

bool isBlank(std::int32_t day) { return day == kBlankDay; }

// Unlike trimRight this also removes line ends and tabs, so a note of nothing but empty lines
// counts as empty.
std::string trimNote(const std::string& note) {
  std::size_t n = note.size();
  while (n && (note[n - 1] == ' ' || note[n - 1] == '\r' || note[n - 1] == '\n' || note[n - 1] == '\t')) --n;
  return note.substr(0, n);
}

// The service history view limited to the claim's patient and the item's
// fee code, as its node over the patient and fee-code index selects it.
bool inHistoryNode(const RuleClaim& claim, const ClaimItem& item, const HistoryRow& row) {
  return trimRight(row.patientKey) == trimRight(claim.header.patientKey) &&
         feeCodeKey(row.feeCode) == feeCodeKey(item.feeCode);
}

// A row billed by the claim's provider number on another claim.
bool billedElsewhereBySameProvider(const RuleClaim& claim, const HistoryRow& row) {
  // The claim's own rows are left out of the history; where its items matter to a rule, they are
  // counted from claim.items instead.
  return trimRight(row.providerNumber) == trimRight(claim.header.providerNumber) &&
         row.claimKey != claim.header.claimKey;
}

std::int64_t daysBetween(std::int32_t later, std::int32_t earlier) {
  // Widened before subtracting, so the difference of two far-apart day numbers cannot overflow.
  return static_cast<std::int64_t>(later) - earlier;
}

}  // namespace

// An empty fee.sex would differ from any recorded sex, so the caller tests for it first.
bool breaksSex(const RuleClaim& claim, const FeeCodeRow& fee) { return fee.sex != trimRight(claim.patient.sex); }

bool breaksFrequency(const RuleClaim& claim, const ClaimItem& item, int limit, int periodDays) {
  if (limit <= 0) return false;
  int counted = 0;
  for (auto row = claim.history.rbegin(); row != claim.history.rend(); ++row) {
    if (!inHistoryNode(claim, item, *row) || !billedElsewhereBySameProvider(claim, *row)) continue;
    const std::int64_t age = daysBetween(item.serviceDate, row->serviceDate);
    // The window is the item's day and the periodDays - 1 days before it. With a period of 30 and
    // an item on day 100, rows of days 71 to 100 count; day 70 and later services do not.
    if (age < 0 || age >= periodDays) continue;
    if (++counted == limit) return true;
  }
  return false;
}

bool breaksDayLimit(const RuleClaim& claim, std::size_t index, int limit) {
  if (limit <= 0 || index >= claim.items.size()) return false;
  const ClaimItem& item = claim.items[index];
  int counted = 0;
  // Counts just the items before this one, so the item that goes over the limit is the one
  // reported. With a limit of 1 and the same code twice on a day, the first item passes and the
  // second breaks the rule.
  for (std::size_t other = 0; other < index; ++other) {
    const ClaimItem& earlier = claim.items[other];
    if (feeCodeKey(earlier.feeCode) != feeCodeKey(item.feeCode) || earlier.serviceDate != item.serviceDate) continue;
    if (++counted == limit) return true;
  }
  for (auto row = claim.history.rbegin(); row != claim.history.rend(); ++row) {
    if (!inHistoryNode(claim, item, *row) || !billedElsewhereBySameProvider(claim, *row)) continue;
    if (row->serviceDate != item.serviceDate) continue;
    if (++counted == limit) return true;
  }
  return false;
}

bool breaksClaimUnits(const RuleClaim& claim, const ClaimItem& item, int limit) {
  std::int64_t units = 0;
  for (const ClaimItem& other : claim.items) {
    if (other.feeCode == item.feeCode) units += wholeNumber(other.units);
  }
  // The sum includes the item itself, hence "more than" where the counting rules stop on reaching
  // the limit: with a limit of 4, units of 2 and 2 pass, 2 and 3 do not.
  return units > limit;
}

bool breaksInstitutionStay(const RuleClaim& claim, const ClaimItem& item, int limit) {
  if (isBlank(claim.header.admitDate)) return false;
  // The admission day is day 0: admitted on day 100 with a limit of 30, a service on day 129
  // passes and one on day 130 breaks the rule.
  return daysBetween(item.serviceDate, claim.header.admitDate) >= limit;
}

bool breaksMinimumAge(const RuleClaim& claim, int years) {
  if (isBlank(claim.patient.birthDate)) return false;
  // Age is measured on claim.today. For 18 years the limit is 6574 days (6574.5 cut down), so a
  // patient 6574 days old passes and one of 6573 does not.
  return daysBetween(claim.today, claim.patient.birthDate) < yearsInDays(years);
}

bool breaksMaximumAge(const RuleClaim& claim, int years, int days) {
  if (isBlank(claim.patient.birthDate)) return false;
  // A limit in years wins; the one in days is used just when years is 0.
  const std::int64_t limit = years != 0 ? yearsInDays(years) : days;
  return daysBetween(claim.today, claim.patient.birthDate) > limit;
}

bool breaksConcurrentCare(const RuleClaim& claim, const ClaimItem& item, int stay, int initial, int subsequent) {
  const std::int32_t admit = claim.header.admitDate;
  // Without an admission date the subsequent limit applies and no window start is set. Within the
  // first stay days after admission the initial limit applies; from then on the subsequent one
  // does, and rows before admission + stay no longer count. Admitted on day 100 with a stay of 28,
  // an item on day 120 uses the initial limit; one on day 130 uses the subsequent limit and counts
  // rows from day 128.
  int limit = subsequent;
  std::optional<std::int64_t> windowStart;
  if (!isBlank(admit)) {
    if (daysBetween(item.serviceDate, admit) < stay) {
      limit = initial;
    } else {
      windowStart = static_cast<std::int64_t>(admit) + stay;
    }
  }
  int counted = 0;
  // Tested before any row is read, so a limit of 0 is broken even with an empty history.
  if (counted >= limit) return true;
  for (auto row = claim.history.rbegin(); row != claim.history.rend(); ++row) {
    if (!inHistoryNode(claim, item, *row) || !billedElsewhereBySameProvider(claim, *row)) continue;
    // Later rows count too: care billed after this item is concurrent with it.
    if (daysBetween(item.serviceDate, row->serviceDate) >= stay) continue;
    if (windowStart && row->serviceDate < *windowStart) continue;
    if (++counted >= limit) return true;
  }
  return false;
}

bool breaksManualReview(const RuleClaim& claim) {
  return !(claim.header.manualReview && !trimNote(claim.header.manualReviewNote).empty());
}

ItemRules evaluateItemRules(const RuleClaim& claim, std::size_t index, bool noticeFlag) {
  ItemRules rules;
  if (index >= claim.items.size()) return rules;
  const ClaimItem& item = claim.items[index];
  // An item with its rule flag off, or a fee code that is not found, gives no notices and passes
  // the notice flag on unchanged.
  if (!item.ruleFlag) {
    rules.setsNoticeFlag = noticeFlag;
    return rules;
  }
  const std::optional<FeeCodeRow> found = findFeeCode(item.feeCode, claim.findFeeCode);
  if (!found) {
    rules.setsNoticeFlag = noticeFlag;
    return rules;
  }
  const FeeCodeRow& fee = *found;
  const std::string code = trimRight(item.feeCode);
  auto violation = [&](int textId, const std::string& substitute) {
    rules.notices.push_back({NoticeKind::Violation, textId, code, substitute, 0});
  };
  auto notImplemented = [&](int textId) {
    rules.notices.push_back({NoticeKind::NotImplemented, textId, code, {}, kNotImplementedBeepMs});
  };

  // A zero or empty field means that the fee code has no such rule, so each test is guarded by its
  // field. The order of these tests is the order in which the user sees the notices.
  if (!fee.sex.empty() && breaksSex(claim, fee)) violation(kTextWrongSex, {});
  if (fee.dayMax != 0 && breaksDayLimit(claim, index, fee.dayMax)) violation(kTextTooManyToday, {});
  if (fee.freqMax != 0 && fee.freqDays != 0 && breaksFrequency(claim, item, fee.freqMax, fee.freqDays)) {
    // A period of one day is a daily limit, so it gets the same text as dayMax.
    violation(fee.freqDays == 1 ? kTextTooManyToday : kTextTooOften, fee.substitute);
  }
  if (fee.claimMax != 0 && breaksClaimUnits(claim, item, fee.claimMax)) violation(kTextTooMuchOnClaim, {});
  if (fee.stayMax != 0 && breaksInstitutionStay(claim, item, fee.stayMax)) {
    violation(kTextInstitutionTime, fee.substitute);
  }
  if (fee.minAgeYears != 0 && breaksMinimumAge(claim, fee.minAgeYears)) violation(kTextNotOldEnough, {});
  if ((fee.maxAgeYears != 0 || fee.maxAgeDays != 0) && breaksMaximumAge(claim, fee.maxAgeYears, fee.maxAgeDays)) {
    violation(kTextNotYoungEnough, {});
  }
  if (fee.concurStay != 0 &&
      breaksConcurrentCare(claim, item, fee.concurStay, fee.concurInitial, fee.concurSubsequent)) {
    violation(kTextConcurrentCare, {});
  }
  if (fee.review && breaksManualReview(claim)) violation(kTextReviewNoteRequired, {});

  // Stands outside the notice flag, so it is repeated for each such item, while the three kinds
  // below appear until the flag is set.
  if (fee.other) notImplemented(kTextKindOther);
  if (!noticeFlag) {
    if (fee.chiro) notImplemented(kTextKindChiropractic);
    if (fee.isPrivate) notImplemented(kTextKindPrivate);
    if (fee.insured) notImplemented(kTextKindInsured);
  }
  // The first part of a split bill is its "A" item: that one asks nothing
  // and leaves the question to the claim's next technical item.
  bool splitBillCode = fee.feeType == kTechnicalProfessional;
  if (splitBillCode && !noticeFlag) {
    if (item.suffix == "A") {
      splitBillCode = false;
    } else {
      rules.notices.push_back({NoticeKind::SplitBill, kTextSplitBillQuestion, code, {}, 0});
    }
  }
  // With two split-bill items, suffix "A" first, the "A" item leaves the flag clear, the second
  // asks the question and sets it, and later ones stay silent. The other kinds set the same flag
  // and so use up the question too.
  rules.setsNoticeFlag = noticeFlag || fee.chiro || fee.isPrivate || fee.insured || splitBillCode;
  return rules;
}

void checkBillingRules(const RuleClaim& claim, std::size_t item, RuleFlags& flags, RuleDialogue& dialogue) {
  const ItemRules rules = evaluateItemRules(claim, item, flags.notice);
  // Taken over before any notice is shown, so it holds even when a refused violation cuts the
  // showing short.
  flags.notice = rules.setsNoticeFlag;
  if (flags.stop) return;
  for (const RuleNotice& notice : rules.notices) {
    switch (notice.kind) {
      case NoticeKind::Violation: {
        const RuleAnswer answer = dialogue.askViolation(notice);
        // Retry stops the run just as Cancel does; the retry flag is what tells the two apart
        // afterwards.
        flags.stop = answer != RuleAnswer::Accept;
        flags.retry = answer == RuleAnswer::Retry;
        if (flags.stop) return;
        break;
      }
      case NoticeKind::NotImplemented:
        dialogue.showNotImplemented(notice);
        break;
      case NoticeKind::SplitBill:
        flags.splitBill = dialogue.askSplitBill(notice);
        break;
    }
  }
}

RuleFlags checkClaimRules(const RuleClaim& claim, RuleDialogue& dialogue) {
  RuleFlags flags;
  for (std::size_t i = 0; i < claim.items.size() && !flags.stop; ++i) {
    if (trimRight(claim.items[i].feeCode).empty()) continue;
    checkBillingRules(claim, i, flags, dialogue);
  }
  return flags;
}

RuleAnswer ruleAnswerOf(int messageAnswer) {
  if (messageAnswer == kAnswerYes) return RuleAnswer::Accept;
  if (messageAnswer == kAnswerRetry) return RuleAnswer::Retry;
  // Unknown answers fall to Cancel, so a rule is never accepted without an explicit yes.
  return RuleAnswer::Cancel;
}

NoticeText noticeText(const RuleNotice& notice, const TextLookup& text) {
  NoticeText shown;
  switch (notice.kind) {
    case NoticeKind::Violation:
      shown.line = text(kTextRuleViolated);
      // The substitute code goes in front of its text, so the line ends with that code followed by
      // " may be O.K."; without a substitute the line stays at the general sentence.
      if (!notice.substitute.empty()) shown.line += notice.substitute + text(kTextMayBeOk);
      shown.title = notice.feeCode + text(kTextCodeSeparator) + text(notice.textId);
      shown.buttons = kButtonsCancelRetryYes;
      shown.icon = kIconStop;
      break;
    case NoticeKind::NotImplemented:
      shown.line = notice.feeCode + text(kTextCodeSeparator) + text(notice.textId) + text(kTextNotImplemented);
      break;
    case NoticeKind::SplitBill:
      shown.line = text(kTextSplitBillQuestion);
      shown.title = text(kTextSplitBillTitle);
      shown.buttons = kButtonsYesNo;
      shown.icon = kIconQuestion;
      break;
  }
  return shown;
}

}  // namespace kvo::claims
