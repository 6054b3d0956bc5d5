#pragma once

#include <cstdint>

#include "framework/core/Array.h"
#include "framework/core/String.h"

// One queued run of a REPORT row with one set of parameter values: what
// the row says of the template and its last print choices, the request
// that asked for it, its query flag and its parameters (String and Long
// objects, in the order the template expects them; a Long is a date as a
// day number).
struct ReportJob {
  String key;
  String description;
  int docu = 0;
  String templateName;
  std::int32_t copies = 0;
  String printer;
  String exportFile;
  // Put into the export file's name before its extension.
  String exportTag;
  int noPrompt = 0;
  int beep = 0;
  std::int32_t requestId = 0;
  int queryMode = 0;
  Array parameters{1};
};
