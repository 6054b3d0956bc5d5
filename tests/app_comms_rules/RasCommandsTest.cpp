/*
 * Checks the network and copy commands built for each operating system, both as the text shown and
 * as the values carried for in-process use. One set of command words and one account feed the
 * builders, so the expected lines differ only by system, credentials flag, direction and copy
 * flag. The last tests cover the file names accepted from the server and the session clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/comms/rules/RasCommands.h"

using namespace kvo::comms;

namespace {

RasCommandTexts texts() {
  RasCommandTexts t;
  t.netUse = "NET USE";
  t.drive = "Z:";
  t.share = "KVODR00$";
  t.persistentNo = "/PERSISTENT:NO";
  t.userSwitch = "/USER:";
  t.yes = "/YES";
  t.netLogon = "NET LOGON";
  t.domainSwitch = "/DOMAIN:";
  t.deleteSwitch = "/DELETE";
  t.netTime = "NET TIME";
  t.setSwitch = "/SET";
  t.dosPrompt = "KVORAS00.PIF /C";
  t.dosPrompt95 = "KVORAS01.PIF /C";
  t.netDrive = "KVOLOG01.EXE";
  t.copyProgram = "KVOCPY00.EXE";
  t.bufferSize = "8192";
  t.compare = "/C";
  t.sending = "/S";
  t.receiving = "/D";
  t.keepSource = "/R";
  t.separator = "\\";
  return t;
}

// Both passwords contain "pw" and no other value here does, which lets the first test find a
// leaked password with one search. The two user and password pairs differ, so a command built from
// the wrong pair shows up.
ShareAccount account(int noWin95Credentials) {
  ShareAccount a;
  a.server = "\\\\KVOSERVER";
  a.domain = "KVO";
  a.user = "1234";
  a.password = "dial-pw";
  a.user95 = "station";
  a.password95 = "share-pw";
  a.noWin95Credentials = noWin95Credentials;
  return a;
}

// One row of expected texts for one system; an empty text means that system has no such command.
struct Flavour {
  const char* name;
  OsFlavour os;
  int noWin95Credentials;
  const char* logOn;
  const char* map;
  const char* unmap;
  const char* time;
  const char* base;
};

}  // namespace

// Each operating system's network commands, as shown and logged: a
// password never appears.
TEST(RasCommands, TheNetworkCommandsOfEachOperatingSystem) {
  // On the NT and 95 rows logging on and mapping give the same line. On 3.x they differ: there is
  // a log-on but no mapping, so the remote base is the share's own path instead of the drive.
  // Either form of the base ends in the separator, ready for a folder to be appended.
  const Flavour flavours[] = {
      {"NT 4", OsFlavour::kNT4, 1, "NET USE Z: \\\\KVOSERVER\\KVODR00$ /PERSISTENT:NO",
       "NET USE Z: \\\\KVOSERVER\\KVODR00$ /PERSISTENT:NO", "NET USE Z: /DELETE", "", "Z:\\"},
      {"NT", OsFlavour::kNT, 1, "NET USE Z: \\\\KVOSERVER\\KVODR00$ ******** /USER:KVO\\1234 /PERSISTENT:NO",
       "NET USE Z: \\\\KVOSERVER\\KVODR00$ ******** /USER:KVO\\1234 /PERSISTENT:NO", "NET USE Z: /DELETE", "",
       "Z:\\"},
      {"95 without credentials", OsFlavour::kWin95, 1, "KVORAS00.PIF /C NET USE Z: \\\\KVOSERVER\\KVODR00$ /YES",
       "KVORAS00.PIF /C NET USE Z: \\\\KVOSERVER\\KVODR00$ /YES", "KVOLOG01.EXE Z:", "", "Z:\\"},
      {"95 with credentials", OsFlavour::kWin95, 0, "KVOLOG01.EXE Z: \\\\KVOSERVER\\KVODR00$ station ********",
       "KVOLOG01.EXE Z: \\\\KVOSERVER\\KVODR00$ station ********", "KVOLOG01.EXE Z:", "", "Z:\\"},
      {"3.x", OsFlavour::kWin3x, 1, "KVORAS00.PIF /C NET LOGON 1234 ******** /DOMAIN:KVO /YES", "", "",
       "KVORAS00.PIF /C NET TIME \\\\KVOSERVER /SET /YES", "\\\\KVOSERVER\\KVODR00$\\"},
  };
  const RasCommandTexts t = texts();
  for (const Flavour& f : flavours) {
    const ShareAccount a = account(f.noWin95Credentials);
    EXPECT_EQ(logOnCommand(t, f.os, a).shown(), f.logOn) << f.name;
    EXPECT_EQ(mapCommand(t, f.os, a).shown(), f.map) << f.name;
    EXPECT_EQ(unmapCommand(t, f.os).shown(), f.unmap) << f.name;
    EXPECT_EQ(timeCommand(t, f.os, a).shown(), f.time) << f.name;
    EXPECT_EQ(remoteBase(t, f.os, a), f.base) << f.name;
    // Only these two commands are given credentials that could show, so both are searched as well
    // as compared.
    for (const ShareCommand& c : {logOnCommand(t, f.os, a), mapCommand(t, f.os, a)}) {
      EXPECT_EQ(c.shown().find("pw"), std::string::npos) << f.name;
    }
  }
}

// What the commands are carried out with in-process: the share, the drive
// and the credentials the command names.
TEST(RasCommands, TheMappingCarriesTheShareAndTheCredentials) {
  const RasCommandTexts t = texts();
  const ShareCommand nt = mapCommand(t, OsFlavour::kNT, account(1));
  EXPECT_EQ(nt.action, ShareAction::kMap);
  EXPECT_EQ(nt.localName, "Z:");
  EXPECT_EQ(nt.remoteName, "\\\\KVOSERVER\\KVODR00$");
  EXPECT_EQ(nt.user, "KVO\\1234");
  EXPECT_EQ(nt.password, "dial-pw");
  const ShareCommand nt4 = mapCommand(t, OsFlavour::kNT4, account(1));
  EXPECT_TRUE(nt4.user.empty() && nt4.password.empty()) << "the workstation's own log-on";
  const ShareCommand win95 = mapCommand(t, OsFlavour::kWin95, account(0));
  EXPECT_EQ(win95.user, "station");
  EXPECT_EQ(win95.password, "share-pw");
  // The 3.x log-on names the account but no drive, which is why localName must be empty.
  const ShareCommand logon = logOnCommand(t, OsFlavour::kWin3x, account(1));
  EXPECT_EQ(logon.action, ShareAction::kLogOn);
  EXPECT_TRUE(logon.localName.empty());
  EXPECT_EQ(logon.user, "KVO\\1234");
  // The systems whose shown command is empty must also carry kNone, so that nothing is carried out
  // for them.
  EXPECT_EQ(mapCommand(t, OsFlavour::kWin3x, account(1)).action, ShareAction::kNone);
  EXPECT_EQ(unmapCommand(t, OsFlavour::kNT).action, ShareAction::kUnmap);
  EXPECT_EQ(unmapCommand(t, OsFlavour::kWin3x).action, ShareAction::kNone);
}

// The copy utility's line: the DOS prompt on 3.x and 95, none on NT; without
// the keep-source flag the line ends in a blank.
TEST(RasCommands, TheCopyUtilitysLineOfEachOperatingSystem) {
  struct Case {
    OsFlavour os;
    int sending;
    long flag;
    const char* line;
  };
  // Sending selects /S and receiving /D; a flag of 1 adds /R at the end.
  const Case cases[] = {
      {OsFlavour::kNT, 1, 0, "KVOCPY00.EXE D:\\DATA\\RAS\\OUT\\OBEC\\A1.001 Z:\\IN\\OBEC\\A1.001 8192 /C /S "},
      {OsFlavour::kNT4, 0, 1, "KVOCPY00.EXE D:\\DATA\\RAS\\OUT\\OBEC\\A1.001 Z:\\IN\\OBEC\\A1.001 8192 /C /D /R"},
      {OsFlavour::kWin95, 1, 0,
       "KVORAS01.PIF /C KVOCPY00.EXE D:\\DATA\\RAS\\OUT\\OBEC\\A1.001 Z:\\IN\\OBEC\\A1.001 8192 /C /S "},
      {OsFlavour::kWin3x, 0, 0,
       "KVORAS00.PIF /C KVOCPY00.EXE D:\\DATA\\RAS\\OUT\\OBEC\\A1.001 Z:\\IN\\OBEC\\A1.001 8192 /C /D "},
  };
  for (const Case& c : cases) {
    const CopyCommand copy =
        copyCommand(texts(), c.os, "D:\\DATA\\RAS\\OUT\\OBEC\\A1.001", "Z:\\IN\\OBEC\\A1.001", c.sending, c.flag);
    EXPECT_EQ(copy.shown(), c.line);
    // There are seven arguments with or without the flag: program, source, destination, buffer
    // size, /C, direction and keep-source. Without the flag the seventh is empty, which accounts
    // for the blank at the end of the line. The DOS prompt is not among them, as the first is the
    // copy program on 3.x and 95 too.
    ASSERT_EQ(copy.arguments.size(), 7u);
    EXPECT_EQ(copy.arguments[0], "KVOCPY00.EXE");
  }
}

TEST(RasCommands, OnlyPlainDosNamesOfTheServerAreCopied) {
  // "MAIL_$~!.#%'" fills the 8.3 form exactly, eight characters and three. COM10, NULL and LPTX
  // only resemble device names and must pass.
  for (const char* name : {"H1234567.001", "A", "MAIL_$~!.#%'", "(X)@{Y}-.TXT", "h1234567.001", "README", "CONFIG.SYS",
                           "COM10.MSG", "NULL", "LPTX"}) {
    EXPECT_TRUE(isServerFileName(name)) << name;
  }
  // These fail for an empty part, a second dot, a part over its length, a path, a blank or a
  // character with meaning on a command line. Device names fail in either case and with an
  // extension too, since DOS still opens the device for "con.rpt".
  for (const char* name : {"", ".TXT", "A&B.TXT", "A^B", "A<B", "A>B", "A|B", "A\"B", "A B.TXT", "LONGNAME9.TXT",
                           "A.TEXT", "A.", "A.B.C", "..\\X", "A;B", "A,B", "A=B", "A+B", "CON", "NUL.TXT", "COM1.MSG",
                           "con.rpt", "Lpt9", "AUX.001", "PRN", "CLOCK$"}) {
    EXPECT_FALSE(isServerFileName(name)) << name;
  }
}

// A session begun at 23:59:50 and stopped at 00:00:20 took 30 seconds.
TEST(RasCommands, ElapsedSecondsAcrossMidnight) {
  // 20 - 86390 is -86370, and adding the 86400 seconds of a day gives 30.
  EXPECT_EQ(elapsedSeconds(86390, 20), 30);
  EXPECT_EQ(elapsedSeconds(3600, 3725), 125);
  // Equal times count as no time passed, not as a whole day.
  EXPECT_EQ(elapsedSeconds(100, 100), 0);
}
