#include "app/documents/InboxArchive.h"

#include <windows.h>

#include <string>

#include "app/documents/TableViews.h"
#include "framework/core/Qel.h"

namespace kvo {

namespace {

std::string archiveFolderOf(const String& folder) { return std::string(folder.pText()) + "ARC\\"; }

}  // namespace

// A name not yet in ARC is moved without asking for it first: a lookup of
// a missing name reads the whole folder on some file systems, and ARC only
// grows.
int archiveInboxFile(const String& folder, const String& name) {
  const std::string archive = archiveFolderOf(folder);
  Qel::rasMakeDir(tableviews::text(archive));
  const std::string source = std::string(folder.pText()) + name.pText();
  const std::string target = archive + name.pText();
  if (MoveFileExA(source.c_str(), target.c_str(), 0)) {
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    return 1;
  }
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    return 1;
  }
  Qel::rasArchive(folder, name, 0);
  return GetFileAttributesA(source.c_str()) == INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int isInboxFileArchived(const String& folder, const String& name) {
  const std::string archived = archiveFolderOf(folder) + name.pText();
  return GetFileAttributesA(archived.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace kvo
