/*
 * Checks the list of a patient's services against a small set of claims whose keys the fixture
 * keeps. The constructor adds doctors and patients first, then claims, then items, because each
 * later row stores keys returned for the earlier ones. openList() starts the window on one
 * patient, and shown() flattens the grid's rows into lines that a test can compare whole. The
 * remaining tests open a claim from a row or start a new one, and look for the claim document that
 * results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/claims/ServiceListWindow.h"
#include "app/documents/DocumentFind.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using kvo::test::GuiHarness;

namespace {

namespace pcol = col::patient;
using G = ServiceListWindow::GridField;
using Lines = std::vector<std::string>;

// Two patients: ADAMS with two claims (three items over three days) of
// two doctors, BROWN with one claim; CLARK has none.
class ServiceListTest : public ::testing::Test {
 protected:
  ServiceListTest() {
    welby = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "WELBY"}, {col::doctor::kFirstname, "MARCUS"},
                                    {col::doctor::kAlias, "MW"}});
    kildare = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "KILDARE"}, {col::doctor::kFirstname, "JAMES"},
                                      {col::doctor::kAlias, "JK"}});
    adams = patient("ADAMS");
    brown = patient("BROWN");
    clark = patient("CLARK");
    first = claim(adams, welby, "00000001", "C");
    second = claim(adams, kildare, "00000002", "T");
    other = claim(brown, welby, "00000003", "E");
    // The dates of the two claims interleave: 1 and 5 March belong to the first, 3 March to the
    // second. A list grouped by claim would thus differ from one ordered by date.
    item(first, adams, "20240301", "A007");
    item(first, adams, "20240305", "G539");
    item(second, adams, "20240303", "A001");
    item(other, brown, "20240302", "A003");
  }

  std::string patient(const char* surname) {
    return d.addRow(tbl::kPatient, {{pcol::kSurname, surname}, {pcol::kFirstname, "PAT"}});
  }
  std::string claim(const std::string& patientKey, const std::string& doctor, const char* number, const char* status) {
    return d.addRow(tbl::kClaim, {{col::claim::kPatkey, patientKey},
                                  {col::claim::kDoctor, doctor},
                                  {col::claim::kClaimno, number},
                                  {col::claim::kStatus, status},
                                  {col::claim::kClaimdate, "20240301"}});
  }
  void item(const std::string& claimKey, const std::string& patientKey, const char* date, const char* fee) {
    d.addRow(tbl::kService, {{col::service::kClaimkey, claimKey},
                             {col::service::kPatkey, patientKey},
                             {col::service::kServdate, date},
                             {col::service::kFeecode, fee}});
  }

  ServiceListWindow* openList(const std::string& patientKey) {
    Record initial;
    // Field 0 carries the patient's key. An empty key opens the window on a blank record, as
    // ANewPatientShowsNoServices relies on.
    initial.setString(String(patientKey.c_str()), 0);
    return d.open<ServiceListWindow>(initial, 0);
  }
  static Table* grid(ServiceListWindow* w) { return static_cast<Table*>(w->gridTable); }

  // Each row as "fee claim# status doctor alias".
  Lines shown(ServiceListWindow* w) {
    d.gui().pumpPending();
    Lines lines;
    for (int row = 0; row < grid(w)->rows; ++row) {
      Record& rec = grid(w)->recordAt(row);
      if (rec.isBlank()) break;
      // The item rows hold no claim number, status or doctor of their own, so these parts of the
      // line show that the grid joined each item to its claim and that claim's doctor.
      lines.push_back(DocumentHarness::str(rec, G::kFeeCode) + " " + DocumentHarness::str(rec, G::kClaimNumber) + " " +
                      DocumentHarness::str(rec, G::kClaimStatus) + " " + DocumentHarness::str(rec, G::kDoctorSurname) +
                      " " + DocumentHarness::str(rec, G::kDoctorAlias));
    }
    return lines;
  }

  DocumentHarness d;
  // Keys returned by addRow(), used both to link the rows and to recognise a record in the tests.
  std::string welby, kildare, adams, brown, clark, first, second, other;
};

TEST_F(ServiceListTest, ListsThePatientsItemsNewestFirstAndFollowsTheForm) {
  ServiceListWindow* w = openList(adams);
  ASSERT_NE(w->gridTable, nullptr);
  EXPECT_EQ(DocumentHarness::text(w, patientheader::kSurname), "ADAMS");
  // By date the items run 5, 3 and 1 March, which puts the second claim's item between the two of
  // the first.
  EXPECT_EQ(shown(w), (Lines{"G539 00000001 C WELBY MW", "A001 00000002 T KILDARE JK", "A007 00000001 C WELBY MW"}));
  // Next moves the form to another patient, and the grid must be refilled for that one: BROWN has
  // a single item, CLARK none.
  d.press(w, Dialog::kNext);
  EXPECT_EQ(DocumentHarness::text(w, patientheader::kSurname), "BROWN");
  EXPECT_EQ(shown(w), (Lines{"A003 00000003 E WELBY MW"}));
  d.press(w, Dialog::kNext);
  EXPECT_EQ(DocumentHarness::text(w, patientheader::kSurname), "CLARK");
  EXPECT_EQ(shown(w), Lines{}) << "a patient without services";
  EXPECT_TRUE(d.boxes.empty());
}

TEST_F(ServiceListTest, ANewPatientShowsNoServices) {
  ServiceListWindow* w = openList("");
  EXPECT_TRUE(w->getRecord().isBlank());
  EXPECT_EQ(shown(w), Lines{});
}

TEST_F(ServiceListTest, DoubleClickOpensTheClaimOfTheRow) {
  // WELBY is made the frame's doctor although row 1 belongs to a claim of KILDARE. The document
  // must therefore be opened by the row's claim and not by the current doctor.
  d.frame().doctor.setString(String(welby.c_str()), col::doctor::kKey);
  ServiceListWindow* w = openList(adams);
  // Calling shown() here also pumps the queue, so the grid is filled before the click position is
  // worked out.
  ASSERT_EQ(shown(w).size(), 3u);
  // Row 1 is the second line, A001 of 3 March, which lies on the second claim.
  Rect r = grid(w)->rowAndCol2Rect(1, 1);
  GuiHarness::send(w->gridTable->hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.x + 3, r.y + 3));
  d.gui().pumpPending();
  auto* claimDoc = dynamic_cast<ClaimDoc*>(documentOfType(ClaimDoc::kTypeId));
  ASSERT_NE(claimDoc, nullptr);
  EXPECT_EQ(std::string(claimDoc->getRecord().getString(0).pText()), second) << "the row's claim, not a new one";
}

TEST_F(ServiceListTest, AddStartsAClaimForThePatientOnShow) {
  d.frame().doctor.setString(String(welby.c_str()), col::doctor::kKey);
  ServiceListWindow* w = openList(brown);
  d.press(w, Dialog::kAdd);
  auto* claimDoc = dynamic_cast<ClaimDoc*>(documentOfType(ClaimDoc::kTypeId));
  ASSERT_NE(claimDoc, nullptr);
  Record fresh = claimDoc->getRecord();
  // An empty key in field 0 marks a claim not yet saved. BROWN already has a claim, so this also
  // shows that the existing one was not opened instead.
  EXPECT_EQ(DocumentHarness::str(fresh, 0), "") << "a new claim";
  EXPECT_EQ(DocumentHarness::str(fresh, patientheader::kSurname), "BROWN");
}

}  // namespace
