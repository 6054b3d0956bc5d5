/*
 * Starts indexing either at once, after a yes/no question, or later through a timer that polls the
 * clock. The two ways meet in the window's onScheduledIndexing flag: the click sets it and
 * disables the index controls, and the timed run clears it before doing its work. The timed run
 * asks nothing, logs its start and end, and closes the program.
 */
#include <windows.h>

#include "app/admin/AdminText.h"
#include "app/admin/SetupWindow.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/StringIds.h"
#include "app/documents/TableIndexing.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"

// Indexing of the ticked table groups from the set-up window: at once, or
// armed for a time of day, when the run prints its log and then closes the
// program.

namespace {

constexpr int kPollMs = 5000;
constexpr long kIconExclamation = 1;

long secondsNow() {
  Time now;
  now.dosTime(0);
  return now.seconds;
}

String stamp() {
  Date today;
  today.today();
  Time now;
  now.dosTime(0);
  return today.string() + String(" ") + now.string();
}

void tell(int textId) {
  Record none;
  Message::make(textId, str::kIndexing, Message::kOk, kIconExclamation, 1, none);
}

}  // namespace

void SetupWindow::startIndexingClicked(Event& e) {
  e.handled = 0;
  if (!DocumentFrame::get().requireSupervisor()) return;
  const long setTime = indexTime ? indexTime->getWindowLong() : 0;
  // A time still ahead today arms the timer; with the clock at 36000 seconds, 39600 waits and
  // 35000 runs now.
  if (secondsNow() < setTime) {
    if (!tableindexing::indexTableGroups(0, dialog, 0, this)) {
      tell(text::admin::kNoFilesSelected);
      return;
    }
    onScheduledIndexing = 1;
    if (indexButton) indexButton->enableWindow(0);
    if (indexTime) indexTime->enableWindow(0);
    indexTimer.start(kPollMs);
    return;
  }
  Record none;
  if (Message::make(str::kLengthyIndexing, str::kIndexing, Message::kYes | Message::kNo, Message::kQuestion, 1,
                    none) != Message::kAnswerYes) {
    return;
  }
  const int taken = tableindexing::indexTableGroups(1, dialog, 0, this);
  MessageBeep(0);
  tell(taken ? text::admin::kIndexingComplete : text::admin::kNoFilesSelected);
}

void SetupWindow::runScheduledIndexing(Event&) {
  const long setTime = indexTime ? indexTime->getWindowLong() : 0;
  // Polls come every five seconds and the test is strict, so the run begins at the first poll
  // after the set second.
  if (secondsNow() <= setTime) return;
  // The flag and the timer are cleared before the long run, so that no later poll starts it again
  // and okClose has no schedule to ask about.
  onScheduledIndexing = 0;
  indexTimer.kill();
  String none;
  String device;
  if (indexLogChannel->open(1, device, 200, compressNone)) {
    indexLogChannel->device(Comm::printerDevice, 0, 'N', 0, 0, 'N', 0, none, none, none, none, 0, 0, none);
  }
  writeLog(String(text::admin::kScheduledStart, 1) + stamp() + String("\r\n\r\n"));
  tableindexing::indexTableGroups(1, dialog, 0, this);
  writeLog(String("\r\n") + String(text::admin::kScheduledEnd, 1) + stamp() + String("\r\n"));
  indexLogChannel->close();
  Qel::close();
}
