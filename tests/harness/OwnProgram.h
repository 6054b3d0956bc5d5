#pragma once

#include <windows.h>

#include <string>

namespace kvo::test {

// The test program's own path.
inline std::string ownProgram() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// Starts the test program again with the arguments after its quoted name,
// as another workstation; the child's process handle, null when it could
// not be started.
inline HANDLE startOwnProgram(const std::string& arguments) {
  const std::string program = ownProgram();
  std::string line = "\"" + program + "\" " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return nullptr;
  CloseHandle(info.hThread);
  return info.hProcess;
}

}  // namespace kvo::test
