#include <windows.h>

#include "tools/launcher/Launcher.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  // The launcher loads nothing of its own at run time: only the system's
  // libraries, never one found in the current or a data folder.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  return launcher::runLauncher(instance, previous, commandLine ? commandLine : "", show);
}
