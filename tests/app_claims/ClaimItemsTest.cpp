#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimViews.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/app_claims/ClaimFixture.h"
#include "tests/docharness/HarnessLookUpHost.h"
#include "app/reference/LookUpDispatcher.h"
#include "framework/ui/LookUp.h"
#include "framework/ui/Calendar.h"

using kvo::test::ClaimFixture;
using kvo::test::DocumentHarness;
using kvo::test::GuiHarness;

namespace {

namespace cc = col::claim;
namespace cs = col::service;
namespace fc = col::feecode;
namespace r = claimrec;
namespace ir = itemrec;

class ClaimItemsTest : public ClaimFixture {
 protected:
  ClaimItemsTest() {
    feeCode("A007", {{fc::kAmount1, "33.70"}, {fc::kPrivatefee, "45.00"}});
    feeCode("G365", {{fc::kAmount1, "10.00"}, {fc::kNeeddiag, "1"}});
    feeCode("P009", {{fc::kAmount1, "20.00"}, {fc::kBaseassist, "6"}, {fc::kAmount2, "15.00"}});
    feeCode("E400", {{fc::kAmount1, "0.00"}, {fc::kPremium, "120.0"}});
    feeCode("X101", {{fc::kFeetype, "4"}, {fc::kAmount1, "30.00"}, {fc::kAmount2, "12.00"}, {fc::kAmount4, "8.00"},
                     {fc::kRulecheck, "1"}});
    d.addRow(tbl::kDiagcode, {{col::diagcode::kCode, "250.00"}, {col::diagcode::kDesc, "DIABETES"}});
  }
  void feeCode(const char* code, std::vector<std::pair<int, std::string>> columns) {
    columns.push_back({fc::kCode, code});
    columns.push_back({fc::kDesc, std::string("FEE ") + code});
    d.addRow(tbl::kFeecode, columns);
  }
  // A new claim of patient A, its grid on a fresh row.
  ClaimDoc* newClaim() {
    Record initial;
    initial.setString(String(patientA.c_str()), r::kPatientKey);
    initial.setString(String(patientA.c_str()), r::kClaimPatient);
    return open(claimwalk::kByPatient, ClaimDoc::kNoStatus, initial);
  }
  // Types text into a grid cell and leaves the cell, as the user does.
  void typeIn(Window* cell, const char* text, Window* next) {
    cell->setFocus();
    d.gui().pumpPending();
    GuiHarness::type(cell->hWnd, text);
    d.gui().pumpPending();
    next->setFocus();
    d.gui().pumpPending();
  }
  static std::string cellText(Window* cell) {
    std::string text = cell->getWindowText().pText();
    return text.erase(0, text.find_first_not_of(' '));
  }
  std::vector<Record> itemsOf(const std::string& claimKey) { return rowsWhere(tbl::kService, cs::kClaimkey, claimKey); }
  std::string onlyClaimOf(const std::string& patient) {
    std::vector<Record> claims = rowsWhere(tbl::kClaim, cc::kPatkey, patient);
    return claims.size() == 1 ? DocumentHarness::str(claims[0], cc::kClaimkey) : std::string();
  }
};

// A fee code typed into a new row fills its fee and flags; a code that
// FEECODE does not hold is emptied and reported; "PST" is left as typed.
TEST_F(ClaimItemsTest, AFeeCodeTypedIntoANewRowFillsTheRow) {
  ClaimDoc* doc = newClaim();
  EXPECT_EQ(cellText(doc->suffixCell), "A");
  EXPECT_EQ(cellText(doc->unitsCell), "1");
  typeIn(doc->feeCell, "A007", doc->unitsCell);
  EXPECT_EQ(cellText(doc->invoiceCell), "33.70");
  d.answer(Message::kAnswerRetry);
  typeIn(doc->feeCell, "\bZZZ", doc->unitsCell);
  EXPECT_EQ(d.answersLeft(), 0);
  EXPECT_EQ(cellText(doc->feeCell), "");
  EXPECT_EQ(doc->feeCell, Qel::pWinFocus) << "the focus stays in the cell";
  doc->feeCell->setWindowText("PST");
  EXPECT_EQ(doc->enterItemFeeCode(), 1);
  EXPECT_EQ(cellText(doc->feeCell), "PST");
  doc->feeCell->setWindowText("A007");
  EXPECT_EQ(doc->enterItemFeeCode(), 1);
  d.press(doc, Dialog::kSave);
  const std::string key = onlyClaimOf(patientA);
  std::vector<Record> items = itemsOf(key);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(items[0], cs::kFeecode), "A007");
  EXPECT_EQ(DocumentHarness::str(items[0], cs::kFeesub), "     33.70");
  EXPECT_EQ(items[0].getLong(cs::kServdate), DocumentHarness::day(2024, 3, 15));
}

