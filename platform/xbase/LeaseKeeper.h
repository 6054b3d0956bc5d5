#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Readers keep their shared latch on a table between operations, so that a
// walk or a run of seeks reads from memory. The keeper's thread gives every
// such lease back soon after it was taken, so that writers in other
// processes wait about a lease's length at most, also while this program
// idles.
// While no lease is held the thread sleeps until one is taken.
namespace xbase {

class Table;

class LeaseKeeper {
 public:
  static constexpr auto leaseLength = std::chrono::milliseconds(10);
  // How often the thread looks at the leases while tables are in use.
  static constexpr auto lookEvery = std::chrono::milliseconds(2);

  // False when no thread could be started: the table then keeps no lease.
  static bool add(Table* pTable);
  static void remove(Table* pTable);
  // Called by a table that has just taken a lease.
  static void leaseTaken();
  // Asks the other open tables of the same file in this process to give
  // their leases back now: a lock of one handle stands in the way of
  // another's as it does of another process's.
  static void releaseSiblings(const Table* pTable);

 private:
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<Table*> tables;
  std::thread worker;
  bool doStop = false;
  bool isIdle = false;    // the thread waits for a lease to be taken
  bool hasNews = false;   // a lease was taken since the thread last looked

  static LeaseKeeper& instance();
  void run();
};

}  // namespace xbase
