#pragma once
// What the report engine reads of the server through the client library
// that the data layer has loaded in client/server mode: a table's fields
// and tags, and its live rows, a block of rows per statement. Plain C
// types only: each library keeps its own C++ runtime.
extern "C" {

struct KvoReportField {
  char name[16];
  char type;  // the engine's field type
  int width;
  int decimals;
  int offset;  // in the row's record text, which has no deletion mark
};

struct KvoReportTag {
  char name[16];
  char expression[256];
  int isDescending;
  // The server reads rows of the tag by a range of its text keys.
  int isRanged;
};

// One live row: its record text (the fields as the engine stores them,
// without the deletion mark), then each memo text, in field order, ended
// by a NUL byte.
typedef void (*KvoReportRow)(void* pContext, const char* pRow, long length);

// A table opened for reading by its name (a path's last part, with or
// without ".DBF"); null when the server has no such table.
typedef void* (*KvoReportOpen)(const char* pName);
typedef void (*KvoReportClose)(void* pTable);
// 1 and the field or tag at a position from 0, 0 past the last.
typedef int (*KvoReportFieldAt)(void* pTable, int at, KvoReportField* pField);
typedef int (*KvoReportTagAt)(void* pTable, int at, KvoReportTag* pTag);
// Every live row in record order (pTag null), or those of a ranged tag
// from the first key not below pLow while the key, cut to the length of
// pHigh, is not above it (an empty text: no bound), in the tag's order.
// 0, or a negative code (-110: the connection to the server is lost).
typedef int (*KvoReportScan)(void* pTable, const char* pTag, const char* pLow, const char* pHigh, KvoReportRow row,
                             void* pContext);
}

// The names the client library exports them by.
namespace xclient::report {
constexpr const char* openName = "kvorpt4open";
constexpr const char* closeName = "kvorpt4close";
constexpr const char* fieldName = "kvorpt4field";
constexpr const char* tagName = "kvorpt4tag";
constexpr const char* scanName = "kvorpt4scan";
}  // namespace xclient::report
