#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/ui/Message.h"
#include "tests/harness/RemoveTree.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

// The program itself, started as a child process on a data directory of its
// own; the test answers its boxes and closes its frame from outside.
namespace {

std::string programFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  char* slash = std::strrchr(path, '\\');
  if (slash) slash[1] = '\0';
  return path;
}

struct TopWindow {
  HWND hwnd;
  std::string className;
  std::string title;
};

struct Search {
  DWORD processId;
  std::vector<TopWindow> found;
};

BOOL CALLBACK collect(HWND hwnd, LPARAM lParam) {
  auto* s = reinterpret_cast<Search*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != s->processId || !IsWindowVisible(hwnd)) return TRUE;
  char name[64] = {};
  char title[256] = {};
  GetClassNameA(hwnd, name, sizeof name);
  GetWindowTextA(hwnd, title, sizeof title);
  s->found.push_back({hwnd, name, title});
  return TRUE;
}

std::vector<TopWindow> windowsOf(DWORD processId) {
  Search s{processId, {}};
  EnumWindows(collect, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// Waits until a visible window of the process satisfies the test.
HWND waitFor(DWORD processId, bool (*test)(const TopWindow&), DWORD timeoutMs = 15000) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    for (const TopWindow& w : windowsOf(processId)) {
      if (test(w)) return w.hwnd;
    }
    Sleep(20);
  }
  return nullptr;
}

class Program {
 public:
  explicit Program(const std::string& arguments) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    folder = std::string(temp) + "shell-program-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    mkdata::EngineStore store;
    mkdata::DataDirectoryReport report;
    mkdata::createDataDirectory(folder + "\\DATA", mkdata::DataDirectoryOptions{}, store, report);
    std::string command = "\"" + programFolder() + "KVORS699.EXE\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                             &process) != 0;
  }
  ~Program() {
    if (started) {
      if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 9);
      WaitForSingleObject(process.hProcess, 5000);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    kvo::test::removeTree(folder);
  }
  // The exit code once the program ended within the time, else -1.
  long exitCode(DWORD timeoutMs = 10000) {
    if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<long>(code);
  }
  DWORD id() const { return process.dwProcessId; }

  bool started = false;
  std::string folder;
  PROCESS_INFORMATION process{};
};

}  // namespace

TEST(Program, WithoutTheLauncherMarkerOneErrorBoxThenTheProgramEnds) {
  Program program("DATA");
  ASSERT_TRUE(program.started);
  HWND box = waitFor(program.id(), [](const TopWindow& w) { return w.title == "Error"; });
  ASSERT_NE(box, nullptr) << "the error box";
  PostMessageA(box, WM_COMMAND, Message::kCommandOk, 0);
  EXPECT_EQ(program.exitCode(), 0) << "the program ends after the one box";
}

TEST(Program, WithTheLauncherMarkerTheFrameOpensMaximisedAndClosesOnRequest) {
  Program program("/L DATA");
  ASSERT_TRUE(program.started);
  HWND frame = waitFor(program.id(), [](const TopWindow& w) { return w.className == "QELFRAME"; });
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(IsZoomed(frame)) << "maximised whatever the show command";
  HWND banner = waitFor(program.id(), [](const TopWindow& w) { return w.className == "QELVIEW"; });
  EXPECT_NE(banner, nullptr) << "the first idle step puts up the banner";
  for (const TopWindow& w : windowsOf(program.id())) EXPECT_NE(w.title, "Error");
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.exitCode(), 0);
}
