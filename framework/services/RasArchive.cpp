#include <windows.h>

#include <string>

#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/services/RasPath.h"
#include "framework/services/find_t.h"

namespace {

constexpr DWORD kBlockSize = 2048;

// Closes the handle it holds; answers whether the close succeeded.
class FileHandle {
 public:
  explicit FileHandle(HANDLE h) : handle(h) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { close(); }
  bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
  bool close() {
    if (!isOpen()) return true;
    const bool ok = CloseHandle(handle) != 0;
    handle = INVALID_HANDLE_VALUE;
    return ok;
  }
  HANDLE handle;
};

bool fileSize(const std::string& path, ULONGLONG& size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return true;
}

bool copyBlocks(HANDLE in, HANDLE out, ULONGLONG& copied) {
  char block[kBlockSize];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, block, kBlockSize, &got, nullptr)) return false;
    if (got == 0) return true;
    DWORD put = 0;
    if (!WriteFile(out, block, got, &put, nullptr) || put != got) return false;
    copied += got;
  }
}

// Copies source to target in blocks, as a new file with normal attributes
// (an existing target is replaced). The copy counts only when every read and
// write succeeded and source, bytes written and target all have one size; an
// incomplete target is removed, so nothing half-written stays behind.
bool copyVerified(const std::string& source, const std::string& target) {
  FileHandle in(CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!in.isOpen()) return false;
  ULONGLONG sourceSize = 0;
  if (!fileSize(source, sourceSize)) return false;
  const DWORD oldAttributes = GetFileAttributesA(target.c_str());
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  FileHandle out(CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
  if (!out.isOpen()) {
    if (oldAttributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(target.c_str(), oldAttributes);
    return false;
  }
  ULONGLONG copied = 0;
  bool ok = copyBlocks(in.handle, out.handle, copied);
  ok = FlushFileBuffers(out.handle) && ok;
  ok = out.close() && ok;
  ULONGLONG targetSize = 0;
  ok = ok && copied == sourceSize && fileSize(target, targetSize) && targetSize == sourceSize;
  if (!ok) DeleteFileA(target.c_str());
  return ok;
}

bool removeFile(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileA(path.c_str()) != 0;
}

// Deletes the ordinary files of the folder one by one; stops at the first
// one that cannot be deleted, which would otherwise be found again for ever.
void purgeFiles(const String& folder) {
  for (;;) {
    find_t search;
    if (!search.first(rasPath(folder, String(44, 0)).c_str(), 0)) return;
    if (!removeFile(rasPath(folder, search.name))) return;
  }
}

}  // namespace

void Qel::rasArchive(const String& folder, const String& name, int purge) {
  const std::string source = rasPath(folder, name);
  const String archive(rasPath(folder, String(111, 0)).c_str());
  if (purge) {
    removeFile(source);
    purgeFiles(archive);
    return;
  }
  rasMakeDir(archive);
  if (copyVerified(source, rasPath(archive, name))) removeFile(source);
}

void Qel::rasDeArchive(const String& folder, const String& name) {
  const String archive(rasPath(folder, String(111, 0)).c_str());
  const std::string source = rasPath(archive, name);
  const std::string target = rasPath(folder, name);
  if (!copyVerified(source, target)) return;
  removeFile(source);
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
}
