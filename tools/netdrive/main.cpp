/*
 * Feeds the whole command line, program name included, to one mapping run.
 */
#include <windows.h>

#include "tools/netdrive/NetDrive.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  netdrive::SystemNetApi net;
  netdrive::mapNetworkDrive(netdrive::commandWords(GetCommandLineA()), net, netdrive::readStandardInputLine);
  return 0;
}
