/*
 * Starts KVODATA and loads the client library for tests that run beside them in one folder.
 * ClientLibrary::connect writes a server entry to KVO.INI, loads the DLL and connects by the
 * entry's id; the destructor takes these steps back, also after a connect that failed halfway.
 */
#include "ClientLibrary.h"

namespace {

template <class F>
F entry(HMODULE module, const char* pName) {
  // A name the module does not export stays null through both casts, so callers can test the
  // result before calling it.
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, pName)));
}

}  // namespace

std::string besideProgram(const std::string& name) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string full(path, n);
  // The backslash is kept: C:\T\A.EXE and KVO.INI give C:\T\KVO.INI.
  return full.substr(0, full.find_last_of('\\') + 1) + name;
}

DWORD runKvodata(const std::string& arguments) {
  std::string command = "\"" + besideProgram("KVODATA.EXE") + "\" " + arguments;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION info{};
  // 99 stands for a program that did not start, and 98 below for one whose end or exit code could
  // not be had.
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info)) return 99;
  CloseHandle(info.hThread);
  DWORD code = 98;
  if (WaitForSingleObject(info.hProcess, INFINITE) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  return code;
}

bool ClientLibrary::connect(const std::string& connection, std::string& problem) {
  ini = besideProgram("KVO.INI");
  serverId = "KVOCLIENT" + std::to_string(GetCurrentProcessId());
  // The entry must be there before connectTo, which is given only its id.
  WritePrivateProfileStringA("Servers", serverId.c_str(), connection.c_str(), ini.c_str());
  module = LoadLibraryA("KVOR6630.DLL");
  if (!module) {
    problem = "KVOR6630.DLL does not load";
    return false;
  }
  const auto initLow = entry<int (*)(const char*, long)>(module, "kvocode4initLow");
  const auto connectTo =
      entry<int (*)(const char*, const char*, const char*, const char*, const char*)>(module, "kvocode4connect");
  if (!initLow || !connectTo || initLow("KVOR7630.DLL", 6300) != 0 ||
      connectTo(serverId.c_str(), "23165", nullptr, nullptr, nullptr) != 0) {
    problem = "the client library does not connect to the server";
    return false;
  }
  return true;
}

ClientLibrary::~ClientLibrary() {
  if (module) {
    // The undo function lives in the module, so it has to run before FreeLibrary.
    if (const auto undo = entry<int (*)()>(module, "kvocode4initUndo")) undo();
    FreeLibrary(module);
  }
  // A null value removes the entry from the file.
  if (!serverId.empty()) WritePrivateProfileStringA("Servers", serverId.c_str(), nullptr, ini.c_str());
}
