#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/claims/rules/BillingRules.h"

// A claim with its patient, items, fee codes and the patient's earlier
// services, to run the billing rules on.
namespace ruletest {

constexpr std::int32_t kToday = 2460385;  // 15 March 2024
constexpr std::int32_t kServiceDay = kToday - 5;
constexpr const char* kProvider = "123456";
constexpr const char* kClaimKey = "2000000100";
constexpr const char* kOtherClaimKey = "2000000050";

struct ClaimFixture {
  ClaimFixture();

  // A fee code that carries rules; the item added for it has the rule flag.
  kvo::claims::FeeCodeRow& feeCode(const std::string& code);
  kvo::claims::ClaimItem& addItem(const std::string& code, const char* suffix = "A", const char* units = "1",
                             std::int32_t day = kServiceDay);
  // An earlier service of the patient by the claim's provider on another claim.
  kvo::claims::HistoryRow& addHistory(const std::string& code, std::int32_t day);
  kvo::claims::RuleClaim claim() const;

  kvo::claims::ClaimHeader header;
  kvo::claims::PatientFacts patient;
  std::vector<kvo::claims::ClaimItem> items;
  std::vector<kvo::claims::HistoryRow> history;
  std::map<std::string, kvo::claims::FeeCodeRow> feeCodes;  // by FEECODE key
};

// Answers the violations from a script (accepting once it is spent) and the
// split-bill question with splitBillAnswer, and keeps every notice shown.
class ScriptedDialogue : public kvo::claims::RuleDialogue {
 public:
  kvo::claims::RuleAnswer askViolation(const kvo::claims::RuleNotice& notice) override;
  void showNotImplemented(const kvo::claims::RuleNotice& notice) override;
  bool askSplitBill(const kvo::claims::RuleNotice& notice) override;

  std::vector<kvo::claims::RuleAnswer> answers;
  bool splitBillAnswer = true;
  std::vector<kvo::claims::RuleNotice> shown;
};

std::vector<int> textIds(const std::vector<kvo::claims::RuleNotice>& notices);

}  // namespace ruletest
