#pragma once

// Framework string ids of the data layer's messages (Data.rc).
namespace DataText {
enum : int {
  recordLocked = 2100,
  retryLock = 2101,
  engineNotInstalled = 2102,
  runClientServer = 2103,
  noReportAccess = 2104,
  installationError = 2105,
  // printf form: the table's path and the engine's code.
  tableNotOpened = 2106,
  tableError = 2107,
  problemDetected = 2108,
  noDeletingRecord = 2109,
  loggerRetrying = 2110,
  loggerStop = 2111,
  // printf form: the table's path and the engine's code.
  indexDamaged = 2112,
};
}  // namespace DataText
