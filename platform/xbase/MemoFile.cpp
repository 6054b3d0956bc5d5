/*
 * Reads and writes memo texts in a file divided into equal blocks, numbered from the start of the
 * file so that the header takes up the first ones. Reading checks a memo's place and length
 * against the file size before loading it. Appends either reach the file at once or collect in
 * memory until a flush, and both paths lay out their blocks through the same encoder as the
 * in-memory image. Reads and direct appends flush first, because buffered blocks already own
 * numbers the header does not yet count.
 */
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

// Bytes 6 and 7 hold the block size, high byte first: 0x00 0x40 gives 64. A file too short to hold
// these eight bytes is refused and closed again.
bool MemoFile::open(const char* path) {
  if (!file.open(path)) return false;
  unsigned char h[8];
  if (file.read(0, h, sizeof h) != 8) {
    file.close();
    return false;
  }
  // A block size of 0 is damage: the file stays open so that the table
  // does, and every memo read answers it.
  blockBytes = static_cast<unsigned>((h[6] << 8) | h[7]);
  return true;
}

int MemoFile::read(std::uint32_t block, std::string& text) {
  std::uint32_t type = 0;
  return read(block, type, text);
}

// Block 0 stands for no memo and gives an empty text with success.
int MemoFile::read(std::uint32_t block, std::uint32_t& type, std::string& text) {
  text.clear();
  type = textType;
  if (block == 0) return rSuccess;
  if (blockBytes == 0) return eDamaged;
  int rc = flushAppends();
  if (rc != rSuccess) return rc;
  // Widened before multiplying, since a large block number times the block size can exceed 32
  // bits.
  std::uint64_t at = static_cast<std::uint64_t>(block) * blockBytes;
  long long size = file.size();
  if (at < headerBytes || at + 8 > static_cast<std::uint64_t>(size)) return eDamaged;
  unsigned char h[8];
  if (file.read(at, h, 8) != 8) return eRead;
  type = be32(h);
  std::uint32_t length = be32(h + 4);
  // The check above ensured at + 8 <= size, so this subtraction cannot wrap. Testing before the
  // resize keeps a damaged length from asking for a huge buffer.
  if (length > static_cast<std::uint64_t>(size) - at - 8) return eDamaged;
  text.resize(length);
  if (length && file.read(at + 8, text.data(), length) != static_cast<long long>(length)) return eRead;
  return rSuccess;
}

// The first free block: the header's, unless it points inside used space
// or past the end, which is not trusted.
int MemoFile::nextFree(std::uint32_t& next) {
  unsigned char h[8];
  if (file.read(0, h, 8) != 8) return eRead;
  next = be32(h);
  std::uint64_t end = static_cast<std::uint64_t>(file.size());
  // With 64-byte blocks the first usable block is 575 / 64 = 8. In a file of 1000 bytes a header
  // saying 10 (offset 640) is replaced by 1063 / 64 = 16, the first block boundary after the end.
  std::uint64_t firstFree = (headerBytes + blockBytes - 1) / blockBytes;
  if (next < firstFree || static_cast<std::uint64_t>(next) * blockBytes < end) {
    next = static_cast<std::uint32_t>((end + blockBytes - 1) / blockBytes);
  }
  return rSuccess;
}

// The blocks of one text starting at block `next`, appended to `out`.
int MemoFile::encode(const std::string& text, std::uint32_t type, std::uint32_t next, unsigned blockBytes,
                     std::vector<unsigned char>& out) {
  // Eight bytes of type and length precede the text: 100 characters in 64-byte blocks need 108
  // bytes, so 2 blocks, the last 20 bytes staying zero.
  std::uint64_t length = 8 + text.size();
  std::uint64_t blocks = (length + blockBytes - 1) / blockBytes;
  // Refused before `out` is touched, so a failed call leaves earlier buffered memos intact.
  if ((static_cast<std::uint64_t>(next) + blocks) * blockBytes > 0xFFFFFFFFull) return eWrite;
  std::size_t at = out.size();
  out.resize(at + blocks * blockBytes, 0);
  putBe32(out.data() + at, type);
  putBe32(out.data() + at + 4, static_cast<std::uint32_t>(text.size()));
  std::memcpy(out.data() + at + 8, text.data(), text.size());
  return rSuccess;
}

