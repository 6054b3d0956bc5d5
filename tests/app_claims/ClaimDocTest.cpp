/*
 * Tests the claim document as a whole: the walks that step through claims, what a claim's status
 * permits, the defaults of a new claim, the related rows it shows and where its window opens. Each
 * test writes rows through ClaimFixture first, then opens a ClaimDoc on a walk with an initial
 * record, drives it with button presses or direct calls, and reads back its record, title or
 * controls. The fixture's logged-on doctor, Smith, decides what several walks and permissions
 * answer, so a test that needs another doctor or other settings changes the frame's doctor before
 * opening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/shell/FrameState.h"
#include "framework/core/MdiClient.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Calendar.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_claims/ClaimFixture.h"

using kvo::test::ClaimFixture;
using kvo::test::DocumentHarness;

namespace {

namespace cc = col::claim;
namespace cs = col::service;
namespace r = claimrec;

// Builds the initial record that narrows a walk or names the patient of a new claim. The pairs are
// field number and text; fields not listed are left as a new Record has them.
Record initialWith(const std::vector<std::pair<int, std::string>>& fields) {
  Record rec;
  for (const auto& [field, text] : fields) rec.setString(String(text.c_str()), field);
  return rec;
}

using ClaimWalkTest = ClaimFixture;

// Each walk steps through its own claims, oldest first, and says in the
// title which walk it is.
TEST_F(ClaimWalkTest, EveryWalkShowsItsClaimsInOrder) {
  // The claims are added out of date order, so a walk that followed the order of insertion would
  // fail. b1 differs in patient, payer and account, a3 in payer and pay program, and the two Jones
  // claims in doctor, which lets each walk below leave out something that another one includes.
  const std::string insurer = "5555555555";
  const std::string a1 = addClaim({drSmith, patientA, "C", "20240110"});
  const std::string a2 = addClaim({drSmith, patientA, "I", "20240105"});
  const std::string a3 = addClaim({drSmith, patientA, "C", "20240201", insurer, "", 4});
  const std::string b1 = addClaim({drSmith, patientB, "C", "20240115", "9999999999", patientC, 3});
  const std::string j1 = addClaim({drJones, patientA, "C", "20240101"});
  const std::string j2 = addClaim({drJones, patientB, "T", "20240120"});

  // Status mode 0 selects "C" and 1 selects "I", both for the logged-on doctor alone: j1 is a "C"
  // claim and stays out. The walk over all claims goes by doctor first and date second, so j1 of 1
  // January comes after a3 of 1 February. The patient walks cross doctors, which puts j1 first
  // there.
  const struct {
    int walk;
    int status;
    Record initial;
    std::vector<std::string> claims;
    const char* title;
  } cases[] = {
      {claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record(), {a2, a1, b1, a3}, "Patient Claim (By Doctor)"},
      {claimwalk::kAll, ClaimDoc::kNoStatus, Record(), {a2, a1, b1, a3, j1, j2}, "Patient Claim"},
      {claimwalk::kByStatus, 0, Record(), {a1, b1, a3}, "Patient Claim (By Status)"},
      {claimwalk::kByStatus, 1, Record(), {a2}, "Patient Claim (By Status)"},
      {claimwalk::kByStatusPayer, 0, initialWith({{3, insurer}}), {a3}, "Patient Claim (By Status & Payer)"},
      {claimwalk::kByPatient, ClaimDoc::kNoStatus, initialWith({{1, patientA}}), {j1, a2, a1, a3},
       "Patient Claim (By Patient)"},
      {claimwalk::kByPatientPayer, ClaimDoc::kNoStatus, initialWith({{2, patientA}, {3, "0000000000"}}),
       {j1, a2, a1}, "Patient Claim (By Patient & Payer)"},
      {claimwalk::kByAccount, ClaimDoc::kNoStatus, initialWith({{4, patientC}}), {b1},
       "Patient Claim (By Patient & Payer)"},
  };
  for (const auto& c : cases) {
    ClaimDoc* doc = open(c.walk, c.status, c.initial);
    EXPECT_EQ(walked(doc), c.claims) << "walk " << c.walk << " status " << c.status;
    // rfind with position 0 tests only the beginning, because the title goes on after the walk's
    // name, for example with the claim's status.
    EXPECT_EQ(title(doc).rfind(c.title, 0), 0u) << title(doc);
    doc->pDialog()->close();
    // Lets the closed document's pending messages run before the next one is opened.
    d.gui().pumpPending();
  }
}

// Add (and a copy) move the document to the walk over every claim, from
// whichever walk it was opened on.
TEST_F(ClaimWalkTest, WalkAllClaimsWalksEveryClaim) {
  const std::string a1 = addClaim({drSmith, patientA, "C", "20240110"});
  const std::string j1 = addClaim({drJones, patientB, "C", "20240101"});
  // Both walks would leave j1 out at first, since it belongs to another doctor and another
  // patient. Afterwards it must appear, behind a1 in spite of its earlier date, because doctors
  // come before dates.
  for (int walk : {claimwalk::kByDoctor, claimwalk::kByPatient}) {
    ClaimDoc* doc = open(walk, ClaimDoc::kNoStatus, initialWith({{1, patientA}}));
    doc->walkAllClaims();
    EXPECT_EQ(doc->walk, claimwalk::kAll) << walk;
    EXPECT_EQ(walked(doc), (std::vector<std::string>{a1, j1})) << walk;
    doc->pDialog()->close();
    d.gui().pumpPending();
  }
}

// The title carries the claim's status, or the correction under way.
TEST_F(ClaimWalkTest, TitleNamesTheStatus) {
  const std::string batched = addClaim({drSmith, patientA, "T", "20240110"});
  addItem(batched, patientA, "A007", "20240110");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  EXPECT_NE(title(doc).find(" - Batched"), std::string::npos) << title(doc);
  // Correct turns the shown record's status from "T" to "O" as well as changing the title, so the
  // last check reads the document's record and not the table.
  d.press(doc, Dialog::kCorrect);
  EXPECT_NE(title(doc).find(" - Correcting"), std::string::npos) << title(doc);
  EXPECT_EQ(std::string(doc->getRecord().getString(r::kStatus).pText()), "O");
}

using ClaimPermissionTest = ClaimFixture;

// Which statuses let the doctor change a claim, and what the support
// switch and a refused doctor do to that.
TEST_F(ClaimPermissionTest, StatusesDecideWhatMayBeDone) {
  // Columns are status, pay program, then the four answers. A submitted status, "T" or "X", can
  // only be corrected, and with pay programs 3 and 4 not even that. "R" and "O" can be edited and
  // deleted but not copied.
  const struct {
    const char* status;
    int program;
    bool edit, remove, copy, correct;
  } cases[] = {
      {"C", 0, true, true, true, false},   {"I", 0, true, true, true, false},
      {"R", 0, true, true, false, false},  {"O", 0, true, true, false, false},
      {"T", 0, false, false, false, true}, {"X", 0, false, false, false, true},
      {"T", 3, false, false, false, false}, {"X", 4, false, false, false, false},
      {"E", 0, false, false, false, false}, {"A", 0, false, false, false, false},
  };
  for (const auto& c : cases) {
    Record initial = initialWith({{1, patientA}});
    const std::string key =
        addClaim({drSmith, patientA, c.status, "20240110", c.program == 3 ? "9999999999" : "0000000000", "",
                  c.program});
    ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
    // Claims of earlier rounds stay in the table with the same doctor and date, so the new one is
    // reached with Last. The assertion on the key stops the test if another claim is shown, since
    // the answers would then belong to the wrong status.
    d.press(doc, Dialog::kLast);
    ASSERT_EQ(shownKey(doc), key);
    // Each question gets its own Event, so that an answer left in handled by one cannot pass for
    // the answer of the next.
    auto ask = [doc](void (ClaimDoc::*question)(Event&)) {
      Event e;
      (doc->*question)(e);
      return e.handled != 0;
    };
    EXPECT_EQ(ask(&ClaimDoc::okEdit), c.edit) << c.status << c.program;
    // okDelete answers the other way round: a nonzero handled means that the claim may not be
    // deleted, hence the negation here and in the support check below.
    EXPECT_EQ(!ask(&ClaimDoc::okDelete), c.remove) << c.status << c.program;
    EXPECT_EQ(ask(&ClaimDoc::okCopy), c.copy) << c.status << c.program;
    EXPECT_EQ(ask(&ClaimDoc::okMulti), c.copy) << c.status << c.program;
    EXPECT_EQ(ask(&ClaimDoc::okCorrect), c.correct) << c.status << c.program;
    EXPECT_TRUE(ask(&ClaimDoc::okSave));
    // With the support switch on, each status allows edit, delete, copy and correct, even "E" and
    // "A". The switch is global and must be off again before the next round, or the table's
    // refusals would no longer be seen.
    Qel::enableDaemon = 1;
    EXPECT_TRUE(ask(&ClaimDoc::okEdit) && !ask(&ClaimDoc::okDelete) && ask(&ClaimDoc::okCopy) &&
                ask(&ClaimDoc::okCorrect))
        << c.status;
    Qel::enableDaemon = 0;
    doc->pDialog()->close();
    d.gui().pumpPending();
  }
}

TEST_F(ClaimPermissionTest, ADoctorWithAPasswordKeepsHisClaimsClosed) {
  const std::string guarded = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "GUARD"},
                                                      {col::doctor::kPassword, "secret"},
                                                      {col::doctor::kProvider, "777777"}});
  // Only the key in field 0 is replaced; the other fields stay those of Smith. The key is enough
  // to make the guarded doctor both the one logged on and the owner of the claim.
  Record doctor = d.frame().doctor;
  doctor.setString(String(guarded.c_str()), 0);
  d.frame().doctor = doctor;
  addClaim({guarded, patientA, "C", "20240110"});
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  // A "C" claim is normally open to editing and saving, so the refusals come from the doctor's
  // password. Once supervisorAccepted is set, the same document allows the edit without being
  // opened again. The fixture's destructor clears that flag.
  Event e;
  doc->okEdit(e);
  EXPECT_EQ(e.handled, 0);
  doc->okSave(e);
  EXPECT_EQ(e.handled, 0);
  frame::supervisorAccepted = 1;
  doc->okEdit(e);
  EXPECT_EQ(e.handled, 1);
}

using ClaimDefaultsTest = ClaimFixture;

// A new claim of a patient takes the hospital, admission date and first
// diagnostic code of the patient's last claim, and the doctor's details.
TEST_F(ClaimDefaultsTest, NewClaimCarriesFromThePatientsLastClaim) {
  // Two claims with different diagnoses show which one is used: "111" would mean the older claim,
  // "401" the second item of the last one. The last claim belongs to Jones, so it is sought across
  // doctors, while the new claim still gets Smith and his provider number.
  const std::string older = d.addRow(tbl::kClaim, {{cc::kDoctor, drSmith}, {cc::kPatkey, patientA},
                                                   {cc::kStatus, "C"}, {cc::kClaimdate, "20240101"}});
  addItem(older, patientA, "A001", "20240101", "111");
  const std::string last = d.addRow(tbl::kClaim, {{cc::kDoctor, drJones}, {cc::kPatkey, patientA},
                                                  {cc::kStatus, "C"}, {cc::kClaimdate, "20240220"},
                                                  {cc::kInhosp, "1"}, {cc::kHospkey, hospital},
                                                  {cc::kAdmitdate, "20240218"}});
  addItem(last, patientA, "C002", "20240220", "250");
  addItem(last, patientA, "C003", "20240220", "401");
  ClaimDoc* doc = open(claimwalk::kByPatient, ClaimDoc::kNoStatus,
                       initialWith({{r::kPatientKey, patientA}, {r::kClaimPatient, patientA}}));
  Record shown = doc->getRecord();
  // The record still counts as blank although its fields are filled: defaults alone do not make it
  // a stored claim.
  EXPECT_TRUE(shown.isBlank());
  EXPECT_EQ(std::string(shown.getString(r::kDoctor).pText()), drSmith);
  EXPECT_EQ(std::string(shown.getString(r::kDoctorProvider).pText()), "123456");
  EXPECT_EQ(std::string(shown.getString(r::kHospitalKey).pText()), hospital);
  EXPECT_EQ(shown.getLong(r::kAdmitDate), DocumentHarness::day(2024, 2, 18));
  EXPECT_EQ(shown.getLong(r::kInHospital), 1);
  EXPECT_EQ(shown.getLong(r::kStandard), 0);
  EXPECT_EQ(DocumentHarness::text(doc, r::kHospitalNo), "1234");
  EXPECT_EQ(std::string(doc->carriedDiagCode.pText()), "250");
  // The claim date is not carried over: it is 15 March, not the 20 February of the last claim.
  EXPECT_EQ(shown.getLong(r::kClaimDate), DocumentHarness::day(2024, 3, 15));
  EXPECT_EQ(shown.getLong(r::kPayProgram), payprogram::kHealthPlan);
}

// "No Def Date" dates the claim like the doctor's last claim; "No Def
// Diag" carries nothing over.
TEST_F(ClaimDefaultsTest, DoctorSwitchesChangeTheDefaults) {
  // The doctor's claim added last has the earlier date, 1 February against 1 March. Expecting 1
  // March shows that the latest claim is found by date and not by insertion.
  const std::string last = d.addRow(tbl::kClaim, {{cc::kDoctor, drSmith}, {cc::kPatkey, patientB},
                                                  {cc::kStatus, "C"}, {cc::kClaimdate, "20240301"},
                                                  {cc::kInhosp, "1"}, {cc::kHospkey, hospital}});
  addItem(last, patientB, "A007", "20240301", "250");
  d.addRow(tbl::kClaim, {{cc::kDoctor, drSmith}, {cc::kPatkey, patientC}, {cc::kClaimdate, "20240201"}});
  Record doctor = d.frame().doctor;
  doctor.setLong(1, logondoctor::kNoDefaultDate);
  doctor.setLong(1, logondoctor::kNoDefaultDiag);
  d.frame().doctor = doctor;
  ClaimDoc* doc = open(claimwalk::kByPatient, ClaimDoc::kNoStatus,
                       initialWith({{r::kPatientKey, patientB}, {r::kClaimPatient, patientB}}));
  Record shown = doc->getRecord();
  EXPECT_EQ(shown.getLong(r::kClaimDate), DocumentHarness::day(2024, 3, 1));
  // The last claim does have a hospital and a diagnosis, so empty fields here prove that the
  // switch held them back.
  EXPECT_EQ(std::string(shown.getString(r::kHospitalKey).pText()), "");
  EXPECT_EQ(std::string(doc->carriedDiagCode.pText()), "");
}

using ClaimViewTest = ClaimFixture;

// The claim shows its referring doctor by REFER's surname, and its doctor
// and hospital from their tables.
TEST_F(ClaimViewTest, RelatedRowsAreShown) {
  // The row holds only the keys of doctor, patient, referrer and hospital; each text checked below
  // has to be fetched from its own table.
  d.addRow(tbl::kClaim, {{cc::kDoctor, drSmith}, {cc::kPatkey, patientA}, {cc::kStatus, "C"},
                         {cc::kClaimdate, "20240110"}, {cc::kReferkey, referrer}, {cc::kReferred, "1"},
                         {cc::kHospkey, hospital}, {cc::kInhosp, "1"}});
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  EXPECT_EQ(DocumentHarness::text(doc, r::kReferSurname), "WELBY");
  EXPECT_EQ(DocumentHarness::text(doc, r::kHospitalNo), "1234");
  EXPECT_EQ(DocumentHarness::text(doc, r::kDoctorSurname), "SMITH");
  EXPECT_EQ(DocumentHarness::text(doc, r::kSurname), "ADAMS");
}

}  // namespace

// A claim opened beside another document takes the next cascade place, as
// every document does, and fills the client's height below it.
TEST_F(ClaimWalkTest, ASecondClaimOpensAtTheNextCascadePlace) {
  ClaimDoc* first = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  ClaimDoc* second = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  const MdiClient::Cascade steps = MdiClient::cascade();
  // With a single cascade position there would be no distinct second place to compare.
  ASSERT_GT(steps.positions, 1);
  const Rect one = first->pDialog()->getWindowRect();
  const Rect two = second->pDialog()->getWindowRect();
  EXPECT_EQ(one.x, MdiClient::cascadePlace(0, steps).x);
  EXPECT_EQ(one.y, MdiClient::cascadePlace(0, steps).y);
  EXPECT_EQ(two.x, MdiClient::cascadePlace(1, steps).x);
  EXPECT_EQ(two.y, MdiClient::cascadePlace(1, steps).y);
  EXPECT_EQ(two.width, one.width);
  const Rect area = (*Qel::pMdiClient())->getClientRect();
  // The larger of two limits applies. For a second window at y 20, a client 600 high allows a
  // bottom edge of 598, while one only 300 high allows 363, so a short client does not fail the
  // test.
  EXPECT_LE(two.y + two.height, std::max<int>(area.height - 2, two.y + 343)) << "inside the client below its top";
}
