#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/xbase/OsFile.h"

// The memo file (.FPT): a 512-byte header holding the next free block and
// the block size, then blocks each starting with the text's type and length.
namespace xbase {

class MemoFile {
 public:
  bool open(const char* path);
  bool isOpen() const { return file.isOpen(); }
  void close() {
    flushAppends();
    file.close();
  }
  OsFile& osFile() { return file; }

  // 0 or eDamaged when the block lies outside the file.
  int read(std::uint32_t block, std::string& text);
  // Writes the text in new blocks at the end; `block` receives the first.
  int append(const std::string& text, std::uint32_t& block);
  // The same, kept in memory until `flushAppends` writes the blocks and
  // then the header that counts them (for appends in a batch).
  int appendBuffered(const std::string& text, std::uint32_t& block);
  int flushAppends();
  std::size_t bufferedBytes() const { return pending.size(); }

  static int create(const char* path, bool doReplace, unsigned blockSize = 64);
  unsigned blockSize() const { return blockBytes; }

 private:
  OsFile file;
  unsigned blockBytes = 64;
  std::vector<unsigned char> pending;  // blocks from pendingFirst on
  std::uint32_t pendingFirst = 0;

  int nextFree(std::uint32_t& next);
  int encode(const std::string& text, std::uint32_t next, std::vector<unsigned char>& out) const;
};

}  // namespace xbase
