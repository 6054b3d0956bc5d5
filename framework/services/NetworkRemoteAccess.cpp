#include "framework/services/NetworkRemoteAccess.h"

namespace {

// Open port, port opened, connect device, device connected, all devices
// connected, authenticate, projection, link speed, authenticated, connected.
constexpr unsigned kProgress[] = {0, 1, 2, 3, 4, 5, 10, 11, 14, RemoteAccess::kConnected};

}  // namespace

int NetworkRemoteAccess::load() { return 1; }

void NetworkRemoteAccess::unload() {}

unsigned long NetworkRemoteAccess::dial(const RasDialParams&, HWND window, RasConnection& connection) {
  connection = nullptr;
  if (!window) return ERROR_INVALID_WINDOW_HANDLE;
  const UINT message = dialEventMessage();
  for (unsigned state : kProgress) {
    if (!PostMessageA(window, message, state, 0)) return GetLastError() ? GetLastError() : ERROR_INVALID_WINDOW_HANDLE;
  }
  connection = this;
  return 0;
}

unsigned long NetworkRemoteAccess::errorString(unsigned long code, char* buffer, unsigned size) {
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                 static_cast<DWORD>(code), 0, buffer, size, nullptr);
  if (n == 0) return ERROR_INVALID_PARAMETER;
  // The system's texts end with a line break; the status line has none.
  for (DWORD i = n; i > 0 && (buffer[i - 1] == '\r' || buffer[i - 1] == '\n'); --i) buffer[i - 1] = '\0';
  return 0;
}

unsigned long NetworkRemoteAccess::hangUp(RasConnection) { return 0; }
