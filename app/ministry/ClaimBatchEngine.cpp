/*
 * Writes doctors' claims into batch files, marks the written claims and then runs the remittance
 * pass, in short steps driven by timer, idle time and write completions. runBatchStep is a state
 * machine over engineStep that handles one doctor at a time. Pass one checks claims and writes
 * them to two copies of a file; pass two marks only the claims in writtenFiles, which
 * closeBatchFile fills once both copies are complete. A failed stream or mark sets isRunStopped,
 * and the steps after it wind the run down. start comes first, as it stores the settings and opens
 * the views.
 */
#include "app/ministry/ClaimBatchEngine.h"

#include <windows.h>

#include <cstdio>

#include "app/claims/ClaimLayout.h"
#include "app/claims/rules/PlainFileName.h"
#include "app/claims/rules/TaxLines.h"
#include "app/documents/FolderFiles.h"
#include "app/documents/TableViews.h"
#include "app/ministry/MinistryText.h"
#include "app/ministry/RaDiskette.h"
#include "app/ministry/RemittanceText.h"
#include "framework/core/Clock.h"
#include "framework/core/Date.h"
#include "framework/core/IniFile.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/data/WriteBlock.h"
#include "framework/services/IdleHook.h"
#include "framework/services/Stream.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"

using namespace kvo::ministry;

namespace {

// The referring doctor's provider number in the claims view's record.
constexpr int kReferringNo = 94;
constexpr long kCharacter = Link::linkCharacter;
// Links with this flag make up the node a view is limited to, and their extra argument gives the
// place in it. The claims view has doctor 0, status 1 and payer 2, the three fields
// selectFirstClaim fills.
constexpr long kNode0 = 0x10000000;
// The three relate flags sit on the claim's patient, referring doctor and hospital keys, which
// lead to tables 1, 2 and 3 of the claims view.
constexpr long kRelateTable1 = 0x400000;
constexpr long kRelateTable2 = 0x200000;
constexpr long kRelateTable3 = 0x100000;
// Columns reached through a relation are read only, so nothing is written to the patient,
// referring doctor or hospital through the claims view.
constexpr long kJoined = Link::linkReadOnly;

constexpr int kButtonOk = 8;
constexpr int kIconExclamation = 1;
constexpr int kIconInformation = 2;
constexpr int kIconQuestion = 3;
constexpr int kButtonsYesNo = 0x010 | 0x002;
// Equal to the 0x010 bit of kButtonsYesNo; askBatchComplete compares the host's answer with it.
constexpr int kAnswerYes = 16;
// The document numbers of the reports of a batch run and of the reports
// that follow remittance processing.
constexpr int kBatchReports = 31000;
constexpr int kPostRaReports = 31100;
constexpr int kIconStop = 4;

String text(int id) { return String(id, 1); }

String fromStd(const std::string& s) {
  String out;
  setChars(out, s.data(), s.size());
  return out;
}

// The copy ends at the first zero byte.
std::string toStd(const String& s) { return std::string(s.pText()); }

// The argument is a copy, so the caller's string keeps its spaces.
String trimmedText(String s) { return s.trim(); }

String number(long long n) {
  // The longest long long, with its sign, takes 20 characters and the closing zero, so 24 are
  // enough.
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%lld", n);
  return String(buffer);
}

long today() {
  Date d;
  d.today();
  return d.dayNumber;
}

std::string ansiDate(long day) { return toStd(Date(day).ansi(0)); }

void addLink(List& links, int field, long flags, int column, int table, int extra = 0) {
  links.insert(new Link(field, flags, column, table, extra));
}

void openView(Vue& view, List& links, std::initializer_list<int> tableIds, const String& folder, int index) {
  tableviews::openView(view, links, tableIds, index, folder);
}

// A folder of that name counts as existing too.
bool fileExists(const String& path) { return GetFileAttributesA(path.pText()) != INVALID_FILE_ATTRIBUTES; }

// Gives -1 when the file cannot be looked up. A byte count is never negative, so closeBatchFile
// then sees a difference and treats the copy as failed.
long long fileSize(const String& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.pText(), GetFileExInfoStandard, &data)) return -1;
  // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296 bytes.
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Each problem checkClaim can report is mapped to the text holdBack shows. The switch has no
// default, so a compiler can warn when a new problem is added without a text.
int reasonText(ClaimProblem problem) {
  switch (problem) {
    case ClaimProblem::feeOutOfRange:
      return ministrytext::kFeeOutOfRange;
    case ClaimProblem::feeOverLimit:
      return ministrytext::kFeeOverLimit;
    case ClaimProblem::unitsOutOfRange:
      return ministrytext::kUnitsOutOfRange;
    case ClaimProblem::rmbSex:
      return ministrytext::kRmbSex;
    case ClaimProblem::rmbProvince:
      return ministrytext::kRmbProvince;
    case ClaimProblem::healthNumber:
      return ministrytext::kBadHealthNumber;
    case ClaimProblem::rmbPayee:
      return ministrytext::kRmbPayee;
    case ClaimProblem::noServiceCode:
      return ministrytext::kNoServiceCode;
    case ClaimProblem::noServiceDate:
      return ministrytext::kNoServiceDate;
    case ClaimProblem::serviceAfterBatch:
      return ministrytext::kServiceAfterBatch;
    case ClaimProblem::feeNotMultiple:
      return ministrytext::kFeeNotMultiple;
    case ClaimProblem::noMasterNumber:
      return ministrytext::kNoMasterNumber;
    case ClaimProblem::none:
      break;
  }
  return 0;
}

}  // namespace

// One output channel of a claim file with the bytes handed to it, so that
// a copy found shorter on disk than what was written counts as failed.
struct ClaimBatchEngine::Channel {
  Comm comm;
  String path;
  // Grows in writeToChannels by what was handed to the stream, and is compared with the size on
  // disk after the close.
  long long bytes = 0;
};

// Reads the installation's settings from the ini file. A value that does not parse or is out of
// range is dropped, and the field keeps the default it was built with.
BatchSettings BatchSettings::fromIni() {
  BatchSettings s;
  const String ini = IniFile::path();
  const String operatorNo = text(ministrytext::kOperatorNumber);
  s.defaultOperatorNo = String("Ministry", "OperatorNumber", operatorNo.pText(), ini.pText());
  const int claims = String("Ministry", "BatchClaims", "500", ini.pText()).value();
  // The upper bound is kMaxTrailerClaims, so 0, a negative number or a larger one leaves
  // maxBatchClaims alone.
  if (claims > 0 && claims <= kMaxTrailerClaims) s.maxBatchClaims = claims;
  long long limit = 0;
  if (parseCents(toStd(String("Ministry", "ItemFeeLimit", "5000.00", ini.pText())), limit) && limit > 0) {
    s.limits.maxItemFee = limit;
  }
  s.sliceMs = 20;
  return s;
}

// The timer is given its callback here but does not run until start calls startTimer.
ClaimBatchEngine::ClaimBatchEngine(BatchEngineHost& owner) : host(owner) {
  batchTimer.callBack = CallBack(&ClaimBatchEngine::runBatchStep, this, evDefault);
}

