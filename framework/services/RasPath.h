#pragma once

#include <string>

#include "framework/core/Api.h"
#include "framework/core/String.h"

// Paths of the communications tree: folder + "\" + name, where a folder given
// with a trailing "\" builds the same path as without it.
KVO_API std::string rasPath(const String& folder, const String& name);
KVO_API std::string rasPath(const String& folder, const char* name);
