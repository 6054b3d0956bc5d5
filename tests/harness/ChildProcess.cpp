/*
 * Runs a program in its child role and creates the events used to synchronise with it; a failed
 * start leaves a null handle, which the wait and the destructor check for.
 */
#include "tests/harness/ChildProcess.h"

#include <cstdio>

#include "tests/harness/OwnProgram.h"

namespace kvo::test {

ChildProcess::ChildProcess(const std::string& arguments) : ChildProcess(ownProgram(), arguments) {}

ChildProcess::ChildProcess(const std::string& program, const std::string& arguments) {
  // The quotes keep a program path with spaces together as one argument.
  std::string line = "\"" + program + "\" --child " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info)) {
    return;
  }
  CloseHandle(info.hThread);
  process = info.hProcess;
}

ChildProcess::~ChildProcess() {
  if (!process) return;
  // A zero timeout only asks whether the child is still running.
  if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 99);
  CloseHandle(process);
}

DWORD ChildProcess::wait(DWORD milliseconds) {
  if (!process) return STILL_ACTIVE;
  if (WaitForSingleObject(process, milliseconds) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process, &code);
  return code;
}

NamedEvent::NamedEvent(const std::string& role) {
  static int serial = 0;
  char name[128];
  // In process 1234, the first event with role "go" becomes kvo-test-1234-1-go.
  std::snprintf(name, sizeof name, "kvo-test-%lu-%d-%s", GetCurrentProcessId(), ++serial, role.c_str());
  eventName = name;
  handle = CreateEventA(nullptr, TRUE, FALSE, name);
}

NamedEvent::~NamedEvent() {
  if (handle) CloseHandle(handle);
}

}  // namespace kvo::test
