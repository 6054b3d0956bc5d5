#pragma once

#include "framework/core/String.h"

// A line of the data directory's LOG\LOG.TXT stamped with the framework
// clock's date and time (dataDirectory with its trailing "\"); nothing is
// written without a data directory.
namespace datedlog {
void write(const String& dataDirectory, const String& text);
}  // namespace datedlog
