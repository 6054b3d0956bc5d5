/*
 * Drives the patient information document and the claim document together through the application
 * frame and checks which patient the claim holds after each step. The test shows one patient and
 * opens a claim, shows a second patient and asks for a claim again, then presses Add, Save and
 * Cancel on that same document. Each step builds on the state left by the one before, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentTypes.h"
#include "app/patients/PatientInfoDoc.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_claims/ClaimFixture.h"

using kvo::test::ClaimFixture;
using kvo::test::DocumentHarness;

namespace {

namespace r = claimrec;

// A new claim starts with the patient that the active document shows,
// whether the claim document is built or already open, and the carried
// patient is no change of the user's.
class CurrentPatientTest : public ClaimFixture {
 protected:
  // The patient information document on a patient, active.
  FormWindow* showPatient(const std::string& key) {
    Record patient;
    patient.setString(String(key.c_str()), col::patient::kPatkey);
    // A patient document that is already open is activated and moved to the record, so a second
    // call changes the patient in the same window and opens no other.
    if (FormWindow* open = documentOfType(doc::kPatientInfo)) {
      open->activate();
      open->gotoRecord(patient);
      d.gui().pumpPending();
      return open;
    }
    d.frame().openDocument(doc::kPatientInfo, patient, tag::patient::kName, -1, 0);
    d.gui().pumpPending();
    return activeDocument();
  }
  ClaimDoc* newClaim() {
    Record blank;
    d.frame().openDocument(doc::kClaim, blank, claimwalk::kByDoctor, ClaimDoc::kNoStatus, 0);
    d.gui().pumpPending();
    return dynamic_cast<ClaimDoc*>(documentOfType(doc::kClaim));
  }
  static std::string patientOf(ClaimDoc* doc) { return doc->getRecord().getString(r::kClaimPatient).pText(); }
  // Compares only the patient column of the shown record with that of the loaded one, so edits to
  // other fields, such as the visit number, don't count here.
  static bool changed(ClaimDoc* doc) {
    Dialog* form = doc->pDialog();
    Record shown = form->getRecord();
    Record loaded = form->getRecordLoaded();
    return !(shown.getString(r::kClaimPatient) == loaded.getString(r::kClaimPatient));
  }
};

TEST_F(CurrentPatientTest, ANewClaimStartsWithTheShownPatient) {
  FormWindow* info = showPatient(patientA);
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(std::string(info->getRecord().getString(0).pText()), patientA);
  ClaimDoc* claim = newClaim();
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(patientOf(claim), patientA) << "built for the patient on show";
  EXPECT_EQ(DocumentHarness::text(claim, r::kSurname), "ADAMS");
  EXPECT_FALSE(changed(claim));

  showPatient(patientB);
  // Comparing pointers proves the reuse: a second claim window would have another address.
  EXPECT_EQ(newClaim(), claim) << "the open claim document is reused";
  EXPECT_EQ(patientOf(claim), patientB) << "the reused claim document takes the patient on show";
  EXPECT_EQ(DocumentHarness::text(claim, r::kSurname), "BROWN");
  EXPECT_FALSE(changed(claim));

  d.press(claim, Dialog::kAdd);
  d.gui().pumpPending();
  EXPECT_EQ(patientOf(claim), patientB) << "the claim's own Add keeps the claim's patient";
  EXPECT_EQ(DocumentHarness::text(claim, r::kSurname), "BROWN");
  EXPECT_FALSE(changed(claim));
  d.setText(claim, r::kVisitNo, "V1");
  // The answer is set before Save is pressed, because the message box comes up during the press.
  d.answer(Message::kAnswerNo);
  d.press(claim, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Claim has no items"});
  std::vector<Record> stored = rowsWhere(tbl::kClaim, col::claim::kPatkey, patientB);
  ASSERT_EQ(stored.size(), 1u) << "the claim is stored for the patient";
  EXPECT_EQ(DocumentHarness::str(stored[0], col::claim::kVisitno), "V1");
  d.press(claim, Dialog::kCancel);
  EXPECT_FALSE(d.isOpen(claim));
}

}  // namespace
