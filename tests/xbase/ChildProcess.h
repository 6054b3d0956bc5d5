#pragma once

#include <string>
#include <vector>

// Tests that need a second workstation start this test program again as a
// child with a role, and the two wait for each other's signals (named
// events on Windows, marker files natively).
// A child still running when its test ends (a failed assertion) is killed,
// so that it never outlives the test program.
struct Child {
#ifdef _WIN32
  void* handle = nullptr;
#else
  int pid = -1;
#endif
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();
};

// Runs `role` with `args` in a new process of this program.
bool startChild(const std::string& role, const std::vector<std::string>& args, Child& child);
// The child's exit code, -1 when it could not be waited for.
int waitChild(Child& child);
void killChild(Child& child);

// The role and arguments when this process is a child, else an empty role.
std::string childRole(std::vector<std::string>& args);

void raiseSignal(const std::string& token, const std::string& name);
bool waitSignal(const std::string& token, const std::string& name, int timeoutMs = 20000);
void pauseMs(int ms);
