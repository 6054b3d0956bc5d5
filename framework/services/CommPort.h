#pragma once

#include <windows.h>

#include <atomic>

#include "framework/core/Api.h"
#include "framework/services/SerialPort.h"

// A serial port of the Win32 communications API. Win32 has no
// WM_COMMNOTIFY: a watcher thread looks at the input queue every few
// milliseconds and posts the message to the notification window when
// characters wait, one message at a time, so the stream is told of new
// input as the 16-bit driver told it.
class KVO_API CommPort : public SerialPort {
 public:
  CommPort() = default;
  ~CommPort() override;

  int open(const char* name, int inQueue, int outQueue) override;
  int setState(const DCB& dcb, int ctsTimeout) override;
  void setDtr() override;
  int read(char* p, int count) override;
  int write(const char* p, int count) override;
  void status(int& inQueue, int& outQueue) override;
  void clearError() override;
  void flush(int queue) override;
  void close() override;
  void enableNotification(HWND hwnd) override;

  // The stream took the posted notification: the next one may be posted.
  static void notificationTaken();

 private:
  static DWORD WINAPI watch(void* self);
  int transfer(bool reading, char* p, int count);
  void stopWatcher();

  HANDLE hPort = INVALID_HANDLE_VALUE;
  HANDLE hIoEvent = nullptr;
  HANDLE hStop = nullptr;
  HANDLE hWatcher = nullptr;
  HWND hNotify = nullptr;
  static std::atomic<bool> notifyPending;
  static constexpr DWORD pollInterval = 20;
  // Longest wait for one transfer (a write held back by the handshake).
  static constexpr DWORD ioTimeout = 2000;
};
