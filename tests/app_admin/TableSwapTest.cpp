// The swap of a rebuilt table, cut off after each of its file operations by
// a process that ends itself there: the next start always finds one whole
// table, the old or the new, and nothing set aside or half-copied left.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/admin/TableSwap.h"
#include "tests/harness/TempFolder.h"

using kvo::test::TempFolder;

namespace {

// The stream is a temporary, so it is flushed and closed at the end of the statement. No handle of
// this process is then left on the table files when the swap starts. Binary mode keeps the bytes
// exactly as given.
void writeFile(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// A file that cannot be opened reads as "(none)" and an empty one as "", so a missing memo and an
// emptied memo stay distinguishable in tableAfter.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(none)";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The live table PATIENT and its working copy ~ATIENT; hasNewMemo: the new
// version has a memo file the live one lacks.
void makeTables(const std::string& folder, bool liveMemo, bool newMemo) {
  writeFile(folder + "\\PATIENT.DBF", "old table");
  writeFile(folder + "\\PATIENT.CDX", "old index");
  if (liveMemo) writeFile(folder + "\\PATIENT.FPT", "old memo");
  writeFile(folder + "\\~ATIENT.DBF", "new table");
  writeFile(folder + "\\~ATIENT.CDX", "new index");
  if (newMemo) writeFile(folder + "\\~ATIENT.FPT", "new memo");
}

// "old", "new", or what is wrong.
std::string tableAfter(const std::string& folder, bool liveMemo, bool newMemo) {
  // All three files must belong to the same version, and a memo that version lacks must be absent.
  // With liveMemo false and newMemo true, "old table", "old index" and "new memo" match neither
  // version, and the mixture itself is returned for the failure message.
  const std::string table = readFile(folder + "\\PATIENT.DBF");
  const std::string index = readFile(folder + "\\PATIENT.CDX");
  const std::string memo = readFile(folder + "\\PATIENT.FPT");
  if (table == "old table" && index == "old index" && memo == (liveMemo ? "old memo" : "(none)")) return "old";
  if (table == "new table" && index == "new index" && memo == (newMemo ? "new memo" : "(none)")) return "new";
  return table + " / " + index + " / " + memo;
}

// Counts files in the two places where a swap can leave some: names starting with ~ in the folder
// itself, and CHG\OLD below it.
int leftOver(const std::string& folder) {
  int count = 0;
  WIN32_FIND_DATAA found;
  for (const std::string& pattern : {folder + "\\~*.*", folder + "\\CHG\\OLD\\*.*"}) {
    HANDLE h = FindFirstFileA(pattern.c_str(), &found);
    // A search that finds nothing, or a CHG\OLD that does not exist, ends here and counts as zero.
    // There is no search handle to close in that case.
    if (h == INVALID_HANDLE_VALUE) continue;
    do {
      // The pattern *.* also yields the entries "." and "..", which are directories and must not
      // count as leftovers.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  return count;
}

// Runs this test program as the swapping process that ends itself after
// the given step.
void swapInChildEndingAt(const std::string& folder, int step) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  // The child gets its orders through the environment it inherits, as CreateProcessA is given no
  // environment block of its own. Both variables are therefore set before the start and removed
  // after the child has ended.
  SetEnvironmentVariableA("KVO_SWAP_FOLDER", folder.c_str());
  SetEnvironmentVariableA("KVO_SWAP_STOP", std::to_string(step).c_str());
  // The filter confines the child to the swapping test. Without it the child would run the whole
  // program, including the test that starts children.
  std::string command = std::string("\"") + exe + "\" --gtest_filter=TableSwapChild.*";
  // The NUL handle reaches the child only because it is marked inheritable here and CreateProcessA
  // is told to pass handles on. It keeps the child's test output out of this run's.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE quiet = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = si.hStdOutput = si.hStdError = quiet;
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessA(exe, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  // The child holds its own copy by now, so this one is closed before the ASSERT below, which
  // returns from the function on failure.
  CloseHandle(quiet);
  ASSERT_TRUE(started);
  WaitForSingleObject(pi.hProcess, 30000);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  SetEnvironmentVariableA("KVO_SWAP_FOLDER", nullptr);
  SetEnvironmentVariableA("KVO_SWAP_STOP", nullptr);
  // Code 9 comes from the TerminateProcess call in the child. Code 0 means the swap finished
  // before reaching the step asked. A failed child test gives 1, and a child still running after
  // 30 seconds reports 259, so both fail here.
  EXPECT_TRUE(code == 9 || code == 0) << "step " << step << " exit " << code;
}

}  // namespace

// The child's side: swaps the table of KVO_SWAP_FOLDER and ends the process
// without any clean-up right after step KVO_SWAP_STOP.
TEST(TableSwapChild, SwapsAndEndsAtTheStepAsked) {
  const char* folder = std::getenv("KVO_SWAP_FOLDER");
  const char* stop = std::getenv("KVO_SWAP_STOP");
  // In an ordinary run the variables are not set, so the test skips itself instead of swapping
  // anything.
  if (!folder || !stop) GTEST_SKIP() << "run by the interrupted-swap test";
  const int stopAt = std::atoi(stop);
  // The callback gets the number of each step. TerminateProcess runs no destructors and flushes no
  // buffers, so the folder stays as a crash at that point would leave it.
  tableswap::swapIn(std::string(folder) + "\\", "PATIENT", "~ATIENT", [stopAt](int step) {
    if (step == stopAt) TerminateProcess(GetCurrentProcess(), 9);
  });
}

TEST(TableSwap, ASwapCutOffAfterAnyFileOperationLeavesOneWholeTable) {
  struct Case {
    bool liveMemo;
    bool newMemo;
  } cases[] = {{true, true}, {false, true}, {true, false}};
  for (const Case& c : cases) {
    // Each cut starts from fresh files, because the one before has already changed its folder. A
    // step number beyond the swap's last operation is harmless: the child then completes the swap
    // and "new" is expected.
    for (int step = 1; step <= 10; ++step) {
      TempFolder folder("kvoswap-");
      makeTables(folder.path(), c.liveMemo, c.newMemo);
      swapInChildEndingAt(folder.path(), step);
      tableswap::restoreInterrupted(folder.path() + "\\");
      tableswap::deleteWorkingCopies(folder.path() + "\\");
      const std::string after = tableAfter(folder.path(), c.liveMemo, c.newMemo);
      EXPECT_TRUE(after == "old" || after == "new")
          << "memo " << c.liveMemo << c.newMemo << " cut after step " << step << ": " << after;
      EXPECT_EQ(leftOver(folder.path()), 0) << "step " << step;
    }
  }
}

TEST(TableSwap, ATableOpenElsewhereIsLeftAsItWas) {
  TempFolder folder("kvoswap-");
  makeTables(folder.path(), true, true);
  // This handle shares reading, writing and deleting, so Windows would still allow the file to be
  // renamed. The kInUse below thus has to come from the swap noticing the open handle, and not
  // from a rename that fails.
  HANDLE other = CreateFileA((folder.path() + "\\PATIENT.FPT").c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(tableswap::swapIn(folder.path() + "\\", "PATIENT", "~ATIENT"), tableswap::Result::kInUse);
  CloseHandle(other);
  EXPECT_EQ(tableAfter(folder.path(), true, true), "old");
  // The second call uses the same ~ATIENT files, so it can only succeed if the refused one left
  // the working copies in place as well as the live table.
  EXPECT_EQ(tableswap::swapIn(folder.path() + "\\", "PATIENT", "~ATIENT"), tableswap::Result::kDone);
  EXPECT_EQ(tableAfter(folder.path(), true, true), "new");
  EXPECT_EQ(leftOver(folder.path()), 0);
  EXPECT_FALSE(exists(folder.path() + "\\~ATIENT.DBF"));
}
