/*
 * Takes the named mutex on construction and closes its handle on destruction.
 */
#include "app/shell/ProgramInstance.h"

ProgramInstance::ProgramInstance(const char* name) {
  mutex = CreateMutexA(nullptr, FALSE, name);
  // CreateMutexA also returns a handle when the name exists, so only the error code tells the two
  // cases apart.
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) onlyCopy = 0;
}

ProgramInstance::~ProgramInstance() {
  if (mutex) CloseHandle(mutex);
}
