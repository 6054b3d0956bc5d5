#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The fuzz targets' folder for the files they make: one per process,
// removed with everything in it when the fuzzer exits.
namespace xbase {

inline const std::string& fuzzFolder() {
  static const std::string path = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("kvo-xbase-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(fuzzFolder(), ec);
    });
    return p.string();
  }();
  return path;
}

}  // namespace xbase
