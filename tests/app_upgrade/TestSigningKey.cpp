/*
 * Makes an ECDSA P-256 key pair with the Windows CNG functions, exports the public half as a raw
 * blob, and signs the SHA-256 digest of a whole file into a separate signature file. The
 * constructor makes the key the other methods use; a null key marks a failed construction, which
 * isReady reports.
 */
#include "tests/app_upgrade/TestSigningKey.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The blob is a header followed by the point's X and Y, 32 bytes each.
constexpr ULONG kPublicBlobBytes = sizeof(BCRYPT_ECCKEY_BLOB) + 64;
// The two numbers of the signature, r and s, take 32 bytes each.
constexpr ULONG kSignatureBytes = 64;

// Warnings and errors have the top bit set, which makes the signed status negative.
bool ok(NTSTATUS status) { return status >= 0; }

bool sha256(const std::vector<unsigned char>& bytes, std::vector<unsigned char>& digest) {
  BCRYPT_ALG_HANDLE sha = nullptr;
  if (!ok(BCryptOpenAlgorithmProvider(&sha, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return false;
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool done = ok(BCryptCreateHash(sha, &hash, nullptr, 0, nullptr, 0, 0));
  digest.assign(32, 0);
  if (done) {
    // BCryptHashData takes a non-const pointer but only reads the bytes.
    done = ok(BCryptHashData(hash, const_cast<unsigned char*>(bytes.data()), static_cast<ULONG>(bytes.size()), 0)) &&
           ok(BCryptFinishHash(hash, digest.data(), 32, 0));
    BCryptDestroyHash(hash);
  }
  BCryptCloseAlgorithmProvider(sha, 0);
  return done;
}

}  // namespace

TestSigningKey::TestSigningKey() {
  if (!ok(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0))) {
    algorithm = nullptr;
    return;
  }
  // A generated pair cannot be used until it is finalized.
  if (!ok(BCryptGenerateKeyPair(algorithm, &key, 256, 0)) || !ok(BCryptFinalizeKeyPair(key, 0))) key = nullptr;
}

TestSigningKey::~TestSigningKey() {
  if (key) BCryptDestroyKey(key);
  if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
}

bool TestSigningKey::writePublicKey(const std::string& path) const {
  // The sizes are fixed for the curve: Wine answers 0 to a size query.
  ULONG size = 0;
  std::vector<unsigned char> blob(kPublicBlobBytes);
  if (!ok(BCryptExportKey(key, nullptr, BCRYPT_ECCPUBLIC_BLOB, blob.data(), kPublicBlobBytes, &size, 0))) return false;
  size = kPublicBlobBytes;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(blob.data()), size);
  return static_cast<bool>(out);
}

bool TestSigningKey::sign(const std::string& file, const std::string& signature) const {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<unsigned char> digest;
  if (!sha256(bytes, digest)) return false;
  ULONG size = 0;
  std::vector<unsigned char> out(kSignatureBytes);
  if (!ok(BCryptSignHash(key, nullptr, digest.data(), 32, out.data(), kSignatureBytes, &size, 0))) return false;
  // As in writePublicKey, the fixed size replaces the count the call reported.
  size = kSignatureBytes;
  // A read-only signature left from before would keep the stream from opening.
  SetFileAttributesA(signature.c_str(), FILE_ATTRIBUTE_NORMAL);
  std::ofstream written(signature, std::ios::binary);
  written.write(reinterpret_cast<const char*>(out.data()), size);
  return static_cast<bool>(written);
}