// The idle step, the timer and the streams all hold callbacks to this object, so they are shut
// down before its members go.
ClaimBatchEngine::~ClaimBatchEngine() {
  armIdleSteps(0);
  batchTimer.kill();
  closeChannels();
}

// Holds in pass one only. In pass two an abandoned doctor still goes through the kinds, so that
// the claims in files completed before the failure get their marks.
int ClaimBatchEngine::isSkippingKinds() const { return isDoctorAbandoned && passOneActive; }

// Opens the five views once, on the first start. The table folder is read from settings at that
// moment, so settings must be filled in before the call, and later runs go on with the same views.
void ClaimBatchEngine::makeViews() {
  if (isViewsMade) return;
  isViewsMade = 1;
  const String folder = settings.tableFolder;
  namespace cc = col::claim;
  namespace pc = col::patient;
  {
    List links(1);
    addLink(links, claimrec::kClaimKey, 0x88, cc::kClaimkey, 0);
    addLink(links, claimrec::kDoctor, kCharacter | kNode0, cc::kDoctor, 0, 0);
    addLink(links, claimrec::kStatus, kCharacter | kNode0, cc::kStatus, 0, 1);
    addLink(links, claimrec::kPayer, kCharacter | kNode0, cc::kPayer, 0, 2);
    // The relations are made without an existence check, so a claim can be read although its
    // patient, referring doctor or hospital key finds no row.
    addLink(links, claimrec::kClaimPatient, kCharacter | kRelateTable1 | Link::linkNoExistCheck, cc::kPatkey, 0);
    addLink(links, claimrec::kReferKey, kCharacter | kRelateTable2 | Link::linkNoExistCheck, cc::kReferkey, 0);
    addLink(links, claimrec::kHospitalKey, kCharacter | kRelateTable3 | Link::linkNoExistCheck, cc::kHospkey, 0);
    addLink(links, claimrec::kBatchStamp, kCharacter, cc::kBatchref, 0);
    addLink(links, claimrec::kClaimDate, Link::linkDate, cc::kClaimdate, 0);
    addLink(links, claimrec::kAdmitDate, Link::linkDate, cc::kAdmitdate, 0);
    addLink(links, claimrec::kPayProgram, Link::linkNumeric, cc::kPayprog, 0);
    addLink(links, claimrec::kInHospital, Link::linkLogical, cc::kInhosp, 0);
    addLink(links, claimrec::kManualReview, Link::linkLogical, cc::kManreview, 0);
    addLink(links, claimrec::kClaimNo, kCharacter, cc::kClaimno, 0);
    addLink(links, claimrec::kReviewNote, kCharacter, cc::kManualnote, 0);
    addLink(links, claimrec::kPatientKey, kJoined | kCharacter, pc::kPatkey, 1);
    addLink(links, claimrec::kSurname, kJoined | kCharacter, pc::kSurname, 1);
    addLink(links, claimrec::kFirstName, kJoined | kCharacter, pc::kFirstname, 1);
    addLink(links, claimrec::kBirthDate, kJoined | Link::linkDate, pc::kBirthdate, 1);
    addLink(links, claimrec::kHealthNo, kJoined | kCharacter, pc::kHealthno, 1);
    addLink(links, claimrec::kHealthProvince, kJoined | kCharacter, pc::kHcprov, 1);
    addLink(links, claimrec::kVersionCode, kJoined | kCharacter, pc::kVersion, 1);
    addLink(links, claimrec::kPatientSex, kJoined | kCharacter, pc::kSex, 1);
    addLink(links, kReferringNo, kJoined | kCharacter, col::refer::kDoctorno, 2);
    addLink(links, claimrec::kHospitalNo, kJoined | kCharacter, col::hospital::kHospno, 3);
    // The table list must stay in this order: the links above refer to claim, patient, referring
    // doctor and hospital as 0, 1, 2 and 3.
    openView(claimView, links, {tbl::kClaim, tbl::kPatient, tbl::kRefer, tbl::kHospital}, folder,
             tag::claim::kDrstpay);
  }
  {
    namespace sc = col::service;
    List links(1);
    addLink(links, itemrec::kItemKey, 0x88, sc::kItemkey, 0);
    // The claim key is the node, so loadItems walks the services of one claim at a time.
    addLink(links, itemrec::kClaimKey, kCharacter | kNode0, sc::kClaimkey, 0, 0);
    addLink(links, itemrec::kFeeCode, kCharacter, sc::kFeecode, 0);
    addLink(links, itemrec::kSuffix, kCharacter, sc::kSuffix, 0);
    addLink(links, itemrec::kDiagCode, kCharacter, sc::kDiagcode, 0);
    addLink(links, itemrec::kUnits, kCharacter, sc::kUnits, 0);
    addLink(links, itemrec::kRMark, kCharacter, sc::kRflag, 0);
    addLink(links, itemrec::kServiceDate, Link::linkDate, sc::kServdate, 0);
    addLink(links, itemrec::kFeeSubmitted, kCharacter, sc::kFeesub, 0);
    openView(serviceView, links, {tbl::kService}, folder, tag::service::kClaimkey);
  }
  {
    namespace mc = col::money;
    List links(1);
    addLink(links, mc::kKey, 0x88, mc::kKey, 0);
    // Field numbers in this view are the column numbers themselves, which is why openBatchFile and
    // closeBatchFile use the col::money names as fields.
    for (int c : {mc::kDoctor, mc::kDescr, mc::kFilename, mc::kKind, mc::kStamp, mc::kRunmark, mc::kUndone}) {
      addLink(links, c, kCharacter, c, 0);
    }
    addLink(links, mc::kDate, Link::linkDate, mc::kDate, 0);
    addLink(links, mc::kRowtype, Link::linkNumeric, mc::kRowtype, 0);
    addLink(links, mc::kCorrected, Link::linkLogical, mc::kCorrected, 0);
    openView(moneyView, links, {tbl::kMoney}, folder, tag::money::kKey);
  }
  {
    // A narrow view for pass two: it links the key and the two fields markClaimBatched sets, so
    // the mark carries no other claim data.
    List links(1);
    addLink(links, claimrec::kClaimKey, 0x88, cc::kClaimkey, 0);
    addLink(links, claimrec::kStatus, kCharacter, cc::kStatus, 0);
    addLink(links, claimrec::kBatchStamp, kCharacter, cc::kBatchref, 0);
    openView(markView, links, {tbl::kClaim}, folder, tag::claim::kClaimkey);
  }
  {
    namespace rc = col::rptdump;
    List links(1);
    addLink(links, rc::kKey, 0x88, rc::kKey, 0);
    for (int c : {rc::kRunid, rc::kProvider, rc::kDoctorkey, rc::kPatkey1, rc::kReason1, rc::kReason2}) {
      addLink(links, c, kCharacter, c, 0);
    }
    addLink(links, rc::kDate, Link::linkDate, rc::kDate, 0);
    openView(heldBackView, links, {tbl::kRptdump}, folder, tag::rptdump::kKey);
  }
}