// A row whose fee code needs a diagnosis is refused without one; the
// diagnostic code is sought padded and with its decimals.
TEST_F(ClaimItemsTest, ARowWithoutItsDiagnosisIsRefused) {
  ClaimDoc* doc = newClaim();
  doc->diagCell->setWindowText("");
  doc->feeCell->setWindowText("G365");
  ASSERT_EQ(doc->enterItemFeeCode(), 1);
  d.answer(Message::kAnswerRetry);
  EXPECT_EQ(doc->gridTable->doSaveRecord(), 0);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Required field not entered"});
  doc->diagCell->setWindowText("250");
  EXPECT_EQ(doc->checkItemDiagCode(), 1);
  doc->diagCell->setWindowText("999");
  d.answer(Message::kAnswerRetry);
  EXPECT_EQ(doc->checkItemDiagCode(), 0);
  EXPECT_EQ(cellText(doc->diagCell), "");
  doc->diagCell->setWindowText("250.00");
  EXPECT_EQ(doc->gridTable->doSaveRecord(), 1);
}

// A new row with suffix "B" takes the code's base units; changing the
// number or the percentage prices the row again.
TEST_F(ClaimItemsTest, BaseUnitsAndChangedCellsPriceTheRow) {
  ClaimDoc* doc = newClaim();
  doc->suffixCell->setWindowText("B");
  doc->feeCell->setWindowText("P009");
  ASSERT_EQ(doc->enterItemFeeCode(), 1);
  EXPECT_EQ(cellText(doc->unitsCell), "6");
  EXPECT_EQ(cellText(doc->invoiceCell), "59.40") << "six base units of 9.90";
  typeIn(doc->percentCell, "\b50", doc->unitsCell);
  EXPECT_EQ(cellText(doc->invoiceCell), "29.70");
}

// A premium on a new claim sums the claim's other items by their place in
// the buffer, though none of them has a key yet.
TEST_F(ClaimItemsTest, APremiumSumsTheOtherNewItems) {
  ClaimDoc* doc = newClaim();
  for (const char* code : {"A007", "G365"}) {
    doc->feeCell->setWindowText(code);
    doc->diagCell->setWindowText("250.00");
    ASSERT_EQ(doc->enterItemFeeCode(), 1);
    doc->feeCell->setFocus();
    d.key(VK_DOWN);
  }
  ASSERT_EQ(doc->gridItems().size(), 2u);
  doc->feeCell->setWindowText("E400");
  ASSERT_EQ(doc->enterItemFeeCode(), 1);
  EXPECT_EQ(cellText(doc->invoiceCell), "8.74") << "120 % of 43.70 less 43.70";
}

