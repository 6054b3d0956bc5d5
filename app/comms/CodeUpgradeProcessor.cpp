/*
 * Moves received upgrade packages from the inbox to its archive folder, hands each to the start
 * service, and reports the outcome by mail, log or message box. beginPass sets the inbox folder;
 * each continueWork then goes through receiveUpgrade and runUpgrade for one package. When no
 * package is ready the folder is cleared, and the step after that marks the pass as done. A
 * receipt notice is built from a doctor row, its message file is written first, and only then is
 * the MAIL record stored.
 */
#include "app/comms/CodeUpgradeProcessor.h"

#include <windows.h>

#include <cstdio>

#include "app/comms/CommsText.h"
#include "app/comms/Today.h"
#include "app/documents/DatedLog.h"
#include "app/documents/TableViews.h"
#include "app/ministry/FrameDataFolder.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/services/PackageSignature.h"
#include "framework/services/UpgradeStart.h"
#include "framework/services/find_t.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace dc = col::doctor;
namespace mc = col::mail;
using tableviews::addLink;
using tableviews::openView;

namespace {

constexpr long kCharacter = Link::linkCharacter;
constexpr long kKey = 0x88;
constexpr long kTimeBase = 1000000;
constexpr int kShowMinimizedNoActivate = SW_SHOWMINNOACTIVE;
constexpr const char* kNoGroup = "0000";

std::string str(const String& s) { return std::string(s.pText()); }

std::string trimmed(String s) { return str(s.trim()); }

std::string text(int id) { return str(String(id, 1)); }

// Fills only the first %s; a pattern without one comes back unchanged, so the value is then not
// shown.
std::string replaced(std::string pattern, const std::string& value) {
  const std::size_t at = pattern.find("%s");
  if (at != std::string::npos) pattern.replace(at, 2, value);
  return pattern;
}

// Compares the end of the name without regard to case. The length test keeps the pointer from
// starting before the name when it is shorter than the extension.
bool isSignatureName(const std::string& name) {
  const std::string extension = PackageSignature::kSignatureExtension;
  if (name.size() < extension.size()) return false;
  return lstrcmpiA(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void deleteNormalFiles(const std::string& folder) {
  find_t search;
  if (!search.first((folder + "*.*").c_str(), 0)) return;
  do {
    // DeleteFileA fails on a read-only file, so the attributes are reset first.
    SetFileAttributesA((folder + search.name).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA((folder + search.name).c_str());
  } while (search.next());
}


String number(long n) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%ld", n);
  return String(buffer);
}

// The index sets the order of the rows. mailUpgradeNotice depends on it: rows of one account must
// follow each other for its duplicate test to work.
void openDoctors(Vue& view, int index, const String& dataFolder) {
  List links(1);
  addLink(links, dc::kKey, kKey, dc::kKey, 0);
  for (int column : {dc::kSurname, dc::kFirstname, dc::kProvider, dc::kGroupno})
    addLink(links, column, kCharacter, column, 0);
  addLink(links, dc::kNoras, Link::linkNumeric, dc::kNoras, 0);
  openView(view, links, {tbl::kDoctor}, index, dataFolder);
}

void openMail(Vue& view, const String& dataFolder) {
  List links(1);
  addLink(links, mc::kKey, kKey, mc::kKey, 0);
  for (int column = mc::kDoctor; column <= mc::kEdittime; ++column) {
    // The recipient's provider and group are not linked, and noticeFrom sets neither: a notice
    // names its recipient by kToname alone.
    if (column == mc::kToprov || column == mc::kTogroup) continue;
    long flags = kCharacter;
    if (column == mc::kDate || column == mc::kEditdate) flags = Link::linkDate;
    if (column == mc::kHeadlen || column == mc::kTextlen || column == mc::kEdittime) flags = Link::linkNumeric;
    addLink(links, column, flags, column, 0);
  }
  openView(view, links, {tbl::kMail}, tag::mail::kKey, dataFolder);
}

Record noticeFrom(Record& doctor, const std::string& package) {
  Record mail;
  Date today;
  today.today();
  const long seconds = commsclock::secondsNow();
  String initial = doctor.getString(dc::kFirstname);
  initial.pad(1);
  mail.setString(doctor.getString(dc::kProvider), mc::kDoctor);
  mail.setString(String("S"), mc::kState);
  mail.setString(String("M"), mc::kType);
  mail.setString(String(CodeUpgradeProcessor::kCustomerServices), mc::kToname);
  mail.setString(doctor.getString(dc::kProvider), mc::kFromprov);
  mail.setString(doctor.getString(dc::kGroupno), mc::kFromgroup);
  mail.setString(String((trimmed(doctor.getString(dc::kSurname)) + ", ").c_str()) + initial, mc::kFromname);
  mail.setString(String(("Upgrade " + package).c_str()), mc::kSubject);
  mail.setLong(today.dayNumber, mc::kDate);
  // The time is stored as text with a base added: 34200 seconds become "1034200". The base keeps
  // the text at seven digits, so that comparing texts gives the order of the times.
  mail.setString(number(kTimeBase + seconds), mc::kTime);
  mail.setString(String((package + " has now been received and processed.").c_str()), mc::kText);
  mail.setLong(today.dayNumber, mc::kEditdate);
  mail.setLong(seconds, mc::kEdittime);
  return mail;
}

}  // namespace

// The default tell shows a stop box with an OK button. dataDirectory is kept as a function and
// called at each use, so a caller can replace it after construction.
CodeUpgradeProcessor::CodeUpgradeProcessor()
    : dataDirectory(kvo::ministry::frameDataFolder),
      publicKeyPath(PackageSignature::programKeyPath()),
      privateFolder(upgradestart::privateFolder()),
      runningVersion(PackageSignature::versionOf(PackageSignature::programFileName())) {
  tell = [](const std::string& message) {
    Record answers;
    Message::make(message.c_str(), text(commstext::kUpgradeTitle).c_str(), Message::kOk, Message::kStop, 1, answers);
  };
}

void CodeUpgradeProcessor::beginPass() {
  folder = String((dataDirectory() + "RAS\\IN\\CODE").c_str());
  done = 0;
}

// The step that finds no package only clears the folder; done is set one step later, by the else
// branch.
void CodeUpgradeProcessor::continueWork() {
  if (folder.length() > 0) {
    receiveUpgrade();
  } else {
    done = 1;
  }
}

// A package is taken once its signature has come whole (the copy marks a
// received file read-only when it is in) or, when none has, once no
// transmission runs that could still bring it: the package and its
// signature arrive one after the other, and the passes run meanwhile.
bool CodeUpgradeProcessor::isReadyToTake(const std::string& package) const {
  const std::string signature = str(folder) + "\\" + PackageSignature::signatureNameOf(package);
  const DWORD attributes = GetFileAttributesA(signature.c_str());
  // A missing signature yields INVALID_FILE_ATTRIBUTES, which has every bit set, so it must be
  // ruled out before the read-only bit means anything.
  const bool isWhole = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
                       !(attributes & FILE_ATTRIBUTE_SYSTEM);
  return isWhole || !(isTransmitting && isTransmitting());
}

void CodeUpgradeProcessor::receiveUpgrade() {
  find_t search;
  String found;
  int more = Qel::rasFindFirst(search, folder, found, String("*.*"), 0, String());
  // Passes over signature files, which are never packages themselves, and over packages still
  // waiting for their signature; those are looked at again on a later call.
  while (more && (isSignatureName(str(found)) || !isReadyToTake(str(found))))
    more = Qel::rasFindNext(search, found, 0, folder, String());
  if (!more) {
    folder = String();
    return;
  }
  const std::string inbox = str(folder) + "\\";
  const std::string archive = inbox + "ARC\\";
  const std::string package = str(found);
  const std::string signature = PackageSignature::signatureNameOf(package);
  // Must come before the package is archived: it clears out what an earlier package left, and run
  // later it could delete the new arrival.
  deleteNormalFiles(archive);
  Qel::rasArchive(folder, found, 0);
  // The signature follows its package into the archive folder, where runUpgrade looks for it. A
  // package without one still goes on and is reported as unsigned if it is refused.
  if (exists(inbox + signature)) Qel::rasArchive(folder, String(signature.c_str()), 0);
  runUpgrade(archive, package);
}

void CodeUpgradeProcessor::runUpgrade(const std::string& archiveFolder, const std::string& package) {
  // Looked up before the start, because a refused package is set aside and the folder may look
  // different afterwards. It only chooses the wording of a refusal.
  const bool isSigned = exists(archiveFolder + PackageSignature::signatureNameOf(package));
  upgradestart::Request request;
  request.folder = archiveFolder;
  request.packageName = package;
  request.publicKeyPath = publicKeyPath;
  request.privateFolder = privateFolder;
  request.runningVersion = runningVersion;
  request.arguments = {"-o", privateFolder};
  request.show = kShowMinimizedNoActivate;
  const upgradestart::Result result = upgradestart::start(request);
  switch (result.outcome) {
    case upgradestart::Outcome::started:
      mailUpgradeNotice(package);
      return;
    case upgradestart::Outcome::notStarted:
      // A failed start is only logged, with the system's error number after the text; the two
      // refusals below are also told to the user.
      log(replaced(text(commstext::kUpgradeNotStarted), package) + " " + std::to_string(result.error));
      return;
    case upgradestart::Outcome::notNewer:
      tellRefusal(replaced(text(commstext::kUpgradeNotNewer), package));
      return;
    case upgradestart::Outcome::refused:
      tellRefusal(replaced(text(isSigned ? commstext::kUpgradeRefused : commstext::kUpgradeUnsigned), package));
      return;
  }
}

void CodeUpgradeProcessor::tellRefusal(const std::string& message) {
  // Logged first, so the line is already written while the user's box is still open.
  log(message);
  if (tell) tell(message);
}

void CodeUpgradeProcessor::log(const std::string& line) {
  datedlog::write(String(dataDirectory().c_str()), String(line.c_str()));
}

void CodeUpgradeProcessor::mailUpgradeNotice(const std::string& package) {
  if (!sendMail) return;
  const String dataFolder(dataDirectory().c_str());
  Vue mailView;
  openMail(mailView, dataFolder);
  struct Walk {
    int index;
    int column;
    bool withGroup;
  };
  // Two walks cover the two sorts of account. The first goes by provider and takes rows whose
  // group is "0000"; the second goes by group and takes the others. Three doctors of group 1234
  // thus give one notice, and a doctor with group 0000 gives one of their own.
  for (const Walk walk : {Walk{tag::doctor::kProvider, dc::kProvider, false},
                          Walk{tag::doctor::kGroup, dc::kGroupno, true}}) {
    Vue doctors;
    openDoctors(doctors, walk.index, dataFolder);
    std::string last;
    bool isFirst = true;
    for (Record row = doctors.goBeg(); !row.isBlank();) {
      const std::string account = str(row.getString(walk.column));
      // Only the first row of a run of equal accounts is considered. isFirst is needed because an
      // empty first account would equal the initial value of last.
      if (isFirst || account != last) {
        isFirst = false;
        last = account;
        const bool hasGroup = trimmed(row.getString(dc::kGroupno)) != kNoGroup;
        if (row.getLong(dc::kNoras) == 0 && hasGroup == walk.withGroup) {
          Record mail = noticeFrom(row, package);
          String body = mail.getString(mc::kText);
          String key;
          // sendMail completes the record's file fields, so the record is written after it, and
          // not at all when it returns 0.
          if (sendMail(mail, body)) mailView.write(mail, key);
        }
      }
      // Asks for one row forward; when n does not come back as 1 the move was not made, and the
      // loop ends instead of handling the same row again.
      int n = 1;
      row = doctors.goOffSet(row, n, 0);
      if (n != 1) break;
    }
  }
}
