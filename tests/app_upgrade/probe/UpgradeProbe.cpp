// A stand-in for the programs the launcher and the upgrade receiver start:
// it appends its command line as one line to STARTED.TXT in its
// own folder and ends.
#include <windows.h>

#include <fstream>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  folder.erase(folder.find_last_of('\\') + 1);
  std::ofstream(folder + "STARTED.TXT", std::ios::app | std::ios::binary) << GetCommandLineA() << "\n";
  return 0;
}
