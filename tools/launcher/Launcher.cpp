/*
 * Picks the program to start from the files on disk and starts it. runLauncher finds the main
 * program in the current directory, works out the data directory from the command line, and looks
 * there for an upgrade package. A package that starts, or fails to start, ends the run; one that
 * is refused or not newer is reported in a message box and the main program is started instead.
 * Trouble is otherwise told by beeps or by bringing an existing frame window forward, since the
 * return value is 0 on every path.
 */
#include "tools/launcher/Launcher.h"

#include "framework/services/PackageSignature.h"
#include "framework/services/ProgramStart.h"
#include "framework/services/UpgradeStart.h"
#include "tools/launcher/LauncherText.h"

namespace launcher {

namespace {

// Files with any of these marks are passed over by findNewestFile.
constexpr DWORD kNotNormal = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
constexpr int kShowMaximized = 3;
// Starts with a backslash because it is joined to a directory without one; the package pattern has
// none because kPackageFolder ends in one.
constexpr const char* kMainPattern = "\\KVORS???.EXE";
constexpr const char* kDefaultData = "\\DATA";
constexpr const char* kPackageFolder = "\\RAS\\IN\\CODE\\ARC\\";
constexpr const char* kPackagePattern = "KVOUP???.EXE";

std::string currentDirectory() {
  char folder[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
  // On a path too long for the buffer the call returns the size it needs, not a length, so that
  // case gives an empty string like a failure does.
  if (length == 0 || length >= MAX_PATH) return std::string();
  std::string out(folder, length);
  if (out.size() > 3 && out.back() == '\\') out.pop_back();
  return out;
}

std::string withoutClosingBackslash(const std::string& folder) {
  return folder.size() > 3 && folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder;
}

void beep(int times) {
  for (int i = 0; i < times; ++i) MessageBeep(0);
}

// A missing string has length 0 and gives an empty text; a string longer than the buffer is cut to
// 511 characters.
std::string text(HINSTANCE instance, UINT id) {
  char buffer[512];
  const int length = LoadStringA(instance, id, buffer, sizeof buffer);
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// Only the first %s is replaced, and a pattern without one comes back unchanged. The value is
// inserted as plain text, so a percent sign in a file name does no harm.
std::string replaced(std::string pattern, const std::string& value) {
  const std::size_t at = pattern.find("%s");
  if (at != std::string::npos) pattern.replace(at, 2, value);
  return pattern;
}

void tellRejected(HINSTANCE instance, UINT textId, const std::string& packageName) {
  const std::string message = replaced(text(instance, textId), packageName);
  MessageBoxA(nullptr, message.c_str(), text(instance, launchertext::kTitle).c_str(), MB_OK | MB_ICONSTOP);
}

// Does nothing when no window of the class QELFRAME exists.
void bringFrameForward() {
  HWND frame = FindWindowA("QELFRAME", nullptr);
  if (!frame) return;
  BringWindowToTop(frame);
  ShowWindow(frame, kShowMaximized);
}

}  // namespace

// For "/L C:\KVO /X" the scan skips /L and answers C:\KVO. A slash counts as a switch only at the
// start of a word, so "A/B" is returned whole. Quotes have no special meaning: a path with a space
// ends at the space.
std::string dataDirectoryWord(const std::string& commandLine) {
  std::size_t at = 0;
  const std::size_t end = commandLine.size();
  while (at < end) {
    if (commandLine[at] == ' ') {
      ++at;
    } else if (commandLine[at] == '/') {
      while (at < end && commandLine[at] != ' ') ++at;
    } else {
      const std::size_t stop = commandLine.find(' ', at);
      return commandLine.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
    }
  }
  return std::string();
}

int findNewestFile(std::string& name, const std::string& pattern) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  std::string newest;
  do {
    // In a do-while loop, continue still evaluates the condition, so the search moves on to the
    // next file.
    if (found.dwFileAttributes & kNotNormal) continue;
    // Newest means greatest by name, not by date: KVORS102.EXE wins over KVORS101.EXE whichever
    // was written later.
    if (newest.empty() || lstrcmpA(found.cFileName, newest.c_str()) > 0) newest = found.cFileName;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  if (newest.empty()) return 0;
  name = newest;
  return 1;
}

int runLauncher(HINSTANCE instance, HINSTANCE, const std::string& commandLine, int show) {
  const std::string current = currentDirectory();
  if (current.empty() || current.size() > programstart::kMaxPath) {
    beep(1);
    return 0;
  }
  std::string mainName;
  if (!findNewestFile(mainName, current + kMainPattern)) {
    beep(kNoProgramBeeps);
    return 0;
  }
  const std::string mainProgram = withoutClosingBackslash(current) + "\\" + mainName;
  std::string dataDirectory = dataDirectoryWord(commandLine);
  // With C:\KVO as the current directory and no word given, the data directory is C:\KVO\DATA and
  // packages are sought in C:\KVO\DATA\RAS\IN\CODE\ARC\.
  if (dataDirectory.empty()) dataDirectory = withoutClosingBackslash(current) + kDefaultData;
  const std::string packageFolder = withoutClosingBackslash(dataDirectory) + kPackageFolder;
  // Both paths are checked before any search for a package, so neither start is tried with a path
  // over the limit.
  if (mainProgram.size() > programstart::kMaxPath || packageFolder.size() > programstart::kMaxPath) {
    beep(1);
    return 0;
  }

  std::string packageName;
  if (findNewestFile(packageName, packageFolder + kPackagePattern)) {
    upgradestart::Request request;
    request.folder = packageFolder;
    request.packageName = packageName;
    request.publicKeyPath = PackageSignature::programKeyPath();
    request.privateFolder = upgradestart::privateFolder();
    request.runningVersion = PackageSignature::versionOf(mainName);
    request.arguments = {mainProgram, "/L"};
    request.show = show;
    request.rawTail = commandLine;
    const upgradestart::Result started = upgradestart::start(request);
    // The first two outcomes return, so the main program is not started a second time beside the
    // package. The last two break out of the switch and reach the ordinary start below.
    switch (started.outcome) {
      case upgradestart::Outcome::started:
        return 0;
      case upgradestart::Outcome::notStarted:
        if (started.error) bringFrameForward();
        else beep(1);
        return 0;
      case upgradestart::Outcome::refused:
        tellRejected(instance, launchertext::kPackageRefused, packageName);
        break;
      case upgradestart::Outcome::notNewer:
        tellRejected(instance, launchertext::kPackageNotNewer, packageName);
        break;
    }
  }
  const programstart::Result result = programstart::start(mainProgram, {"/L"}, show, commandLine);
  if (result.started) return 0;
  // The command line is built again only to tell the failures apart: an empty one gives a beep,
  // any other failure brings the frame window forward.
  if (programstart::commandLine(mainProgram, {"/L"}, commandLine).empty()) beep(1);
  else bringFrameForward();
  return 0;
}

}  // namespace launcher
