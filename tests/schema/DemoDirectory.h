#pragma once

#include <filesystem>
#include <map>
#include <string>

// One demo data directory, created through the engine once per test run in
// a temporary folder, with the number of rows written to each table.
struct DemoDirectory {
  bool isCreated = false;
  std::string error;
  std::filesystem::path path;
  std::map<std::string, long> rows;

  long rowCount(const std::string& table) const {
    auto found = rows.find(table);
    return found == rows.end() ? 0 : found->second;
  }
};

// The day the demo is seen from and its size, fixed so the tests never
// depend on the clock.
constexpr const char* demoToday = "20240315";
constexpr int demoPatients = 40;

const DemoDirectory& demoDirectory();
