#pragma once

#include <windows.h>

#include <string>

// A folder of its own under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string file(const std::string& name) const { return folder + "\\" + name; }
  const std::string& path() const { return folder; }

 private:
  std::string folder;
};

std::string ownProgram();