// A super code typed as a fee code adds its items, dated with the claim
// date, unpaid, with the doctor's suffix where the item has none.
TEST_F(ClaimItemsTest, ASuperCodeExpandsIntoItsItems) {
  const std::string super = d.addRow(tbl::kSupercod, {{col::supercod::kCode, "SC1"}, {col::supercod::kDesc, "VISIT"}});
  d.addRow(tbl::kService, {{cs::kClaimkey, super}, {cs::kFeecode, "A007"}, {cs::kSuffix, ""}, {cs::kUnits, "1"},
                           {cs::kPercent, "0"}, {cs::kFeepaid, "5.00"}, {cs::kRflag, "R"}});
  d.addRow(tbl::kService, {{cs::kClaimkey, super}, {cs::kFeecode, "G365"}, {cs::kSuffix, "A"},
                           {cs::kDiagcode, "250.00"}, {cs::kUnits, "1"}, {cs::kPercent, "0"}});
  ClaimDoc* doc = newClaim();
  doc->feeCell->setWindowText("SC1");
  EXPECT_EQ(doc->enterItemFeeCode(), 0);
  std::vector<Record> items = doc->gridItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(std::string(items[0].getString(ir::kSuffix).pText()), "A");
  EXPECT_EQ(std::string(items[0].getString(ir::kRMark).pText()), "");
  EXPECT_EQ(std::string(items[0].getString(ir::kFeePaid).pText()), "      0.00");
  EXPECT_EQ(std::string(items[0].getString(ir::kFeeSubmitted).pText()), "     33.70");
  EXPECT_EQ(items[1].getLong(ir::kNeedDiag), 1);
  EXPECT_EQ(items[1].getLong(ir::kServiceDate), DocumentHarness::day(2024, 3, 15));
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(itemsOf(onlyClaimOf(patientA)).size(), 2u);
  EXPECT_EQ(itemsOf(super).size(), 2u) << "the super code keeps its items";
}

