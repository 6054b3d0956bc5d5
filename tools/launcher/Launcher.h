#pragma once

#include <windows.h>

#include <string>

// The launcher: starts the newest main program of its current directory
// with "/L" and its own command line, or, while a code-upgrade package lies
// in the data directory's code archive and its signature verifies, that
// package with the main program's path in front.
namespace launcher {

constexpr int kNoProgramBeeps = 128;

// The data-directory word of a command line: the first word that is not a
// switch ("/" outside a word up to the next space); empty without one.
std::string dataDirectoryWord(const std::string& commandLine);

// The greatest name (by lstrcmp) of the normal files the wildcard path
// matches, into `name`; 0 and `name` untouched when none does.
int findNewestFile(std::string& name, const std::string& pattern);

int runLauncher(HINSTANCE instance, HINSTANCE previous, const std::string& commandLine, int show);

}  // namespace launcher
