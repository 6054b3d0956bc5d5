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

  // 0, or eDamaged when the block lies in the header or beyond the file,
  // its length runs past the end, or the header gives no block size.
  int read(std::uint32_t block, std::string& text);
  // The same with the block's type (0 binary, 1 text).
  int read(std::uint32_t block, std::uint32_t& type, std::string& text);
  // Writes the text in new blocks at the end; `block` receives the first.
  int append(const std::string& text, std::uint32_t& block, std::uint32_t type = textType);
  // The same, kept in memory until `flushAppends` writes the blocks and
  // then the header that counts them (for appends in a batch).
  int appendBuffered(const std::string& text, std::uint32_t& block, std::uint32_t type = textType);
  int flushAppends();
  std::size_t bufferedBytes() const { return pending.size(); }

  static int create(const char* path, bool doReplace, unsigned blockSize = 64);
  unsigned blockSize() const { return blockBytes; }

  // A whole memo file in memory, built block by block (for a compress that
  // writes the new file beside the old one).
  class Image {
   public:
    explicit Image(unsigned blockSize);
    // Adds one memo; `block` receives its first block.
    int add(std::uint32_t type, const std::string& text, std::uint32_t& block);
    const std::vector<unsigned char>& bytes();

   private:
    unsigned blockBytes;
    std::vector<unsigned char> data;
  };

  static constexpr std::uint32_t binaryType = 0;
  static constexpr std::uint32_t textType = 1;

 private:
  OsFile file;
  unsigned blockBytes = 64;
  std::vector<unsigned char> pending;  // blocks from pendingFirst on
  std::uint32_t pendingFirst = 0;

  int nextFree(std::uint32_t& next);
  static int encode(const std::string& text, std::uint32_t type, std::uint32_t next, unsigned blockBytes,
                    std::vector<unsigned char>& out);
};

}  // namespace xbase
