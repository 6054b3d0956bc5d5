#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/harness/RemoveTree.h"

namespace kvo::test {

// Creates a fresh folder under the system's temporary folder, named by the
// prefix, the process and a serial number, and answers its path.
inline std::string makeTempFolder(const char* prefix) {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  static int serial = 0;
  for (;;) {
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%s%s%lu-%d", base, prefix, GetCurrentProcessId(), ++serial);
    if (CreateDirectoryA(name, nullptr)) return name;
  }
}

// A folder of its own under the system's temporary folder, removed with
// everything in it at the end.
class TempFolder {
 public:
  explicit TempFolder(const char* prefix = "kvotest-") : folder(makeTempFolder(prefix)) {}
  ~TempFolder() { removeTree(folder); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return folder; }
  std::string file(const std::string& name) const { return folder + "\\" + name; }

 private:
  std::string folder;
};

}  // namespace kvo::test
