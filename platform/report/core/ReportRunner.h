#pragma once
// Runs a report template over its tables: reads and links the rows, selects, sorts
// and groups them, lays the bands out into fixed-pitch pages and collects the rows of
// a comma-separated export.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/core/RowSource.h"
#include "platform/report/core/Template.h"

namespace kvo::report {

struct RenderedReport {
  int width = 0;   // characters per line
  int length = 0;  // lines per page
  std::vector<std::vector<std::string>> pages;  // every page holds `length` lines of `width` characters
  std::vector<std::string> csvHeader;
  std::vector<std::vector<std::string>> csvRows;
  int recordsRead = 0;
  int recordsSelected = 0;
  int recordsPrinted = 0;
};

struct RunOptions {
  int32_t printDate = 0;                 // the date PrintDate() shows (Julian day number)
  std::function<bool()> isCancelled;     // asked now and then; true stops the run
  std::function<void(int)> onProgress;   // records read so far
};

enum class RunResult { Done, Failed, Cancelled };

RunResult runReport(Template& report, const RowSourceFactory& open, const RunOptions& options, RenderedReport& out,
                    std::string& error);

}  // namespace kvo::report
