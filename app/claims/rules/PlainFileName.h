#pragma once

#include <string>

// A name taken from a table row that is to be joined to a folder: only a
// plain DOS 8.3 name (a base of 1 to 8 characters, at most one dot and an
// extension of up to 3) with no folder separator, drive colon, wildcard or
// control character passes, so it can never leave its folder.
bool isPlainFileName(const std::string& name);
