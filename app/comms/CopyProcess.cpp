/*
 * Starts a program without waiting for it and keeps only its process handle, which hasEnded polls
 * and end uses to stop it. A null handle means that no run is held.
 */
#include "app/comms/CopyProcess.h"

#include "framework/services/ProgramStart.h"

namespace {

constexpr DWORD kEndWaitMs = 2000;

}  // namespace

CopyProcess::~CopyProcess() { release(); }

unsigned long CopyProcess::start(const std::string& program, const std::vector<std::string>& arguments) {
  // Only lets go of an earlier run; a program still going is not stopped, so call end first where
  // it must be.
  release();
  std::vector<std::string> words;
  for (const std::string& a : arguments) {
    if (!a.empty()) words.push_back(a);
  }
  std::string line = programstart::commandLine(program, words);
  if (line.empty()) return ERROR_BAD_LENGTH;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMINNOACTIVE;
  PROCESS_INFORMATION started{};
  // The command line is passed as a writable buffer, as CreateProcessA's parameter requires.
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &started)) {
    return GetLastError();
  }
  CloseHandle(started.hThread);
  process = started.hProcess;
  return 0;
}

bool CopyProcess::hasEnded(unsigned long& exitCode) const {
  if (!process || WaitForSingleObject(process, 0) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  exitCode = code;
  return true;
}

void CopyProcess::end() {
  if (!process) return;
  if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) {
    TerminateProcess(process, ERROR_TIMEOUT);
    // TerminateProcess returns before the process is gone, hence the bounded wait.
    WaitForSingleObject(process, kEndWaitMs);
  }
  release();
}

void CopyProcess::release() {
  if (process) CloseHandle(process);
  process = nullptr;
}
