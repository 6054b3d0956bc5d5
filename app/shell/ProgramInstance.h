#pragma once

#include <windows.h>

// The one running copy of a program on this machine: a named mutex that
// the first copy creates and holds as long as it runs. A second copy finds
// the name taken and is refused.
class ProgramInstance {
 public:
  explicit ProgramInstance(const char* name);
  ProgramInstance(const ProgramInstance&) = delete;
  ProgramInstance& operator=(const ProgramInstance&) = delete;
  ~ProgramInstance();

  // 1 when this is the only copy running; also 1 when the system could not
  // make the mutex at all, so that a start is never refused for that.
  int isOnlyCopy() const { return onlyCopy; }

  // The mutex name of the main program.
  static constexpr const char* kMainProgram = "KVORS699";

 private:
  HANDLE mutex = nullptr;
  int onlyCopy = 1;
};
