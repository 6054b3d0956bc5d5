#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_claims/ClaimFixture.h"

using kvo::test::ClaimFixture;
using kvo::test::DocumentHarness;

namespace {

namespace cc = col::claim;
namespace cp = col::patient;
namespace r = claimrec;

using ClaimPayersTest = ClaimFixture;

std::string textOf(const String& s) { return s.pText(); }

std::vector<std::string> texts(List list) {
  std::vector<std::string> out;
  if (!list.body()) return out;
  list.body()->forEachElement(
      [](Object* o, void* into) { static_cast<std::vector<std::string>*>(into)->push_back(static_cast<String*>(o)->pText()); },
      &out);
  return out;
}

// The report a claim prints by, and the parameters it hands the report.
TEST_F(ClaimPayersTest, TheReportFollowsThePaymentProgramme) {
  const struct {
    int program;
    const char* payer;
    int report;
  } cases[] = {{0, "0000000000", 30210}, {1, "0000000000", 30210}, {2, "0000000000", 30210},
               {3, "9999999999", 30220}, {4, "1111111111", 30230}, {4, "5555555555", 30240}};
  for (const auto& c : cases) {
    addClaim({drSmith, patientA, "C", "20240310", c.payer, c.program == 3 ? patientA : "", c.program});
  }
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  EXPECT_EQ(texts(doc->reportRecords()), std::vector<std::string>{""});

  d.press(doc, Dialog::kFirst);
  for (const auto& c : cases) {
    EXPECT_EQ(doc->docuNumber(), c.report) << c.program << " " << c.payer;
    EXPECT_EQ(texts(doc->reportRecords()), (std::vector<std::string>{patientA, shownKey(doc)}));
    d.press(doc, Dialog::kNext);
  }
}

// "Private" takes the patient's account holder, or the patient himself
// when the holder names nobody; a claim with an account keeps it; "Other
// ..." goes back to the health plan.
TEST_F(ClaimPayersTest, PrivateTakesTheAccountHolder) {
  const std::string child = d.addRow(tbl::kPatient, {{cp::kSurname, "ADAMS"}, {cp::kFirstname, "TIM"},
                                                     {cp::kHcprov, "ON"}, {cp::kPayerkey, patientB}});
  const std::string orphan = d.addRow(tbl::kPatient, {{cp::kSurname, "EVANS"}, {cp::kFirstname, "EVE"},
                                                      {cp::kHcprov, "ON"}, {cp::kPayerkey, "0000000404"}});
  const struct {
    std::string patient;
    std::string account;
    std::string holder;
    const char* surname;
  } cases[] = {{child, "", patientB, "BROWN"}, {orphan, "", orphan, "EVANS"}, {patientC, patientA, patientA, "ADAMS"}};
  for (const auto& c : cases) {
    addClaim({drSmith, c.patient, "C", "20240310", c.account.empty() ? "0000000000" : "9999999999", c.account,
              c.account.empty() ? 0 : 3});
  }
  Record initial;
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, initial);
  d.press(doc, Dialog::kFirst);
  for (const auto& c : cases) {
    d.click(doc->privateRadio);
    EXPECT_EQ(textOf(doc->getRecord().getString(r::kAccount)), c.holder) << c.surname;
    EXPECT_EQ(textOf(doc->accountSurname->getWindowText()), c.surname);
    EXPECT_TRUE(doc->privateOther->isWindowEnabled());
    d.click(doc->privateOther);
    EXPECT_EQ(doc->shownPayProgram(), payprogram::kHealthPlan);
    EXPECT_FALSE(doc->privateOther->isWindowEnabled());
    d.answer(Message::kAnswerNo);
    d.press(doc, Dialog::kNext);
    EXPECT_EQ(d.answersLeft(), 0) << "the changed payer is offered for saving";
  }
}

