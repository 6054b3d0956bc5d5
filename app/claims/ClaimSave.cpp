/*
 * Takes a claim from its default values to its stored rows. initRecord fills the record of a new
 * claim, validateRecord questions the user and settles status, totals, payer and claim number, and
 * writeRecord stamps the items with the claim's key and commits them. The three steps pass data on
 * through the dialog's record and through the item buffer behind gridVue, so validation has to
 * come before the write. A refused claim leaves validateRecord with e.handled at 1, an accepted
 * one with 0.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimLog.h"
#include "app/claims/ClaimTexts.h"
#include "app/claims/ClaimViews.h"
#include "app/claims/rules/ClaimNumber.h"
#include "app/documents/AccountChanges.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/Qel.h"
#include "framework/core/VueCode.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

// A claim's life in the form: a new claim's defaults, the checks before
// its save, and what follows the written row (claim number, entry date,
// the items, the payment applier and the write check).

namespace {

namespace r = claimrec;
namespace ir = itemrec;

// The amount fields are text, so a zero is spelled out, right-aligned in ten characters.
constexpr const char* kZeroAmount = "      0.00";
constexpr const char* kHomeProvince = "ON";
constexpr const char* kPrivateProvince = "XX";
constexpr const char* kDiagnosisSuffix = "A";
constexpr const char* kOneUnit = "1";
constexpr const char* kNoPercent = "0";
// The limit itself still passes: a service 180 days ago raises no question, one 181 days ago does.
constexpr int kStaleDays = 180;

long today() { return Date().today().dayNumber; }

String amount(long cents) {
  String text;
  text.decimal(cents);
  return text;
}

// A question of the save: a beep, then the box with the question icon.
int ask(int textId, int titleId, int buttons) {
  MessageBeep(0);
  Record answers;
  return Message::make(textId, titleId, buttons, Message::kQuestion, 1, answers);
}

int ask(const String& text, int titleId, int buttons) {
  MessageBeep(0);
  Record answers;
  return Message::make(text.pText(), titleId, buttons, Message::kQuestion, 1, answers);
}

// Handled set to 1 is how validateRecord turns a claim down. Result 0 goes with a Retry answer, a
// changed patient on a correction or a missing claim number; 1 goes with a cancelled question.
void refuse(Event& e, long result) {
  e.handled = 1;
  e.result = result;
}

// What the item pass found over the rows with a fee code.
struct ItemFacts {
  int count = 0;
  bool anyR = false;
  bool needAdmit = false;
  bool needHospital = false;
  bool needReferrer = false;
  bool noDate = false;
  // Fee code of the first item that lacks its diagnosis; empty when there is none.
  String needDiagFee;
  bool beforeAdmit = false;
  bool stale = false;
  bool future = false;
  long feeTotal = 0;
  long paidTotal = 0;
  // Starts true, so a claim without items also counts as settled. That is why validateRecord tests
  // feeTotal for non-zero beside it.
  bool settled = true;
};

// One pass gathers everything the questions and the status need. The caller passes Date::kBlank
// for a missing admission date, which switches the beforeAdmit test off.
ItemFacts factsOf(std::vector<Record>& items, long admit) {
  ItemFacts f;
  const long now = today();
  for (Record& item : items) {
    ++f.count;
    f.anyR |= item.getString(ir::kRMark).length() != 0;
    f.needAdmit |= item.getLong(ir::kNeedAdmit) != 0;
    f.needHospital |= item.getLong(ir::kNeedHosp) != 0;
    f.needReferrer |= item.getLong(ir::kNeedRefer) != 0;
    const long day = item.getLong(ir::kServiceDate);
    // Both 0 and kBlank stand for no date. Such items skip the comparisons below, where a day of 0
    // would be taken for a stale service.
    const bool undated = day == 0 || day == Date::kBlank;
    f.noDate |= undated;
    // Only items with suffix A are held to the diagnosis rule, and the length test keeps the first
    // offender.
    if (!f.needDiagFee.length() && item.getLong(ir::kNeedDiag) && !item.getString(ir::kDiagCode).length() &&
        item.getString(ir::kSuffix) == String(kDiagnosisSuffix)) {
      f.needDiagFee = item.getString(ir::kFeeCode);
    }
    if (!undated) {
      f.beforeAdmit |= admit != Date::kBlank && day < admit;
      f.stale |= now - kStaleDays > day;
      f.future |= day > now;
    }
    const long fee = item.getString(ir::kFeeSubmitted).valueLong();
    const long paid = item.getString(ir::kFeePaid).valueLong();
    f.feeTotal += fee;
    f.paidTotal += paid;
    // An item with a fee of 50.00 and 50.00 paid is in full; with 49.00 paid it unsettles the
    // claim unless it carries a mark in kRMark. An unmarked item with a zero fee unsettles it too.
    const bool paidInFull = fee != 0 && paid >= fee;
    if (!paidInFull && !item.getString(ir::kRMark).length()) f.settled = false;
  }
  return f;
}

String trimmedText(String text) {
  text.trim();
  return text;
}

}  // namespace

// Copies the buffered rows out first, so that callers can delete or write rows in gridVue while
// they loop over the result.
std::vector<Record> ClaimDoc::gridItems() {
  std::vector<Record> items;
  Record item = gridVue.goBeg();
  while (!item.isBlank()) {
    items.push_back(item);
    // goOffSet gets the step in a variable that is read back afterwards: zero means it did not
    // move, and the walk ends there instead of collecting the same row again.
    int one = 1;
    item = gridVue.goOffSet(item, one, 0);
    if (one == 0) break;
  }
  return items;
}

// Combines the application's next counter value with the site number. Without an application
// window the counter text is empty; validateRecord refuses the save when the result is empty.
String ClaimDoc::newClaimNumber() {
  Window** applic = Qel::pApplic();
  const String counter = applic && *applic ? (*applic)->nextNumber(1, 0, 0) : String();
  const String site = Qel::pSiteNo ? *Qel::pSiteNo : String();
  return String(kvo::claims::claimNumber(counter.pText(), site.pText()).c_str());
}

// For doctors with kNoDefaultDate set, the date of the doctor's last claim in the history is
// repeated. If the doctor has no claim yet, or the flag is off, today is used.
void ClaimDoc::defaultClaimDate(Record& claim) {
  Record doctor = DocumentFrame::get().doctorRecord();
  if (doctor.getLong(logondoctor::kNoDefaultDate)) {
    // carryFromLastClaim points the same history view at the patient index, so index and node are
    // both set again before each search.
    claimHistoryVue.body()->indexNumber = tag::claim::kDoctor;
    claimHistoryVue.body()->nodeFragment = claimnode::kDoctor;
    Record node;
    node.setString(claim.getString(r::kDoctor), r::kDoctor);
    claimHistoryVue.setNodeRecord(node);
    Record last = claimHistoryVue.goEnd();
    if (!last.isBlank()) {
      claim.setLong(last.getLong(r::kClaimDate), r::kClaimDate);
      return;
    }
  }
  Date now;
  now.today().checkRange();
  claim.setLong(now.dayNumber, r::kClaimDate);
}

// With intoRecord set, hospital and admission date go straight into the claim; otherwise they go
// through the form's controls. The diagnosis code is left in carriedDiagCode in both cases.
void ClaimDoc::carryFromLastClaim(Record& claim, int intoRecord) {
  // Cleared before the early returns, so that a code from an earlier patient cannot reach this
  // claim.
  carriedDiagCode = String();
  Record doctor = DocumentFrame::get().doctorRecord();
  // This flag stops the hospital carry as well, not just the diagnosis code.
  if (doctor.getLong(logondoctor::kNoDefaultDiag)) return;
  const String patient = claim.getString(r::kPatientKey);
  if (!patient.length()) return;
  claimHistoryVue.body()->indexNumber = tag::claim::kPatient;
  claimHistoryVue.body()->nodeFragment = claimnode::kPatient;
  Record node;
  node.setString(patient, r::kClaimPatient);
  claimHistoryVue.setNodeRecord(node);
  Record last = claimHistoryVue.goEnd();
  if (last.isBlank()) return;
  if (last.getLong(r::kInHospital)) {
    if (intoRecord) {
      claim.setString(last.getString(r::kHospitalKey), r::kHospitalKey);
      claim.setLong(last.getLong(r::kAdmitDate), r::kAdmitDate);
    } else {
      if (hospitalBox) hospitalBox->setCheck(1, 1);
      shownAdmitDate = Date(last.getLong(r::kAdmitDate));
      shownHospital = last.getString(r::kHospitalKey);
      // doHospital is run as if the box had been clicked. recordShown is held at 1 just for that
      // call and then gets its former value back.
      const std::int16_t wasShown = recordShown;
      recordShown = 1;
      Event click;
      doHospital(click);
      recordShown = wasShown;
    }
  }
  // The diagnosis comes from the first item stored under the last claim's key, found through the
  // service history view.
  serviceHistoryVue.body()->indexNumber = tag::service::kClaimkey;
  serviceHistoryVue.body()->nodeFragment = 0;
  Record items;
  items.setString(last.getString(r::kClaimKey), ir::kClaimKey);
  serviceHistoryVue.setNodeRecord(items);
  Record first = serviceHistoryVue.goBeg();
  carriedDiagCode = first.getString(ir::kDiagCode);
  if (intoRecord || !gridTable) return;
  Event newRow;
  gridSetRecord(newRow);
  // The cells show the row again, so that the carried code is what the
  // grid saves when the user leaves the row.
  Record row = gridTable->getRecord();
  if (!row.isBlank()) gridTable->setRecord(row, 1, 1, 0, 0);
  gridTable->updateWindow(nullptr, 0, 1);
}

// Later steps overwrite earlier ones: the doctor's hospital may be replaced by that of the
// patient's last claim, and kStandard, set first, is cleared as soon as a referral or a hospital
// applies. Referred and in hospital can both be set.
void ClaimDoc::initRecord(Event& e) {
  e.handled = 0;
  defaultItemOffered = 0;
  // With copySource set no default is written, so the values already in the record stay.
  if (copySource.length() || !dialog) return;
  Record rec = dialog->getRecord();
  Record doctor = DocumentFrame::get().doctorRecord();
  rec.setString(doctor.getString(logondoctor::kKey), r::kDoctor);
  rec.setString(doctor.getString(logondoctor::kHospital), r::kHospitalKey);
  rec.setString(doctor.getString(logondoctor::kSurname), r::kDoctorSurname);
  rec.setString(doctor.getString(logondoctor::kAlias), r::kDoctorAlias);
  rec.setString(doctor.getString(logondoctor::kProvider), r::kDoctorProvider);
  // Needs kDoctor filled in above, because it looks for the last claim under that key.
  defaultClaimDate(rec);
  rec.setLong(1, r::kStandard);
  for (int field : {r::kOpen, r::kAmount, r::kAdjust}) rec.setString(String(kZeroAmount), field);
  const int noteFields[] = {r::kNote1, r::kNote2, r::kHistory, r::kReviewNote};
  // noteDefaults has the same order as noteFields here and in validateRecord, which compares the
  // two to find untouched notes.
  for (int n = 0; n < 4; ++n) rec.setString(noteDefaults[n], noteFields[n]);
  rec.setLong(0, r::kStmtLogical8);
  if (rec.getString(r::kPatientReferKey).length()) {
    rec.setLong(0, r::kStandard);
    rec.setLong(1, r::kReferred);
    rec.setString(rec.getString(r::kPatientReferKey), r::kReferKey);
    rec = formVue.loadRecord(rec, claimviews::table::kRefer, claimviews::table::kRefer);
  }
  // Has to come before the hospital test below, since it may supply the key that test looks at.
  carryFromLastClaim(rec, 1);
  if (rec.getString(r::kHospitalKey).length()) {
    rec.setLong(0, r::kStandard);
    rec.setLong(1, r::kInHospital);
    rec = formVue.loadRecord(rec, claimviews::table::kHospital, claimviews::table::kHospital);
  }
  if (!rec.getString(r::kHealthProvince).length()) rec.setString(String(kHomeProvince), r::kHealthProvince);
  // Sets the flags without a referring doctor, so the user still has to choose one: validateRecord
  // refuses a referred claim without a referrer's surname.
  if (doctor.getLong(logondoctor::kReferByDefault)) {
    rec.setLong(0, r::kStandard);
    rec.setLong(1, r::kReferred);
  }
  if (doctor.getLong(logondoctor::kHospitalByDefault)) {
    rec.setLong(0, r::kStandard);
    rec.setLong(1, r::kInHospital);
  }
  const String province = rec.getString(r::kHealthProvince);
  // ON or an empty province gives the health plan, XX gives private, and another one such as QC
  // stays reciprocal.
  long program = payprogram::kReciprocal;
  if (!province.length() || province == String(kHomeProvince)) program = payprogram::kHealthPlan;
  if (province == String(kPrivateProvince)) program = payprogram::kPrivate;
  rec.setLong(program, r::kPayProgram);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

// Works on a local copy of the record that reaches the dialog only at the end, so a refusal leaves
// the form's record as it was. The item buffer is different: rebuilt tax lines and deleted blank
// rows remain even if the claim is then refused.
void ClaimDoc::validateRecord(Event& e) {
  // Dropped at the start of each attempt, so that a request left from a refused save does not
  // start the split in writeRecord.
  splitBillRequested = 0;
  if (!dialog) return;
  PatientDoc::validateRecord(e);
  Record rec = dialog->getRecord();
  // A claim's patient is new when the claim has no patient key yet, not
  // when the claim itself is new.
  e.key = static_cast<std::int16_t>(rec.getString(r::kClaimPatient).length() == 0);
  if (e.handled) return;
  const String keptStatus = rec.getString(r::kStatus);
  // Read before a number is assigned below, so a claim's first save still gets the computed
  // status.
  const bool keepStatus = Qel::enableDaemon && rec.getString(r::kClaimNo).length();
  refuse(e, 1);
  // A stored 0 becomes kBlank here, which leaves the later tests one value for a missing date.
  const long admit = rec.getLong(r::kAdmitDate) ? rec.getLong(r::kAdmitDate) : static_cast<long>(Date::kBlank);

  // Runs before the items are read, so that the tax lines are part of the totals.
  updateTaxLines();
  std::vector<Record> items;
  for (Record& item : gridItems()) {
    // Also removes the placeholder row with a one-space fee code that writeRecord adds to an empty
    // incomplete claim.
    if (!trimmedText(item.getString(ir::kFeeCode)).length()) {
      gridVue.del(item, 0);
      continue;
    }
    items.push_back(item);
  }
  int retryRule = 0;
  if (!checkClaimRules(rec, retryRule)) return refuse(e, retryRule ? 0 : 1);
  const ItemFacts f = factsOf(items, admit);

  const int retryNo = Message::kRetry | Message::kNo;
  const int retryCancel = Message::kRetry | Message::kCancel;
  struct Question {
    bool when;
    int text, title, buttons;
  };
  // Asked in this order. With Retry and No the user may answer No and save anyway; with Retry and
  // Cancel, as for a missing date, either answer refuses the claim and only the result differs.
  const Question questions[] = {
      {rec.getString(r::kPatientStatus) == String("V"), claimtext::kVersionOutdated, claimtext::kVersionOutdatedTitle,
       retryNo},
      {f.count == 0 && !fromAppointment, claimtext::kNoItems, claimtext::kNoItemsTitle, retryNo},
      {f.stale, claimtext::kStale, claimtext::kStaleTitle, retryNo},
      {f.future, claimtext::kFuture, claimtext::kFutureTitle, retryNo},
      {f.noDate, claimtext::kNoDate, claimtext::kNoDateTitle, retryCancel},
  };
  for (const Question& q : questions) {
    if (!q.when) continue;
    const int answer = ask(q.text, q.title, q.buttons);
    if (answer == Message::kAnswerRetry) return refuse(e, 0);
    if (q.buttons == retryCancel) return refuse(e, 1);
  }
  if (f.needDiagFee.length()) {
    const int answer = ask(trimmedText(f.needDiagFee) + String(claimtext::kNeedDiag, 1), claimtext::kNeedDiagTitle,
                           retryCancel);
    return refuse(e, answer == Message::kAnswerRetry ? 0 : 1);
  }
  // None of these can be overridden, and just the first that applies is shown.
  const Question required[] = {
      {f.needAdmit && admit == Date::kBlank, claimtext::kNeedAdmit, claimtext::kNeedAdmitTitle, retryCancel},
      {f.needHospital && !rec.getString(r::kHospitalNo).length(), claimtext::kNeedHospital,
       claimtext::kNeedHospitalTitle, retryCancel},
      {f.needReferrer && !rec.getString(r::kReferSurname).length(), claimtext::kNeedReferrer,
       claimtext::kNeedReferrerTitle, retryCancel},
      {f.beforeAdmit, claimtext::kBeforeAdmit, claimtext::kBeforeAdmitTitle, retryCancel},
  };
  for (const Question& q : required) {
    if (!q.when) continue;
    return refuse(e, ask(q.text, q.title, q.buttons) == Message::kAnswerRetry ? 0 : 1);
  }

  const long program = rec.getLong(r::kPayProgram);
  const String province = rec.getString(r::kHealthProvince);
  struct FormCheck {
    bool when;
    VueCode code;
    int field;
  };
  // ON with reciprocal is invalid, and so is QC with the health plan or workplace program. An
  // empty province passes both province tests.
  const FormCheck checks[] = {
      {rec.getLong(r::kInHospital) && !rec.getString(r::kHospitalNo).length(), vcRequired, r::kHospitalNo},
      {rec.getLong(r::kReferred) && !rec.getString(r::kReferSurname).length(), vcRequired, r::kReferSurname},
      {program == payprogram::kPrivate && !rec.getString(r::kAccountSurname).length(), vcRequired,
       r::kAccountSurname},
      {program == payprogram::kInsured && !rec.getString(r::kInsurerColumn2).length(), vcRequired,
       r::kInsurerColumn2},
      {province == String(kHomeProvince) && program == payprogram::kReciprocal, vcInvalid, r::kPayProgram},
      {province.length() && !(province == String(kHomeProvince)) &&
           (program == payprogram::kHealthPlan || program == payprogram::kWorkplace),
       vcInvalid, r::kPayProgram},
  };
  for (const FormCheck& c : checks) {
    if (c.when) return refuse(e, dialog->doSaveRecordReport(rec, c.code, c.field));
  }

  // A blank status is handled as a space, and a letter that is still a space at the end is not
  // written back.
  const String current = rec.getString(r::kStatus);
  const char s = current.length() ? current.pText()[0] : ' ';
  char letter = s;
  if (f.count == 0) {
    letter = claimstatus::kIncomplete;
  } else if (!checkPatientComplete(e, 0) && program != payprogram::kPrivate && program != payprogram::kInsured) {
    letter = claimstatus::kIncomplete;
  } else if (!f.anyR) {
    if (s == ' ' || s == claimstatus::kCompleted || s == claimstatus::kIncomplete) letter = claimstatus::kCompleted;
    if (s == claimstatus::kRejected && f.feeTotal != 0 && f.settled) {
      Record answers;
      Message::make(claimtext::kArchivedNow, claimtext::kArchivedNowTitle, Message::kOk, Message::kInformation, 1,
                    answers);
      letter = claimstatus::kArchived;
    }
  } else {
    letter = claimstatus::kReconciled;
  }
  // Overrides the letters chosen above. One marked item with a fee of 50.00 and 30.00 paid is
  // first reconciled, then archived here; a second, unmarked and unpaid item would keep it
  // reconciled.
  if (f.feeTotal != 0 && f.settled) letter = claimstatus::kArchived;
  // A correction must stay with its patient, and both answers to the question lead back to the
  // form. Otherwise its letter replaces even the archived one.
  if (correctingKey.length()) {
    if (!(rec.getString(r::kPatientKey) == correctingPatient)) {
      ask(claimtext::kOriginalPatient, claimtext::kOriginalPatientTitle, retryCancel);
      return refuse(e, 0);
    }
    letter = claimstatus::kCorrected;
  }
  if (letter != ' ') rec.setString(String(std::string(1, letter).c_str()), r::kStatus);
  // Comes last, so the stored status of an already numbered claim wins over everything above while
  // the daemon is enabled.
  if (keepStatus) rec.setString(keptStatus, r::kStatus);

  rec.setString(amount(f.feeTotal), r::kAmount);
  // kOpen is linked to the claim's paid column, so it takes the paid total and not a balance.
  rec.setString(amount(f.paidTotal), r::kOpen);
  if (!rec.getLong(r::kInHospital)) rec.setString(String(), r::kHospitalKey);
  const int noteFields[] = {r::kNote1, r::kNote2, r::kHistory, r::kReviewNote};
  for (int n = 0; n < 4; ++n) {
    // A note that still equals its default text is stored empty.
    if (rec.getString(noteFields[n]) == noteDefaults[n]) rec.setString(String(), noteFields[n]);
  }
  if (!rec.getLong(r::kManualReview)) rec.setString(String(), r::kReviewNote);
  // Private claims get a fixed payer and keep their account. Insured claims keep the payer chosen
  // in the form, and the rest go to the ministry.
  if (program == payprogram::kPrivate) {
    rec.setString(String(claimpayer::kPrivate), r::kPayer);
  } else {
    rec.setString(String(), r::kAccount);
    if (program != payprogram::kInsured) rec.setString(String(claimpayer::kMinistry), r::kPayer);
  }
  // This field belongs to the patient's row, where initRecord finds the referrer for the next
  // claim.
  if (rec.getString(r::kReferKey).length()) rec.setString(rec.getString(r::kReferKey), r::kPatientReferKey);
  // The number is taken before anything is written, so that no claim is
  // ever stored without one.
  if (!rec.getString(r::kClaimNo).length()) {
    const String number = newClaimNumber();
    if (!number.length()) {
      MessageBeep(0);
      Record answers;
      Message::make(claimtext::kNoClaimNumber, claimtext::kClaimNumberTitle, Message::kOk, Message::kStop, 1, answers);
      return refuse(e, 0);
    }
    rec.setString(number, r::kClaimNo);
  }
  dialog->setRecord(rec, 0, 0, 0, 0);
  e.handled = 0;
}

// The base class goes first because the items need the claim's key, which is read from the record
// afterwards.
void ClaimDoc::writeRecord(Event& e) {
  PatientDoc::writeRecord(e);
  e.handled = 1;
  if (!dialog) return;
  Record loaded = dialog->getRecordLoaded();
  Record rec = dialog->getRecord();
  bool writeAgain = false;
  appendClaimNote(rec, 0);
  // When the claim has moved to another patient, the record as loaded is noted as well, so both
  // patients are dealt with.
  if (!loaded.isBlank() && !(loaded.getString(r::kClaimPatient) == rec.getString(r::kClaimPatient))) {
    appendClaimNote(loaded, 1);
  }
  if (rec.getString(r::kStatus) == String(std::string(1, claimstatus::kIncomplete).c_str()) && gridItems().empty()) {
    Record doctor = DocumentFrame::get().doctorRecord();
    Record item;
    item.setString(String(" "), ir::kFeeCode);
    item.setString(doctor.getString(logondoctor::kSuffix), ir::kSuffix);
    item.setString(doctor.getString(logondoctor::kDiagCode), ir::kDiagCode);
    item.setLong(rec.getLong(r::kClaimDate), ir::kServiceDate);
    item.setString(String(kOneUnit), ir::kUnits);
    item.setString(String(kNoPercent), ir::kPercent);
    String noKey;
    gridVue.write(item, noKey);
  }
  const long entry = rec.getLong(r::kEntryDate);
  // Set once, on the first save. The row was already written by then, hence the second write
  // below.
  if (entry == 0 || entry == Date::kBlank) {
    rec.setLong(today(), r::kEntryDate);
    writeAgain = true;
  }
  if (writeAgain) {
    String noKey;
    // The form's links also reach into the patient table, so that table is positioned before the
    // row is written again.
    positionPatientTable(rec);
    formVue.write(rec, noKey);
    dialog->setRecord(rec, 0, 0, 0, 0);
  }
  const String claimKey = rec.getString(r::kClaimKey);
  // Items repeat these claim fields, so every save copies them again and a changed patient, doctor
  // or program reaches all rows.
  for (Record& item : gridItems()) {
    item.setString(claimKey, ir::kClaimKey);
    item.setString(rec.getString(r::kClaimPatient), ir::kPatientKey);
    item.setLong(rec.getLong(r::kPayProgram), ir::kPayProgram);
    item.setString(rec.getString(r::kDoctor), ir::kDoctor);
    item.setLong(rec.getLong(r::kEntryDate), ir::kEntryDate);
    if (item.getString(ir::kRMark).length() && item.getString(ir::kFeePaid).valueLong() == 0) {
      item.setLong(rec.getLong(r::kRaDate), ir::kRaDate);
    }
    String noKey;
    gridVue.write(item, noKey);
  }
  // The rows must be committed before the buffer is loaded again under the claim's key, or the
  // reload would not find them.
  gridVue.commitBuffered();
  Record node;
  node.setString(claimKey, ir::kClaimKey);
  gridVue.body()->nodeFragment = 0;
  gridVue.setNodeRecord(node);
  gridVue.bufferedLoadRecords(1);
  if (gridTable) gridTable->refresh();
  if (AccountChanges* accounts = DocumentFrame::get().accountChanges()) accounts->queueClaimChange(loaded, rec);
  noteClaimChange(rec);
  dialog->setRecord(rec, 0, 1, 0, 0);
  // The flag is cleared first, so the split starts once, and the step is left to the timer instead
  // of being called inside the write.
  if (splitBillRequested) {
    splitBillRequested = 0;
    dialog->setRecord(rec, 1, 0, 0, 0);
    splitTimer.callBack = CallBack(&ClaimDoc::splitBillStep, this, evDefault);
    splitTimer.start(1);
  }
  // Cleared only after the write, so a refused correction is still checked as one on the next
  // attempt.
  correctingKey = String();
}
