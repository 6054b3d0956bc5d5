#include "framework/services/RemoteAccess.h"

#include "framework/core/IniFile.h"
#include "framework/services/NetworkRemoteAccess.h"
#include "framework/services/SystemRemoteAccess.h"

RemoteAccess* RemoteAccess::make() {
  const String choice("RAS", "Dialler", "System", IniFile::path().pText());
  if (lstrcmpiA(choice.pText(), "Network") == 0) return new NetworkRemoteAccess;
  return new SystemRemoteAccess;
}

UINT RemoteAccess::dialEventMessage() {
  const UINT message = RegisterWindowMessageA(String(91, 0).pText());
  return message ? message : 52429;
}
