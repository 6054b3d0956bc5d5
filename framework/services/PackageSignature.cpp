/*
 * Checks a package against its signature file with the system's CNG functions and hands out only
 * copies of the bytes that passed. The constructor does the whole check: it opens the package,
 * compares the signature file's header with the one derived from the package name, hashes header
 * and package, and verifies the signature with the public key file. A step that fails leaves
 * verified at 0, and copyInto then refuses to work. copyInto hashes again while copying and
 * compares the result with the digest kept from the check. The static helpers need no object.
 */
#include "framework/services/PackageSignature.h"

#include <bcrypt.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr ULONG kDigestBytes = 32;
constexpr ULONG kSignatureBytes = PackageSignature::kSignatureBytes;
constexpr std::size_t kMostHeaderBytes = 64;
constexpr DWORD kBlockBytes = 65536;
constexpr std::size_t kMaxKeyBytes = 256;

bool succeeded(NTSTATUS status) { return status >= 0; }

// Owns a CNG provider for one scope; handle is null when opening failed, and users test it first.
// Declare it before the hash or key made from it, so that it is destroyed after them.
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
    // With no object buffer passed, CNG allocates the hash's memory itself and BCryptDestroyHash
    // frees it.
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
  // An empty file counts as a failure, just like one that cannot be opened or is longer than
  // limit.
  return !bytes.empty() && bytes.size() <= limit;
}

// The digest of the header and of the file's bytes from its current
// position; with `copy` set every block read is written there as well.
bool fileDigest(const std::string& header, HANDLE file, std::vector<unsigned char>& digest,
                HANDLE copy = INVALID_HANDLE_VALUE) {
  AlgorithmHandle sha(BCRYPT_SHA256_ALGORITHM);
  if (!sha.handle) return false;
  HashHandle hash(sha.handle);
  if (!hash.handle) return false;
  std::vector<unsigned char> block(kBlockBytes);
  std::vector<unsigned char> headerBytes(header.begin(), header.end());
  if (!headerBytes.empty() &&
      !succeeded(BCryptHashData(hash.handle, headerBytes.data(), static_cast<ULONG>(headerBytes.size()), 0)))
    return false;
  for (;;) {
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with a count of 0, which ends the loop. A read
    // error fails the whole digest, so a file read in part does not pass for a shorter one.
    if (!ReadFile(file, block.data(), kBlockBytes, &got, nullptr)) return false;
    if (got == 0) break;
    if (!succeeded(BCryptHashData(hash.handle, block.data(), got, 0))) return false;
    // The block written is the one just hashed, so the digest describes the copy as well. A short
    // write, as on a full disk, is a failure.
    DWORD written = 0;
    if (copy != INVALID_HANDLE_VALUE && (!WriteFile(copy, block.data(), got, &written, nullptr) || written != got))
      return false;
  }
  digest.assign(kDigestBytes, 0);
  return succeeded(BCryptFinishHash(hash.handle, digest.data(), kDigestBytes, 0));
}

bool signatureMatches(std::vector<unsigned char>& digest, std::vector<unsigned char>& signature,
                      std::vector<unsigned char>& keyBlob) {
  const auto* header = reinterpret_cast<const BCRYPT_ECCKEY_BLOB*>(keyBlob.data());
  // The blob is an 8-byte header followed by X and Y of 32 bytes each, 72 bytes in all. The size
  // is tested before any header field is read, since a shorter blob would be read past its end.
  if (keyBlob.size() != sizeof(BCRYPT_ECCKEY_BLOB) + 2 * kDigestBytes) return false;
  if (header->dwMagic != BCRYPT_ECDSA_PUBLIC_P256_MAGIC || header->cbKey != kDigestBytes) return false;
  AlgorithmHandle ecdsa(BCRYPT_ECDSA_P256_ALGORITHM);
  if (!ecdsa.handle) return false;
  KeyHandle key(ecdsa.handle, keyBlob);
  if (!key.handle) return false;
  return succeeded(BCryptVerifySignature(key.handle, nullptr, digest.data(), kDigestBytes, signature.data(),
                                         kSignatureBytes, 0));
}

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool moveInto(const std::string& from, const std::string& to) {
  SetFileAttributesA(from.c_str(), FILE_ATTRIBUTE_NORMAL);
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0;
}

}  // namespace

