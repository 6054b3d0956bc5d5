#pragma once

#include <windows.h>

#include <bcrypt.h>

#include <string>

// A throw-away signing key made through the system's cryptography functions
// for the tests alone: it writes its public half as the program's key file
// and signs files the way the maker signs code upgrades.
class TestSigningKey {
 public:
  TestSigningKey();
  ~TestSigningKey();
  TestSigningKey(const TestSigningKey&) = delete;
  TestSigningKey& operator=(const TestSigningKey&) = delete;

  bool isReady() const { return key != nullptr; }
  bool writePublicKey(const std::string& path) const;
  // Writes the detached signature of the file's bytes.
  bool sign(const std::string& file, const std::string& signature) const;

 private:
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_KEY_HANDLE key = nullptr;
};
