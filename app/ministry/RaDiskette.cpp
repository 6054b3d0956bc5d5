/*
 * Copies remittance files between a diskette and the inbox folders under the data directory,
 * asking and reporting through message boxes. copyRaDiskette gets consent and a drive and hands
 * its root to copyFromFolder, which gathers the names first and then passes them one by one to
 * copyOne. That derives the doctor's folder and a free name from the file name and notes the
 * outcome in copied or failed. writeRaDiskette goes the other way, from an inbox's ARC folder to
 * the diskette. Both directions move the bytes through copyWhole.
 */
#include "app/ministry/RaDiskette.h"

#include <windows.h>

#include "app/ministry/RemittanceText.h"
#include "app/ministry/formats/RaDisketteName.h"
#include "framework/core/Qel.h"
#include "framework/core/Record.h"
#include "framework/ui/Message.h"

using namespace radiskettetext;

namespace {

constexpr DWORD kBlock = 2048;
// Any icon kind the box does not name shows the exclamation mark.
constexpr int kIconExclamation = 1;

String text(int id) { return String(id, 1); }

std::string str(int id) { return std::string(text(id).pText()); }

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

int ask(int textId, int titleId) {
  Record answers;
  return Message::make(str(textId).c_str(), str(titleId).c_str(), Message::kYes | Message::kNo, Message::kQuestion, 1,
                       answers);
}

void tell(const std::string& line, int titleId, int icon) {
  Record answers;
  Message::make(line.c_str(), str(titleId).c_str(), Message::kOk, icon, 1, answers);
}

// Owns a file handle and closes it at the end of the scope; copying is deleted so that two owners
// do not close the same handle. close() exists because the destructor cannot report a failed
// close.
class Handle {
 public:
  explicit Handle(HANDLE h) : h(h) {}
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h; }
  bool close() {
    const bool isClosed = h == INVALID_HANDLE_VALUE || CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
    return isClosed;
  }

 private:
  HANDLE h;
};

}  // namespace

bool RaDiskette::copyWhole(const std::string& from, const std::string& to) {
  Handle source(CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  if (source.get() == INVALID_HANDLE_VALUE) return false;
  // CREATE_ALWAYS is refused on an existing read-only file, so the attribute is cleared first.
  // When there is no target yet this call fails, which does no harm.
  SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
  Handle target(CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (target.get() == INVALID_HANDLE_VALUE) return false;
  char block[kBlock];
  bool isWhole = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(source.get(), block, kBlock, &got, nullptr)) {
      isWhole = false;
      break;
    }
    // A successful read of zero bytes is the end of the file: 5000 bytes come as 2048, 2048 and
    // 904, and then this.
    if (got == 0) break;
    DWORD put = 0;
    if (!WriteFile(target.get(), block, got, &put, nullptr) || put != got) {
      isWhole = false;
      break;
    }
  }
  // Closed before the verdict, because a failed close also spoils the copy, and because the file
  // cannot be deleted while this unshared handle is open.
  if (!target.close()) isWhole = false;
  if (!isWhole) DeleteFileA(to.c_str());
  return isWhole;
}

std::string RaDiskette::askDrive(int titleId) {
  Record answers;
  const int answer = Message::make("A", nullptr, str(kDriveLetter).c_str(), str(titleId).c_str(),
                                   Message::kOk | Message::kCancel | Message::kAnswer, Message::kQuestion, 1, answers);
  // Cancelling and a refused drive letter both answer an empty string, the latter after a message,
  // so callers simply stop on empty.
  if (answer != Message::kAnswerOk) return std::string();
  const std::string drive = kvo::ministry::disketteDrive(answers.getString(0).pText());
  if (drive.empty()) tell(str(kBadDrive), titleId, kIconExclamation);
  return drive;
}

void RaDiskette::writeRaDiskette(const String& inboxFolder, const String& name) {
  if (ask(kPrepareQuestion, kPrepareTitle) != Message::kAnswerYes) return;
  const std::string answer = askDrive(kBlankDiskette);
  if (answer.empty()) return;
  const std::string drive = answer + "\\";
  const std::string source = std::string(inboxFolder.pText()) + "ARC\\" + name.pText();
  if (!exists(source)) {
    tell(str(kArchiveMissing) + source, kPrepareTitle, kIconExclamation);
    return;
  }
  if (!copyWhole(source, drive + name.pText())) tell(str(kNotWritten) + drive + name.pText(), kPrepareTitle, kIconExclamation);
}

void RaDiskette::copyOne(const std::string& drive, const std::string& name, Message* status) {
  std::string doctor, base;
  if (!kvo::ministry::readRaDisketteName(name, doctor, base)) {
    failed.push_back(name + str(kNotRemittanceName));
    return;
  }
  const std::string inbox = data + "RAS\\DRS\\" + doctor + "\\IN\\MOH\\";
  std::string target;
  // Names in the archive count as taken too, or the new file would clash with an older one once it
  // is archived.
  auto isTaken = [&](const std::string& n) { return exists(inbox + n) || exists(inbox + "ARC\\" + n); };
  if (!kvo::ministry::freeRaName(base, isTaken, target)) {
    failed.push_back(name + str(kNoFreeName));
    return;
  }
  if (status) {
    status->setWindowText((str(kWaitCopying) + name + str(kTo) + target).c_str());
    status->updateWindow(nullptr, 1, 0);
  }
  Qel::rasMakeDir(String(inbox.c_str()));
  const std::string path = inbox + target;
  if (!copyWhole(drive + name, path)) {
    failed.push_back(name);
    return;
  }
  // The mark comes last: the remittance run takes an inbox file only once it is read-only, so a
  // copy still under way is not picked up.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  copied.push_back(path);
}

void RaDiskette::copyRaDiskette() {
  // Cleared before the questions as well, so that a refusal does not leave the previous run's
  // results standing.
  copied.clear();
  failed.clear();
  if (ask(kCopyQuestion, kCopyTitle) != Message::kAnswerYes) return;
  const std::string answer = askDrive(kRaDiskette);
  if (answer.empty()) return;
  // The diskette's root, whatever its current directory.
  copyFromFolder(answer + "\\");
}

void RaDiskette::copyFromFolder(const std::string& root) {
  copied.clear();
  failed.clear();
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((root + "P*.*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const DWORD unwanted = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (!(found.dwFileAttributes & unwanted)) names.emplace_back(found.cFileName);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  if (names.empty()) return;
  Qel::setHourGlass(1);
  Message* status = Message::make(Message::kOk, Message::kStop, str(kCopying).c_str(), "");
  for (const std::string& name : names) copyOne(root, name, status);
  Qel::setHourGlass(0);
  if (status) status->close();
  MessageBeep(0);
  if (failed.empty()) {
    tell(str(kCopied), kCopyTitle, kIconExclamation);
    return;
  }
  std::string list;
  for (const std::string& f : failed) list += (list.empty() ? "" : ", ") + f;
  tell(str(kNotCopied) + list, kCopyTitle, kIconExclamation);
}
