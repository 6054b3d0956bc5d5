/*
 * Copies one file to another in blocks of a size given on the command line, then marks the
 * destination, and normally the source, read-only. run takes the words apart and drives copyFile,
 * which opens both files in the order that /d chooses and moves the data. Failures of either end
 * in cleanup, which prints the messages, closes the handles, empties a destination that was
 * already opened and answers the exit code. The shared stage field must be set before each step,
 * because the messages and some exit codes are chosen by it.
 */
#include "tools/copy/CopyUtility.h"

#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace kvocopy {

namespace {

constexpr unsigned long kReadOnly = FILE_ATTRIBUTE_READONLY;
constexpr unsigned long kSystem = FILE_ATTRIBUTE_SYSTEM;
// The attributes a DOS program sees and sets.
constexpr unsigned long kDosAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

constexpr const char* kUsage = "Command line: Source_File Destination_File Buffer_Size [/d|/s] [/c]";

// Indexed by the critical error number, the system error less 19: error 23 is entry 4, "data
// error(CRC)". Entries 13 and 14 belong to the sharing and lock violations, which isCritical
// leaves out.
constexpr const char* kCriticalTexts[] = {
    "write protect",   "unknown unit",    "drive not ready",    "unknown command",
    "data error(CRC)", "bad request",     "seek error",         "unknown media type",
    "sector not found", "printer out of paper", "write fault", "read fault",
    "general failure", "reserved",        "reserved",           "invalid disk change",
};
constexpr int kWriteFault = 10;
constexpr int kReadFault = 11;
constexpr int kGeneralFailure = 12;

// The system's errors 19 to 34 are the DOS critical errors 0 to 15 (the
// sharing and lock violations among them are refusals, not device errors).
constexpr unsigned long kFirstCritical = ERROR_WRITE_PROTECT;
constexpr unsigned long kLastCritical = ERROR_WRONG_DISK;

bool isCritical(unsigned long error) {
  return error >= kFirstCritical && error <= kLastCritical && error != ERROR_SHARING_VIOLATION &&
         error != ERROR_LOCK_VIOLATION;
}

// A network drive that is lost while the copy runs.
bool isNetworkLost(unsigned long error) {
  // These codes lie outside the range 19 to 34, so isCritical does not catch them; exitLine gives
  // them a critical number by the stage of the copy.
  switch (error) {
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_REM_NOT_LIST:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_BAD_NET_RESP:
      return true;
    default:
      return false;
  }
}

std::string decimal(long long n) { return std::to_string(n); }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast keeps letters above 127 from reaching toupper as negative values, for which it is
    // undefined.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

CopyUtility::CopyUtility(std::vector<std::string> commandWords, CopyFiles& system,
                         std::function<void(const std::string&)> printLine)
    : words(std::move(commandWords)), files(system), print(std::move(printLine)) {}

// Closes nothing twice after cleanup or a full run, since handles are set to null once closed.
CopyUtility::~CopyUtility() { closeBoth(); }

// Answers the word's position counted from 1, so that 0 can mean absent and the result serves as a
// condition: "/c" as the fourth word gives 4.
int CopyUtility::findSwitch(const char* text) const {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (equalsIgnoringCase(words[i], text)) return static_cast<int>(i) + 1;
  }
  return 0;
}

int CopyUtility::run() {
  if (words.size() < 3) {
    print(kUsage);
    return kSuccess;
  }
  source = words[0];
  destination = words[1];
  // Text that is no number gives 0, which copyFile refuses in its range check.
  bufferSize = std::atol(words[2].c_str());
  // copyFile has already cleaned up when it fails, so its code is only passed on.
  if (const int failed = copyFile()) return failed;
  if (findSwitch("/c")) {
    if (totalWritten != sourceLength) return cleanup({Cause::kSizes});
    print("main: File sizes compare (Successful)");
  }
  // With /r the source keeps its attributes; the destination is marked read-only either way.
  const int keepSource = findSwitch("/r");
  // The files are closed in the order they were opened, each before its attributes change. A
  // failure here still goes through cleanup, which empties the destination although all its data
  // was written.
  if (findSwitch("/d")) {
    files.close(sourceHandle);
    sourceHandle = nullptr;
    if (!keepSource && markReadOnly(source)) return cleanup({Cause::kAttributes});
    files.close(destinationHandle);
    destinationHandle = nullptr;
    if (markReadOnly(destination)) return cleanup({Cause::kAttributes});
  } else {
    files.close(destinationHandle);
    destinationHandle = nullptr;
    if (markReadOnly(destination)) return cleanup({Cause::kAttributes});
    files.close(sourceHandle);
    sourceHandle = nullptr;
    if (!keepSource && markReadOnly(source)) return cleanup({Cause::kAttributes});
  }
  print("main: Successful!");
  return kSuccess;
}

