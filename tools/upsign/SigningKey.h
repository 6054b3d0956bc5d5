#pragma once

#include <windows.h>

#include <bcrypt.h>

#include <string>

// The maker's code-upgrade signing key (ECDSA P-256): made new, or read
// from its private key file, which stays with the maker; it writes the
// public key file the programs ship with and the detached signature of a
// package.
class SigningKey {
 public:
  SigningKey();
  ~SigningKey();
  SigningKey(const SigningKey&) = delete;
  SigningKey& operator=(const SigningKey&) = delete;

  // A new key pair; 0 when the system could not make one.
  int generate();
  // The key of a private key file written by writePrivateKey.
  int readPrivateKey(const std::string& path);
  // Written readable and writable by its owner alone.
  int writePrivateKey(const std::string& path) const;
  int writePublicKey(const std::string& path) const;
  // Writes the detached signature of the file: its header line (name and
  // version) and the signature over the header and the bytes; 0 for a file
  // whose name carries no version.
  int sign(const std::string& file, const std::string& signature) const;

  int isReady() const { return key != nullptr; }

  // Protected from the folder's permissions, full access for the owner.
  static constexpr const char* kOwnerOnly = "D:P(A;;FA;;;OW)";

 private:
  // access: the file's permissions as a security descriptor text; null
  // for the folder's own.
  int writeBlob(LPCWSTR kind, unsigned long size, const std::string& path, const char* access) const;
  void release();

  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_KEY_HANDLE key = nullptr;
};
