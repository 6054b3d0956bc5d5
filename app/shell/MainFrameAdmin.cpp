#include <windows.h>

#include "app/shell/FrameMessage.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "app/shell/StringIds.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"

namespace {

constexpr int kClaimsList = 1001;
constexpr int kMohBatches = 1009;

// 1 when the active document's window answers the type id.
bool activeDocumentIs(int typeId) {
  Window* active = Qel::pMdiActive();
  Object* owner = active ? active->getpOwner() : nullptr;
  return owner && owner->isA(static_cast<ClassType>(typeId));
}

void positionOn(int textId, int titleId) { frame::message(textId, titleId, Message::kOk, frame::kExclamation, true); }

}  // namespace

int MainFrame::requireSupervisor() { return frame::supervisorAccepted ? 1 : 0; }

void MainFrame::noteReindexed() {
  Date today;
  today.today();
  settings.writeFlag(SiteSettings::kLastIndex, today.dayNumber);
}

void MainFrame::indexAllCommand() {
  if (!requireSupervisor()) return;
  if (frame::message(str::kLengthyIndexing, str::kIndexing, Message::kYes | Message::kNo, frame::kQuestion) !=
      Message::kAnswerYes) {
    return;
  }
  if (!reindexTableGroups(*this)) return;
  noteReindexed();
  frame::message(str::kBackupReminder, str::kBackupTitle, Message::kOk, frame::kExclamation, true);
}

void MainFrame::archiveStaleCommand() {
  if (!requireSupervisor()) return;
  if (activeDocumentIs(kClaimsList)) {
    frame::notImplemented();
    return;
  }
  positionOn(str::kPositionOnBatched, str::kArchiveStaleTitle);
}

void MainFrame::prepareRaDiskCommand() {
  if (!requireSupervisor()) return;
  if (activeDocumentIs(kMohBatches)) {
    frame::notImplemented();
    return;
  }
  positionOn(str::kPositionOnFinancial, str::kPrepareRaTitle);
}

void MainFrame::undoBatchRaCommand() {
  if (!requireSupervisor()) return;
  if (activeDocumentIs(kMohBatches)) {
    frame::notImplemented();
    return;
  }
  positionOn(str::kPositionOnBatches, str::kUndoBatchTitle);
}

void MainFrame::updateFeeCodesCommand() { frame::notImplemented(); }

void MainFrame::upgradeDatabaseCommand() {
  if (frame::message(str::kUpgradeQuestion, str::kUpgradeTitle, Message::kYes | Message::kNo, frame::kQuestion,
                     true) != Message::kAnswerYes) {
    return;
  }
  startup.runAgain(StartupSequence::kDatabaseUpgrade);
  Qel::onIdle = 1;
}