int ClaimBatchEngine::isDisketteBilling(Record& d) { return d.getLong(DoctorField::kNoRas) != 0; }

// Begins a run and returns at once; the work is done by the steps that follow. The doctors are
// copied into a queue that state 0 empties from the front.
void ClaimBatchEngine::start(const std::vector<Record>& doctors, const BatchOptions& chosen,
                             const BatchSettings& installation) {
  options = chosen;
  settings = installation;
  // Must follow the assignment of settings, whose tableFolder the views are opened with.
  makeViews();
  doctorsToProcess = doctors;
  reportParamTexts.clear();
  reportParamFlags.clear();
  isClaimWritten = 0;
  isManualReview = 0;
  isRunStopped = 0;
  claimsHeldBack = 0;
  // Set before startTimer, which does nothing while the engine is inactive.
  isActive = 1;
  engineStep = 0;
  startTimer();
}

void ClaimBatchEngine::startTimer() {
  if (isActive) batchTimer.start(settings.timerMs);
}

void ClaimBatchEngine::killTimer() { batchTimer.kill(); }

// Can be called again with the same value: a second arm keeps the step already armed, and a disarm
// without one does nothing.
void ClaimBatchEngine::armIdleSteps(int isOn) {
  if (isOn && !pIdleStep) pIdleStep = IdleHook::arm(CallBack(&ClaimBatchEngine::idleStep, this, evIdle));
  if (!isOn && pIdleStep) {
    IdleHook::disarm(pIdleStep);
    pIdleStep = nullptr;
  }
}

// Answered as handled, so idle passes go on; a disarmed step is no longer
// called and leaves the idle loop to the others.
void ClaimBatchEngine::idleStep(Event& e) { runBatchStep(e); }

// Gives the prefix followed by "Surname, First name", for progress lines and messages.
String ClaimBatchEngine::doctorLabel() {
  return text(ministrytext::kDoctorPrefix) + trimmedText(doctor.getString(DoctorField::kSurname)) + String(", ") +
         trimmedText(doctor.getString(DoctorField::kFirstName));
}

String ClaimBatchEngine::pathOf(const char* folder, const String& name) {
  return settings.dataDirectory + String(folder) + String("\\") + name;
}

// Answers 1 and 0 in turn, so a loop through state 1 or state 11 runs exactly once for the doctor
// and then leaves. A doctor with an empty key gives 0 at once and is passed over. Setting
// isDoctorLoaded to 0 lets the same doctor be taken again for the next pass.
int ClaimBatchEngine::nextDoctor() {
  if (!isDoctorLoaded && !doctor.getString(DoctorField::kKey).length()) return 0;
  if (isDoctorLoaded) {
    isDoctorLoaded = 0;
    return 0;
  }
  isDoctorLoaded = 1;
  return 1;
}

// Starts one kind of claim in either pass. The stamp given here goes into the files, the journal
// rows and the claim marks, and is what pass two uses to find the files of this kind.
void ClaimBatchEngine::beginKind(int kindId, int lineId, const String& stamp) {
  currentStamp = stamp;
  reportKey = stamp;
  closeBatchFile();
  host.appendProgressLine(text(passOneActive ? ministrytext::kPassOne : ministrytext::kPassTwo));
  host.appendProgressLine(text(lineId) + doctorLabel());
  kindStatus = static_cast<char>(kindId);
  // Phase 0 makes the next step start afresh: pass one selects the first claim, pass two collects
  // the keys to mark.
  phase = 0;
}

// Runs the next step straight from the report copy's write completion. The flag tells retire and
// runBatchStep not to destroy closed channels meanwhile, since one of them may be the stream
// making this call.
void ClaimBatchEngine::onReportWritten(Event& e) {
  isWriteCompletion = 1;
  runBatchStep(e);
  isWriteCompletion = 0;
}

// Runs one step and arranges for the next. States 1 to 9 are the two claim passes of a doctor, 10
// to 13 the remittance, and 14 leads to the next doctor or the end.
void ClaimBatchEngine::runBatchStep(Event&) {
  // A timer, idle or write event that comes in while a step is running is dropped here, so the
  // state is never changed by two steps at once.
  if (inStep || !isActive) return;
  inStep = 1;
  if (!isWriteCompletion) retired.clear();
  // Stream errors are only noted by the callbacks and acted on here, before the state is looked
  // at. failRun abandons the doctor, so in pass one the switch then finds nothing more to write.
  if (isErrorPending) {
    isErrorPending = 0;
    failRun(pendingError);
  }
  const int isBilling = options.isBillClaims != 0;
  switch (engineStep) {
    case 0:
      if (doctorsToProcess.empty()) {
        engineStep = kStateFinish;
        break;
      }
      doctor = doctorsToProcess.front();
      doctorsToProcess.erase(doctorsToProcess.begin());
      isDoctorLoaded = 0;
      // The list belongs to one doctor: pass two must not meet files of the doctor before.
      writtenFiles.clear();
      isDoctorAbandoned = 0;
      passOneActive = 1;
      passTwoActive = 0;
      Qel::isOdometer = 1;
      // Three fresh stamps for each doctor: 0 for completed claims, 1 for corrected ones and 2 for
      // those batched again. isOdometer is on only while these numbers are drawn.
      for (String& stamp : stamps) stamp = (*Qel::pApplic())->nextNumber(0, 0, 0);
      Qel::isOdometer = 0;
      engineStep = 1;
      break;
    case 1:
      currentStamp = stamps[0];
      // The first visit in a pass goes to the kinds, the second, coming from state 8, to the end
      // of the pass.
      engineStep = nextDoctor() ? 2 : 9;
      break;
    case 2:
      // States 2, 4 and 6 each start a kind or step over it, and each is followed by its own
      // working state, 3, 5 or 7. Completed and corrected claims share one option, batched ones
      // have their own.
      if (isBilling && options.isCompletedCorrected && !isSkippingKinds()) {
        beginKind(claimstatus::kCompleted, ministrytext::kCompletedClaims, stamps[0]);
        engineStep = 3;
      } else {
        engineStep = 4;
      }
      break;
    case 4:
      if (isBilling && options.isCompletedCorrected && !isSkippingKinds()) {
        beginKind(claimstatus::kCorrected, ministrytext::kCorrectedClaims, stamps[1]);
        engineStep = 5;
      } else {
        engineStep = 6;
      }
      break;
    case 6:
      if (isBilling && options.isRebill && !isSkippingKinds()) {
        beginKind(claimstatus::kBatched, ministrytext::kTransmittedClaims, stamps[2]);
        engineStep = 7;
      } else {
        engineStep = 8;
      }
      break;
    case 3:
    case 5:
    case 7:
      // Comes back to the same state step after step until the kind is done; writeDoctorBatch or
      // markDoctorClaims then adds 1 to engineStep, so 3 leads to 4, 5 to 6 and 7 to 8.
      writeDoctorBatch();
      break;
    case 8:
      closeBatchFile();
      engineStep = 1;
      break;
    case 9:
      closeChannels();
      // Marking waits until the doctor's files are all closed, so a claim gets its mark only when
      // its file is known to be complete. Pass two then goes through the same states with the same
      // stamps.
      if (passOneActive) {
        passOneActive = 0;
        passTwoActive = 1;
        isDoctorLoaded = 0;
        engineStep = 1;
      } else {
        engineStep = 10;
      }
      break;
    case 10:
      isDoctorLoaded = 0;
      engineStep = 14;
      // Without the remittance option state 14, set just above, follows directly.
      if (!options.isProcessRa) break;
      host.appendProgressLine(text(ministrytext::kProcessRa));
      remittance.beginRun(currentStamp, settings.tableFolder, settings.dataDirectory);
      engineStep = 11;
      break;
    case 11:
      // Goes to state 12 once; after state 13 it comes back here and nextDoctor answers 0.
      engineStep = nextDoctor() ? 12 : 14;
      break;
    case 12:
      stepRemittance();
      break;
    case 13:
      engineStep = 11;
      break;
    case 14:
      stopBatchEngine();
      // stopBatchEngine has just cleared isActive, but the run goes on with the next doctor, and
      // without this no further step would be taken.
      isActive = 1;
      engineStep = isRunStopped ? kStateFinish : 0;
      break;
    case kStateFinish:
      killTimer();
      finishBatchRun();
      // A stopped run leaves the window open with its progress log.
      if (isRunStopped) {
        // This clears isActive as well, so no more steps run until start is called again.
        stopBatchEngine();
        engineStep = 0;
        inStep = 0;
        return;
      }
      engineStep = kStateClose;
      break;
    case kStateClose:
    // An unexpected state number also ends the run.
    default:
      killTimer();
      armIdleSteps(0);
      // The engine is inactive and out of its step before the host hears of the end.
      isActive = 0;
      inStep = 0;
      host.endOfRun();
      return;
  }
  // A doctor abandoned during pass one skips the kinds that are left. State 8 then leads by way of
  // 1 and 9 to pass two, where his completed files are marked.
  if (isSkippingKinds() && engineStep >= 2 && engineStep <= 7) engineStep = 8;
  inStep = 0;
  if (!isActive) return;
  // While a file is open its write completions drive the steps; otherwise
  // the next step follows at idle time, between the program's messages,
  // with the timer behind it.
  armIdleSteps(!claimStreamOpen);
  if (claimStreamOpen) {
    killTimer();
  } else {
    startTimer();
  }
}

