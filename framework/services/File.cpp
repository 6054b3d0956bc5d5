/*
 * Moves data between a disk file and its callers, packing on write and unpacking on read for the
 * run-length types. open creates or reads according to writable and resets carried, the unpacking
 * state kept from one read to the next.
 */
#include "framework/services/File.h"

#include <lzexpand.h>

#include <vector>

File::File(const String& fileName, const String& mode, int size, CompressionType type)
    : Stream(fileName, mode, size), compression(type) {}

File::~File() {
  disarmIdle();
  File::close();
}

int File::open(int poll) {
  close();
  carried.reset();
  HFILE h = writable ? _lcreat(name.pText(), 0) : _lopen(name.pText(), OF_READ);
  if (h == HFILE_ERROR) return 0;
  hFile = h;
  if (compression == compressLz && !writable) {
    INT lz = LZInit(h);
    if (lz < 0) {
      _lclose(h);
      hFile = 0;
      return 0;
    }
    // LZInit answers the same handle for a file that is not compressed. hLz is set only for a
    // separate LZ handle, which tells read and close which calls to use.
    if (lz != h) hLz = lz;
  }
  if (poll) armIdlePoll();
  return 1;
}

void File::close() {
  // LZClose closes the file under it as well.
  if (hLz) {
    LZClose(hLz);
  } else if (hFile) {
    _lclose(hFile);
  }
  hLz = 0;
  hFile = 0;
}

int File::deliver(String& buffer, const char* p, int n, bool atEnd) {
  if (!isPacked()) {
    setChars(buffer, p, static_cast<std::size_t>(n));
    return n;
  }
  unpacked.clear();
  carried.unpack(p, static_cast<std::size_t>(n), isShifted(), unpacked);
  if (atEnd) carried.flush(unpacked);
  setChars(buffer, unpacked.data(), unpacked.size());
  return static_cast<int>(unpacked.size());
}

int File::read(String& buffer, int count, int) {
  if (!hFile || !readable || count <= 0) return 0;
  std::vector<char> block(static_cast<std::size_t>(count));
  INT got = hLz ? LZRead(hLz, block.data(), count) : static_cast<INT>(_lread(hFile, block.data(), static_cast<UINT>(count)));
  if (got < 0 || got == static_cast<INT>(HFILE_ERROR)) got = 0;
  // The end shows only as a read that gets nothing, so an incomplete group comes out with that
  // extra call. A failed read counts as the end too.
  return deliver(buffer, block.data(), got, got == 0);
}

std::string File::packed(const char* p, int count) const {
  if (!isPacked()) return std::string(p, static_cast<std::size_t>(count));
  return RunLength::pack(p, static_cast<std::size_t>(count), isShifted());
}

int File::write(const char* p, int count) {
  if (!hFile || !writable || count <= 0) return 0;
  std::string data = packed(p, count);
  UINT done = _lwrite(hFile, data.data(), static_cast<UINT>(data.size()));
  // Full success is answered in the caller's characters, not in packed bytes; a short write beeps
  // and answers the bytes that went out.
  if (done == data.size()) return count;
  MessageBeep(0);
  return done == static_cast<UINT>(HFILE_ERROR) ? 0 : static_cast<int>(done);
}

int File::errorText() { return 300; }
