#include <windows.h>

#include "tools/launcher/Launcher.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  return launcher::runLauncher(instance, previous, commandLine ? commandLine : "", show);
}
