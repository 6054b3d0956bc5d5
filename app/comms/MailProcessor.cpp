/*
 * Works through the incoming mail folders in small steps. setUp opens the views that storing a
 * message needs, beginPass finds the first inbox, and each continueWork either takes a file from
 * the current inbox or moves on when it is used up, until done is set. takeMessageFile archives a
 * file and then chooses by its name what happens to it. folderName is shared state: it names the
 * account being emptied, and writeMailRecord derives the receiving doctors from it.
 */
#include "app/comms/MailProcessor.h"

#include <windows.h>

#include <vector>

#include "app/comms/CommsText.h"
#include "app/comms/Today.h"
#include "app/comms/rules/RasCommands.h"
#include "app/documents/DatedLog.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/TableViews.h"
#include "app/ministry/FrameDataFolder.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "schema/Columns.h"

namespace {

namespace dc = col::doctor;
namespace mc = col::mail;
namespace rc = col::refer;
using kvo::comms::ReceivedMail;
using tableviews::addLink;
using tableviews::openView;

constexpr long kCharacter = Link::linkCharacter;
constexpr long kKey = 0x88;
constexpr long kNode = 0x10000000;
constexpr std::size_t kBlock = 2048;
constexpr std::size_t kMostPathLength = 64;
constexpr std::size_t kProviderLength = 6;

std::string str(const String& s) { return std::string(s.pText(), s.length()); }

// Strips trailing blanks only; a string of nothing but blanks becomes empty.
std::string trimmed(std::string s) {
  const std::size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

String text(const std::string& s) { return tableviews::text(s); }

using commsclock::secondsNow;

bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// Owns one handle, opened with no sharing, and closes it on every way out of a scope. Copying is
// deleted so that no handle is closed twice.
class File {
 public:
  File(const std::string& path, DWORD access, DWORD creation)
      : h(CreateFileA(path.c_str(), access, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~File() {
    if (isOpen()) CloseHandle(h);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool isOpen() const { return h != INVALID_HANDLE_VALUE; }
  HANDLE handle() const { return h; }

 private:
  HANDLE h;
};

// A file shorter than the size asked for is no failure: the string shrinks to the bytes that were
// read.
bool readAll(HANDLE h, std::string& bytes, std::size_t size) {
  bytes.assign(size, '\0');
  DWORD got = 0;
  if (size == 0) return true;
  if (!ReadFile(h, bytes.data(), static_cast<DWORD>(size), &got, nullptr)) return false;
  bytes.resize(got);
  return true;
}

bool writeAll(HANDLE h, const char* bytes, std::size_t size) {
  DWORD written = 0;
  return WriteFile(h, bytes, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

// The source is opened first, so a missing source leaves an existing target untouched; opening the
// target empties it.
bool copyFile(const std::string& from, const std::string& to) {
  File source(from, GENERIC_READ, OPEN_EXISTING);
  if (!source.isOpen()) return false;
  File target(to, GENERIC_WRITE, CREATE_ALWAYS);
  if (!target.isOpen()) return false;
  char block[kBlock];
  DWORD got = 0;
  while (ReadFile(source.handle(), block, sizeof block, &got, nullptr) && got > 0) {
    if (!writeAll(target.handle(), block, got)) return false;
  }
  return true;
}

}  // namespace

MailProcessor::MailProcessor() : dataDirectory(kvo::ministry::frameDataFolder) {}

// Must run before any message is stored. The doctor view is opened on the provider index because
// writeMailRecord needs equal providers next to each other, and the refer view has the doctor
// number as its node for the lookup in addSenderToRefer.
void MailProcessor::setUp() {
  const String data(dataDirectory().c_str());
  List doctors(1);
  addLink(doctors, dc::kKey, kKey, dc::kKey, 0);
  for (int column : {dc::kSurname, dc::kFirstname, dc::kProvider, dc::kGroupno})
    addLink(doctors, column, kCharacter, column, 0);
  openView(doctorView, doctors, {tbl::kDoctor}, tag::doctor::kProvider, data);

  List mail(1);
  addLink(mail, mc::kKey, kKey, mc::kKey, 0);
  // Links the whole run of columns from kDoctor to kEdittime, so a column added between them is
  // linked as text unless it is given its own flags here.
  for (int column = mc::kDoctor; column <= mc::kEdittime; ++column) {
    long flags = kCharacter;
    if (column == mc::kDate || column == mc::kEditdate) flags = Link::linkDate;
    if (column == mc::kHeadlen || column == mc::kTextlen || column == mc::kEdittime) flags = Link::linkNumeric;
    addLink(mail, column, flags, column, 0);
  }
  openView(mailView, mail, {tbl::kMail}, tag::mail::kKey, data);

  List refer(1);
  addLink(refer, rc::kKey, kKey, rc::kKey, 0);
  addLink(refer, rc::kSurname, kCharacter, rc::kSurname, 0);
  addLink(refer, rc::kFirstname, kCharacter, rc::kFirstname, 0);
  addLink(refer, rc::kDoctorno, kCharacter | kNode, rc::kDoctorno, 0);
  openView(referView, refer, {tbl::kRefer}, tag::refer::kDoctorno, data);
}

std::string MailProcessor::msgInboxPath(const String& entry) const {
  return dataDirectory() + "RAS\\DRS\\" + str(entry) + "\\IN\\MSG";
}

// Forgetting the files left behind gives them another try in this pass. When there is no account
// folder, inbox stays empty and the first continueWork goes straight to the practice-wide inbox.
void MailProcessor::beginPass() {
  done = 0;
  commonPending = 1;
  folderName = String();
  inbox.clear();
  leftInInbox.clear();
  isWalkingFolders = Qel::rasFindFirstDir(dirSearch, String((dataDirectory() + "RAS\\DRS").c_str()), folderName);
  if (isWalkingFolders) inbox = msgInboxPath(folderName);
}

void MailProcessor::continueWork() {
  if (inbox.empty()) {
    // The names belong to one inbox only; kept longer, they would hide a file of the same name in
    // the next one.
    leftInInbox.clear();
    if (isWalkingFolders && Qel::rasFindNextDir(dirSearch, folderName)) {
      inbox = msgInboxPath(folderName);
    } else if (commonPending) {
      isWalkingFolders = 0;
      // Cleared so that the practice-wide inbox is visited once per pass. The empty folderName set
      // with it makes writeMailRecord address every doctor.
      commonPending = 0;
      folderName = String();
      inbox = dataDirectory() + "RAS\\IN\\MSG";
    }
  }
  if (inbox.empty()) {
    done = 1;
    return;
  }
  takeMessageFile();
}

// An inbox with nothing left to take is cleared here, which tells the next continueWork to move
// on.
void MailProcessor::takeMessageFile() {
  const String folder(inbox.c_str());
  find_t search;
  String found;
  // Files already known to be stuck are passed over; otherwise the search would return the same
  // one at each step and the pass would not end.
  int more = Qel::rasFindFirst(search, folder, found, String("*.*"), 0, String());
  while (more && leftInInbox.count(str(found))) more = Qel::rasFindNext(search, found, 0, folder, String());
  if (!more) {
    inbox.clear();
    return;
  }
  const std::string name = str(found);
  // Taken from the search entry before the move, as readMailMessage needs it to decide whether the
  // file must be shortened.
  const unsigned long size = search.size;
  const std::string archiveFolder = inbox + "\\ARC\\";
  Qel::rasArchive(folder, found, 0);
  // Whether the move worked is judged by the file itself: if it is still in the inbox it is
  // remembered and not processed, so it cannot be stored now and again in a later pass.
  if (GetFileAttributesA((inbox + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES) {
    leftInInbox.insert(name);
    return;
  }
  if (!kvo::comms::isServerFileName(name)) {
    log(str(String(commstext::kMailNameRefused, 1)) + " " + archiveFolder + name);
    return;
  }
  if (contains(name, ".RPT")) {
    installReportTemplate(archiveFolder, name);
  } else if (contains(name, ".COK")) {
    setObecSwitch(name);
  } else {
    readMailMessage(archiveFolder + name, size);
  }
}

// The template it replaces is kept in the report folder's archive.
void MailProcessor::installReportTemplate(const std::string& archiveFolder, const std::string& name) {
  const std::string reports = dataDirectory() + "RPT\\";
  const std::string target = reports + name;
  if (GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
    CreateDirectoryA((reports + "ARC").c_str(), nullptr);
    // A read-only file cannot be opened for overwriting, so the attribute is cleared before the
    // new template is copied over it. If the copy into ARC fails, the installed template stays as
    // it is.
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!copyFile(target, reports + "ARC\\" + name)) return;
  }
  if (!copyFile(archiveFolder + name, target)) log(str(String(commstext::kMailTemplateFailed, 1)) + " " + target);
}

// The name alone decides and the content is not read: OBECON.COK sets 1, OBECOFF.COK sets 0, and a
// name with neither word changes nothing. The frame reloads its setup afterwards so that it sees
// the written value.
void MailProcessor::setObecSwitch(const std::string& name) {
  int value = -1;
  if (contains(name, "OBECON")) value = 1;
  if (contains(name, "OBECOFF")) value = 0;
  if (value < 0) return;
  List links(1);
  addLink(links, col::setup::kSetupkey, kKey, col::setup::kSetupkey, 0);
  addLink(links, col::setup::kObecon, Link::linkNumeric, col::setup::kObecon, 0);
  Vue setup;
  openView(setup, links, {tbl::kSetup}, 0, String(dataDirectory().c_str()));
  Record row = setup.goBeg();
  if (row.isBlank()) return;
  row.setLong(value, col::setup::kObecon);
  String key = row.getString(col::setup::kSetupkey);
  setup.write(row, key);
  DocumentFrame::get().reloadSetup();
}

void MailProcessor::readMailMessage(const std::string& path, unsigned long size) {
  std::string note;
  std::string bytes;
  // An oversized file is cut at the limit and the note is written at the cut. Only the bytes
  // before the note are read back, and the note is appended in memory, so the parsed text equals
  // the shortened file. The read-only attribute is lifted for the change and set again afterwards.
  if (size > kvo::comms::kMailMostBytes) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    File file(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    if (!file.isOpen()) return;
    note = kvo::comms::kMailTruncatedNote;
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(kvo::comms::kMailMostBytes);
    if (!SetFilePointerEx(file.handle(), at, nullptr, FILE_BEGIN) || !SetEndOfFile(file.handle())) return;
    if (!writeAll(file.handle(), note.data(), note.size())) return;
    at.QuadPart = 0;
    SetFilePointerEx(file.handle(), at, nullptr, FILE_BEGIN);
    if (!readAll(file.handle(), bytes, kvo::comms::kMailMostBytes)) return;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  } else {
    File file(path, GENERIC_READ, OPEN_EXISTING);
    if (!file.isOpen() || !readAll(file.handle(), bytes, size)) return;
  }
  const ReceivedMail mail = kvo::comms::readMailMessage(bytes + note);
  if (!mail.isMail) return;
  std::string relative = path.substr(std::min(path.size(), dataDirectory().size()));
  relative.resize(std::min(relative.size(), kMostPathLength));
  writeMailRecord(mail, relative);
}

// Builds one record and writes it once for each receiving doctor, changing only the doctor and the
// key between writes.
void MailProcessor::writeMailRecord(const ReceivedMail& m, const std::string& relativePath) {
  const kvo::comms::MailHeader& h = m.header;
  Date date;
  if (!h.dateYymmdd.empty()) date.YYMMDD(String(h.dateYymmdd.c_str()));
  Record mail;
  mail.setString(folderName, mc::kDoctor);
  mail.setString(String("U"), mc::kState);
  mail.setString(String("M"), mc::kType);
  mail.setString(text(h.toGroup), mc::kTogroup);
  mail.setString(text(h.toProvider), mc::kToprov);
  mail.setString(text(h.toName), mc::kToname);
  mail.setString(text(h.fromGroup), mc::kFromgroup);
  mail.setString(text(h.fromProvider), mc::kFromprov);
  mail.setString(text(h.fromName), mc::kFromname);
  mail.setString(text(h.subject), mc::kSubject);
  mail.setLong(date.dayNumber, mc::kDate);
  mail.setString(text(kvo::comms::storedTime(h.seconds)), mc::kTime);
  mail.setString(text(relativePath), mc::kFilename);
  mail.setLong(static_cast<long>(m.headerLength), mc::kHeadlen);
  mail.setLong(static_cast<long>(m.textLength), mc::kTextlen);
  mail.setString(text(m.text), mc::kText);
  mail.setLong(commsclock::today(), mc::kEditdate);
  mail.setLong(secondsNow(), mc::kEdittime);

  String key;
  // A folder name of six characters is a provider and gets one row. Any other name is a group:
  // 1234 reaches the doctors whose group number is 1234, and the empty name reaches all. Only
  // these shared messages go on to addSenderToRefer.
  if (folderName.length() == kProviderLength) {
    mailView.write(mail, key);
    return;
  }
  const std::string group = str(folderName);
  std::string last;
  for (Record row = doctorView.goBeg(); !row.isBlank();) {
    const std::string provider = str(row.getString(dc::kProvider));
    // Rows come in provider order, so comparing with the previous one is enough to give a provider
    // with several doctor rows a single copy.
    if (provider != last) {
      last = provider;
      if (group.empty() || trimmed(str(row.getString(dc::kGroupno))) == group) {
        mail.setString(row.getString(dc::kProvider), mc::kDoctor);
        // Both the key field and the key variable are emptied, so that the previous doctor's key
        // is not carried into this write.
        mail.setString(String(), mc::kKey);
        key = String();
        mailView.write(mail, key);
      }
    }
    int n = 1;
    row = doctorView.goOffSet(row, n, 0);
    // A count other than 1 means the step to the next row was not made, which ends the walk.
    if (n != 1) break;
  }
  addSenderToRefer(h.fromProvider, h.fromName);
}

// Adds the sender to REFER unless the number is blank or already there. The node must be set
// before goBeg, which then looks only among rows of that number. The name is split at the first
// comma and blank: "Doe, Jane" gives surname Doe and first name Jane.
void MailProcessor::addSenderToRefer(const std::string& provider, const std::string& name) {
  const std::string number = trimmed(provider);
  if (number.empty()) return;
  Record node;
  node.setString(text(number), rc::kDoctorno);
  referView.setNodeRecord(node);
  if (!referView.goBeg().isBlank()) return;
  const std::size_t comma = name.find(", ");
  Record row;
  row.setString(text(number), rc::kDoctorno);
  row.setString(text(comma == std::string::npos ? name : name.substr(0, comma)), rc::kSurname);
  row.setString(text(comma == std::string::npos ? name : name.substr(comma + 2)), rc::kFirstname);
  String key;
  referView.write(row, key);
}

void MailProcessor::log(const std::string& line) { datedlog::write(String(dataDirectory().c_str()), text(line)); }
