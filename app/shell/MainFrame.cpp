/*
 * Builds the program's main window and ties its service members together. Construction fills the
 * services' function slots, loads settings from the command line and the window's resources, makes
 * the bars and starts the refresh timer. The longer start-up work waits for idle events, which run
 * it step by step through the slots filled here. Beyond the references passed at construction, the
 * services reach the frame and one another through those slots. The constructor and one start-up
 * step create objects held in frame:: pointers, and the destructor deletes them. The remaining
 * methods mostly forward a document's request to the service that answers it.
 */
#include "app/shell/MainFrame.h"

#include <windows.h>

#include "app/accounts/PaymentApplier.h"
#include "app/claims/ClaimLog.h"
#include "app/admin/DatabaseUpgrade.h"
#include "app/comms/RasSession.h"
#include "app/comms/RasSettings.h"
#include "app/documents/CommandIds.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/TableIndexing.h"
#include "app/reference/LookUpFrameHost.h"
#include "app/shell/FrameState.h"
#include "framework/core/Menu.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"

namespace {

// The icon, menu and accelerator table can share the number 1 because Windows tells resources
// apart by type as well as by number.
constexpr int kFrameIcon = 1;
constexpr int kFrameMenu = 1;
constexpr int kFrameAccelerators = 1;
// The system's default place and size, in the 16-bit rectangle.
constexpr int kDefaultPosition = -32768;

// The default for the reindexTableGroups pointer. The frame parameter is there to fit the
// pointer's signature and is not used.
int reindexEveryGroup(MainFrame&) { return tableindexing::indexTableGroups(1); }

// The base constructor takes its callback by reference before any member of MainFrame exists, so
// the empty one lives in a function static, built on first use.
CallBack& noCallBack() {
  static CallBack none;
  return none;
}

}  // namespace

// C++ builds members in the order the class declares them, not in the order of this list. The
// class must therefore keep tables before settings, both before guard, and guard and logOn before
// openers; otherwise a service is handed a reference to an object not yet built.
MainFrame::MainFrame(Attr& attributes)
    : Frame(attributes, noCallBack()),
      reindexTableGroups(reindexEveryGroup),
      settings(tables),
      counters(tables),
      memoSigner(settings),
      guard(settings, tables),
      logOn(tables, settings, guard),
      openers(logOn, guard, settings, tables) {
  // Comes first so that the function slots are filled before a later step can cause a service to
  // call one.
  wireServices();
  parseCommandLine();
  Rect place(3, 3, 640, 480);
  moveWindow(place);
  setIcon(kFrameIcon);
  Menu menu(kFrameMenu);
  setMenu(menu, 1);
  Qel::loadAccelerators(kFrameAccelerators);
  makeBars();
  // The applier's callback captures this frame, so the destructor deletes the applier in its body,
  // while the frame's members still exist.
  frame::pPaymentApplier = new PaymentApplier;
  frame::pPaymentApplier->refreshAllDocuments = [this] { refreshAllDocuments(); };
  frame::pClaimLog = new ClaimLog;
  // Works on the menu that getMenu returns, so it has to follow setMenu.
  enableFrameMenus();
  Qel::editDoctor = 0;
  // The callback is set before the timer starts, so that the first tick already has somewhere to
  // go.
  refreshTimer.callBack = CallBack(&MainFrame::refreshTick, this, evDefault);
  startRefreshTimer();
}

// Runs before the members are destroyed. Each deleted pointer is also set to null, because code
// elsewhere tests these shared pointers before using them. The bars, the status form and the
// current panel are only forgotten here, not deleted.
MainFrame::~MainFrame() {
  // Needs the status bar pointer to reach the owner, so it must stay ahead of the lines that clear
  // it.
  if (frame::pStatusBar) removeCallBack(frame::pStatusBar->getpOwner(), evDoHelp);
  delete frame::pRasSession;
  frame::pRasSession = nullptr;
  delete frame::pPaymentApplier;
  frame::pPaymentApplier = nullptr;
  delete frame::pDatabaseUpgrade;
  frame::pDatabaseUpgrade = nullptr;
  delete frame::pClaimLog;
  frame::pClaimLog = nullptr;
  delete frame::pSideBarPanels;
  frame::pSideBarPanels = nullptr;
  frame::pToolBar = nullptr;
  frame::pStatusBar = nullptr;
  frame::pStatusForm = nullptr;
  frame::pCurrentPanel = nullptr;
}

// The cast yields null when there is no application window yet or when it is of another class, so
// callers have to test the result.
MainFrame* MainFrame::instance() { return dynamic_cast<MainFrame*>(*Qel::pApplic()); }

