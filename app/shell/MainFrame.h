#pragma once

#include <cstdint>

#include "app/admin/SupportState.h"
#include "app/comms/InboxSweep.h"
#include "app/comms/ObecRequests.h"
#include "app/comms/TransmitScheduler.h"
#include "app/documents/CounterService.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/ReportQueue.h"
#include "app/documents/TableLocator.h"
#include "app/patients/CardReader.h"
#include "app/shell/DoctorLogOn.h"
#include "app/shell/DocumentOpeners.h"
#include "app/shell/FrameState.h"
#include "app/shell/MemoSigner.h"
#include "app/shell/PasswordGuard.h"
#include "app/shell/SiteSettings.h"
#include "app/shell/StartupSequence.h"
#include "framework/core/Frame.h"
#include "framework/core/Hash.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/core/Time.h"
#include "framework/core/Timer.h"
#include "framework/data/Vue.h"

// The program's MDI frame and its application window (Qel::pApplic): it owns
// the data paths, the frame's views and records, the timers and the engines
// that live as long as the program, dispatches the menu, runs the start-up
// steps at idle time and decides whether the program may close.
class MainFrame : public Frame, public DocumentFrame {
 public:
  explicit MainFrame(Attr& attributes);
  ~MainFrame() override;

  // The frame as the framework's application window; null before it exists.
  static MainFrame* instance();

  // Menu commands (MainFrameCommand.cpp).
  void command(Event& e) override;
  // Answers 1 when the frame handled the command.
  int dispatchCommand(int id);
  void mdiAllClosed(Event& e) override;
  void enableDocumentMenus(int enable, int viewCount);

  // Start-up work at idle time: one step of the start-up sequence.
  void idle(Event& e) override;

  // Paths (MainFramePaths.cpp): the switches and the four data paths.
  void parseCommandLine();
  String waveDirectory() override;
  String tablePath(int tableId, int fromActiveDocument) override;
  String nextNumber(int counter, int useDataSource, int startIfBlank) override;

  // What the documents ask of the frame. showView shows side-bar panel
  // panelType (made on first use; -1 the panel on show) with button item
  // checked (MainFrameSideBar.cpp).
  void showView(int panelType, int item) override;
  // The document items follow the active document, also one that shows no
  // side-bar panel (the laboratory requisition): enabled, the View items
  // left as the panel set them.
  void documentActivated() override;
  // The focus from the active document to the side bar's checked (or last
  // focused) button, where the arrows move between its buttons and Space
  // presses one; from the side bar back to the document.
  void switchSideBarFocus();
  void showStatusText(const String& text, int repaintNow) override;
  Record doctorRecord() override;
  Record setupRecord() override;
  // The patient's eligibility request before its record is written.
  Record eligibilityRequest(Record& record, int patientKeyField) override;
  int checkDoctorPassword(const String& doctorKey, int ask) override;
  // The lookup (F9) of the focused field of the active document.
  void lookUp(Event& e) override;
  // The documents' openers, the doctor's hours, the payment applier, the
  // report queue and the frame's small services (MainFrameServices.cpp).
  void openDocument(int typeId, Record& record, int first, int second, int reuse) override;
  Record doctorHoursRecord(const String& providerNumber, int reload) override;
  AccountChanges* accountChanges() override;
  ReportQueue& reportQueue() override;
  int isSupervisorAccepted() override;
  int isDoctorBox(Window* w) override;
  void askLogOn() override;
  void notImplemented() override;
  String labName() override;
  String dayAccessCode() override;
  void reloadSetup() override;
  void configureRas() override;
  void takeLaboratory(Record& chosen) override;

  // Help, calendar and date/time stamp (MainFrameHelp.cpp).
  void showHelp(int helpCommand, long data);
  void showCalendar() override;
  void dateTimeStamp();
  void showAbout();

  // The card reader's command 100: the card just read merged into the
  // patient (MainFrameCard.cpp).
  void mergeCardIntoPatient();

  // Options menu (MainFrameOptions.cpp): flips the flag of item id.
  void toggleOption(int id);

  // Periodic refresh (MainFrameRefresh.cpp).
  void refreshAllDocuments();
  void startRefreshTimer() override;
  void refreshTick(Event& e);

  // Guarded administrative commands (MainFrameAdmin.cpp).
  void indexAllCommand();
  void archiveStaleCommand();
  void prepareRaDiskCommand();
  void undoBatchRaCommand();
  void updateFeeCodesCommand();
  void upgradeDatabaseCommand();
  // Re-indexes every table group; 1 when it succeeded.
  int (*reindexTableGroups)(MainFrame& frame);
  int reindexAll() override;
  // 1 when the supervisor's password was accepted.
  int requireSupervisor() override;
  int checkSupervisorPassword(const String& stored, int force) override;
  void supervisorLogOff() override;
  int requireDoctorLogon() override;
  // Sets the last re-index date to today and writes the settings record.
  void noteReindexed();

  // Shutdown (MainFrameShutdown.cpp).
  int okClose() override;
  void offerWeeklyReindex();

  // The R.A.S. folder and the report dump (MainFrameReportDump.cpp).
  void makeRasDirectory();
  void purgeReportDump() override;
  int writeReportDump(Record& row) override;
  void openReportDumpVue();

  // Members, in their construction order.
  CardReader cardReader;
  Record currentTodo;
  String dataPath;
  String dataSourcePath;
  // The table locations with their per-table cache of the doctor's folder.
  TableLocator tables;
  // The support mode's state and what it asks of the frame.
  SupportState supportState;
  String labId;
  String dataDirectory;
  std::int16_t processorCursor = 0;
  Timer processorTimer;
  // The incoming-file processors of the communications station.
  InboxSweep inboxSweep{processorTimer, processorCursor};
  Record obecClearRecord;
  Record obecRequestRecord;
  Timer refreshTimer;
  Time refreshDeadline;
  ReportQueue reports;
  // The SETUP row (setupRecord) and the frame's settings views.
  SiteSettings settings;
  // The station's transmissions and the Transmit commands.
  TransmitScheduler transmit{settings.doctorVue, settings.transmitFlagVue, inboxSweep, frame::pRasSession};
  Vue claimPreOpenVue;
  Vue todoVue;
  Vue diagCodePreOpenVue;
  Vue feeCodePreOpenVue;
  Vue hospitalPreOpenVue;
  Vue insurerPreOpenVue;
  // The ODOMETER counters (odometerVue).
  CounterService counters;
  Vue patientPreOpenVue;
  Vue payXClaimPreOpenVue;
  Vue provincePreOpenVue;
  Vue referPreOpenVue;
  Vue reportDumpVue;
  Vue servicePreOpenVue;
  String waveFolder;
  // The start-up steps and the memo signing pass with their own state.
  StartupSequence startup;
  MemoSigner memoSigner;
  // The eligibility requests, their start-up passes and their state.
  ObecRequests obec;
  // The supervisor's guard, the logged-on doctor and the document openers.
  PasswordGuard guard;
  DoctorLogOn logOn;
  DocumentOpeners openers;

 private:
  void enableFrameMenus();
  // The tool bar, the side bar's panel table and the status bar.
  void makeBars();
  void wireServices();
  void noteUnencryptedServer();
  void openPreOpenView(int tableId);
  // The eligibility passes' done flags as the settings just loaded say.
  void takeObecFlags();
  void wireObecRequests();
  // Started the help viewer during this run.
  int helpStarted = 0;
};

// Builds the frame's attributes and constructs the one MainFrame; the
// framework keeps it as its application window.
void createMainFrame();
