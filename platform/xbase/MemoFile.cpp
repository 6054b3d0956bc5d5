#include "platform/xbase/MemoFile.h"

#include <cstring>
#include <vector>

#include "platform/xbase/Result.h"

namespace xbase {
namespace {

constexpr unsigned headerBytes = 512;

std::uint32_t be32(const unsigned char* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
void putBe32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

}  // namespace

bool MemoFile::open(const char* path) {
  if (!file.open(path)) return false;
  unsigned char h[8];
  if (file.read(0, h, sizeof h) != 8) {
    file.close();
    return false;
  }
  blockBytes = static_cast<unsigned>((h[6] << 8) | h[7]);
  // FoxPro writes 0 here for blocks of one byte; anything odd is damage.
  if (blockBytes == 0) blockBytes = 1;
  return true;
}

int MemoFile::read(std::uint32_t block, std::string& text) {
  text.clear();
  if (block == 0) return rSuccess;
  std::uint64_t at = static_cast<std::uint64_t>(block) * blockBytes;
  long long size = file.size();
  if (at < headerBytes || at + 8 > static_cast<std::uint64_t>(size)) return eDamaged;
  unsigned char h[8];
  if (file.read(at, h, 8) != 8) return eRead;
  std::uint32_t length = be32(h + 4);
  if (length > static_cast<std::uint64_t>(size) - at - 8) return eDamaged;
  text.resize(length);
  if (length && file.read(at + 8, text.data(), length) != static_cast<long long>(length)) return eRead;
  return rSuccess;
}

int MemoFile::append(const std::string& text, std::uint32_t& block) {
  unsigned char h[8];
  if (file.read(0, h, 8) != 8) return eRead;
  std::uint32_t next = be32(h);
  std::uint64_t end = static_cast<std::uint64_t>(file.size());
  std::uint64_t firstFree = (headerBytes + blockBytes - 1) / blockBytes;
  // A header pointing inside used space or past the end is not trusted.
  if (next < firstFree || static_cast<std::uint64_t>(next) * blockBytes < end) {
    next = static_cast<std::uint32_t>((end + blockBytes - 1) / blockBytes);
  }
  std::uint64_t length = 8 + text.size();
  std::uint64_t blocks = (length + blockBytes - 1) / blockBytes;
  if ((static_cast<std::uint64_t>(next) + blocks) * blockBytes > 0xFFFFFFFFull) return eWrite;
  std::vector<unsigned char> data(blocks * blockBytes, 0);
  putBe32(data.data(), 1);
  putBe32(data.data() + 4, static_cast<std::uint32_t>(text.size()));
  std::memcpy(data.data() + 8, text.data(), text.size());
  if (!file.write(static_cast<std::uint64_t>(next) * blockBytes, data.data(), data.size())) return eWrite;
  unsigned char newNext[4];
  putBe32(newNext, static_cast<std::uint32_t>(next + blocks));
  if (!file.write(0, newNext, 4)) return eWrite;
  block = next;
  return rSuccess;
}

int MemoFile::create(const char* path, bool doReplace, unsigned blockSize) {
  OsFile f;
  if (!f.create(path, doReplace)) return eOpen;
  unsigned char h[headerBytes] = {};
  putBe32(h, (headerBytes + blockSize - 1) / blockSize);
  h[6] = static_cast<unsigned char>(blockSize >> 8);
  h[7] = static_cast<unsigned char>(blockSize);
  return f.write(0, h, sizeof h) ? rSuccess : eWrite;
}

}  // namespace xbase
