/*
 * Turns command ids into actions and keeps the menu in step with the open documents. An id arrives
 * in command, and dispatchCommand first takes the View items and then searches the table for a
 * handler. An id found in neither goes on to the base class. Handlers receive the frame as their
 * argument and reach its services through its public members. Enabling depends on a shared flag
 * that remembers the last state of the document items.
 */
#include <iterator>

#include "app/admin/MailMerge.h"
#include "app/admin/SupportMode.h"
#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/FrameMessage.h"
#include "app/patients/PatientInfoDoc.h"
#include "app/reference/ContextReports.h"
#include "app/reference/LookUpDispatcher.h"
#include "app/reference/LookUpFrameHost.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"

namespace {

using Handler = void (*)(MainFrame&);

// The handler is a plain function pointer, so a lambda in the table cannot capture anything.
struct Command {
  int id;
  Handler handler;
};

void notImplemented(MainFrame&) { frame::notImplemented(); }

// The document of the type, opened through the frame's opener with the
// numbers the menu gives and an empty record.
template <int typeId, int first = 0, int second = 0, int reuse = 0>
void openDocument(MainFrame& f) {
  // The numbers are template arguments because a table entry carries only an id and a function.
  // kAddPatient, for example, becomes open(kPatientInfo, none, 1, -1, 1), while kListPatient
  // leaves all three at 0.
  Record none;
  f.openers.open(typeId, none, first, second, reuse);
}

// The Print command: the reports of the active document.
void printContextReports(MainFrame&) {
  List none(1);
  contextReports(frameLookUpHost(), 0, 1, 0, none, {}, {});
}

// The patient of the active document, with its doctor and referring
// doctor, into the mail-merge list.
void mailMerge(MainFrame& f) {
  // carryPatient fills the record and answers whether it found a patient. Without one, the merge
  // gets an empty patient key and still runs.
  Record carried;
  const String patient = f.openers.carryPatient(carried) ? carried.getString(DocumentOpeners::kPatientField) : String();
  MailMerge merge(activeDocument(), patient, f.doctorRecord(), f.dataDirectory);
  merge.run();
}

// The frame's commands. Commands whose documents or engines are still to
// come say so.
const Command kCommands[] = {
    {cmd::kLogOn, [](MainFrame& f) { f.logOn.logOn(); }},
    {cmd::kCalendar, [](MainFrame& f) { f.showCalendar(); }},
    {cmd::kLookUp, [](MainFrame&) { runLookUp(frameLookUpHost()); }},
    {cmd::kMohBatch, openDocument<doc::kMohProcessing>},
    {cmd::kPrint, printContextReports},
    {cmd::kMailMerge, mailMerge},
    {cmd::kRefresh, [](MainFrame& f) { f.refreshAllDocuments(); }},
    {cmd::kCardReader, [](MainFrame& f) { f.cardReader.promptCardSwipe(); }},
    {cmd::kDateTimeStamp, [](MainFrame& f) { f.dateTimeStamp(); }},
    {cmd::kToolBar, [](MainFrame& f) { f.toggleOption(cmd::kToolBar); }},
    {cmd::kStatusBar, [](MainFrame& f) { f.toggleOption(cmd::kStatusBar); }},
    {cmd::kSideBar, [](MainFrame& f) { f.toggleOption(cmd::kSideBar); }},
    {cmd::kEditButtons, [](MainFrame& f) { f.toggleOption(cmd::kEditButtons); }},
    {cmd::kFileButtons, [](MainFrame& f) { f.toggleOption(cmd::kFileButtons); }},
    {cmd::kSideBarFocus, [](MainFrame& f) { f.switchSideBarFocus(); }},
    {cmd::kHelpContents, [](MainFrame& f) { f.showHelp(HELP_CONTENTS, 0); }},
    {cmd::kHelpSearch, [](MainFrame& f) { f.showHelp(HELP_PARTIALKEY, 0); }},
    {cmd::kHelpOnHelp, [](MainFrame& f) { f.showHelp(HELP_HELPONHELP, 0); }},
    {cmd::kAbout, [](MainFrame& f) { f.showAbout(); }},
    {cmd::kContextHelp, [](MainFrame& f) { f.showHelp(HELP_CONTEXT, 0); }},
    {cmd::kCardRead, [](MainFrame& f) { f.mergeCardIntoPatient(); }},
    {cmd::kListCpp, notImplemented},
    {cmd::kListPatient, openDocument<doc::kPatientList>},
    {cmd::kListBilling, openDocument<doc::kClaimList>},
    {cmd::kListLaboratory, openDocument<doc::kLabRequisitionList>},
    {cmd::kListPharmacy, notImplemented},
    {cmd::kListEncounter, openDocument<doc::kCompletedEncounters>},
    {cmd::kListSchedule, openDocument<doc::kMonthSchedule>},
    {cmd::kListMail, openDocument<doc::kMailList>},
    {cmd::kListFinancial, openDocument<doc::kMohBatches>},
    {cmd::kListPayment, openDocument<doc::kPaymentList>},
    {cmd::kListReportQuery, openDocument<doc::kReportQuery>},
    {cmd::kListSetup, openDocument<doc::kSetup>},
    {cmd::kArchiveStaleClaims, [](MainFrame& f) { f.archiveStaleCommand(); }},
    {cmd::kUpdateFeeCodes, [](MainFrame& f) { f.updateFeeCodesCommand(); }},
    {cmd::kUndoBatchRa, [](MainFrame& f) { f.undoBatchRaCommand(); }},
    {cmd::kPrepareRaDisk, [](MainFrame& f) { f.prepareRaDiskCommand(); }},
    {cmd::kSupport,
     [](MainFrame& f) {
       // The support state holds its own copy of the data directory, renewed before each use so
       // that it matches the frame's.
       f.supportState.dataDirectory = f.dataDirectory;
       supportMode(f.supportState);
     }},
    {cmd::kIndexAll, [](MainFrame& f) { f.indexAllCommand(); }},
    {cmd::kAddPatient, openDocument<doc::kPatientInfo, 1, -1, 1>},
    {cmd::kAddBilling, openDocument<doc::kClaim, 1, -1>},
    {cmd::kAddLaboratory, openDocument<doc::kLabRequisition, 1, -1>},
    {cmd::kAddPharmacy, notImplemented},
    {cmd::kAddEncounter, openDocument<doc::kEncounter, 1, -1>},
    {cmd::kAddSchedule, openDocument<doc::kAppointment, 1>},
    {cmd::kAddMail, openDocument<doc::kMail>},
    {cmd::kAddPayment, openDocument<doc::kCashReceipt, 3>},
    {cmd::kTransmitStart, [](MainFrame& f) { f.transmit.forceTransmission(); }},
    {cmd::kTransmitStop, [](MainFrame& f) { f.transmit.stopRas(); }},
    {cmd::kTransmitClear, [](MainFrame&) { TransmitScheduler::setRasRunning(0); }},
    {cmd::kUpgradeDownload, [](MainFrame& f) { f.transmit.forceCodeUpgrade(); }},
    {cmd::kUpgradeDatabase, [](MainFrame& f) { f.upgradeDatabaseCommand(); }},
};

// The View items 1 to 13 show a view of the current side-bar panel.
bool isViewItem(int id) { return id >= cmd::kView1 && id <= cmd::kView13; }

}  // namespace

