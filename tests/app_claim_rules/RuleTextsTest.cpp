#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/app_claim_rules/RuleTexts.h"

namespace {

// The program's string table holds every text the billing rules name, exactly.
TEST(BillingRuleTexts, TheProgramsStringTableHoldsEachText) {
  for (const auto& [id, expected] : ruletest::ruleTexts()) {
    char buffer[256] = {};
    const int length = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, length > 0 ? length : 0), expected) << id;
  }
}

}  // namespace
