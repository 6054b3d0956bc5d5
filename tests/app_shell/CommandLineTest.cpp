/*
 * Checks how a list of arguments becomes a settings record, using tables of arguments and expected
 * fields. The parser takes the arguments and the current directory as parameters, so no process
 * state is involved. Switches are read first, up to the first argument that is not one; what
 * follows is positional. The tests cover the launcher marker and paths, then the plain flags, then
 * the switches that carry a value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/shell/rules/CommandLine.h"

using kvo::shell::CommandLineSettings;
using kvo::shell::parseCommandLine;

namespace {

// Expected as the prefix of the default data directory; a path given as an argument, even the
// relative "data", is not joined to it.
const std::string kCwd = "C:\\KVO";

struct PathCase {
  std::vector<std::string> arguments;
  int loaderFailure;
  std::string dataPath;
  std::string dataDirectory;
  std::string dataSourcePath;
  std::string waveFolder;
  // An unset optional means that the argument was not given, which differs from an empty text.
  std::optional<std::string> dataSource;
  std::optional<std::string> dataFileType;
};

}  // namespace

TEST(CommandLine, LauncherMarkerAndPositionalPaths) {
  // Positional arguments are data path, data source, file type and wave folder. With three of them
  // the third serves as both file type and wave folder: "T" and "T\". After the first positional,
  // switches are no longer recognised, so a later "/O" becomes the data source. A second "/L" and
  // the unknown "/9" are positional as well.
  const PathCase cases[] = {
      {{}, 1, "DATA\\", "C:\\KVO\\DATA\\", "", "DATA\\WAV\\", std::nullopt, std::nullopt},
      {{"/L"}, 0, "DATA\\", "C:\\KVO\\DATA\\", "", "DATA\\WAV\\", std::nullopt, std::nullopt},
      {{"/l"}, 0, "DATA\\", "C:\\KVO\\DATA\\", "", "DATA\\WAV\\", std::nullopt, std::nullopt},
      {{"/LAUNCHED", "D:\\PRAC"}, 0, "D:\\PRAC\\", "D:\\PRAC\\", "", "DATA\\WAV\\", std::nullopt, std::nullopt},
      {{"D:\\PRAC"}, 1, "D:\\PRAC\\", "D:\\PRAC\\", "", "DATA\\WAV\\", std::nullopt, std::nullopt},
      {{"/L", "/O", "/S:3", "D:\\PRAC"}, 0, "D:\\PRAC\\", "D:\\PRAC\\", "", "DATA\\WAV\\", std::nullopt, std::nullopt},
      {{"/L", "D:\\PRAC", "/O"}, 0, "D:\\PRAC\\", "D:\\PRAC\\", "/O\\", "DATA\\WAV\\", "/O", std::nullopt},
      {{"/L", "P", "S", "T"}, 0, "P\\", "P\\", "S\\", "T\\", "S", "T"},
      {{"/L", "P", "S", "T", "W"}, 0, "P\\", "P\\", "S\\", "W\\", "S", "T"},
      {{"/L", "/T", "/L", "x"}, 0, "/L\\", "/L\\", "x\\", "DATA\\WAV\\", "x", std::nullopt},
      {{"/L", "/9", "Q"}, 0, "/9\\", "/9\\", "Q\\", "DATA\\WAV\\", "Q", std::nullopt},
      {{"data"}, 1, "data\\", "data\\", "", "DATA\\WAV\\", std::nullopt, std::nullopt},
  };
  for (const PathCase& c : cases) {
    std::string line;
    for (const auto& a : c.arguments) line += a + " ";
    SCOPED_TRACE("arguments: " + line);
    const CommandLineSettings s = parseCommandLine(c.arguments, kCwd);
    EXPECT_EQ(s.loaderFailure, c.loaderFailure);
    EXPECT_EQ(s.dataPath, c.dataPath);
    EXPECT_EQ(s.dataDirectory, c.dataDirectory);
    EXPECT_EQ(s.dataSourcePath, c.dataSourcePath);
    EXPECT_EQ(s.waveFolder, c.waveFolder);
    EXPECT_EQ(s.stringDataSource, c.dataSource);
    EXPECT_EQ(s.stringDataFileType, c.dataFileType);
    EXPECT_EQ(s.stringDataPath + "\\", s.dataPath) << "the framework's copy has no backslash";
    EXPECT_EQ(s.stringData + "\\", s.dataDirectory);
  }
}

TEST(CommandLine, EverySwitchSetsItsFlagByPrefixUpperCased) {
  struct FlagCase {
    const char* argument;
    // Pointers to members let one loop check any flag of the settings; the second is null where a
    // switch sets a single flag.
    int CommandLineSettings::* flag;
    int CommandLineSettings::* also;
  };
  // The first letter after the slash decides, in either case, so "/XYZ" acts as "/X".
  const FlagCase cases[] = {
      {"/C", &CommandLineSettings::cbVersion, nullptr},
      {"/o", &CommandLineSettings::preOpen, nullptr},
      {"/A", &CommandLineSettings::isAL, nullptr},
      {"/t", &CommandLineSettings::isNT, nullptr},
      {"/U", &CommandLineSettings::isNT, &CommandLineSettings::isNT4},
      {"/W", &CommandLineSettings::isWin95, &CommandLineSettings::isWin95Edit},
      {"/B", &CommandLineSettings::isLoggingDataBase, nullptr},
      {"/F", &CommandLineSettings::isLoggingDataBase, &CommandLineSettings::isLoggingDataBaseAll},
      {"/XYZ", &CommandLineSettings::isOdbc, nullptr},
      {"/D", &CommandLineSettings::dupChart, nullptr},
      {"/E", &CommandLineSettings::wordExport, nullptr},
      {"/G", &CommandLineSettings::logDataBase, nullptr},
      {"/N", &CommandLineSettings::patientInfo, nullptr},
      {"/I", &CommandLineSettings::noIndexAll, nullptr},
      {"/J", &CommandLineSettings::noIndexProcess, nullptr},
      {"/K", &CommandLineSettings::noCheckDiskSpace, nullptr},
      {"/Y", &CommandLineSettings::noPatientSoundEx, nullptr},
      {"/M", &CommandLineSettings::memoCompress, nullptr},
      {"/Q", &CommandLineSettings::noLogFix, nullptr},
      {"/R", &CommandLineSettings::noClaimFix, nullptr},
      {"/Z", &CommandLineSettings::noAutoReStatus, nullptr},
  };
  // A run with the marker alone proves that each flag starts at 0, so the 1 found later comes from
  // the switch.
  const CommandLineSettings none = parseCommandLine({"/L"}, kCwd);
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(none.*c.flag, 0);
    const CommandLineSettings s = parseCommandLine({"/L", c.argument, "D:\\PRAC"}, kCwd);
    EXPECT_EQ(s.*c.flag, 1);
    if (c.also) {
      EXPECT_EQ(s.*c.also, 1);
    }
    EXPECT_EQ(s.dataPath, "D:\\PRAC\\") << "the switch does not end the scan";
  }
  EXPECT_EQ(parseCommandLine({"/L", "/U"}, kCwd).isWin95Edit, 1) << "Windows NT 4 edits as Windows 95";
  // The third parameter turns on the same edit flag without any switch.
  EXPECT_EQ(parseCommandLine({"/L"}, kCwd, true).isWin95Edit, 1) << "a system that reports x.95";
}

TEST(CommandLine, ValueSwitchesReadTheRestOfTheArgument) {
  struct ValueCase {
    std::vector<std::string> arguments;
    std::optional<std::string> siteNo;
    std::optional<int> rasSpeed;
    std::optional<std::string> processId;
    std::optional<std::string> serverId;
  };
  // A site number is one digit: "12" gives "1", while an empty or non-numeric value gives "0". The
  // speed keeps at most three digits, so 1500 becomes 150, and zero or text falls back to 100.
  // Process and server ids are upper-cased, and the trailing blanks of "abc  " are dropped.
  const ValueCase cases[] = {
      {{"/L"}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {{"/L", "/S:3"}, "3", std::nullopt, std::nullopt, std::nullopt},
      {{"/L", "/S:12"}, "1", std::nullopt, std::nullopt, std::nullopt},
      {{"/L", "/S:45"}, "4", std::nullopt, std::nullopt, std::nullopt},
      {{"/L", "/S:0"}, "0", std::nullopt, std::nullopt, std::nullopt},
      {{"/L", "/S:"}, "0", std::nullopt, std::nullopt, std::nullopt},
      {{"/L", "/S:X"}, "0", std::nullopt, std::nullopt, std::nullopt},
      {{"/L", "/P:1500"}, std::nullopt, 150, std::nullopt, std::nullopt},
      {{"/L", "/P:75"}, std::nullopt, 75, std::nullopt, std::nullopt},
      {{"/L", "/P:0"}, std::nullopt, 100, std::nullopt, std::nullopt},
      {{"/L", "/P:abc"}, std::nullopt, 100, std::nullopt, std::nullopt},
      {{"/L", "/h:abc  ", "/v:srv1"}, std::nullopt, std::nullopt, "ABC", "SRV1"},
      {{"/L", "/S:2", "/P:9", "/H:7", "/V:S"}, "2", 9, "7", "S"},
  };
  for (const ValueCase& c : cases) {
    // Taking the last argument needs a list that is not empty, which holds because each case
    // begins with "/L".
    SCOPED_TRACE(c.arguments.back());
    const CommandLineSettings s = parseCommandLine(c.arguments, kCwd);
    EXPECT_EQ(s.siteNo, c.siteNo);
    EXPECT_EQ(s.rasSpeed, c.rasSpeed);
    EXPECT_EQ(s.processId, c.processId);
    EXPECT_EQ(s.serverId, c.serverId);
  }
}
