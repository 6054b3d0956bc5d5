#pragma once

#include "framework/core/String.h"

namespace kvo::ministry {

// Archives a processed received file into the ARC folder beside it: moved
// by its name in one short step whatever its size, copied only where the
// move fails. folder ends with a backslash.
void archiveInboxFile(const String& folder, const String& name);

}  // namespace kvo::ministry
