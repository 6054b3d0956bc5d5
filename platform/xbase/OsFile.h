#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The engine's only contact with the operating system: a file read and
// written at explicit offsets, byte-range locks that never wait, and the
// calendar date for the table header.
namespace xbase {

class OsFile {
 public:
  OsFile() = default;
  ~OsFile();
  OsFile(const OsFile&) = delete;
  OsFile& operator=(const OsFile&) = delete;

  // Opens an existing file for reading and writing, or for reading only
  // when it may not be written (isReadOnly then answers true).
  bool open(const char* path);
  bool openReadOnly(const char* path);
  // Creates a new file; fails when one exists unless doReplace is set.
  bool create(const char* path, bool doReplace);
  void close();
  bool isOpen() const;
  bool isReadOnly() const { return onReadOnly; }

  // Bytes read; fewer than n only at the end of the file, -1 on error.
  long long read(std::uint64_t offset, void* pBuffer, std::size_t n) const;
  bool write(std::uint64_t offset, const void* pBuffer, std::size_t n);
  long long size() const;
  bool truncate(std::uint64_t length);
  bool flush();

  // One attempt, never waits: true when the range is now held.
  bool tryLock(std::uint64_t offset, std::uint64_t length, bool isExclusive);
  void unlock(std::uint64_t offset, std::uint64_t length);
  // Gives back a range held exclusively except the single bytes at `kept`
  // (ascending, inside the range), which stay held against every other
  // handle with no moment between. False when they could not be kept: the
  // range is then given back whole.
  bool unlockKeeping(std::uint64_t offset, std::uint64_t length, const std::vector<std::uint64_t>& kept);

  // Which file this is, the same for every handle on it: the volume and
  // the file's number there. False when the system cannot tell.
  bool identity(std::uint64_t& volume, std::uint64_t& number) const;

  static bool exists(const char* path);
  static bool remove(const char* path);
  static bool rename(const char* from, const char* to);

 private:
#ifdef _WIN32
  void* handle = nullptr;
#else
  int fd = -1;
#endif
  bool onReadOnly = false;
};

// Today's date from the system clock.
void osToday(int& year, int& month, int& day);
// Gives other processes a moment while waiting for a short internal lock.
void osPause(int round);

}  // namespace xbase
