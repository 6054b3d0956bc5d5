#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/core/Api.h"
#include "framework/services/SerialPort.h"

// A serial port without hardware: input is fed by the test, output and the
// calls made on the port are recorded. feed() posts WM_COMMNOTIFY to the
// notification window, as the driver does when characters arrive.
class KVO_API ScriptedSerialPort : public SerialPort {
 public:
  ScriptedSerialPort() = default;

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

  void feed(const std::string& characters);

  // Script: what the next calls answer.
  bool failOpen = false;
  bool failSetState = false;
  bool failIo = false;
  int pendingOutput = 0;

  // Record of what happened.
  bool isOpen = false;
  std::string name;
  int inQueue = 0;
  int outQueue = 0;
  DCB dcb{};
  int ctsTimeout = 0;
  bool dtr = false;
  HWND hNotify = nullptr;
  std::string input;
  std::string output;
  int errorsCleared = 0;
  std::vector<int> flushes;
  int closes = 0;
};
