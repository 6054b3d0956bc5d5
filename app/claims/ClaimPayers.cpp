/*
 * Keeps the claim's payer, its pick lists and its report choice in agreement. A pick list calls
 * lookUpNode for the key it starts from and acceptLookUp once a row is chosen; both tell the
 * fields apart by the lookup code. Picking a patient or a province can move the payment programme,
 * while the payer buttons open their panel and fill in or ask for the payer. The radio buttons'
 * positions serve as programme numbers, so their order on the form is part of the logic.
 */
#include <windows.h>

#include <string>

#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimViews.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Box.h"
#include "framework/ui/Dialog.h"

// Who pays the claim (the payment programmes, a private account holder or
// an insurer), what the claim gives the pick lists opened on its fields and
// takes from the row picked, and its report answers.

namespace {

namespace r = claimrec;

// Lookup codes of the claim form's fields.
constexpr long kPatientNode = 0x20000000L;
// The top byte of a field's style: codes from 0x80 on arrive as negative longs.
constexpr long lookUpCode(unsigned long code) { return static_cast<long>(code); }
// A Windows long has 32 bits, so 0x83000000 becomes -2097152000. The cast gives the constants that
// same negative value, and the comparison in isPatientPick then matches. 0x78000000 fits without
// it.
constexpr long kPatientPicks[] = {lookUpCode(0x83000000UL), lookUpCode(0x82000000UL), lookUpCode(0x81000000UL),
                                  0x78000000L};
constexpr long kProvincePick = 0x72000000L;
constexpr long kFeeCodePick = 0x67000000L;
constexpr long kSuperCodePick = 0x53000000L;
constexpr long kInsurerPick = 0x42000000L;
// A code's position is its note's index: 0x34000000 gives 0 and 0x31000000 gives 3, matching the
// control array in lookUpTarget.
constexpr long kNotePicks[] = {0x34000000L, 0x33000000L, 0x32000000L, 0x31000000L};
constexpr int kNoteLocation = 9800;

// Report numbers by payment programme; the insurer row that stands for the
// workplace board has its own.
constexpr int kMinistryReport = 30210;
constexpr int kPrivateReport = 30220;
constexpr int kWorkplaceInsurerReport = 30230;
constexpr int kInsurerReport = 30240;
constexpr const char* kWorkplaceInsurer = "1111111111";

constexpr const char* kHomeProvince = "ON";
constexpr const char* kPrivateProvince = "XX";

bool isPatientPick(long code) {
  for (long c : kPatientPicks) {
    if (c == code) return true;
  }
  return false;
}

int noteOfPick(long code) {
  for (int n = 0; n < 4; ++n) {
    if (kNotePicks[n] == code) return n;
  }
  return -1;
}

}  // namespace

Window* ClaimDoc::lookUpTarget(long lookUpCode) {
  Window* const notes[] = {note1Edit, note2Edit, historyEdit, manualEdit};
  const int n = noteOfPick(lookUpCode);
  // Null means either that the code is not a note's or that the form lacks that control.
  return n < 0 ? nullptr : notes[n];
}

int ClaimDoc::docuNumber() {
  Record claim = getRecord();
  switch (claim.getLong(r::kPayProgram)) {
    case payprogram::kHealthPlan:
    case payprogram::kWorkplace:
    case payprogram::kReciprocal:
      return kMinistryReport;
    case payprogram::kPrivate:
      return kPrivateReport;
    case payprogram::kInsured:
      // An insured claim with the payer "1111111111" gets report 30230; any other payer gets
      // 30240.
      return claim.getString(r::kPayer) == String(kWorkplaceInsurer) ? kWorkplaceInsurerReport : kInsurerReport;
    default:
      return 0;
  }
}

List ClaimDoc::reportRecords() {
  List parameters(1);
  Record claim = getRecord();
  const String key = claim.getString(r::kClaimKey);
  // A claim without a key gives one empty parameter instead of two. Otherwise the order is fixed:
  // the patient first, then the claim.
  if (!key.length()) {
    parameters.insert(new String());
    return parameters;
  }
  parameters.insert(new String(claim.getString(r::kClaimPatient)));
  parameters.insert(new String(key));
  return parameters;
}

int ClaimDoc::shownPayProgram() { return payProgramGroup ? payProgramGroup->getCheckAt() : 0; }

void ClaimDoc::lookUpNode(long lookUpCode, Record& node) {
  if (lookUpCode == kPatientNode) {
    PatientDoc::lookUpNode(lookUpCode, node);
    return;
  }
  if (const int n = noteOfPick(lookUpCode); n >= 0) {
    Record doctor = DocumentFrame::get().doctorRecord();
    // The key is the location number followed by the doctor's provider number, so the third note
    // (index 2) starts from "9802" plus that number. Each doctor thus has separate rows for each
    // note.
    node.setString(String(std::to_string(kNoteLocation + n).c_str()) + doctor.getString(logondoctor::kProvider), 0);
    return;
  }
  // Insurers are sought under the claim's patient. Codes not handled here leave the node
  // unchanged.
  if (lookUpCode == kInsurerPick) node.setString(getRecord().getString(r::kClaimPatient), 0);
}

