#include "app/comms/RasSettings.h"

#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"

namespace rassettings {

namespace {

constexpr const char* kSection = "RAS";

String iniPath() { return IniFile::path(); }

}  // namespace

int isServerEnabled() { return String::getProfileInt(kSection, "EnableServer", 0, iniPath().pText()) != 0 ? 1 : 0; }

int readRasFrequency() {
  const int frequency = String(kSection, "RasFreq", "3", iniPath().pText()).value();
  return frequency < 1 ? 1 : frequency;
}

void readWin95Credentials(String& user, String& password) {
  user = String(kSection, "UserName95", "", iniPath().pText());
  password = String(kSection, "PassWord95", "", iniPath().pText());
  password.crypt(0);
}

int readRunning() {
  if (!Qel::isNT) return 0;
  return String::getProfileInt(kSection, "Running", 0, iniPath().pText()) != 0 ? 1 : 0;
}

}  // namespace rassettings