// One step of the doctor's remittance pass; while a file is read the steps
// run at idle time, so a large remittance goes through at full speed.
void ClaimBatchEngine::stepRemittance() {
  const int result = remittance.processRaFiles(doctor, isDisketteBilling(doctor), options.driveLetter);
  armIdleSteps(result == 0 && remittance.isReading());
  // 0 means the remittance pass has more to do and state 12 is repeated; a negative result stops
  // the whole run, a positive one ends this doctor's remittance.
  if (result == 0) return;
  if (result < 0) {
    isRunStopped = 1;
    engineStep = kStateFinish;
    return;
  }
  engineStep = 13;
}

// Handles a slice of the current kind. In pass one it writes claims from the cursor on; the cursor
// stays between steps, so the next step goes on where this one stopped.
void ClaimBatchEngine::writeDoctorBatch() {
  if (passTwoActive) {
    markDoctorClaims();
    return;
  }
  if (phase == 0) {
    selectFirstClaim();
    phase = 1;
  }
  const DWORD started = Clock::tickCount();
  int written = 0;
  while (!isCursorAtEnd && !isSkippingKinds()) {
    const int result = writeClaimRecords();
    // No file could be opened. openBatchFile has abandoned the doctor in that case, so
    // runBatchStep moves on to state 8 and the cursor no longer matters.
    if (result < 0) return;
    // The cursor moves on before the step can end, otherwise the next step would write the same
    // claim a second time.
    stepClaim();
    // Claims passed over or held back do not count towards the slice, and the time is not looked
    // at after them.
    if (result == 0) continue;
    ++written;
    // A step ends after stepClaims claims or sliceMs milliseconds, whichever comes first; a
    // sliceMs of 0 or less means one claim a step. With the 20 that fromIni sets, claims are
    // written until 20 ms have gone by.
    if (settings.sliceMs <= 0 || written >= settings.stepClaims) return;
    if (static_cast<long>(Clock::tickCount() - started) >= settings.sliceMs) return;
  }
  // Reached when the claims run out or the doctor is abandoned. Without an open file the close
  // does nothing, so a kind with no claims leaves no file behind.
  closeBatchFile();
  ++engineStep;
}

// Limits the view to the doctor's claims that have the kind's status and the Ministry as payer,
// and puts the cursor on the first one that qualifies.
void ClaimBatchEngine::selectFirstClaim() {
  Record node;
  node.setString(doctor.getString(DoctorField::kKey), claimrec::kDoctor);
  node.setString(String(std::string(1, kindStatus).c_str()), claimrec::kStatus);
  node.setString(String(claimpayer::kMinistry), claimrec::kPayer);
  claimView.setNodeRecord(node);
  cursor = claimView.goBeg();
  isCursorAtEnd = cursor.isBlank();
  skipUnqualifiedClaims();
}

void ClaimBatchEngine::stepClaim() {
  int n = 1;
  cursor = claimView.goOffSet(cursor, n, 0);
  // goOffSet hands back in n how far it moved; 0 means there was no further claim.
  isCursorAtEnd = n == 0 || cursor.isBlank();
  skipUnqualifiedClaims();
}

// Decides by pay program and claim date. A claim turned down here is passed over without a message
// and does not count as held back.
int ClaimBatchEngine::isQualified(Record& claim) {
  const long program = claim.getLong(claimrec::kPayProgram);
  if (program < payprogram::kHealthPlan || program > payprogram::kReciprocal) return 0;
  const long date = claim.getLong(claimrec::kClaimDate);
  // Claims batched before are chosen by the rebill dates, both ends included; the other kinds take
  // anything dated up to today.
  if (kindStatus == claimstatus::kBatched) return date >= options.rebillFrom && date <= options.rebillTo;
  return date <= today();
}

// Leaves the cursor on a claim that qualifies or at the end, so writeDoctorBatch need not test the
// claim again.
void ClaimBatchEngine::skipUnqualifiedClaims() {
  while (!isCursorAtEnd && !isQualified(cursor)) {
    int n = 1;
    cursor = claimView.goOffSet(cursor, n, 0);
    isCursorAtEnd = n == 0 || cursor.isBlank();
  }
}

