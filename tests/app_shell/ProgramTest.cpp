/*
 * Starts KVORS699.EXE as a child process and checks from outside what it shows and how it ends.
 * Program builds a temporary data directory, and where a test needs it a private copy of the
 * executable with its own KVO.INI, then launches the child. waitFor polls the child's visible
 * top-level windows until one matches, and the test posts an answer or a close message to that
 * window and reads the exit code. The two processes run side by side, so a test has to wait for a
 * window before it can judge or answer it.
 */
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

// The path of the running test executable, cut after its last backslash. The separator stays, so
// callers append a file name directly: C:\out\tests.exe gives C:\out\. The program under test is
// therefore expected beside the test executable.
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

// Takes the wanted process id into collect and brings the matches back, since EnumWindows passes a
// single LPARAM to its callback.
struct Search {
  DWORD processId;
  std::vector<TopWindow> found;
};

// Returns TRUE for the windows it skips as well, because FALSE would end the enumeration. Hidden
// windows are left out, so a window counts only from the moment it is shown. A title longer than
// 255 characters arrives cut to the buffer.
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
HWND waitFor(DWORD processId, bool (*test)(const TopWindow&), DWORD timeoutMs = 90000) {
  // The unsigned subtraction stays right when the tick counter wraps during the wait: a start of
  // 0xFFFFFFF0 and a reading of 0x10 give 32 ms.
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    for (const TopWindow& w : windowsOf(processId)) {
      if (test(w)) return w.hwnd;
    }
    Sleep(20);
  }
  // Null means that no window matched in time; callers assert on it before they post anything.
  return nullptr;
}

// What a start finds besides the data directory: the marker that keeps
// local-mode workstations out, and the KVO.INI beside a private copy of the
// program (its [Servers] connections).
struct StartSetting {
  bool isMarked = false;
  // Left empty, the program runs from the test's own folder; with text in it, a private copy is
  // made first.
  std::string iniText;
};

