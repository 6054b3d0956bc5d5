/*
 * Lets a test meet a row that another process has locked. The constructor starts the child with
 * the names of two events and waits until the child, running runLockHolder, signals that it has
 * the lock; release sets the second event and waits for the child to exit.
 */
#include "tests/app_accounts/LockHolder.h"

#include <cstring>

#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/data/DataBase.h"
#include "framework/data/Question.h"

namespace {

constexpr DWORD kWait = 30000;

int cancelEveryQuestion(const char*, const char*, int, int) { return Question::answerCancel; }

}  // namespace

// The command line takes the names of both events, so they must stay declared before child.
LockHolder::LockHolder(const std::string& dataFolder, const std::string& tablePath, const std::string& key)
    : child("hold-lock \"" + dataFolder + "\" \"" + tablePath + "\" " + key + " " + locked.name() + " " +
            released.name()) {
  holding = child.started() && locked.wait(kWait);
}

LockHolder::~LockHolder() {
  if (!ended) release();
}

bool LockHolder::release() {
  if (!child.started() || ended) return false;
  released.set();
  ended = true;
  holding = false;
  return child.wait(kWait) == 0;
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
    // The checks stop at the first failure, so the row is locked only when both events could be
    // opened.
    if (!locked || !release || !table->seekExact(key, 1) || !table->lock(0)) {
      code = 2;
    } else {
      SetEvent(locked);
      // The wait is bounded, so a child whose parent never signals still unlocks the row and ends,
      // with code 3.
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