// Adds the claim's services to items in the order of the index. Whether the amounts and codes are
// right is left to checkClaim.
void ClaimBatchEngine::loadItems(Record& claim, std::vector<ItemFields>& items) {
  Record node;
  node.setString(claim.getString(claimrec::kClaimKey), itemrec::kClaimKey);
  serviceView.setNodeRecord(node);
  Record item = serviceView.goBeg();
  while (!item.isBlank()) {
    const String feeCode = trimmedText(item.getString(itemrec::kFeeCode));
    // A sales-tax line the Ministry does not pay (one kept for its
    // payment after the claim went to the Ministry) is no service.
    const bool taxLine = feeCode == String(kvo::claims::kPstCode) || feeCode == String(kvo::claims::kGstCode);
    // A row without a fee code still counts when its kRMark field is filled; a row with neither is
    // left out.
    if (!taxLine && (feeCode.length() || trimmedText(item.getString(itemrec::kRMark)).length())) {
      ItemFields f;
      f.feeCode = toStd(item.getString(itemrec::kFeeCode));
      f.suffix = toStd(item.getString(itemrec::kSuffix));
      f.diagCode = toStd(item.getString(itemrec::kDiagCode));
      f.units = toStd(item.getString(itemrec::kUnits));
      f.serviceDate = ansiDate(item.getLong(itemrec::kServiceDate));
      f.feeSubmitted = toStd(item.getString(itemrec::kFeeSubmitted));
      items.push_back(f);
    }
    int n = 1;
    item = serviceView.goOffSet(item, n, 0);
    // Without this the loop would go on from the last row, as n is 0 when there is no next one.
    if (n == 0) break;
  }
}

DoctorFields ClaimBatchEngine::doctorFields() {
  DoctorFields d;
  d.provider = toStd(doctor.getString(DoctorField::kProvider));
  d.group = toStd(doctor.getString(DoctorField::kGroup));
  d.specialty = toStd(doctor.getString(DoctorField::kSpecialty));
  d.officeCode = toStd(doctor.getString(DoctorField::kOfficeCode));
  d.payee = toStd(doctor.getString(DoctorField::kPayee));
  d.operatorNo = toStd(doctor.getString(DoctorField::kOperatorNo));
  d.location = toStd(doctor.getString(DoctorField::kLocation));
  return d;
}

// Copies the claim's and the patient's fields into the plain form that checkClaim and addClaim
// take, with dates as text.
ClaimFields ClaimBatchEngine::claimFields(Record& claim) {
  ClaimFields c;
  c.surname = toStd(claim.getString(claimrec::kSurname));
  c.firstName = toStd(claim.getString(claimrec::kFirstName));
  c.birthDate = ansiDate(claim.getLong(claimrec::kBirthDate));
  c.healthNo = toStd(claim.getString(claimrec::kHealthNo));
  c.cardProvince = toStd(claim.getString(claimrec::kHealthProvince));
  c.versionCode = toStd(claim.getString(claimrec::kVersionCode));
  c.sex = toStd(claim.getString(claimrec::kPatientSex));
  c.admitDate = ansiDate(claim.getLong(claimrec::kAdmitDate));
  c.claimNo = toStd(claim.getString(claimrec::kClaimNo));
  // The hospital and referring doctor numbers come from joined tables, so they are taken only when
  // the claim has a key for them; otherwise they stay empty.
  if (trimmedText(claim.getString(claimrec::kHospitalKey)).length()) {
    c.hospitalNo = toStd(claim.getString(claimrec::kHospitalNo));
  }
  if (trimmedText(claim.getString(claimrec::kReferKey)).length()) {
    c.referringNo = toStd(claim.getString(kReferringNo));
  }
  c.payProgram = static_cast<int>(claim.getLong(claimrec::kPayProgram));
  c.isInHospital = claim.getLong(claimrec::kInHospital) != 0;
  c.isManualReview = claim.getLong(claimrec::kManualReview) != 0;
  return c;
}

// Counts the claim, shows it in the progress log and lists it in the table of held-back claims.
// The claim itself is not changed, so it keeps its status.
void ClaimBatchEngine::holdBack(Record& claim, int reasonId) {
  ++claimsHeldBack;
  const String separator = text(ministrytext::kBatchSeparator);
  const String reason = text(reasonId);
  host.appendProgressLine(text(ministrytext::kHeldBack) + trimmedText(claim.getString(claimrec::kClaimNo)) +
                          separator + trimmedText(claim.getString(claimrec::kSurname)) + separator +
                          trimmedText(claim.getString(claimrec::kFirstName)) + separator + reason);
  listHeldBack(claim, reason);
}

// One row per claim, keyed by the claim: a claim held back again replaces
// the row of its earlier run. The reason goes into two columns of 40.
void ClaimBatchEngine::listHeldBack(Record& claim, const String& reason) {
  namespace rc = col::rptdump;
  constexpr int kReasonWidth = 40;
  String key = claim.getString(claimrec::kClaimKey);
  int found = 0;
  // The claim's key is looked up as the row's key, and found tells whether an earlier run left a
  // row.
  Record row = heldBackView.seek(key, found);
  // A new row takes the claim's key in place of a number of its own.
  String newKey;
  if (!found) {
    row = Record();
    newKey = key;
  }
  row.setString(currentStamp, rc::kRunid);
  row.setString(doctor.getString(DoctorField::kProvider), rc::kProvider);
  row.setString(doctor.getString(DoctorField::kKey), rc::kDoctorkey);
  row.setString(claim.getString(claimrec::kPatientKey), rc::kPatkey1);
  const std::string whole = toStd(reason);
  row.setString(fromStd(whole.substr(0, kReasonWidth)), rc::kReason1);
  // A reason of 55 characters gives 40 and 15; anything beyond 80 is cut off.
  row.setString(fromStd(whole.size() > kReasonWidth ? whole.substr(kReasonWidth, kReasonWidth) : std::string()),
                rc::kReason2);
  row.setLong(today(), rc::kDate);
  // newKey is empty for a row that was found, which is then rewritten under the key it has.
  heldBackView.write(row, newKey);
}

// Returns 1 when the claim under the cursor was written, 0 when it was passed over or held back,
// and -1 when no file could be opened for it.
int ClaimBatchEngine::writeClaimRecords() {
  std::vector<ItemFields> items;
  loadItems(cursor, items);
  // A claim without any service to bill is passed over silently, not held back.
  if (items.empty()) return 0;
  const ClaimFields claim = claimFields(cursor);
  // The check comes before a file is opened, so a kind whose claims are all held back creates no
  // file.
  const ClaimCheck check = checkClaim(doctorFields(), claim, items, settings.limits, ansiDate(today()));
  if (!check.isOk()) {
    holdBack(cursor, reasonText(check.problem));
    return 0;
  }
  // A claim is never split over two files: when its items do not fit in the batch, the file is
  // closed and the claim starts the next one.
  if (claimStreamOpen && !batch->canTake(static_cast<int>(items.size()))) closeBatchFile();
  if (!claimStreamOpen && !openBatchFile()) return -1;
  // Must follow openBatchFile, which creates the batch and writes its header.
  const std::string bytes = batch->addClaim(doctorFields(), claim, items);
  isClaimWritten = 1;
  bool isListed = false;
  // Each stamp goes into the report list once, however many claims or files carry it. The flag
  // beside it is 1 for the corrected claims' stamp.
  for (const String& stamp : reportParamTexts) isListed = isListed || stamp == currentStamp;
  if (!isListed) {
    reportParamTexts.push_back(currentStamp);
    reportParamFlags.push_back(currentStamp == stamps[1]);
  }
  const String separator = text(ministrytext::kBatchSeparator);
  host.appendProgressLine(text(ministrytext::kBatchLine) + trimmedText(cursor.getString(claimrec::kClaimNo)) +
                          separator + trimmedText(cursor.getString(claimrec::kSurname)) + separator +
                          trimmedText(cursor.getString(claimrec::kFirstName)));
  writeToChannels(bytes);
  // The keys are what pass two marks, and the claim numbers are kept for its error message. They
  // become part of writtenFiles only if the file closes well.
  openFile.claimKeys.push_back(cursor.getString(claimrec::kClaimKey));
  openFile.claimNos.push_back(trimmedText(cursor.getString(claimrec::kClaimNo)));
  // Makes finishBatchRun remind the user of the notes; a claim flagged for review but without a
  // note does not count.
  if (claim.isManualReview && trimmedText(cursor.getString(claimrec::kReviewNote)).length()) isManualReview = 1;
  return 1;
}