void MainFrame::command(Event& e) {
  // Set before the handler runs and taken back only when no handler exists, so that the base class
  // sees an unhandled event.
  e.handled = 1;
  if (dispatchCommand(static_cast<int>(e.wParam))) return;
  e.handled = 0;
  Frame::command(e);
}

void MainFrame::lookUp(Event&) { runLookUp(frameLookUpHost()); }

int MainFrame::dispatchCommand(int id) {
  if (isViewItem(id)) {
    // Items count from 0, so the third View command, kView1 + 2, shows item 2 of the panel on
    // show.
    showView(-1, id - cmd::kView1);
    return 1;
  }
  // The first match ends the search, so a second entry with the same id would never run.
  for (const Command& c : kCommands) {
    if (c.id != id) continue;
    c.handler(*this);
    return 1;
  }
  return 0;
}

void MainFrame::enableDocumentMenus(int enable, int viewCount) {
  Menu menu = getMenu();
  // The document items are touched only when the state changes. The View items are not covered by
  // this test, since their number can change while documents stay open.
  if (enable != frame::documentMenusEnabled) {
    frame::documentMenusEnabled = static_cast<std::int16_t>(enable);
    constexpr int kDocumentItems[] = {
        cmd::kPrint,        cmd::kFirstRecord,   cmd::kPriorRecord,     cmd::kNextRecord,     cmd::kLastRecord,
        cmd::kZoom,         cmd::kUndo,          cmd::kCut,             cmd::kCopy,           cmd::kPaste,
        cmd::kClear,        cmd::kSaveRecord,    cmd::kCopyRecord,      cmd::kMultiItems,     cmd::kAddIncompletes,
        cmd::kCorrectRecord, cmd::kArchiveRecord, cmd::kSendRecord,     cmd::kPutDefault,     cmd::kFindRecord,
        cmd::kAddRecord,    cmd::kDeleteRecord,  cmd::kMailMerge,       cmd::kRefresh,        cmd::kDateTimeStamp,
        cmd::kWindowNext,   cmd::kWindowCascade, cmd::kWindowIconArrange, cmd::kWindowCloseActive,
        cmd::kWindowCloseAll};
    for (int id : kDocumentItems) menu.setEnable(id, enable);
  }
  // A nonzero enable with a count of 0 leaves the View items as they are, which is what
  // documentActivated relies on. Turning off goes on to the loop even with a count of 0.
  if (enable != 0 && viewCount == 0) return;
  for (int id = cmd::kView1; id <= cmd::kView13; ++id) {
    // With enable 1 and viewCount 5, kView1 to kView1 + 4 are enabled and the other eight are
    // greyed. With enable 0 all thirteen are greyed.
    menu.setEnable(id, enable == 1 && id < viewCount + cmd::kView1 ? 1 : 0);
  }
}

void MainFrame::documentActivated() { enableDocumentMenus(1, 0); }

void MainFrame::mdiAllClosed(Event&) {
  if (frame::pCurrentPanel) {
    Rect away(0, 0, 44, 0);
    frame::pCurrentPanel->moveWindow(away);
    frame::pCurrentPanel->showWindow(0);
    // The panel is hidden, not deleted. The pointer is cleared before adjRegion so that the layout
    // is worked out with no current panel.
    frame::pCurrentPanel = nullptr;
  }
  adjRegion();
  enableDocumentMenus(0, 0);
}
