/*
 * Empties a folder depth first and then removes it, since Windows removes only empty folders.
 */
#pragma once

#include <windows.h>

#include <string>

namespace kvo::test {

// Removes a folder with everything in it, read-only files included.
inline void removeTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      // Following these two entries would recurse into the folder itself or its parent.
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      // A read-only attribute would make the delete fail.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        removeTree(path);
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

}  // namespace kvo::test
