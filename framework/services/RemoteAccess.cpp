#include "framework/services/RemoteAccess.h"

#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/services/NetworkRemoteAccess.h"
#include "framework/services/ScriptedRemoteAccess.h"
#include "framework/services/SystemRemoteAccess.h"

RemoteAccess* RemoteAccess::make() {
  const String choice("RAS", "Dialler", "System", IniFile::path().pText());
  if (lstrcmpiA(choice.pText(), "Network") == 0) return new NetworkRemoteAccess;
  if (lstrcmpiA(choice.pText(), "Scripted") == 0) return new ScriptedRemoteAccess;
  return new SystemRemoteAccess;
}

UINT RemoteAccess::dialEventMessage() {
  // The kernel registers the message at start-up; before that (and in tests
  // without an application) it is registered here under the same name.
  if (Qel::rasDialEvent) return Qel::rasDialEvent;
  const UINT message = RegisterWindowMessageA("RasDialEvent");
  return message ? message : 52429;
}
