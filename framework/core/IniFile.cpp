/*
 * Builds the full path of the settings file: the override when one is set, otherwise a file name
 * joined to the program's folder.
 */
#include "framework/core/IniFile.h"

#include <string>

namespace {

String& overridePath() {
  static String path;
  return path;
}

// Folder of the running program, with its final "\".
std::string programFolder() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::string();
    // A result equal to the buffer size means the path was cut, so the loop retries with 520
    // characters after 260.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

String IniFile::path() {
  if (overridePath().length()) return overridePath();
  String name(47, 0);
  const std::string full = programFolder() + (name.length() ? name.pText() : "KVO.INI");
  return String(full.c_str());
}

void IniFile::setPath(const String& fullPath) { overridePath() = fullPath; }
