#pragma once

#include <string>
#include <vector>

#include "tools/mkdata/DemoPractice.h"
#include "tools/mkdata/TableStore.h"

namespace mkdata {

struct DataDirectoryOptions {
  bool isDemo = false;
  DemoOptions demo;
  // Without the demo: one doctor's completed claims for timing the
  // Ministry batch (0: none).
  int batchClaims = 0;
};

struct DataDirectoryReport {
  std::vector<std::string> lines;  // what was done, for the user
  std::string error;               // why nothing was written
};

// Folders below the data directory that the system reads and writes.
const std::vector<std::string>& dataFolders();
// File extensions of a table, as the engine writes them.
const std::vector<std::string>& tableExtensions();

// Creates the folders and every catalogue table in `directory` (made when
// missing), the one-row tables with their first row and, with isDemo, the
// demo practice. Refuses when any table file is already there. On any
// failure it removes what it made, so nothing is left half-written.
bool createDataDirectory(const std::string& directory, const DataDirectoryOptions& options, TableStore& store,
                         DataDirectoryReport& report);

}  // namespace mkdata
