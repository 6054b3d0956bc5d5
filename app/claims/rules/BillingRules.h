#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/claims/rules/ClaimRecords.h"
#include "app/claims/rules/FeeCodeRow.h"

// The Ministry's billing rules that a fee code carries, checked item by item
// when a claim is validated, against the claim, its other items and the
// patient's earlier services. The engine writes nothing: it gives notices
// (string ids and their arguments) that the claim document shows through a
// RuleDialogue, and the flags that the validation reads.
namespace kvo::claims {

// String-table ids of the engine's texts.
enum RuleTextId : int {
  kTextRuleViolated = 1207,  // "M.O.H. billing rule violated. "
  kTextMayBeOk = 1208,       // " may be O.K."
  kTextCodeSeparator = 1209, // ": "
  kTextWrongSex = 1210,
  kTextTooManyToday = 1211,
  kTextTooOften = 1212,
  kTextTooMuchOnClaim = 1213,
  kTextInstitutionTime = 1214,
  kTextNotOldEnough = 1215,
  kTextNotYoungEnough = 1216,
  kTextConcurrentCare = 1217,
  kTextReviewNoteRequired = 1218,
  kTextSplitBillTitle = 1219,     // "Technical/professional fee code(s)"
  kTextSplitBillQuestion = 1220,  // "Enter corresponding split bill now?"
  kTextKindOther = 1221,
  kTextKindChiropractic = 1222,
  kTextKindPrivate = 1223,
  kTextKindInsured = 1224,
  kTextNotImplemented = 1225,  // " RULE NOT IMPLEMENTED YET"
};

enum class NoticeKind {
  Violation,       // a broken rule: Cancel, Retry or accept
  NotImplemented,  // a rule kind without a check: a status-bar text and beeps
  SplitBill,       // the question whether to enter the split bill now
};

struct RuleNotice {
  NoticeKind kind = NoticeKind::Violation;
  int textId = 0;  // the rule text, the kind text, or the split-bill question
  std::string feeCode;     // the item's fee code, which leads the title
  std::string substitute;  // a violation's code that may be billed instead; empty: none
  // How long the beeps before the notice go on: 0 is one beep. The caller
  // plays them (a timer, or sleeps between beeps), never in a busy loop.
  int repeatBeepMs = 0;
};

// The texts and the box of a notice, its string ids looked up. For a
// not-implemented notice the line is the status-bar text and there is no box.
struct NoticeText {
  std::string line;   // the message line (first text of the box)
  std::string title;  // the box's title
  int buttons = 0;    // Message button bits
  int icon = 0;       // Message icon kind
};
using TextLookup = std::function<std::string(int id)>;
NoticeText noticeText(const RuleNotice& notice, const TextLookup& text);

// What the user answered to a broken rule.
enum class RuleAnswer { Accept, Retry, Cancel };
// The answer a Message code stands for: Yes (either Yes button) accepts,
// Retry retries, anything else (Cancel, a closed box) cancels.
RuleAnswer ruleAnswerOf(int messageAnswer);

// Shows the notices: the claim document's message boxes and status bar.
class RuleDialogue {
 public:
  virtual ~RuleDialogue() = default;
  virtual RuleAnswer askViolation(const RuleNotice& notice) = 0;
  virtual void showNotImplemented(const RuleNotice& notice) = 0;
  // Answers whether the user wants to enter the split bill now.
  virtual bool askSplitBill(const RuleNotice& notice) = 0;
};

// The flags of one validation run, all cleared at its start.
struct RuleFlags {
  bool stop = false;    // a broken rule was not accepted: no further rule runs
  bool retry = false;   // ... and the user chose Retry
  bool notice = false;  // the once-per-claim notices and the split-bill question are spent
  bool splitBill = false;  // the user asked for the split bill
};

// Everything the rules read of one claim.
struct RuleClaim {
  ClaimHeader header;
  PatientFacts patient;
  std::span<const ClaimItem> items;     // the claim's items in item-buffer order
  std::span<const HistoryRow> history;  // the patient's services (other claims' rows among them)
  std::int32_t today = kBlankDay;       // the framework clock's day number
  FeeCodeLookup findFeeCode;
};

// The notices of one item, in the order the rules run, as if every broken
// rule were accepted; noticeFlag is the run's notice flag before the item.
struct ItemRules {
  std::vector<RuleNotice> notices;
  bool setsNoticeFlag = false;  // the run's notice flag is set after this item
};
ItemRules evaluateItemRules(const RuleClaim& claim, std::size_t item, bool noticeFlag);

// Runs the rules of one item: shows its notices in order through the
// dialogue until one broken rule is not accepted, and updates the flags.
void checkBillingRules(const RuleClaim& claim, std::size_t item, RuleFlags& flags, RuleDialogue& dialogue);

// The validation's walk: clears the flags, then checks every item whose fee
// code is not blank, in order, while no broken rule stopped it.
RuleFlags checkClaimRules(const RuleClaim& claim, RuleDialogue& dialogue);

// The single rules, each answering whether the item breaks it.
bool breaksSex(const RuleClaim& claim, const FeeCodeRow& fee);
bool breaksFrequency(const RuleClaim& claim, const ClaimItem& item, int limit, int periodDays);
// The per-day limit: the billings of the code on the item's day by the
// claim's provider, on other claims and on the items of this claim before
// it, have reached the limit.
bool breaksDayLimit(const RuleClaim& claim, std::size_t item, int limit);
bool breaksClaimUnits(const RuleClaim& claim, const ClaimItem& item, int limit);
bool breaksInstitutionStay(const RuleClaim& claim, const ClaimItem& item, int limit);
bool breaksMinimumAge(const RuleClaim& claim, int years);
bool breaksMaximumAge(const RuleClaim& claim, int years, int days);
bool breaksConcurrentCare(const RuleClaim& claim, const ClaimItem& item, int stay, int initial, int subsequent);
bool breaksManualReview(const RuleClaim& claim);

}  // namespace kvo::claims
