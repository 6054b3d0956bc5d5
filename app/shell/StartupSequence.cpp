/*
 * Runs the program's start-up work in small pieces from the frame's idle events. Each idle turn
 * goes down a fixed list of steps and stops at the first that reports work done, so the window
 * stays responsive; when none has work, the frame's ordinary idle runs. Some steps run once and
 * are marked in done, while others are asked on each pass and must answer 0 when finished, or the
 * later steps never get a turn. Settings load before the steps that follow them, and old engine
 * files are deleted last.
 */
#include "app/shell/StartupSequence.h"

#include <windows.h>

#include <string>

#include "app/comms/RasSettings.h"
#include "app/documents/ServiceText.h"
#include "framework/core/Attr.h"
#include "framework/core/BootBanner.h"
#include "framework/core/CallBack.h"
#include "framework/core/Event.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Vue.h"
#include "framework/services/find_t.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

constexpr int kIconExclamation = 1;

// Superseded database-engine libraries: only these shapes of name, in the
// program's own folder, and never the current engine.
struct EngineFiles {
  const char* pattern;
  const char* keep;
};
// KVOR6630.DLL and KVOR7630.DLL match their own patterns, so they need a keep name to survive the
// deletion.
constexpr EngineFiles superseded[] = {
    {"KVOR6???.DLL", "KVOR6630.DLL"},
    {"KVOR7???.DLL", "KVOR7630.DLL"},
    {"C4*.DLL", ""},
    {"KVOR8600.DLL", ""},
};

struct FolderFiles {
  std::uint64_t total = 0;
  std::uint64_t largest = 0;
};

// Sizes of the ordinary files of the folder, 64-bit.
FolderFiles measureFiles(const String& folder) {
  FolderFiles files;
  // The pattern is appended directly, so the folder must end in a backslash.
  const std::string pattern = std::string(folder.pText()) + "*.*";
  WIN32_FIND_DATAA entry{};
  HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return files;
  constexpr DWORD notNormal = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  do {
    // In a do-while loop, continue jumps to the condition, so the search still moves on to the
    // next entry.
    if (entry.dwFileAttributes & notNormal) continue;
    // Windows reports the size in two 32-bit halves: a high part of 1 and a low part of 0 make
    // 4294967296 bytes.
    const std::uint64_t size = (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    files.total += size;
    if (size > files.largest) files.largest = size;
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  return files;
}

String decimalText(std::uint64_t value) { return String(std::to_string(value).c_str()); }

}  // namespace

const int StartupSequence::preOpenTables[kPreOpenCount] = {
    tbl::kPatient,  tbl::kClaim,    tbl::kService,  tbl::kRefer,    tbl::kHospital,
    tbl::kFeecode,  tbl::kDiagcode, tbl::kProvince, tbl::kInsuranc, tbl::kPayxclai,
};

// Gives the three environment settings their real sources; they are members, so a caller can
// replace them afterwards.
StartupSequence::StartupSequence() {
  isCommStation = rassettings::isServerEnabled;
  freeSpace = systemFreeSpace;
  programFolder = runningProgramFolder();
}

// Reports the bytes available to the calling user, which a quota can make smaller than the free
// space of the disk. On failure freeBytes is left as it was.
int StartupSequence::systemFreeSpace(const String& folder, std::uint64_t& freeBytes) {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExA(folder.pText(), &available, nullptr, nullptr)) return 0;
  freeBytes = available.QuadPart;
  return 1;
}

String StartupSequence::runningProgramFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut short. The empty string returned then makes
  // deleteFilesExcept do nothing.
  if (n == 0 || n >= MAX_PATH) return String();
  std::string folder(path, n);
  folder.erase(folder.find_last_of('\\') + 1);
  return String(folder.c_str());
}

void StartupSequence::idle(Event& e, Window& frame) {
  if (refusing) {
    e.handled = 0;
    return;
  }
  e.handled = 1;
  if (Qel::loaderFailure) {
    Qel::loaderFailure = 0;
    // Set before the box opens: its message loop can bring further idle events, and these must not
    // start any steps.
    refusing = 1;
    MessageBeep(0);
    Record none;
    Message::make(text::services::kStartWithLauncher, text::services::kError, Message::kOk, Message::kStop, 1, none);
    Qel::close();
    return;
  }
  if (Qel::cbOpenFailure) {
    Qel::close();
    return;
  }
  // A step that did something uses up the whole turn, and the event stays marked as handled.
  if (runStep()) return;
  e.handled = 0;
  frame.Window::idle(e);
}

int StartupSequence::runOnce(Step step, const Work& work) {
  if (done[step]) return 0;
  // Marked before the work runs, so an idle event raised inside the step, for instance by its own
  // message box, cannot start it a second time.
  done[step] = 1;
  return work ? work() : 0;
}

void StartupSequence::runAgain(Step step) { done[step] = 0; }

// A notice shown from the idle turns of a modal window's loop would take the
// focus from that window and answer no key while it is modal, and one shown
// beside another box would hide it or be hidden: the notices wait until no
// box or modal window is up (the database upgrade's question waits so too).
int StartupSequence::noticesWait() { return Message::isBoxUp(); }

