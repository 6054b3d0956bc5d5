#pragma once

#include <string>
#include <vector>

// Folders and files of the upgrade tests: a temporary folder per test, the
// test programs' folder, and the stand-in program's record of its starts.
namespace upgradefiles {

std::string binFolder();
// A new empty folder below the temporary folder (path with a closing
// backslash), removed with everything in it at the end of the test.
class Folder {
 public:
  explicit Folder(const std::string& name);
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::string path;
};
void makeFolders(const std::string& root, const std::string& relative);
bool copy(const std::string& from, const std::string& to);
void write(const std::string& path, const std::string& bytes);
std::string read(const std::string& path);
bool exists(const std::string& path);
void setReadOnly(const std::string& path);
// Copies the stand-in program to the path.
bool placeProbe(const std::string& path);
// The command lines the stand-in program in the folder was started with,
// waiting up to a few seconds for the first when `wait` is set.
std::vector<std::string> starts(const std::string& folder, bool wait = true);

}  // namespace upgradefiles
