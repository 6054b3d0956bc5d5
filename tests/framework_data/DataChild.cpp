/*
 * Holds the roles that a copy of the test program plays as a child process: binding the engine,
 * holding a lock, numbering records and acting as a client. runChildRole picks the role by name,
 * and the role sets the global settings, installs an answerer and starts the data layer, in that
 * order. Results go back through the exit code, a result file or named events. Each role closes
 * the data layer before it returns normally.
 */
#include "DataChild.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>
#include <fstream>

#include "CounterFrame.h"
#include "DataFixture.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/core/String.h"
#include "framework/data/DataBase.h"
#include "framework/data/Question.h"

namespace {

// Shared by appendAnswer and result(), so a role must set it before either can run.
std::string resultFile;

int appendAnswer(const char* text, const char* title, int, int) {
  // Opened in append mode and closed again for each message, so the file keeps the order of events
  // and is complete up to the last one.
  std::ofstream out(resultFile, std::ios::app | std::ios::binary);
  out << title << "\n" << text << "\n";
  return Question::answerOk;
}

// Cancel gives up at once, so a lock that cannot be had ends the attempt.
int cancelEveryQuestion(const char*, const char*, int, int) { return Question::answerCancel; }

// Retry keeps asking, so a process competing for the same counter row waits its turn instead of
// losing a record.
int retryEveryQuestion(const char*, const char*, int, int) { return Question::answerRetry; }

// bind RESULTFILE DATADIR: starts and stops the data layer, writing every
// message it shows and then the binding's failure flag to RESULTFILE.
int bindRole(int argc, char** argv) {
  // The role's name is argv[2] and its arguments start at argv[3], so two arguments need an argc
  // of 5. Exit code 90 means too few.
  if (argc < 5) return 90;
  resultFile = argv[3];
  Qel::pStringData = new String(argv[4]);
  // Installed before the start, so that messages from the binding itself are caught.
  Question::setAnswerer(appendAnswer);
  initializeDataLayer();
  {
    std::ofstream out(resultFile, std::ios::app | std::ios::binary);
    out << "failure=" << Qel::cbOpenFailure << "\n";
  }
  DataBase::close();
  return 0;
}

// hold-lock DATADIR TABLE KEY LOCKED RELEASE: locks the record KEY of TABLE,
// sets LOCKED, waits for RELEASE, then unlocks and ends.
int holdLockRole(int argc, char** argv) {
  if (argc < 8) return 90;
  Qel::pStringData = new String(argv[3]);
  Question::setAnswerer(cancelEveryQuestion);
  initializeDataLayer();
  int code = 0;
  {
    String path(argv[4]);
    DataBase* table = DataBase::open(path);
    String key(argv[5]);
    // Opens events that the parent must already have created under these names; otherwise the
    // handle is null and the role ends with code 2.
    HANDLE locked = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[6]);
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, argv[7]);
    table->selectIndex(0);
    // The tests run from left to right, so the lock is tried only after the events are open and
    // the record is found.
    if (!locked || !release || !table->seekExact(key, 1) || !table->lock(0)) {
      code = 2;
    } else {
      // Set only once the lock is held, so the parent can rely on it from then on.
      SetEvent(locked);
      // The limit of 60 seconds keeps a child from staying behind when its parent fails; the lock
      // is still released and code 3 tells of it.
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

// number DATADIR COUNTERS TABLE COUNT READY GO: after READY is set and GO
// arrives, writes COUNT new records numbered from COUNTERS into TABLE.
int numberRole(int argc, char** argv) {
  if (argc < 9) return 90;
  Qel::pStringData = new String(argv[3]);
  Question::setAnswerer(retryEveryQuestion);
  initializeDataLayer();
  int code = 0;
  {
    // Made before the view and destroyed after it, so the application window that hands out
    // numbers is there for every write.
    CounterFrame frame(argv[4]);
    Vue view;
    List links(1);
    links.insert(new Link(0, Link::linkCharacter | Link::linkAutoKey, 0, 0, 0));
    links.insert(new Link(1, Link::linkCharacter, 1, 0, 0));
    view.setLinks(links);
    List paths(1);
    paths.insert(new String(argv[5]));
    view.setDataBases(paths);
    view.body()->indexNumber = 0;
    const int count = std::atoi(argv[6]);
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[7]);
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[8]);
    if (!ready || !go) return 2;
    // Tells the parent that the slow preparation is over; waiting for GO then lets several
    // children write at the same moment.
    SetEvent(ready);
    WaitForSingleObject(go, 30000);
    for (int i = 0; i < count; ++i) {
      Record rec;
      // Only column 1 is filled; column 0 is the automatic key and is left for the write to
      // number.
      rec.setString(String(("child " + std::to_string(i)).c_str()), 1);
      String none;
      view.write(rec, none);
      // A single failed write fixes the code at 4, and later successes do not clear it.
      if (view.writeCode() != vcOk) code = 4;
    }
    CloseHandle(ready);
    CloseHandle(go);
  }
  DataBase::close();
  return code;
}

