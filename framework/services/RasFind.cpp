/*
 * Searches folders of the communications tree, with a find_t carrying the search from call to
 * call. The two "first" methods start the search and test its first entry, then hand over to their
 * "next" methods, which step on until an entry qualifies. The name is written only when the answer
 * is 1; 0 means that nothing further qualifies.
 */
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/services/RasPath.h"
#include "framework/services/find_t.h"

namespace {

constexpr unsigned kOrdinaryFiles = 0;
constexpr unsigned kFolders = FILE_ATTRIBUTE_DIRECTORY;

bool isDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// 1 when the file can be opened for reading by this program alone and begins
// with the header text (any file, when the header is empty).
int opensWithHeader(const std::string& path, const String& header) {
  // Share mode 0 makes the open fail while another program has the file open for reading or
  // writing, so such a file is passed over.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  int accepted = 1;
  const unsigned length = header.length();
  if (length > 0) {
    std::vector<char> start(length);
    DWORD got = 0;
    // A file shorter than the header gives got < length and is refused.
    accepted = ReadFile(file, start.data(), length, &got, nullptr) && got == length &&
               std::memcmp(start.data(), header.pText(), length) == 0;
  }
  CloseHandle(file);
  return accepted;
}

}  // namespace

int Qel::rasFindSub(find_t& search, int mode, const String& folder, const String& header) {
  const bool readOnly = (search.attrib & FILE_ATTRIBUTE_READONLY) != 0;
  // Mode 0 selects the read-only files; any other mode selects files that are not read-only and
  // begin with the header.
  if (mode == 0) return readOnly ? 1 : 0;
  if (readOnly) return 0;
  return opensWithHeader(rasPath(folder, search.name), header);
}

int Qel::rasFindFirst(find_t& search, const String& folder, String& name, const String& pattern, int mode,
                      const String& header) {
  // Framework string 44 is the pattern when none is given.
  const String all(44, 0);
  const String& used = pattern.length() > 0 ? pattern : all;
  if (!search.first(rasPath(folder, used).c_str(), kOrdinaryFiles)) return 0;
  if (rasFindSub(search, mode, folder, header)) {
    name = String(search.name);
    return 1;
  }
  return rasFindNext(search, name, mode, folder, header);
}

int Qel::rasFindNext(find_t& search, String& name, int mode, const String& folder, const String& header) {
  while (search.next()) {
    if (rasFindSub(search, mode, folder, header)) {
      name = String(search.name);
      return 1;
    }
  }
  return 0;
}

int Qel::rasFindFirstDir(find_t& search, const String& folder, String& name) {
  if (!search.first(rasPath(folder, String(44, 0)).c_str(), kFolders)) return 0;
  if (!isDotEntry(search.name)) {
    name = String(search.name);
    return 1;
  }
  return rasFindNextDir(search, name);
}

int Qel::rasFindNextDir(find_t& search, String& name) {
  while (search.next()) {
    if (!isDotEntry(search.name)) {
      name = String(search.name);
      return 1;
    }
  }
  return 0;
}
