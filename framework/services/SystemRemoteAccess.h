#pragma once

#include <windows.h>

#include "framework/core/Api.h"
#include "framework/services/RemoteAccess.h"

// The system's remote-access client (RASAPI32.DLL), loaded and bound by name
// when first needed, so the program runs without it; only dialling then fails.
class KVO_API SystemRemoteAccess : public RemoteAccess {
 public:
  SystemRemoteAccess() = default;
  SystemRemoteAccess(const SystemRemoteAccess&) = delete;
  SystemRemoteAccess& operator=(const SystemRemoteAccess&) = delete;
  ~SystemRemoteAccess() override;

  int load() override;
  void unload() override;
  unsigned long dial(const RasDialParams& params, HWND window, RasConnection& connection) override;
  unsigned long errorString(unsigned long code, char* buffer, unsigned size) override;
  unsigned long hangUp(RasConnection connection) override;

 private:
  HMODULE library = nullptr;
  FARPROC pRasDial = nullptr;
  FARPROC pRasGetErrorString = nullptr;
  FARPROC pRasHangUp = nullptr;
  FARPROC pRasGetConnectStatus = nullptr;
};
