/*
 * Runs the billing rules over small made-up claims and compares the text ids of the notices that
 * come out. The rule tests set limits on a fee code row, add items and past billings to a fresh
 * ClaimFixture and ask evaluateItemRules about a single item. The run tests send a whole claim
 * through checkClaimRules with a ScriptedDialogue, whose answers decide whether the run goes on,
 * and then read the flags. Dates are offsets from kServiceDay or kToday, which puts each limit to
 * the test at an exact day. The last test composes the message texts from the ids.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/claims/rules/BillingRules.h"
#include "tests/app_claim_rules/RuleFixture.h"
#include "tests/app_claim_rules/RuleTexts.h"

namespace {

using kvo::claims::FeeCodeRow;
using kvo::claims::NoticeKind;
using kvo::claims::RuleAnswer;
using ruletest::ClaimFixture;
using ruletest::kServiceDay;
using ruletest::kToday;
using ruletest::ScriptedDialogue;
using ruletest::textIds;

using Ids = std::vector<int>;

// One change to a claim and the notices it must bring. The function gets the fixture and the fee
// row of A007; ids lists the expected notices in order, and an empty list means that no rule is
// broken.
struct RuleCase {
  const char* name;
  std::function<void(ClaimFixture&, FeeCodeRow&)> set;
  Ids ids;
  std::string substitute;  // of the first notice
};

void runCases(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    ClaimFixture f;
    FeeCodeRow& fee = f.feeCode("A007");
    // The item is added before the case's own changes, so it is always at index 0, and items a
    // case adds come after it.
    f.addItem("A007");
    c.set(f, fee);
    // The last argument says whether the claim's notice flag is already set. False lets the
    // notices given once per claim come through as well.
    const kvo::claims::ItemRules rules = kvo::claims::evaluateItemRules(f.claim(), 0, false);
    EXPECT_EQ(textIds(rules.notices), c.ids) << c.name;
    // An empty list has no first notice to look at; the ids above have already checked whether
    // that is right.
    if (!rules.notices.empty()) {
      EXPECT_EQ(rules.notices[0].substitute, c.substitute) << c.name;
      EXPECT_EQ(rules.notices[0].feeCode, "A007") << c.name;
    }
  }
}

// A blank sex on the fee code means no rule, but a blank sex on the patient breaks a rule that
// names one. Upper and lower case differ.
TEST(BillingRules, SexOfThePatient) {
  runCases({
      {"matches", [](ClaimFixture&, FeeCodeRow& fee) { fee.sex = "F"; }, {}, ""},
      {"differs", [](ClaimFixture&, FeeCodeRow& fee) { fee.sex = "M"; }, {1210}, ""},
      {"compared exactly",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.sex = "F";
         f.patient.sex = "f";
       },
       {1210}, ""},
      {"patient without a sex",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.sex = "F";
         f.patient.sex = "";
       },
       {1210}, ""},
      {"code for either sex", [](ClaimFixture& f, FeeCodeRow&) { f.patient.sex = "M"; }, {}, ""},
  });
}

TEST(BillingRules, BillingsPerDay) {
  // The item being checked counts as a billing too. With limit 1 a single other billing makes 2
  // and breaks the rule; with limit 2 it takes two others, making 3.
  const auto perDay = [](int limit) {
    return [limit](FeeCodeRow& fee) {
      fee.dayMax = limit;
      fee.substitute = "A008";  // a per-day message never names it
    };
  };
  runCases({
      {"one billing today on another claim",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         perDay(1)(fee);
         f.addHistory("A007", kServiceDay);
       },
       {1211}, ""},
      {"limit 2, one billing: met",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         perDay(2)(fee);
         f.addHistory("A007", kServiceDay);
       },
       {}, ""},
      {"limit 2, two billings: broken",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         perDay(2)(fee);
         f.addHistory("A007", kServiceDay);
         f.addHistory("A007", kServiceDay);
       },
       {1211}, ""},
      {"billed under another provider number",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         perDay(1)(fee);
         // addHistory returns the row it added, so a case can change one field and leave the rest
         // matching the item. This way just that field can be what keeps the row from counting.
         f.addHistory("A007", kServiceDay).providerNumber = "654321";
       },
       {}, ""},
      {"a row of the claim itself",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         perDay(1)(fee);
         // Rows under the claim's own key are left out, as the claim's items are counted from the
         // claim itself. Counting both would make an item clash with its own stored billing.
         f.addHistory("A007", kServiceDay).claimKey = ruletest::kClaimKey;
       },
       {}, ""},
      {"the day before",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         perDay(1)(fee);
         f.addHistory("A007", kServiceDay - 1);
       },
       {}, ""},
      {"dated after the item",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         perDay(1)(fee);
         // The rule looks at the service day itself, so neighbouring days on either side do not
         // count.
         f.addHistory("A007", kServiceDay + 1);
       },
       {}, ""},
      {"the first of two of the code on the claim itself",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         perDay(1)(fee);
         // The added item comes after the one checked and is not held against it. The excess is
         // reported at the later item, so that one repetition does not bring two notices.
         f.addItem("A007");
       },
       {}, ""},
      {"another patient's billing",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         perDay(1)(fee);
         f.addHistory("A007", kServiceDay).patientKey = "2000000008";
       },
       {}, ""},
      {"another code",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         perDay(1)(fee);
         f.addHistory("A008", kServiceDay);
       },
       {}, ""},
      {"a new claim counts every other claim's billing",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         perDay(1)(fee);
         // A claim with a blank key has no rows of its own to leave out, and the blank must not
         // keep other claims' billings from counting.
         f.header.claimKey = "";
         f.addHistory("A007", kServiceDay);
       },
       {1211}, ""},
  });
}

// The items of the claim count towards the day's limit as billings of
// other claims do: the item that goes over the limit is the one reported.
TEST(BillingRules, BillingsPerDayCountTheClaimsOwnItems) {
  // These cases check the last item of several, where runCases checks the first. The items in
  // "before" come ahead of it and carry their own service days.
  struct OwnCase {
    const char* name;
    int limit;
    std::vector<std::pair<const char*, std::int32_t>> before;  // items ahead of the one checked
    int othersToday;  // billings today on other claims
    Ids ids;
  };
  const std::vector<OwnCase> cases = {
      {"a second item the same day", 1, {{"A007", kServiceDay}}, 0, {1211}},
      {"a second item another day", 1, {{"A007", kServiceDay - 1}}, 0, {}},
      {"an item of another code", 1, {{"A008", kServiceDay}}, 0, {}},
      {"limit 2, a second item", 2, {{"A007", kServiceDay}}, 0, {}},
      {"limit 2, a third item", 2, {{"A007", kServiceDay}, {"A007", kServiceDay}}, 0, {1211}},
      {"limit 2, one elsewhere and one on the claim", 2, {{"A007", kServiceDay}}, 1, {1211}},
  };
  for (const OwnCase& c : cases) {
    ClaimFixture f;
    f.feeCode("A007").dayMax = c.limit;
    f.feeCode("A008");
    for (const auto& [code, day] : c.before) f.addItem(code, "A", "1", day);
    f.addItem("A007");
    for (int n = 0; n < c.othersToday; ++n) f.addHistory("A007", kServiceDay);
    // As items count from 0, the number of items ahead is the index of the one added after them.
    // For the last case the sum is one ahead, one on another claim and the item itself: 3 against
    // a limit of 2.
    const kvo::claims::ItemRules rules = kvo::claims::evaluateItemRules(f.claim(), c.before.size(), false);
    EXPECT_EQ(textIds(rules.notices), c.ids) << c.name;
  }
}

TEST(BillingRules, BillingsPerPeriod) {
  // The period reaches back from the service day and includes it, so 30 days cover offsets 0 to
  // 29. The item counts towards the limit here as well, and unlike the per-day limit this rule
  // names the substitute code.
  const auto period = [](int limit, int days) {
    return [=](FeeCodeRow& fee) {
      fee.freqMax = limit;
      fee.freqDays = days;
      fee.substitute = "A008";
    };
  };
  runCases({
      {"0 and 29 days before",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         period(2, 30)(fee);
         f.addHistory("A007", kServiceDay);
         f.addHistory("A007", kServiceDay - 29);
       },
       {1212}, "A008"},
      {"0 and 30 days before",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         period(2, 30)(fee);
         f.addHistory("A007", kServiceDay);
         // Offset 30 is the first day outside the period. That leaves one billing and the item, 2
         // in all, which the limit of 2 allows.
         f.addHistory("A007", kServiceDay - 30);
       },
       {}, ""},
      {"one before and one after the item",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         period(2, 30)(fee);
         f.addHistory("A007", kServiceDay - 3);
         // A billing after the service day is not counted, so this case also stays at 2.
         f.addHistory("A007", kServiceDay + 1);
       },
       {}, ""},
      {"a period of one day reads as per day",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         // A period of one day gives the per-day text 1211, yet it still carries the substitute
         // that a limit set through dayMax leaves out.
         period(1, 1)(fee);
         f.addHistory("A007", kServiceDay);
       },
       {1211}, "A008"},
      {"a period without days is no rule",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         // Without a number of days the rule is off, however many billings there are.
         period(1, 0)(fee);
         f.addHistory("A007", kServiceDay);
       },
       {}, ""},
  });
}

// The sum of units over the claim's items of the same code is compared with the limit. Unlike the
// per-day count it includes items after the one checked, so the first item already reports an
// excess that a later one causes.
TEST(BillingRules, UnitsPerClaim) {
  runCases({
      {"two items of one unit: met",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.claimMax = 2;
         f.addItem("A007");
       },
       {}, ""},
      {"a third unit",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.claimMax = 2;
         f.addItem("A007");
         f.addItem("A007");
       },
       {1213}, ""},
      {"two units and one",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.claimMax = 2;
         // Units are summed, not items: two items of 2 and 1 units make 3 against a limit of 2.
         f.items[0].units = "2";
         f.addItem("A007");
       },
       {1213}, ""},
      {"other codes do not count",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.claimMax = 2;
         f.addItem("A008", "A", "5");
       },
       {}, ""},
  });
}

// The admission day counts as the first day of the stay. A service 9 days later falls on day 10
// and meets a limit of 10; one 10 days later falls on day 11 and breaks it. Without an admission
// date the rule is not applied.
TEST(BillingRules, TimeInInstitution) {
  runCases({
      {"9 days after admission",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.stayMax = 10;
         f.header.admitDate = kServiceDay - 9;
       },
       {}, ""},
      {"10 days after admission",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.stayMax = 10;
         fee.substitute = "A008";
         f.header.admitDate = kServiceDay - 10;
       },
       {1214}, "A008"},
      {"no admission", [](ClaimFixture&, FeeCodeRow& fee) { fee.stayMax = 10; }, {}, ""},
  });
}

// Ages are compared in days with 365 to the year, leap days ignored: 2 years are 730 days. A
// minimum is met on the day it is reached, and a maximum is broken one day after it.
TEST(BillingRules, AgesOnToday) {
  runCases({
      {"2 years less a day",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.minAgeYears = 2;
         f.patient.birthDate = kToday - 729;
       },
       {1215}, ""},
      {"2 years of 730 days",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.minAgeYears = 2;
         f.patient.birthDate = kToday - 730;
       },
       {}, ""},
      {"old enough today though not on the service date",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.minAgeYears = 2;
         f.patient.birthDate = kToday - 730;
         // The service lies 700 days back, when the patient was 30 days old. The item passes
         // because the age is taken on kToday, not on the service date.
         f.items[0].serviceDate = kToday - 700;
       },
       {}, ""},
      {"no birth date", [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.minAgeYears = 2;
         fee.maxAgeDays = 28;
         // With a minimum and a maximum both set, a blank birth date must skip both checks. Read
         // as a real day it would give an age that breaks one of them.
         f.patient.birthDate = kvo::claims::kBlankDay;
       }, {}, ""},
      {"28 days at most, 29 days old",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.maxAgeDays = 28;
         f.patient.birthDate = kToday - 29;
       },
       {1216}, ""},
      {"28 days at most, 28 days old",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.maxAgeDays = 28;
         f.patient.birthDate = kToday - 28;
       },
       {}, ""},
      {"a year at most (365 days), 366 days old",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.maxAgeYears = 1;
         fee.maxAgeDays = 9999;  // the years win
         f.patient.birthDate = kToday - 366;
       },
       {1216}, ""},
      {"a year at most, 365 days old",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.maxAgeYears = 1;
         f.patient.birthDate = kToday - 365;
       },
       {}, ""},
  });
}

TEST(BillingRules, ConcurrentCare) {
  // The initial limit holds inside the first concurStay days after admission; the subsequent limit
  // holds after them and also where there is no admission. The item itself counts, so a limit of 1
  // is broken by one other billing.
  const auto care = [](int initial, int subsequent) {
    return [=](FeeCodeRow& fee) {
      fee.concurStay = 10;
      fee.concurInitial = initial;
      fee.concurSubsequent = subsequent;
    };
  };
  runCases({
      {"no admission: the subsequent limit",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         care(2, 1)(fee);
         f.addHistory("A007", kServiceDay - 3);
       },
       {1217}, ""},
      {"no admission, no billing", [&](ClaimFixture&, FeeCodeRow& fee) { care(2, 1)(fee); }, {}, ""},
      {"inside the stay, one billing: met",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         care(2, 1)(fee);
         f.header.admitDate = kServiceDay - 3;
         // The same single billing that breaks the subsequent limit of 1 is allowed here, as the
         // service is 3 days into the stay and the initial limit of 2 applies.
         f.addHistory("A007", kServiceDay - 1);
       },
       {}, ""},
      {"inside the stay, two billings",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         care(2, 1)(fee);
         f.header.admitDate = kServiceDay - 3;
         f.addHistory("A007", kServiceDay - 1);
         f.addHistory("A007", kServiceDay - 2);
       },
       {1217}, ""},
      {"a billing after the item counts",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         care(2, 1)(fee);
         f.header.admitDate = kServiceDay - 3;
         f.addHistory("A007", kServiceDay - 1);
         // Billings dated after the item count here, unlike in the per-day and per-period rules.
         // With the one before and the item itself that makes 3 against 2.
         f.addHistory("A007", kServiceDay + 2);
       },
       {1217}, ""},
      {"a billing a stay before does not",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         care(2, 1)(fee);
         f.header.admitDate = kServiceDay - 3;
         f.addHistory("A007", kServiceDay - 1);
         // A billing ten days before the service is outside the span counted, so the total stays
         // at 2.
         f.addHistory("A007", kServiceDay - 10);
       },
       {}, ""},
      {"after the stay, a billing before its end",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         care(2, 1)(fee);
         // Admission 15 days back and a stay of 10 days put the end of the stay 5 days before the
         // service. A billing at 6 days falls before that end and is not held against the
         // subsequent limit.
         f.header.admitDate = kServiceDay - 15;
         f.addHistory("A007", kServiceDay - 6);
       },
       {}, ""},
      {"after the stay, a billing since its end",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         care(2, 1)(fee);
         f.header.admitDate = kServiceDay - 15;
         // The day the stay ends belongs to the time after it: this billing and the item make 2
         // against a limit of 1.
         f.addHistory("A007", kServiceDay - 5);
       },
       {1217}, ""},
      {"by another provider number",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         care(2, 1)(fee);
         f.addHistory("A007", kServiceDay - 3).providerNumber = "654321";
       },
       {}, ""},
      {"initial limit 0 inside the stay",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         // A limit of 0 is broken by the item alone, with no other billing needed; it does not
         // switch the rule off.
         care(0, 1)(fee);
         f.header.admitDate = kServiceDay - 3;
       },
       {1217}, ""},
      {"subsequent limit 0 without an admission", [&](ClaimFixture&, FeeCodeRow& fee) { care(2, 0)(fee); },
       {1217}, ""},
  });
}

// A code under review needs both the box and a note with something in it. Blanks and line ends do
// not make a note.
TEST(BillingRules, ManualReviewNote) {
  const auto review = [](bool box, const char* note) {
    return [=](ClaimFixture& f, FeeCodeRow& fee) {
      fee.review = true;
      f.header.manualReview = box;
      f.header.manualReviewNote = note;
    };
  };
  runCases({
      {"box clear, a note", review(false, "see chart"), {1218}, ""},
      {"box set, a blank note", review(true, "   "), {1218}, ""},
      {"box set, an empty line", review(true, "\r\n"), {1218}, ""},
      {"box set, a note", review(true, "see chart"), {}, ""},
  });
}

TEST(BillingRules, ItemsTheRulesDoNotApplyTo) {
  // Sets up several rules to break at once, so that an empty result can only come from the item
  // being passed over. The billing is added under the item's current code, so a case that changes
  // the code must do so first.
  const auto broken = [](ClaimFixture& f, FeeCodeRow& fee) {
    fee.dayMax = 1;
    fee.sex = "M";
    fee.other = true;
    fee.feeType = 4;
    f.addHistory(f.items[0].feeCode, kServiceDay);
  };
  runCases({
      {"an item without the rule flag",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         broken(f, fee);
         f.items[0].ruleFlag = false;
       },
       {}, ""},
      {"a fee code not in the table",
       [&](ClaimFixture& f, FeeCodeRow& fee) {
         // The code is changed before broken() runs, so the billing carries Z999 too. The missing
         // fee row is then what keeps the rules quiet, not a lack of matching history.
         f.items[0].feeCode = "Z999";
         broken(f, fee);
       },
       {}, ""},
      {"a code without limits", [](ClaimFixture& f, FeeCodeRow&) { f.addHistory("A007", kServiceDay); }, {}, ""},
  });
}

// Several broken rules are all reported for the item, in a fixed order: sex, billings per day,
// then review. Nothing stops at the first one.
TEST(BillingRules, NoticesAndTheSplitBillQuestionFollowTheRules) {
  runCases({
      {"every broken rule in order",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.sex = "M";
         fee.dayMax = 1;
         fee.review = true;
         f.addHistory("A007", kServiceDay);
       },
       {1210, 1211, 1218}, ""},
      {"the kinds without a check",
       [](ClaimFixture&, FeeCodeRow& fee) {
         // These flags give a notice merely by being set, with no limit or date compared.
         fee.other = true;
         fee.chiro = true;
         fee.isPrivate = true;
         fee.insured = true;
       },
       {1221, 1222, 1223, 1224}, ""},
      {"a technical/professional item",
       [](ClaimFixture& f, FeeCodeRow& fee) {
         fee.feeType = 4;
         // The split-bill question depends on the suffix: the same fee type with the \"A\" suffix,
         // which the fixture gives an item by default, asks nothing.
         f.items[0].suffix = "B";
       },
       {1220}, ""},
      {"its \"A\" part asks nothing", [](ClaimFixture&, FeeCodeRow& fee) { fee.feeType = 4; }, {}, ""},
  });

  // A fixture of its own, since runCases looks just at ids, substitutes and codes and not at the
  // kind, the beep or the flag.
  ClaimFixture f;
  f.feeCode("A007").chiro = true;
  f.addItem("A007");
  const kvo::claims::ItemRules rules = kvo::claims::evaluateItemRules(f.claim(), 0, false);
  ASSERT_EQ(rules.notices.size(), 1u);
  EXPECT_EQ(rules.notices[0].kind, NoticeKind::NotImplemented);
  EXPECT_EQ(rules.notices[0].repeatBeepMs, 3000);
  // The rules do not keep the flag themselves. They report that it should be set, and the caller
  // passes it in with the next call, as the line after this does.
  EXPECT_TRUE(rules.setsNoticeFlag);
  // Once the notice flag is set the notice is not given again.
  EXPECT_TRUE(kvo::claims::evaluateItemRules(f.claim(), 0, true).notices.empty());
}

// The first item breaks two rules and the second one, so a run without interruption shows three
// notices. Where the list of shown ids ends tells how far the run came.
TEST(BillingRulesRun, AnAcceptedRuleLetsTheItemsOtherRulesRun) {
  ClaimFixture f;
  FeeCodeRow& fee = f.feeCode("A007");
  fee.sex = "M";
  fee.dayMax = 1;
  f.addItem("A007");
  f.addHistory("A007", kServiceDay);
  f.addItem("B001");
  f.feeCode("B001").review = true;

  const struct {
    const char* name;
    std::vector<RuleAnswer> answers;
    Ids asked;
    bool stop;
    // Retry sets both stop and retry, Cancel just stop. Accept sets neither and the run goes on.
    bool retry;
  } cases[] = {
      {"accept all", {}, {1210, 1211, 1218}, false, false},
      {"retry the first", {RuleAnswer::Retry}, {1210}, true, true},
      {"cancel the first", {RuleAnswer::Cancel}, {1210}, true, false},
      {"accept, then retry", {RuleAnswer::Accept, RuleAnswer::Retry}, {1210, 1211}, true, true},
      {"cancel the next item's", {RuleAnswer::Accept, RuleAnswer::Accept, RuleAnswer::Cancel}, {1210, 1211, 1218},
       true, false},
  };
  for (const auto& c : cases) {
    ScriptedDialogue dialogue;
    // Answers are used in order, and the dialogue accepts once they run out: an empty list stands
    // for accepting everything.
    dialogue.answers = c.answers;
    const kvo::claims::RuleFlags flags = kvo::claims::checkClaimRules(f.claim(), dialogue);
    EXPECT_EQ(textIds(dialogue.shown), c.asked) << c.name;
    EXPECT_EQ(flags.stop, c.stop) << c.name;
    EXPECT_EQ(flags.retry, c.retry) << c.name;
  }
}

TEST(BillingRulesRun, TakesTheAnswerFromTheMessageBoxCode) {
  EXPECT_EQ(kvo::claims::ruleAnswerOf(16), RuleAnswer::Accept);
  EXPECT_EQ(kvo::claims::ruleAnswerOf(4), RuleAnswer::Retry);
  EXPECT_EQ(kvo::claims::ruleAnswerOf(1), RuleAnswer::Cancel);
  // A code of 0 reads as Cancel and not as Accept, so a box that returned no choice stops the run.
  EXPECT_EQ(kvo::claims::ruleAnswerOf(0), RuleAnswer::Cancel);
}

TEST(BillingRulesRun, SkipsItemsWithoutAFeeCode) {
  ClaimFixture f;
  f.feeCode("    ").review = true;  // would break if a blank code were sought
  f.addItem("   ");
  f.addItem("");
  ScriptedDialogue dialogue;
  const kvo::claims::RuleFlags flags = kvo::claims::checkClaimRules(f.claim(), dialogue);
  EXPECT_TRUE(dialogue.shown.empty());
  EXPECT_FALSE(flags.stop);
}

TEST(BillingRulesRun, GivesTheOncePerClaimNoticesOnce) {
  // Runs a fresh claim through the rules and returns the ids shown together with the splitBill
  // flag, as a notice may be shown without the flag being set.
  const auto run = [](const std::function<void(ClaimFixture&)>& set, bool splitBillAnswer,
                      std::vector<RuleAnswer> answers = {}) {
    ClaimFixture f;
    set(f);
    ScriptedDialogue dialogue;
    dialogue.splitBillAnswer = splitBillAnswer;
    dialogue.answers = answers;
    const kvo::claims::RuleFlags flags = kvo::claims::checkClaimRules(f.claim(), dialogue);
    return std::make_pair(textIds(dialogue.shown), flags.splitBill);
  };
  const auto two = [](const char* suffix1, const char* suffix2, const std::function<void(FeeCodeRow&)>& code) {
    // The capture copies the function that "code" refers to. The returned lambda is called after
    // this one has ended, so a reference to that argument would no longer be valid.
    return [=](ClaimFixture& f) {
      code(f.feeCode("A007"));
      f.addItem("A007", suffix1);
      f.addItem("A007", suffix2);
    };
  };
  const auto chiro = [](FeeCodeRow& fee) { fee.chiro = true; };
  const auto other = [](FeeCodeRow& fee) { fee.other = true; };
  const auto technical = [](FeeCodeRow& fee) { fee.feeType = 4; };

  // The chiropractic notice comes once although both items would give it. The notice of the next
  // line does not use up the flag and comes for each item.
  EXPECT_EQ(run(two("A", "A", chiro), true).first, (Ids{1222}));
  EXPECT_EQ(run(two("A", "A", other), true).first, (Ids{1221, 1221}));
  EXPECT_EQ(run(two("A", "B", technical), true), std::make_pair(Ids{1220}, true));
  // Both suffixes would ask here; the first item does, and the second keeps silent.
  EXPECT_EQ(run(two("B", "C", technical), true), std::make_pair(Ids{1220}, true));
  // A "no" also uses up the question: it is not asked again at the second item, and splitBill
  // stays false.
  EXPECT_EQ(run(two("B", "B", technical), false), std::make_pair(Ids{1220}, false));
  // A chiropractic code spends the question of a later technical item.
  EXPECT_EQ(run(
                [](ClaimFixture& f) {
                  // One flag serves both kinds of notice. C001 sets it, so T001 with suffix \"B\"
                  // is never asked about, and splitBill stays false even though the scripted
                  // answer is yes.
                  f.feeCode("C001").chiro = true;
                  f.feeCode("T001").feeType = 4;
                  f.addItem("C001");
                  f.addItem("T001", "B");
                },
                true),
            std::make_pair(Ids{1222}, false));
  // A broken rule that stops the run asks nothing further.
  EXPECT_EQ(run(
                [](ClaimFixture& f) {
                  FeeCodeRow& fee = f.feeCode("T001");
                  fee.feeType = 4;
                  // The review notice comes before the split-bill question. Cancelling it ends the
                  // run, so 1220 is not shown and the scripted yes has no effect.
                  fee.review = true;
                  f.addItem("T001", "B");
                },
                true, {RuleAnswer::Cancel}),
            std::make_pair(Ids{1218}, false));
}

// Calls checkBillingRules directly for one item and hands the same flags in twice, as a run does
// from item to item.
TEST(BillingRulesRun, StoppedRunsAskNothingMore) {
  ClaimFixture f;
  f.feeCode("A007").review = true;
  f.addItem("A007");
  ScriptedDialogue dialogue;
  dialogue.answers = {RuleAnswer::Cancel};
  kvo::claims::RuleFlags flags;
  kvo::claims::checkBillingRules(f.claim(), 0, flags, dialogue);
  ASSERT_TRUE(flags.stop);
  // The stop set by the first call makes this one return without a notice, so the dialogue still
  // holds just one.
  kvo::claims::checkBillingRules(f.claim(), 0, flags, dialogue);
  EXPECT_EQ(dialogue.shown.size(), 1u);
}

TEST(BillingRuleTexts, ComposeTheMessagesFromTheStringIds) {
  const kvo::claims::TextLookup text = [](int id) { return ruletest::ruleTexts().at(id); };
  const auto shown = [&](NoticeKind kind, int id, const char* substitute) {
    return kvo::claims::noticeText({kind, id, "A007", substitute, 0}, text);
  };

  // For a broken rule the line is a fixed sentence, while the title joins the fee code with the
  // text of the id. An empty substitute adds nothing to the line; the next case shows the sentence
  // that A008 adds.
  const kvo::claims::NoticeText perDay = shown(NoticeKind::Violation, 1211, "");
  EXPECT_EQ(perDay.line, "M.O.H. billing rule violated. ");
  EXPECT_EQ(perDay.title, "A007:  Billed Too Many Times Today (M.O.H. Rules)");
  EXPECT_EQ(perDay.buttons, 0x105);
  EXPECT_EQ(perDay.icon, 4);

  const kvo::claims::NoticeText period = shown(NoticeKind::Violation, 1212, "A008");
  EXPECT_EQ(period.line, "M.O.H. billing rule violated. A008 may be O.K.");
  EXPECT_EQ(period.title, "A007:  Billed Too Recently/Often (M.O.H. Rules)");

  // A rule that is not implemented has its fee code and text in the line and leaves the title
  // empty, the reverse of a broken rule.
  const kvo::claims::NoticeText chiro = shown(NoticeKind::NotImplemented, 1222, "");
  EXPECT_EQ(chiro.line, "A007:  CHIROPRACTIC RULE NOT IMPLEMENTED YET");
  EXPECT_EQ(chiro.title, "");

  // The question names no fee code, though A007 is handed in as for the other kinds.
  const kvo::claims::NoticeText split = shown(NoticeKind::SplitBill, 1220, "");
  EXPECT_EQ(split.line, "Enter corresponding split bill now?");
  EXPECT_EQ(split.title, "Technical/professional fee code(s)");
  EXPECT_EQ(split.buttons, 0x12);
  EXPECT_EQ(split.icon, 3);
}

}  // namespace
