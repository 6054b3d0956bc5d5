#pragma once

#include <string>

#include "tests/harness/ChildProcess.h"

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
  kvo::test::NamedEvent locked{"locked"};
  kvo::test::NamedEvent released{"release"};
  kvo::test::ChildProcess child;
  bool holding = false;
  bool ended = false;
};

// "--child hold-lock DATADIR TABLE KEY LOCKED RELEASE": the child's part;
// answers its exit code.
int runLockHolder(int argc, char** argv);
