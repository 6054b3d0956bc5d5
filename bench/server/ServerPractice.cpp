/*
 * Copies a data directory to a database server with KVODATA, registers the connection in KVO.INI
 * and restarts the data layer in client/server mode. The destructor undoes mode and registration;
 * serverId is set only once the copy has succeeded, so an empty one tells it there is nothing to
 * undo.
 */
#include "bench/server/ServerPractice.h"

#include <windows.h>

#include <cstdio>

#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/data/CodeBase.h"
#include "framework/data/DataBase.h"
#include "tests/xbase_client/ClientLibrary.h"

ServerPractice::~ServerPractice() {
  if (serverId.empty()) return;
  DataBase::close();
  Qel::cbVersion = 0;
  WritePrivateProfileStringA("Servers", serverId.c_str(), nullptr, iniFile.c_str());
}

bool ServerPractice::start(const std::string& folder, const std::string& connection) {
  if (connection.empty()) return true;
  if (runKvodata("\"" + folder + "\" --server \"" + connection + "\" --copy") != 0) {
    std::printf("KVODATA could not copy %s to the server\n", folder.c_str());
    return false;
  }
  iniFile = besideProgram("KVO.INI");
  serverId = "KVOBENCH" + std::to_string(GetCurrentProcessId());
  WritePrivateProfileStringA("Servers", serverId.c_str(), connection.c_str(), iniFile.c_str());
  DataBase::close();
  Qel::cbVersion = 1;
  if (Qel::pServerId) *Qel::pServerId = String(serverId.c_str());
  // Cleared before initialize, so the test below sees this attempt's failure and not an earlier
  // one.
  Qel::cbOpenFailure = 0;
  DataBase::initialize();
  if (Qel::cbOpenFailure || !CodeBase::isLoaded()) {
    std::printf("the data layer could not connect to the server\n");
    return false;
  }
  std::printf("the tables on the server\n");
  return true;
}

std::string serverArgument(int& argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) != "--server") continue;
    const std::string connection = argv[i + 1];
    // Everything from `--server` on disappears for the caller: with `bench dir --server conn`,
    // argc goes from 4 to 2.
    argc = i;
    return connection;
  }
  return {};
}
