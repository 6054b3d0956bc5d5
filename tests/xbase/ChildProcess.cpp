/*
 * Runs this program a second time and lets the two processes wait for each other. The role and
 * arguments travel in two environment variables, which startChild sets just before the start and
 * clears after it, and which childRole reads in the new process. A Child owns the process until
 * waitChild has collected its exit code. Signals stay raised once given, so it does not matter
 * which side arrives first.
 */
#include "tests/xbase/ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace {

const char* roleVariable = "KVO_XBASE_CHILD";
const char* argsVariable = "KVO_XBASE_ARGS";

// An empty value removes the variable. Windows needs both calls: the new process inherits the
// system's environment, while getenv reads the C runtime's own copy.
void setVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  SetEnvironmentVariableA(name, value.empty() ? nullptr : value.c_str());
  _putenv_s(name, value.c_str());
#else
  if (value.empty()) {
    unsetenv(name);
  } else {
    setenv(name, value.c_str(), 1);
  }
#endif
}

// Each argument ends with a line feed, so an empty one survives the trip, but one that contains a
// line feed would arrive as two.
std::string join(const std::vector<std::string>& args) {
  std::string all;
  for (const std::string& a : args) all += a + "\n";
  return all;
}

}  // namespace

// The variables belong to the whole process, so two starts must not overlap. The child passed in
// must not hold a running process, whose handle would be overwritten.
bool startChild(const std::string& role, const std::vector<std::string>& args, Child& child) {
  setVariable(roleVariable, role);
  setVariable(argsVariable, join(args));
  bool isStarted = false;
#ifdef _WIN32
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string command = std::string("\"") + exe + "\"";
  STARTUPINFOA si {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi {};
  isStarted = CreateProcessA(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != 0;
  if (isStarted) {
    CloseHandle(pi.hThread);
    child.handle = pi.hProcess;
  }
#else
  char exe[] = "/proc/self/exe";
  char* argv[] = {exe, nullptr};
  pid_t pid = -1;
  isStarted = posix_spawn(&pid, exe, nullptr, nullptr, argv, environ) == 0;
  if (isStarted) child.pid = pid;
#endif
  setVariable(roleVariable, "");
  setVariable(argsVariable, "");
  return isStarted;
}

// Forgetting the handle or pid makes a second wait answer -1, which lets the destructor run after
// a normal wait. Natively a child ended by a signal answers 128 plus its number, so SIGKILL gives
// 137.
int waitChild(Child& child) {
#ifdef _WIN32
  if (!child.handle) return -1;
  WaitForSingleObject(child.handle, 120000);
  DWORD code = 0;
  GetExitCodeProcess(child.handle, &code);
  CloseHandle(child.handle);
  child.handle = nullptr;
  return static_cast<int>(code);
#else
  if (child.pid < 0) return -1;
  int status = 0;
  if (waitpid(child.pid, &status, 0) < 0) return -1;
  child.pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
}

Child::~Child() { killChild(*this); }

void killChild(Child& child) {
#ifdef _WIN32
  if (child.handle) TerminateProcess(child.handle, 99);
#else
  // The check matters: kill with pid -1 would signal every process this user may reach.
  if (child.pid >= 0) kill(child.pid, SIGKILL);
#endif
  waitChild(child);
}

std::string childRole(std::vector<std::string>& args) {
  const char* role = std::getenv(roleVariable);
  if (!role || !*role) return {};
  const char* all = std::getenv(argsVariable);
  std::istringstream in(all ? all : "");
  for (std::string line; std::getline(in, line);) args.push_back(line);
  return role;
}

#ifdef _WIN32
namespace {
// Both sides get the same event, whoever creates it first, and it is manual-reset, so it stays set
// after a wait. The token may be a path, whose backslashes are not allowed in an event name:
// "C:\T" becomes "C__T".
HANDLE eventFor(const std::string& token, const std::string& name) {
  std::string full = "kvo-xbase-" + token + "-" + name;
  for (char& c : full) {
    if (c == '\\' || c == '/' || c == ':') c = '_';
  }
  return CreateEventA(nullptr, TRUE, FALSE, full.c_str());
}
}  // namespace

void raiseSignal(const std::string& token, const std::string& name) {
  HANDLE h = eventFor(token, name);
  SetEvent(h);
  // The event lives while a handle is open; the waiting side opened its own.
  static std::vector<HANDLE> kept;
  kept.push_back(h);
}

bool waitSignal(const std::string& token, const std::string& name, int timeoutMs) {
  HANDLE h = eventFor(token, name);
  bool isRaised = WaitForSingleObject(h, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
  CloseHandle(h);
  return isRaised;
}

void pauseMs(int ms) { Sleep(static_cast<DWORD>(ms)); }
#else
void raiseSignal(const std::string& token, const std::string& name) {
  std::ofstream(token + "/" + name + ".signal") << "1";
}

// Looks before it checks the time, so a timeout of 0 still finds a signal already raised. The
// token must be an existing folder here.
bool waitSignal(const std::string& token, const std::string& name, int timeoutMs) {
  for (int waited = 0;; ++waited) {
    if (std::filesystem::exists(token + "/" + name + ".signal")) return true;
    if (waited >= timeoutMs) return false;
    usleep(1000);
  }
}

void pauseMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }
#endif
