/*
 * Builds a claim in memory for the billing rules and answers the questions they ask. A test fills
 * the fixture through its add methods, takes the result from claim(), and passes a
 * ScriptedDialogue whose recorded notices textIds reduces to numbers for comparing.
 */
#include "tests/app_claim_rules/RuleFixture.h"

namespace ruletest {

ClaimFixture::ClaimFixture() {
  header.claimKey = kClaimKey;
  header.patientKey = "2000000007";
  header.providerNumber = kProvider;
  // 20 * 365 days leaves out five leap days, so the patient is still 19 on kToday.
  patient.birthDate = kToday - 20 * 365;
  patient.sex = "F";
}

kvo::claims::FeeCodeRow& ClaimFixture::feeCode(const std::string& code) {
  // Asking again for the same code returns the same row, and earlier references stay valid because
  // map entries do not move.
  kvo::claims::FeeCodeRow& row = feeCodes[kvo::claims::feeCodeKey(code)];
  row.code = code;
  row.ruleCheck = true;
  return row;
}

kvo::claims::ClaimItem& ClaimFixture::addItem(const std::string& code, const char* suffix, const char* units,
                                         std::int32_t day) {
  kvo::claims::ClaimItem item;
  item.feeCode = code;
  item.suffix = suffix;
  item.units = units;
  item.serviceDate = day;
  item.ruleFlag = true;
  items.push_back(item);
  // The reference holds only until the next addItem, which may move the vector's elements.
  return items.back();
}

kvo::claims::HistoryRow& ClaimFixture::addHistory(const std::string& code, std::int32_t day) {
  kvo::claims::HistoryRow row;
  row.claimKey = kOtherClaimKey;
  row.patientKey = header.patientKey;
  row.feeCode = code;
  row.serviceDate = day;
  row.providerNumber = kProvider;
  history.push_back(row);
  return history.back();
}

kvo::claims::RuleClaim ClaimFixture::claim() const {
  kvo::claims::RuleClaim claim;
  claim.header = header;
  claim.patient = patient;
  claim.items = items;
  claim.history = history;
  claim.today = kToday;
  // The lookup reads feeCodes through this, so the fixture has to outlive the claim. The key has
  // to be padded already: "A1" misses the row under "A1  ".
  claim.findFeeCode = [this](const std::string& key) -> std::optional<kvo::claims::FeeCodeRow> {
    const auto found = feeCodes.find(key);
    if (found == feeCodes.end()) return std::nullopt;
    return found->second;
  };
  return claim;
}

kvo::claims::RuleAnswer ScriptedDialogue::askViolation(const kvo::claims::RuleNotice& notice) {
  shown.push_back(notice);
  if (answers.empty()) return kvo::claims::RuleAnswer::Accept;
  const kvo::claims::RuleAnswer answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

void ScriptedDialogue::showNotImplemented(const kvo::claims::RuleNotice& notice) { shown.push_back(notice); }

bool ScriptedDialogue::askSplitBill(const kvo::claims::RuleNotice& notice) {
  shown.push_back(notice);
  return splitBillAnswer;
}

std::vector<int> textIds(const std::vector<kvo::claims::RuleNotice>& notices) {
  std::vector<int> ids;
  for (const kvo::claims::RuleNotice& notice : notices) ids.push_back(notice.textId);
  return ids;
}

}  // namespace ruletest
