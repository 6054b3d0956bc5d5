/*
 * Builds a full path in the Windows system folder and starts that program on a file, without
 * waiting for it to end.
 */
#include "app/ministry/SystemViewer.h"

#include <windows.h>

namespace kvo::ministry {

std::string systemViewerPath(const std::string& programFile) {
  char folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  // On success the length excludes the terminating null; a buffer that is too small yields the
  // needed size instead, hence the upper test.
  if (n == 0 || n >= MAX_PATH) return {};
  return std::string(folder, n) + "\\" + programFile;
}

bool startSystemViewer(const std::string& programFile, const std::string& path) {
  const std::string program = systemViewerPath(programFile);
  if (program.empty()) return false;
  std::string line = "\"" + program + "\" \"" + path + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  // Closing the handles does not end the viewer; it only releases this process's references to it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace kvo::ministry
