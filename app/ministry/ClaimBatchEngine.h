#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ministry/RemittanceRun.h"
#include "app/ministry/formats/ClaimBatch.h"
#include "app/ministry/formats/ClaimFileName.h"
#include "framework/core/Event.h"
#include "framework/core/Object.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"
#include "framework/data/Vue.h"
#include "framework/services/Comm.h"

// What the batch engine asks of the window it runs in: its progress log,
// message boxes, the attention call, and the window's controls and its
// closing at the end of a run.
class BatchEngineHost {
 public:
  virtual ~BatchEngineHost() = default;
  virtual void appendProgressLine(const String& line) = 0;
  // A message box (Message button bits and icon kind); answers the button.
  virtual int showMessage(const String& text, const String& title, int buttons, int icon) = 0;
  virtual void callAttention() = 0;
  // The run stopped between doctors or ended: the run buttons come back.
  virtual void engineStopped() = 0;
  // The run's last state: the window closes (by a posted close: the
  // engine is inside its own timer's tick).
  virtual void endOfRun() = 0;
  // The reports at the end of a run, all under one request of the report
  // queue: those of a document number with the batch stamps as parameter
  // sets (none: the window's own parameters), released together by
  // armReports. A host without a report queue queues nothing.
  virtual std::int32_t newReportRequest() { return 0; }
  virtual void queueRunReports(std::int32_t, int, const std::vector<String>&, const std::vector<int>&) {}
  virtual void armReports() {}
};

// What the user chose in the window for a run.
struct BatchOptions {
  int isBillClaims = 0;
  int isCompletedCorrected = 0;
  int isRebill = 0;
  // Day numbers; both ends are included.
  long rebillFrom = 0;
  long rebillTo = 0;
  int isProcessRa = 0;
  int isWriteDisk = 0;
  String driveLetter;
};

// The installation's settings and the places a run writes to.
struct BatchSettings {
  // The data directory, ending in a backslash: the claim files, the
  // exchange's folders and the batch reports go there.
  String dataDirectory;
  // The folder the tables are opened from; empty: where the frame keeps them.
  String tableFolder;
  String siteNo;
  String defaultOperatorNo = "000000";
  int maxBatchClaims = kvo::ministry::kDefaultBatchClaims;
  kvo::ministry::ClaimLimits limits;
  // A step works through claims for up to this many milliseconds (0: one
  // claim per step) and never more than stepClaims of them.
  int sliceMs = 0;
  int stepClaims = 200;
  // Tries at marking one claim batched before the run stops.
  int markTries = 3;
  int timerMs = 100;

  // The settings of KVO.INI's [Ministry] section, with their defaults.
  static BatchSettings fromIni();
};

// The timer-driven engine that writes the Ministry claim files of the
// chosen doctors and marks their claims batched. For each doctor, pass one
// writes a file per kind of claim (completed, corrected, rebilled) and
// remembers the claims each complete file holds; pass two marks exactly
// those. A step is short: at most one slice of claims, one file opened or
// one file closed. While a file is open the report copy's write completions
// drive the steps, otherwise the engine's own timer.
class ClaimBatchEngine : public Object {
 public:
  // The records of the doctors to bill, in the layout of the window's
  // doctor grid.
  struct DoctorField {
    static constexpr int kKey = 0;
    static constexpr int kSurname = 1;
    static constexpr int kFirstName = 2;
    static constexpr int kProvider = 4;
    static constexpr int kGroup = 5;
    static constexpr int kSpecialty = 6;
    static constexpr int kAlias = 7;
    static constexpr int kNoRas = 11;
    static constexpr int kOfficeCode = 13;
    static constexpr int kPayee = 15;
    static constexpr int kOperatorNo = 27;
    static constexpr int kLocation = 28;
  };
  enum { kStateFinish = 15, kStateClose = 99 };

  explicit ClaimBatchEngine(BatchEngineHost& host);
  ~ClaimBatchEngine() override;
  ClaimBatchEngine(const ClaimBatchEngine&) = delete;
  ClaimBatchEngine& operator=(const ClaimBatchEngine&) = delete;

  // Opens the engine's views on the data directory's tables.
  void makeViews();
  // Starts a run: state 0 and the timer.
  void start(const std::vector<Record>& doctors, const BatchOptions& options, const BatchSettings& settings);
  // One step of the state machine (the timer's tick and the report copy's
  // write completion).
  void runBatchStep(Event& e);
  // Stops the timer, closes the channels and clears the run flags.
  void stopBatchEngine();

  int isRunning() const { return isActive; }
  // A file is open, or claims are being written or marked.
  int isWriting() const { return claimStreamOpen || passOneActive || passTwoActive; }
  // 1 when the doctor bills by diskette (DOCTOR.NORAS set).
  static int isDisketteBilling(Record& doctor);

