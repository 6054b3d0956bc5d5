#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/core/Api.h"

// A received program file and its detached signature, checked against the
// public key file shipped beside the program (the system's public-key blob
// of the P-256 curve). The signature file holds a header line naming the
// package and its version ("KVOUP700.EXE 700" and CR LF), then 64 bytes,
// r then s, of an ECDSA P-256 signature over the SHA-256 of the header line
// followed by the file's bytes: a package renamed to another name or
// version no longer verifies. The file stays open without write or delete
// sharing while the check is held, so what was checked is what gets copied
// and started.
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
  // The signed version (the three digits of the package name).
  int version() const { return signedVersion; }
  // Copies the checked bytes, read again through the held file, into the
  // folder (made when missing) under the package's name; the copy's path,
  // empty when the copy failed or its bytes are not the checked ones.
  std::string copyInto(const std::string& folder) const;

  // The version in a program or package name: the three digits before its
  // extension (KVORS699.EXE gives 699); -1 when they are no digits.
  static int versionOf(const std::string& fileName);
  // The signature file's header line for a package name; empty for a name
  // without a version.
  static std::string headerOf(const std::string& packageName);

  // The signature file's name beside a package: the package name with its
  // extension replaced.
  static std::string signatureNameOf(const std::string& packageName);
  // The SHA-256 digest of the header's bytes followed by an open file's
  // bytes from its current position.
  static int digestOf(const std::string& header, HANDLE file, std::vector<unsigned char>& digest);
  // Moves a package that failed its check, with its signature, into the
  // folder's REJECTED folder (deleted where it cannot be moved), so that it
  // is never started; 1 when the package left the folder.
  static int setAside(const std::string& folder, const std::string& packageName);
  // The public key file in the folder of the running program.
  static std::string programKeyPath();
  // The running program's folder, with a closing backslash, and its file
  // name.
  static std::string programFolder();
  static std::string programFileName();

  static constexpr std::size_t kSignatureBytes = 64;

 private:
  HANDLE package = INVALID_HANDLE_VALUE;
  std::string packageName;
  std::vector<unsigned char> digest;
  int verified = 0;
  int signedVersion = -1;
};