// A super code picked from its list through "S.C's" adds its items once;
// the claim stays usable, and a cancelled pick adds nothing.
TEST_F(ClaimItemsTest, ASuperCodePickedFromItsListAddsItsItemsOnce) {
  const std::string super = d.addRow(tbl::kSupercod, {{col::supercod::kCode, "SC1"}, {col::supercod::kDesc, "VISIT"}});
  for (const char* fee : {"A007", "P009"}) {
    d.addRow(tbl::kService, {{cs::kClaimkey, super}, {cs::kFeecode, fee}, {cs::kSuffix, "A"}, {cs::kUnits, "1"},
                             {cs::kPercent, "0"}});
  }
  kvo::test::HarnessLookUpHost host(d);
  d.frame().onLookUp = [&host](Event&) { runLookUp(host); };
  ClaimDoc* doc = newClaim();
  for (int command : {LookUp::kCommandCancel, LookUp::kCommandOk}) {
    d.gui().answerModal([command](Window* list) {
      PostMessageA(list->hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    });
    d.click(doc->superCodeButton);
    d.gui().pumpPending();
    EXPECT_EQ(d.gui().modalAnswersLeft(), 0);
  }
  std::vector<Record> items = doc->gridItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(std::string(items[0].getString(ir::kFeeCode).pText()), "A007");
  EXPECT_EQ(std::string(items[1].getString(ir::kFeeCode).pText()), "P009");
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(itemsOf(onlyClaimOf(patientA)).size(), 2u);
  d.frame().onLookUp = nullptr;
}

// "Std." clears the referring doctor and the hospital; "Refer" brings the
// referring doctor back; unchecking the last box checks "Std." again.
TEST_F(ClaimItemsTest, TheClaimKindBoxesKeepAndRestoreTheirFields) {
  const std::string key = d.addRow(tbl::kClaim, {{cc::kDoctor, drSmith}, {cc::kPatkey, patientA},
                                                 {cc::kStatus, "C"}, {cc::kClaimdate, "20240310"},
                                                 {cc::kReferkey, referrer}, {cc::kReferred, "1"},
                                                 {cc::kHospkey, hospital}, {cc::kInhosp, "1"},
                                                 {cc::kAdmitdate, "20240308"}});
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  d.click(doc->standardBox);
  EXPECT_FALSE(doc->referBox->getCheck());
  EXPECT_FALSE(doc->hospitalBox->getCheck());
  EXPECT_EQ(DocumentHarness::text(doc, r::kReferSurname), "");
  EXPECT_EQ(DocumentHarness::text(doc, r::kHospitalNo), "");
  d.click(doc->referBox);
  EXPECT_FALSE(doc->standardBox->getCheck());
  EXPECT_EQ(DocumentHarness::text(doc, r::kReferSurname), "WELBY");
  d.click(doc->referBox);
  EXPECT_TRUE(doc->standardBox->getCheck());
  d.click(doc->hospitalBox);
  EXPECT_EQ(DocumentHarness::text(doc, r::kHospitalNo), "1234");
  EXPECT_EQ(doc->admitDate->getWindowLong(), DocumentHarness::day(2024, 3, 8));
  d.press(doc, Dialog::kSave);
  std::vector<Record> claims = rowsWhere(tbl::kClaim, cc::kClaimkey, key);
  EXPECT_EQ(DocumentHarness::str(claims[0], cc::kReferkey), "");
  EXPECT_EQ(DocumentHarness::str(claims[0], cc::kHospkey), hospital);
}

// The "R" cell toggles its mark only where the claim opens it, and
// "Shadow" sets every invoice to 0.00.
TEST_F(ClaimItemsTest, TheRMarkAndShadow) {
  const std::string key = addClaim({drSmith, patientA, "R", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  Event asked;
  doc->okEditGrid(asked);
  EXPECT_TRUE(doc->rCell->isWindowEnabled());
  EXPECT_TRUE(doc->paidCell->isWindowEnabled());
  Event toggle;
  doc->toggleItemRMark(toggle);
  EXPECT_EQ(cellText(doc->rCell), "R");
  doc->toggleItemRMark(toggle);
  EXPECT_EQ(cellText(doc->rCell), "");
  d.click(doc->shadowButton);
  for (Record& item : doc->gridItems()) {
    EXPECT_EQ(std::string(item.getString(ir::kFeeSubmitted).pText()), "      0.00");
  }
}

}  // namespace

namespace {

// The doctor's default fee code makes a new row an item at once; on a new
// claim the items still on the claim date follow a changed claim date.
TEST_F(ClaimItemsTest, NewRowsFollowTheDoctorAndTheClaimDate) {
  Record doctor = d.frame().doctor;
  doctor.setString(String("A007"), logondoctor::kFeeCode);
  d.frame().doctor = doctor;
  ClaimDoc* doc = newClaim();
  std::vector<Record> items = doc->gridItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(std::string(items[0].getString(ir::kFeeSubmitted).pText()), "     33.70");
  doc->claimDate->setWindowLong(DocumentHarness::day(2024, 3, 12));
  Event changed;
  doc->claimDateChanged(changed);
  items = doc->gridItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].getLong(ir::kServiceDate), DocumentHarness::day(2024, 3, 12));
}

// A patient picked for a new claim whose last claim is carried over keeps
// the one default item, rewritten with the carried diagnosis: the claim is
// billed once.
TEST_F(ClaimItemsTest, APickedPatientKeepsOneDefaultItem) {
  const std::string last = addClaim({drSmith, patientA, "C", "20240301"});
  addItem(last, patientA, "A007", "20240301", "250.00");
  Record doctor = d.frame().doctor;
  doctor.setString(String("A007"), logondoctor::kFeeCode);
  d.frame().doctor = doctor;
  ClaimDoc* doc = newClaim();
  Record none;
  doc->acceptLookUp(static_cast<long>(0x82000000UL), none);
  std::vector<Record> items = doc->gridItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(std::string(items[0].getString(ir::kDiagCode).pText()), "250.00");
  EXPECT_EQ(cellText(doc->diagCell), "250.00") << "the row shows the carried code";
  d.setText(doc, r::kVisitNo, "V1");
  d.press(doc, Dialog::kSave);
  std::vector<Record> claims = rowsWhere(tbl::kClaim, cc::kPatkey, patientA);
  ASSERT_EQ(claims.size(), 2u);
  for (Record& claim : claims) {
    EXPECT_EQ(itemsOf(DocumentHarness::str(claim, cc::kClaimkey)).size(), 1u);
  }
}

// A new claim of a patient who is on file but has no chart number takes no
// chart number: only a patient the claim itself adds is new.
TEST_F(ClaimItemsTest, AClaimOfAPatientOnFileTakesNoChartNumber) {
  Record doctor = d.frame().doctor;
  doctor.setString(String("A007"), logondoctor::kFeeCode);
  d.frame().doctor = doctor;
  ASSERT_TRUE(d.frame().storeCounterText(PatientDoc::kChartCounter, String("C-100")));
  std::vector<Record> countersBefore = d.rows(tbl::kOdometer);
  ClaimDoc* doc = newClaim();
  d.setText(doc, r::kVisitNo, "V1");
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(d.answersLeft(), 0);
  ASSERT_EQ(rowsWhere(tbl::kClaim, cc::kPatkey, patientA).size(), 1u) << "the claim was saved";
  Record patient = rowsWhere(tbl::kPatient, col::patient::kPatkey, patientA).at(0);
  EXPECT_EQ(DocumentHarness::str(patient, col::patient::kChartno), "");
  EXPECT_EQ(DocumentHarness::text(doc, r::kChartNo), "");
  EXPECT_EQ(DocumentHarness::str(d.rows(tbl::kOdometer).at(0), col::odometer::kChartno),
            DocumentHarness::str(countersBefore.at(0), col::odometer::kChartno));
}

// A fee code picked with F9 into the new row below a default item fills
// that row: the claim holds one item per row the user sees.
TEST_F(ClaimItemsTest, AFeeCodePickedIntoTheNewRowIsOneItem) {
  Record doctor = d.frame().doctor;
  doctor.setString(String("A007"), logondoctor::kFeeCode);
  d.frame().doctor = doctor;
  kvo::test::HarnessLookUpHost host(d);
  d.frame().onLookUp = [&host](Event&) { runLookUp(host); };
  ClaimDoc* doc = newClaim();
  doc->feeCell->setFocus();
  d.key(VK_DOWN);
  ASSERT_EQ(cellText(doc->feeCell), "") << "the new row below an item has no default fee code";
  d.gui().answerModal([](Window* list) {
    auto* rows = static_cast<Table*>(static_cast<LookUp*>(list)->pTable);
    const Rect cell = rows->rowAndCol2Rect(1, 0);
    SendMessageA(rows->hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x + 2, cell.y + 2));
    SendMessageA(rows->hWnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x + 2, cell.y + 2));
    PostMessageA(list->hWnd, WM_COMMAND, MAKEWPARAM(LookUp::kCommandOk, 0), 0);
  });
  doc->feeCell->setFocus();
  Event f9;
  doc->DataDocument::find(f9);
  d.gui().pumpPending();
  d.frame().onLookUp = nullptr;
  EXPECT_EQ(d.gui().modalAnswersLeft(), 0);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(itemsOf(onlyClaimOf(patientA)).size(), 2u);
}

