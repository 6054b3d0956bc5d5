/*
 * Tests the copy logic without a disk, by giving CopyUtility a MemoryFiles object that keeps files
 * in a map and can fail at a chosen step. A typical test starts from receiving(), sets one error,
 * limit or growth, runs copyWith() with a command line, and then looks at the code, the lines and
 * what became of the files. An open handle leads to a path and a position, so reads and writes
 * through it act on the same map the test inspects. copyWith() also checks that no handle is left
 * open after a run.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "tools/copy/CopyUtility.h"

using kvocopy::CopyUtility;

namespace {

// Files in memory, with a system error to answer at a chosen call.
class MemoryFiles : public kvocopy::CopyFiles {
 public:
  struct File {
    unsigned long attributes = FILE_ATTRIBUTE_ARCHIVE;
    std::string bytes;
  };
  std::map<std::string, File> files;
  // Handle to path and read position; close() removes the entry, so what is left after a run was
  // never closed.
  std::map<void*, std::pair<std::string, std::size_t>> open;
  // Zero means no error. A value set here answers every call of its kind before anything in memory
  // is changed, except that setAttributesError also needs the path named below.
  unsigned long readError = 0;
  unsigned long writeError = 0;
  unsigned long openSourceError = 0;
  unsigned long openDestinationError = 0;
  unsigned long setAttributesError = 0;
  // The read-only mark of this file cannot be written.
  std::string setAttributesFailsFor;
  // The destination takes at most this many bytes; -1 no limit.
  long capacity = -1;
  // The source grows by this much after it was measured.
  std::string growth;
  int nextHandle = 1;

  unsigned long getAttributes(const std::string& path, unsigned long& attributes) override {
    auto f = files.find(path);
    if (f == files.end()) return ERROR_FILE_NOT_FOUND;
    attributes = f->second.attributes;
    return 0;
  }
  // The error applies only when read-only is being set, so clearing the session's mark at the
  // start still works and the failure comes at the end.
  unsigned long setAttributes(const std::string& path, unsigned long attributes) override {
    if (setAttributesError && path == setAttributesFailsFor && (attributes & FILE_ATTRIBUTE_READONLY))
      return setAttributesError;
    auto f = files.find(path);
    if (f == files.end()) return ERROR_FILE_NOT_FOUND;
    f->second.attributes = attributes;
    return 0;
  }
  unsigned long openSource(const std::string& path, Handle& handle) override {
    if (openSourceError) return openSourceError;
    if (!files.count(path)) return ERROR_FILE_NOT_FOUND;
    return made(path, handle);
  }
  // An existing file is emptied but keeps its attributes, and a new one gets the default archive
  // attribute.
  unsigned long openDestination(const std::string& path, Handle& handle) override {
    if (openDestinationError) return openDestinationError;
    files[path].bytes.clear();
    return made(path, handle);
  }
  // The size is answered before the growth is added, so the caller is left with a measurement that
  // is already out of date.
  unsigned long length(Handle handle, std::int64_t& bytes) override {
    File& f = files[open[handle].first];
    bytes = static_cast<std::int64_t>(f.bytes.size());
    f.bytes += growth;
    return 0;
  }
  // Returns 0 with got at 0 once the position has reached the end, which is how the end of a file
  // shows.
  unsigned long read(Handle handle, char* buffer, unsigned size, unsigned& got) override {
    if (readError) return readError;
    auto& [path, at] = open[handle];
    const std::string& bytes = files[path].bytes;
    got = static_cast<unsigned>(std::min<std::size_t>(size, bytes.size() - at));
    bytes.copy(buffer, got, at);
    at += got;
    return 0;
  }
  unsigned long write(Handle handle, const char* buffer, unsigned size, unsigned& written) override {
    if (writeError) return writeError;
    std::string& bytes = files[open[handle].first].bytes;
    written = size;
    // A full disk is a success with a short count: with a capacity of 12000, the first 8192 bytes
    // fit and a second write of 8192 takes 3808.
    if (capacity >= 0) written = static_cast<unsigned>(std::min<long>(size, capacity - static_cast<long>(bytes.size())));
    bytes.append(buffer, written);
    return 0;
  }
  void close(Handle handle) override { open.erase(handle); }
  // Replaces attributes as well as contents, unlike openDestination(), so a reset file can be told
  // by its normal attribute.
  unsigned long createEmpty(const std::string& path) override {
    files[path] = File{FILE_ATTRIBUTE_NORMAL, ""};
    return 0;
  }
  char driveOf(const std::string& path) override { return path.size() > 1 && path[1] == ':' ? path[0] : '?'; }

 private:
  unsigned long made(const std::string& path, Handle& handle) {
    handle = reinterpret_cast<Handle>(static_cast<INT_PTR>(nextHandle++));
    open[handle] = {path, 0};
    return 0;
  }
};

struct CopyRun {
  int code = -1;
  std::vector<std::string> lines;
};

CopyRun copyWith(MemoryFiles& files, std::vector<std::string> words) {
  CopyRun run;
  CopyUtility copy(std::move(words), files, [&](const std::string& line) { run.lines.push_back(line); });
  run.code = copy.run();
  EXPECT_TRUE(files.open.empty()) << "every file closed";
  return run;
}

// The text "old" tells an untouched destination from one that was emptied, and the system
// attribute is the session's mark.
MemoryFiles receiving(const std::string& serverBytes) {
  MemoryFiles m;
  m.files["Z:\\OUT\\MSG\\00.001"] = {FILE_ATTRIBUTE_ARCHIVE, serverBytes};
  m.files["C:\\DATA\\RAS\\IN\\MSG\\00.001"] = {FILE_ATTRIBUTE_SYSTEM, "old"};
  return m;
}

const std::vector<std::string> kReceive = {"Z:\\OUT\\MSG\\00.001", "C:\\DATA\\RAS\\IN\\MSG\\00.001", "8192", "/C",
                                           "/D"};

}  // namespace

TEST(CopyUtility, FindsASwitchAnywhereAfterTheProgramIgnoringCase) {
  MemoryFiles m;
  CopyUtility copy({"a", "/C", "b", "8192", "/d"}, m, [](const std::string&) {});
  // The result is the place of the word counted from 1, so 0 can mean not found: /C is word 2 here
  // and /d word 5.
  EXPECT_EQ(copy.findSwitch("/c"), 2);
  EXPECT_EQ(copy.findSwitch("/D"), 5);
  EXPECT_EQ(copy.findSwitch("/r"), 0);
}

// Device errors come back as the critical error of their drive; a network
// drive lost while reading or writing is a read or write fault there.
TEST(CopyUtility, ADeviceErrorEndsWithItsCriticalErrorAndDrive) {
  struct Case {
    unsigned long readError;
    unsigned long writeError;
    int code;
    const char* line;
  };
  // Apart from the two network errors, the code is the Windows error number less 3:
  // ERROR_WRITE_PROTECT is 19 and gives 16, ERROR_WRONG_DISK is 34 and gives 31. Read errors name
  // drive Z, where the source is, and write errors drive C.
  const Case cases[] = {
      {ERROR_NOT_READY, 0, 18, "Cleanup: Error #18 (drive not ready) on drive Z."},
      {ERROR_CRC, 0, 20, "Cleanup: Error #20 (data error(CRC)) on drive Z."},
      {ERROR_NETNAME_DELETED, 0, 27, "Cleanup: Error #27 (read fault) on drive Z."},
      {0, ERROR_WRITE_PROTECT, 16, "Cleanup: Error #16 (write protect) on drive C."},
      {0, ERROR_WRITE_FAULT, 26, "Cleanup: Error #26 (write fault) on drive C."},
      {0, ERROR_UNEXP_NET_ERR, 26, "Cleanup: Error #26 (write fault) on drive C."},
      {0, ERROR_GEN_FAILURE, 28, "Cleanup: Error #28 (general failure) on drive C."},
      {0, ERROR_WRONG_DISK, 31, "Cleanup: Error #31 (invalid disk change) on drive C."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MemoryFiles m = receiving(std::string(10000, 'x'));
    m.readError = c.readError;
    m.writeError = c.writeError;
    const CopyRun run = copyWith(m, kReceive);
    EXPECT_EQ(run.code, c.code);
    ASSERT_GE(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[run.lines.size() - 2], c.line);
    EXPECT_EQ(run.lines.back(), "Exiting");
    const MemoryFiles::File& local = m.files["C:\\DATA\\RAS\\IN\\MSG\\00.001"];
    EXPECT_EQ(local.bytes, "") << "the half-copied file is reset";
    EXPECT_EQ(local.attributes, static_cast<unsigned long>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(m.files["Z:\\OUT\\MSG\\00.001"].attributes, static_cast<unsigned long>(FILE_ATTRIBUTE_ARCHIVE))
        << "a failed copy leaves the source unmarked";
  }
}

// File errors by their meaning, while opening the source of a receive.
TEST(CopyUtility, AFileErrorEndsWithTheCodeOfItsMeaning) {
  struct Case {
    unsigned long error;
    int code;
    const char* line;
  };
  // Different system errors can share a meaning and a code. The last row has no code of its own:
  // it falls back to 1 and shows the system's number, 50.
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, 11, "Cleanup: Error #11: No such file/directory."},
      {ERROR_BAD_NETPATH, 11, "Cleanup: Error #11: No such file/directory."},
      {ERROR_TOO_MANY_OPEN_FILES, 12, "Cleanup: Error #12: Too many files already open."},
      {ERROR_ACCESS_DENIED, 13, "Cleanup: Error #13: Permission denied."},
      {ERROR_SHARING_VIOLATION, 13, "Cleanup: Error #13: Permission denied."},
      {ERROR_INVALID_ACCESS, 14, "Cleanup: Error #14: Invalid access code."},
      {ERROR_INVALID_HANDLE, 15, "Cleanup: Error #15: Bad file number."},
      {ERROR_DISK_FULL, 7, "Cleanup: Error #7: No space left on the destination's disk."},
      {ERROR_NOT_SUPPORTED, 1, "Cleanup: Error #1: File error (system error 50)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MemoryFiles m = receiving("abc");
    m.openSourceError = c.error;
    const CopyRun run = copyWith(m, kReceive);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"Copy_File: Successfully allocated 8192 bytes.",
                                                   "Copy_File: Openning destination file first.",
                                                   "Copy_File: Error opening source file. Exiting",
                                                   "Cleanup: Error opening source file.", c.line, "Exiting"}));
  }
}

// A destination that takes fewer bytes than it is given is full: the copy
// fails there instead of ending as if the source had ended.
TEST(CopyUtility, AFullDestinationFailsTheCopyAndIsReset) {
  // With /X in place of /C there is no size comparison to catch the loss, so the short write
  // itself has to fail the copy.
  for (const char* checkSizes : {"/C", "/X"}) {
    SCOPED_TRACE(checkSizes);
    MemoryFiles m;
    m.files["C:\\DATA\\RAS\\DRS\\1234\\OUT\\MOH\\HA1234.001"] = {FILE_ATTRIBUTE_SYSTEM, std::string(20000, 'c')};
    m.capacity = 12000;
    const CopyRun run = copyWith(m, {"C:\\DATA\\RAS\\DRS\\1234\\OUT\\MOH\\HA1234.001", "Z:\\IN\\MOH\\HA1234.001", "8192",
                                 checkSizes, "/S"});
    EXPECT_EQ(run.code, kvocopy::kDiskFull);
    EXPECT_EQ(run.lines.back(), "Exiting");
    EXPECT_EQ(m.files["Z:\\IN\\MOH\\HA1234.001"].bytes, "");
    // 0x80 is FILE_ATTRIBUTE_NORMAL.
    EXPECT_EQ(m.files["C:\\DATA\\RAS\\DRS\\1234\\OUT\\MOH\\HA1234.001"].attributes, 0x80ul)
        << "unmarked and not read-only: it goes again next session";
  }
}

TEST(CopyUtility, ASourceThatGrowsDuringTheCopyFailsTheSizeCheck) {
  MemoryFiles m = receiving(std::string(9000, 's'));
  // The source is measured as 9000 bytes and holds 9004 afterwards, so a copy read to its end no
  // longer matches the measured size.
  m.growth = "more";
  const CopyRun run = copyWith(m, kReceive);
  EXPECT_EQ(run.code, kvocopy::kSizesDiffer);
  EXPECT_EQ(run.lines[run.lines.size() - 2], "Cleanup: Error: File sizes are different!");
  EXPECT_EQ(m.files["C:\\DATA\\RAS\\IN\\MSG\\00.001"].bytes, "");
}

// A read-only mark that cannot be written at the end fails the copy, which
// then resets the destination.
TEST(CopyUtility, AMarkThatCannotBeWrittenFailsTheCopy) {
  // Each file in turn refuses the mark. The bytes are already copied by then, so an empty
  // destination shows that the reset follows even a complete copy.
  for (const char* failing : {"Z:\\OUT\\MSG\\00.001", "C:\\DATA\\RAS\\IN\\MSG\\00.001"}) {
    SCOPED_TRACE(failing);
    MemoryFiles m = receiving("bytes");
    m.setAttributesError = ERROR_ACCESS_DENIED;
    m.setAttributesFailsFor = failing;
    const CopyRun run = copyWith(m, kReceive);
    EXPECT_EQ(run.code, kvocopy::kAttributesNotChanged);
    EXPECT_EQ(m.files["C:\\DATA\\RAS\\IN\\MSG\\00.001"].bytes, "");
  }
}

// Only buffers of 1 to 32767 bytes are taken.
TEST(CopyUtility, ABufferSizeOutOfRangeCannotBeAllocated) {
  // The values lie below the range, just above it, and outside numbers: "many" becomes 0 through
  // atol(), so the expected message says 0 bytes.
  for (const char* size : {"0", "-5", "32768", "many"}) {
    SCOPED_TRACE(size);
    MemoryFiles m = receiving("abc");
    const CopyRun run = copyWith(m, {"Z:\\OUT\\MSG\\00.001", "C:\\DATA\\RAS\\IN\\MSG\\00.001", size, "/D"});
    EXPECT_EQ(run.code, kvocopy::kNoMemory);
    const std::string bytes = std::to_string(std::atol(size));
    EXPECT_EQ(run.lines, (std::vector<std::string>{"Copy_File: Can not allocate " + bytes + " bytes. Exiting.",
                                                   "Cleanup: Error #10: Can not allocate " + bytes +
                                                       " bytes of memory."}));
    EXPECT_EQ(m.files["C:\\DATA\\RAS\\IN\\MSG\\00.001"].bytes, "old") << "nothing opened, nothing reset";
  }
  // The largest size allowed must still work.
  MemoryFiles m = receiving("abc");
  EXPECT_EQ(copyWith(m, {"Z:\\OUT\\MSG\\00.001", "C:\\DATA\\RAS\\IN\\MSG\\00.001", "32767", "/D"}).code, 0);
}
