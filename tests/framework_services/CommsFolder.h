#pragma once

#include <windows.h>

#include <string>

#include "tests/harness/RemoveTree.h"

// A fresh folder under the system's temporary folder for the communications
// and stream tests, removed afterwards with everything below it (read-only
// files too). Its name starts with the prefix given, then the process and a
// serial number, so that tests running side by side never share one.
class CommsFolder {
 public:
  explicit CommsFolder(const char* prefix = "kvo-comms-") {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int serial = 0;
    path = std::string(base) + prefix + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
    CreateDirectoryA(path.c_str(), nullptr);
  }
  CommsFolder(const CommsFolder&) = delete;
  CommsFolder& operator=(const CommsFolder&) = delete;
  ~CommsFolder() { kvo::test::removeTree(path); }

  std::string at(const std::string& relative) const { return path + "\\" + relative; }
  std::string file(const char* name) const { return at(name); }

  void makeFolder(const std::string& relative) const { CreateDirectoryA(at(relative).c_str(), nullptr); }

  static void store(const std::string& file, const std::string& data) {
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &n, nullptr);
    CloseHandle(h);
  }

  static std::string contents(const std::string& file) {
    std::string s;
    HANDLE h = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return s;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &n, nullptr) && n > 0) s.append(buffer, n);
    CloseHandle(h);
    return s;
  }

  static bool exists(const std::string& file) { return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES; }
  static bool isFolder(const std::string& file) {
    const DWORD a = GetFileAttributesA(file.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
  }
  static bool isReadOnly(const std::string& file) {
    const DWORD a = GetFileAttributesA(file.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
  }
  static void setReadOnly(const std::string& file) { SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY); }

  std::string path;

};
