/*
 * Makes a data directory for a test and offers short ways to add and read rows in it. A failed
 * creation is kept in made and error, so a test looks at made before it goes on. The table helpers
 * open the table anew on each call and delete it at the end, so no position carries over between
 * calls.
 */
#include "ServicesData.h"

#include <windows.h>

#include "framework/data/DataBase.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace kvo::test {

ServicesData::ServicesData(const char* prefix) : folder(prefix) {
  mkdata::EngineStore store;
  mkdata::DataDirectoryOptions options;
  mkdata::DataDirectoryReport report;
  made = mkdata::createDataDirectory(folder.folder, options, store, report);
  error = report.error;
  locator.dataDirectory = String(directory().c_str());
}

bool addRow(ServicesData& data, const char* table, std::initializer_list<Cell> cells) {
  String path(data.folder.path(table).c_str());
  DataBase* t = DataBase::open(path);
  if (!t) return false;
  // appendStart runs only when the lock was obtained.
  bool ok = t->lock(1) && t->appendStart();
  if (ok) {
    for (const Cell& cell : cells) {
      if (cell.isNumber) {
        t->setLong(cell.number, cell.column);
      } else {
        String text(cell.text.c_str());
        t->setString(text, cell.column);
      }
    }
    t->append();
    // Flushed before the unlock, so whoever gets the lock next finds the row in the table.
    t->flushTable();
  }
  t->unlock();
  delete t;
  return ok;
}

std::string scrambled(const char* text) {
  String value(text);
  return value.crypt(0).pText();
}

// Failures come back as texts in brackets, so a failed comparison shows whether the table or the
// row was missing.
std::string columnText(ServicesData& data, const char* table, const char* key, int column) {
  String path(data.folder.path(table).c_str());
  DataBase* t = DataBase::open(path);
  if (!t) return "(no table)";
  t->selectIndex(0);
  String wanted(key);
  std::string value = "(no row)";
  if (wanted.length() == 0) {
    t->goTop();
    if (!t->isEof()) value = t->getString(column).pText();
  } else if (t->seekExact(wanted, 0)) {
    value = t->getString(column).pText();
  }
  delete t;
  return value;
}

bool writeFile(const std::string& path, unsigned long long size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  // Moving the pointer and setting the end there gives the file its length without writing data.
  const bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return ok;
}

// Asks for attributes only, so a folder counts as existing too.
bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace kvo::test
