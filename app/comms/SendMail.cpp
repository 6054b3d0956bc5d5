/*
 * Builds a mail message file, header first and text straight after it, and records in the mail row
 * where the file is and how it divides. sendMail() reuses the row's file name or has
 * drawFileName() draw one, writes header and text in one go, and sets the lengths only after
 * writeWhole() reports success.
 */
#include "app/comms/SendMail.h"

#include <windows.h>

#include <string>

#include "app/comms/rules/MailMessageFile.h"
#include "app/comms/rules/RasTree.h"
#include "app/ministry/FrameDataFolder.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "schema/Columns.h"

namespace kvo::comms {

namespace {

namespace mc = col::mail;

constexpr const char* kComposing = "C";

std::string str(const String& s) { return std::string(s.pText(), s.length()); }

std::string trimmed(String s) {
  s.trim();
  s.lTrim();
  return str(s);
}

std::string outbox(const std::string& account) { return "RAS\\DRS\\" + account + "\\OUT\\MSG"; }

// A new message's file name below the data directory, its folder made.
std::string drawFileName(const std::string& dataDirectory, Record& mail) {
  const std::string account = transmissionAccount(trimmed(mail.getString(mc::kFromgroup)),
                                                  trimmed(mail.getString(mc::kFromprov)));
  Window** applic = Qel::pApplic();
  // These checks come before nextNumber(), so a message without an account draws no number from
  // the counter.
  if (account.empty() || !applic || !*applic) return std::string();
  const std::string counter = str((*applic)->nextNumber(col::odometer::kMsgfile, 0, 0));
  const std::string site = Qel::pSiteNo ? trimmed(*Qel::pSiteNo) : std::string();
  const std::string name = mailFileName(account, counter, site);
  if (name.empty()) return std::string();
  // The two parts are joined without a separator, so the data directory must end in its own
  // backslash. The row gets the relative name only.
  Qel::rasMakeDir(String((dataDirectory + outbox(account)).c_str()));
  return outbox(account) + "\\" + name;
}

MailHeader headerOf(Record& mail) {
  MailHeader h;
  h.toGroup = str(mail.getString(mc::kTogroup));
  h.toProvider = str(mail.getString(mc::kToprov));
  h.toName = str(mail.getString(mc::kToname));
  h.fromGroup = str(mail.getString(mc::kFromgroup));
  h.fromProvider = str(mail.getString(mc::kFromprov));
  h.fromName = str(mail.getString(mc::kFromname));
  h.subject = str(mail.getString(mc::kSubject));
  Date date(mail.getLong(mc::kDate));
  h.dateYymmdd = date.isBlank() ? std::string() : str(date.stringYYMMDD());
  h.seconds = secondsOfStoredTime(str(mail.getString(mc::kTime)));
  return h;
}

int writeWhole(const std::string& path, const std::string& bytes) {
  // CREATE_ALWAYS is refused on a read-only file, and sendMail() leaves a message being composed
  // read-only, so the attribute is cleared before each rewrite.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  const BOOL closed = CloseHandle(file);
  // A short write or a failed close also counts as failure, since the row's lengths must describe
  // a complete file.
  return ok && closed && written == bytes.size() ? 1 : 0;
}

}  // namespace

int sendMail(Record& mail, String& text) {
  const std::string dataDirectory = ministry::frameDataFolder();
  if (dataDirectory.empty()) return 0;
  std::string relative = trimmed(mail.getString(mc::kFilename));
  if (relative.empty()) relative = drawFileName(dataDirectory, mail);
  if (relative.empty()) return 0;
  // The name goes into the record before the write, so a second try with the same record uses the
  // same file and draws no further number.
  mail.setString(String(relative.c_str()), mc::kFilename);
  const std::string header = mailHeaderBytes(headerOf(mail));
  const std::string path = dataDirectory + relative;
  if (!writeWhole(path, header + str(text))) return 0;
  // The text begins at this offset: a header of 300 bytes and a text of 50 make a file of 350.
  mail.setLong(static_cast<long>(header.size()), mc::kHeadlen);
  mail.setLong(static_cast<long>(text.length()), mc::kTextlen);
  if (trimmed(mail.getString(mc::kState)) == kComposing) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  }
  return 1;
}

}  // namespace kvo::comms
