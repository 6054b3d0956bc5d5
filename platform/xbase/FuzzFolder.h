#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

// The fuzz targets' folder for the files they make: one per process,
// removed with everything in it when the fuzzer exits (the fuzzer ends by
// exit(), which destroys the folder's owner).
namespace xbase {

class FuzzFolder {
 public:
  FuzzFolder()
      : path((std::filesystem::temp_directory_path() / ("kvo-xbase-fuzz-" + std::to_string(getpid()))).string()) {
    std::filesystem::create_directories(path);
  }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  const std::string path;
};

inline const std::string& fuzzFolder() {
  static const FuzzFolder folder;
  return folder.path;
}

}  // namespace xbase
