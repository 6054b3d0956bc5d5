#include "platform/xbase/LeaseKeeper.h"

#include <algorithm>
#include <chrono>

#include "platform/xbase/Table.h"

namespace xbase {

// Never destroyed: the thread stops when the last table closes, and a
// program that ends with tables open has its threads ended by the system.
LeaseKeeper& LeaseKeeper::instance() {
  static LeaseKeeper* pKeeper = new LeaseKeeper();
  return *pKeeper;
}

bool LeaseKeeper::add(Table* pTable) {
  LeaseKeeper& k = instance();
  std::lock_guard<std::mutex> guard(k.mutex);
  try {
    if (!k.worker.joinable()) {
      k.doStop = false;
      k.worker = std::thread(&LeaseKeeper::run, &k);
    }
    k.tables.push_back(pTable);
  } catch (...) {
    return false;
  }
  return true;
}

void LeaseKeeper::remove(Table* pTable) {
  LeaseKeeper& k = instance();
  std::thread finished;
  {
    std::lock_guard<std::mutex> guard(k.mutex);
    k.tables.erase(std::remove(k.tables.begin(), k.tables.end(), pTable), k.tables.end());
    if (!k.tables.empty() || !k.worker.joinable()) return;
    k.doStop = true;
    finished = std::move(k.worker);
  }
  k.wake.notify_all();
  finished.join();
}

void LeaseKeeper::leaseTaken() {
  LeaseKeeper& k = instance();
  std::lock_guard<std::mutex> guard(k.mutex);
  k.hasNews = true;
  if (k.isIdle) k.wake.notify_all();
}

// Only tables that are not in the middle of an operation give their lease
// back (the try-lock of yieldLease): a table busy on another thread keeps
// its lease until it is done, as with another process.
void LeaseKeeper::releaseSiblings(const Table* pTable) {
  LeaseKeeper& k = instance();
  std::lock_guard<std::mutex> guard(k.mutex);
  for (Table* t : k.tables) {
    if (t != pTable && t->isSameFile(*pTable)) t->yieldLease();
  }
}

// The tables are looked at under the keeper's mutex, so a lease taken
// after a table was passed over is told (leaseTaken waits for the mutex)
// before the thread can fall asleep. The thread sleeps only after a quiet
// spell: while tables are in use it looks every few milliseconds, and the
// readers need not wake it (a wake-up is a round trip to the Wine server).
void LeaseKeeper::run() {
  constexpr int quietRounds = std::chrono::milliseconds(100) / lookEvery;
  int quiet = 0;
  std::unique_lock<std::mutex> guard(mutex);
  while (!doStop) {
    hasNews = false;
    bool isAnyLeased = false;
    for (Table* t : tables) isAnyLeased = t->expireLease() || isAnyLeased;
    quiet = isAnyLeased ? 0 : quiet + 1;
    if (quiet < quietRounds) {
      wake.wait_for(guard, lookEvery);
      continue;
    }
    isIdle = true;
    wake.wait(guard, [&] { return doStop || hasNews; });
    isIdle = false;
    quiet = 0;
  }
}

}  // namespace xbase
