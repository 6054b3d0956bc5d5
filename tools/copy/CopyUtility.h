#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/copy/CopyFiles.h"

// KVOCPY00: copies one file through a buffer of the given size. The dial-up
// session and the utility meet only through the files' attributes: the
// session marks the local file with the system attribute before it starts
// the utility, the utility takes the mark away when it opens the file, and
// after a good copy it marks the destination (and, unless told otherwise,
// the source) read-only. A failure prints its lines, resets a destination
// it had opened to an empty file and ends with an exit code by its meaning.
namespace kvocopy {

// Exit codes.
constexpr int kSuccess = 0;
constexpr int kOtherFileError = 1;
constexpr int kDiskFull = 7;
constexpr int kAttributesNotChanged = 8;
constexpr int kSizesDiffer = 9;
constexpr int kNoMemory = 10;
constexpr int kNoSuchFile = 11;
constexpr int kTooManyFiles = 12;
constexpr int kPermissionDenied = 13;
constexpr int kInvalidAccess = 14;
constexpr int kBadFileNumber = 15;
// Plus the critical-error code 0 to 15 (drive not ready, write fault, ...).
constexpr int kCriticalError = 16;

class CopyUtility {
 public:
  // The words of the command line after the program's name.
  CopyUtility(std::vector<std::string> words, CopyFiles& files, std::function<void(const std::string&)> printLine);
  CopyUtility(const CopyUtility&) = delete;
  CopyUtility& operator=(const CopyUtility&) = delete;
  ~CopyUtility();

  // The whole run: the copy, the size check, the read-only marks; answers
  // the exit code.
  int run();

  // The place after the program's name of the first word equal to the
  // switch, ignoring case; 0 when none is.
  int findSwitch(const char* text) const;

  // The largest buffer the utility takes.
  static constexpr long kLargestBuffer = 32767;

 private:
  enum class Stage { kNone, kOpeningSource, kOpeningDestination, kReading, kWriting };
  enum class Cause { kAttributes, kSizes, kMemory, kFile };
  struct Failure {
    Cause cause;
    unsigned long systemError = 0;
  };

  int copyFile();
  int cleanup(const Failure& failure);
  int changeAttributes(const std::string& path, unsigned long flip, unsigned long add);
  int markReadOnly(const std::string& path);
  int exitLine(const Failure& failure);
  int openSource(const char* failureLine);
  int openDestination(const char* failureLine);
  void closeBoth();

  std::vector<std::string> words;
  CopyFiles& files;
  std::function<void(const std::string&)> print;
  std::string source;
  std::string destination;
  long bufferSize = 0;
  std::vector<char> buffer;
  CopyFiles::Handle sourceHandle = nullptr;
  CopyFiles::Handle destinationHandle = nullptr;
  int isDestinationOpened = 0;
  Stage stage = Stage::kNone;
  long long sourceLength = 0;
  long long totalWritten = 0;
};

}  // namespace kvocopy
