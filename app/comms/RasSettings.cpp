/*
 * Turns the station's INI entries into checked values, with a default for what is absent or
 * unusable. Keys known by string id go through read(), readFlag() and write(), those spelled out
 * in the code through setting(). Nothing is cached here, so each call asks for its entry again,
 * and section() and iniPath() fix the same place for reading and writing.
 */
#include "app/comms/RasSettings.h"

#include <windows.h>

#include "app/comms/RasKeys.h"
#include "app/comms/SessionText.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/services/ProtectedText.h"

namespace rassettings {

namespace {

String iniPath() { return IniFile::path(); }

String text(int id) { return String(id, 1); }

String read(int keyId, const char* fallback) {
  return String(section().pText(), text(keyId).pText(), fallback, iniPath().pText());
}

// Blank counts as absent: an entry trimmed to nothing gives the fallback.
std::string setting(const char* key, const String& fallback) {
  String value(section().pText(), key, fallback.pText(), iniPath().pText());
  value.trim();
  return value.length() ? std::string(value.pText()) : std::string(fallback.pText());
}

}  // namespace

String section() { return text(raskeys::kSection); }

int readFlag(int keyId, int fallback) {
  return String::getProfileInt(section().pText(), text(keyId).pText(), fallback, iniPath().pText()) != 0 ? 1 : 0;
}

int isServerEnabled() { return readFlag(raskeys::kEnableServer, 0); }

int readRasFrequency() {
  const int frequency = read(raskeys::kRasFreq, "3").value();
  return frequency < 1 ? 1 : frequency;
}

void readWin95Credentials(String& user, String& password) {
  user = read(raskeys::kUserName95, "");
  const String stored = read(raskeys::kPassWord95, "");
  std::string clear;
  protectedtext::open(stored.pText(), clear, protectedtext::Shifted::kSettings);
  password = String(clear.c_str());
  // The caller's String now holds the password, so the working copy is cleared here.
  protectedtext::wipe(clear);
}

void writeWin95Credentials(const String& user, const String& password) {
  write(raskeys::kUserName95, user);
  std::string clear = password.pText();
  const std::string sealed = protectedtext::seal(clear);
  // The clear copy is wiped as soon as the sealed one exists; only the sealed form goes to the
  // file.
  protectedtext::wipe(clear);
  write(raskeys::kPassWord95, String(sealed.c_str()));
}

void write(int keyId, const String& value) {
  String::writeProfile(section().pText(), text(keyId).pText(), value.pText(), iniPath().pText());
}

int readRunning() {
  if (!Qel::isNT) return 0;
  return readFlag(raskeys::kRunning, 0);
}

void writeRunning(int running) {
  if (!Qel::isNT) return;
  write(raskeys::kRunning, String(running ? "1" : "0"));
}

int isScheduleTransmit() { return readFlag(raskeys::kScheduleTransmit, 1); }

std::array<long, 4> readLabTimes() {
  std::array<long, 4> times{};
  for (std::size_t i = 0; i < times.size(); ++i) {
    // The four key ids must follow one another from kLabTime0. A valueLong() of 2880000 becomes
    // 28800, which is 08:00.
    times[i] = read(raskeys::kLabTime0 + static_cast<int>(i), "").valueLong() / 100;
  }
  return times;
}

std::string serverName() { return setting("Server", String(sessiontext::kServerName, 1)); }

std::string shareDrive() { return setting("ShareDrive", String(sessiontext::kDrive, 1)); }

int isFolderNetwork() { return lstrcmpiA(setting("Network", String("System")).c_str(), "Folder") == 0 ? 1 : 0; }

// The setting wins over the running system, in upper or lower case; an unknown word falls through
// to the system flags. NT4 is tested before NT, so a system with both flags set gets kNT4.
kvo::comms::OsFlavour osFlavour() {
  using kvo::comms::OsFlavour;
  const std::string chosen = setting("OsFlavour", String(""));
  if (lstrcmpiA(chosen.c_str(), "NT4") == 0) return OsFlavour::kNT4;
  if (lstrcmpiA(chosen.c_str(), "NT") == 0) return OsFlavour::kNT;
  if (lstrcmpiA(chosen.c_str(), "95") == 0) return OsFlavour::kWin95;
  if (lstrcmpiA(chosen.c_str(), "3x") == 0) return OsFlavour::kWin3x;
  if (Qel::isNT4) return OsFlavour::kNT4;
  if (Qel::isNT) return OsFlavour::kNT;
  if (Qel::isWin95) return OsFlavour::kWin95;
  return OsFlavour::kWin3x;
}

long copyTimeoutMs(long size) {
  constexpr long kLeastMs = 120000;
  constexpr long kBytesPerSecond = 2048;
  const int seconds = String::getProfileInt(section().pText(), "CopyTimeout", 0, iniPath().pText());
  if (seconds > 0) return seconds * 1000L;
  // Dividing before multiplying keeps a large size within a 32-bit long. 1000000 bytes give 488
  // whole seconds, so 120000 + 488000 = 608000 ms.
  return kLeastMs + (size > 0 ? size / kBytesPerSecond * 1000L : 0);
}

}  // namespace rassettings
