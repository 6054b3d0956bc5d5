/*
 * Turns the test executable into an echo server for one client when its command line carries the
 * flag. The check runs while a namespace-scope constant is initialised, ahead of main, and
 * ExitProcess ends the process there, so the child runs no tests. The pipe is created before the
 * ready event is set, so a parent that waits for the event finds the pipe there to open.
 */
#include "tests/framework_services/PipeServer.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

const char flag[] = "--kvo-pipe-server=";

int serve(const std::string& pipeName, const std::string& readyEvent) {
  HANDLE pipe = CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                                 1, 4096, 4096, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) return 2;
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, readyEvent.c_str());
  if (ready) {
    SetEvent(ready);
    CloseHandle(ready);
  }
  // A client that got in between the creation of the pipe and this call makes it fail with
  // ERROR_PIPE_CONNECTED, which counts as connected.
  if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return 3;
  char buffer[4096];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(pipe, buffer, sizeof(buffer), &n, nullptr) || n == 0) break;
    if (n == 4 && std::memcmp(buffer, "quit", 4) == 0) break;
    DWORD written = 0;
    if (!WriteFile(pipe, buffer, n, &written, nullptr)) break;
  }
  FlushFileBuffers(pipe);
  DisconnectNamedPipe(pipe);
  CloseHandle(pipe);
  return 0;
}

// Runs before the tests when the executable was started as the server.
bool serveWhenAsked() {
  std::string line = GetCommandLineA();
  std::size_t at = line.find(flag);
  if (at == std::string::npos) return false;
  // sizeof counts the terminating zero of the flag, hence the less 1.
  std::string rest = line.substr(at + sizeof(flag) - 1);
  std::size_t space = rest.find(' ');
  if (space == std::string::npos) ExitProcess(1);
  ExitProcess(static_cast<UINT>(serve(rest.substr(0, space), rest.substr(space + 1))));
}

[[maybe_unused]] const bool startedAsServer = serveWhenAsked();

}  // namespace

std::string pipeServerCommandLine(const std::string& pipeName, const std::string& readyEvent) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  return "\"" + std::string(self) + "\" " + flag + pipeName + " " + readyEvent;
}
