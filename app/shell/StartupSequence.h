#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "framework/core/String.h"

class Event;
class Window;

// The frame's start-up work, done after the window is up: one step per idle
// call, in a fixed order. A once-only step is marked done before it runs, so
// a message box inside it (whose modal loop calls the idle handler again)
// cannot start it a second time. Steady steps (flushing, the memo notice,
// the eligibility passes and memo signing) run whenever they have work.
class StartupSequence {
 public:
  enum Step {
    kChangedFiles,
    kLoadSetup,
    kUnguardedNotice,
    kRasScheduling,
    kPreOpen,
    kDatabaseUpgrade,
    kFlush,
    kDiskSpace,
    kMemoNotice,
    kClearObec,
    kInitObec,
    kSignMemos,
    kEngineFiles,
    kStepCount
  };
  // A step answers 1 when it did work on this call, 0 when it has none.
  using Work = std::function<int()>;

  StartupSequence();

  // The frame's idle handler: with the loader's mark missing, one message
  // and the program closes; otherwise the next step that has work, and
  // when none has, the framework window's own idle handling.
  void idle(Event& e, Window& frame);
  // One pass down the steps: 1 when a step did work.
  int runStep();
  // 1 while a modal window is open: the steps that show a notice wait.
  static int noticesWait();
  // Lets a once-only step run again (the Upgrade Database command).
  void runAgain(Step step);
  int isDone(Step step) const { return done[step]; }

  // The steps that belong to other services; unset ones have no work.
  Work loadSetup;
  // Once: the note that nothing is guarded while no supervisor password is set.
  Work unguardedNotice;
  Work initRasScheduling;
  Work startDatabaseUpgrade;
  Work clearObecStatuses;
  Work initObecRequests;
  Work signMemos;
  // Opens the frame's pre-open view over the table.
  std::function<void(int tableId)> preOpenTable;
  // This workstation is the communications station; a transfer is running.
  std::function<int()> isCommStation;
  std::function<int()> isTransferRunning;
  // Bytes the caller may still write on the folder's volume; 0 when the
  // system cannot tell.
  std::function<int(const String& folder, std::uint64_t& freeBytes)> freeSpace;

  // Built-in steps.
  int checkChangedFiles();
  int preOpenStep();
  int flushStep();
  int checkDiskSpace();
  int memoProblemNotice();
  int deleteOldEngineFiles();
  // Deletes the ordinary files of programFolder that match the pattern,
  // except the one named keep (empty: none kept).
  void deleteFilesExcept(const char* pattern, const char* keep);

  // The full data directory with its trailing "\".
  String dataDirectory;
  // The running program's own folder with its trailing "\"; the only folder
  // the clean-up of superseded engine files touches.
  String programFolder;

  // The warning comes when the largest file plus this margin does not fit.
  static constexpr std::uint64_t kSpaceMargin = 256000;
  static constexpr int kPreOpenCount = 10;
  static const int preOpenTables[kPreOpenCount];

  // Free space of the folder's own volume (a UNC path too), 64-bit.
  static int systemFreeSpace(const String& folder, std::uint64_t& freeBytes);
  static String runningProgramFolder();

 private:
  int runOnce(Step step, const Work& work);
  int anyWaiting(const char* folder, const char* pattern);

  std::array<int, kStepCount> done{};
  int preOpened = 0;
  int noticeBusy = 0;
  // The start without the launcher is being refused: the idle calls of
  // its message's own loop do nothing.
  int refusing = 0;
};
