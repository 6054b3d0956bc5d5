#pragma once

#include "framework/core/String.h"

namespace kvo {

// Archives a processed received file into the ARC folder beside it: moved
// by its name in one short step whatever its size, copied only where the
// move fails. folder ends with a backslash. 1 when the file has left the
// folder for ARC.
int archiveInboxFile(const String& folder, const String& name);

// 1 when the ARC folder beside folder holds a file of that name.
int isInboxFileArchived(const String& folder, const String& name);

}  // namespace kvo
