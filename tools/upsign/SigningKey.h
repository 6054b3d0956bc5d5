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
  int writePrivateKey(const std::string& path) const;
  int writePublicKey(const std::string& path) const;
  // Writes the detached signature of the file's bytes.
  int sign(const std::string& file, const std::string& signature) const;

  int isReady() const { return key != nullptr; }

 private:
  int writeBlob(LPCWSTR kind, unsigned long size, const std::string& path) const;
  void release();

  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_KEY_HANDLE key = nullptr;
};
