/*
 * Runs two copies of this executable that send requisitions into one data directory at the same
 * moment. The constructor creates a named event and starts both children; each child opens its
 * views and only then waits on that event. finishedWell() sets the event, waits and collects the
 * exit codes: 0 for all sent, 2 when the start never came, 3 for a failed send, 90 for bad
 * arguments.
 */
#include "tests/app_lab/LabSendChild.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/clinical/LabRequisitionSender.h"
#include "app/clinical/LabRequisitionViews.h"
#include "app/documents/TableViews.h"
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"
#include "framework/data/Question.h"
#include "schema/Columns.h"
#include "tests/app_lab/LabFixture.h"
#include "tests/harness/OwnProgram.h"

namespace {

constexpr DWORD kWait = 120000;

int cancelEveryQuestion(const char*, const char*, int, int) { return Question::answerCancel; }

}  // namespace

LabSendChildren::LabSendChildren(const std::string& dataDirectory, int count) {
  char name[96];
  std::snprintf(name, sizeof name, "kvo-lab-send-%lu", GetCurrentProcessId());
  // Manual reset, so one SetEvent releases both children and a child that starts waiting later
  // still passes.
  startEvent = CreateEventA(nullptr, TRUE, FALSE, name);
  // A backslash before the closing quote would escape it.
  const std::string folder = dataDirectory.substr(0, dataDirectory.find_last_not_of('\\') + 1);
  for (int child = 0; child < 2; ++child)
    processes[child] = kvo::test::startOwnProgram("--child lab-send \"" + folder + "\" " + name + " " +
                                                  std::to_string(count) + " " + std::to_string(child));
}

LabSendChildren::~LabSendChildren() {
  for (HANDLE& process : processes) {
    if (!process) continue;
    if (WaitForSingleObject(process, kWait) != WAIT_OBJECT_0) TerminateProcess(process, 99);
    CloseHandle(process);
  }
  if (startEvent) CloseHandle(startEvent);
}

bool LabSendChildren::finishedWell() {
  SetEvent(startEvent);
  for (int child = 0; child < 2; ++child) {
    // After a timeout the code stays STILL_ACTIVE, which is not 0, so the result is false.
    if (WaitForSingleObject(processes[child], kWait) == WAIT_OBJECT_0) GetExitCodeProcess(processes[child], &codes[child]);
  }
  return codes[0] == 0 && codes[1] == 0;
}

int runLabSendChild(int argc, char** argv) {
  if (argc < 7 || std::strcmp(argv[2], "lab-send") != 0) return 90;
  // Puts back the backslash the constructor took off.
  const String folder = String(argv[3]) + String("\\");
  Qel::pStringData = new String(folder);
  Question::setAnswerer(cancelEveryQuestion);
  DataBase::initialize();
  int code = 0;
  {
    // The block ends the sender and the views before DataBase::close() runs.
    Vue tests;
    labviews::openTestRows(tests, folder);
    Vue counters;
    List links(1);
    for (int n = 0; n <= col::odometer::kObecfile; ++n) tableviews::addLink(links, n, Link::linkCharacter, n, 0);
    tableviews::openView(counters, links, {tbl::kOdometer}, 0, folder);
    LabRequisitionSender sender(folder, [&counters] { return counters.nextCounter(col::odometer::kLabbatch, 0); });
    HANDLE start = OpenEventA(SYNCHRONIZE, FALSE, argv[4]);
    if (!start || WaitForSingleObject(start, kWait) != WAIT_OBJECT_0) code = 2;
    const int count = std::atoi(argv[5]);
    for (int n = 0; code == 0 && n < count; ++n) {
      char number[16];
      // The child's digit comes first, as in 10000003 for child 1, which keeps the children's
      // numbers apart.
      std::snprintf(number, sizeof number, "%s%07d", argv[6], n);
      Record r = labfixture::requisition("", number);
      if (!sender.send(r, tests)) code = 3;
    }
    if (start) CloseHandle(start);
  }
  DataBase::close();
  return code;
}
