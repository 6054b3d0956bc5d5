/*
 * Checks the patient rules as plain function calls, with no window or table behind them: the
 * health number's check digit, which field the facts lack, the status letter a save leaves, and
 * the caption text for a letter. The longer tests run a table of cases and print the case on
 * failure, since the loop alone would not show which row failed. The rules meet in the status:
 * incomplete facts turn it into "I", and "I" gives the caption " - Incomplete".
 */
#include <gtest/gtest.h>

#include "app/patients/rules/PatientRules.h"

using namespace patients;

// The valid rows fit the Luhn sum: in 9876543217 the doubled digits give 9+5+1+6+2 = 23 and the
// others 8+6+4+2 = 20, so 43 needs the check digit 7.
TEST(PatientRules, HealthNumberNeedsTenDigitsAndItsCheckDigit) {
  const struct {
    const char* number;
    bool valid;
  } cases[] = {
      {"9876543217", true},   {"1234567897", true},   {"0000000000", true},
      {"9876543210", false},  {"1234567890", false},  {"987654321", false},
      {"98765432170", false}, {"", false},            {"98765432 7", false},
      // Letters whose codes happen to give the check digit still fail.
      {"987654321G", false},  {"A876543217", false},  {"9876543217 ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidHealthNumber(c.number), c.valid) << '"' << c.number << '"';
}

TEST(PatientRules, CompletenessAndTheFirstMissingField) {
  const PatientFacts complete{"SMITH", "ANN", true, "9876543217", "ON", "F"};
  EXPECT_TRUE(isComplete(complete));
  EXPECT_EQ(firstMissingField(complete), -1);

  // The two answers are kept apart because they can differ: without a surname or first name the
  // facts count as complete, yet the birth date is still reported.
  struct Case {
    const char* name;
    PatientFacts facts;
    bool complete;
    int missing;
  };
  const Case cases[] = {
      {"no card, province XX", {"SMITH", "ANN", true, "", "XX", "F"}, true, -1},
      {"no health number in Ontario", {"SMITH", "ANN", true, "", "ON", "F"}, false, kHealthNumberField},
      {"no birth date first", {"SMITH", "ANN", false, "", "", ""}, false, kBirthDateField},
      {"no province", {"SMITH", "ANN", true, "9876543217", "", "F"}, false, kCardProvinceField},
      {"no sex", {"SMITH", "ANN", true, "9876543217", "ON", " "}, false, kSexField},
      {"no first name is left to the required check", {"SMITH", "", false, "", "", ""}, true, kBirthDateField},
      {"no surname is left to the required check", {"", "ANN", false, "", "", ""}, true, kBirthDateField},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isComplete(c.facts), c.complete) << c.name;
    EXPECT_EQ(firstMissingField(c.facts), c.missing) << c.name;
  }
}

TEST(PatientRules, StatusLetterAfterASave) {
  // Incomplete facts give "I" whatever the letter was. With complete facts "I" clears, "V" clears
  // only with a new version code, and "R" and "O" stay.
  const struct {
    const char* status;
    bool versionChanged, complete;
    const char* after;
  } cases[] = {
      {"", false, true, ""},   {"", false, false, "I"}, {"I", false, true, ""},  {"I", false, false, "I"},
      {"V", true, true, ""},   {"V", false, true, "V"}, {"V", true, false, "I"}, {"R", false, true, "R"},
      {"O", true, true, "O"},  {"R", false, false, "I"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(statusAfterSave(c.status, c.versionChanged, c.complete), c.after)
        << '"' << c.status << "\" changed " << c.versionChanged << " complete " << c.complete;
  }
}

TEST(PatientRules, CaptionSuffixByStatus) {
  EXPECT_EQ(statusSuffix("R"), " - Invalid Health #");
  EXPECT_EQ(statusSuffix("O"), " - OBEC Pending");
  EXPECT_EQ(statusSuffix("V"), " - Version Code Outdated");
  EXPECT_EQ(statusSuffix("I"), " - Incomplete");
  for (const char* other : {"", " ", "C", "X", "r"}) EXPECT_EQ(statusSuffix(other), "") << other;
}
