/*
 * Checks that deletions and writes really reached their table. enqueue copies the handle's current
 * record into a LogEntry and arms an idle callback; each idle step takes one entry, and verify
 * looks its key up through a fresh view and compares. A failed entry is repeated through that
 * view, and the repeat is queued as a new entry with one retry less, passed on in nextRetries.
 * Results go to the log files, and notices tell the user about repeats and final failures.
 * retryRunning and stopShown keep repeats and notices from piling up.
 */
#include "framework/data/LogDataBase.h"

#include <windows.h>

#include <cctype>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Iter.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/core/Window.h"
#include "framework/data/DataBase.h"
#include "framework/data/DataPtr.h"
#include "framework/data/DataText.h"
#include "framework/data/Link.h"
#include "framework/data/LogEntry.h"
#include "framework/data/LogNotice.h"
#include "framework/data/Vue.h"

namespace {

constexpr long kRetryBeep = 1000;
constexpr long kRetryQuiet = 1000;
constexpr long kStopBeep = 20000;

// Given to the retry notice along with the logger; clearing the flag lets verify repeat an entry
// again.
void retryDone(void* logger) { static_cast<LogDataBase*>(logger)->retryRunning = 0; }

// The table's name as the log shows it: without the data directory in
// local mode, always nine characters.
String tableLabel(const String& path) {
  String name(path);
  const unsigned dataLength = Qel::pStringData ? Qel::pStringData->length() : 0;
  if (Qel::cbVersion != 1 && dataLength && name.length() > dataLength) name.subString(dataLength + 1, name.length());
  return name.pad(9);
}

// Built on first use, so columns can be hidden before a logger exists.
std::set<std::pair<std::string, int>>& hiddenColumns() {
  static std::set<std::pair<std::string, int>> columns;
  return columns;
}

// The table's name without folder and extension, upper case.
std::string bareName(const String& path) {
  std::string name = path.pText() ? path.pText() : "";
  // For example "C:\data\cust.dbf" loses its folder, then everything from the first dot, and ends
  // as "CUST".
  const std::size_t slash = name.find_last_of("\\/:");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // accented letters may have.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

bool isHidden(const std::string& table, int column) { return hiddenColumns().count({table, column}) != 0; }

String valueText(LogEntry& entry, Record& record, int i) {
  switch (entry.fieldType(i)) {
    case LogEntry::typeText:
      return record.getString(i);
    case LogEntry::typeDate:
      return Date(record.getLong(i)).ansi(1);
    case LogEntry::typeLogical:
      return String(record.getLong(i) ? "T" : "F");
    default: {
      String number("0");
      return number + record.getLong(i);
    }
  }
}

}  // namespace

void LogDataBase::hideColumn(const char* tableName, int column) {
  // Stored under the bare upper-case name, the form line looks up, so case, folder and extension
  // of tableName do not matter.
  hiddenColumns().emplace(bareName(String(tableName)), column);
}

LogDataBase::~LogDataBase() {
  // The idle callback must stop pointing at this logger before it is gone.
  disarm();
  delete pNotice;
}

LogEntry* LogDataBase::makeEntry(DataBase& dataBase, int action) {
  if (dataBase.indexNumber == -1 || !dataBase.pDataPtr) return nullptr;
  if (dataBase.getString(0).length() == 0) return nullptr;
  auto* entry = new LogEntry;
  if (!entry) return nullptr;
  entry->action = static_cast<std::int16_t>(action);
  entry->tableName = dataBase.pDataPtr->name;
  // With noLogFix an entry starts without retries: a failure is still logged, but not repeated.
  entry->retries = Qel::noLogFix ? 0 : nextRetries;
  for (int i = 0; i < dataBase.pDataPtr->fieldCount; ++i) {
    int type = LogEntry::typeText;
    if (dataBase.isFieldString(i)) {
      entry->record.setString(dataBase.getString(i), i);
    } else {
      entry->record.setLong(dataBase.getLong(i), i);
      type = dataBase.isFieldDate(i) ? LogEntry::typeDate
             : dataBase.isFieldLogical(i) ? LogEntry::typeLogical
                                          : LogEntry::typeNumber;
    }
    // One type goes in for each field, text included, so that position i in the list stays the
    // type of field i.
    entry->fieldTypes.insert(new Long(type));
  }
  return entry;
}

void LogDataBase::enqueue(DataBase& dataBase, int action) {
  LogEntry* entry = makeEntry(dataBase, action);
  // Both flags are reset even when the record is not logged, so a new operation may bring up the
  // stop notice again.
  stopShown = 0;
  retryRunning = 0;
  if (!entry) return;
  queue.insert(entry);
  arm();
  Qel::onIdle = 1;
}

void LogDataBase::queueDelete(DataBase& dataBase) { enqueue(dataBase, LogEntry::actionDelete); }

void LogDataBase::queueWrite(DataBase& dataBase) { enqueue(dataBase, LogEntry::actionWrite); }

void LogDataBase::disarm() {
  if (!pIdleCallBack) return;
  // The callback was handed to the window, so it is emptied here instead of deleted.
  pIdleCallBack->pObject = nullptr;
  pIdleCallBack->memberFunction = nullptr;
  pIdleCallBack = nullptr;
}

void LogDataBase::arm() {
  // Dropping the earlier callback first leaves at most one that leads to this logger.
  disarm();
  Window* applic = *Qel::pApplic();
  if (applic) pIdleCallBack = applic->insertCallBack(CallBack(&LogDataBase::idle, this, evIdle));
}

void LogDataBase::idle(Event&) {
  auto* entry = static_cast<LogEntry*>(queue.pObject(1));
  if (entry) {
    // The entry leaves the queue before it is verified, because verify may append a repeat to the
    // same queue.
    queue.remove(entry);
    verify(*entry);
    delete entry;
  }
  // Tested after verify, so a repeat queued there keeps the callback armed.
  if (!queue.pObject(1)) disarm();
}

String LogDataBase::line(const char* tag, LogEntry& entry, Record& record, Record* logged) {
  String text(tag);
  text += Date().today().string();
  text += String(" ");
  text += Time().dosTime(0).string();
  text += String(entry.action == LogEntry::actionDelete ? " Delete " : " Write  ");
  text += tableLabel(entry.tableName);
  const int fields = record.used();
  const std::string table = bareName(entry.tableName);
  for (int i = 0; i < fields; ++i) {
    if (i) text += String(", ");
    if (!isHidden(table, i)) {
      text += valueText(entry, record, i);
    } else if (logged && !(valueText(entry, *logged, i) == valueText(entry, record, i))) {
      // Both masks are ten characters wide, and only the fact of a difference is logged, not the
      // value.
      text += String("*changed**");
    } else {
      text += String("**********");
    }
  }
  text += String("\r\n");
  return text;
}

// Another workstation holds the file for one line at a time; a file that
// can never be opened (read-only medium, no folder) is given up.
int LogDataBase::writeLine(const String& folder, const String& text) {
  String logFolder(folder);
  logFolder += String("\\LOG");
  CreateDirectoryA(logFolder.pText(), nullptr);
  String file(logFolder);
  file += String("\\LOG.TXT");
  HANDLE handle = INVALID_HANDLE_VALUE;
  int rotated = 0;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    // Share mode 0 keeps other workstations out until the handle is closed, so lines cannot mix.
    handle = CreateFileA(file.pText(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (handle != INVALID_HANDLE_VALUE && !rotated && GetFileSize(handle, nullptr) >= kMostLogBytes) {
      // The full file becomes LOG.OLD (replacing the one before) while no
      // other workstation can hold it: this one still has it open alone.
      String old(logFolder);
      old += String("\\LOG.OLD");
      CloseHandle(handle);
      handle = INVALID_HANDLE_VALUE;
      rotated = 1;
      MoveFileExA(file.pText(), old.pText(), MOVEFILE_REPLACE_EXISTING);
      // Offsets the loop's increment, so the rotation costs no attempt; rotated allows it once per
      // call, and a file that could not be moved is simply appended to.
      --attempt;
      continue;
    }
    if (handle != INVALID_HANDLE_VALUE) break;
    const DWORD error = GetLastError();
    // Only a file in use is worth waiting for; other errors would return on each attempt.
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) break;
    Qel::delay(kOpenDelay);
  }
  if (handle == INVALID_HANDLE_VALUE) return 0;
  SetFilePointer(handle, 0, nullptr, FILE_END);
  DWORD written = 0;
  const BOOL ok = WriteFile(handle, text.pText(), text.length(), &written, nullptr);
  CloseHandle(handle);
  // A partly written line counts as failed too.
  return ok && written == text.length();
}

void LogDataBase::writeBoth(const String& text) {
  if (Qel::pStringData) writeLine(*Qel::pStringData, text);
  writeLine(String::getCwd(), text);
}

void LogDataBase::showNotice(int textId, long beepMilliseconds, long quietMilliseconds, int isRetry) {
  // A notice still running is left in place and the new one is dropped; a finished one is
  // replaced.
  if (pNotice && pNotice->isRunning()) return;
  delete pNotice;
  pNotice = nullptr;
  const String text(textId, 0);
  pNotice = new LogNotice(text, beepMilliseconds, quietMilliseconds, isRetry ? retryDone : nullptr, this);
}

void LogDataBase::verify(LogEntry& entry) {
  Vue view;
  List links(1);
  const int fields = entry.record.used();
  for (int i = 0; i < fields; ++i) {
    long flags = entry.fieldType(i) == LogEntry::typeText ? Link::linkCharacter : Link::linkNumeric;
    // Field 0 is the record's key, by which the view finds the row.
    if (i == 0) flags |= Link::linkAutoKey;
    links.insert(new Link(i, flags, i, 0, 0));
  }
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(entry.tableName));
  view.setDataBases(paths);
  // makeEntry refuses a handle whose index is -1, so a repeat through this view needs a selected
  // index to be queued.
  view.body()->indexNumber = 0;