// Hands the same bytes to both copies, each with a string of its own, and adds them to the
// channel's count.
void ClaimBatchEngine::writeToChannels(const std::string& bytes) {
  for (Channel* c : {reportCopy.get(), targetCopy.get()}) {
    if (!c) continue;
    String chunk = fromStd(bytes);
    c->comm.write(chunk, 1);
    c->bytes += static_cast<long long>(bytes.size());
  }
}

// Gives the folder of the target copy with its trailing backslash: the root of the chosen drive,
// such as "A:\" for a drive text starting with A, or the doctor's own folder, which is created
// when needed.
String ClaimBatchEngine::targetFolder() {
  if (options.isWriteDisk && isDisketteBilling(doctor)) {
    return trimmedText(options.driveLetter).subString(0, 1) + String(":\\");
  }
  const String name = fromStd(doctorFolderName(toStd(doctor.getString(DoctorField::kGroup)),
                                               toStd(doctor.getString(DoctorField::kProvider))));
  const String folder = settings.dataDirectory + String("RAS\\DRS\\") + name + String("\\OUT\\MOH");
  Qel::rasMakeDir(folder);
  return folder + String("\\");
}

// Looks for a free name for this month and doctor; 0 when none is left. The search starts from the
// highest sequence found in the report folder.
int ClaimBatchEngine::chooseFileName(ClaimFileName& name) {
  int day = 0;
  int month = 0;
  int year = 0;
  Date(today()).getDayMonthYear(day, month, year);
  const std::string stem = claimFileStem(month, toStd(doctor.getString(DoctorField::kGroup)),
                                         toStd(doctor.getString(DoctorField::kProvider)));
  const String reportFolder = settings.dataDirectory + String("REP\\");
  const int highest = highestSequence(filesMatching((reportFolder + fromStd(stem) + String(".*")).pText()), stem);
  const String target = targetFolder();
  // The name must be free in both folders, since a file can be missing from one and still be
  // present in the other.
  auto isUsed = [&](const std::string& candidate) {
    return fileExists(reportFolder + fromStd(candidate)) || fileExists(target + fromStd(candidate));
  };
  return nextClaimFileName(stem, toStd(settings.siteNo), highest, isUsed, name);
}

// Opens both copies, writes the journal row and then the header. Returns 0 on failure, always with
// the doctor abandoned.
int ClaimBatchEngine::openBatchFile() {
  const std::string folderName = doctorFolderName(toStd(doctor.getString(DoctorField::kGroup)),
                                                  toStd(doctor.getString(DoctorField::kProvider)));
  // Group and provider become part of paths, so the names built from them are tested first:
  // chooseFileName already creates the folder.
  if (!isPlainFileName(folderName) || !isPlainFileName("HA" + folderName + ".001")) {
    isDoctorAbandoned = 1;
    host.callAttention();
    host.showMessage(text(ministrytext::kBadDoctorName) + doctorLabel(), text(ministrytext::kNoFileNameTitle),
                     kButtonOk, kIconStop);
    return 0;
  }
  ClaimFileName name;
  if (!chooseFileName(name)) {
    isDoctorAbandoned = 1;
    host.callAttention();
    host.showMessage(text(ministrytext::kNoFileName) + doctorLabel(), text(ministrytext::kNoFileNameTitle), kButtonOk,
                     kIconStop);
    return 0;
  }
  closeChannels();
  const String target = targetFolder();
  reportCopy = std::make_unique<Channel>();
  targetCopy = std::make_unique<Channel>();
  reportCopy->path = pathOf("REP", fromStd(name.name));
  // The target copy is written under a temporary name, and closeBatchFile gives it the final one.
  targetCopy->path = target + fromStd(temporaryCopyName(name.name));
  finalTargetPath = target + fromStd(name.name);
  // The stamp is kept with the file, as currentStamp moves on with the next kind while pass two
  // still has to match this one.
  openFile = WrittenFile{fromStd(name.name), currentStamp, {}, {}};
  batch = std::make_unique<ClaimBatch>(settings.maxBatchClaims);
  claimStreamOpen = 1;
  String empty;
  for (Channel* c : {reportCopy.get(), targetCopy.get()}) {
    c->comm.open(1, c->path, 512, compressNone);
    CallBack error = c == reportCopy.get() ? CallBack(&ClaimBatchEngine::onReportError, this, evCommError)
                                           : CallBack(&ClaimBatchEngine::onCopyError, this, evCommError);
    c->comm.insertCallBack(error);
    if (c == reportCopy.get()) {
      // Only the report copy has a write completion, so one write to both copies drives one step
      // and not two.
      CallBack information(&ClaimBatchEngine::onReportInformation, this, evCommInformation);
      CallBack written(&ClaimBatchEngine::onReportWritten, this, evCommWrite);
      c->comm.insertCallBack(information);
      c->comm.insertCallBack(written);
    }
    if (!c->comm.device(Comm::fileDevice, 0, 0, 0, 0, 0, 0, empty, empty, empty, empty, 0, 0, empty)) {
      // An error callback may already have noted the reason while the device was being opened;
      // that message is kept.
      if (!isErrorPending) pendingError = streamError(c);
      // Cleared because the failure is handled here; left set, it would fail the run again at the
      // next step.
      isErrorPending = 0;
      failRun(pendingError);
      return 0;
    }
    c->comm.writeAtOnce = 1;
  }
  moneyRow = Record();
  namespace mc = col::money;
  moneyRow.setString(doctor.getString(DoctorField::kKey), mc::kDoctor);
  // The description has no counts yet; closeBatchFile fills them in when the file is complete.
  moneyRow.setString(text(ministrytext::kBatchOpen) + text(ministrytext::kBatchClose), mc::kDescr);
  moneyRow.setString(openFile.name, mc::kFilename);
  moneyRow.setLong(today(), mc::kDate);
  moneyRow.setString(String("A"), mc::kKind);
  moneyRow.setString(currentStamp, mc::kStamp);
  moneyRow.setLong(1, mc::kRowtype);
  moneyRow.setLong(currentStamp == stamps[1] ? 1 : 0, mc::kCorrected);
  String noKey;
  // The row that write returns is kept, so that closeBatchFile writes the same journal row again.
  moneyRow = moneyView.write(moneyRow, noKey);
  if (moneyView.writeCode() != vcOk) {
    failRun(text(ministrytext::kJournalNotWritten));
    return 0;
  }
  const std::string operatorNo = batchOperatorNumber(toStd(doctor.getString(DoctorField::kOperatorNo)),
                                                     isDisketteBilling(doctor), toStd(settings.defaultOperatorNo));
  // The header goes out only after the journal row was written; if that fails, the target copy is
  // removed before it holds any data.
  writeToChannels(batch->header(doctorFields(), ansiDate(today()), name.sequence, operatorNo));
  return 1;
}

