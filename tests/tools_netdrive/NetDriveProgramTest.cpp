#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::string programPath() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of('\\') + 1) + "KVOLOG01.EXE";
}

// Starts the utility with the words and the text as its standard input;
// answers its exit code.
DWORD runNetDrive(const std::string& words, const std::string& input, bool giveInput = true) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return 0xFFFF;
  SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA start{};
  start.cb = sizeof start;
  if (giveInput) {
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = readEnd;
  }
  PROCESS_INFORMATION process{};
  const std::string program = programPath();
  std::string line = "\"" + program + "\"" + (words.empty() ? "" : " " + words);
  const BOOL started =
      CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process);
  CloseHandle(readEnd);
  DWORD written = 0;
  if (started && !input.empty()) WriteFile(writeEnd, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  CloseHandle(writeEnd);
  EXPECT_TRUE(started) << program;
  if (!started) return 0xFFFF;
  WaitForSingleObject(process.hProcess, 30000);
  DWORD code = 0xFFFF;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return code;
}

}  // namespace

// Whatever the words, and whether the share could be mapped or not, the
// program ends with 0 and never waits for more than its input.
TEST(NetDriveProgram, EveryFormEndsWithExitCodeZero) {
  const char* forms[] = {
      "",
      "Q:",
      "Q: \\\\KVONOSERVER\\KVODR00$",
      "Q: \\\\KVONOSERVER\\KVODR00$ kvouser",
      "Q: \\\\KVONOSERVER\\KVODR00$ kvouser secret",
      "Q: \\\\KVONOSERVER\\KVODR00$ kvouser *",
  };
  for (const char* words : forms) {
    EXPECT_EQ(runNetDrive(words, "pass word\r\n"), 0u) << words;
  }
  EXPECT_EQ(runNetDrive("Q: \\\\KVONOSERVER\\KVODR00$ kvouser *", ""), 0u) << "no input";
  EXPECT_EQ(runNetDrive("Q: \\\\KVONOSERVER\\KVODR00$ kvouser *", "", false), 0u) << "no input handle";
}
