#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "framework/services/SerialPort.h"
#include "framework/services/Stream.h"

// A serial port as a stream. It is not polled at idle time: when characters
// arrive the port posts WM_COMMNOTIFY to the application window, which hands
// it to commNotify, and the current serial stream polls.
class KVO_API Serial : public Stream {
 public:
  using PortFactory = SerialPort* (*)();

  Serial(const String& name, const String& mode, int blockSize);
  ~Serial() override;

  int open(int poll) override;
  void close() override;
  int readChars(char* p, int count, int = 0) override;
  int setOption(int option, LONG_PTR value) override;
  int write(const char* p, int count) override;
  int errorText() override;
  void poll() override;

  // WM_COMMNOTIFY of the application window.
  static void commNotify();
  // Where new serial streams get their port; null restores the Win32 port.
  static void setPortFactory(PortFactory factory);

  static Serial* pCurrent;

  std::int16_t portId = -1;
  DCB dcb{};
  // Milliseconds a write may wait for the hardware handshake.
  std::int16_t ctsTimeout = 0;
  String portName;
  std::unique_ptr<SerialPort> port;
};
