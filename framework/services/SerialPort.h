#pragma once

#include <windows.h>

#include "framework/core/Api.h"

// The communications port under a serial stream. The Win32 port is the
// default; tests put a scripted port in its place (Serial::setPortFactory).
class KVO_API SerialPort {
 public:
  SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  virtual ~SerialPort() = default;

  // Opens the port ("COM1", ...) with queues of the given sizes; 1 on success.
  virtual int open(const char* name, int inQueue, int outQueue) = 0;
  // Applies the settings; ctsTimeout is the time in milliseconds a write may
  // wait for the hardware handshake. 1 on success.
  virtual int setState(const DCB& dcb, int ctsTimeout) = 0;
  virtual void setDtr() = 0;
  // Characters delivered or written; 0 or less on a driver error.
  virtual int read(char* p, int count) = 0;
  virtual int write(const char* p, int count) = 0;
  // Characters waiting in the queues; clears the driver's error state.
  virtual void status(int& inQueue, int& outQueue) = 0;
  virtual void clearError() = 0;
  // Discards the transmit (0) or receive (1) queue.
  virtual void flush(int queue) = 0;
  virtual void close() = 0;
  // From now on WM_COMMNOTIFY is posted to hwnd when characters arrive.
  virtual void enableNotification(HWND hwnd) = 0;
};
