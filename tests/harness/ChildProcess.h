#pragma once

#include <windows.h>

#include <string>

namespace kvo::test {

// A second process running this test program (or a copy of it) in a child
// role, "--child" and the arguments on its command line, as another
// workstation; ended when the handle goes.
class ChildProcess {
 public:
  explicit ChildProcess(const std::string& arguments);
  ChildProcess(const std::string& program, const std::string& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return process != nullptr; }
  // The exit code, or STILL_ACTIVE when it did not end in time.
  DWORD wait(DWORD milliseconds);

 private:
  HANDLE process = nullptr;
};

// A named manual-reset event shared with the children, its name unique to
// this process.
class NamedEvent {
 public:
  explicit NamedEvent(const std::string& role);
  ~NamedEvent();
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  const std::string& name() const { return eventName; }
  void set() { SetEvent(handle); }
  bool wait(DWORD milliseconds) { return WaitForSingleObject(handle, milliseconds) == WAIT_OBJECT_0; }

 private:
  std::string eventName;
  HANDLE handle = nullptr;
};

}  // namespace kvo::test