// Answers 0 when the file is copied, else the exit code of the failure.
int CopyUtility::copyFile() {
  // A size of 0 must not get through: the copy loop would read and write 0 bytes, find that equal
  // to the size and never end.
  if (bufferSize < 1 || bufferSize > kLargestBuffer) {
    print("Copy_File: Can not allocate " + decimal(bufferSize) + " bytes. Exiting.");
    return cleanup({Cause::kMemory});
  }
  buffer.assign(static_cast<std::size_t>(bufferSize), '\0');
  print("Copy_File: Successfully allocated " + decimal(bufferSize) + " bytes.");
  if (findSwitch("/d")) {
    print("Copy_File: Openning destination file first.");
    // Set before the attributes are touched, so a failure to change them also prints the line
    // about opening this file.
    stage = Stage::kOpeningDestination;
    if (changeAttributes(destination, kSystem, 0)) return cleanup({Cause::kAttributes});
    if (const int failed = openDestination("Copy_File: Error opening destination file. Exiting")) return failed;
    stage = Stage::kOpeningSource;
    if (const int failed = openSource("Copy_File: Error opening source file. Exiting")) return failed;
  } else {
    print("Copy_File: Openning source file first.");
    stage = Stage::kOpeningSource;
    if (changeAttributes(source, kSystem, 0)) return cleanup({Cause::kAttributes});
    if (const int failed = openSource("Copy_File: Error opening source file. Exiting.")) return failed;
    stage = Stage::kOpeningDestination;
    if (const int failed = openDestination("Copy_File: Error opening destination file. Exiting.")) return failed;
  }
  // Leaves the length query below without a stage line in cleanup.
  stage = Stage::kNone;
  if (findSwitch("/c")) {
    std::int64_t bytes = 0;
    if (const unsigned long error = files.length(sourceHandle, bytes)) return cleanup({Cause::kFile, error});
    sourceLength = bytes;
  }
  const unsigned size = static_cast<unsigned>(bufferSize);
  unsigned written = 0;
  // Goes on while full blocks are written; a shorter one counts as the end of the file. With a
  // buffer of 4096, 10000 bytes go as 4096, 4096 and 1808. A file of 8192 bytes needs a third pass
  // that reads 0 bytes, skips the write and ends the loop.
  do {
    stage = Stage::kReading;
    unsigned got = 0;
    if (const unsigned long error = files.read(sourceHandle, buffer.data(), size, got)) {
      print("Copy_File: Error reading from source file. Exiting.");
      return cleanup({Cause::kFile, error});
    }
    stage = Stage::kWriting;
    written = 0;
    unsigned long error = got ? files.write(destinationHandle, buffer.data(), got, written) : 0;
    // A destination that takes fewer bytes than it was given is full.
    if (!error && written < got) error = ERROR_DISK_FULL;
    if (error) {
      print("Copy_File: Error writing to destination file. Exiting.");
      return cleanup({Cause::kFile, error});
    }
    stage = Stage::kNone;
    totalWritten += written;
  } while (written == size);
  return 0;
}

int CopyUtility::openSource(const char* failureLine) {
  if (const unsigned long error = files.openSource(source, sourceHandle)) {
    // Whatever a failed open left in the handle must not reach closeBoth.
    sourceHandle = nullptr;
    print(failureLine);
    return cleanup({Cause::kFile, error});
  }
  return 0;
}

int CopyUtility::openDestination(const char* failureLine) {
  if (const unsigned long error = files.openDestination(destination, destinationHandle)) {
    destinationHandle = nullptr;
    print(failureLine);
    return cleanup({Cause::kFile, error});
  }
  // From here on a failure empties the destination, even one in opening the source under /d;
  // before this point cleanup leaves the file as it was.
  isDestinationOpened = 1;
  return 0;
}

