/*
 * Checks that a command line built from a program path and its arguments splits back into the same
 * strings through CommandLineToArgvW, and that over-long input gives an empty line and no start.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "framework/services/ProgramStart.h"

namespace {

// The arguments as a started program reads its command line back.
std::vector<std::string> readBack(const std::string& line) {
  // Widening char by char keeps the text only for plain ASCII, which the strings here are.
  std::wstring wide(line.begin(), line.end());
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(wide.c_str(), &count);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    std::wstring w(words[i]);
    out.emplace_back(w.begin(), w.end());
  }
  // The pointers and their strings are one block, so one LocalFree releases them, after the words
  // are copied.
  LocalFree(words);
  return out;
}

}  // namespace

TEST(ProgramStart, EveryArgumentComesBackAsItWasGiven) {
  // The trailing backslash in the path with a space is the hard case: left single, it would escape
  // the closing quote.
  const std::vector<std::string> arguments = {"-o", "C:\\DATA\\RAS\\IN\\CODE\\ARC\\", "C:\\My Data\\ARC\\",
                                              "a&b^c", "say \"hi\"", ""};
  const std::string program = "C:\\Program Files\\KVO\\KVOUP700.EXE";
  const std::string line = programstart::commandLine(program, arguments);
  EXPECT_EQ(line.rfind("\"" + program + "\" -o C:\\DATA\\RAS\\IN\\CODE\\ARC\\ ", 0), 0u) << line;
  std::vector<std::string> expected = {program};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(readBack(line), expected);
}

TEST(ProgramStart, APathOrCommandLineOverTheLimitIsRefusedNotCut) {
  // This comes to kMaxPath + 7 characters.
  const std::string longPath = "C:\\" + std::string(programstart::kMaxPath, 'P') + ".EXE";
  EXPECT_EQ(programstart::commandLine(longPath, {}), "");
  EXPECT_EQ(programstart::commandLine("C:\\KVO.EXE", {std::string(programstart::kMaxCommandLine, 'a')}), "");
  EXPECT_EQ(programstart::commandLine("C:\\KVO.EXE", {}, std::string(programstart::kMaxCommandLine, 'a')), "");
  const programstart::Result result = programstart::start(longPath, {}, SW_HIDE);
  EXPECT_EQ(result.started, 0);
  EXPECT_EQ(result.error, 0u);
}
