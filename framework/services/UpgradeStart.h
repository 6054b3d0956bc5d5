#pragma once

#include <string>
#include <vector>

#include "framework/core/Api.h"

// Starts a waiting code-upgrade package once: its signature (name, version
// and bytes) must verify and its version be newer than the running
// program's; the checked bytes are copied into a folder of the program's
// own and the copy is started there, so nothing placed beside the package
// in the shared folder is loaded with it; a started package leaves the
// folder it waited in, so it never runs a second time.
namespace upgradestart {

enum class Outcome {
  started,
  // The signature did not verify: set aside in the folder's REJECTED.
  refused,
  // Not newer than the running program: set aside as well.
  notNewer,
  // Verified, but the copy or the start failed: left where it waits.
  notStarted,
};

struct Request {
  // The folder the package waits in, with a closing backslash.
  std::string folder;
  std::string packageName;
  std::string publicKeyPath;
  // Where the copy is started, with a closing backslash.
  std::string privateFolder;
  // The running program's version; -1 when it is not known.
  int runningVersion = -1;
  std::vector<std::string> arguments;
  int show = 0;
  std::string rawTail;
};

struct Result {
  Outcome outcome = Outcome::refused;
  unsigned long error = 0;
  std::string copy;
};

KVO_API Result start(const Request& request);
// The program's own folder for started packages: UPGRADE beside it.
KVO_API std::string privateFolder();

}  // namespace upgradestart
