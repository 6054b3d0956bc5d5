/*
 * Keeps one batch file open under an exclusive write hold while bytes are put into it, with an
 * in-memory copy of its first contents as the way back. A session starts with openExisting() or
 * createNew(), goes through writeAt(), and ends in commit() or restore(). The destructor calls
 * restore(), so leaving without a commit undoes the writes.
 */
#include "app/clinical/LabBatchFile.h"

namespace {

constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE;

}  // namespace

LabBatchFile::~LabBatchFile() { restore(); }

int LabBatchFile::openExisting(const std::string& name, const std::string& signOn) {
  restore();
  // Only a sharing violation is retried: 40 attempts with 50 ms pauses wait about 2 seconds in
  // all. Other errors, such as a missing file, return 0 at once.
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    file = CreateFileA(name.c_str(), kAccess, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) break;
    if (GetLastError() != ERROR_SHARING_VIOLATION) return 0;
    Sleep(kOpenPauseMs);
  }
  if (file == INVALID_HANDLE_VALUE) return 0;
  path = name;
  isCreated = false;
  if (!readOriginal() || original.compare(0, signOn.size(), signOn) != 0 || original.size() < signOn.size()) {
    // Nothing has been written yet, so closing is enough here.
    close();
    return 0;
  }
  return 1;
}

LabBatchFile::CreateResult LabBatchFile::createNew(const std::string& name) {
  restore();
  file = CreateFileA(name.c_str(), kAccess, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? kNameTaken : kCreateFailed;
  }
  path = name;
  original.clear();
  isCreated = true;
  return kCreated;
}

int LabBatchFile::writeAt(long offset, const std::string& bytes) {
  if (file == INVALID_HANDLE_VALUE || offset < 0) return 0;
  LARGE_INTEGER at;
  at.QuadPart = offset;
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return 0;
  if (bytes.empty()) return 1;
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

void LabBatchFile::commit() {
  // Closing first turns the destructor's restore() into a no-op, which is what makes the written
  // bytes stay.
  close();
  original.clear();
  path.clear();
}

int LabBatchFile::restore() {
  if (file == INVALID_HANDLE_VALUE) return 1;
  if (isCreated) {
    // The handle was opened without delete sharing, so it must be closed before the file can be
    // deleted.
    close();
    return DeleteFileA(path.c_str()) ? 1 : 0;
  }
  // SetEndOfFile cuts at the position writeAt() leaves behind the original bytes: a file found
  // with 300 bytes and grown to 420 ends at 300 again. For an empty original, writeAt() still
  // seeks to 0, so the file is emptied.
  const int restored = writeAt(0, original) && SetEndOfFile(file);
  close();
  return restored;
}

int LabBatchFile::readOriginal() {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart > 0x7FFFFFFF) return 0;
  original.assign(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!original.empty() && (!ReadFile(file, original.data(), static_cast<DWORD>(original.size()), &read, nullptr) ||
                            read != original.size()))
    return 0;
  return 1;
}

void LabBatchFile::close() {
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  file = INVALID_HANDLE_VALUE;
}