int MemoFile::append(const std::string& text, std::uint32_t& block, std::uint32_t type) {
  if (blockBytes == 0) return eDamaged;
  int rc = flushAppends();
  std::uint32_t next = 0;
  if (rc == rSuccess) rc = nextFree(next);
  std::vector<unsigned char> data;
  if (rc == rSuccess) rc = encode(text, type, next, blockBytes, data);
  if (rc != rSuccess) return rc;
  if (!file.write(static_cast<std::uint64_t>(next) * blockBytes, data.data(), data.size())) return eWrite;
  unsigned char newNext[4];
  putBe32(newNext, static_cast<std::uint32_t>(next + data.size() / blockBytes));
  if (!file.write(0, newNext, 4)) return eWrite;
  // Set only after both writes succeeded; on failure the caller's number is unchanged.
  block = next;
  return rSuccess;
}

int MemoFile::appendBuffered(const std::string& text, std::uint32_t& block, std::uint32_t type) {
  if (blockBytes == 0) return eDamaged;
  if (pending.empty()) {
    int rc = nextFree(pendingFirst);
    if (rc != rSuccess) return rc;
  }
  // The buffer holds whole blocks, so the division is exact: 192 bytes pending from block 20 at 64
  // bytes each give block 23.
  std::uint32_t next = pendingFirst + static_cast<std::uint32_t>(pending.size() / blockBytes);
  int rc = encode(text, type, next, blockBytes, pending);
  if (rc != rSuccess) return rc;
  block = next;
  return rSuccess;
}

// The blocks go first and the header after them, so that a write cut off
// in between leaves a header that still counts only finished blocks.
int MemoFile::flushAppends() {
  if (pending.empty()) return rSuccess;
  std::uint64_t at = static_cast<std::uint64_t>(pendingFirst) * blockBytes;
  unsigned char newNext[4];
  putBe32(newNext, static_cast<std::uint32_t>(pendingFirst + pending.size() / blockBytes));
  bool ok = file.write(at, pending.data(), pending.size()) && file.write(0, newNext, 4);
  // Cleared even when a write failed, so numbers handed out for this batch must not be relied on
  // after an error.
  pending.clear();
  return ok ? rSuccess : eWrite;
}

int MemoFile::create(const char* path, bool doReplace, unsigned blockSize) {
  OsFile f;
  if (!f.create(path, doReplace)) return eOpen;
  Image image(blockSize);
  const std::vector<unsigned char>& h = image.bytes();
  return f.write(0, h.data(), h.size()) ? rSuccess : eWrite;
}

MemoFile::Image::Image(unsigned blockSize) : blockBytes(blockSize ? blockSize : 64) {
  // The header is rounded up to whole blocks, so that the first memo starts on a block boundary:
  // 512 bytes for a size of 64, 600 for a size of 100.
  data.assign(((headerBytes + blockBytes - 1) / blockBytes) * blockBytes, 0);
  data[6] = static_cast<unsigned char>(blockBytes >> 8);
  data[7] = static_cast<unsigned char>(blockBytes);
}

int MemoFile::Image::add(std::uint32_t type, const std::string& text, std::uint32_t& block) {
  std::uint32_t next = static_cast<std::uint32_t>(data.size() / blockBytes);
  int rc = encode(text, type, next, blockBytes, data);
  if (rc == rSuccess) block = next;
  return rc;
}

// The next free block is filled in here, so call this after the last add.
const std::vector<unsigned char>& MemoFile::Image::bytes() {
  putBe32(data.data(), static_cast<std::uint32_t>(data.size() / blockBytes));
  return data;
}

}  // namespace xbase
