#pragma once

#include <string>

#include "framework/data/Question.h"

class String;

namespace kvo::test {

// A data directory of a test's own: a fresh folder under the system's
// temporary folder, named by the prefix, the process and a serial number,
// with the data layer started on it and its questions answered Cancel. The
// destructor closes every table, gives the data layer its previous folder
// and answerer back and removes the folder with its files.
class DataFolder {
 public:
  explicit DataFolder(const char* prefix);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // The path of a file in the folder.
  std::string path(const char* name) const { return folder + "\\" + name; }

  std::string folder;

 private:
  String* previousData = nullptr;
  Question::Answerer previousAnswerer = nullptr;
};

}  // namespace kvo::test
