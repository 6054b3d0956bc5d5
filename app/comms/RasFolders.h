#pragma once

#include <string>

#include "app/comms/rules/RasTree.h"

// The communications tree on this workstation: its level names from the
// string tables and its folders below the data directory.
namespace rasfolders {

kvo::comms::RasTreeNames names();

// The full path of a folder of the tree (relative to the data directory,
// as the lists and the folder rules give it), with its closing separator.
std::string localFolder(const std::string& dataDirectory, const std::string& relativeFolder);

// Makes the communications folder and every missing level of the folder
// below it, as a writer does before its first file there; answers the
// folder's full path with its closing separator, empty when the folder
// does not lie in the tree or could not be made.
std::string makeLocalFolder(const std::string& dataDirectory, const std::string& relativeFolder);

}  // namespace rasfolders
