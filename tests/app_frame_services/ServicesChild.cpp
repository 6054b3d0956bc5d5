/*
 * Does the work of a helper process that uses the same tables as the process that started it. The
 * role is chosen by argv[2]; it starts the data layer on the given folder, keeps step through
 * named events and reports by its exit code. The events must exist beforehand, since they are
 * opened here and not created.
 */
#include "ServicesChild.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/documents/CounterService.h"
#include "app/documents/TableLocator.h"
#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/data/DataBase.h"
#include "framework/data/Question.h"

namespace kvo::test {

namespace {

// Questions from the data layer are answered in code, as nobody sits at this process. draw tries
// again; hold-lock gives up, and a lock it does not get ends in exit code 3.
int retryEveryQuestion(const char*, const char*, int, int) { return Question::answerRetry; }
int cancelEveryQuestion(const char*, const char*, int, int) { return Question::answerCancel; }

void startData(const char* folder, Question::Answerer answerer) {
  Qel::pStringData = new String(folder);
  Question::setAnswerer(answerer);
  DataBase::initialize();
}

// draw DATADIR COUNT OUTFILE READY GO: once GO is set, takes COUNT claim
// numbers and writes them to OUTFILE, one a line.
int drawRole(int argc, char** argv) {
  if (argc < 8) return 90;
  startData(argv[3], retryEveryQuestion);
  int code = 0;
  {
    // The inner block ends the life of the counters before DataBase::close below.
    TableLocator locator;
    locator.dataDirectory = String((std::string(argv[3]) + "\\").c_str());
    CounterService counters(locator);
    counters.open();
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[6]);
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[7]);
    if (!ready || !go) return 2;
    // Set once the counters are open, so start-up time is over before the caller sets GO.
    SetEvent(ready);
    WaitForSingleObject(go, 30000);
    std::ofstream out(argv[5], std::ios::binary);
    const int count = std::atoi(argv[4]);
    for (int i = 0; i < count; ++i) {
      String number = counters.nextNumber(1, 0, 0);
      // The loop goes on after an empty number, so OUTFILE still gets COUNT lines and the exit
      // code tells of the failure.
      if (number.length() == 0) code = 4;
      out << number.pText() << "\n";
    }
    CloseHandle(ready);
    CloseHandle(go);
  }
  DataBase::close();
  return code;
}

// hold-lock DATADIR TABLE LOCKED RELEASE: locks the first row of TABLE,
// sets LOCKED, waits for RELEASE, then unlocks and ends.
int holdLockRole(int argc, char** argv) {
  if (argc < 7) return 90;
  startData(argv[3], cancelEveryQuestion);
  int code = 0;
  {
    String path(argv[4]);
    DataBase* table = DataBase::open(path);
    HANDLE locked = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[5]);
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, argv[6]);
    if (!table || !locked || !release) return 2;
    table->goTop();
    if (!table->lock(0)) {
      code = 3;
    } else {
      SetEvent(locked);
      // After 60 seconds without RELEASE the code is 5, but the row is still unlocked.
      if (WaitForSingleObject(release, 60000) != WAIT_OBJECT_0) code = 5;
      table->unlock();
    }
    CloseHandle(locked);
    CloseHandle(release);
    delete table;
  }
  DataBase::close();
  return code;
}

}  // namespace

// Reads argv[2] at once, so the caller must have seen at least three arguments. 90 stands for too
// few arguments, 91 for an unknown role.
int runChildRole(int argc, char** argv) {
  const char* role = argv[2];
  if (std::strcmp(role, "draw") == 0) return drawRole(argc, argv);
  if (std::strcmp(role, "hold-lock") == 0) return holdLockRole(argc, argv);
  return 91;
}

}  // namespace kvo::test