  int engineStep = 0;
  int phase = 0;
  int raStreamOpen = 0;
  int claimStreamOpen = 0;
  int passOneActive = 0;
  int passTwoActive = 0;
  // The batch stamps that received claims in the run, and beside each
  // whether it is the corrected claims' stamp.
  std::vector<String> reportParamTexts;
  std::vector<int> reportParamFlags;
  // The current batch stamp.
  String reportKey;
  int claimsHeldBack = 0;

 private:
  // A claim file written in pass one: its name, its stamp and the claims
  // it holds, which pass two marks.
  struct WrittenFile {
    String name;
    String stamp;
    std::vector<String> claimKeys;
    std::vector<String> claimNos;
  };
  struct Channel;

  void onReportWritten(Event& e);
  // Steps from the idle loop while a run has no file open.
  void armIdleSteps(int isOn);
  void idleStep(Event& e);
  int isSkippingKinds() const;
  void retire();
  void startTimer();
  void killTimer();
  int nextDoctor();
  void beginKind(int kindId, int lineId, const String& stamp);
  void writeDoctorBatch();
  void selectFirstClaim();
  void stepClaim();
  void skipUnqualifiedClaims();
  int isQualified(Record& claim);
  // Writes the claim at the cursor when it qualifies; 1 when it went into
  // the file, 0 when not, -1 when the file could not be opened.
  int writeClaimRecords();
  void loadItems(Record& claim, std::vector<kvo::ministry::ItemFields>& items);
  int openBatchFile();
  void closeBatchFile();
  void closeChannels();
  int chooseFileName(kvo::ministry::ClaimFileName& name);
  String targetFolder();
  void writeToChannels(const std::string& bytes);
  void markDoctorClaims();
  int markSlice();
  void stopUnmarked(std::size_t i);
  int markClaimBatched(const String& claimKey);
  // Stops the run after a failed file: the partial outbox or diskette
  // copy is removed and the message shown.
  void failRun(const String& text);
  void failCopy(const String& tempPath, const String& text);
  // The stream's own text and the file it writes.
  String streamError(Channel* c);
  void holdBack(Record& claim, int reasonId);
  // The held-back claim's row of the report scratch table, under the
  // run's stamp, so that the batch report lists it with its reason.
  void listHeldBack(Record& claim, const String& reason);
  void finishBatchRun();
  void stepRemittance();
  int finishRemittance(std::int32_t reportRequest);
  // A Yes/No question of the end of a run; 1 for Yes.
  int askBatchComplete(const String& question);
  void onReportError(Event& e);
  void onCopyError(Event& e);
  void onReportInformation(Event& e);
  kvo::ministry::DoctorFields doctorFields();
  kvo::ministry::ClaimFields claimFields(Record& claim);
  String doctorLabel();
  String pathOf(const char* folder, const String& name);

  BatchEngineHost& host;
  // The remittance pass of the run (its own views, flags and counts).
  RemittanceRun remittance{host};
  BatchOptions options;
  BatchSettings settings;
  Timer batchTimer;
  std::vector<Record> doctorsToProcess;
  Record doctor;
  int isDoctorLoaded = 0;
  int isActive = 0;
  int inStep = 0;

  Vue claimView;
  Vue serviceView;
  Vue moneyView;
  Vue markView;
  Vue heldBackView;
  int isViewsMade = 0;

  // The kind being batched: its status letter and stamp.
  char kindStatus = 'C';
  String stamps[3];
  String currentStamp;
  Record cursor;
  int isCursorAtEnd = 1;

  std::vector<std::unique_ptr<Channel>> retired;
  int isWriteCompletion = 0;
  CallBack* pIdleStep = nullptr;
  std::unique_ptr<Channel> reportCopy;
  std::unique_ptr<Channel> targetCopy;
  std::unique_ptr<kvo::ministry::ClaimBatch> batch;
  Record moneyRow;
  WrittenFile openFile;
  std::vector<WrittenFile> writtenFiles;
  String finalTargetPath;

  // Pass two: the claims of the current kind still to mark.
  std::vector<String> markKeys;
  std::vector<String> markNos;
  std::vector<String> markFiles;
  std::size_t markNext = 0;
  // Blocks of marks in a row the server did not keep.
  int lostMarkBlocks = 0;

  int isClaimWritten = 0;
  int isManualReview = 0;
  // The doctor's remaining kinds are skipped (no free file name, or a
  // failed file); the run ends after the doctor's pass two.
  int isDoctorAbandoned = 0;
  int isRunStopped = 0;
  String pendingError;
  int isErrorPending = 0;
};
