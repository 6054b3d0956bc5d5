/*
 * Drives a serial port through overlapped Win32 calls while its callers see plain blocking ones.
 * After open, setState applies the line settings and time-outs; read and write share transfer and
 * its single event, so they must not overlap on one port. enableNotification starts a thread that
 * polls the input queue and posts WM_COMMNOTIFY. notifyPending, one flag for all ports, holds back
 * further posts until notificationTaken clears it.
 */
#include "framework/services/CommPort.h"

#include <string>

std::atomic<bool> CommPort::notifyPending{false};

CommPort::~CommPort() { close(); }

int CommPort::open(const char* name, int inQueue, int outQueue) {
  close();
  // The device prefix is needed for ports above COM9, which Win32 does not open by their bare
  // name.
  std::string path = std::string("\\\\.\\") + name;
  hPort = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_OVERLAPPED, nullptr);
  if (hPort == INVALID_HANDLE_VALUE) return 0;
  hIoEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetupComm(hPort, static_cast<DWORD>(inQueue), static_cast<DWORD>(outQueue));
  return 1;
}

int CommPort::setState(const DCB& dcb, int ctsTimeout) {
  if (hPort == INVALID_HANDLE_VALUE) return 0;
  DCB wanted = dcb;
  wanted.DCBlength = sizeof(DCB);
  if (!SetCommState(hPort, &wanted)) return 0;
  // Reads answer at once with what is waiting, as the 16-bit driver's did;
  // writes wait for the handshake no longer than the time-out allows.
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = MAXDWORD;
  t.WriteTotalTimeoutMultiplier = 2;
  // A write may take 2 ms a character plus the constant: 100 characters with a ctsTimeout of 500
  // get 200 + 1500 = 1700 ms. transfer stops waiting after ioTimeout in any case.
  t.WriteTotalTimeoutConstant = 1000 + static_cast<DWORD>(ctsTimeout > 0 ? ctsTimeout : 0);
  SetCommTimeouts(hPort, &t);
  return 1;
}

void CommPort::setDtr() {
  if (hPort != INVALID_HANDLE_VALUE) EscapeCommFunction(hPort, SETDTR);
}

int CommPort::transfer(bool reading, char* p, int count) {
  if (hPort == INVALID_HANDLE_VALUE || count <= 0) return 0;
  if (reading) {
    // Only what waits is read, so a read never waits for the line (not
    // every driver honours the "answer at once" time-outs).
    DWORD errors = 0;
    COMSTAT st{};
    if (!ClearCommError(hPort, &errors, &st)) return 0;
    if (st.cbInQue < static_cast<DWORD>(count)) count = static_cast<int>(st.cbInQue);
    if (count == 0) return 0;
  }
  OVERLAPPED ov{};
  ov.hEvent = hIoEvent;
  ResetEvent(hIoEvent);
  DWORD done = 0;
  BOOL ok = reading ? ReadFile(hPort, p, static_cast<DWORD>(count), &done, &ov)
                    : WriteFile(hPort, p, static_cast<DWORD>(count), &done, &ov);
  if (ok) return static_cast<int>(done);
  if (GetLastError() != ERROR_IO_PENDING) return 0;
  // After a time-out the request is cancelled, yet the next call still waits for it to finish,
  // because ov and the caller's buffer must outlive it. Characters reported as moved by then are
  // counted, so a write can answer less than count.
  if (WaitForSingleObject(hIoEvent, ioTimeout) != WAIT_OBJECT_0) CancelIoEx(hPort, &ov);
  if (!GetOverlappedResult(hPort, &ov, &done, TRUE) && done == 0) return 0;
  return static_cast<int>(done);
}

int CommPort::read(char* p, int count) { return transfer(true, p, count); }

int CommPort::write(const char* p, int count) { return transfer(false, const_cast<char*>(p), count); }

void CommPort::status(int& inQueue, int& outQueue) {
  inQueue = 0;
  outQueue = 0;
  if (hPort == INVALID_HANDLE_VALUE) return;
  DWORD errors = 0;
  COMSTAT st{};
  if (!ClearCommError(hPort, &errors, &st)) return;
  inQueue = static_cast<int>(st.cbInQue);
  outQueue = static_cast<int>(st.cbOutQue);
}

void CommPort::clearError() {
  DWORD errors = 0;
  if (hPort != INVALID_HANDLE_VALUE) ClearCommError(hPort, &errors, nullptr);
}

void CommPort::flush(int queue) {
  // Queue 0 discards waiting output, any other value waiting input.
  if (hPort != INVALID_HANDLE_VALUE) PurgeComm(hPort, queue == 0 ? PURGE_TXCLEAR : PURGE_RXCLEAR);
}

void CommPort::stopWatcher() {
  if (!hWatcher) return;
  SetEvent(hStop);
  // The thread uses hPort, hStop and this object, so it must have ended before close releases
  // them.
  WaitForSingleObject(hWatcher, INFINITE);
  CloseHandle(hWatcher);
  CloseHandle(hStop);
  hWatcher = nullptr;
  hStop = nullptr;
}

void CommPort::close() {
  stopWatcher();
  if (hPort != INVALID_HANDLE_VALUE) CloseHandle(hPort);
  if (hIoEvent) CloseHandle(hIoEvent);
  hPort = INVALID_HANDLE_VALUE;
  hIoEvent = nullptr;
  hNotify = nullptr;
}

void CommPort::enableNotification(HWND hwnd) {
  // A second call is ignored while a watcher runs; the first window stays the target until close.
  if (hPort == INVALID_HANDLE_VALUE || hWatcher) return;
  hNotify = hwnd;
  notifyPending = false;
  hStop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  hWatcher = CreateThread(nullptr, 0, &CommPort::watch, this, 0, nullptr);
}

void CommPort::notificationTaken() { notifyPending = false; }

DWORD WINAPI CommPort::watch(void* self) {
  auto* port = static_cast<CommPort*>(self);
  // Waiting on hStop doubles as the pause between polls, so stopping does not have to sit out the
  // interval.
  while (WaitForSingleObject(port->hStop, pollInterval) == WAIT_TIMEOUT) {
    DWORD errors = 0;
    COMSTAT st{};
    if (!ClearCommError(port->hPort, &errors, &st) || st.cbInQue == 0) continue;
    // exchange answers the old value, so only the caller that turns the flag on posts.
    if (!notifyPending.exchange(true)) PostMessageA(port->hNotify, WM_COMMNOTIFY, 0, 0);
  }
  return 0;
}
