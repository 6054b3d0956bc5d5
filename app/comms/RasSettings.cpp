#include "app/comms/RasSettings.h"

#include <windows.h>

#include "app/comms/SessionText.h"
#include "framework/services/ProtectedText.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"

namespace rassettings {

namespace {

constexpr const char* kSection = "RAS";

String iniPath() { return IniFile::path(); }

std::string setting(const char* key, const String& fallback) {
  String value(kSection, key, fallback.pText(), iniPath().pText());
  value.trim();
  return value.length() ? std::string(value.pText()) : std::string(fallback.pText());
}

}  // namespace

int isServerEnabled() { return String::getProfileInt(kSection, "EnableServer", 0, iniPath().pText()) != 0 ? 1 : 0; }

int readRasFrequency() {
  const int frequency = String(kSection, "RasFreq", "3", iniPath().pText()).value();
  return frequency < 1 ? 1 : frequency;
}

void readWin95Credentials(String& user, String& password) {
  user = String(kSection, "UserName95", "", iniPath().pText());
  const String stored(kSection, "PassWord95", "", iniPath().pText());
  std::string clear;
  protectedtext::open(stored.pText(), clear, protectedtext::Shifted::kSettings);
  password = String(clear.c_str());
  protectedtext::wipe(clear);
}

void writeWin95Credentials(const String& user, const String& password) {
  write("UserName95", user);
  std::string clear = password.pText() ? password.pText() : "";
  const std::string sealed = protectedtext::seal(clear);
  protectedtext::wipe(clear);
  write("PassWord95", String(sealed.c_str()));
}

void write(const char* key, const String& value) {
  String::writeProfile(kSection, key, value.pText() ? value.pText() : "", iniPath().pText());
}

int readRunning() {
  if (!Qel::isNT) return 0;
  return String::getProfileInt(kSection, "Running", 0, iniPath().pText()) != 0 ? 1 : 0;
}

void writeRunning(int running) {
  if (!Qel::isNT) return;
  write("Running", String(running ? "1" : "0"));
}

int isScheduleTransmit() {
  return String::getProfileInt(kSection, "ScheduleTransmit", 1, iniPath().pText()) != 0 ? 1 : 0;
}

std::array<long, 4> readLabTimes() {
  static constexpr const char* kKeys[] = {"LabTime0", "LabTime1", "LabTime2", "LabTime3"};
  std::array<long, 4> times{};
  for (std::size_t i = 0; i < times.size(); ++i) {
    times[i] = String(kSection, kKeys[i], "", iniPath().pText()).valueLong() / 100;
  }
  return times;
}

std::string serverName() { return setting("Server", String(sessiontext::kServerName, 1)); }

std::string shareDrive() { return setting("ShareDrive", String(sessiontext::kDrive, 1)); }

int isFolderNetwork() { return lstrcmpiA(setting("Network", String("System")).c_str(), "Folder") == 0 ? 1 : 0; }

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
  const int seconds = String::getProfileInt(kSection, "CopyTimeout", 0, iniPath().pText());
  if (seconds > 0) return seconds * 1000L;
  return kLeastMs + (size > 0 ? size / kBytesPerSecond * 1000L : 0);
}

}  // namespace rassettings
