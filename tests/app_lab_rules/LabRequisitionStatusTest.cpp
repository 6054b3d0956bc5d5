/*
 * Checks which status a save gives and which statuses may be changed, sent or archived.
 */
#include "app/clinical/rules/LabRequisitionStatus.h"

#include <gtest/gtest.h>

namespace kc = kvo::clinical;

TEST(LabRequisitionStatus, SaveGivesIncompleteCompletedOrKeepsSent) {
  // Missing tests or an incomplete form give I, even for T. Otherwise T stays T and the others
  // tested become C, P included.
  const struct {
    char current;
    bool tests;
    bool complete;
    char expected;
  } cases[] = {
      {' ', true, true, 'C'},  {' ', false, true, 'I'}, {' ', true, false, 'I'}, {'I', true, true, 'C'},
      {'C', false, true, 'I'}, {'T', true, true, 'T'},  {'T', false, true, 'I'}, {'T', true, false, 'I'},
      {'P', true, true, 'C'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kc::statusAfterSave(c.current, c.tests, c.complete), c.expected)
        << c.current << " tests " << c.tests << " complete " << c.complete;
  }
}

// P can be sent but not changed, T only archived, and R and A allow none of the three.
TEST(LabRequisitionStatus, OnlyBlankCompletedAndIncompleteChange) {
  for (char s : {' ', 'C', 'I'}) EXPECT_TRUE(kc::isChangeableStatus(s)) << s;
  for (char s : {'P', 'T', 'R', 'A'}) EXPECT_FALSE(kc::isChangeableStatus(s)) << s;
  for (char s : {'C', 'P'}) EXPECT_TRUE(kc::isSendableStatus(s)) << s;
  for (char s : {' ', 'I', 'T', 'R', 'A'}) EXPECT_FALSE(kc::isSendableStatus(s)) << s;
  EXPECT_TRUE(kc::isArchivableStatus('T'));
  for (char s : {' ', 'C', 'I', 'P', 'R', 'A'}) EXPECT_FALSE(kc::isArchivableStatus(s)) << s;
}