  String key = entry.record.getString(0);
  int found = 0;
  Record stored = view.seek(key, found);
  // A deletion held when its key is no longer found; a write held when the key is found and the
  // stored row equals the logged one.
  const bool problem = entry.action == LogEntry::actionDelete ? found != 0 : (!found || entry.record.changed(&stored));
  const bool retry = problem && entry.retries > 0;
  const char* tag = retry ? "TRY: " : (problem ? "ERR: " : "OK : ");
  if (problem || Qel::isLoggingDataBaseAll) {
    writeBoth(line(tag, entry, entry.record));
    // The second line shows the row as found, with hidden columns marked where they differ from
    // the logged record.
    if (problem) writeBoth(line(tag, entry, stored, &entry.record));
  }
  nextRetries = 10;
  if (retry && !retryRunning) {
    // The repeat's entry picks this up in makeEntry. Starting from 10, the first repeat carries 9
    // and the tenth 0, whose failure is tagged ERR and not repeated.
    nextRetries = static_cast<std::int16_t>(entry.retries - 1);
    // The view works on a copy, so the entry keeps its values for the ERR line below.
    Record again(entry.record);
    int repeated = 0;
    if (entry.action == LogEntry::actionDelete) {
      view.del(again, 0, repeated);
    } else {
      String noKey;
      view.write(again, noKey);
      repeated = view.writeCode() == vcOk;
    }
    // Set only after the repeat, because queueing it runs enqueue, which clears the flag.
    retryRunning = 1;
    showNotice(DataText::loggerRetrying, kRetryBeep, kRetryQuiet, 1);
    // A repeat the table refused (its key is gone, its lock was refused) is
    // never verified again: it is an error now.
    if (repeated) return;
    writeBoth(line("ERR: ", entry, entry.record));
    if (!stopShown) {
      stopShown = 1;
      showNotice(DataText::loggerStop, kStopBeep, 0, 0);
    }
  } else if (problem && !stopShown) {
    // One stop notice is enough until the next queued operation resets the flag.
    stopShown = 1;
    showNotice(DataText::loggerStop, kStopBeep, 0, 0);
  }
}
