#pragma once

#include <cstdint>
#include <string>

#include "platform/xbase/OsFile.h"

// The memo file (.FPT): a 512-byte header holding the next free block and
// the block size, then blocks each starting with the text's type and length.
namespace xbase {

class MemoFile {
 public:
  bool open(const char* path);
  bool isOpen() const { return file.isOpen(); }
  void close() { file.close(); }
  OsFile& osFile() { return file; }

  // 0 or eDamaged when the block lies outside the file.
  int read(std::uint32_t block, std::string& text);
  // Writes the text in new blocks at the end; `block` receives the first.
  int append(const std::string& text, std::uint32_t& block);

  static int create(const char* path, bool doReplace, unsigned blockSize = 64);
  unsigned blockSize() const { return blockBytes; }

 private:
  OsFile file;
  unsigned blockBytes = 64;
};

}  // namespace xbase
