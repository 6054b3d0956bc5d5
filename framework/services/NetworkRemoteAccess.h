#pragma once

#include <windows.h>

#include "framework/core/Api.h"
#include "framework/services/RemoteAccess.h"

// For sites that reach the central server over their own network: nothing
// is dialled, and a dial reports the progress a remote-access line shows, up
// to "connected", so the transfer engine goes on to its connection test.
class KVO_API NetworkRemoteAccess : public RemoteAccess {
 public:
  int load() override;
  void unload() override;
  unsigned long dial(const RasDialParams& params, HWND window, RasConnection& connection) override;
  unsigned long errorString(unsigned long code, char* buffer, unsigned size) override;
  unsigned long hangUp(RasConnection connection) override;
};