// Cancel on a new claim whose default row nobody touched closes it without
// asking; a changed row is asked about.
TEST_F(ClaimItemsTest, AnUntouchedNewClaimClosesWithoutAsking) {
  Record doctor = d.frame().doctor;
  doctor.setString(String("A007"), logondoctor::kFeeCode);
  d.frame().doctor = doctor;
  ClaimDoc* doc = newClaim();
  d.press(doc, Dialog::kCancel);
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_FALSE(d.isOpen(doc));
  doc = newClaim();
  doc->unitsCell->setWindowText("2");
  ASSERT_EQ(doc->gridTable->doSaveRecord(), 1);
  d.answer(Message::kAnswerNo);
  d.press(doc, Dialog::kCancel);
  EXPECT_EQ(d.answersLeft(), 0) << "a changed item is asked about";
  EXPECT_TRUE(d.rows(tbl::kClaim).empty());
}

// On a saved claim the premium sums the stored items too.
TEST_F(ClaimItemsTest, APremiumOnASavedClaimSumsItsItems) {
  const std::string key = addClaim({drSmith, patientA, "C", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = openOnNewItemRow();
  ASSERT_TRUE(doc->gridTable->getRecord().isBlank()) << "a new row below the items";
  doc->feeCell->setWindowText("E400");
  ASSERT_EQ(doc->enterItemFeeCode(), 1);
  EXPECT_EQ(cellText(doc->invoiceCell), "13.48") << "120 % of 67.40 less 67.40";
}

}  // namespace

namespace {

// A practice whose doctor bills A007 by default and keeps the super code
// FLU (G590 and G700), as a clerk sets it up.
class ClaimBillingTest : public ClaimItemsTest {
 protected:
  ClaimBillingTest() {
    feeCode("A003", {{fc::kAmount1, "77.20"}});
    feeCode("G590", {{fc::kAmount1, "4.50"}});
    feeCode("G700", {{fc::kAmount1, "5.00"}});
    d.addRow(tbl::kDiagcode, {{col::diagcode::kCode, "401.00"}, {col::diagcode::kDesc, "HYPERTENSION"}});
    flu = d.addRow(tbl::kSupercod, {{col::supercod::kCode, "FLU"}, {col::supercod::kDesc, "FLU SHOT"}});
    for (const char* fee : {"G590", "G700"}) {
      d.addRow(tbl::kService, {{cs::kClaimkey, flu}, {cs::kFeecode, fee}, {cs::kSuffix, "A"}, {cs::kUnits, "1"},
                               {cs::kPercent, "0"}});
    }
    Record doctor = d.frame().doctor;
    doctor.setString(String("A007"), logondoctor::kFeeCode);
    d.frame().doctor = doctor;
  }
  static std::vector<std::string> codesOf(std::vector<Record> items, int field) {
    std::vector<std::string> codes;
    for (Record& item : items) codes.push_back(DocumentHarness::str(item, field));
    return codes;
  }
  // The fee codes of the rows the grid shows, top to bottom, up to the
  // first empty row.
  static std::vector<std::string> shownCodes(ClaimDoc* doc) {
    auto* grid = static_cast<Table*>(doc->gridTable);
    std::vector<std::string> codes;
    for (int row = 0; row < grid->rows && !grid->recordAt(row).isBlank(); ++row) {
      codes.push_back(DocumentHarness::str(grid->recordAt(row), ir::kFeeCode));
    }
    return codes;
  }
  // The default A007 row typed over with A003 and diagnosis 401, and the
  // grid on the new row below it.
  ClaimDoc* claimWithA003() {
    ClaimDoc* doc = newClaim();
    doc->feeCell->setWindowText("A003");
    EXPECT_EQ(doc->enterItemFeeCode(), 1);
    doc->diagCell->setWindowText("401");
    EXPECT_EQ(doc->checkItemDiagCode(), 1);
    doc->feeCell->setFocus();
    d.key(VK_DOWN);
    d.gui().pumpPending();
    return doc;
  }
  std::string flu;
};

// FLU applied by typing it, by picking it and Enter, and by picking it and
// OK: its two items take the new row's place once each, priced, dated and
// with the claim's diagnosis; no default item comes with them, no box asks
// for a fee, the grid shows every row, and the claim saved holds exactly
// those rows and their total.
TEST_F(ClaimBillingTest, ASuperCodeAppliedAnyWayBillsItsItemsOnce) {
  kvo::test::HarnessLookUpHost host(d);
  d.frame().onLookUp = [&host](Event&) { runLookUp(host); };
  enum class Way { Typed, PickEnter, PickOk };
  for (Way way : {Way::PickOk, Way::PickEnter, Way::Typed}) {
    SCOPED_TRACE(static_cast<int>(way));
    ClaimDoc* doc = claimWithA003();
    ASSERT_EQ(shownCodes(doc), (std::vector<std::string>{"A003"}));
    if (way == Way::Typed) {
      typeIn(doc->feeCell, "FLU", doc->unitsCell);
    } else {
      d.gui().answerModal([way](Window* list) {
        if (way == Way::PickOk) {
          PostMessageA(list->hWnd, WM_COMMAND, MAKEWPARAM(LookUp::kCommandOk, 0), 0);
        } else {
          auto* rows = static_cast<Table*>(static_cast<LookUp*>(list)->pTable);
          const Rect cell = rows->rowAndCol2Rect(1, 0);
          SendMessageA(rows->hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x + 2, cell.y + 2));
          SendMessageA(rows->hWnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x + 2, cell.y + 2));
          PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
        }
      });
      // The mouse puts the focus on the button before it clicks.
      doc->superCodeButton->setFocus();
      d.gui().pumpPending();
      d.click(doc->superCodeButton);
      d.gui().pumpPending();
      EXPECT_EQ(d.gui().modalAnswersLeft(), 0);
    }
    EXPECT_EQ(d.boxTitles(), std::vector<std::string>{}) << "no box asks for the row's fee";
    const std::vector<std::string> billed = {"A003", "G590", "G700"};
    std::vector<Record> items = doc->gridItems();
    EXPECT_EQ(codesOf(items, ir::kFeeCode), billed);
    EXPECT_EQ(codesOf(items, ir::kDiagCode), (std::vector<std::string>{"401", "401", "401"}));
    EXPECT_EQ(codesOf(items, ir::kFeeSubmitted), (std::vector<std::string>{"     77.20", "      4.50", "      5.00"}));
    for (Record& item : items) EXPECT_EQ(item.getLong(ir::kServiceDate), DocumentHarness::day(2024, 3, 15));
    EXPECT_EQ(shownCodes(doc), billed) << "the grid shows every row";
    d.press(doc, Dialog::kSave);
    EXPECT_EQ(d.boxTitles(), std::vector<std::string>{});
    const std::string key = onlyClaimOf(patientA);
    EXPECT_EQ(codesOf(itemsOf(key), cs::kFeecode), billed);
    Record claim = rowsWhere(tbl::kClaim, cc::kClaimkey, key).at(0);
    EXPECT_EQ(DocumentHarness::str(claim, cc::kAmount), "     86.70");
    d.answer(Message::kAnswerOk);
    d.press(doc, Dialog::kDelete);
    d.boxes.clear();
    ASSERT_TRUE(rowsWhere(tbl::kClaim, cc::kClaimkey, key).empty());
  }
  d.frame().onLookUp = nullptr;
}


