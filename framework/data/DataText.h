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
  serverNotReachable = 2113,
  serverBack = 2114,
  // printf form: the number of locks lost.
  serverBackLocksLost = 2115,
  serverGivenUp = 2116,
  // printf form: the server id.
  connectNoText = 2117,
  connectPassword = 2118,
  connectNoPassword = 2119,
  connectLogin = 2120,
  connectNoDatabase = 2121,
  connectUnknownHost = 2122,
  connectNoAnswer = 2123,
  connectNoDriver = 2124,
  recordChangedElsewhere = 2125,
};
}  // namespace DataText
