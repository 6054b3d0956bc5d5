/*
 * Drives the fee code window over a table in the harness and checks both what the form shows and
 * what Save writes. Tests either seed rows with `addRow` and bring one up by its key, or type into
 * a blank new record, then press a button and read the table back. Message boxes pile up in
 * `d.boxes`, and answers are set before the press that raises the box. Field numbers come in two
 * sets, the table's columns and the window's own constants, and the tests depend on keeping them
 * apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/reference/FeeCodeWindow.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace fc = col::feecode;
using Row = std::vector<std::pair<int, std::string>>;

class FeeCodeTest : public ::testing::Test {
 protected:
  FeeCodeWindow* open() {
    Record blank;
    return d.open<FeeCodeWindow>(blank, 0);
  }
  // Moves the open window to a stored row: field 0 of an otherwise blank record carries the key
  // that `addRow` returned.
  void show(FeeCodeWindow* w, const std::string& key) {
    Record target;
    target.setString(String(key.c_str()), 0);
    w->gotoRecord(target);
  }
  // Reads the table afresh on each call, so it sees what Save wrote and not what the window holds.
  // An unknown key gives an empty Record.
  Record rowOf(const std::string& key) {
    for (Record& r : d.rows(tbl::kFeecode)) {
      if (DocumentHarness::str(r, fc::kKey) == key) return r;
    }
    return Record();
  }

  DocumentHarness d;
};

// Each code saved through the window gets the rule flag its settings call
// for, whatever the row held before.
TEST_F(FeeCodeTest, SavingWorksOutTheRuleFlag) {
  // The surgical case stores a flag of 1 and expects 0 after saving, which shows that an old flag
  // is worked out again and not kept. The substitute code and limits of 0 leave it at 0 as well.
  const struct {
    const char* name;
    Row settings;
    long flag;
  } cases[] = {
      {"technical fee type alone", {{fc::kFeetype, "4"}}, 1},
      {"surgical fee type without limits", {{fc::kFeetype, "3"}, {fc::kRulecheck, "1"}}, 0},
      {"G.S.T. exemption alone", {{fc::kGstexempt, "1"}}, 1},
      {"substitute code alone", {{fc::kSubstitute, "A001"}}, 0},
      {"a sex", {{fc::kSex, "F"}}, 1},
      {"billings per period", {{fc::kFreqmax, "2"}}, 1},
      {"billings per day", {{fc::kDaymax, "1"}}, 1},
      {"maximum age in days", {{fc::kMaxagedays, "30"}}, 1},
      {"limits of 0 do not apply", {{fc::kClaimmax, "0"}, {fc::kConcur3, "0"}}, 0},
      {"manual review", {{fc::kReview, "1"}}, 1},
  };
  auto* w = open();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Codes run T100, T101 and so on, because a code already in the table would stop the save with
    // a message box.
    Row values = {{fc::kCode, "T" + std::to_string(100 + n++)}, {fc::kDesc, c.name}};
    values.insert(values.end(), c.settings.begin(), c.settings.end());
    const std::string key = d.addRow(tbl::kFeecode, values);
    show(w, key);
    Record shown = w->getRecord();
    // Stops here if the window shows another row, since the save below would then test the wrong
    // settings.
    ASSERT_EQ(DocumentHarness::str(shown, fc::kKey), key);
    d.press(w, Dialog::kSave);
    EXPECT_TRUE(d.boxes.empty());
    Record row = rowOf(key);
    EXPECT_EQ(row.getLong(fc::kRulecheck), c.flag);
  }
}

// The limits typed into the form land in their own columns (the record
// numbers some of them differently) and switch the flag on.
TEST_F(FeeCodeTest, TypedLimitsReachTheirColumns) {
  auto* w = open();
  d.setText(w, fc::kCode, "A007");
  d.setText(w, fc::kDesc, "INTERMEDIATE ASSESSMENT");
  // Amounts, premium and frequency maximum go in by the window's own field numbers, while the
  // other fields use their column numbers. The checks below read all of them by column.
  d.setText(w, FeeCodeWindow::kCodeAmount, "33.70");
  d.setText(w, FeeCodeWindow::kPrivateAmount, "40.00");
  d.setText(w, FeeCodeWindow::kPremium, "12.5");
  d.setText(w, FeeCodeWindow::kFrequencyMaximum, "2");
  d.setText(w, fc::kFreqdays, "365");
  d.setText(w, fc::kClaimmax, "1");
  d.press(w, Dialog::kSave);
  ASSERT_TRUE(d.boxes.empty());
  std::vector<Record> rows = d.rows(tbl::kFeecode);
  ASSERT_EQ(rows.size(), 1u);
  Record& row = rows[0];
  EXPECT_EQ(DocumentHarness::str(row, fc::kAmount1), "33.70");
  EXPECT_EQ(DocumentHarness::str(row, fc::kPrivatefee), "40.00");
  // Nothing was typed for this amount, so it is saved with the 0.00 a new code starts with.
  EXPECT_EQ(DocumentHarness::str(row, fc::kAmount2), "0.00");
  EXPECT_EQ(DocumentHarness::str(row, fc::kPremium), "12.5");
  EXPECT_EQ(DocumentHarness::str(row, fc::kFreqmax), "2");
  EXPECT_EQ(DocumentHarness::str(row, fc::kFreqdays), "365");
  EXPECT_EQ(DocumentHarness::str(row, fc::kClaimmax), "1");
  EXPECT_EQ(row.getLong(fc::kRulecheck), 1);
}

TEST_F(FeeCodeTest, ANewCodeStartsWithZeroFeesAndUnits) {
  auto* w = open();
  // Walks every field number between the two constants, so the amount fields must stay numbered
  // without a gap.
  for (int field = FeeCodeWindow::kCodeAmount; field <= FeeCodeWindow::kAnaesthetistAmount; ++field) {
    EXPECT_EQ(DocumentHarness::text(w, field), "0.00") << "record field " << field;
  }
  EXPECT_EQ(DocumentHarness::text(w, fc::kBaseassist), "0");
  EXPECT_EQ(DocumentHarness::text(w, fc::kBaseanesth), "0");
  EXPECT_EQ(DocumentHarness::text(w, FeeCodeWindow::kPremium), "0.0");
  d.press(w, Dialog::kCancel);
  EXPECT_TRUE(d.boxes.empty()) << "the defaults alone are no change";
  EXPECT_FALSE(d.isOpen(w));
}

// The columns the window does not show keep what the row holds.
TEST_F(FeeCodeTest, UnlinkedColumnsStayAsTheyAre) {
  const std::string key = d.addRow(tbl::kFeecode, {{fc::kCode, "A001"}, {fc::kDesc, "MINOR"}, {fc::kRes35, "X"},
                                                   {fc::kRes38, "Y"}});
  auto* w = open();
  show(w, key);
  // Changing one shown field gives Save something to write, so the row really is rewritten around
  // the two columns checked below.
  d.setText(w, fc::kDesc, "MINOR ASSESSMENT");
  d.press(w, Dialog::kSave);
  Record row = rowOf(key);
  EXPECT_EQ(DocumentHarness::str(row, fc::kDesc), "MINOR ASSESSMENT");
  EXPECT_EQ(DocumentHarness::str(row, fc::kRes35), "X");
  EXPECT_EQ(DocumentHarness::str(row, fc::kRes38), "Y");
}

TEST_F(FeeCodeTest, ACodeIsRequiredAndUnique) {
  d.addRow(tbl::kFeecode, {{fc::kCode, "A001"}, {fc::kDesc, "MINOR ASSESSMENT"}});
  auto* w = open();
  d.setText(w, fc::kCode, "A001");
  d.setText(w, fc::kDesc, "SECOND");
  d.answer(Message::kAnswerCancel);
  d.press(w, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Record or Field Value Exists"});
  // The list keeps earlier boxes, so without this the next comparison would find two titles.
  d.boxes.clear();
  d.setText(w, fc::kCode, "");
  d.answer(Message::kAnswerCancel);
  d.press(w, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Required field not entered"});
  // Still only the seeded row: neither refused save added one.
  EXPECT_EQ(d.rows(tbl::kFeecode).size(), 1u);
}

TEST_F(FeeCodeTest, TheSexTakesOnlyFOrM) {
  auto* w = open();
  // Goes in as keystrokes and not by `setText`, so the field's own key handling is tested: x is
  // dropped and f turns into F.
  d.typeKeys(w, fc::kSex, "x");
  EXPECT_EQ(DocumentHarness::text(w, fc::kSex), "");
  d.typeKeys(w, fc::kSex, "f");
  EXPECT_EQ(DocumentHarness::text(w, fc::kSex), "F");
}

}  // namespace