// Reads the DOS attributes, turns the flip bits over and adds the add bits;
// answers 1 when they could not be read or written.
int CopyUtility::changeAttributes(const std::string& path, unsigned long flip, unsigned long add) {
  unsigned long attributes = 0;
  if (files.getAttributes(path, attributes)) return 1;
  // Bits outside the DOS four are masked off first. Read-only and archive (0x21) with the system
  // bit flipped (0x04) give 0x25; flipping again gives 0x21.
  unsigned long changed = ((attributes & kDosAttributes) ^ flip) | add;
  // The system's value for a file with no attributes set; a file with only the system bit gets
  // here when that bit is flipped.
  if (changed == 0) changed = FILE_ATTRIBUTE_NORMAL;
  return files.setAttributes(path, changed) ? 1 : 0;
}

int CopyUtility::markReadOnly(const std::string& path) { return changeAttributes(path, 0, kReadOnly); }

void CopyUtility::closeBoth() {
  if (sourceHandle) files.close(sourceHandle);
  if (destinationHandle) files.close(destinationHandle);
  sourceHandle = nullptr;
  destinationHandle = nullptr;
}

// Called once for a failure, at the place where it is found; callers further up hand on the code.
int CopyUtility::cleanup(const Failure& failure) {
  switch (stage) {
    case Stage::kOpeningSource: print("Cleanup: Error opening source file."); break;
    case Stage::kOpeningDestination:
      print("Cleanup: Error opening destination file, not resetting it to");
      print("0 bytes.");
      break;
    case Stage::kReading: print("Cleanup: Error reading source file."); break;
    case Stage::kWriting: print("Cleanup: Error writing destination file."); break;
    case Stage::kNone: break;
  }
  // Must run while stage still tells which step failed, as it picks the drive and the fault by it.
  const int code = exitLine(failure);
  // The destination has to be closed before createEmpty makes it anew.
  closeBoth();
  if (isDestinationOpened) {
    print("Exiting");
    files.createEmpty(destination);
  }
  return code;
}

// Prints the failure's line and answers its exit code.
int CopyUtility::exitLine(const Failure& failure) {
  auto numbered = [this](int code, const std::string& text) {
    print("Cleanup: Error #" + decimal(code) + ": " + text);
    return code;
  };
  switch (failure.cause) {
    case Cause::kAttributes: print("Cleanup: Error changing file modes."); return kAttributesNotChanged;
    case Cause::kSizes: print("Cleanup: Error: File sizes are different!"); return kSizesDiffer;
    case Cause::kMemory:
      return numbered(kNoMemory, "Can not allocate " + decimal(bufferSize) + " bytes of memory.");
    case Cause::kFile: break;
  }
  const unsigned long error = failure.systemError;
  // Stays -1 for errors that are not critical, which go on to the switch below. System error 21
  // gives 2, "drive not ready", and the exit code kCriticalError + 2.
  int critical = -1;
  if (isCritical(error)) critical = static_cast<int>(error - kFirstCritical);
  if (isNetworkLost(error)) {
    critical = stage == Stage::kReading ? kReadFault : stage == Stage::kWriting ? kWriteFault : kGeneralFailure;
  }
  if (critical >= 0) {
    // Without a stage the source is meant, as the length query, which runs with none, asks about
    // the source.
    const std::string& path = stage == Stage::kWriting || stage == Stage::kOpeningDestination ? destination : source;
    const int code = kCriticalError + critical;
    print("Cleanup: Error #" + decimal(code) + " (" + kCriticalTexts[critical] + ") on drive " +
          std::string(1, files.driveOf(path)) + ".");
    return code;
  }
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return numbered(kNoSuchFile, "No such file/directory.");
    case ERROR_TOO_MANY_OPEN_FILES: return numbered(kTooManyFiles, "Too many files already open.");
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return numbered(kPermissionDenied, "Permission denied.");
    case ERROR_INVALID_ACCESS: return numbered(kInvalidAccess, "Invalid access code.");
    case ERROR_INVALID_HANDLE: return numbered(kBadFileNumber, "Bad file number.");
    // Also reached when a write took fewer bytes than it was given, which copyFile turns into
    // ERROR_DISK_FULL.
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return numbered(kDiskFull, "No space left on the destination's disk.");
    default: return numbered(kOtherFileError, "File error (system error " + decimal(static_cast<long long>(error)) + ").");
  }
}

}  // namespace kvocopy
