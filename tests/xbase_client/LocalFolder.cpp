/*
 * Finds the path of the running test program by asking Windows.
 */
#include "LocalFolder.h"

std::string ownProgram() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}
