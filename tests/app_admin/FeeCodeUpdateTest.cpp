// The Update FeeCodes command over a fee file that updates, adds, skips and
// refuses lines, with the counts it shows.
#include <gtest/gtest.h>

#include <string>

#include "app/admin/FeeCodeUpdate.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace fc = col::feecode;

// KVO_FEE_DATA is a macro set outside this code. Making it a std::string first lets the file name
// be added with +.
const std::string kFeeFile = std::string(KVO_FEE_DATA) + "\\FEEUPDT.TXT";

// Each test gets a harness of its own with three fee codes in the table. The helpers read rows
// back by code, so the checks look at what was stored and not at the update object alone.
class FeeCodeUpdateTest : public ::testing::Test {
 protected:
  // The seeded amount, private fee and description are known values. A changed amount therefore
  // shows an update, and an unchanged private fee or description shows that the update kept to the
  // amounts.
  void SetUp() override {
    for (const char* code : {"A001", "A007", "A008"}) {
      d.addRow(tbl::kFeecode, {{fc::kCode, code}, {fc::kDesc, std::string("Assessment ") + code},
                               {fc::kAmount1, "   1.00"}, {fc::kPrivatefee, "  99.00"}, {fc::kFreqmax, "3"}});
    }
  }

  // A column of a code's row, trimmed.
  std::string value(const char* code, int column) {
    Record r = row(code);
    return DocumentHarness::str(r, column);
  }
  // The row of a code, or an empty record.
  Record row(const char* code) {
    for (Record& r : d.rows(tbl::kFeecode)) {
      if (DocumentHarness::str(r, fc::kCode) == code) return r;
    }
    // The blank record lets a test state with isBlank() that a code was not stored.
    return Record();
  }
  // The path box answered with the path, OK.
  void answerPath(const std::string& path, int answer = Message::kAnswerOk) {
    // The handler has to be queued before the command runs, because the command stays inside its
    // modal box until it is answered. The path is pushed into d.boxes by hand, and the button
    // press is posted so that the box handles it after the handler returns.
    d.gui().answerModal([this, path, answer](Window* w) {
      auto* box = dynamic_cast<Message*>(w);
      ASSERT_NE(box, nullptr);
      ASSERT_NE(box->pWinAnswer1, nullptr);
      d.boxes.push_back({"(path)", path});
      box->pWinAnswer1->setWindowText(path.c_str());
      PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(answer == Message::kAnswerOk ? Message::kCommandOk
                                                                                 : Message::kCommandCancel, 0), 0);
    });
  }

  DocumentHarness d;
};

TEST_F(FeeCodeUpdateTest, TheFileUpdatesAddsAndRefusesLinesAndShowsTheCounts) {
  // Answers are used in the order they are queued: the path, a Yes, then the OK that closes the
  // result box. answersLeft() being 0 shows that the three were used.
  answerPath(kFeeFile);
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  FeeCodeUpdate update;
  update.updateFeeCodes();
  ASSERT_EQ(d.answersLeft(), 0);
  // Seven lines are counted: A001, A007 and A008 are updated, Z999 is added, and B100, C200 and
  // D300 are refused.
  EXPECT_EQ(d.boxes.back().text, "Done updating feecodes: 3 updated, 1 added, 0 not in the table, 3 refused");

  Record a001 = row("A001");
  // Amounts are stored right-aligned in seven characters, so 23.45 has two leading blanks and
  // 123.45 has one. The expected strings must carry these blanks.
  EXPECT_EQ(d.str(a001, fc::kAmount1), "  23.45");
  EXPECT_EQ(d.str(a001, fc::kAmount2), "  20.00");
  EXPECT_EQ(d.str(a001, fc::kAmount4), "   0.00");
  EXPECT_EQ(d.str(a001, fc::kDesc), "Assessment A001") << "only the amounts change";
  EXPECT_EQ(d.str(a001, fc::kPrivatefee), "  99.00");
  EXPECT_EQ(a001.getLong(fc::kEditdate), DocumentHarness::day(2024, 3, 15));

  EXPECT_EQ(value("A008", fc::kAmount1), " 123.45") << "a lower-case code, on a long line";
  EXPECT_EQ(value("A008", fc::kAmount4), "   1.00");
  EXPECT_EQ(value("A007", fc::kAmount1), "  33.00") << "the last line has no line end";

  Record added = row("Z999");
  EXPECT_EQ(d.str(added, fc::kDesc), "@Added via update process");
  EXPECT_EQ(d.str(added, fc::kAmount3), "  10.00");
  EXPECT_FALSE(d.str(added, fc::kKey).empty());
  for (const char* refused : {"B100", "C200", "D300"}) EXPECT_TRUE(row(refused).isBlank()) << refused;
}

TEST_F(FeeCodeUpdateTest, WithoutAddingCodesTheTableLacksAreCountedAndLeftOut) {
  FeeCodeUpdate update;
  // The 0 turns adding off. Z999 then moves from added to skipped, while the 3 updated and 3
  // refused stay as in the run that adds.
  ASSERT_EQ(update.updateFrom(String(kFeeFile.c_str()), 0), 1);
  EXPECT_EQ(update.counts.updated, 3);
  EXPECT_EQ(update.counts.added, 0);
  EXPECT_EQ(update.counts.skipped, 1);
  EXPECT_EQ(update.counts.refused, 3);
  EXPECT_TRUE(row("Z999").isBlank());
}

TEST_F(FeeCodeUpdateTest, AFileThatCannotBeOpenedOrACancelChangesNothing) {
  answerPath(d.dataDirectory() + "NOSUCH.TXT");
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  FeeCodeUpdate update;
  update.updateFeeCodes();
  EXPECT_EQ(d.boxes.back().text, "ERROR: Could not open file");

  // One answer is enough here, as cancelling the path box ends the command without a further box.
  answerPath(kFeeFile, Message::kAnswerCancel);
  update.updateFeeCodes();
  EXPECT_EQ(d.answersLeft(), 0);
  EXPECT_EQ(value("A001", fc::kAmount1), "   1.00");
  EXPECT_TRUE(row("Z999").isBlank());
}

}  // namespace
