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

void LeaseKeeper::run() {
  std::unique_lock<std::mutex> guard(mutex);
  while (!doStop) {
    wake.wait_for(guard, std::chrono::milliseconds(1));
    for (Table* t : tables) t->expireLease();
  }
}

}  // namespace xbase
