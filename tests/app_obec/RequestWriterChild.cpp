/*
 * Lets a test write to one request file from two real processes at once. The parent starts this
 * executable twice and then sets a named event; each child waits for it, writes its lines and
 * reports success through its exit code, which the parent collects.
 */
#include "tests/app_obec/RequestWriterChild.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/comms/ObecRequestFile.h"
#include "app/comms/formats/ObecFiles.h"
#include "tests/harness/OwnProgram.h"

namespace {

// Two minutes in milliseconds, for the children's wait as well as the parent's.
constexpr DWORD kWait = 120000;

}  // namespace

std::string childRequestLine(int child, int n) {
  char healthNumber[16];
  // One digit for the child and nine for n: child 1 with n 7 gives 2000000007.
  std::snprintf(healthNumber, sizeof healthNumber, "%d%09d", child + 1, n);
  return kvo::comms::obecRequestLine(healthNumber, child ? "BB" : "AA");
}

int runTwoRequestWriters(const std::string& path, int count) {
  char name[96];
  std::snprintf(name, sizeof name, "kvo-obec-write-%lu", GetCurrentProcessId());
  // Manual reset keeps the event set, so a child that arrives late still gets through; the process
  // id keeps parallel runs apart.
  HANDLE start = CreateEventA(nullptr, TRUE, FALSE, name);
  HANDLE processes[2] = {nullptr, nullptr};
  for (int child = 0; child < 2; ++child)
    processes[child] = kvo::test::startOwnProgram("--child obec-write \"" + path + "\" " + name + " " +
                                                  std::to_string(count) + " " + std::to_string(child));
  SetEvent(start);
  int ok = processes[0] && processes[1];
  for (HANDLE process : processes) {
    if (!process) continue;
    DWORD code = 99;
    // A child killed here cannot end with code 0, so it counts as failed.
    if (WaitForSingleObject(process, kWait) != WAIT_OBJECT_0) TerminateProcess(process, 99);
    GetExitCodeProcess(process, &code);
    if (code != 0) ok = 0;
    CloseHandle(process);
  }
  CloseHandle(start);
  return ok;
}

int runRequestWriterChild(int argc, char** argv) {
  if (argc < 7 || std::strcmp(argv[2], "obec-write") != 0) return 90;
  const std::string path = argv[3];
  HANDLE start = OpenEventA(SYNCHRONIZE, FALSE, argv[4]);
  if (!start || WaitForSingleObject(start, kWait) != WAIT_OBJECT_0) return 91;
  CloseHandle(start);
  const int count = std::atoi(argv[5]);
  const int child = std::atoi(argv[6]);
  int failures = 0;
  // Every other line is a repeat looked up in the file, as a patient saved
  // twice between two transmissions.
  for (int n = 0; n < count; ++n) {
    if (!obecfile::writeRequestLine(path, childRequestLine(child, n), 0)) ++failures;
    if (n % 2 && !obecfile::writeRequestLine(path, childRequestLine(child, n - 1), 0)) ++failures;
  }
  return failures ? 1 : 0;
}