void ClaimDoc::acceptLookUp(long lookUpCode, Record& chosen) {
  if (isPatientPick(lookUpCode) || lookUpCode == kProvincePick) {
    Record claim = getRecord();
    // A new patient also resets the referrer, the carried values and the insurer; a new province
    // goes straight to the choice of programme.
    if (isPatientPick(lookUpCode)) {
      if (claim.getString(r::kPatientReferKey).length()) {
        shownReferrer = claim.getString(r::kPatientReferKey);
        if (referBox) referBox->setCheck(1, 1);
      } else {
        shownReferrer = String();
        if (standardBox) standardBox->setCheck(1, 1);
      }
      carryFromLastClaim(claim, 0);
      // Has to run while the old programme is still shown, because clearInsurer looks at it.
      clearInsurer();
    }
    const int program = shownPayProgram();
    // Private and insured claims were set by choice, so a patient's province does not override
    // them.
    if (program != payprogram::kPrivate && program != payprogram::kInsured && payProgramGroup) {
      const String province =
          provinceControl ? provinceControl->getWindowText() : getRecord().getString(r::kHealthProvince);
      // The later tests override the earlier value: no province or "ON" gives the health plan,
      // "XX" gives private, and another code such as "QC" stays reciprocal.
      int chosenProgram = payprogram::kReciprocal;
      if (!province.length() || province == String(kHomeProvince)) chosenProgram = payprogram::kHealthPlan;
      if (province == String(kPrivateProvince)) chosenProgram = payprogram::kPrivate;
      int index = 0;
      // Every radio is set, so the old choice is cleared in the same pass that checks the new one.
      for (Window* radio : Box::windowsOf(payProgramGroup->childList())) radio->setCheck(index++ == chosenProgram, 0);
    }
    return;
  }
  if (lookUpCode == kFeeCodePick) {
    enterItemFeeCode();
    return;
  }
  if (lookUpCode == kSuperCodePick) {
    if (!chosen.isBlank()) addSuperCodeItems(chosen);
    return;
  }
  // The picked row is not used here; the marker is refreshed from the text now in the note's
  // control.
  if (noteOfPick(lookUpCode) >= 0) {
    Record claim = getRecord();
    markNoteButtons(1, claim);
  }
}

void ClaimDoc::doPrivatePayer(Event& e) {
  e.handled = 0;
  showPayerPanel(1);
  if (!dialog) return;
  Record claim = dialog->getRecord();
  // An account already on the claim is kept, so pressing the button again does not replace it.
  if (claim.getString(r::kAccount).length()) return;
  String holder = claim.getString(r::kPatientPayerKey);
  String surname, firstName;
  int found = 0;
  if (holder.length()) {
    Record row = patientMemoVue.seek(holder, found);
    if (found) {
      surname = row.getString(r::kSurname);
      firstName = row.getString(r::kFirstName);
    }
  }
  // Reached both when the patient names no payer and when that payer's row is missing; the patient
  // then becomes the account holder.
  if (!found) {
    holder = claim.getString(r::kClaimPatient).length() ? claim.getString(r::kClaimPatient)
                                                         : claim.getString(r::kPatientKey);
    surname = claim.getString(r::kSurname);
    firstName = claim.getString(r::kFirstName);
  }
  claim.setString(surname, r::kAccountSurname);
  claim.setString(firstName, r::kAccountFirstName);
  claim.setString(holder, r::kAccount);
  // The holder's key goes in through the record; the two names are also put in their controls.
  dialog->setRecord(claim, 0, 0, 0, 0);
  if (accountSurname) accountSurname->setWindowText(surname.pText());
  if (accountFirstName) accountFirstName->setWindowText(firstName.pText());
  if (accountSurname) accountSurname->setFocus();
}

void ClaimDoc::doInsuredPayer(Event& e) {
  e.handled = 0;
  showPayerPanel(2);
  if (!insurerCode) return;
  insurerCode->setFocus();
  // The list opens by itself only for an empty code. The focus is moved first, as lookUp is told
  // no field.
  if (!insurerCode->getWindowText().length()) {
    Event lookUp;
    DocumentFrame::get().lookUp(lookUp);
  }
}

void ClaimDoc::doOtherPayer(Event& e) {
  e.handled = 0;
  if (payProgramGroup) {
    int index = 0;
    for (Window* radio : Box::windowsOf(payProgramGroup->childList())) radio->setCheck(index++ == payprogram::kHealthPlan, 0);
  }
  showPayerPanel(0);
}

void ClaimDoc::clearInsurer() {
  // The insurer fields are left alone under another programme.
  if (shownPayProgram() != payprogram::kInsured) return;
  if (insurerCode) insurerCode->setWindowText("");
  if (insurerName) insurerName->setWindowText("");
}

void ClaimDoc::doSuperCodes(Event& e) {
  if (superCodeButton) superCodeButton->setFocus();
  // The base class is called directly, because this class's find would move the focus to the claim
  // number.
  DataDocument::find(e);
  e.handled = 0;
}

void ClaimDoc::find(Event& e) {
  if (claimNumber) claimNumber->setFocus();
  DataDocument::find(e);
}
