#pragma once
// The demo practice's doctors, patients and claims as report tables with every column of
// the table catalogue: in memory, or written as xBase tables into a folder.
#include <memory>
#include <string>
#include <vector>

#include "platform/report/core/MemoryRowSource.h"
#include "platform/report/core/RowSource.h"

namespace demo {

struct DemoTable {
  std::string name;
  std::vector<kvo::report::FieldInfo> fields;
  std::vector<std::vector<std::string>> rows;
};

std::vector<DemoTable> practice();

// Opens a location by its last path part (PATIENT, CLAIM.DBF, C:\OLD\DOCTOR.DBF) among the demo tables.
kvo::report::RowSourceFactory memoryFactory();

// Writes an xBase table; a row whose first value is "*" is written as deleted.
bool writeDbf(const std::string& path, const DemoTable& table);
bool writePractice(const std::string& folder);

std::string readFile(const std::string& path);
std::string sourceDir();  // the repository's root
// A fresh empty folder, removed at the end of the run unless it is kept (for output to look at).
std::string tempFolder(const std::string& name, bool keep = false);

}  // namespace demo
