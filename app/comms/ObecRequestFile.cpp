/*
 * Keeps files of fixed-length request lines and finds them by their attributes. createRequestFile
 * must have made a file before writeRequestLine can add to it, since writing opens existing files
 * only. While a line is placed and written, the one open handle keeps other writers out, so the
 * position found stays valid.
 */
#include "app/comms/ObecRequestFile.h"

#include <windows.h>

#include <memory>

#include "app/comms/formats/ObecFiles.h"

namespace obecfile {

namespace {

constexpr int kOpenTries = 20;
constexpr DWORD kRetryMilliseconds = 25;

struct HandleCloser {
  void operator()(void* h) const { CloseHandle(h); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

// Only a sharing violation is worth waiting for: 20 tries 25 ms apart give another program about
// half a second to finish. Any other error, such as a missing file, returns at once.
FileHandle openDenyWrite(const std::string& path) {
  for (int attempt = 0; attempt < kOpenTries; ++attempt) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return FileHandle(h);
    if (GetLastError() != ERROR_SHARING_VIOLATION) return nullptr;
    Sleep(kRetryMilliseconds);
  }
  return nullptr;
}

// The start-up pass appends without reading: only the size is taken.
int readWhole(HANDLE file, std::string& bytes, int isSizeOnly) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return 0;
  bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
  if (isSizeOnly) return 1;
  DWORD got = 0;
  if (!bytes.empty() && !ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) return 0;
  bytes.resize(got);
  return 1;
}

// Positions are multiples of the line length L: a file of 2L + 5 bytes gives 2L, so an incomplete
// last line is overwritten. Unless appending, a line already present returns its own position and
// is written over itself instead of being added twice.
std::size_t placeOf(const std::string& bytes, const std::string& line, int isAppend) {
  const std::size_t whole = bytes.size() - bytes.size() % kvo::comms::kObecRequestLength;
  if (isAppend) return whole;
  for (std::size_t at = 0; at < whole; at += kvo::comms::kObecRequestLength)
    if (bytes.compare(at, kvo::comms::kObecRequestLength, line) == 0) return at;
  return whole;
}

}  // namespace

// The line is expected to be kObecRequestLength long; another length would shift the lines after
// it.
int writeRequestLine(const std::string& path, const std::string& line, int isAppend) {
  FileHandle file = openDenyWrite(path);
  if (!file) return 0;
  std::string bytes;
  if (!readWhole(file.get(), bytes, isAppend)) return 0;
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(placeOf(bytes, line, isAppend));
  if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN)) return 0;
  DWORD written = 0;
  if (!WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) return 0;
  return written == line.size() ? 1 : 0;
}

// The read-only attribute tells sent files from waiting ones. The folder needs its closing
// backslash, as the wildcard is appended directly; the result is a bare name, or empty when
// nothing fits.
std::string firstFile(const std::string& folder, int isSent) {
  constexpr DWORD kNotRequest = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return std::string();
  std::string name;
  do {
    const DWORD a = found.dwFileAttributes;
    const bool isWanted = isSent ? !(a & FILE_ATTRIBUTE_DIRECTORY) && (a & FILE_ATTRIBUTE_READONLY) : !(a & kNotRequest);
    if (isWanted) name = found.cFileName;
  } while (name.empty() && FindNextFileA(h, &found));
  FindClose(h);
  return name;
}

// An existing file keeps its content and also counts as success.
int createRequestFile(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(h);
  return 1;
}

}  // namespace obecfile
