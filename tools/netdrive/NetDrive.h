#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// KVOLOG01: maps a network share as a drive with a user name and password,
// or removes the mapping, for the dial-up session on Windows 95. It shows
// nothing: a failure is ten beeps, and the program always ends with 0.
namespace netdrive {

// The system's network connection calls and the beep, so that tests can
// stand in for them.
class NetApi {
 public:
  virtual ~NetApi() = default;
  virtual DWORD addConnection(NETRESOURCEA& resource, const char* password, const char* user, DWORD flags) = 0;
  virtual DWORD cancelConnection(const char* name, DWORD flags, BOOL force) = 0;
  virtual void beep() = 0;
};

class SystemNetApi : public NetApi {
 public:
  DWORD addConnection(NETRESOURCEA& resource, const char* password, const char* user, DWORD flags) override;
  DWORD cancelConnection(const char* name, DWORD flags, BOOL force) override;
  void beep() override;
};

// Words longer than this are refused rather than cut, so that a long path
// never maps another share.
constexpr std::size_t kLongestWord = MAX_PATH;
// The password that is read from standard input instead.
constexpr const char* kPasswordFromInput = "*";

// The words of the program's own command line after its name, separated by
// runs of blanks.
std::vector<std::string> commandWords(const char* commandLine);

// One run: "Z:" removes the drive's mapping, "Z: <share> <user> <password>"
// makes it; anything else beeps. readPassword gives the first line of
// standard input (answering false when there is none).
void mapNetworkDrive(const std::vector<std::string>& words, NetApi& net,
                     const std::function<bool(std::string& line)>& readPassword);

void beepTenTimes(NetApi& net);

// The first line of standard input, without its line end; false when the
// program has no input or it is empty of any line.
bool readStandardInputLine(std::string& line);

}  // namespace netdrive
