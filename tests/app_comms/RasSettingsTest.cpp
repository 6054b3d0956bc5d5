/*
 * Checks the rassettings readers by writing a small KVO.INI and comparing what comes back. A
 * Settings object writes the file and points IniFile at it, and its destructor drops that path
 * again, so the readers have to be called while it lives. Some tests also set the system flags in
 * Qel, a second input shared by the whole process.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/comms/RasSettings.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/TempFolder.h"

namespace {

// A KVO.INI of the test's own with the given RAS section lines.
struct Settings {
  explicit Settings(const std::string& lines) {
    std::ofstream(folder.file("KVO.INI"), std::ios::binary) << "[RAS]\r\n" << lines;
    IniFile::setPath(String(folder.file("KVO.INI").c_str()));
  }
  ~Settings() { IniFile::setPath(String()); }
  kvo::test::TempFolder folder;
};

}  // namespace

TEST(RasSettings, TheStationAndTheEligibilityFrequency) {
  kvo::test::DocumentHarness d;
  struct Case {
    const char* lines;
    int station;
    int frequency;
  };
  // Without lines the frequency is 3; a line that gives no positive number, such as 0, -4 or a
  // word, yields 1. EnableServer=2 comes back as 1, so the reader returns a plain flag.
  const Case cases[] = {
      {"", 0, 3},
      {"EnableServer=1\r\nRasFreq=5\r\n", 1, 5},
      {"EnableServer=2\r\nRasFreq=0\r\n", 1, 1},
      {"EnableServer=0\r\nRasFreq=-4\r\n", 0, 1},
      {"RasFreq=often\r\n", 0, 1},
      {"RasFreq= 7 days\r\n", 0, 7},
  };
  for (const Case& c : cases) {
    Settings s(c.lines);
    EXPECT_EQ(rassettings::isServerEnabled(), c.station) << c.lines;
    EXPECT_EQ(rassettings::readRasFrequency(), c.frequency) << c.lines;
  }
}

// The password is kept scrambled and read back in clear text.
TEST(RasSettings, TheWindows95CredentialsComeBackInClearText) {
  kvo::test::DocumentHarness d;
  String stored("s3cret");
  stored.crypt(1);
  Settings s(std::string("UserName95=kvouser\r\nPassWord95=") + stored.pText() + "\r\n");
  String user;
  String password;
  rassettings::readWin95Credentials(user, password);
  EXPECT_STREQ(user.pText(), "kvouser");
  EXPECT_STREQ(password.pText(), "s3cret");
  // The second file takes over the path while both strings still hold the first result, so the
  // empty values show that the reader overwrites them.
  Settings none("");
  rassettings::readWin95Credentials(user, password);
  EXPECT_STREQ(user.pText(), "");
  EXPECT_STREQ(password.pText(), "");
}

// Only Windows NT keeps the mark of a running session.
TEST(RasSettings, TheRunningMarkCountsOnWindowsNtOnly) {
  kvo::test::DocumentHarness d;
  const std::int16_t wasNt = Qel::isNT;
  Settings s("Running=1\r\n");
  Qel::isNT = 1;
  EXPECT_EQ(rassettings::readRunning(), 1);
  Qel::isNT = 0;
  EXPECT_EQ(rassettings::readRunning(), 0);
  // Back on NT, so that the 0 comes from the file and not from the system flag.
  Qel::isNT = 1;
  Settings cleared("Running=0\r\n");
  EXPECT_EQ(rassettings::readRunning(), 0);
  Qel::isNT = wasNt;
}

// Where the server is and which system's commands are written: the
// defaults, the settings, and the running system's flags without one.
TEST(RasSettings, TheServerTheShareAndTheOperatingSystem) {
  kvo::test::DocumentHarness d;
  using kvo::comms::OsFlavour;
  {
    Settings s("");
    EXPECT_EQ(rassettings::serverName(), "\\\\KVOSERVER");
    EXPECT_EQ(rassettings::shareDrive(), "Z:");
    EXPECT_EQ(rassettings::isFolderNetwork(), 0);
    EXPECT_EQ(rassettings::copyTimeoutMs(0), 120000);
    // 20480 bytes add 10000 ms to the 120000 ms allowed for no bytes; a CopyTimeout of 30, further
    // down, gives 30000 ms even for 1048576 bytes.
    EXPECT_EQ(rassettings::copyTimeoutMs(20480), 130000);
    Qel::isNT = 1;
    EXPECT_EQ(rassettings::osFlavour(), OsFlavour::kNT);
    Qel::isNT4 = 1;
    EXPECT_EQ(rassettings::osFlavour(), OsFlavour::kNT4);
    Qel::isNT = Qel::isNT4 = 0;
    Qel::isWin95 = 1;
    EXPECT_EQ(rassettings::osFlavour(), OsFlavour::kWin95);
    Qel::isWin95 = 0;
    EXPECT_EQ(rassettings::osFlavour(), OsFlavour::kWin3x);
  }
  // The system flags set above are 0 by now, so kNT4 comes from the OsFlavour line.
  Settings s("Server=\\\\CENTRAL\r\nShareDrive=S:\r\nNetwork=folder\r\nOsFlavour=nt4\r\nCopyTimeout=30\r\n");
  EXPECT_EQ(rassettings::serverName(), "\\\\CENTRAL");
  EXPECT_EQ(rassettings::shareDrive(), "S:");
  EXPECT_EQ(rassettings::isFolderNetwork(), 1);
  EXPECT_EQ(rassettings::osFlavour(), OsFlavour::kNT4);
  EXPECT_EQ(rassettings::copyTimeoutMs(1 << 20), 30000);
}
