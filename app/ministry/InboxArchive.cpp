/*
 * Builds both paths by plain joining, creates ARC before the move needs it, and falls back to the
 * framework's archiving.
 */
#include "app/ministry/InboxArchive.h"

#include <windows.h>

#include <string>

#include "app/documents/TableViews.h"
#include "framework/core/Qel.h"

namespace kvo::ministry {

void archiveInboxFile(const String& folder, const String& name) {
  const std::string archive = std::string(folder.pText()) + "ARC\\";
  Qel::rasMakeDir(tableviews::text(archive));
  const std::string source = std::string(folder.pText()) + name.pText();
  const std::string target = archive + name.pText();
  // A read-only file already under this name would make the replacing move fail; with no such file
  // this call simply does nothing.
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    return;
  }
  Qel::rasArchive(folder, name, 0);
}

}  // namespace kvo::ministry