// The default row deleted with its row marker stays deleted: the grid's
// new row comes without the default fee code, and the claim saved has no
// A007. A claim left without items is asked about.
TEST_F(ClaimBillingTest, ADeletedDefaultRowStaysDeleted) {
  ClaimDoc* doc = newClaim();
  ASSERT_EQ(codesOf(doc->gridItems(), ir::kFeeCode), std::vector<std::string>{"A007"});
  auto* grid = static_cast<Table*>(doc->gridTable);
  const Rect marker = grid->rowAndCol2Rect(0, 0);
  d.answer(Message::kAnswerOk);
  GuiHarness::click(grid->hWnd, Point(marker.x + 3, marker.y + 3));
  d.gui().pumpPending();
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Delete Record"});
  EXPECT_TRUE(doc->gridItems().empty());
  EXPECT_EQ(shownCodes(doc), std::vector<std::string>{});
  EXPECT_EQ(cellText(doc->feeCell), "") << "the new row has no default fee code";
  d.boxes.clear();
  d.answer(Message::kAnswerNo);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Claim has no items"});
  const std::string key = onlyClaimOf(patientA);
  ASSERT_FALSE(key.empty());
  for (Record& item : itemsOf(key)) EXPECT_EQ(DocumentHarness::str(item, cs::kFeecode), "");
}

