/*
 * Packs a set of file images into one journal file and parses it back. The layout is a 12-byte
 * head with the opening mark and image count, then a 12-byte header and the bytes of each image,
 * then a 20-byte tail. The writer chains one checksum through everything before the tail. The
 * reader loads the whole file and accepts it only when marks, body length, checksum and image
 * sizes agree, so both directions must change together.
 */
#include "platform/xbase/ReplaceJournal.h"

#include <cstring>

#include "platform/xbase/OsFile.h"
#include "platform/xbase/Result.h"

namespace xbase {
namespace {

const unsigned char openingMark[8] = {'K', 'V', 'O', 'N', 'E', 'W', '0', '1'};
const unsigned char closingMark[8] = {'K', 'V', 'O', 'E', 'N', 'D', '0', '1'};
constexpr std::size_t imageHeader = 12;  // kind, three bytes of padding, length
constexpr std::size_t closing = 8 + 8 + 4;  // mark, length of what comes before, checksum

// Low byte first whatever the host's order: 0x0102 is stored as 02 01 and six zeros.
void put64(unsigned char* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint64_t get64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint32_t get32(const unsigned char* p) {
  // The top byte is widened to unsigned first, as 0x80 or more shifted by 24 would not fit a
  // signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// FNV-1a over the bytes, continued from `hash`.
std::uint32_t checksum(const unsigned char* p, std::size_t n, std::uint32_t hash = 2166136261u) {
  for (std::size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 16777619u;
  return hash;
}

}  // namespace

std::string ReplaceJournal::pathFor(const std::string& basePath) { return basePath + ".NEW"; }

int ReplaceJournal::write(const std::string& path, const std::vector<Image>& images) {
  OsFile f;
  // An older journal here is emptied; after a later error the partial file stays for the caller to
  // remove.
  if (!f.create(path.c_str(), true)) return eOpen;
  unsigned char head[12];
  std::memcpy(head, openingMark, 8);
  put32(head + 8, static_cast<std::uint32_t>(images.size()));
  std::uint64_t at = 0;
  if (!f.write(at, head, sizeof head)) return eWrite;
  std::uint32_t hash = checksum(head, sizeof head);
  at += sizeof head;
  for (const Image& image : images) {
    unsigned char h[imageHeader] = {image.kind, 0, 0, 0};
    put64(h + 4, image.pBytes->size());
    if (!f.write(at, h, sizeof h) || !f.write(at + sizeof h, image.pBytes->data(), image.pBytes->size()))
      return eWrite;
    // The header's hash seeds that of the bytes, matching the single pass read() makes.
    hash = checksum(image.pBytes->data(), image.pBytes->size(), checksum(h, sizeof h, hash));
    at += sizeof h + image.pBytes->size();
  }
  if (!f.flush()) return eWrite;
  unsigned char tail[closing];
  std::memcpy(tail, closingMark, 8);
  // One image of 100 bytes gives 12 + 12 + 100 = 124 here, in a file of 144.
  put64(tail + 8, at);
  put32(tail + 16, hash);
  if (!f.write(at, tail, sizeof tail) || !f.flush()) return eWrite;
  return rSuccess;
}

int ReplaceJournal::read(const std::string& path, std::vector<Image>& images) {
  images.clear();
  OsFile f;
  if (!f.openReadOnly(path.c_str())) return eOpen;
  long long size = f.size();
  // Also catches a size of -1, and keeps the subtraction of the tail from wrapping.
  if (size < static_cast<long long>(12 + closing)) return eDamaged;
  std::vector<unsigned char> all(static_cast<std::size_t>(size));
  if (f.read(0, all.data(), all.size()) != size) return eRead;
  const unsigned char* tail = all.data() + all.size() - closing;
  std::uint64_t body = all.size() - closing;
  if (std::memcmp(all.data(), openingMark, 8) != 0 || std::memcmp(tail, closingMark, 8) != 0 ||
      get64(tail + 8) != body || get32(tail + 16) != checksum(all.data(), body))
    return eDamaged;
  std::uint32_t count = get32(all.data() + 8);
  std::uint64_t at = 12;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (body - at < imageHeader) return eDamaged;
    const unsigned char* h = all.data() + at;
    std::uint64_t length = get64(h + 4);
    // Comparing with what is left, rather than adding length to the position, cannot overflow on a
    // huge length.
    if (h[0] > indexImage || body - at - imageHeader < length) return eDamaged;
    Image image {static_cast<Kind>(h[0]), nullptr, {}};
    image.bytes.assign(h + imageHeader, h + imageHeader + length);
    images.push_back(std::move(image));
    at += imageHeader + length;
  }
  // Bytes beyond the counted images are damage too; images may then already be filled.
  return at == body ? rSuccess : eDamaged;
}

}  // namespace xbase
