/*
 * Writes one log line, the time stamp followed by the text and a line end, through LogDataBase.
 */
#include "app/documents/DatedLog.h"

#include <windows.h>

#include <cstdio>

#include "framework/core/Clock.h"
#include "framework/data/LogDataBase.h"

namespace datedlog {

void write(const String& dataDirectory, const String& text) {
  String folder(dataDirectory);
  if (folder.length() == 0) return;
  // Drops the trailing backslash: "C:\DATA\" goes on as "C:\DATA".
  folder.subString(0, folder.length() - 1);
  const SYSTEMTIME now = Clock::now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d %02d:%02d:%02d ", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  LogDataBase::writeLine(folder, String(stamp) + text + String("\r\n"));
}

}  // namespace datedlog
