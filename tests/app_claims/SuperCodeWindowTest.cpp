/*
 * Checks the super code window from entry to deletion, reading the tables after each action to see
 * what was really stored. Items live in the service table and point to their super code through
 * the claim key column, so the tests look them up by owner. Answers to message boxes are set
 * before the call that raises the box.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/claims/ClaimLayout.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/reference/SuperCodeWindow.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace cs = col::service;
namespace sc = col::supercod;

// Scans the whole service table and keeps the rows whose claim key equals the owner's key; the
// result is empty when there are none.
std::vector<Record> itemsOf(DocumentHarness& d, const std::string& owner) {
  std::vector<Record> items;
  for (Record& row : d.rows(tbl::kService)) {
    if (DocumentHarness::str(row, cs::kClaimkey) == owner) items.push_back(row);
  }
  return items;
}

// The items of a new super code are held until the super code is saved,
// then stored under its key with their fee code's flags; an unknown fee
// code or diagnostic code is emptied and reported.
TEST(SuperCodeWindow, ItemsAreStoredUnderTheSuperCodeWhenItIsSaved) {
  DocumentHarness d;
  d.addRow(tbl::kFeecode, {{col::feecode::kCode, "A007"}, {col::feecode::kNeeddiag, "1"},
                           {col::feecode::kRulecheck, "1"}});
  d.addRow(tbl::kDiagcode, {{col::diagcode::kCode, "250.00"}, {col::diagcode::kDesc, "DIABETES"}});
  Record doctor;
  doctor.setString(String("0000000001"), 0);
  doctor.setString(String("B"), logondoctor::kSuffix);
  doctor.setString(String("250.00"), logondoctor::kDiagCode);
  // The doctor is set before the window opens, since the suffix B expected in the new item's cell
  // comes from this record.
  d.frame().doctor = doctor;
  Record blank;
  auto* w = d.open<SuperCodeWindow>(blank, 0);
  // rfind with position 0 tests for a prefix, so the title may go on after the word.
  EXPECT_EQ(std::string(w->pDialog()->getWindowText().pText()).rfind("SuperCode", 0), 0u);
  d.setText(w, sc::kCode, "SC1");
  d.setText(w, sc::kDesc, "OFFICE VISIT");
  EXPECT_EQ(std::string(w->suffixCell->getWindowText().pText()), "B");
  EXPECT_EQ(std::string(w->unitsCell->getWindowText().pText()), "1");

  w->feeCell->setWindowText("ZZZ");
  d.answer(Message::kAnswerRetry);
  // A rejected code gives 0 and an accepted one gives 1; the rejected fee code is also cleared
  // from its cell.
  EXPECT_EQ(w->checkFeeCode(), 0);
  EXPECT_EQ(std::string(w->feeCell->getWindowText().pText()), "");
  w->diagCell->setWindowText("999");
  d.answer(Message::kAnswerRetry);
  EXPECT_EQ(w->checkDiagCode(), 0);
  // The short form 250 is accepted although the table holds 250.00, and the item is later stored
  // with 250 as typed.
  w->diagCell->setWindowText("250");
  EXPECT_EQ(w->checkDiagCode(), 1);
  w->feeCell->setWindowText("A007");
  EXPECT_EQ(w->checkFeeCode(), 1);
  // Saving the grid row succeeds, yet the service table stays empty until the window's own Save
  // below.
  ASSERT_EQ(w->gridTable->doSaveRecord(), 1);
  EXPECT_TRUE(d.rows(tbl::kService).empty()) << "held until the super code is saved";

  d.press(w, Dialog::kSave);
  std::vector<Record> codes = d.rows(tbl::kSupercod);
  ASSERT_EQ(codes.size(), 1u);
  // The key exists only after the save, so it is read from the stored row before the items are
  // looked up.
  const std::string key = DocumentHarness::str(codes[0], sc::kKey);
  std::vector<Record> items = itemsOf(d, key);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(items[0], cs::kFeecode), "A007");
  EXPECT_EQ(DocumentHarness::str(items[0], cs::kSuffix), "B");
  EXPECT_EQ(DocumentHarness::str(items[0], cs::kDiagcode), "250");
  // Both flags were never typed in: they come from the A007 row added at the start, where the
  // diagnosis and rule check columns are 1.
  EXPECT_EQ(items[0].getLong(cs::kNeeddiag), 1);
  EXPECT_EQ(items[0].getLong(cs::kRuleflag), 1);
}

}  // namespace

namespace {

// OK stores a new super code once and closes its window.
TEST(SuperCodeWindow, OkSavesOnceAndCloses) {
  DocumentHarness d;
  Record blank;
  auto* w = d.open<SuperCodeWindow>(blank, 0);
  d.setText(w, sc::kCode, "SC2");
  d.setText(w, sc::kDesc, "HOME VISIT");
  d.press(w, Dialog::kOk);
  EXPECT_FALSE(d.isOpen(w));
  EXPECT_EQ(d.rows(tbl::kSupercod).size(), 1u);
  // No message box came up, although this super code has no items.
  EXPECT_TRUE(d.boxes.empty());
}

// A super code's items go with it.
TEST(SuperCodeWindow, DeletingASuperCodeDeletesItsItems) {
  DocumentHarness d;
  const std::string key = d.addRow(tbl::kSupercod, {{sc::kCode, "SC9"}, {sc::kDesc, "GONE"}});
  d.addRow(tbl::kService, {{cs::kClaimkey, key}, {cs::kFeecode, "A007"}});
  d.addRow(tbl::kService, {{cs::kClaimkey, key}, {cs::kFeecode, "G365"}});
  Record blank;
  auto* w = d.open<SuperCodeWindow>(blank, 0);
  d.press(w, Dialog::kFirst);
  // The window opens on a blank record and First moves it to the stored one; this stops the test
  // before Delete if another record is showing.
  ASSERT_EQ(std::string(w->getRecord().getString(sc::kKey).pText()), key);
  d.answer(Message::kAnswerOk);
  d.press(w, Dialog::kDelete);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Delete Record"});
  EXPECT_TRUE(d.rows(tbl::kSupercod).empty());
  EXPECT_TRUE(itemsOf(d, key).empty());
}

}  // namespace
