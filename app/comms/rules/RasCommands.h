#pragma once

#include <string>
#include <vector>

// The outside commands of the dial-up session, by operating system: logging
// on to the server's share, mapping and unmapping its drive, setting the
// clock from the server and starting the copy utility. Each is built as
// words so that it can be carried out without a shell (the share in-process,
// the copy utility with its arguments quoted); its text is shown and logged
// with the password replaced.
namespace kvo::comms {

// The operating system the station's commands are written for.
enum class OsFlavour { kWin3x, kWin95, kNT, kNT4 };

// The pieces of the commands as the string tables give them.
struct RasCommandTexts {
  std::string netUse;        // "NET USE"
  std::string drive;         // "Z:"
  std::string share;         // "KVODR00$"
  std::string persistentNo;  // "/PERSISTENT:NO"
  std::string userSwitch;    // "/USER:"
  std::string yes;           // "/YES"
  std::string netLogon;      // "NET LOGON"
  std::string domainSwitch;  // "/DOMAIN:"
  std::string deleteSwitch;  // "/DELETE"
  std::string netTime;       // "NET TIME"
  std::string setSwitch;     // "/SET"
  std::string dosPrompt;     // "KVORAS00.PIF /C"
  std::string dosPrompt95;   // "KVORAS01.PIF /C"
  std::string netDrive;      // "KVOLOG01.EXE"
  std::string copyProgram;   // "KVOCPY00.EXE"
  std::string bufferSize;    // "8192"
  std::string compare;       // "/C"
  std::string sending;       // "/S"
  std::string receiving;     // "/D"
  std::string keepSource;    // "/R"
  std::string separator;     // "\"
};

// Who logs on to the share and where it is.
struct ShareAccount {
  std::string server;  // the UNC prefix, two backslashes and the name
  std::string domain;
  std::string user;
  std::string password;
  std::string user95;
  std::string password95;
  int noWin95Credentials = 1;
};

enum class ShareAction { kNone, kMap, kUnmap, kLogOn, kSetTime };

// One network command: what it does, with the names it does it with, and
// its words as the operating system's command would read.
struct ShareCommand {
  ShareAction action = ShareAction::kNone;
  std::vector<std::string> words;
  // The place among the words of the password; -1 when none.
  int passwordWord = -1;
  std::string localName;   // the drive, empty for a log-on
  std::string remoteName;  // the share's UNC path
  std::string user;        // with its domain where the command names one
  std::string password;

  // The words joined by single blanks, the password replaced by kHidden.
  std::string shown() const;
};

constexpr const char* kHidden = "********";

// The share's UNC path: server + "\" + share.
std::string sharePath(const RasCommandTexts& texts, const ShareAccount& account);

// The log-on after the line is up; the mapping when a connection test
// fails is the same command (none on Windows 3.x).
ShareCommand logOnCommand(const RasCommandTexts& texts, OsFlavour os, const ShareAccount& account);
ShareCommand mapCommand(const RasCommandTexts& texts, OsFlavour os, const ShareAccount& account);
ShareCommand unmapCommand(const RasCommandTexts& texts, OsFlavour os);
// Windows 3.x only, once the connection test passed.
ShareCommand timeCommand(const RasCommandTexts& texts, OsFlavour os, const ShareAccount& account);

// The base of every server folder: the drive on Windows NT and 95, the
// share's UNC path on Windows 3.x; with its closing separator.
std::string remoteBase(const RasCommandTexts& texts, OsFlavour os, const ShareAccount& account);

// The copy utility's command: the DOS prompt through which it runs on
// Windows 3.x and 95 (shown only: the utility is started directly), then
// its arguments; without the keep-source flag the last argument is empty,
// so the shown line ends in a blank.
struct CopyCommand {
  std::string prompt;
  std::vector<std::string> arguments;
  std::string shown() const;
};
CopyCommand copyCommand(const RasCommandTexts& texts, OsFlavour os, const std::string& source,
                        const std::string& destination, int sending, long flag);

// A file name of the server that may be copied: a DOS 8.3 name of letters,
// digits and _ $ ~ ! # % ' ( ) @ { } -, so that no name can carry a sign a
// command line gives a meaning to, and not a device's name (CON, NUL.TXT,
// COM1.MSG), which Windows opens as the device whatever the extension.
bool isServerFileName(const std::string& name);

// Seconds from start to end (seconds of the day), across midnight too.
long elapsedSeconds(long start, long end);

}  // namespace kvo::comms