// The program and its libraries linked (or copied) into a folder of their
// own, so that its KVO.INI is the test's.
std::string privateProgramFolder(const std::string& folder, const std::string& iniText) {
  const std::string target = folder + "\\PROGRAM\\";
  CreateDirectoryA(target.c_str(), nullptr);
  WIN32_FIND_DATAA found{};
  // The libraries go along because Windows looks for a program's DLLs in the folder of its
  // executable first.
  for (const char* pattern : {"*.DLL", "KVORS699.EXE"}) {
    HANDLE search = FindFirstFileA((programFolder() + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      const std::string from = programFolder() + found.cFileName;
      const std::string to = target + found.cFileName;
      // A hard link saves the copying but works only within one volume, so the file is copied when
      // the temporary folder lies on another.
      if (!CreateHardLinkA(to.c_str(), from.c_str(), nullptr)) CopyFileA(from.c_str(), to.c_str(), FALSE);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  HANDLE ini = CreateFileA((target + "KVO.INI").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(ini, iniText.data(), static_cast<DWORD>(iniText.size()), &written, nullptr);
  CloseHandle(ini);
  return target;
}

// Owns one child process and its temporary folder. A test asserts started before it uses id or
// exitCode, which need a running or ended process to ask.
class Program {
 public:
  explicit Program(const std::string& arguments, const StartSetting& setting = {}) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // The name depends on the test's process id alone, so every Program of one run uses the same
    // path. One has to be destroyed before the next is built, as the loop over the refused starts
    // does by declaring it inside the body.
    folder = std::string(temp) + "shell-program-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    mkdata::EngineStore store;
    mkdata::DataDirectoryReport report;
    mkdata::createDataDirectory(folder + "\\DATA", mkdata::DataDirectoryOptions{}, store, report);
    if (setting.isMarked) CloseHandle(CreateFileA((folder + "\\DATA\\S4SERVER.ERR").c_str(), GENERIC_WRITE, 0,
                                                  nullptr, CREATE_ALWAYS, 0, nullptr));
    const std::string from = setting.iniText.empty() ? programFolder() : privateProgramFolder(folder, setting.iniText);
    // The quotes keep a folder name with spaces in one piece. DATA in the arguments is relative,
    // and it resolves because the child gets the temporary folder as its current directory.
    std::string command = "\"" + from + "KVORS699.EXE\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                             &process) != 0;
  }
  ~Program() {
    if (started) {
      // A wait of zero only asks whether the child has ended. One that still runs, for instance
      // after a failed assertion, is killed, and the next wait gives it time to go: Windows does
      // not delete an executable that is still running, so removeTree has to come last.
      if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 9);
      WaitForSingleObject(process.hProcess, 5000);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    kvo::test::removeTree(folder);
  }
  // The exit code once the program ended within the time, else -1.
  long exitCode(DWORD timeoutMs = 60000) {
    // With a timeout of 0 this returns at once, and -1 then means the program is still running.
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
  // Gives the program time to put up anything further, so that the loop below would see a start-up
  // step that ran on behind the box.
  Sleep(1500);
  EXPECT_EQ(program.exitCode(0), -1) << "the program waits for the box to be answered";
  for (const TopWindow& w : windowsOf(program.id())) {
    EXPECT_TRUE(w.hwnd == box || w.className == "QELFRAME") << "no start-up step runs: " << w.className << " "
                                                              << w.title;
  }
  // Posted rather than sent, so the test does not block on the message loop of the other process.
  PostMessageA(box, WM_COMMAND, Message::kCommandOk, 0);
  EXPECT_EQ(program.exitCode(), 0) << "the program ends after the one box";
}

// The texts of a box's controls, one after another.
std::string boxText(HWND box) {
  std::string text;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lParam) {
        char part[1024] = {};
        GetWindowTextA(child, part, sizeof part);
        *reinterpret_cast<std::string*>(lParam) += std::string(part) + "\n";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

// The field says is a fragment to be found anywhere in the box's text, so the wording around it is
// free to change; what only labels a failure.
struct RefusedStart {
  const char* what;
  const char* arguments;
  StartSetting setting;
  const char* says;
};

TEST(Program, AStartTheEngineRefusesShowsOneBoxSayingWhyThenTheProgramEnds) {
  // Nothing listens on port 1 of the loopback address.
  const std::string refused = "[Servers]\r\nS4SERVER=Driver={PostgreSQL ANSI};Server=127.0.0.1;Port=1;Database=kvo;Uid=kvo;\r\n";
  // The first case has no KVO.INI text and runs from the test's folder with the marker set; the
  // other three each get a private copy whose [Servers] section decides the refusal.
  const RefusedStart starts[] = {
      {"a local start on a folder marked for the server", "/L DATA", {true, ""}, "/C client-server switch"},
      {"no connection for the server id", "/L /C /V:ELSEWHERE DATA", {false, refused}, "no connection for server ELSEWHERE"},
      {"a password in the connection text", "/L /C DATA",
       {false, "[Servers]\r\nS4SERVER=Driver={PostgreSQL ANSI};Server=127.0.0.1;Uid=kvo;Pwd=secret;\r\n"},
       "holds a password"},
      {"a server that does not answer", "/L /C DATA", {false, refused}, "The server does not answer"},
  };
  for (const RefusedStart& start : starts) {
    Program program(start.arguments, start.setting);
    ASSERT_TRUE(program.started) << start.what;
    HWND box = waitFor(program.id(), [](const TopWindow& w) { return w.title == "Installation/Environment Error"; });
    ASSERT_NE(box, nullptr) << start.what;
    EXPECT_NE(boxText(box).find(start.says), std::string::npos) << start.what << ": " << boxText(box);
    // Both OK ids are posted, the system's and the framework's, so the test does not depend on
    // which kind of box shows the error.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    PostMessageA(box, WM_COMMAND, Message::kCommandOk, 0);
    EXPECT_EQ(program.exitCode(), 0) << start.what << ": the program ends cleanly after the one box";
  }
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
  // A requested close leads to exit code 0, whereas the destructor kills with 9, so the code tells
  // the two endings apart.
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.exitCode(), 0);
}

// A second copy of the program is refused while the first runs: it ends at
// once and shows nothing.
TEST(Program, ASecondCopyIsRefused) {
  Program first("/L DATA");
  ASSERT_TRUE(first.started);
  HWND frame = waitFor(first.id(), [](const TopWindow& w) { return w.className == "QELFRAME"; });
  ASSERT_NE(frame, nullptr);
  // Launched by hand instead of through another Program, whose constructor would build the data
  // directory again at the same path and whose destructor would remove it under the first copy.
  std::string command = "\"" + programFolder() + "KVORS699.EXE\" /L DATA";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION second{};
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, first.folder.c_str(),
                             &startup, &second));
  const DWORD waited = WaitForSingleObject(second.hProcess, 60000);
  EXPECT_EQ(waited, WAIT_OBJECT_0) << "the second copy ends by itself";
  if (waited != WAIT_OBJECT_0) TerminateProcess(second.hProcess, 9);
  EXPECT_TRUE(windowsOf(second.dwProcessId).empty());
  CloseHandle(second.hThread);
  CloseHandle(second.hProcess);
  EXPECT_TRUE(IsWindow(frame)) << "the first copy goes on";
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(first.exitCode(), 0);
}
