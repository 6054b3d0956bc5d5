#pragma once

#include <cstdint>
#include <vector>

#include "app/claims/ClaimLayout.h"

#include "app/patients/PatientDoc.h"
#include "framework/core/Date.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"
#include "framework/data/Vue.h"

// The "Patient Claim" document: one claim of one patient (a CLAIM row) in
// the form, its service items (SERVICE rows) in the grid below. The items
// live in the grid view's buffer until the claim's save commits them, so a
// claim and its items are stored together or not at all. The navigation
// steps through one walk of claims (claimwalk::), chosen by the opener.
class ClaimDoc : public PatientDoc {
 public:
  static constexpr int kTypeId = 1023;
  static constexpr int kHelpContext = 30;
  static constexpr int kScreenSave = 65;
  // No status mode: the walk selects no status.
  static constexpr int kNoStatus = -1;

  // walk: a claimwalk:: number; statusMode: the index of the status letter
  // (kStatusOfMode) the status walks select; initial: the opener's row
  // (claims list: 1 patient, 3 payer; payer statement: 2 patient, 3 payer,
  // 4 account); hidden goes to the base.
  ClaimDoc(int walk, int statusMode, Record& initial, int hidden);
  ~ClaimDoc() override;

  int isA(ClassType typeId) override;
  int helpContext() override { return kHelpContext; }
  int screenSaveNumber() override { return kScreenSave; }
  void nodeRecord(Record& node, int& fragment) override;
  void gridNodeRecord(Record& node, int& fragment) override;

  void copy(Event& e) override;
  void correct(Event& e) override;
  void add(Event& e) override;
  void beforeDelete(Event& e) override;
  void compareRecord(Event& e) override;
  void multi(Event& e) override;
  void incomplete(Event& e) override;
  void beforeShowRecord(Event& e) override;
  void afterShowRecord(Event& e) override;
  void okCopy(Event& e) override;
  void okCorrect(Event& e) override;
  void okCpp(Event& e) override;
  void okDelete(Event& e) override;
  void okEdit(Event& e) override;
  void okMulti(Event& e) override;
  void okIncomplete(Event& e) override;
  void okSave(Event& e) override;
  void afterDelete(Event& e) override;
  void writeRecord(Event& e) override;
  void validateRecord(Event& e) override;
  void saveDefault(Event& e) override;
  void initRecord(Event& e) override;
  void statusText(Event& e) override;
  void paintHeader(Event& e) override;
  void beforeWrite(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void dependentCheck(String& table, int& index, int& messageId, int& cascade) override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void uniqueIndexes(List& indexes) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // The commands.
  void correctClaim();
  void copyClaimToDates();
  void addServiceOnDates();
  void addClaimsFromAppointments();

  // The claim's doctor passes the doctor check: the support switch, a new
  // claim, the supervisor, or a doctor accepted in this run.
  int claimDoctorAccess();
  // The shown claim may be changed (the permissions by status).
  int claimEditable();
  // Turns the shown claim into a new, unsaved copy dated day whose items
  // are the claim's, marked new.
  void prepareClaimCopy(long day);
  // Moves the document to the logged-on doctor's walk (Add and Copy).
  void walkAllClaims();
  // Shows one of the payer places: 0 the payment programmes, 1 the private
  // account holder, 2 the insurer; the others move off the form.
  void showPayerPanel(int panel);

  // The next claim number; empty when the counter gave none.
  String newClaimNumber();
  // The new claim's date: today, or with the doctor's "No Def Date" the
  // date of the doctor's last claim.
  void defaultClaimDate(Record& claim);
  // Takes the hospital, admission date and diagnostic code of the
  // patient's last claim (unless the doctor's "No Def Diag" is set).
  void carryFromLastClaim(Record& claim);
  // The default text of DEFAULT location "98nn" + the doctor's provider,
  // and storing it.
  String readDefaultText(int location);
  int storeDefaultText(int location, const String& text);

  // Puts the claim view's patient table on the claim's patient before a
  // write (the account holder's row is read from the same table).
  void positionPatientTable(Record& claim);
  // The item grid's rows as its buffer holds them, in grid order.
  std::vector<Record> gridItems();
  // The status letter of the shown claim, ' ' when it has none.
  char shownStatus();
  // The chosen dates of a multi-date calendar; empty when cancelled.
  std::vector<long> pickDates(int& chosen);

  int walk = claimwalk::kByDoctor;
  int statusMode = kNoStatus;
  String copySource;
  String correctingKey;
  String correctingPatient;
  String noteDefaults[4];
  Date shownAdmitDate;
  String shownHospital;
  String shownReferrer;
  String carriedDiagCode;
  std::int16_t recordShown = 0;
  std::int16_t fromAppointment = 0;
  std::int16_t splitBillRequested = 0;
  std::int16_t inBeforeShow = 0;
  Timer splitTimer;

  Vue claimHistoryVue;
  Vue serviceHistoryVue;
  Vue defaultTextVue;

  // Controls the form builds.
  Window* doctorSurname = nullptr;
  Window* payProgramGroup = nullptr;
  Window* privateRadio = nullptr;
  Window* insuredRadio = nullptr;
  Window* privatePanel = nullptr;
  Window* privateOther = nullptr;
  Window* accountSurname = nullptr;
  Window* accountFirstName = nullptr;
  Window* insurerPanel = nullptr;
  Window* insurerOther = nullptr;
  Window* insurerCode = nullptr;
  Window* insurerName = nullptr;
  Window* standardBox = nullptr;
  Window* referBox = nullptr;
  Window* hospitalBox = nullptr;
  Window* manualReviewBox = nullptr;
  Window* referGroup = nullptr;
  Window* referSurname = nullptr;
  Window* hospitalGroup = nullptr;
  Window* hospitalNumber = nullptr;
  Window* admitDate = nullptr;
  Window* claimNumber = nullptr;
  Window* claimDate = nullptr;
  Window* shadowButton = nullptr;
  Window* superCodeButton = nullptr;
  Window* note1Button = nullptr;
  Window* note2Button = nullptr;
  Window* historyButton = nullptr;
  Window* manualButton = nullptr;
  Window* errorButton = nullptr;
  Window* note1Edit = nullptr;
  Window* note2Edit = nullptr;
  Window* historyEdit = nullptr;
  Window* manualEdit = nullptr;
  Window* hiddenCheck = nullptr;
  // Cells of the item grid.
  Window* feeCell = nullptr;
  Window* suffixCell = nullptr;
  Window* diagCell = nullptr;
  Window* unitsCell = nullptr;
  Window* percentCell = nullptr;
  Window* invoiceCell = nullptr;
  Window* paidCell = nullptr;
  Window* explainCell = nullptr;
  Window* rCell = nullptr;

  // Handlers of the form's controls.
  void onPayerClicked(Event& e);
  void onManualReviewClicked(Event& e);

 private:
  void setClaimNode(int walkNumber);
  int saveForm();
  void deleteClaimItems(const String& claimKey);
};

// Opens the claim document on a walk (Add passes claimwalk::kByDoctor, no
// status and an empty record): the open one saves its claim and shows the
// walk's new claim, else a new document is made.
void openClaimDoc(int walk, int statusMode, Record& initial);
