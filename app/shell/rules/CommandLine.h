#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kvo::shell {

// What the program's command line asks for: the framework's switches and the
// four data paths. Flags are 0 unless a switch sets them; the string
// switches and the data source and file type stay unset when absent, so the
// framework keeps its own defaults for them.
struct CommandLineSettings {
  int loaderFailure = 0;
  int cbVersion = 0;
  int preOpen = 0;
  int isAL = 0;
  int isNT = 0;
  int isNT4 = 0;
  int isWin95 = 0;
  int isWin95Edit = 0;
  int isLoggingDataBase = 0;
  int isLoggingDataBaseAll = 0;
  int isOdbc = 0;
  int dupChart = 0;
  int wordExport = 0;
  int logDataBase = 0;
  int patientInfo = 0;
  int noIndexAll = 0;
  int noIndexProcess = 0;
  int noCheckDiskSpace = 0;
  int noPatientSoundEx = 0;
  int memoCompress = 0;
  int noLogFix = 0;
  int noClaimFix = 0;
  int noAutoReStatus = 0;
  std::optional<std::string> processId;
  std::optional<std::string> serverId;
  std::optional<std::string> siteNo;
  std::optional<int> rasSpeed;

  // Each with its trailing backslash.
  std::string dataPath;
  std::string dataDirectory;
  std::string dataSourcePath;
  std::string waveFolder;
  // The framework's copies: data path and directory without the backslash,
  // the second and third positional arguments as given.
  std::string stringDataPath;
  std::string stringData;
  std::optional<std::string> stringDataSource;
  std::optional<std::string> stringDataFileType;
};

// Reads the arguments after the program name. currentDirectory (without a
// trailing backslash) makes the default data directory; windowsReports95
// says whether the system calls itself version x.95.
CommandLineSettings parseCommandLine(const std::vector<std::string>& arguments, const std::string& currentDirectory,
                                     bool windowsReports95 = false);

}  // namespace kvo::shell