// The resource greys the items whose documents or platform may be missing;
// the frame opens those it has.
void MainFrame::enableFrameMenus() {
  Menu menu = getMenu();
  menu.setEnable(cmd::kTransmitClear, Qel::isNT ? 1 : 0);
  for (int id : {cmd::kListLaboratory, cmd::kAddLaboratory, cmd::kListMail, cmd::kAddMail}) menu.setEnable(id, 1);
}

void MainFrame::idle(Event& e) { startup.idle(e, *this); }

// The start-up steps of the frame's services, and what they ask of the frame.
void MainFrame::wireServices() {
  startup.loadSetup = [this] {
    // The eligibility flags are copied only after the settings row has loaded. A failed load
    // answers 0 and leaves the flags as they were.
    if (!settings.loadSetup()) return 0;
    takeObecFlags();
    return 1;
  };
  startup.unguardedNotice = [this] { return guard.noticeUnguarded(); };
  // Another session's mark, as left in the settings; no question at start-up.
  startup.isTransferRunning = rassettings::readRunning;
  startup.signMemos = [this] { return memoSigner.signMemos(); };
  // frame::pStatusForm is read when the step runs, not when the slot is filled: wiring happens
  // before makeBars.
  startup.initRasScheduling = [this] { return transmit.initRasScheduling(frame::pStatusForm); };
  transmit.enableMenu = [this](int id, int enable) {
    Menu menu = getMenu();
    menu.setEnable(id, enable);
  };
  transmit.setCaption = [this](const String& caption) { setWindowText(caption.pText()); };
  transmit.makeRasDirectory = [this] { makeRasDirectory(); };
  transmit.dataPath = [this] { return dataPath; };
  // The extension is added here because tablePath's result is used without it; the pre-open views
  // take the same kind of path as it stands.
  transmit.serviceFile = [this] { return tablePath(tbl::kService, 0) + String(".DBF"); };
  startup.preOpenTable = [this](int tableId) { openPreOpenView(tableId); };
  // Answers 1 whether or not it starts anything, and does nothing on a station that is not the
  // communications station. The upgrade object is made on first use and kept, so running the step
  // again restarts the same object.
  startup.startDatabaseUpgrade = [this] {
    if (!startup.isCommStation()) return 1;
    if (!frame::pDatabaseUpgrade) frame::pDatabaseUpgrade = new DatabaseUpgrade;
    frame::pDatabaseUpgrade->start(dataDirectory);
    return 1;
  };
  memoSigner.showStatus = [this](const String& text) { showStatusText(text, 1); };
  wireObecRequests();
  memoSigner.isCommStation = [this] { return startup.isCommStation(); };
  // With no upgrade object the answer is 0. With one, every state except 8 counts as running:
  // state 3 gives 1, state 8 gives 0.
  memoSigner.isUpgradeRunning = [] { return frame::pDatabaseUpgrade && frame::pDatabaseUpgrade->state != 8 ? 1 : 0; };
  // The guard works on the shared flag itself through this pointer, so the flag and the guard
  // cannot disagree.
  guard.pSupervisorAccepted = &frame::supervisorAccepted;
  supportState.dayAccessCode = [this] { return dayAccessCode(); };
  supportState.resignAllMemos = [this] { memoSigner.resignAllMemos(); };
  supportState.waitBeforeQuestion = [this] { guard.waitBeforeQuestion(); };
  // Wrong answers in support mode go to the guard's own counter, so both places add to one total.
  supportState.countWrongAnswer = [this] { ++guard.wrongAnswers; };
  // The name box may not exist, in which case the log-on gets an empty text. showDoctor tests each
  // box for the same reason.
  logOn.nameBoxText = [] { return frame::pDoctorNameBox ? frame::pDoctorNameBox->getWindowText() : String(); };
  logOn.showDoctor = [](const String& name, const String& alias, const String& group) {
    if (frame::pDoctorNameBox) frame::pDoctorNameBox->setWindowText(name.pText());
    if (frame::pDoctorAliasBox) frame::pDoctorAliasBox->setWindowText(alias.pText());
    if (frame::pDoctorGroupBox) frame::pDoctorGroupBox->setWindowText(group.pText());
  };
  logOn.openMailList = [this] {
    Record none;
    openers.open(doc::kMailList, none);
  };
  logOn.tellDocuments = [] { DocumentOpeners::tellDoctorChanged(); };
  settings.openCardReader = [this](Record& setup) { cardReader.openCardReaderPort(setup); };
  logOn.pickDoctor = [](Record& chosen, const String& searchText) {
    return runPickList(PickListKind::kDoctor, chosen, searchText);
  };
  openers.pickLaboratory = [](Record& chosen) { return runPickList(PickListKind::kLab, chosen, String()); };
  // With no active document window the answer is an empty record, not a failure.
  tables.activeRecord = [] {
    Window* active = Qel::pMdiActive();
    return active ? active->getRecord() : Record();
  };
}

