#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "platform/xbase/OsFile.h"

namespace xbase {

OsFile::~OsFile() { close(); }

bool OsFile::identity(std::uint64_t& volume, std::uint64_t& number) const {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return false;
  volume = static_cast<std::uint64_t>(st.st_dev);
  number = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool OsFile::open(const char* path) {
  close();
  // A file nobody may write is opened for reading even by a user whom the
  // system would let write it, as the read-only attribute works on Windows.
  struct stat st;
  if (::stat(path, &st) == 0 && (st.st_mode & 0222) == 0) return openReadOnly(path);
  fd = ::open(path, O_RDWR | O_CLOEXEC);
  onReadOnly = false;
  if (fd < 0) return openReadOnly(path);
  return true;
}

bool OsFile::openReadOnly(const char* path) {
  close();
  fd = ::open(path, O_RDONLY | O_CLOEXEC);
  onReadOnly = fd >= 0;
  return fd >= 0;
}

bool OsFile::create(const char* path, bool doReplace) {
  close();
  int flags = O_RDWR | O_CREAT | O_CLOEXEC | (doReplace ? O_TRUNC : O_EXCL);
  fd = ::open(path, flags, 0666);
  onReadOnly = false;
  return fd >= 0;
}

void OsFile::close() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool OsFile::isOpen() const { return fd >= 0; }

long long OsFile::read(std::uint64_t offset, void* pBuffer, std::size_t n) const {
  std::size_t done = 0;
  auto* p = static_cast<char*>(pBuffer);
  while (done < n) {
    ssize_t got = ::pread(fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long long>(done);
}

bool OsFile::write(std::uint64_t offset, const void* pBuffer, std::size_t n) {
  if (onReadOnly) return false;
  std::size_t done = 0;
  auto* p = static_cast<const char*>(pBuffer);
  while (done < n) {
    ssize_t put = ::pwrite(fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

long long OsFile::size() const {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool OsFile::truncate(std::uint64_t length) {
  return !onReadOnly && ::ftruncate(fd, static_cast<off_t>(length)) == 0;
}

bool OsFile::flush() { return ::fdatasync(fd) == 0; }

// Open-file-description locks: owned by this open file, so two opens in one
// process exclude each other as two workstations do, and closing another
// descriptor of the same file does not drop them.
bool OsFile::tryLock(std::uint64_t offset, std::uint64_t length, bool isExclusive) {
  struct flock fl {};
  fl.l_type = static_cast<short>((isExclusive && !onReadOnly) ? F_WRLCK : F_RDLCK);
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

void OsFile::unlock(std::uint64_t offset, std::uint64_t length) {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  ::fcntl(fd, F_OFD_SETLK, &fl);
}

// A lock of this description's over part of its own range only changes
// that part, so the gaps between the kept bytes are given back.
bool OsFile::unlockKeeping(std::uint64_t offset, std::uint64_t length, const std::vector<std::uint64_t>& kept) {
  std::uint64_t from = offset;
  for (std::uint64_t at : kept) {
    if (at > from) unlock(from, at - from);
    from = at + 1;
  }
  if (offset + length > from) unlock(from, offset + length - from);
  return true;
}

bool OsFile::exists(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool OsFile::remove(const char* path) { return ::unlink(path) == 0; }

bool OsFile::rename(const char* from, const char* to) { return ::rename(from, to) == 0; }

void osToday(int& year, int& month, int& day) {
  std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  year = local.tm_year + 1900;
  month = local.tm_mon + 1;
  day = local.tm_mday;
}

void osPause(int round) {
  if (round < 50) {
    sched_yield();
  } else {
    ::usleep(1000);
  }
}

}  // namespace xbase
#endif
