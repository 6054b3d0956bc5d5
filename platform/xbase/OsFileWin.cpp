#ifdef _WIN32
#include <windows.h>
#include <winternl.h>

#include "platform/xbase/OsFile.h"

// The system's own positional read and write. Without an APC context they
// complete without telling a completion port, which under Wine saves the
// round trip to its server that ReadFile and WriteFile with an OVERLAPPED
// block make, and the seek that moving the file pointer first would cost.
extern "C" {
NTSTATUS NTAPI NtReadFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE apc, PVOID apcContext, PIO_STATUS_BLOCK status,
                          PVOID pBuffer, ULONG length, PLARGE_INTEGER pOffset, PULONG pKey);
NTSTATUS NTAPI NtWriteFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE apc, PVOID apcContext, PIO_STATUS_BLOCK status,
                           const void* pBuffer, ULONG length, PLARGE_INTEGER pOffset, PULONG pKey);
}

namespace xbase {
namespace {

constexpr NTSTATUS statusEndOfFile = static_cast<NTSTATUS>(0xC0000011L);
constexpr std::size_t largestTransfer = 0x40000000;

// Moves n bytes from `offset` in pieces the system takes, `call` moving one.
// Answers the bytes moved (fewer only at the end of the file), -1 on error.
template <class Call>
long long transfer(std::uint64_t offset, std::size_t n, Call call) {
  std::size_t done = 0;
  while (done < n) {
    IO_STATUS_BLOCK status {};
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset + done);
    ULONG want = static_cast<ULONG>(n - done > largestTransfer ? largestTransfer : n - done);
    NTSTATUS rc = call(done, want, at, status);
    if (rc == statusEndOfFile) break;
    if (rc < 0) return -1;
    if (status.Information == 0) break;
    done += status.Information;
  }
  return static_cast<long long>(done);
}

OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED ov {};
  ov.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ov;
}

HANDLE openWith(const char* path, DWORD access, DWORD disposition) {
  HANDLE h = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

}  // namespace

OsFile::~OsFile() { close(); }

bool OsFile::identity(std::uint64_t& volume, std::uint64_t& number) const {
  BY_HANDLE_FILE_INFORMATION info;
  if (!handle || !GetFileInformationByHandle(static_cast<HANDLE>(handle), &info)) return false;
  volume = info.dwVolumeSerialNumber;
  number = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

bool OsFile::open(const char* path) {
  close();
  // A read-only file is opened for reading, also where the system would let
  // this user write it (Wine run by the superuser).
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return openReadOnly(path);
  handle = openWith(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  onReadOnly = false;
  if (!handle) return openReadOnly(path);
  return true;
}

bool OsFile::openReadOnly(const char* path) {
  close();
  handle = openWith(path, GENERIC_READ, OPEN_EXISTING);
  onReadOnly = handle != nullptr;
  return handle != nullptr;
}

bool OsFile::create(const char* path, bool doReplace) {
  close();
  handle = openWith(path, GENERIC_READ | GENERIC_WRITE, doReplace ? CREATE_ALWAYS : CREATE_NEW);
  onReadOnly = false;
  return handle != nullptr;
}

void OsFile::close() {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

bool OsFile::isOpen() const { return handle != nullptr; }

long long OsFile::read(std::uint64_t offset, void* pBuffer, std::size_t n) const {
  auto* p = static_cast<char*>(pBuffer);
  return transfer(offset, n, [&](std::size_t done, ULONG want, LARGE_INTEGER& at, IO_STATUS_BLOCK& status) {
    return NtReadFile(static_cast<HANDLE>(handle), nullptr, nullptr, nullptr, &status, p + done, want, &at, nullptr);
  });
}

bool OsFile::write(std::uint64_t offset, const void* pBuffer, std::size_t n) {
  if (onReadOnly) return false;
  auto* p = static_cast<const char*>(pBuffer);
  return transfer(offset, n, [&](std::size_t done, ULONG want, LARGE_INTEGER& at, IO_STATUS_BLOCK& status) {
    return NtWriteFile(static_cast<HANDLE>(handle), nullptr, nullptr, nullptr, &status, p + done, want, &at, nullptr);
  }) == static_cast<long long>(n);
}

long long OsFile::size() const {
  LARGE_INTEGER li;
  if (!GetFileSizeEx(static_cast<HANDLE>(handle), &li)) return -1;
  return li.QuadPart;
}

bool OsFile::truncate(std::uint64_t length) {
  if (onReadOnly) return false;
  LARGE_INTEGER li;
  li.QuadPart = static_cast<LONGLONG>(length);
  return SetFilePointerEx(static_cast<HANDLE>(handle), li, nullptr, FILE_BEGIN) &&
         SetEndOfFile(static_cast<HANDLE>(handle));
}

bool OsFile::flush() { return FlushFileBuffers(static_cast<HANDLE>(handle)) != 0; }

bool OsFile::tryLock(std::uint64_t offset, std::uint64_t length, bool isExclusive) {
  OVERLAPPED ov = at(offset);
  DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | ((isExclusive && !onReadOnly) ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  return LockFileEx(static_cast<HANDLE>(handle), flags, 0, static_cast<DWORD>(length & 0xFFFFFFFFu),
                    static_cast<DWORD>(length >> 32), &ov) != 0;
}

void OsFile::unlock(std::uint64_t offset, std::uint64_t length) {
  OVERLAPPED ov = at(offset);
  UnlockFileEx(static_cast<HANDLE>(handle), 0, static_cast<DWORD>(length & 0xFFFFFFFFu),
               static_cast<DWORD>(length >> 32), &ov);
}

// Windows gives back only a range exactly as it was locked, but lets the
// handle that holds a range exclusively lock bytes of it shared as well:
// those stay held when the range goes, and every other handle's exclusive
// lock of them is refused.
bool OsFile::unlockKeeping(std::uint64_t offset, std::uint64_t length, const std::vector<std::uint64_t>& kept) {
  std::size_t held = 0;
  while (held < kept.size() && tryLock(kept[held], 1, false)) ++held;
  if (held < kept.size()) {
    for (std::size_t i = 0; i < held; ++i) unlock(kept[i], 1);
  }
  unlock(offset, length);
  return held == kept.size();
}

bool OsFile::exists(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool OsFile::remove(const char* path) { return DeleteFileA(path) != 0; }

bool OsFile::rename(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

void osToday(int& year, int& month, int& day) {
  SYSTEMTIME st;
  GetLocalTime(&st);
  year = st.wYear;
  month = st.wMonth;
  day = st.wDay;
}

void osPause(int round) { Sleep(round < 50 ? 0 : 1); }

}  // namespace xbase
#endif
