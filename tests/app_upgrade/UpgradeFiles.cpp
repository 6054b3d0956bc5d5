/*
 * Gives the upgrade tests a temporary folder that lives as long as its Folder object, whole-file
 * reading and writing in binary, and the record of started programs. Folder paths end with a
 * backslash so that a name can be appended directly. A missing file reads as an empty string.
 */
#include "tests/app_upgrade/UpgradeFiles.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "tests/harness/RemoveTree.h"

namespace upgradefiles {

std::string binFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

namespace {

std::string tempFolder(const std::string& name) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // The process id keeps test runs at the same time apart.
  return std::string(temp) + "kvo_upgrade_" + std::to_string(GetCurrentProcessId()) + "_" + name + "\\";
}

}  // namespace

Folder::Folder(const std::string& name) : path(tempFolder(name)) {
  // Clears what an earlier run with the same process id left; the closing backslash is cut off
  // first.
  kvo::test::removeTree(path.substr(0, path.size() - 1));
  CreateDirectoryA(path.c_str(), nullptr);
}

Folder::~Folder() { kvo::test::removeTree(path.substr(0, path.size() - 1)); }

void makeFolders(const std::string& root, const std::string& relative) {
  std::string path = root;
  std::stringstream parts(relative);
  std::string part;
  while (std::getline(parts, part, '\\')) {
    // CreateDirectoryA makes one level at a time: IN\CODE makes IN, then IN\CODE. A level that
    // exists is left as it is.
    path += part + "\\";
    CreateDirectoryA(path.c_str(), nullptr);
  }
}

bool copy(const std::string& from, const std::string& to) { return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0; }

void write(const std::string& path, const std::string& bytes) {
  // A file marked by setReadOnly could not be opened for writing otherwise.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void setReadOnly(const std::string& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY); }

bool placeProbe(const std::string& path) { return copy(binFolder() + "upgrade_probe.exe", path); }

// The wait ends at the first complete line or after 1200 turns of 50 ms, about a minute.
std::vector<std::string> starts(const std::string& folder, bool wait) {
  const std::string record = folder + "STARTED.TXT";
  // A started program may have made the file and not yet written its line.
  for (int i = 0; wait && i < 1200 && (read(record).empty() || read(record).back() != '\n'); ++i) Sleep(50);
  Sleep(wait ? 100 : 0);
  std::vector<std::string> lines;
  std::stringstream in(read(record));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace upgradefiles
