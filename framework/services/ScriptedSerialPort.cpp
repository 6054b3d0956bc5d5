/*
 * Stands in for a serial port with two strings: feed appends to input, which read consumes from
 * the front, and write appends to output. The fail flags make calls answer 0 before they change
 * anything, and the other calls leave their traces in public fields.
 */
#include "framework/services/ScriptedSerialPort.h"

#include <algorithm>

int ScriptedSerialPort::open(const char* portName, int in, int out) {
  if (failOpen) return 0;
  isOpen = true;
  name = portName;
  inQueue = in;
  outQueue = out;
  return 1;
}

int ScriptedSerialPort::setState(const DCB& settings, int timeout) {
  if (failSetState) return 0;
  dcb = settings;
  ctsTimeout = timeout;
  return 1;
}

void ScriptedSerialPort::setDtr() { dtr = true; }

// An empty input gives 0, the same answer as a failure.
int ScriptedSerialPort::read(char* p, int count) {
  if (failIo || count <= 0) return 0;
  int n = std::min<int>(count, static_cast<int>(input.size()));
  input.copy(p, static_cast<std::size_t>(n));
  input.erase(0, static_cast<std::size_t>(n));
  return n;
}

int ScriptedSerialPort::write(const char* p, int count) {
  if (failIo || count <= 0) return 0;
  output.append(p, static_cast<std::size_t>(count));
  return count;
}

void ScriptedSerialPort::status(int& in, int& out) {
  // Counted as a clearing too, since asking for the status clears the error state.
  ++errorsCleared;
  in = static_cast<int>(input.size());
  out = pendingOutput;
}

void ScriptedSerialPort::clearError() { ++errorsCleared; }

void ScriptedSerialPort::flush(int queue) { flushes.push_back(queue); }

void ScriptedSerialPort::close() {
  isOpen = false;
  ++closes;
  // Characters fed after this are still stored but post no message.
  hNotify = nullptr;
}

void ScriptedSerialPort::enableNotification(HWND hwnd) { hNotify = hwnd; }

void ScriptedSerialPort::feed(const std::string& characters) {
  input += characters;
  if (hNotify) PostMessageA(hNotify, WM_COMMNOTIFY, 0, 0);
}
