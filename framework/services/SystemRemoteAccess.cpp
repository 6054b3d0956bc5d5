/*
 * Dials and hangs up remote-access connections through functions looked up in RASAPI32.DLL at run
 * time. load has to succeed first; until then dial, errorString and hangUp return
 * ERROR_INVALID_FUNCTION. dial starts a call whose progress reaches a window as messages, and
 * hangUp waits for the system to let the connection go. Both return system error codes, with 0 for
 * success.
 */
#include "framework/services/SystemRemoteAccess.h"

#include <ras.h>
#include <raserror.h>

#include <cstring>

namespace {

using RasDialFunction = DWORD(WINAPI*)(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA, DWORD, LPVOID, LPHRASCONN);
using RasGetErrorStringFunction = DWORD(WINAPI*)(UINT, LPSTR, DWORD);
using RasHangUpFunction = DWORD(WINAPI*)(HRASCONN);
using RasGetConnectStatusFunction = DWORD(WINAPI*)(HRASCONN, LPRASCONNSTATUSA);

// Notifications as window messages ("RasDialEvent") to the given window.
constexpr DWORD kWindowNotifier = 0xFFFFFFFF;
// The system needs a hung-up connection to be gone before the port is used
// again; it is asked every 50 ms, for at most 3 seconds.
constexpr int kHangUpPolls = 60;
constexpr DWORD kHangUpPollMs = 50;

// The step through void* avoids a direct cast between unrelated function types. F must match the
// real signature and calling convention, since nothing checks it.
template <class F>
F bound(FARPROC p) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(p));
}

// Copies at most size - 1 characters and ends the field with a zero, so a 16-byte field takes 15
// characters and longer text is cut. size must be at least 1.
void copyText(char* field, std::size_t size, const char* text) {
  const std::size_t length = strnlen(text, size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

}  // namespace

SystemRemoteAccess::~SystemRemoteAccess() { unload(); }

int SystemRemoteAccess::load() {
  if (library) return 1;
  // The error mode belongs to the whole process, so the previous value is put back right after the
  // load.
  const UINT previous = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  library = LoadLibraryA("RASAPI32.DLL");
  SetErrorMode(previous);
  if (!library) return 0;
  pRasDial = GetProcAddress(library, "RasDialA");
  pRasGetErrorString = GetProcAddress(library, "RasGetErrorStringA");
  pRasHangUp = GetProcAddress(library, "RasHangUpA");
  pRasGetConnectStatus = GetProcAddress(library, "RasGetConnectStatusA");
  if (pRasDial && pRasGetErrorString && pRasHangUp && pRasGetConnectStatus) return 1;
  // All four functions or none: hangUp tests only pRasHangUp but also calls pRasGetConnectStatus,
  // so a partial set would lead to a call through null.
  unload();
  return 0;
}

void SystemRemoteAccess::unload() {
  if (library) FreeLibrary(library);
  library = nullptr;
  // The addresses die with the library; null makes later calls return an error instead of jumping
  // to them.
  pRasDial = pRasGetErrorString = pRasHangUp = pRasGetConnectStatus = nullptr;
}

unsigned long SystemRemoteAccess::dial(const RasDialParams& params, HWND window, RasConnection& connection) {
  connection = nullptr;
  if (!pRasDial) return ERROR_INVALID_FUNCTION;
  RASDIALPARAMSA system;
  SecureZeroMemory(&system, sizeof(system));
  // The system tells the structure's layout from dwSize and refuses a size it does not know.
  system.dwSize = sizeof(system);
  copyText(system.szEntryName, sizeof(system.szEntryName), params.entryName);
  copyText(system.szPhoneNumber, sizeof(system.szPhoneNumber), params.phoneNumber);
  copyText(system.szCallbackNumber, sizeof(system.szCallbackNumber), params.callbackNumber);
  copyText(system.szUserName, sizeof(system.szUserName), params.userName);
  copyText(system.szPassword, sizeof(system.szPassword), params.password);
  copyText(system.szDomain, sizeof(system.szDomain), params.domain);
  HRASCONN handle = nullptr;
  // With a notifier given, the call returns at once: 0 means that dialling has begun, not that the
  // line is up.
  const DWORD code = bound<RasDialFunction>(pRasDial)(nullptr, nullptr, &system, kWindowNotifier, window, &handle);
  // The structure holds the password, so it is wiped before either return. SecureZeroMemory is not
  // optimised away, as a plain memset of a dying variable may be.
  SecureZeroMemory(&system, sizeof(system));
  if (code != 0) {
    // A refused call may still have taken a handle; it is given back here,
    // since the caller sees no connection.
    if (handle) hangUp(handle);
    return code;
  }
  connection = handle;
  return 0;
}

unsigned long SystemRemoteAccess::errorString(unsigned long code, char* buffer, unsigned size) {
  if (!pRasGetErrorString) return ERROR_INVALID_FUNCTION;
  return bound<RasGetErrorStringFunction>(pRasGetErrorString)(static_cast<UINT>(code), buffer, size);
}

unsigned long SystemRemoteAccess::hangUp(RasConnection connection) {
  if (!pRasHangUp) return ERROR_INVALID_FUNCTION;
  auto handle = static_cast<HRASCONN>(connection);
  const DWORD code = bound<RasHangUpFunction>(pRasHangUp)(handle);
  if (code != 0) return code;
  RASCONNSTATUSA status;
  for (int poll = 0; poll < kHangUpPolls; ++poll) {
    SecureZeroMemory(&status, sizeof(status));
    status.dwSize = sizeof(status);
    // An invalid handle is the sign that the connection is gone. Any other answer means another
    // wait, and when the polls run out the result is still 0, because the hang-up itself was
    // accepted.
    if (bound<RasGetConnectStatusFunction>(pRasGetConnectStatus)(handle, &status) == ERROR_INVALID_HANDLE) break;
    Sleep(kHangUpPollMs);
  }
  return 0;
}