PackageSignature::PackageSignature(const std::string& packagePath, const std::string& signaturePath,
                                   const std::string& publicKeyPath)
    : packageName(fileNameOf(packagePath)) {
  package = CreateFileA(packagePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  // From here on an early return leaves verified at 0 and signedVersion at -1; an opened package
  // stays held until the destructor.
  if (package == INVALID_HANDLE_VALUE) return;
  const std::string header = headerOf(packageName);
  std::vector<unsigned char> file;
  std::vector<unsigned char> keyBlob;
  if (header.empty() || !readSmallFile(signaturePath, file, kMostHeaderBytes + kSignatureBytes)) return;
  // The length must fit exactly: for KVOUP700.EXE the header takes 12 + 1 + 3 + 2 = 18 bytes, so
  // the signature file must have 82.
  if (file.size() != header.size() + kSignatureBytes) return;
  // The file may write its header in either case, but the digest is taken over the upper-case
  // header built above, so the signature must have been made over that form.
  if (upper(std::string(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header.size()))) != header) return;
  std::vector<unsigned char> signature(file.begin() + static_cast<std::ptrdiff_t>(header.size()), file.end());
  if (!readSmallFile(publicKeyPath, keyBlob, kMaxKeyBytes)) return;
  if (!fileDigest(header, package, digest)) return;
  verified = signatureMatches(digest, signature, keyBlob) ? 1 : 0;
  if (verified) signedVersion = versionOf(packageName);
}

PackageSignature::~PackageSignature() {
  if (package != INVALID_HANDLE_VALUE) CloseHandle(package);
}

int PackageSignature::digestOf(const std::string& header, HANDLE file, std::vector<unsigned char>& digest) {
  return fileDigest(header, file, digest) ? 1 : 0;
}

int PackageSignature::versionOf(const std::string& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  const std::size_t end = dot == std::string::npos ? fileName.size() : dot;
  if (end < 3) return -1;
  int version = 0;
  for (std::size_t i = end - 3; i < end; ++i) {
    if (fileName[i] < '0' || fileName[i] > '9') return -1;
    version = version * 10 + (fileName[i] - '0');
  }
  return version;
}

// For kvoup700.exe this gives "KVOUP700.EXE 700" and CR LF. Version 7 is written as 007, and since
// versionOf gives at most 999, digits has room enough.
std::string PackageSignature::headerOf(const std::string& packageName) {
  const int version = versionOf(packageName);
  if (version < 0) return std::string();
  char digits[8];
  wsprintfA(digits, "%03d", version);
  return upper(packageName) + " " + digits + "\r\n";
}

// The folder must end with a backslash, because the package name is appended to it as it stands.
std::string PackageSignature::copyInto(const std::string& folder) const {
  if (!verified) return std::string();
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path = folder + packageName;
  // CREATE_ALWAYS fails on an existing read-only file, so an earlier copy loses that attribute
  // first.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE copy = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (copy == INVALID_HANDLE_VALUE) return std::string();
  std::vector<unsigned char> copied;
  // The check left the file position at the package's end; without the rewind no package bytes
  // would be hashed or copied.
  const bool rewound = SetFilePointer(package, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
  const bool same = rewound && fileDigest(headerOf(packageName), package, copied, copy) && copied == digest;
  // The copy is closed before its path is returned or the file deleted, since its handle shares
  // nothing and would block both starting and deleting it. A failed close also rejects the copy.
  const bool closed = CloseHandle(copy) != 0;
  if (same && closed) return path;
  DeleteFileA(path.c_str());
  return std::string();
}

std::string PackageSignature::signatureNameOf(const std::string& packageName) {
  const std::size_t dot = packageName.find_last_of('.');
  return (dot == std::string::npos ? packageName : packageName.substr(0, dot)) + kSignatureExtension;
}

// The answer depends on the package alone; a missing or immovable signature file does not change
// it. No PackageSignature may still hold the package, because its handle denies delete sharing and
// both the move and the deletion would fail.
int PackageSignature::setAside(const std::string& folder, const std::string& packageName) {
  const std::string rejected = folder + kRejectedFolder;
  CreateDirectoryA(rejected.c_str(), nullptr);
  const std::string signature = signatureNameOf(packageName);
  if (GetFileAttributesA((folder + signature).c_str()) != INVALID_FILE_ATTRIBUTES)
    moveInto(folder + signature, rejected + signature);
  if (moveInto(folder + packageName, rejected + packageName)) return 1;
  return DeleteFileA((folder + packageName).c_str()) != 0;
}

namespace {

std::string programPath() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A path that does not fit is cut and reported with the buffer's size, so that length is treated
  // as a failure too.
  if (length == 0 || length >= MAX_PATH) return std::string();
  return std::string(path, length);
}

}  // namespace

std::string PackageSignature::programFolder() {
  std::string folder = programPath();
  // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased and the folder is empty.
  return folder.erase(folder.find_last_of('\\') + 1);
}

std::string PackageSignature::programFileName() { return fileNameOf(programPath()); }

std::string PackageSignature::programKeyPath() {
  const std::string folder = programFolder();
  return folder.empty() ? std::string() : folder + kPublicKeyFile;
}
