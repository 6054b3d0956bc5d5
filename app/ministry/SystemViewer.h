#pragma once

#include <string>

namespace kvo::ministry {

// The full path of a viewer program of Windows (notepad.exe, write.exe) in
// the system folder, so that a program of that name in the working folder
// or elsewhere on the search path is never the one started; empty when the
// system folder cannot be told.
std::string systemViewerPath(const std::string& programFile);

// Starts the viewer on the file, its path quoted as one argument; false
// when it could not be started.
bool startSystemViewer(const std::string& programFile, const std::string& path);

}  // namespace kvo::ministry
