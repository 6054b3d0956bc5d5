/*
 * Runs the real copy utility as a child process and checks its exit code, its printed lines, the
 * copied bytes and the attributes left on both files. A test prepares SRC.BIN and DST.BIN in a
 * temporary folder, starts the program there through runCopy(), and then inspects the files.
 * Attributes carry the handshake with the session: the system attribute is the mark set before a
 * copy, and read-only is the sign of a finished one. Only the last test splits starting from
 * finishing, because it has to look at the local file while the copy is under way.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/TempFolder.h"

namespace {

// Limits the checks to these three attributes, so that others, such as the archive attribute
// Windows sets on a written file, cannot upset them.
constexpr DWORD kDos = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::string programPath() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  // The utility is expected beside the test program. If the path held no backslash, npos + 1 would
  // wrap to 0 and leave the bare program name.
  return folder.substr(0, folder.find_last_of('\\') + 1) + "KVOCPY00.EXE";
}

struct Result {
  DWORD code = 0xFFFF;
  std::vector<std::string> lines;
};

// The utility started in the folder with the words, as the session does,
// its printed lines collected by finish().
class Started {
 public:
  Started(const std::string& folder, const std::string& words) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return;
    // Only the write end may pass to the child. A copy of the read end there would keep the pipe
    // alive after the test has closed its own.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = writeEnd;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    const std::string program = programPath();
    std::string line = "\"" + program + "\" " + words;
    // Handles must be inherited for the redirected output to work, and the folder becomes the
    // working directory, so the words can name the files without a path.
    isStarted = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                               folder.c_str(), &start, &process);
    // The test's own write end has to go now; while it is open, ReadFile in finish() would never
    // see the end of the output.
    CloseHandle(writeEnd);
    EXPECT_TRUE(isStarted) << program;
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  ~Started() {
    if (readEnd) CloseHandle(readEnd);
    if (!isStarted) return;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }

  // Reads to the end of the output before it waits for the process: in the other order a child
  // that fills the pipe would block on writing while the test waits for it to end.
  Result finish() {
    Result result;
    std::string out;
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got) out.append(buffer, got);
    if (!isStarted) return result;
    // If the process were still running after 30 seconds, the code read next would be
    // STILL_ACTIVE, 259, which matches no expected code.
    WaitForSingleObject(process.hProcess, 30000);
    GetExitCodeProcess(process.hProcess, &result.code);
    std::istringstream text(out);
    for (std::string l; std::getline(text, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      result.lines.push_back(l);
    }
    return result;
  }

 private:
  HANDLE readEnd = nullptr;
  PROCESS_INFORMATION process{};
  BOOL isStarted = FALSE;
};

Result runCopy(const std::string& folder, const std::string& words) { return Started(folder, words).finish(); }

void write(const std::string& path, const std::string& bytes, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
  // Clears the attributes first, since a read-only, hidden or system file left by an earlier case
  // may refuse to be truncated.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // The unnamed stream closes the file at the end of this statement, so the attributes are set on
  // a finished file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  SetFileAttributesA(path.c_str(), attributes);
}

// A file that is missing also reads as an empty string, so a test for emptiness needs an attribute
// check beside it.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// For a missing file the call returns all bits set, which leaves 7 after the mask; this equals
// neither 0 nor a single attribute.
DWORD dosAttributes(const std::string& path) { return GetFileAttributesA(path.c_str()) & kDos; }

// The added i / 251 breaks the repeat every 256 bytes that i * 7 alone would have. Byte 0 is 0,
// but byte 8192 is 57344 + 32, which is 32 in a char, so a buffer copied twice or left out shows
// up.
std::string pattern(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

class CopyProgram : public ::testing::Test {
 protected:
  // Windows refuses to delete read-only files, so the marks a copy left are cleared before the
  // folder member is destroyed. The result is ignored, as a test need not have made both files.
  void TearDown() override {
    for (const char* name : {"SRC.BIN", "DST.BIN"}) SetFileAttributesA(folder.file(name).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  std::string source() const { return folder.file("SRC.BIN"); }
  std::string destination() const { return folder.file("DST.BIN"); }
  kvo::test::TempFolder folder{"kvocpy-"};
};

const std::vector<std::string> kSuccessSending = {
    "Copy_File: Successfully allocated 8192 bytes.", "Copy_File: Openning source file first.",
    "main: File sizes compare (Successful)", "main: Successful!"};

}  // namespace

TEST_F(CopyProgram, FewerThanThreeWordsShowTheCommandLineAndCopyNothing) {
  write(source(), "abc");
  for (const std::string words : {"", "SRC.BIN", "SRC.BIN DST.BIN"}) {
    const Result r = runCopy(folder.path(), words);
    EXPECT_EQ(r.code, 0u) << words;
    EXPECT_EQ(r.lines, std::vector<std::string>{"Command line: Source_File Destination_File Buffer_Size [/d|/s] [/c]"});
  }
  EXPECT_EQ(GetFileAttributesA(destination().c_str()), INVALID_FILE_ATTRIBUTES);
}

// Sending: the session marked the local source; the utility clears the
// mark, copies, and marks both files read-only, the source unless /R.
TEST_F(CopyProgram, SendingClearsTheSourcesMarkAndMarksBothReadOnly) {
  struct Case {
    const char* words;
    std::size_t size;
    DWORD sourceAfter;
    std::vector<std::string> lines;
  };
  const std::vector<std::string> noCheck = {"Copy_File: Successfully allocated 8192 bytes.",
                                            "Copy_File: Openning source file first.", "main: Successful!"};
  // The sizes surround the 8192-byte buffer: 20000 is two full buffers and 3616 bytes, 8192
  // exactly one, 0 none, and 16385 two and a single byte. The last row, without /C, must not print
  // the size comparison.
  const Case cases[] = {
      {"SRC.BIN DST.BIN 8192 /C /S", 20000, FILE_ATTRIBUTE_READONLY, kSuccessSending},
      {"SRC.BIN DST.BIN 8192 /c /s", 8192, FILE_ATTRIBUTE_READONLY, kSuccessSending},
      {"SRC.BIN DST.BIN 8192 /C /S", 0, FILE_ATTRIBUTE_READONLY, kSuccessSending},
      {"SRC.BIN DST.BIN 8192 /C /S /R", 1000, 0, kSuccessSending},
      {"SRC.BIN DST.BIN 8192", 16385, FILE_ATTRIBUTE_READONLY, noCheck},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const std::string bytes = pattern(c.size);
    write(source(), bytes, FILE_ATTRIBUTE_SYSTEM);
    // The previous case left the destination read-only, and opening it for writing would be
    // refused.
    SetFileAttributesA(destination().c_str(), FILE_ATTRIBUTE_NORMAL);
    const Result r = runCopy(folder.path(), c.words);
    EXPECT_EQ(r.code, 0u);
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_EQ(read(destination()), bytes);
    EXPECT_EQ(dosAttributes(destination()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(dosAttributes(source()), c.sourceAfter);
    SetFileAttributesA(source().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// Receiving: the session made and marked the local destination; the
// utility opens it first, clears the mark, and at the end marks it and
// the server's file read-only (the server's file kept as it is with /R).
TEST_F(CopyProgram, ReceivingClearsTheDestinationsMark) {
  for (const char* words : {"SRC.BIN DST.BIN 8192 /C /D", "SRC.BIN DST.BIN 8192 /C /d /r"}) {
    SCOPED_TRACE(words);
    const std::string bytes = pattern(9000);
    // The hidden attribute shows that read-only is added to what the server's file has instead of
    // replacing it.
    write(source(), bytes, FILE_ATTRIBUTE_HIDDEN);
    write(destination(), "", FILE_ATTRIBUTE_SYSTEM);
    const Result r = runCopy(folder.path(), words);
    EXPECT_EQ(r.code, 0u);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"Copy_File: Successfully allocated 8192 bytes.",
                                                 "Copy_File: Openning destination file first.",
                                                 "main: File sizes compare (Successful)", "main: Successful!"}));
    EXPECT_EQ(read(destination()), bytes);
    EXPECT_EQ(dosAttributes(destination()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    const bool keep = std::string(words).find("/r") != std::string::npos;
    EXPECT_EQ(dosAttributes(source()), keep ? static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN)
                                            : static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  }
}

// Sending a file that is gone: its mark cannot be cleared, and the
// destination is not touched.
TEST_F(CopyProgram, AMissingSourceWhenSendingLeavesTheDestinationAlone) {
  write(destination(), "kept");
  const Result r = runCopy(folder.path(), "SRC.BIN DST.BIN 8192 /C /S");
  EXPECT_EQ(r.code, 8u);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"Copy_File: Successfully allocated 8192 bytes.",
                                               "Copy_File: Openning source file first.",
                                               "Cleanup: Error opening source file.",
                                               "Cleanup: Error changing file modes."}));
  EXPECT_EQ(read(destination()), "kept");
}

// Receiving a file that is gone: the destination was opened first and is
// reset to an empty file with normal attributes.
TEST_F(CopyProgram, AMissingSourceWhenReceivingResetsTheDestination) {
  write(destination(), "half a file", FILE_ATTRIBUTE_SYSTEM);
  const Result r = runCopy(folder.path(), "SRC.BIN DST.BIN 8192 /C /D");
  EXPECT_EQ(r.code, 11u);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"Copy_File: Successfully allocated 8192 bytes.",
                                               "Copy_File: Openning destination file first.",
                                               "Copy_File: Error opening source file. Exiting",
                                               "Cleanup: Error opening source file.",
                                               "Cleanup: Error #11: No such file/directory.", "Exiting"}));
  EXPECT_EQ(read(destination()), "");
  EXPECT_EQ(dosAttributes(destination()), 0u);
}

// A destination the utility cannot open is not reset; the source, whose
// mark was cleared, is not marked read-only.
TEST_F(CopyProgram, ADestinationThatCannotBeOpenedIsNotReset) {
  struct Case {
    const char* words;
    DWORD code;
    const char* line;
  };
  // The first row fails because the folder is missing, the second because the file is held open
  // below.
  const Case cases[] = {
      {"SRC.BIN NOFOLDER\\DST.BIN 8192 /C /S", 11, "Cleanup: Error #11: No such file/directory."},
      {"SRC.BIN DST.BIN 8192 /C /S", 13, "Cleanup: Error #13: Permission denied."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    write(source(), "abc", FILE_ATTRIBUTE_SYSTEM);
    write(destination(), "held");
    // Share mode 0 refuses other opens until the handle is closed, which gives the second row its
    // error 13; it must stay open for the whole run.
    HANDLE held = CreateFileA(destination().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const Result r = runCopy(folder.path(), c.words);
    CloseHandle(held);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"Copy_File: Successfully allocated 8192 bytes.",
                                                 "Copy_File: Openning source file first.",
                                                 "Copy_File: Error opening destination file. Exiting.",
                                                 "Cleanup: Error opening destination file, not resetting it to",
                                                 "0 bytes.", c.line}));
    EXPECT_EQ(read(destination()), "held");
    EXPECT_EQ(dosAttributes(source()), 0u);
  }
}

// Receiving into a local file the session never made: the mark cannot be
// cleared.
TEST_F(CopyProgram, ReceivingIntoAMissingDestinationCannotChangeItsMark) {
  write(source(), "abc");
  const Result r = runCopy(folder.path(), "SRC.BIN DST.BIN 8192 /C /D");
  EXPECT_EQ(r.code, 8u);
  EXPECT_EQ(r.lines.back(), "Cleanup: Error changing file modes.");
  EXPECT_EQ(GetFileAttributesA(destination().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CopyProgram, ABufferSizeOutOfRangeEndsWithTheAllocationError) {
  write(source(), "abc", FILE_ATTRIBUTE_SYSTEM);
  const Result r = runCopy(folder.path(), "SRC.BIN DST.BIN 40000 /C /S");
  EXPECT_EQ(r.code, 10u);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"Copy_File: Can not allocate 40000 bytes. Exiting.",
                                               "Cleanup: Error #10: Can not allocate 40000 bytes of memory."}));
  EXPECT_EQ(dosAttributes(source()), static_cast<DWORD>(FILE_ATTRIBUTE_SYSTEM)) << "nothing was begun";
}

// A destination on a full disk: the system's full device stands for it.
TEST_F(CopyProgram, AFullDestinationEndsWithTheDiskFullError) {
  // Under Wine, drive Z: is normally the Unix root, which makes this /dev/full, where writes fail
  // for lack of space. Where the path cannot be opened the test is skipped.
  const std::string full = "Z:\\dev\\full";
  HANDLE device = CreateFileA(full.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
  if (device == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no full device at " << full;
  CloseHandle(device);
  write(source(), pattern(20000), FILE_ATTRIBUTE_SYSTEM);
  const Result r = runCopy(folder.path(), "SRC.BIN " + full + " 8192 /C /S /R");
  EXPECT_EQ(r.code, 7u);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"Copy_File: Successfully allocated 8192 bytes.",
                                               "Copy_File: Openning source file first.",
                                               "Copy_File: Error writing to destination file. Exiting.",
                                               "Cleanup: Error writing destination file.",
                                               "Cleanup: Error #7: No space left on the destination's disk.",
                                               "Exiting"}));
  EXPECT_EQ(dosAttributes(source()), 0u) << "unmarked, not read-only: it is sent again";
}

// The session's side of the handshake: while the utility holds the local
// file open (here it waits for its source, a pipe) the file has lost the
// session's mark but cannot be opened exclusively; when the utility ends
// the file is read-only.
TEST_F(CopyProgram, WhileTheCopyRunsTheLocalFileCannotBeOpenedExclusively) {
  const std::string pipeName = "\\\\.\\pipe\\kvocpy-" + std::to_string(GetCurrentProcessId());
  // Overlapped mode lets the connect and the write below be waited for with a limit instead of
  // blocking for good.
  HANDLE pipe = CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                 PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  write(destination(), "", FILE_ATTRIBUTE_SYSTEM);
  // /D makes the utility take the destination before the source, so its arrival at the pipe proves
  // that DST.BIN is already open. /R leaves the source's attributes alone and no size check is
  // asked for, as the source is a pipe.
  Started copy(folder.path(), pipeName + " DST.BIN 8192 /D /R");
  // The utility opens the pipe once it holds the local file; a utility that
  // never comes fails the test instead of keeping it waiting.
  OVERLAPPED waiting{};
  waiting.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // An overlapped connect reports its state through the error code: ERROR_PIPE_CONNECTED means the
  // utility was there first, ERROR_IO_PENDING that it has yet to come.
  bool connected = ConnectNamedPipe(pipe, &waiting) || GetLastError() == ERROR_PIPE_CONNECTED;
  if (!connected && GetLastError() == ERROR_IO_PENDING) {
    DWORD ignored = 0;
    connected = WaitForSingleObject(waiting.hEvent, 10000) == WAIT_OBJECT_0 &&
                GetOverlappedResult(pipe, &waiting, &ignored, FALSE);
  }
  CloseHandle(waiting.hEvent);
  // ASSERT_TRUE leaves the function when it fails, so the pipe is closed before it.
  if (!connected) CloseHandle(pipe);
  ASSERT_TRUE(connected);
  EXPECT_EQ(dosAttributes(destination()), 0u) << "the utility took the mark away";
  HANDLE exclusive = CreateFileA(destination().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
  EXPECT_EQ(exclusive, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (exclusive != INVALID_HANDLE_VALUE) CloseHandle(exclusive);
  const std::string bytes = pattern(100);
  OVERLAPPED writing{};
  writing.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD written = 0;
  if (!WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &writing) &&
      GetLastError() == ERROR_IO_PENDING)
    WaitForSingleObject(writing.hEvent, 10000);
  GetOverlappedResult(pipe, &writing, &written, FALSE);
  CloseHandle(writing.hEvent);
  EXPECT_EQ(written, bytes.size());
  // The test's end of the pipe is still open here, so the utility has to end by itself after these
  // 100 bytes; if it waited for more, finish() would not return.
  const Result r = copy.finish();
  CloseHandle(pipe);
  EXPECT_EQ(r.code, 0u);
  EXPECT_EQ(r.lines.back(), "main: Successful!");
  EXPECT_EQ(read(destination()), bytes);
  EXPECT_EQ(dosAttributes(destination()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}
