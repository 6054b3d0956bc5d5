#pragma once

#include <windows.h>

#include <string>

// Another workstation holding the lock of one row: a child process (this
// test program started again) locks the row, signals, and keeps the lock
// until released.
class LockHolder {
 public:
  LockHolder(const std::string& dataFolder, const std::string& tablePath, const std::string& key);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // The child holds the lock.
  bool isHolding() const { return holding; }
  // Lets go and waits for the child to end; true when it ended well.
  bool release();

 private:
  HANDLE lockedEvent = nullptr;
  HANDLE releaseEvent = nullptr;
  HANDLE process = nullptr;
  bool holding = false;
};

// "--child hold-lock DATADIR TABLE KEY LOCKED RELEASE": the child's part;
// answers its exit code.
int runLockHolder(int argc, char** argv);
