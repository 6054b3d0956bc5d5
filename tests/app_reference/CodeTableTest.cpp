/*
 * Drives the simple code windows (hospital, diagnostic code, address, insurer) through the
 * document harness and checks what a save or delete leaves in the tables. A test types into a
 * window by column, queues the answer for a message box it expects, presses a button, then reads
 * the boxes shown and the rows stored. The answer has to be queued before the press, because the
 * box comes up while the press is being handled. Boxes pile up in the harness, so tests with
 * several steps clear them in between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/reference/SimpleCodeWindows.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace hc = col::hospital;
namespace ic = col::insuranc;

class CodeTableTest : public ::testing::Test {
 protected:
  // Starts the window from a blank Record, so a test begins on an empty entry. The returned
  // pointer converts to DataDocument*, which lets the case tables mix window types.
  template <class Window>
  Window* open() {
    Record blank;
    return d.open<Window>(blank, 0);
  }
  // A column of every row of a table, in the table's index.
  std::vector<std::string> column(int tableId, int index, int col) {
    // Rows come in the order of the given index, so a test expecting two rows names one whose
    // order it can predict.
    std::vector<std::string> out;
    for (Record& r : d.rows(tableId, index)) out.push_back(DocumentHarness::str(r, col));
    return out;
  }

  DocumentHarness d;
};

TEST_F(CodeTableTest, HospitalIsAddedStampedChangedAndDeleted) {
  auto* w = open<HospitalWindow>();
  d.setText(w, hc::kHospno, "1234");
  d.setText(w, hc::kDesc, "TORONTO GENERAL");
  d.press(w, Dialog::kSave);
  ASSERT_EQ(column(tbl::kHospital, tag::hospital::kHospno, hc::kDesc), std::vector<std::string>{"TORONTO GENERAL"});
  Record row = d.rows(tbl::kHospital)[0];
  // Both expected values are constants: 15 March 2024, and 9 * 3600 = 32400, nine hours in
  // seconds. They hold only while the harness keeps its clock there.
  EXPECT_EQ(row.getLong(hc::kEditdate), DocumentHarness::day(2024, 3, 15));
  EXPECT_EQ(row.getLong(hc::kEdittime), 9 * 3600);

  d.setText(w, hc::kDesc, "TORONTO WESTERN");
  d.press(w, Dialog::kSave);
  // One description in the whole table shows that the second save changed the row instead of
  // adding another.
  EXPECT_EQ(column(tbl::kHospital, 0, hc::kDesc), std::vector<std::string>{"TORONTO WESTERN"});

  d.answer(Message::kAnswerOk);
  d.press(w, Dialog::kDelete);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Delete Record"});
  EXPECT_FALSE(d.isOpen(w));
  EXPECT_TRUE(d.rows(tbl::kHospital).empty());
}

// Each window with a blank required field: the save is refused with the
// framework's report and nothing is written.
TEST_F(CodeTableTest, BlankRequiredFieldsRefuseTheSave) {
  struct Case {
    const char* name;
    // Opened by a call, not in advance, so that a window comes up in its own turn of the loop,
    // after the boxes are cleared.
    std::function<DataDocument*()> openWindow;
    std::vector<std::pair<int, const char*>> typed;
    int tableId;
  };
  const std::vector<Case> cases = {
      {"hospital without description", [&] { return open<HospitalWindow>(); }, {{hc::kHospno, "1234"}},
       tbl::kHospital},
      {"diagnostic code without code", [&] { return open<DiagCodeWindow>(); }, {{col::diagcode::kDesc, "ASTHMA"}},
       tbl::kDiagcode},
      {"address without province", [&] { return open<AddressWindow>(); }, {{col::address::kCity, "OTTAWA"}},
       tbl::kAddress},
      {"insurer without code", [&] { return open<InsurerWindow>(); }, {{ic::kName, "BLUE CROSS"}}, tbl::kInsuranc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.boxes.clear();
    DataDocument* w = c.openWindow();
    for (const auto& [field, text] : c.typed) d.setText(w, field, text);
    d.answer(Message::kAnswerCancel);
    d.press(w, Dialog::kSave);
    EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Required field not entered"});
    EXPECT_TRUE(d.rows(c.tableId).empty());
    // The refusal used up the queued Cancel; a leftover answer would be taken by a box of the next
    // case.
    EXPECT_EQ(d.answersLeft(), 0);
  }
}

TEST_F(CodeTableTest, UniqueNumbersAreRefusedWhereTheTableAsksForThem) {
  d.addRow(tbl::kHospital, {{hc::kHospno, "1234"}, {hc::kDesc, "TORONTO GENERAL"}});
  d.addRow(tbl::kInsuranc, {{ic::kName, "SUN LIFE"}, {ic::kCode, "SUN"}});
  d.addRow(tbl::kDiagcode, {{col::diagcode::kCode, "250.00"}, {col::diagcode::kDesc, "DIABETES"}});

  auto* hospital = open<HospitalWindow>();
  d.setText(hospital, hc::kHospno, "1234");
  d.setText(hospital, hc::kDesc, "SECOND");
  d.answer(Message::kAnswerCancel);
  d.press(hospital, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Record or Field Value Exists"});
  EXPECT_EQ(d.rows(tbl::kHospital).size(), 1u);

  d.boxes.clear();
  auto* insurer = open<InsurerWindow>();
  d.setText(insurer, ic::kName, "SUN LIFE TWO");
  d.setText(insurer, ic::kCode, "SUN");
  d.answer(Message::kAnswerCancel);
  d.press(insurer, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Record or Field Value Exists"});
  EXPECT_EQ(d.rows(tbl::kInsuranc).size(), 1u);

  d.boxes.clear();
  auto* diag = open<DiagCodeWindow>();
  d.setText(diag, col::diagcode::kCode, "250.00");
  d.setText(diag, col::diagcode::kDesc, "DIABETES TYPE 2");
  // No answer is queued here because a repeated code is expected to raise no box.
  d.press(diag, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty()) << "diagnostic codes may repeat";
  EXPECT_EQ(column(tbl::kDiagcode, tag::diagcode::kDesc, col::diagcode::kDesc),
            (std::vector<std::string>{"DIABETES", "DIABETES TYPE 2"}));
}

TEST_F(CodeTableTest, AddressKeepsItsPostalCodeAndRepeatsACity) {
  d.addRow(tbl::kAddress, {{col::address::kCity, "OTTAWA"}, {col::address::kProvince, "ON"}});
  auto* w = open<AddressWindow>();
  d.setText(w, col::address::kCity, "OTTAWA");
  d.setText(w, col::address::kProvince, "ON");
  d.setText(w, col::address::kPostal, "K1A 0B1");
  d.press(w, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty());
  // The first row was added without a postal code and reads as empty; the second shows that the
  // same city and province were accepted again.
  EXPECT_EQ(column(tbl::kAddress, tag::address::kCity, col::address::kPostal),
            (std::vector<std::string>{"", "K1A 0B1"}));
}

// A delete rule refuses with its message and never asks the delete
// question; the row stays.
TEST_F(CodeTableTest, DeleteRulesRefuseWithTheirMessages) {
  const std::string hospital = d.addRow(tbl::kHospital, {{hc::kHospno, "1234"}, {hc::kDesc, "GENERAL"}});
  d.addRow(tbl::kClaim, {{col::claim::kHospkey, hospital}});
  const std::string insurer = d.addRow(tbl::kInsuranc, {{ic::kName, "SUN LIFE"}, {ic::kCode, "SUN"}});
  // A payment alone is enough for the insurer's refusal; no claim is added for it.
  d.addRow(tbl::kPayxclai, {{col::payxclai::kPayer, insurer}});
  d.addRow(tbl::kInsuranc, {{ic::kKey, "1111111111"}, {ic::kName, "WCB"}, {ic::kCode, "WCB"}});
  struct Case {
    std::function<DataDocument*()> openWindow;
    // Points into a string returned by addRow or at a literal, so those strings have to outlive
    // the case table.
    const char* key;
    bool isDeleteRule;  // the data layer's rule, not the window's own refusal
    std::string message;
  };
  const std::vector<Case> cases = {
      {[&] { return open<HospitalWindow>(); }, hospital.c_str(), true, "Hospital has claims"},
      {[&] { return open<InsurerWindow>(); }, insurer.c_str(), true, "Insurer has claims or payments"},
      {[&] { return open<InsurerWindow>(); }, "1111111111", false, "WCB insurer record can not be deleted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    d.boxes.clear();
    DataDocument* w = c.openWindow();
    Record target;
    target.setString(String(c.key), 0);
    w->gotoRecord(target);
    Record shown = w->getRecord();
    // The delete acts on the record shown, so the run stops here if the window did not reach the
    // wanted key.
    ASSERT_EQ(DocumentHarness::str(shown, 0), c.key);
    // A refusal by a data-layer rule is answered through answerQuestion, the window's own through
    // answer.
    if (c.isDeleteRule) {
      d.answerQuestion(Message::kAnswerOk);
    } else {
      d.answer(Message::kAnswerOk);
    }
    d.press(w, Dialog::kDelete);
    ASSERT_EQ(d.boxes.size(), 1u);
    EXPECT_EQ(d.boxes[0].title, "No Deleting Record");
    EXPECT_EQ(d.boxes[0].text, c.message);
    EXPECT_TRUE(d.isOpen(w));
  }
  EXPECT_EQ(d.rows(tbl::kHospital).size(), 1u);
  // Both insurers remain: the one with a payment and the WCB row.
  EXPECT_EQ(d.rows(tbl::kInsuranc).size(), 2u);
}

TEST_F(CodeTableTest, AddOnAnOpenWindowShowsABlankRecordInTheSameWindow) {
  d.addRow(tbl::kInsuranc, {{ic::kName, "SUN LIFE"}, {ic::kCode, "SUN"}});
  auto* w = open<InsurerWindow>();
  d.press(w, Dialog::kFirst);
  // The code must be seen first; otherwise the empty text after Add would prove nothing.
  ASSERT_EQ(DocumentHarness::text(w, ic::kCode), "SUN");
  d.press(w, Dialog::kAdd);
  EXPECT_TRUE(d.isOpen(w));
  EXPECT_EQ(DocumentHarness::text(w, ic::kCode), "");
  EXPECT_TRUE(d.boxes.empty());
}

}  // namespace
