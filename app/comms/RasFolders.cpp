/*
 * Builds the paths of the communications tree from level names in the string tables. localFolder
 * only joins text, while makeLocalFolder also creates the levels and checks the result on disk.
 */
#include "app/comms/RasFolders.h"

#include <windows.h>

#include "app/comms/CommsText.h"
#include "framework/core/Qel.h"
#include "framework/core/String.h"

namespace rasfolders {

namespace {

std::string programText(int id) { return String(id, 1).pText(); }

bool isFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

kvo::comms::RasTreeNames names() {
  namespace t = commstext;
  kvo::comms::RasTreeNames n;
  n.ras = String(t::kRasFramework, 0).pText();
  n.in = programText(t::kIn);
  n.out = programText(t::kOut);
  n.drs = programText(t::kDrs);
  n.moh = programText(t::kMoh);
  n.lab = programText(t::kLab);
  n.msg = programText(t::kMsg);
  n.obec = programText(t::kObec);
  n.code = programText(t::kCode);
  n.userName = programText(t::kUserName);
  n.separator = programText(t::kSeparator);
  return n;
}

std::string localFolder(const std::string& dataDirectory, const std::string& relativeFolder) {
  return dataDirectory + relativeFolder + programText(commstext::kSeparator);
}

std::string makeLocalFolder(const std::string& dataDirectory, const std::string& relativeFolder) {
  const kvo::comms::RasTreeNames n = names();
  const std::string rasPrefix = n.ras + n.separator;
  if (relativeFolder.compare(0, rasPrefix.size(), rasPrefix) != 0) return std::string();
  // A path such as RAS\..\X passes the prefix test yet leads out of the tree.
  if (relativeFolder.find("..") != std::string::npos) return std::string();
  // The result is not looked at, because the call also fails when the folder exists; isFolder
  // decides at the end.
  CreateDirectoryA((dataDirectory + n.ras).c_str(), nullptr);
  const std::string folder = dataDirectory + relativeFolder;
  Qel::rasMakeDir(String(folder.c_str()));
  return isFolder(folder) ? folder + n.separator : std::string();
}

}  // namespace rasfolders
