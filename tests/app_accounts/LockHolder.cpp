#include "tests/app_accounts/LockHolder.h"

#include <cstdio>
#include <cstring>

#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/data/DataBase.h"
#include "framework/data/Question.h"

namespace {

constexpr DWORD kWait = 30000;

std::string eventName(const char* role) {
  static int serial = 0;
  char name[96];
  std::snprintf(name, sizeof name, "kvo-accounts-%lu-%d-%s", GetCurrentProcessId(), ++serial, role);
  return name;
}

std::string ownProgram() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

int cancelEveryQuestion(const char*, const char*, int, int) { return Question::answerCancel; }

}  // namespace

LockHolder::LockHolder(const std::string& dataFolder, const std::string& tablePath, const std::string& key) {
  const std::string locked = eventName("locked");
  const std::string released = eventName("release");
  lockedEvent = CreateEventA(nullptr, TRUE, FALSE, locked.c_str());
  releaseEvent = CreateEventA(nullptr, TRUE, FALSE, released.c_str());
  const std::string program = ownProgram();
  std::string line = "\"" + program + "\" --child hold-lock \"" + dataFolder + "\" \"" + tablePath + "\" " + key +
                     " " + locked + " " + released;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return;
  CloseHandle(info.hThread);
  process = info.hProcess;
  holding = WaitForSingleObject(lockedEvent, kWait) == WAIT_OBJECT_0;
}

LockHolder::~LockHolder() {
  if (process) {
    SetEvent(releaseEvent);
    if (WaitForSingleObject(process, kWait) != WAIT_OBJECT_0) TerminateProcess(process, 99);
    CloseHandle(process);
  }
  if (lockedEvent) CloseHandle(lockedEvent);
  if (releaseEvent) CloseHandle(releaseEvent);
}

bool LockHolder::release() {
  if (!process) return false;
  SetEvent(releaseEvent);
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(process, kWait) == WAIT_OBJECT_0) GetExitCodeProcess(process, &code);
  CloseHandle(process);
  process = nullptr;
  holding = false;
  return code == 0;
}

int runLockHolder(int argc, char** argv) {
  if (argc < 8 || std::strcmp(argv[2], "hold-lock") != 0) return 90;
  Qel::pStringData = new String(argv[3]);
  Question::setAnswerer(cancelEveryQuestion);
  DataBase::initialize();
  int code = 0;
  {
    String path(argv[4]);
    DataBase* table = DataBase::open(path);
    String key(argv[5]);
    HANDLE locked = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[6]);
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, argv[7]);
    table->selectIndex(0);
    if (!locked || !release || !table->seekExact(key, 1) || !table->lock(0)) {
      code = 2;
    } else {
      SetEvent(locked);
      if (WaitForSingleObject(release, 60000) != WAIT_OBJECT_0) code = 3;
      table->unlock();
    }
    if (locked) CloseHandle(locked);
    if (release) CloseHandle(release);
    delete table;
  }
  DataBase::close();
  return code;
}
