#include "tools/upsign/SigningKey.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "framework/services/PackageSignature.h"

namespace {

// The sizes are fixed for the curve; Wine answers 0 to a size query.
constexpr ULONG kCoordinateBytes = 32;
constexpr ULONG kPublicBlobBytes = sizeof(BCRYPT_ECCKEY_BLOB) + 2 * kCoordinateBytes;
constexpr ULONG kPrivateBlobBytes = sizeof(BCRYPT_ECCKEY_BLOB) + 3 * kCoordinateBytes;
constexpr ULONG kSignatureBytes = 2 * kCoordinateBytes;

bool ok(NTSTATUS status) { return status >= 0; }

}  // namespace

SigningKey::SigningKey() {
  if (!ok(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0))) algorithm = nullptr;
}

SigningKey::~SigningKey() {
  release();
  if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
}

void SigningKey::release() {
  if (key) BCryptDestroyKey(key);
  key = nullptr;
}

int SigningKey::generate() {
  release();
  if (!algorithm) return 0;
  if (!ok(BCryptGenerateKeyPair(algorithm, &key, 256, 0)) || !ok(BCryptFinalizeKeyPair(key, 0))) {
    release();
    return 0;
  }
  return 1;
}

int SigningKey::readPrivateKey(const std::string& path) {
  release();
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> blob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!algorithm || blob.size() != kPrivateBlobBytes) return 0;
  if (!ok(BCryptImportKeyPair(algorithm, nullptr, BCRYPT_ECCPRIVATE_BLOB, &key, blob.data(), kPrivateBlobBytes, 0))) {
    key = nullptr;
    return 0;
  }
  return 1;
}

int SigningKey::writeBlob(LPCWSTR kind, unsigned long size, const std::string& path) const {
  if (!key) return 0;
  std::vector<unsigned char> blob(size);
  ULONG written = 0;
  if (!ok(BCryptExportKey(key, nullptr, kind, blob.data(), size, &written, 0))) return 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(blob.data()), size);
  return out ? 1 : 0;
}

int SigningKey::writePrivateKey(const std::string& path) const {
  return writeBlob(BCRYPT_ECCPRIVATE_BLOB, kPrivateBlobBytes, path);
}

int SigningKey::writePublicKey(const std::string& path) const {
  return writeBlob(BCRYPT_ECCPUBLIC_BLOB, kPublicBlobBytes, path);
}

int SigningKey::sign(const std::string& file, const std::string& signature) const {
  if (!key) return 0;
  HANDLE package =
      CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (package == INVALID_HANDLE_VALUE) return 0;
  std::vector<unsigned char> digest;
  const int digested = PackageSignature::digestOf(package, digest);
  CloseHandle(package);
  if (!digested) return 0;
  std::vector<unsigned char> out(kSignatureBytes);
  ULONG size = 0;
  if (!ok(BCryptSignHash(key, nullptr, digest.data(), static_cast<ULONG>(digest.size()), out.data(), kSignatureBytes,
                         &size, 0)))
    return 0;
  SetFileAttributesA(signature.c_str(), FILE_ATTRIBUTE_NORMAL);
  std::ofstream written(signature, std::ios::binary | std::ios::trunc);
  written.write(reinterpret_cast<const char*>(out.data()), kSignatureBytes);
  return written ? 1 : 0;
}