// Finishes the open file: trailer, close, size check, final name, journal counts. It does nothing
// without an open file or outside pass one, so callers need not test first.
void ClaimBatchEngine::closeBatchFile() {
  if (!claimStreamOpen || !passOneActive) return;
  // Taken first, for the journal row and the diskette message below.
  const BatchCounts counts = batch->counts();
  writeToChannels(batch->trailer() + kEndOfFile);
  // Paths and byte counts are copied out because closeChannels gives both channels away.
  const String reportPath = reportCopy->path;
  const String tempPath = targetCopy->path;
  const long long reportBytes = reportCopy->bytes;
  const long long tempBytes = targetCopy->bytes;
  closeChannels();
  // The sizes are compared after the close, when nothing is left to be written. Either copy being
  // short fails the file.
  if (fileSize(reportPath) != reportBytes || fileSize(tempPath) != tempBytes) {
    failCopy(tempPath, text(ministrytext::kFileIncomplete) + openFile.name);
    return;
  }
  // The final name appears only now, complete: the transmission never
  // takes a file that is still being written.
  if (!MoveFileA(tempPath.pText(), finalTargetPath.pText())) {
    failCopy(tempPath, text(ministrytext::kFileIncomplete) + finalTargetPath);
    return;
  }
  // From here on pass two will mark the file's claims. This comes before the journal update, so a
  // failure there does not leave claims of a finished file unmarked.
  writtenFiles.push_back(openFile);
  openFile = WrittenFile();
  namespace mc = col::money;
  moneyRow.setString(text(ministrytext::kBatchOpen) + number(counts.claims) + text(ministrytext::kBatchSeparator) +
                         number(counts.records()) + text(ministrytext::kBatchClose),
                     mc::kDescr);
  String noKey;
  moneyView.write(moneyRow, noKey);
  if (moneyView.writeCode() != vcOk) {
    failRun(text(ministrytext::kJournalNotWritten));
    return;
  }
  if (options.isWriteDisk && isDisketteBilling(doctor)) {
    host.callAttention();
    host.showMessage(text(ministrytext::kClaimCount) + number(counts.claims) + text(ministrytext::kRecordCount) +
                         number(counts.records()),
                     text(ministrytext::kDisketteCountsTitle), kButtonOk, kIconInformation);
  }
}

// Closes both streams without a trailer or checks, and can be called when none is open. Afterwards
// reportCopy and targetCopy are empty.
void ClaimBatchEngine::closeChannels() {
  for (std::unique_ptr<Channel>* c : {&reportCopy, &targetCopy}) {
    if (*c) (*c)->comm.close();
  }
  claimStreamOpen = 0;
  retire();
}

// A closed stream still polls at idle time until it is destroyed, and this
// may run inside the report copy's own write completion: the channels are
// destroyed at the next step that is not one.
void ClaimBatchEngine::retire() {
  if (reportCopy) retired.push_back(std::move(reportCopy));
  if (targetCopy) retired.push_back(std::move(targetCopy));
  if (!isWriteCompletion) retired.clear();
}

// Fails the run while a file may be open. The temporary path is read first, since closeChannels
// clears claimStreamOpen and moves the channel away.
void ClaimBatchEngine::failRun(const String& message) {
  const String tempPath = claimStreamOpen && targetCopy ? targetCopy->path : String();
  closeChannels();
  failCopy(tempPath, message);
}

// Drops the target copy and stops the run. The file is not in writtenFiles, so its claims keep
// their status. The report copy stays in its folder, and chooseFileName still counts its name as
// used.
void ClaimBatchEngine::failCopy(const String& tempPath, const String& message) {
  if (tempPath.length()) {
    DeleteFileA(tempPath.pText());
    host.appendProgressLine(text(ministrytext::kFileRemoved) + openFile.name);
  }
  // Cleared after the progress line, which needs the file's name.
  openFile = WrittenFile();
  isDoctorAbandoned = 1;
  isRunStopped = 1;
  host.callAttention();
  host.showMessage(message, text(ministrytext::kErrorTitle), kButtonOk, kIconExclamation);
}

// A step's marks are one block of writes: when the server did not keep
// it, the step marks the same claims again, at most markTries times.
void ClaimBatchEngine::markDoctorClaims() {
  // The first step of a kind gathers the claims of its files into three lists of equal length, so
  // one index gives a claim's key, its number and the name of its file.
  if (phase == 0) {
    markKeys.clear();
    markNos.clear();
    markFiles.clear();
    for (const WrittenFile& f : writtenFiles) {
      // Only files of the kind in hand: the doctor's other kinds have their own stamps and their
      // turn in states 3, 5 and 7.
      if (!(f.stamp == currentStamp)) continue;
      markKeys.insert(markKeys.end(), f.claimKeys.begin(), f.claimKeys.end());
      markNos.insert(markNos.end(), f.claimNos.begin(), f.claimNos.end());
      markFiles.insert(markFiles.end(), f.claimKeys.size(), f.name);
    }
    markNext = 0;
    lostMarkBlocks = 0;
    phase = 1;
  }
  // Kept so that a lost block can be repeated from its first claim.
  const std::size_t first = markNext;
  WriteBlock block;
  block.begin();
  const int isSliceMarked = markSlice();
  if (!block.end()) {
    markNext = first;
    // With markTries at 3, two lost blocks in a row are tried again and the third stops the run. A
    // block that is kept sets the count back to 0.
    if (++lostMarkBlocks < settings.markTries) return;
    stopUnmarked(first);
    return;
  }
  lostMarkBlocks = 0;
  if (!isSliceMarked) {
    // markSlice has already moved past the claim it could not mark, hence the 1 taken off.
    stopUnmarked(markNext - 1);
    return;
  }
  // A kind without written files has an empty list, and 0 equals 0 moves it on at once.
  if (markNext == markKeys.size()) ++engineStep;
}

// 0 when a claim could not be marked (the one before markNext).
int ClaimBatchEngine::markSlice() {
  const DWORD started = Clock::tickCount();
  int marked = 0;
  while (markNext < markKeys.size()) {
    if (!markClaimBatched(markKeys[markNext++])) return 0;
    ++marked;
    // The same slice rule as for writing: stepClaims claims or sliceMs milliseconds, and one claim
    // a step when sliceMs is 0 or less.
    if (settings.sliceMs <= 0 || marked >= settings.stepClaims) return 1;
    if (static_cast<long>(Clock::tickCount() - started) >= settings.sliceMs) return 1;
  }
  return 1;
}

