#pragma once

#include <cstdint>

#include "framework/core/Event.h"
#include "framework/core/List.h"
#include "framework/core/Object.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

class CallBack;
class DataBase;
class LogEntry;
class LogNotice;

// The database log: every deletion and write of the data layer is queued
// here before it is performed, verified at a later idle step through a view
// of its own, repeated when it did not hold, and written to "LOG.TXT" in
// the LOG folders of the data directory and of the current directory.
class KVO_API LogDataBase : public Object {
 public:
  LogDataBase() = default;
  LogDataBase(const LogDataBase&) = delete;
  LogDataBase& operator=(const LogDataBase&) = delete;
  ~LogDataBase() override;

  void queueDelete(DataBase& dataBase);
  void queueWrite(DataBase& dataBase);

  // The entry of the handle's current record; null when it is not logged
  // (no selected index: the counters' table, rewritten between a write and
  // its check; or an empty key).
  LogEntry* makeEntry(DataBase& dataBase, int action);
  // Verifies the oldest queued entry.
  void idle(Event& e);
  // The line of a record: tag, date, time, action, table name and values;
  // a hidden column shows asterisks instead of its value, or "*changed**"
  // where it differs from the logged record given (the row as found).
  static String line(const char* tag, LogEntry& entry, Record& record, Record* logged = nullptr);
  // A column whose value never goes into a log line (names, addresses,
  // health numbers, notes, passwords): the table's name without folder,
  // and the column.
  static void hideColumn(const char* tableName, int column);
  // Appends the line to LOG\LOG.TXT under folder; 0 when the file could not
  // be opened: a file another workstation holds is waited for a bounded
  // time, one that cannot be opened at all is given up at once. A file
  // grown to kMostLogBytes first becomes LOG.OLD, so the log keeps at most
  // twice that.
  static int writeLine(const String& folder, const String& text);
  // The same line to the data directory's log and to the working folder's.
  static void writeBoth(const String& text);

  // Attempts to open a LOG.TXT that another workstation holds, and the pause between them.
  static constexpr int kOpenAttempts = 50;
  static constexpr long kOpenDelay = 100;
  static constexpr unsigned long kMostLogBytes = 1024UL * 1024UL;

  std::int16_t stopShown = 0;
  std::int16_t retryRunning = 0;
  CallBack* pIdleCallBack = nullptr;
  List queue{1};
  std::int16_t nextRetries = 10;

 private:
  void enqueue(DataBase& dataBase, int action);
  void arm();
  void disarm();
  void verify(LogEntry& entry);
  void showNotice(int textId, long beepMilliseconds, long quietMilliseconds, int isRetry);

  LogNotice* pNotice = nullptr;
};