// A row whose fee code is blanked is dropped by the save, which asks about
// a claim left without items; a claim that keeps another item is saved with
// that one alone. Neither asks for the blanked fee code.
TEST_F(ClaimBillingTest, ABlankedFeeCodeRowIsDroppedOnSave) {
  for (bool keepsAnItem : {false, true}) {
    SCOPED_TRACE(keepsAnItem);
    ClaimDoc* doc = keepsAnItem ? claimWithA003() : newClaim();
    if (keepsAnItem) {
      doc->feeCell->setWindowText("A007");
      ASSERT_EQ(doc->enterItemFeeCode(), 1);
      doc->feeCell->setFocus();
      d.key(VK_UP);
    }
    ASSERT_EQ(codesOf(doc->gridItems(), ir::kFeeCode).size(), keepsAnItem ? 2u : 1u);
    doc->feeCell->setFocus();
    doc->feeCell->setWindowText("");
    if (!keepsAnItem) d.answer(Message::kAnswerNo);
    d.press(doc, Dialog::kSave);
    EXPECT_EQ(d.boxTitles(), keepsAnItem ? std::vector<std::string>{} : std::vector<std::string>{"Claim has no items"});
    const std::string key = onlyClaimOf(patientA);
    std::vector<std::string> stored;
    for (Record& item : itemsOf(key)) {
      if (!DocumentHarness::str(item, cs::kFeecode).empty()) stored.push_back(DocumentHarness::str(item, cs::kFeecode));
    }
    EXPECT_EQ(stored, keepsAnItem ? std::vector<std::string>{"A007"} : std::vector<std::string>{});
    d.boxes.clear();
    d.answer(Message::kAnswerOk);
    d.press(doc, Dialog::kDelete);
    d.boxes.clear();
  }
}

