#include "app/shell/rules/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace kvo::shell {

namespace {

std::string upperCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string trimmedRight(std::string text) {
  const auto end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// The leading integer of a text, 0 when it does not start with digits.
int leadingValue(const std::string& text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

using Effect = void (*)(CommandLineSettings&, const std::string& rest);

struct Switch {
  const char* text;
  Effect effect;
};

// In the order they are compared; every switch the argument begins with
// takes its effect.
constexpr Switch kSwitches[] = {
    {"/C", [](CommandLineSettings& s, const std::string&) { s.cbVersion = 1; }},
    {"/O", [](CommandLineSettings& s, const std::string&) { s.preOpen = 1; }},
    {"/A", [](CommandLineSettings& s, const std::string&) { s.isAL = 1; }},
    {"/T", [](CommandLineSettings& s, const std::string&) { s.isNT = 1; }},
    {"/U", [](CommandLineSettings& s, const std::string&) { s.isNT = s.isNT4 = 1; }},
    {"/W", [](CommandLineSettings& s, const std::string&) { s.isWin95 = 1; }},
    {"/B", [](CommandLineSettings& s, const std::string&) { s.isLoggingDataBase = 1; }},
    {"/F", [](CommandLineSettings& s, const std::string&) { s.isLoggingDataBase = s.isLoggingDataBaseAll = 1; }},
    {"/X", [](CommandLineSettings& s, const std::string&) { s.isOdbc = 1; }},
    {"/D", [](CommandLineSettings& s, const std::string&) { s.dupChart = 1; }},
    {"/E", [](CommandLineSettings& s, const std::string&) { s.wordExport = 1; }},
    {"/G", [](CommandLineSettings& s, const std::string&) { s.logDataBase = 1; }},
    {"/N", [](CommandLineSettings& s, const std::string&) { s.patientInfo = 1; }},
    {"/H:", [](CommandLineSettings& s, const std::string& rest) { s.processId = trimmedRight(rest); }},
    {"/V:", [](CommandLineSettings& s, const std::string& rest) { s.serverId = trimmedRight(rest); }},
    {"/S:",
     [](CommandLineSettings& s, const std::string& rest) {
       const int site = leadingValue(rest.substr(0, 1));
       s.siteNo = site != 0 ? std::to_string(site) : std::string("0");
     }},
    {"/P:",
     [](CommandLineSettings& s, const std::string& rest) {
       const int speed = leadingValue(rest.substr(0, 3));
       s.rasSpeed = speed != 0 ? speed : 100;
     }},
    {"/I", [](CommandLineSettings& s, const std::string&) { s.noIndexAll = 1; }},
    {"/J", [](CommandLineSettings& s, const std::string&) { s.noIndexProcess = 1; }},
    {"/K", [](CommandLineSettings& s, const std::string&) { s.noCheckDiskSpace = 1; }},
    {"/Y", [](CommandLineSettings& s, const std::string&) { s.noPatientSoundEx = 1; }},
    {"/M", [](CommandLineSettings& s, const std::string&) { s.memoCompress = 1; }},
    {"/Q", [](CommandLineSettings& s, const std::string&) { s.noLogFix = 1; }},
    {"/R", [](CommandLineSettings& s, const std::string&) { s.noClaimFix = 1; }},
    {"/Z", [](CommandLineSettings& s, const std::string&) { s.noAutoReStatus = 1; }},
};

bool beginsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Applies every switch the argument begins with; answers how many did.
int applySwitches(CommandLineSettings& settings, const std::string& argument) {
  const std::string upper = upperCased(argument);
  int matched = 0;
  for (const Switch& s : kSwitches) {
    if (!beginsWith(upper, s.text)) continue;
    s.effect(settings, upper.substr(std::char_traits<char>::length(s.text)));
    ++matched;
  }
  return matched;
}

}  // namespace

CommandLineSettings parseCommandLine(const std::vector<std::string>& arguments, const std::string& currentDirectory,
                                     bool windowsReports95) {
  CommandLineSettings settings;
  std::size_t next = 0;
  if (arguments.empty() || !beginsWith(upperCased(arguments.front()), "/L")) {
    settings.loaderFailure = 1;
  } else {
    next = 1;
  }
  while (next < arguments.size() && applySwitches(settings, arguments[next]) > 0) ++next;

  settings.isWin95Edit = windowsReports95 || settings.isWin95 || settings.isNT4 ? 1 : 0;

  settings.dataPath = "DATA";
  settings.dataDirectory = currentDirectory + "\\" + "DATA";
  if (next < arguments.size()) settings.dataPath = settings.dataDirectory = arguments[next++];
  settings.stringDataPath = settings.dataPath;
  settings.dataPath += "\\";
  settings.stringData = settings.dataDirectory;
  settings.dataDirectory += "\\";

  if (next < arguments.size()) {
    settings.dataSourcePath = arguments[next] + "\\";
    settings.stringDataSource = arguments[next++];
  }

  settings.waveFolder = "DATA\\WAV";
  if (next < arguments.size()) {
    settings.waveFolder = arguments[next];
    settings.stringDataFileType = arguments[next++];
  }
  if (next < arguments.size()) settings.waveFolder = arguments[next++];
  settings.waveFolder += "\\";
  return settings;
}

}  // namespace kvo::shell
