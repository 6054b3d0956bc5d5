/*
 * Gives a test a directory of its own for as long as the object lives. The destructor empties that
 * directory and removes it, looking only at its top level.
 */
#pragma once

#include <windows.h>

#include <string>

// A fresh folder under the system's temporary folder, removed with its
// files when the fixture ends.
class TempFolder {
 public:
  TempFolder() {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    // CreateDirectoryA fails for a name that exists, so the number goes up until a name is new: if
    // 500 is taken, 501 is tried.
    for (unsigned n = GetTickCount();; ++n) {
      path = std::string(base) + "kvo-core-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(n);
      if (CreateDirectoryA(path.c_str(), nullptr)) break;
    }
    // The trailing backslash lets file() and the destructor append a name directly.
    path += "\\";
  }
  ~TempFolder() {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((path + "*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") DeleteFileA((path + name).c_str());
      } while (FindNextFileA(h, &found));
      FindClose(h);
    }
    // RemoveDirectoryA takes only an empty directory, so the files go first and the search handle
    // is closed before this.
    RemoveDirectoryA(path.c_str());
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(const char* name) const { return path + name; }

  std::string path;
};
