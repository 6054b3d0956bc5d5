/*
 * Decides whether the main window may close and, once it may, offers the weekly re-index. The base
 * window, a running report, a dial-up attempt and a transfer are checked in that order, and the
 * first that objects returns 0. Nothing in the re-index offer can stop the close.
 */
#include <windows.h>

#include "app/accounts/PaymentApplier.h"
#include "app/comms/RasSession.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/StringIds.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "app/shell/rules/FrameRules.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"

namespace {

bool isYes(int answer) { return answer == Message::kAnswerYes; }

}  // namespace

int MainFrame::okClose() {
  // Drained ahead of the checks, so this happens even when the close is then refused.
  if (frame::pPaymentApplier) frame::pPaymentApplier->drainPaymentQueue();
  if (!Window::okClose()) return 0;

  RasSession* ras = frame::pRasSession;
  const bool reportRuns = reports.isRunning() != 0;
  const bool dialling = ras && (ras->dialling || ras->redialPending);
  const bool transferring = ras && ras->connected;
  if (reportRuns || dialling || transferring) {
    // The window is restored and activated first, so that the message holding back the close is
    // seen.
    if (isIconic()) showWindow(1);
    activate();
    if (reportRuns) {
      frame::message(str::kReportRunning, str::kReportRunningTitle, Message::kOk, frame::kStop);
      return 0;
    }
    if (dialling) {
      frame::message(str::kDialling, str::kDiallingTitle, Message::kOk, frame::kStop);
      return 0;
    }
    // Yes means carry on with the transfer and keeps the program open; any other answer lets the
    // close go on.
    if (isYes(frame::message(str::kContinueTransfer, str::kTransferTitle, Message::kYes | Message::kNo,
                             frame::kQuestion))) {
      return 0;
    }
  }

  showHelp(HELP_QUIT, 0);
  offerWeeklyReindex();
  return 1;
}

// Only a re-index that finished moves the date of the last one; declining
// never stops the close.
void MainFrame::offerWeeklyReindex() {
  if (Qel::noIndexAll || !startup.isCommStation()) return;
  Date today;
  today.today();
  if (!kvo::shell::isReindexDue(today.dayNumber, settings.setupRecord.getLong(SiteSettings::kLastIndex))) return;
  if (!isYes(frame::message(str::kWeeklyIndexing, str::kWeeklyIndexingTitle, Message::kYes | Message::kNo,
                            frame::kQuestion, true))) {
    return;
  }
  // The offer, the supervisor check and the warning about the length must all be passed. Stopping
  // at one of them leaves the date of the last re-index alone, so the offer comes back at a later
  // close.
  if (!requireSupervisor()) return;
  if (!isYes(frame::message(str::kLengthyIndexing, str::kIndexing, Message::kYes | Message::kNo, frame::kQuestion))) {
    return;
  }
  if (!reindexAll()) return;
  frame::message(str::kBackupReminder, str::kBackupTitle, Message::kOk, frame::kExclamation, true);
}
