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
  int docuNumber() override;
  List reportRecords() override;
  void lookUpNode(long lookUpCode, Record& node) override;
  Window* lookUpTarget(long lookUpCode) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void nodeRecord(Record& node, int& fragment) override;
  int showGiven(int walkNumber, int mode, Record& given) override;
  void gridNodeRecord(Record& node, int& fragment) override;

  void copy(Event& e) override;
  void correct(Event& e) override;
  void cpp(Event& e) override;
  void add(Event& e) override;
  void beforeDelete(Event& e) override;
  void find(Event& e) override;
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
  void okEditGrid(Event& e) override;
  void gridSaveRecord(Event& e) override;
  void gridSetRecord(Event& e) override;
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
  void moveItemsTo(long day);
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
  // patient's last claim (unless the doctor's "No Def Diag" is set):
  // intoRecord 1 into the claim being made, 0 into the form showing it.
  void carryFromLastClaim(Record& claim, int intoRecord);
  // The default text of DEFAULT location "98nn" + the doctor's provider,
  // and storing it.
  String readDefaultText(int location);
  int storeDefaultText(int location, const String& text);

  // Puts the claim view's patient table on the claim's patient before a
  // write (the account holder's row is read from the same table).
  void positionPatientTable(Record& claim);
  // The form's control of a record field; null when none.
  Window* fieldControl(int recordField);
  // The item grid's rows as its buffer holds them, in grid order.
  std::vector<Record> gridItems();
  // The status letter of the shown claim, ' ' when it has none.
  char shownStatus();
  // The chosen dates of a multi-date calendar; empty when cancelled.
  std::vector<long> pickDates(int& chosen);

  // Notes: the markers of the note buttons (fromForm: the notes as the
  // hidden fields hold them, else as claim holds them) and of "Error ...";
  // the claim's history block in the patient's memo (remove 0 puts it in,
  // 1 takes it out).
  void markNoteButtons(int fromForm, Record& claim);
  void appendClaimNote(Record& claim, int remove);
  // Edits note n (0 to 3) in a modal note pad.
  void editNote(int n);
  // Empties the insurer fields of an insured claim.
  void clearInsurer();
  // The payment programme the payer group shows.
  int shownPayProgram();

  // The sales-tax lines of a private or insured claim, rebuilt in the item
  // buffer.
  void updateTaxLines();

  // Item entry: the fee code typed into the row (0: not a fee code), a
  // super code's items, the diagnostic code's check, the row's fee.
  int enterItemFeeCode();
  void addSuperCodeItems(Record& superCode);
  // The diagnosis a super code's item without one takes.
  String claimDiagnosis();
  Record heldDefaultRow();
  // Copies the fee code's requirement flags and rule flag into an item.
  void takeFeeCodeFlags(Record& item, Record& feeCode);
  static bool hasFeeCodeItem(std::vector<Record> items);
  std::int16_t gridEditRow();
  int checkItemDiagCode();
  // Prices item; fromCells: the grid's cells hold its values.
  void computeItemFee(Record& item, int fromCells, Record& feeCode);
  // The fee-code row of a code, as the view holds it; blank when unknown.
  Record seekFeeCode(const String& code, int& found);
  // The claim kind: at least one of "Std.", "Refer", "Hosp." is checked.
  void keepClaimKind();
  // The split bill's second claim, built from the timer after the save.
  void splitBillStep(Event& e);
  void pickClaimDoctor(Event& e);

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
  // The key (in the item buffer) of the default row last written.
  String defaultItemKey;
  std::int16_t defaultItemRow = -1;
  Record defaultItemWritten;
  // The default item was written on this new claim (it is not offered again).
  std::int16_t defaultItemOffered = 0;
  Date defaultDate;
  std::int16_t referDrawn = -1;
  std::int16_t hospitalDrawn = -1;
  std::int16_t recordShown = 0;
  std::int16_t fromAppointment = 0;
  std::int16_t splitBillRequested = 0;
  std::int16_t inBeforeShow = 0;
  Timer splitTimer;

  Vue claimHistoryVue;
  Vue serviceHistoryVue;
  Vue defaultTextVue;
  Vue diagCodeVue;
  Vue doctorVue;
  Vue feeCodeVue;
  Vue patientMemoVue;
  Vue superCodeVue;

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
  void doManualReview(Event& e);
  void doNote1(Event& e);
  void doNote2(Event& e);
  void doHistoryNote(Event& e);
  void doManualNote(Event& e);
  void doErrorReasons(Event& e);
  void doPrivatePayer(Event& e);
  void doInsuredPayer(Event& e);
  void doOtherPayer(Event& e);
  void doSuperCodes(Event& e);
  void doShadow(Event& e);
  void claimDateChanged(Event& e);
  void doStandard(Event& e);
  void doReferral(Event& e);
  void doHospital(Event& e);
  void leaveFeeCell(Event& e);
  void leaveDiagCell(Event& e);
  void leaveUnitsCell(Event& e);
  void leavePercentCell(Event& e);
  void leaveSuffixCell(Event& e);
  void toggleItemRMark(Event& e);

 private:
  void setClaimNode(int walkNumber);
  int saveForm();
  void deleteClaimItems(const String& claimKey);
  void registerCallBacks();
  void leaveNumberCell(Event& e, Window* cell);
  // Runs the billing rules over the claim's items: 0 when a broken rule
  // was not accepted (retry then says whether the user wants to correct).
  int checkClaimRules(Record& claim, int& retry);
};