// A patient picked for the claim checks "Refer" when he has a referring
// doctor and "Std." when not; a province picked sets the programme unless
// the claim is private or insured.
TEST_F(ClaimPayersTest, PickedPatientsAndProvincesSetKindAndProgramme) {
  const std::string referred = d.addRow(tbl::kPatient, {{cp::kSurname, "FOX"}, {cp::kFirstname, "FAY"},
                                                        {cp::kHcprov, "ON"}, {cp::kReferkey, referrer}});
  Record initial;
  initial.setString(String(referred.c_str()), r::kPatientKey);
  initial.setString(String(referred.c_str()), r::kClaimPatient);
  ClaimDoc* doc = open(claimwalk::kByPatient, ClaimDoc::kNoStatus, initial);
  Record none;
  doc->acceptLookUp(static_cast<long>(0x83000000UL), none);
  EXPECT_TRUE(doc->referBox->getCheck());
  EXPECT_FALSE(doc->standardBox->getCheck());
  EXPECT_EQ(DocumentHarness::text(doc, r::kReferSurname), "WELBY");
  d.setText(doc, r::kHealthProvince, "XX");
  doc->acceptLookUp(0x72000000L, none);
  EXPECT_EQ(doc->shownPayProgram(), payprogram::kPrivate);
  EXPECT_FALSE(doc->accountSurname->isWindowEnabled()) << "the private panel is not shown";
  d.setText(doc, r::kHealthProvince, "QC");
  doc->acceptLookUp(0x72000000L, none);
  EXPECT_EQ(doc->shownPayProgram(), payprogram::kPrivate) << "a private claim keeps its programme";
}

}  // namespace

namespace {

// "Insured" on a claim without an insurer opens the insurers' pick list on
// the insurer field, "S.C's ..." the super codes', Find the claims' on the
// claim number.
TEST_F(ClaimPayersTest, TheButtonsThatOpenPickLists) {
  const std::string key = addClaim({drSmith, patientA, "C", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  const int before = d.frame().lookUps;
  d.click(doc->insuredRadio);
  EXPECT_EQ(d.frame().lookUps, before + 1);
  EXPECT_EQ(Qel::pWinFocus, doc->insurerCode);
  EXPECT_TRUE(doc->insurerOther->isWindowEnabled());
  d.click(doc->superCodeButton);
  EXPECT_EQ(d.frame().lookUps, before + 2);
  d.press(doc, Dialog::kFind);
  EXPECT_EQ(d.frame().lookUps, before + 3);
  EXPECT_EQ(Qel::pWinFocus, doc->claimNumber);
  Record node;
  doc->lookUpNode(0x42000000L, node);
  EXPECT_EQ(textOf(node.getString(0)), patientA);
}

}  // namespace

namespace {

// A patient picked for a new claim brings the hospital and admission date
// of his last claim in hospital onto the form, and its first diagnosis.
TEST_F(ClaimPayersTest, APickedPatientBringsHisLastHospitalStay) {
  const std::string last = d.addRow(tbl::kClaim, {{cc::kDoctor, drSmith}, {cc::kPatkey, patientB},
                                                  {cc::kStatus, "C"}, {cc::kClaimdate, "20240220"},
                                                  {cc::kInhosp, "1"}, {cc::kHospkey, hospital},
                                                  {cc::kAdmitdate, "20240218"}});
  addItem(last, patientB, "C002", "20240220", "250");
  Record initial;
  initial.setString(String(patientB.c_str()), r::kPatientKey);
  initial.setString(String(patientB.c_str()), r::kClaimPatient);
  ClaimDoc* doc = open(claimwalk::kByPatient, ClaimDoc::kNoStatus, initial);
  d.click(doc->standardBox);
  EXPECT_FALSE(doc->hospitalBox->getCheck());
  EXPECT_EQ(DocumentHarness::text(doc, r::kHospitalNo), "");
  Record none;
  doc->acceptLookUp(static_cast<long>(0x82000000UL), none);
  EXPECT_TRUE(doc->hospitalBox->getCheck());
  EXPECT_EQ(DocumentHarness::text(doc, r::kHospitalNo), "1234");
  EXPECT_EQ(doc->admitDate->getWindowLong(), DocumentHarness::day(2024, 2, 18));
  EXPECT_EQ(textOf(doc->carriedDiagCode), "250");
}

}  // namespace
