/*
 * Decides whether a waiting upgrade package may run, and starts a copy of it if so. The check and
 * the copy happen while PackageSignature holds the package; after that it is either set aside,
 * left waiting, or, once the copy has started, deleted together with its signature.
 */
#include "framework/services/UpgradeStart.h"

#include <windows.h>

#include "framework/services/PackageSignature.h"
#include "framework/services/ProgramStart.h"

namespace upgradestart {

namespace {

void takeOut(const std::string& folder, const std::string& packageName) {
  for (const std::string& name : {packageName, PackageSignature::signatureNameOf(packageName)}) {
    // DeleteFile fails on a read-only file, so the attributes are reset first.
    SetFileAttributesA((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA((folder + name).c_str());
  }
}

}  // namespace

std::string privateFolder() {
  const std::string folder = PackageSignature::programFolder();
  // An unknown program folder stays empty; adding the name would give a path relative to the
  // current directory.
  return folder.empty() ? std::string() : folder + "UPGRADE\\";
}

Result start(const Request& request) {
  Result result;
  std::string copy;
  {
    // The package is held open while it is checked and copied; it is set
    // aside only once it is let go.
    PackageSignature check(request.folder + request.packageName,
                           request.folder + PackageSignature::signatureNameOf(request.packageName),
                           request.publicKeyPath);
    if (!check.isVerified()) {
      result.outcome = Outcome::refused;
    } else if (check.version() <= request.runningVersion) {
      // An equal version is not newer: with 7 running, 7 is set aside and 8 goes on. An unknown
      // running version of -1 lets 0 and above through.
      result.outcome = Outcome::notNewer;
    } else {
      result.outcome = Outcome::notStarted;
      if (!request.privateFolder.empty()) copy = check.copyInto(request.privateFolder);
    }
  }
  if (result.outcome != Outcome::notStarted) {
    PackageSignature::setAside(request.folder, request.packageName);
    return result;
  }
  if (copy.empty()) return result;
  const programstart::Result started = programstart::start(copy, request.arguments, request.show, request.rawTail);
  result.error = started.error;
  if (!started.started) return result;
  takeOut(request.folder, request.packageName);
  result.outcome = Outcome::started;
  result.copy = copy;
  return result;
}

}  // namespace upgradestart