// Keeps the table open for the whole run through its pre-open view.
void MainFrame::openPreOpenView(int tableId) {
  // The views are members of the frame, which is what lets them stay open for the whole run. A
  // table id with no view here returns before a path is built.
  Vue* view = nullptr;
  switch (tableId) {
    case tbl::kPatient: view = &patientPreOpenVue; break;
    case tbl::kClaim: view = &claimPreOpenVue; break;
    case tbl::kService: view = &servicePreOpenVue; break;
    case tbl::kRefer: view = &referPreOpenVue; break;
    case tbl::kHospital: view = &hospitalPreOpenVue; break;
    case tbl::kFeecode: view = &feeCodePreOpenVue; break;
    case tbl::kDiagcode: view = &diagCodePreOpenVue; break;
    case tbl::kProvince: view = &provincePreOpenVue; break;
    case tbl::kInsuranc: view = &insurerPreOpenVue; break;
    case tbl::kPayxclai: view = &payXClaimPreOpenVue; break;
    default: return;
  }
  List paths(1);
  paths.insert(new String(tablePath(tableId, 0)));
  view->setDataBases(paths);
}

Record MainFrame::doctorRecord() { return logOn.doctorRecord; }

Record MainFrame::setupRecord() { return settings.setupRecord; }

// The two arguments change places on the way to writeObecRequest, which takes the key field first.
Record MainFrame::eligibilityRequest(Record& record, int patientKeyField) {
  return obec.writeObecRequest(patientKeyField, record, 0, 0);
}

// Copies from the settings to the request service only. Changes in the other direction go through
// the writeSetupFlag slot, so this must be called again after the settings are reloaded if the
// copies are to match.
void MainFrame::takeObecFlags() {
  obec.isObecInited = settings.obecRequestsDone;
  obec.isObecCleared = settings.obecStatusesCleared;
}

void MainFrame::wireObecRequests() {
  obec.dataDirectory = [this] { return std::string(dataDirectory.pText()); };
  obec.isObecOn = [this] { return settings.isObecOn(); };
  obec.nextNumber = [this](int counter, int useDataSource, int startIfBlank) {
    return nextNumber(counter, useDataSource, startIfBlank);
  };
  // isCommStation is itself a replaceable slot, so it is tested for being filled before it is
  // called; an empty one counts as 0.
  obec.isCommStation = [this] { return startup.isCommStation && startup.isCommStation() ? 1 : 0; };
  obec.isUpgradeRunning = [] { return frame::pDatabaseUpgrade && frame::pDatabaseUpgrade->state != 8 ? 1 : 0; };
  // The number of appointment days comes from the transmission frequency setting, not from a
  // setting of its own.
  obec.appointmentDays = rassettings::readRasFrequency;
  // Lets the transmission scheduler start eligibility requests without knowing the service that
  // makes them.
  transmit.requestObecForAppointments = [this] { obec.requestObecForAppointments(); };
  obec.showStatus = [this](const String& text) { showStatusText(text, 1); };
  obec.writeSetupFlag = [this](int field, long value) { settings.writeFlag(field, value); };
  startup.clearObecStatuses = [this] { return obec.clearObecStatuses(); };
  startup.initObecRequests = [this] { return obec.initObecRequests(); };
  supportState.recheckAllObec = [this] { obec.recheckAllObec(); };
}

int MainFrame::checkDoctorPassword(const String& doctorKey, int ask) { return logOn.checkDoctorPassword(doctorKey, ask); }

void MainFrame::configureRas() { transmit.configureRas(); }

String MainFrame::waveDirectory() { return waveFolder; }

String MainFrame::tablePath(int tableId, int fromActiveDocument) { return tables.tablePath(tableId, fromActiveDocument); }

String MainFrame::nextNumber(int counter, int useDataSource, int startIfBlank) {
  return counters.nextNumber(counter, useDataSource, startIfBlank);
}

// The system's default place only serves for creation, since the constructor then moves the window
// to its own rectangle. The pointer is not kept here; instance() finds the frame again through the
// framework.
void createMainFrame() {
  Attr attributes(nullptr, Rect(kDefaultPosition, 0, kDefaultPosition, 0), String());
  new MainFrame(attributes);
}
