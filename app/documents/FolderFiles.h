#pragma once

#include <string>
#include <vector>

// The ordinary files (no folders) whose names match a pattern, such as
// "C:\DATA\CHG\DATA\*.DBF": their names without the folder, in the order the
// system lists them.
std::vector<std::string> filesMatching(const std::string& pattern);
