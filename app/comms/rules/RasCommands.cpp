/*
 * Builds the network and copy commands as word lists, chosen by operating system, and checks file
 * names the server offers. The share commands start from the same texts and account: Windows 3.x
 * logs on and uses the UNC path directly, while the others map a drive, which remoteBase then
 * takes as the root. passwordWord must follow the password's place in the words, because shown()
 * relies on it to hide the password. Nothing is run here; the functions just return values.
 */
#include "app/comms/rules/RasCommands.h"

#include <cctype>
#include <cstring>

namespace kvo::comms {

namespace {

std::string joined(const std::vector<std::string>& words, int hiddenWord) {
  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) line += ' ';
    // Word places count from 0, so a hiddenWord of -1 matches none and the line is shown whole.
    line += static_cast<int>(i) == hiddenWord ? std::string(kHidden) : words[i];
  }
  return line;
}

bool isNtFamily(OsFlavour os) { return os == OsFlavour::kNT || os == OsFlavour::kNT4; }

ShareCommand netUseMapping(const RasCommandTexts& t, OsFlavour os, const ShareAccount& a) {
  ShareCommand c;
  c.action = ShareAction::kMap;
  c.localName = t.drive;
  c.remoteName = sharePath(t, a);
  // This form names no user or password, so both fields stay empty and passwordWord stays -1.
  if (os == OsFlavour::kNT4) {
    c.words = {t.netUse, t.drive, c.remoteName, t.persistentNo};
    return c;
  }
  if (os == OsFlavour::kNT) {
    c.user = a.domain + t.separator + a.user;
    c.password = a.password;
    c.words = {t.netUse, t.drive, c.remoteName, a.password, t.userSwitch + c.user, t.persistentNo};
    // Counted from 0: command, drive, share, password. A word added before the password must move
    // this number as well, or shown() would hide the wrong word and print the password.
    c.passwordWord = 3;
    return c;
  }
  // Without credentials of its own, this system gets the plain command through the DOS prompt;
  // otherwise the drive program takes user and password as its last two words.
  if (a.noWin95Credentials) {
    c.words = {t.dosPrompt, t.netUse, t.drive, c.remoteName, t.yes};
    return c;
  }
  c.user = a.user95;
  c.password = a.password95;
  c.words = {t.netDrive, t.drive, c.remoteName, a.user95, a.password95};
  c.passwordWord = 4;
  return c;
}

}  // namespace

std::string ShareCommand::shown() const { return joined(words, passwordWord); }

std::string sharePath(const RasCommandTexts& texts, const ShareAccount& account) {
  return account.server + texts.separator + texts.share;
}

ShareCommand logOnCommand(const RasCommandTexts& t, OsFlavour os, const ShareAccount& a) {
  if (os != OsFlavour::kWin3x) return netUseMapping(t, os, a);
  ShareCommand c;
  c.action = ShareAction::kLogOn;
  c.remoteName = sharePath(t, a);
  // The field joins domain and user, but the words below give the user alone, with the domain in
  // its own switch.
  c.user = a.domain + t.separator + a.user;
  c.password = a.password;
  c.words = {t.dosPrompt, t.netLogon, a.user, a.password, t.domainSwitch + a.domain, t.yes};
  c.passwordWord = 3;
  return c;
}

ShareCommand mapCommand(const RasCommandTexts& t, OsFlavour os, const ShareAccount& a) {
  // An empty command with action kNone tells the caller that there is no drive to map on this
  // system.
  if (os == OsFlavour::kWin3x) return ShareCommand();
  return netUseMapping(t, os, a);
}

ShareCommand unmapCommand(const RasCommandTexts& t, OsFlavour os) {
  ShareCommand c;
  if (os == OsFlavour::kWin3x) return c;
  c.action = ShareAction::kUnmap;
  c.localName = t.drive;
  c.words = isNtFamily(os) ? std::vector<std::string>{t.netUse, t.drive, t.deleteSwitch}
                           : std::vector<std::string>{t.netDrive, t.drive};
  return c;
}

ShareCommand timeCommand(const RasCommandTexts& t, OsFlavour os, const ShareAccount& a) {
  ShareCommand c;
  if (os != OsFlavour::kWin3x) return c;
  c.action = ShareAction::kSetTime;
  c.remoteName = a.server;
  c.words = {t.dosPrompt, t.netTime, a.server, t.setSwitch, t.yes};
  return c;
}

std::string remoteBase(const RasCommandTexts& t, OsFlavour os, const ShareAccount& a) {
  // Windows 3.x has no mapped drive here, so paths begin with the share itself; elsewhere "Z:"
  // becomes "Z:\".
  if (os == OsFlavour::kWin3x) return sharePath(t, a) + t.separator;
  return t.drive + t.separator;
}

std::string CopyCommand::shown() const {
  std::string line = prompt.empty() ? std::string() : prompt + " ";
  return line + joined(arguments, -1);
}

CopyCommand copyCommand(const RasCommandTexts& t, OsFlavour os, const std::string& source,
                        const std::string& destination, int sending, long flag) {
  CopyCommand c;
  if (os == OsFlavour::kWin3x) c.prompt = t.dosPrompt;
  if (os == OsFlavour::kWin95) c.prompt = t.dosPrompt95;
  c.arguments = {t.copyProgram, source,    destination, t.bufferSize,
                 t.compare,     sending ? t.sending : t.receiving, flag ? t.keepSource : std::string()};
  return c;
}

namespace {

bool isDeviceName(std::string base) {
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* device : kDevices) {
    if (base == device) return true;
  }
  // The ports are matched by pattern: three letters and one digit, so COM1 and LPT9 are devices,
  // while COM10 has five characters and is not.
  const bool isPort = base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0);
  return isPort && base[3] >= '0' && base[3] <= '9';
}

}  // namespace

bool isServerFileName(const std::string& name) {
  static const char* const kSigns = "_$~!#%'()@{}-";
  const std::size_t dot = name.find('.');
  // Splits at the first dot; without one, npos makes the whole name the base. In "A.B.C" the
  // extension is "B.C", short enough to pass the length test, but its dot is not among the signs
  // and the name is refused below.
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (isDeviceName(base)) return false;
  // A closing dot with nothing after it, as in "NAME.", is refused.
  if (dot != std::string::npos && extension.empty()) return false;
  for (const std::string* part : {&base, &extension}) {
    for (char c : *part) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
      if (!plain && !std::strchr(kSigns, c)) return false;
    }
  }
  return true;
}

long elapsedSeconds(long start, long end) {
  constexpr long kDay = 86400;
  const long seconds = end - start;
  // From 86390 to 20 the difference is -86370, and adding a day gives 30 seconds. Equal times give
  // 0, so a span of a full day or more cannot be told apart.
  return seconds < 0 ? seconds + kDay : seconds;
}

}  // namespace kvo::comms
