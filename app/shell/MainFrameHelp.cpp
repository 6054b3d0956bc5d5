/*
 * Serves the help viewer, the calendar, the date stamp and the about box. showHelp settles which
 * topic is wanted, looks for the help file beside the program and then calls the viewer,
 * remembering in helpStarted whether there is one to close. showCalendar takes its starting date
 * from the active date field and writes the chosen day back, guarding both windows because either
 * may be gone when the modal loop ends.
 */
#include <windows.h>

#include <cstring>

#include "app/documents/DocumentFind.h"
#include "app/documents/FormWindow.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/StringIds.h"
#include "app/shell/MainFrame.h"
#include "framework/core/BootBanner.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/ui/Calendar.h"
#include "framework/ui/Message.h"

namespace {

// The look-up code of a date field.
constexpr long kDateLookUp = 0x88000000L;
constexpr long kNoLookUp = 0x00800000L;

// The help file in the program's own folder; empty when it is not there.
String helpFilePath() {
  char module[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
  // The call returns 0 on failure and the full buffer size when the path was cut short; neither
  // gives a usable folder.
  if (n == 0 || n >= MAX_PATH) return String();
  char* slash = strrchr(module, '\\');
  if (!slash) return String();
  slash[1] = '\0';
  const String path = String(module) + String(str::kHelpFile, 1);
  const DWORD attributes = GetFileAttributesA(path.pText());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return String();
  return path;
}

}  // namespace

// The help viewer shows its own blocking box for a missing file, so the
// frame looks for the file first and says plainly when it is not there.
void MainFrame::showHelp(int helpCommand, long data) {
  // Without a viewer started in this run there is nothing to close.
  if (helpCommand == HELP_QUIT && !helpStarted) return;
  if (helpCommand == HELP_CONTEXT) {
    // The active document's own context replaces the number passed in. If the result is 0, the
    // contents page is shown instead.
    if (FormWindow* document = activeDocument()) data = document->helpContext();
    if (data == 0) helpCommand = HELP_CONTENTS;
  }
  const String path = helpFilePath();
  if (path.length() == 0) {
    // A request to quit stays silent when the file is missing, as the user did not ask for help.
    if (helpCommand != HELP_QUIT) frame::message(str::kNoHelpFile, str::kHelpTitle, Message::kOk, frame::kInformation);
    return;
  }
  if (WinHelpA(hWnd, path.pText(), static_cast<UINT>(helpCommand), static_cast<ULONG_PTR>(data))) helpStarted = 1;
  // Must follow the call: a successful quit also sets the flag to 1 on the line above.
  if (helpCommand == HELP_QUIT) helpStarted = 0;
}

void MainFrame::showCalendar() {
  Window* field = nullptr;
  // A starting value that is not the date code, so with no active window the calendar opens on
  // today and writes nothing back.
  long code = kNoLookUp;
  int table = 0;
  int related = 0;
  if (Window* active = Qel::pMdiActive()) active->getLookUpInfo(field, code, table, related);
  const bool onDateField = code == kDateLookUp && field;
  Date start;
  if (onDateField) {
    start = field->getWindowLong();
    start.checkRange();
  }
  // Also covers a date field that is still blank.
  if (!onDateField || start.isBlank()) start.today();
  WindowGuard fieldGuard(onDateField ? field : nullptr);

  Attr attr(nullptr, Rect(0, 0, 0, 0), String());
  CallBack none;
  auto* calendar = new Calendar(attr, none);
  calendar->setWindowLong(start.dayNumber);
  WindowGuard guard(calendar);
  Record chosen;
  List rows(0);
  String text;
  const int answer = runModalLookUp(this, calendar, chosen, rows, text);
  if (guard.alive()) calendar->close();
  // Written only when a day was chosen and the field outlived the calendar. The value is a day
  // number, the same form in which the field was read.
  if (answer == Calendar::kChosen && fieldGuard.alive()) field->setWindowLong(chosen.getLong(0));
}

void MainFrame::dateTimeStamp() {
  Window* focused = Qel::pWinFocus;
  if (!focused) return;
  focused->setFocus();
  focused->editDateTime();
}

void MainFrame::showAbout() {
  Attr attr(nullptr, Rect(-32768, 0, -32768, 0), String());
  CallBack none;
  new BootBanner(attr, none);
  activate();
}
