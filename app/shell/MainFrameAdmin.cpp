/*
 * Carries out the administrative commands and the password checks behind them. The checks forward
 * to the guard and the log-on service. Indexing, archiving and the two batch commands return at
 * once when requireSupervisor refuses; the last three then act on the active document, or tell the
 * user which one to open. The database upgrade does not run here but is handed back to the
 * start-up sequence.
 */
#include <windows.h>

#include "app/admin/FeeCodeUpdate.h"
#include "app/claims/ClaimsListWindow.h"
#include "app/documents/DataDocument.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/FormWindow.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/StringIds.h"
#include "app/ministry/MohBatchWindow.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"

namespace {

constexpr int kClaimsList = 1001;
constexpr int kMohBatches = 1009;

// The claims list's state of its batched claims.
constexpr int kBatchedClaims = 4;

// 1 when the active document answers the type id.
bool activeDocumentIs(int typeId) {
  FormWindow* document = activeDocument();
  return document && document->isA(static_cast<ClassType>(typeId));
}

// Changes no position: it only shows a message asking the user to do so, and the command ends
// without acting.
void positionOn(int textId, int titleId) { frame::message(textId, titleId, Message::kOk, frame::kExclamation, true); }

}  // namespace

int MainFrame::requireSupervisor() { return guard.requireSupervisor(); }

int MainFrame::checkSupervisorPassword(const String& stored, int force) {
  return guard.checkSupervisorPassword(stored, force);
}

void MainFrame::supervisorLogOff() { guard.setSupervisorAccepted(0); }

int MainFrame::requireDoctorLogon() { return logOn.requireDoctorLogon(); }

// The date is stored as a day number, because writeFlag takes a whole number for the field.
void MainFrame::noteReindexed() {
  Date today;
  today.today();
  settings.writeFlag(SiteSettings::kLastIndex, today.dayNumber);
}

// The date is written only after success, so a failed run leaves the earlier date standing.
int MainFrame::reindexAll() {
  if (!reindexTableGroups(*this)) return 0;
  noteReindexed();
  return 1;
}

void MainFrame::indexAllCommand() {
  if (!requireSupervisor()) return;
  // An answer other than Yes ends the command. The backup reminder below is reached only when the
  // indexing succeeded.
  if (frame::message(str::kLengthyIndexing, str::kIndexing, Message::kYes | Message::kNo, frame::kQuestion) !=
      Message::kAnswerYes) {
    return;
  }
  if (!reindexAll()) return;
  frame::message(str::kBackupReminder, str::kBackupTitle, Message::kOk, frame::kExclamation, true);
}

void MainFrame::archiveStaleCommand() {
  if (!requireSupervisor()) return;
  auto* list = dynamic_cast<ClaimListWindow*>(activeDocument());
  // The cast gives null for no document or another class, so list is tested before its sideBarItem
  // is read. A claims list showing item 3 gets the message instead of the archiving.
  if (list && activeDocumentIs(kClaimsList) && list->sideBarItem == kBatchedClaims) {
    list->archiveStaleClaims();
    return;
  }
  positionOn(str::kPositionOnBatched, str::kArchiveStaleTitle);
}

void MainFrame::prepareRaDiskCommand() {
  if (!requireSupervisor()) return;
  // Both the C++ class and the type id must match before the document is asked to act.
  if (auto* batches = dynamic_cast<MohBatchWindow*>(activeDocument()); batches && activeDocumentIs(kMohBatches)) {
    batches->prepareRaDiskette();
    return;
  }
  positionOn(str::kPositionOnFinancial, str::kPrepareRaTitle);
}

void MainFrame::undoBatchRaCommand() {
  if (!requireSupervisor()) return;
  if (auto* batches = dynamic_cast<MohBatchWindow*>(activeDocument()); batches && activeDocumentIs(kMohBatches)) {
    batches->undoBatchRa();
    return;
  }
  positionOn(str::kPositionOnBatches, str::kUndoBatchTitle);
}

void MainFrame::updateFeeCodesCommand() {
  FeeCodeUpdate update;
  update.updateFeeCodes();
}

void MainFrame::upgradeDatabaseCommand() {
  if (frame::message(str::kUpgradeQuestion, str::kUpgradeTitle, Message::kYes | Message::kNo, frame::kQuestion,
                     true) != Message::kAnswerYes) {
    return;
  }
  // Only marks the step to be done again. The next idle event reaches startup, which calls the
  // startDatabaseUpgrade slot, and Qel::onIdle is set so that idle work resumes.
  startup.runAgain(StartupSequence::kDatabaseUpgrade);
  Qel::onIdle = 1;
}
