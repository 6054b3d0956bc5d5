#pragma once

#include <string>

// The request file of the eligibility checks that several workstations
// write into at once. Each writer holds the file deny-write while it reads
// and writes, waiting a short while for another workstation's write, and
// writes whole lines only: a line never lands inside another one.
namespace obecfile {

// Writes the line into the file at path (which must exist): at the end
// with isAppend, otherwise over the same line when the file holds it, else
// at the end. A piece shorter than a line left at the end by a broken
// write is written over. 1 when the line was written.
int writeRequestLine(const std::string& path, const std::string& line, int isAppend);

// The first file of the folder (with its closing backslash) that a
// transfer has sent or received (read-only) with isSent, or else one that
// takes request lines: neither read-only nor being copied (system). Empty
// when there is none.
std::string firstFile(const std::string& folder, int isSent);

// Creates the empty file unless it exists; 1 when it exists afterwards.
int createRequestFile(const std::string& path);

}  // namespace obecfile
