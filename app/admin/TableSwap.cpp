#include "app/admin/TableSwap.h"

#include <windows.h>

#include <array>
#include <set>
#include <vector>

#include "app/documents/FolderFiles.h"

namespace tableswap {

namespace {

constexpr std::array<const char*, 2> kSideFiles = {".CDX", ".FPT"};
constexpr const char* kTableFile = ".DBF";

std::string asideFolder(const std::string& dataFolder) { return dataFolder + "CHG\\OLD\\"; }

bool exists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool move(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

// The engine lets other handles rename and delete a table's files, so a
// table in use is found by opening its file with no sharing at all.
bool inUse(const std::string& path) {
  if (!exists(path)) return false;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return true;
  CloseHandle(h);
  return false;
}

void makeAsideFolder(const std::string& dataFolder) {
  CreateDirectoryA((dataFolder + "CHG").c_str(), nullptr);
  CreateDirectoryA(asideFolder(dataFolder).c_str(), nullptr);
}

// Completes or undoes the swap of one table. Before the live table file was
// set aside only index and memo files can be there, and they go back; once
// it is there, the working copy has taken the live names when a live table
// file exists again (the set-aside files are only deleted), and otherwise
// the live names hold only working files, which give way to the set-aside
// ones.
void restoreTable(const std::string& dataFolder, const std::string& table) {
  const std::string live = dataFolder + table;
  const std::string aside = asideFolder(dataFolder) + table;
  if (!exists(aside + kTableFile)) {
    for (const char* ext : kSideFiles) {
      if (exists(aside + ext) && !exists(live + ext)) move(aside + ext, live + ext);
    }
    return;
  }
  if (exists(live + kTableFile)) {
    for (const char* ext : kSideFiles) DeleteFileA((aside + ext).c_str());
    DeleteFileA((aside + kTableFile).c_str());
    return;
  }
  for (const char* ext : kSideFiles) {
    DeleteFileA((live + ext).c_str());
    if (exists(aside + ext)) move(aside + ext, live + ext);
  }
  move(aside + kTableFile, live + kTableFile);
}

}  // namespace

Result swapIn(const std::string& dataFolder, const std::string& table, const std::string& work,
              const std::function<void(int step)>& afterStep) {
  const std::string live = dataFolder + table;
  const std::string copy = dataFolder + work;
  const std::string aside = asideFolder(dataFolder) + table;
  if (inUse(live + kTableFile)) return Result::kInUse;
  for (const char* ext : kSideFiles) {
    if (inUse(live + ext)) return Result::kInUse;
  }
  makeAsideFolder(dataFolder);
  restoreTable(dataFolder, table);
  int step = 0;
  auto stepDone = [&] {
    if (afterStep) afterStep(++step);
  };
  for (const char* ext : kSideFiles) {
    if (!exists(live + ext)) continue;
    if (!move(live + ext, aside + ext)) {
      restoreTable(dataFolder, table);
      return Result::kInUse;
    }
    stepDone();
  }
  if (!move(live + kTableFile, aside + kTableFile)) {
    restoreTable(dataFolder, table);
    return Result::kInUse;
  }
  stepDone();
  for (const char* ext : kSideFiles) {
    if (!exists(copy + ext)) continue;
    if (!move(copy + ext, live + ext)) {
      restoreTable(dataFolder, table);
      return Result::kNotSwapped;
    }
    stepDone();
  }
  if (!move(copy + kTableFile, live + kTableFile)) {
    restoreTable(dataFolder, table);
    return Result::kNotSwapped;
  }
  stepDone();
  for (const char* ext : kSideFiles) {
    if (DeleteFileA((aside + ext).c_str())) stepDone();
  }
  DeleteFileA((aside + kTableFile).c_str());
  stepDone();
  return Result::kDone;
}

void restoreInterrupted(const std::string& dataFolder) {
  std::set<std::string> tables;
  for (const std::string& name : filesMatching(asideFolder(dataFolder) + "*.*")) {
    const std::size_t dot = name.find('.');
    tables.insert(name.substr(0, dot));
  }
  for (const std::string& table : tables) restoreTable(dataFolder, table);
}

void deleteWorkingCopies(const std::string& dataFolder) {
  for (const std::string& name : filesMatching(dataFolder + "~*.*")) DeleteFileA((dataFolder + name).c_str());
}

}  // namespace tableswap