int StartupSequence::runStep() {
  auto steady = [](const Work& work) { return work ? work() : 0; };
  if (runOnce(kChangedFiles, [this] { return checkChangedFiles(); })) return 1;
  if (steady(loadSetup)) return 1;
  // The wait is tested before runOnce; the other way round, the notice would be marked as done
  // without having been shown.
  if (!noticesWait() && runOnce(kUnguardedNotice, unguardedNotice)) return 1;
  if (runOnce(kRasScheduling, initRasScheduling)) return 1;
  // While tables remain to be opened this ends the turn, so the database upgrade starts only after
  // the last of them.
  if (preOpenStep()) return 1;
  if (runOnce(kDatabaseUpgrade, startDatabaseUpgrade)) return 1;
  if (flushStep()) return 1;
  if (!noticesWait() && runOnce(kDiskSpace, [this] { return checkDiskSpace(); })) return 1;
  if (!noticesWait() && memoProblemNotice()) return 1;
  if (steady(clearObecStatuses)) return 1;
  if (steady(initObecRequests)) return 1;
  if (steady(signMemos)) return 1;
  return runOnce(kEngineFiles, [this] { return deleteOldEngineFiles(); });
}

int StartupSequence::anyWaiting(const char* folder, const char* pattern) {
  find_t search;
  // With "DATA" and "*.DBF" this searches CHG\DATA\*.DBF below the data directory, which must end
  // in a backslash.
  const std::string path = std::string(dataDirectory.pText()) + "CHG\\" + folder + "\\" + pattern;
  return search.first(path.c_str(), 0);
}

int StartupSequence::checkChangedFiles() {
  if (isCommStation && isCommStation()) {
    // On the communication station a running transfer or waiting files end the step without a
    // banner.
    if (isTransferRunning && isTransferRunning()) return 1;
    if (anyWaiting("DATA", "*.DBF") || anyWaiting("RPT", "*.RPT")) return 1;
  }
  Attr attr(nullptr, Rect(-32768, -32768, -32768, -32768), String());
  CallBack none;
  new BootBanner(attr, none);
  if (Window* frame = *Qel::pApplic()) frame->activate();
  return 1;
}

int StartupSequence::preOpenStep() {
  if (!Qel::preOpen || preOpened >= kPreOpenCount) return 0;
  // The counter moves on before the table is opened, so an idle event during the opening takes the
  // next table and not the same one.
  const int tableId = preOpenTables[preOpened++];
  if (preOpenTable) preOpenTable(tableId);
  return 1;
}

int StartupSequence::flushStep() {
  if (!Qel::doFlush) return 0;
  return Vue::flush() ? 1 : 0;
}

int StartupSequence::checkDiskSpace() {
  if (Qel::noCheckDiskSpace || !(isCommStation && isCommStation())) return 1;
  const FolderFiles files = measureFiles(dataDirectory);
  std::uint64_t available = 0;
  if (!freeSpace || !freeSpace(dataDirectory, available)) return 1;
  // The largest file decides, not the total: there is no warning while that one file plus the
  // margin still fits. The total is only shown in the title.
  if (files.largest + kSpaceMargin <= available) return 1;
  String title = String(text::services::kDiskSpaceTitleFile, 1) + decimalText(files.largest);
  title += String(text::services::kDiskSpaceTitleTotal, 1) + decimalText(files.total);
  title += String(text::services::kDiskSpaceTitleFree, 1) + decimalText(available);
  Record none;
  Message::make(text::services::kDiskSpaceLow, title.pText(), Message::kOk, kIconExclamation, 1, none);
  return 1;
}

int StartupSequence::memoProblemNotice() {
  if (!Qel::memoSignatureError) return 0;
  // While the notice is up, further idle turns stop here instead of opening another; the error
  // flag is cleared only after the box closes.
  if (noticeBusy) return 1;
  noticeBusy = 1;
  MessageBeep(0);
  Record none;
  Message::make(text::services::kContactSupport, text::services::kMemoProblem, Message::kOk, kIconExclamation, 1,
                none);
  Qel::memoSignatureError = 0;
  noticeBusy = 0;
  return 1;
}

void StartupSequence::deleteFilesExcept(const char* pattern, const char* keep) {
  // Without a folder the pattern would be looked up in the current directory, so nothing is
  // deleted.
  if (programFolder.length() == 0) return;
  const std::string folder = programFolder.pText();
  find_t search;
  for (int found = search.first((folder + pattern).c_str(), 0); found; found = search.next()) {
    // File names on Windows ignore case, so the comparison does too; otherwise a lower-case copy
    // of the engine to keep would be deleted.
    if (keep[0] && lstrcmpiA(search.name, keep) == 0) continue;
    DeleteFileA((folder + search.name).c_str());
  }
}

int StartupSequence::deleteOldEngineFiles() {
  for (const EngineFiles& files : superseded) deleteFilesExcept(files.pattern, files.keep);
  return 1;
}
