#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/core/Api.h"

// A received program file and its detached signature (ECDSA P-256 over the
// file's SHA-256, 64 bytes r then s), checked against the public key file
// shipped beside the program (the system's public-key blob of that curve).
// The file stays open without write or delete sharing while the check is
// held, so what was checked is what gets started.
class KVO_API PackageSignature {
 public:
  static constexpr const char* kPublicKeyFile = "KVOUP.KEY";
  static constexpr const char* kSignatureExtension = ".SIG";
  static constexpr const char* kRejectedFolder = "REJECTED\\";

  PackageSignature(const std::string& packagePath, const std::string& signaturePath, const std::string& publicKeyPath);
  ~PackageSignature();
  PackageSignature(const PackageSignature&) = delete;
  PackageSignature& operator=(const PackageSignature&) = delete;

  int isVerified() const { return verified; }

  // The signature file's name beside a package: the package name with its
  // extension replaced.
  static std::string signatureNameOf(const std::string& packageName);
  // The SHA-256 digest of an open file's bytes from its current position.
  static int digestOf(HANDLE file, std::vector<unsigned char>& digest);
  // Moves a package that failed its check, with its signature, into the
  // folder's REJECTED folder (deleted where it cannot be moved), so that it
  // is never started; 1 when the package left the folder.
  static int setAside(const std::string& folder, const std::string& packageName);
  // The public key file in the folder of the running program.
  static std::string programKeyPath();

 private:
  HANDLE package = INVALID_HANDLE_VALUE;
  int verified = 0;
};