void result(const std::string& line) {
  std::ofstream out(resultFile, std::ios::app | std::ios::binary);
  out << line << "\n";
}

// client RESULTFILE DATADIR TABLE: client/server mode over the client
// library in this program's folder; writes what it saw to RESULTFILE.
int clientRole(int argc, char** argv) {
  if (argc < 6) return 90;
  resultFile = argv[3];
  // Selects client/server mode, so it and the two ids must be set before the layer starts.
  Qel::cbVersion = 1;
  Qel::pStringData = new String(argv[4]);
  Qel::pServerId = new String("S4SERVER");
  Qel::pProcessId = new String("23165");
  Question::setAnswerer(appendAnswer);
  initializeDataLayer();
  result("failure=" + std::to_string(Qel::cbOpenFailure));
  using Calls = const char* (*)();
  // Finds the library only if the start has already loaded it; otherwise it gives null and no
  // calls line is written.
  HMODULE client = GetModuleHandleA("KVOR6630.DLL");
  auto calls = client ? reinterpret_cast<Calls>(reinterpret_cast<void*>(GetProcAddress(client, "testClientCalls"))) : nullptr;
  if (!Qel::cbOpenFailure) {
    String path(argv[5]);
    DataBase* table = DataBase::open(path);
    table->selectIndex(0);
    table->goTop();
    result(std::string("name=") + table->getString(1).pText() + " field=" + table->getFieldName(1).pText());
    const int id = table->dataBaseId();
    delete table;
    result("kept=" + std::to_string(DataBase::registered(path) != nullptr));
    table = DataBase::open(path);
    // An equal id shows that the table was reused; one opened anew would have a new id.
    result("same=" + std::to_string(table->dataBaseId() == id));
    table->selectIndex(0);
    table->goTop();
    if (table->lock(0)) {
      String name("Anne");
      table->setString(name, 1);
      table->flushTable();
      table->unlock();
    }
    // Two calls after one change: the first should write it and the second find nothing, giving
    // "flushed=10".
    const int first = DataBase::flush();
    const int second = DataBase::flush();
    result("flushed=" + std::to_string(first) + std::to_string(second));
    // Overrides keeping the table open, so this release really closes it.
    table->closeOnRelease = 1;
    delete table;
    result("closed=" + std::to_string(DataBase::registered(path) == nullptr));
  }
  // Read before the data layer closes, because the text lives inside the client library.
  if (calls) result(std::string("calls=") + calls());
  DataBase::close();
  return 0;
}

}  // namespace

// Expects the caller to have made sure that argv[2] exists. An unknown role gives 91, distinct
// from the 90 for missing arguments.
int runChildRole(int argc, char** argv) {
  const char* role = argv[2];
  if (std::strcmp(role, "bind") == 0) return bindRole(argc, argv);
  if (std::strcmp(role, "hold-lock") == 0) return holdLockRole(argc, argv);
  if (std::strcmp(role, "number") == 0) return numberRole(argc, argv);
  if (std::strcmp(role, "client") == 0) return clientRole(argc, argv);
  return 91;
}
