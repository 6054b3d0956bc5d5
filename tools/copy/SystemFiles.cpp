/*
 * Carries out the copy's file operations through the Win32 ANSI calls. Methods that return
 * unsigned long answer 0 for success or a system error code, and hand their result back through a
 * reference that is set only on success. Handles pass through the interface as CopyFiles::Handle
 * and are cast back to HANDLE here; whoever opens one must give it to close.
 */
#include <windows.h>

#include <cctype>

#include "tools/copy/CopyFiles.h"

namespace kvocopy {

namespace {

// Zero means success to the callers, so a failed call that left no error code is reported as
// ERROR_GEN_FAILURE instead.
unsigned long lastError() {
  const DWORD error = GetLastError();
  return error ? error : ERROR_GEN_FAILURE;
}

HANDLE native(CopyFiles::Handle handle) { return static_cast<HANDLE>(handle); }

}  // namespace

unsigned long SystemFiles::getAttributes(const std::string& path, unsigned long& attributes) {
  const DWORD found = GetFileAttributesA(path.c_str());
  if (found == INVALID_FILE_ATTRIBUTES) return lastError();
  attributes = found;
  return 0;
}

unsigned long SystemFiles::setAttributes(const std::string& path, unsigned long attributes) {
  return SetFileAttributesA(path.c_str(), attributes) ? 0 : lastError();
}

unsigned long SystemFiles::openSource(const std::string& path, Handle& handle) {
  // Sharing for writing lets the open succeed while another program holds the file open for
  // writing.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return lastError();
  handle = h;
  return 0;
}

// Opened as it is and emptied afterwards, so that a file whose hidden or
// system mark is set is not refused as making it anew would be.
unsigned long SystemFiles::openDestination(const std::string& path, Handle& handle) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return lastError();
  LARGE_INTEGER size{};
  // An empty or newly created file needs no cutting. If the size can't be read, the code goes on
  // to SetEndOfFile.
  if (GetFileSizeEx(h, &size) && size.QuadPart == 0) {
    handle = h;
    return 0;
  }
  // The file pointer still stands at 0 after the open, so this cuts off the whole content.
  if (!SetEndOfFile(h)) {
    const unsigned long error = lastError();
    CloseHandle(h);
    return error;
  }
  handle = h;
  return 0;
}

unsigned long SystemFiles::length(Handle handle, std::int64_t& bytes) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(native(handle), &size)) return lastError();
  bytes = size.QuadPart;
  return 0;
}

// At the end of the file ReadFile succeeds with no bytes, so a return of 0 with got at 0 means the
// end, not an error.
unsigned long SystemFiles::read(Handle handle, char* buffer, unsigned size, unsigned& got) {
  DWORD n = 0;
  if (!ReadFile(native(handle), buffer, size, &n, nullptr)) return lastError();
  got = n;
  return 0;
}

// A return of 0 does not prove that all bytes went out; compare written with size.
unsigned long SystemFiles::write(Handle handle, const char* buffer, unsigned size, unsigned& written) {
  DWORD n = 0;
  if (!WriteFile(native(handle), buffer, size, &n, nullptr)) return lastError();
  written = n;
  return 0;
}

void SystemFiles::close(Handle handle) { CloseHandle(native(handle)); }

unsigned long SystemFiles::createEmpty(const std::string& path) {
  // CREATE_ALWAYS is refused on a read-only, hidden or system file, so the marks go first. The
  // result is ignored because the file may not exist yet.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // Share mode 0 makes this fail while another handle to the file is open, so close the
  // destination before calling.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return lastError();
  CloseHandle(h);
  return 0;
}

// A relative path is completed from the current directory first, so it answers the current drive's
// letter. A network path has no colon in second place and gives '?', as does a path too long for
// the buffer.
char SystemFiles::driveOf(const std::string& path) {
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH || full[1] != ':') return '?';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(full[0])));
}

}  // namespace kvocopy
