#pragma once

#include <cstdint>

#include "framework/core/List.h"
#include "framework/core/Object.h"

class CallBack;
class DataBase;
class LogEntry;

// The database log: every deletion and write of the data layer is queued
// here before it is performed and verified a moment later.
class KVO_API LogDataBase : public Object {
 public:
  LogDataBase() = default;
  LogDataBase(const LogDataBase&) = delete;
  LogDataBase& operator=(const LogDataBase&) = delete;
  ~LogDataBase() override = default;

  void queueDelete(DataBase& dataBase);
  void queueWrite(DataBase& dataBase);

  // The entry of the handle's current record; null when it is not logged
  // (no selected index or an empty key).
  LogEntry* makeEntry(DataBase& dataBase, int action);

  std::int16_t stopShown = 0;
  std::int16_t retryRunning = 0;
  CallBack* pIdleCallBack = nullptr;
  List queue{1};
  std::int16_t nextRetries = 10;

 private:
  void enqueue(DataBase& dataBase, int action);
};
