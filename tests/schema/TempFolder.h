#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> sequence{0};
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("kvo-schema-" + std::to_string(uniqueProcessNumber()) + "-" + std::to_string(sequence++));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  static long uniqueProcessNumber() {
    static const long number = static_cast<long>(reinterpret_cast<std::uintptr_t>(&number) >> 4);
    return number;
  }
  std::filesystem::path path_;
};
