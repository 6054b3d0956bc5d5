/*
 * Makes, loads, stores and uses an ECDSA P-256 key pair through the Windows CNG functions. A key
 * comes from generate or readPrivateKey, and each of them drops the one held before; writing and
 * signing need one and return 0 without it. The signature file is the package's header text
 * followed by the raw signature over a digest of that header and the package. Methods answer 1 for
 * success and 0 for failure.
 */
#include "tools/upsign/SigningKey.h"

#include <sddl.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "framework/services/PackageSignature.h"

namespace {

// The sizes are fixed for the curve; Wine answers 0 to a size query.
constexpr ULONG kCoordinateBytes = 32;
// The blob header is 8 bytes, followed by X and Y of 32 bytes each: 72 bytes in all.
constexpr ULONG kPublicBlobBytes = sizeof(BCRYPT_ECCKEY_BLOB) + 2 * kCoordinateBytes;
// The private number follows X and Y, which makes 104 bytes.
constexpr ULONG kPrivateBlobBytes = sizeof(BCRYPT_ECCKEY_BLOB) + 3 * kCoordinateBytes;
// The signature is the two numbers r and s, 32 bytes each, without any wrapping.
constexpr ULONG kSignatureBytes = 2 * kCoordinateBytes;

bool ok(NTSTATUS status) { return status >= 0; }

}  // namespace

SigningKey::SigningKey() {
  // A constructor cannot answer 0, so a missing provider is kept as null and makes generate and
  // readPrivateKey fail later.
  if (!ok(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0))) algorithm = nullptr;
}

SigningKey::~SigningKey() {
  // The key is destroyed before the provider it was made with is closed.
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
  // A new pair cannot be used until it is finalized. If that fails, the half-made key is released,
  // so key is either usable or null.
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
  // A file that is missing or cannot be opened gives an empty blob and fails on its size here.
  if (!algorithm || blob.size() != kPrivateBlobBytes) return 0;
  if (!ok(BCryptImportKeyPair(algorithm, nullptr, BCRYPT_ECCPRIVATE_BLOB, &key, blob.data(), kPrivateBlobBytes, 0))) {
    key = nullptr;
    return 0;
  }
  return 1;
}

int SigningKey::writeBlob(LPCWSTR kind, unsigned long size, const std::string& path, const char* access) const {
  if (!key) return 0;
  std::vector<unsigned char> blob(size);
  ULONG exported = 0;
  if (!ok(BCryptExportKey(key, nullptr, kind, blob.data(), size, &exported, 0))) return 0;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  if (access && !ConvertStringSecurityDescriptorToSecurityDescriptorA(access, SDDL_REVISION_1,
                                                                      &attributes.lpSecurityDescriptor, nullptr))
    return 0;
  // A key file left from before keeps its own permissions: it is replaced.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // Permissions passed to CreateFile count only for a file it creates. The old one is therefore
  // deleted, and CREATE_NEW fails if it is still there rather than writing the key under its old
  // permissions.
  DeleteFileA(path.c_str());
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, access ? &attributes : nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (attributes.lpSecurityDescriptor) LocalFree(attributes.lpSecurityDescriptor);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  const BOOL wrote = WriteFile(file, blob.data(), size, &written, nullptr);
  SecureZeroMemory(blob.data(), blob.size());
  // CloseHandle stands first so that the file is closed even when the write failed; a short write
  // counts as a failure.
  return CloseHandle(file) && wrote && written == size;
}

int SigningKey::writePrivateKey(const std::string& path) const {
  return writeBlob(BCRYPT_ECCPRIVATE_BLOB, kPrivateBlobBytes, path, kOwnerOnly);
}

int SigningKey::writePublicKey(const std::string& path) const {
  return writeBlob(BCRYPT_ECCPUBLIC_BLOB, kPublicBlobBytes, path, nullptr);
}

int SigningKey::sign(const std::string& file, const std::string& signature) const {
  if (!key) return 0;
  // Sharing for reading only keeps others from writing to the package while it is digested.
  HANDLE package =
      CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (package == INVALID_HANDLE_VALUE) return 0;
  const std::size_t slash = file.find_last_of("\\/");
  // The header is made from the bare file name, so out\abc.pkg and abc.pkg give the same one and
  // the folder does not enter the signature.
  const std::string header = PackageSignature::headerOf(slash == std::string::npos ? file : file.substr(slash + 1));
  if (header.empty()) {
    CloseHandle(package);
    return 0;
  }
  std::vector<unsigned char> digest;
  const int digested = PackageSignature::digestOf(header, package, digest);
  CloseHandle(package);
  if (!digested) return 0;
  std::vector<unsigned char> out(kSignatureBytes);
  ULONG size = 0;
  // The padding argument is null because ECDSA uses none.
  if (!ok(BCryptSignHash(key, nullptr, digest.data(), static_cast<ULONG>(digest.size()), out.data(), kSignatureBytes,
                         &size, 0)))
    return 0;
  // Clears a read-only mark on an earlier signature file, which would keep it from being
  // overwritten.
  SetFileAttributesA(signature.c_str(), FILE_ATTRIBUTE_NORMAL);
  std::ofstream written(signature, std::ios::binary | std::ios::trunc);
  written.write(header.data(), static_cast<std::streamsize>(header.size()));
  written.write(reinterpret_cast<const char*>(out.data()), kSignatureBytes);
  return written ? 1 : 0;
}
