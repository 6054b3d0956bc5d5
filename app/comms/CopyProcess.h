#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One run of the copy utility, started directly (no shell, its arguments
// quoted), minimized and not activated. The process is kept so that a run
// that never ends can be ended.
class CopyProcess {
 public:
  CopyProcess() = default;
  CopyProcess(const CopyProcess&) = delete;
  CopyProcess& operator=(const CopyProcess&) = delete;
  ~CopyProcess();

  // Starts the program with the arguments (empty ones left out); 0 when it
  // runs, else the system's error code.
  unsigned long start(const std::string& program, const std::vector<std::string>& arguments);
  bool isStarted() const { return process != nullptr; }
  // The run has ended; its exit code in exitCode.
  bool hasEnded(unsigned long& exitCode) const;
  // Ends a run that is still going and waits briefly for it to go.
  void end();
  // Forgets the run (the handle is closed; the program is left alone).
  void release();

 private:
  HANDLE process = nullptr;
};