// Multi on a row whose fee code was blanked says so, and no calendar opens.
TEST_F(ClaimBillingTest, MultiOnARowWithoutFeeCodeOpensNoCalendar) {
  ClaimDoc* doc = newClaim();
  doc->feeCell->setFocus();
  doc->feeCell->setWindowText("");
  int calendars = 0;
  d.answer(Message::kAnswerOk);
  d.gui().answerModal([&calendars](Window* w) {
    ++calendars;
    PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(Calendar::kCommandCancel, 0), 0);
  });
  doc->addServiceOnDates();
  d.gui().pumpPending();
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].title, "Multiple Services Processing");
  EXPECT_EQ(d.boxes[0].text, "Position on an item with a feecode");
  EXPECT_EQ(calendars, 0);
  EXPECT_EQ(d.gui().modalAnswersLeft(), 1) << "the calendar's answer is left";
}

// A007 may be billed once a day: a second A007 on the claim itself breaks
// the rule at the save, Cancel writes nothing, and the default item is
// checked like a typed one.
TEST_F(ClaimBillingTest, TheDayLimitCountsTheClaimsOwnItems) {
  d.addRow(tbl::kFeecode, {{fc::kCode, "A009"}, {fc::kDesc, "RULED"}, {fc::kAmount1, "10.00"}, {fc::kDaymax, "1"},
                           {fc::kRulecheck, "1"}});
  Record doctor = d.frame().doctor;
  doctor.setString(String("A009"), logondoctor::kFeeCode);
  d.frame().doctor = doctor;
  ClaimDoc* doc = newClaim();
  doc->feeCell->setFocus();
  d.key(VK_DOWN);
  doc->feeCell->setWindowText("A009");
  ASSERT_EQ(doc->enterItemFeeCode(), 1);
  d.answer(Message::kAnswerCancel);
  d.press(doc, Dialog::kSave);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].title, "A009:  Billed Too Many Times Today (M.O.H. Rules)");
  EXPECT_EQ(d.boxes[0].text, "M.O.H. billing rule violated.");
  EXPECT_TRUE(d.rows(tbl::kClaim).empty()) << "the claim is held, not stored";
}

// A claim opened without a patient starts on the patient's surname.
TEST_F(ClaimBillingTest, ANewClaimWithoutPatientStartsOnTheSurname) {
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.gui().pumpPending();
  EXPECT_EQ(Qel::pWinFocus, DocumentHarness::control(doc, r::kSurname));
}

}  // namespace