// Tells the user which claim and file the marking stopped at and ends the run. Claims marked in
// earlier steps stay marked.
void ClaimBatchEngine::stopUnmarked(std::size_t i) {
  isRunStopped = 1;
  isDoctorAbandoned = 1;
  host.callAttention();
  host.showMessage(text(ministrytext::kNotMarked) + markNos[i] + text(ministrytext::kNotMarkedIn) + markFiles[i] +
                       text(ministrytext::kNotMarkedEnd),
                   text(ministrytext::kErrorTitle), kButtonOk, kIconStop);
  // State 9 ends pass two, so the doctor's remaining kinds are not marked either.
  engineStep = 9;
}

// Writes the status and the batch stamp to one claim, trying up to markTries times; 0 when no try
// succeeded.
int ClaimBatchEngine::markClaimBatched(const String& claimKey) {
  for (int attempt = 0; attempt < settings.markTries; ++attempt) {
    // The write finds the claim by its key and refuses one that is gone.
    Record claim;
    claim.setString(claimKey, claimrec::kClaimKey);
    claim.setString(String("T"), claimrec::kStatus);
    claim.setString(currentStamp, claimrec::kBatchStamp);
    const std::int16_t broadcast = Qel::doRecordAction;
    // Switched off for this one write and then put back to what it was, whether or not the write
    // succeeded.
    Qel::doRecordAction = 0;
    String noKey;
    markView.write(claim, noKey);
    Qel::doRecordAction = broadcast;
    if (markView.writeCode() == vcOk) return 1;
  }
  return 0;
}

// Brings timer, idle step, streams and pass flags to rest. It runs after every doctor and not only
// at the end, so a caller that wants to go on must set isActive again.
void ClaimBatchEngine::stopBatchEngine() {
  armIdleSteps(0);
  killTimer();
  closeChannels();
  raStreamOpen = 0;
  passOneActive = 0;
  passTwoActive = 0;
  isActive = 0;
  host.engineStopped();
}

// Shows the messages that close the run and offers the reports. Held-back claims are reported
// first, even when nothing was batched.
void ClaimBatchEngine::finishBatchRun() {
  host.callAttention();
  if (claimsHeldBack) {
    host.showMessage(number(claimsHeldBack) + text(ministrytext::kHeldBackCount), text(ministrytext::kBatchComplete),
                     kButtonOk, kIconExclamation);
  }
  // With neither a claim written nor a remittance file found there is nothing to print, so no
  // report request is made.
  if (!isClaimWritten && !remittance.raFileFound) {
    host.showMessage(text(ministrytext::kNothingBatched), text(ministrytext::kBatchComplete), kButtonOk,
                     kIconInformation);
    return;
  }
  const std::int32_t reportRequest = host.newReportRequest();
  if (isManualReview) {
    host.showMessage(text(ministrytext::kManualReviewNotes), text(ministrytext::kBatchComplete), kButtonOk,
                     kIconInformation);
  }
  int isQueued = 0;
  // The question is put only when claims were written.
  if (isClaimWritten && askBatchComplete(text(ministrytext::kPrintBatchReport))) {
    host.queueRunReports(reportRequest, kBatchReports, reportParamTexts, reportParamFlags);
    isQueued = 1;
  }
  // Called whatever the answer above was, as it also shows the remittance messages. One request
  // number serves both groups of reports, and they are started together at the end.
  if (finishRemittance(reportRequest)) isQueued = 1;
  if (isQueued) host.armReports();
}

int ClaimBatchEngine::askBatchComplete(const String& question) {
  return host.showMessage(question, text(ministrytext::kBatchComplete), kButtonsYesNo, kIconQuestion) == kAnswerYes;
}

// What the remittance pass leaves to the end of the run: the lines it could
// not read, the claims of another program (their remittance goes on a
// diskette for the office that made them), files still waiting, and the
// reports that follow it. 1 when those reports were queued.
int ClaimBatchEngine::finishRemittance(std::int32_t reportRequest) {
  if (!remittance.raFileFound) return 0;
  if (remittance.rejectedLines) {
    host.showMessage(number(remittance.rejectedLines) + text(remittancetext::kRejectedLines),
                     text(ministrytext::kBatchComplete), kButtonOk, kIconExclamation);
  }
  if (remittance.repeatedFiles) {
    host.showMessage(number(remittance.repeatedFiles) + text(remittancetext::kRepeatedFiles),
                     text(ministrytext::kBatchComplete), kButtonOk, kIconExclamation);
  }
  if (remittance.oddAmounts) {
    host.showMessage(number(remittance.oddAmounts) + text(remittancetext::kOddAmounts),
                     text(ministrytext::kBatchComplete), kButtonOk, kIconExclamation);
  }
  // Each cut or unread file has its own note and is shown in a message of its own.
  for (const std::vector<String>* notes : {&remittance.cutFiles, &remittance.unreadFiles}) {
    for (const String& note : *notes) {
      host.showMessage(note, text(ministrytext::kBatchComplete), kButtonOk, kIconExclamation);
    }
  }
  if (remittance.raForeignClaims) {
    RaDiskette diskette(settings.dataDirectory.pText());
    diskette.writeRaDiskette(remittance.lastFolder(), remittance.lastFileName());
  }
  if (remittance.raMoreFiles) {
    host.showMessage(text(remittancetext::kMoreFiles), text(ministrytext::kBatchComplete), kButtonOk,
                     kIconInformation);
  }
  const String question = text(ministrytext::kPrintPrefix) + text(ministrytext::kPostRaReports) +
                          text(ministrytext::kPrintSuffix);
  // The messages and the diskette above do not depend on this answer, which concerns the reports
  // alone.
  if (!askBatchComplete(question)) return 0;
  // The reports after a remittance read the run's journal row.
  host.queueRunReports(reportRequest, kPostRaReports, {remittance.lastMoneyKey()}, {0});
  return 1;
}

// Joins the stream's own message, or a general one when it has none, with the path; empty when the
// channel is already gone.
String ClaimBatchEngine::streamError(Channel* c) {
  if (!c) return String();
  String message = c->comm.getErrorMessage();
  if (!message.length()) message = text(ministrytext::kFileIncomplete);
  return message + String(" ") + c->path;
}

// Only notes the error: the stream is still in its callback, so the closing is left to the next
// step. The timer is started because it is off while a file is open, and after an error a write
// completion may not come.
void ClaimBatchEngine::onReportError(Event&) {
  pendingError = streamError(reportCopy.get());
  isErrorPending = 1;
  if (!inStep) startTimer();
}

// As for the report copy: the error of either copy fails the file.
void ClaimBatchEngine::onCopyError(Event&) {
  pendingError = streamError(targetCopy.get());
  isErrorPending = 1;
  if (!inStep) startTimer();
}

void ClaimBatchEngine::onReportInformation(Event&) {
  // The channel may have been retired already, in which case there is nothing to show.
  if (reportCopy) host.appendProgressLine(reportCopy->comm.getErrorMessage());
}
