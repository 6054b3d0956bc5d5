#include "framework/services/PackageSignature.h"

#include <bcrypt.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr ULONG kDigestBytes = 32;
constexpr ULONG kSignatureBytes = 64;
constexpr DWORD kBlockBytes = 65536;
constexpr std::size_t kMaxKeyBytes = 256;

bool succeeded(NTSTATUS status) { return status >= 0; }

class AlgorithmHandle {
 public:
  explicit AlgorithmHandle(LPCWSTR algorithm) {
    if (!succeeded(BCryptOpenAlgorithmProvider(&handle, algorithm, nullptr, 0))) handle = nullptr;
  }
  ~AlgorithmHandle() {
    if (handle) BCryptCloseAlgorithmProvider(handle, 0);
  }
  AlgorithmHandle(const AlgorithmHandle&) = delete;
  AlgorithmHandle& operator=(const AlgorithmHandle&) = delete;
  BCRYPT_ALG_HANDLE handle = nullptr;
};

class HashHandle {
 public:
  explicit HashHandle(BCRYPT_ALG_HANDLE algorithm) {
    if (!succeeded(BCryptCreateHash(algorithm, &handle, nullptr, 0, nullptr, 0, 0))) handle = nullptr;
  }
  ~HashHandle() {
    if (handle) BCryptDestroyHash(handle);
  }
  HashHandle(const HashHandle&) = delete;
  HashHandle& operator=(const HashHandle&) = delete;
  BCRYPT_HASH_HANDLE handle = nullptr;
};

class KeyHandle {
 public:
  KeyHandle(BCRYPT_ALG_HANDLE algorithm, std::vector<unsigned char>& blob) {
    if (!succeeded(BCryptImportKeyPair(algorithm, nullptr, BCRYPT_ECCPUBLIC_BLOB, &handle, blob.data(),
                                       static_cast<ULONG>(blob.size()), 0)))
      handle = nullptr;
  }
  ~KeyHandle() {
    if (handle) BCryptDestroyKey(handle);
  }
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  BCRYPT_KEY_HANDLE handle = nullptr;
};

bool readSmallFile(const std::string& path, std::vector<unsigned char>& bytes, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !bytes.empty() && bytes.size() <= limit;
}

bool fileDigest(HANDLE file, std::vector<unsigned char>& digest) {
  AlgorithmHandle sha(BCRYPT_SHA256_ALGORITHM);
  if (!sha.handle) return false;
  HashHandle hash(sha.handle);
  if (!hash.handle) return false;
  std::vector<unsigned char> block(kBlockBytes);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, block.data(), kBlockBytes, &got, nullptr)) return false;
    if (got == 0) break;
    if (!succeeded(BCryptHashData(hash.handle, block.data(), got, 0))) return false;
  }
  digest.assign(kDigestBytes, 0);
  return succeeded(BCryptFinishHash(hash.handle, digest.data(), kDigestBytes, 0));
}

bool signatureMatches(std::vector<unsigned char>& digest, std::vector<unsigned char>& signature,
                      std::vector<unsigned char>& keyBlob) {
  const auto* header = reinterpret_cast<const BCRYPT_ECCKEY_BLOB*>(keyBlob.data());
  if (keyBlob.size() != sizeof(BCRYPT_ECCKEY_BLOB) + 2 * kDigestBytes) return false;
  if (header->dwMagic != BCRYPT_ECDSA_PUBLIC_P256_MAGIC || header->cbKey != kDigestBytes) return false;
  AlgorithmHandle ecdsa(BCRYPT_ECDSA_P256_ALGORITHM);
  if (!ecdsa.handle) return false;
  KeyHandle key(ecdsa.handle, keyBlob);
  if (!key.handle) return false;
  return succeeded(BCryptVerifySignature(key.handle, nullptr, digest.data(), kDigestBytes, signature.data(),
                                         kSignatureBytes, 0));
}

bool moveInto(const std::string& from, const std::string& to) {
  SetFileAttributesA(from.c_str(), FILE_ATTRIBUTE_NORMAL);
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0;
}

}  // namespace

PackageSignature::PackageSignature(const std::string& packagePath, const std::string& signaturePath,
                                   const std::string& publicKeyPath) {
  package = CreateFileA(packagePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (package == INVALID_HANDLE_VALUE) return;
  std::vector<unsigned char> signature;
  std::vector<unsigned char> keyBlob;
  std::vector<unsigned char> digest;
  if (!readSmallFile(signaturePath, signature, kSignatureBytes) || signature.size() != kSignatureBytes) return;
  if (!readSmallFile(publicKeyPath, keyBlob, kMaxKeyBytes)) return;
  if (!fileDigest(package, digest)) return;
  verified = signatureMatches(digest, signature, keyBlob) ? 1 : 0;
}

PackageSignature::~PackageSignature() {
  if (package != INVALID_HANDLE_VALUE) CloseHandle(package);
}

int PackageSignature::digestOf(HANDLE file, std::vector<unsigned char>& digest) {
  return fileDigest(file, digest) ? 1 : 0;
}

std::string PackageSignature::signatureNameOf(const std::string& packageName) {
  const std::size_t dot = packageName.find_last_of('.');
  return (dot == std::string::npos ? packageName : packageName.substr(0, dot)) + kSignatureExtension;
}

int PackageSignature::setAside(const std::string& folder, const std::string& packageName) {
  const std::string rejected = folder + kRejectedFolder;
  CreateDirectoryA(rejected.c_str(), nullptr);
  const std::string signature = signatureNameOf(packageName);
  if (GetFileAttributesA((folder + signature).c_str()) != INVALID_FILE_ATTRIBUTES)
    moveInto(folder + signature, rejected + signature);
  if (moveInto(folder + packageName, rejected + packageName)) return 1;
  return DeleteFileA((folder + packageName).c_str()) != 0;
}

std::string PackageSignature::programKeyPath() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::string();
  std::string folder(path, length);
  folder.erase(folder.find_last_of('\\') + 1);
  return folder + kPublicKeyFile;
}
