/*
 * Carries out one drive request: the command line is cut into words, and their number decides
 * whether a mapping is removed, made or refused with beeps. The system calls go through NetApi,
 * and the password may come from standard input through a function the caller passes in. The
 * password copy used for the call is wiped once the call is done.
 */
#include "tools/netdrive/NetDrive.h"

#include <winnetwk.h>

namespace netdrive {

namespace {

constexpr int kFailureBeeps = 10;
constexpr std::size_t kDeviceWord = 0;
constexpr std::size_t kShareWord = 1;
constexpr std::size_t kUserWord = 2;
constexpr std::size_t kPasswordWord = 3;

// Only the space separates words; a tab is part of one.
bool isBlank(char c) { return c == ' '; }

// Skips the program's name, quoted or not.
const char* afterProgramName(const char* p) {
  while (isBlank(*p)) ++p;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    // Steps over the closing quote, unless the text ended without one.
    if (*p) ++p;
  } else {
    while (*p && !isBlank(*p)) ++p;
  }
  return p;
}

void wipe(std::string& secret) {
  // Overwritten before clear, which only resets the length and would leave the characters in
  // memory.
  SecureZeroMemory(secret.data(), secret.size());
  secret.clear();
}

}  // namespace

DWORD SystemNetApi::addConnection(NETRESOURCEA& resource, const char* password, const char* user, DWORD flags) {
  return WNetAddConnection2A(&resource, password, user, flags);
}

DWORD SystemNetApi::cancelConnection(const char* name, DWORD flags, BOOL force) {
  return WNetCancelConnection2A(name, flags, force);
}

void SystemNetApi::beep() { MessageBeep(0); }

std::vector<std::string> commandWords(const char* commandLine) {
  std::vector<std::string> words;
  const char* p = afterProgramName(commandLine ? commandLine : "");
  for (;;) {
    while (isBlank(*p)) ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && !isBlank(*p)) ++p;
    words.emplace_back(start, p);
  }
  return words;
}

void beepTenTimes(NetApi& net) {
  for (int i = 0; i < kFailureBeeps; ++i) net.beep();
}

void mapNetworkDrive(const std::vector<std::string>& words, NetApi& net,
                     const std::function<bool(std::string& line)>& readPassword) {
  if (words.empty()) return beepTenTimes(net);
  // Words after the fourth are ignored, and their length is not checked either.
  const std::size_t used = words.size() < 4 ? words.size() : 4;
  for (std::size_t i = 0; i < used; ++i) {
    if (words[i].size() > kLongestWord) return beepTenTimes(net);
  }
  if (words.size() == 1) {
    // The profile flag also forgets a remembered mapping, and TRUE removes it even while files on
    // the drive are open.
    net.cancelConnection(words[kDeviceWord].c_str(), CONNECT_UPDATE_PROFILE, TRUE);
    return;
  }
  if (words.size() < 4) return beepTenTimes(net);
  std::string password = words[kPasswordWord];
  // An empty function counts as no password, as does a failed read.
  if (password == kPasswordFromInput && !(readPassword && readPassword(password))) {
    wipe(password);
    return beepTenTimes(net);
  }
  // The structure wants writable text pointers, so it gets copies that live until the call is
  // over.
  std::string local = words[kDeviceWord];
  std::string remote = words[kShareWord];
  NETRESOURCEA resource{};
  resource.dwScope = 0;
  resource.dwType = RESOURCETYPE_DISK;
  resource.dwDisplayType = 0;
  resource.dwUsage = 0;
  resource.lpLocalName = local.data();
  resource.lpRemoteName = remote.data();
  resource.lpComment = nullptr;
  resource.lpProvider = nullptr;
  const DWORD result = net.addConnection(resource, password.c_str(), words[kUserWord].c_str(), CONNECT_UPDATE_PROFILE);
  wipe(password);
  if (result != NO_ERROR) beepTenTimes(net);
}

bool readStandardInputLine(std::string& line) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return false;
  line.clear();
  bool any = false;
  char c = 0;
  DWORD got = 0;
  while (ReadFile(input, &c, 1, &got, nullptr) && got == 1) {
    any = true;
    if (c == '\n') break;
    // Reading goes on to the line end, but at most kLongestWord + 1 characters are stored, enough
    // to tell that a line is too long.
    if (line.size() > kLongestWord) continue;
    line.push_back(c);
  }
  // The carriage return goes before the length check: with a limit of 260, a line of 260
  // characters and its return is stored as 261 and still passes.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  SecureZeroMemory(&c, sizeof c);
  if (line.size() > kLongestWord) {
    wipe(line);
    return false;
  }
  // A bare line end counts as a line, so an empty password can be given; only input without a
  // single byte answers false.
  return any;
}

}  // namespace netdrive
