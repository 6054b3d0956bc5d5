/*
 * Runs a directory search through FindFirstFileA and FindNextFileA, where first and next hand each
 * entry found to take, which fills the fields or rejects it, and the handle is closed when the
 * entries run out, a new search starts or the object goes.
 */
#include "framework/services/find_t.h"

#include <cstring>

namespace {

constexpr DWORD kChosenBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

}  // namespace

find_t::~find_t() { close(); }

void find_t::close() {
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  search = INVALID_HANDLE_VALUE;
}

int find_t::take(const WIN32_FIND_DATAA& entry) {
  // Asked for 16, a hidden folder (18) leaves bit 2 and is passed over.
  if ((entry.dwFileAttributes & kChosenBits) & ~searchAttributes) return 0;
  attrib = static_cast<unsigned char>(entry.dwFileAttributes & 0xFF);
  WORD date = 0;
  WORD time = 0;
  FileTimeToDosDateTime(&entry.ftLastWriteTime, &date, &time);
  wr_date = date;
  wr_time = time;
  size = entry.nFileSizeLow;
  std::strncpy(name, entry.cFileName, sizeof(name) - 1);
  name[sizeof(name) - 1] = '\0';
  return 1;
}

int find_t::first(const char* pattern, unsigned attributes) {
  close();
  searchAttributes = attributes;
  WIN32_FIND_DATAA entry;
  search = FindFirstFileA(pattern, &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  if (take(entry)) return 1;
  return next();
}

int find_t::next() {
  if (search == INVALID_HANDLE_VALUE) return 0;
  WIN32_FIND_DATAA entry;
  while (FindNextFileA(search, &entry)) {
    if (take(entry)) return 1;
  }
  close();
  return 0;
}
