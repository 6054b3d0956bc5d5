/*
 * Lists a folder through the Win32 find calls; when the first call fails, as with no match, the
 * list is empty.
 */
#include "app/documents/FolderFiles.h"

#include <windows.h>

std::vector<std::string> filesMatching(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(pattern.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  // The first call has already filled found, so the test comes after the body.
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}
