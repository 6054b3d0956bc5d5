/*
 * Keeps several B-trees in one file: a directory tree names the tags, and each tag's header points
 * at the root of its own tree. Searches go through descend and settle, which take nodes from a
 * cache that readNode fills. insert and remove alter cached nodes and only note them; writeDirty
 * encodes and writes them, at once for a lone operation or at endChange for a change opened by
 * beginChange. refresh drops the cache when the file's change counter has moved. buildImage lays
 * out a whole file from sorted entries for rebuild and createEmpty.
 */
#include "platform/xbase/IndexFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/xbase/Result.h"

namespace xbase {
namespace {

constexpr std::uint32_t noNode = 0xFFFFFFFFu;
constexpr int leafArea = nodeSize - 24;
constexpr int headerSize = 1024;
constexpr int maxKeyLength = 240;
constexpr std::size_t cacheLimit = 100000;
// Stands at byte 16 of the file while a change is under way. A writer that stops half way leaves
// it there, and refresh then reports that the index needs repair.
const unsigned char writingMark[4] = {'K', 'V', 'O', 'W'};

std::uint32_t le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Interior nodes hold record numbers and child offsets high byte first, while headers, node heads
// and leaf entries are low byte first.
std::uint32_t be32(const unsigned char* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
void putLe32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void putLe16(unsigned char* p, unsigned v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void putBe32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

int bitsFor(std::uint64_t v) {
  int bits = 1;
  while (bits < 64 && (v >> bits) != 0) ++bits;
  return bits;
}

struct LeafLayout {
  int recordBits, dupBits, trailBits, bytes;
};

// Spreads the three numbers of a leaf entry over whole bytes and gives the bits left over to the
// record number. A key length of 10 and a largest record of 1000 need 4 + 4 + 10 = 18 bits, so 3
// bytes with 16 bits for the record; nothing widens until a record passes 65535.
LeafLayout layoutFor(int keyLength, std::uint32_t maxRecord) {
  LeafLayout l;
  l.dupBits = l.trailBits = bitsFor(static_cast<std::uint64_t>(keyLength));
  int need = bitsFor(maxRecord) + l.dupBits + l.trailBits;
  l.bytes = (need + 7) / 8;
  l.recordBits = l.bytes * 8 - l.dupBits - l.trailBits;
  return l;
}

int trailCount(const unsigned char* key, int keyLength, unsigned char trail) {
  int n = 0;
  while (n < keyLength && key[keyLength - 1 - n] == trail) ++n;
  return n;
}

// Compares eight bytes at a time: leaves of long keys share long prefixes.
int dupCount(const unsigned char* a, const unsigned char* b, int keyLength) {
  int n = 0;
  for (; n + 8 <= keyLength; n += 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) break;
  }
  while (n < keyLength && a[n] == b[n]) ++n;
  return n;
}

// Bytes a leaf entry takes for its key, given the key before it.
int storedLength(const unsigned char* key, const unsigned char* previous, int keyLength, unsigned char trail) {
  int t = trailCount(key, keyLength, trail);
  int d = previous ? dupCount(key, previous, keyLength) : 0;
  // The shared start and the trailing run may overlap: AB padded to 10 bytes after the same key
  // shares 10 and trails 8, so the shared part is cut to 2 and nothing is stored.
  if (d + t > keyLength) d = keyLength - t;
  return keyLength - d - t;
}

// Bytes leaf entry `i` takes for its key after entry `previous` (-1: none).
int entryBytes(const IndexNode& node, int i, int previous, unsigned char trail) {
  return storedLength(node.key(i), previous >= 0 ? node.key(previous) : nullptr, node.keyLength, trail);
}

// What entries i and i + 1 of a leaf take (entry i after i - 1).
int pairBytes(const IndexNode& node, int i, unsigned char trail) {
  int bytes = i < node.count ? entryBytes(node, i, i - 1, trail) : 0;
  return bytes + (i + 1 < node.count ? entryBytes(node, i + 1, i, trail) : 0);
}

void putNodeHead(const IndexNode& node, unsigned char* p) {
  putLe16(p, node.attributes);
  putLe16(p + 2, static_cast<unsigned>(node.count));
  putLe32(p + 4, node.left);
  putLe32(p + 8, node.right);
}

}  // namespace

// Slots are numbered by block. Growing them by a quarter more than needed (place 100 makes 126)
// moves only the owning pointers, so pointers to nodes stay good. A node already in the slot is
// destroyed, and the count does not change then.
IndexNode* NodeCache::put(std::uint32_t offset, std::unique_ptr<IndexNode> node) {
  std::size_t at = offset / nodeSize;
  if (at >= slots.size()) slots.resize(at + 1 + at / 4);
  if (!slots[at]) ++count;
  slots[at] = std::move(node);
  return slots[at].get();
}

void NodeCache::erase(std::uint32_t offset) {
  std::size_t at = offset / nodeSize;
  if (at >= slots.size() || !slots[at]) return;
  slots[at].reset();
  --count;
}

std::unique_ptr<IndexNode> NodeCache::take(std::uint32_t offset) {
  std::size_t at = offset / nodeSize;
  if (at >= slots.size() || !slots[at]) return nullptr;
  --count;
  return std::move(slots[at]);
}

void NodeCache::clear() {
  slots.clear();
  count = 0;
}

// Tells where an entry lies against the wanted place: -1 before it, 1 after it, 0 exactly on it.
// With isAfter, entries that match the first `length` bytes count as before, so a search ends past
// the last match. Without it a partial or empty key counts them as after, so the search ends on
// the first one; only a full key goes on to compare record numbers.
int compareEntry(const unsigned char* pKey, std::uint32_t record, const std::string& key, std::size_t length,
                 std::uint32_t wanted, bool isAfter) {
  int c = length ? std::memcmp(pKey, key.data(), length) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (isAfter) return -1;
  if (length < key.size() || length == 0) return 1;
  if (record < wanted) return -1;
  return record > wanted ? 1 : 0;
}

// False means that the filter rejects the record, so it has no entry in this tag and `out` is left
// as it was.
bool Tag::keyOf(const unsigned char* pRecord, std::string& out) const {
  if (forExpression.isCompiled() && !forExpression.evaluate(pRecord).isTrue) return false;
  keyOfValue(key.evaluate(pRecord), keyLength, out);
  return true;
}

// Numbers and dates become a key of full length, a date text shorter than eight characters
// counting as 0. Other text is cut to the key length but not padded, so a short text stays a
// prefix for locate to match.
void Tag::seekKey(const char* pText, std::string& out) const {
  if (keyType == ValueType::Numeric || keyType == ValueType::Date) {
    double number = 0;
    if (keyType == ValueType::Numeric) {
      number = std::strtod(pText, nullptr);
    } else if (std::strlen(pText) >= 8) {
      number = static_cast<double>(julianOfText(pText));
    }
    keyOfNumber(number, out);
    out.resize(static_cast<std::size_t>(keyLength), '\0');
    return;
  }
  out.assign(pText, std::min(std::strlen(pText), static_cast<std::size_t>(keyLength)));
}

bool IndexFile::open(const char* path) {
  if (!file.open(path)) return false;
  fileSize = file.size();
  bool needsRepair = false;
  knownCounter = noNode;
  return refresh(needsRepair) == rSuccess;
}

void IndexFile::close() {
  file.close();
  forget();
  tagList.clear();
}

// Reads the head of the file to learn whether another writer has been at it. While the counter is
// the known one and tags are loaded, the cached nodes still hold; otherwise they are dropped and
// the tag headers are read again. A mark left in the file is only reported through needsRepair and
// does not fail the call.
int IndexFile::refresh(bool& needsRepair) {
  unsigned char h[20];
  if (file.read(0, h, sizeof h) != static_cast<long long>(sizeof h)) return eDamaged;
  needsRepair = std::memcmp(h + 16, writingMark, 4) == 0;
  std::uint32_t counter = le32(h + 8);
  if (cache.size() >= cacheLimit) forget();
  if (counter == knownCounter && !tagList.empty()) return rSuccess;
  std::memcpy(headerMiddle, h + 12, 4);
  forget();
  fileSize = file.size();
  int rc = loadTags();
  if (rc != rSuccess) return rc;
  // Set only after the tags have loaded, so a load that failed is tried again by the next refresh.
  knownCounter = counter;
  return rSuccess;
}

// Walks the directory, a tree with 10-byte keys whose record numbers are the offsets of tag
// headers, then reads each header. Tags already in the list keep their objects and get only a new
// header, root, length and flags, so pointers to them stay good across a reload.
int IndexFile::loadTags() {
  unsigned char h[headerSize];
  if (file.read(0, h, headerSize) != headerSize) return eDamaged;
  if (le16(h + 12) != 10) return eDamaged;
  Tag directory;
  directory.keyLength = 10;
  directory.root = le32(h);
  IndexCursor cursor;
  std::vector<std::pair<std::string, std::uint32_t>> found;
  int rc = first(directory, cursor);
  std::size_t guard = 0;
  while (rc == rSuccess) {
    if (++guard > 4096) return eDamaged;
    std::string name = cursor.key;
    name.erase(name.find_last_not_of(' ') + 1);
    std::size_t nul = name.find('\0');
    if (nul != std::string::npos) name.resize(nul);
    found.emplace_back(name, cursor.record);
    rc = next(directory, cursor);
  }
  if (rc != rEof) return rc;
  // The directory comes sorted by name; header offsets restore the order in which buildImage laid
  // the tags out.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  bool isInitial = tagList.empty();
  for (const auto& [name, offset] : found) {
    if (offset % nodeSize != 0 || static_cast<long long>(offset) + headerSize > fileSize) return eDamaged;
    unsigned char t[headerSize];
    if (file.read(offset, t, headerSize) != headerSize) return eDamaged;
    int keyLength = le16(t + 12);
    int keyPool = le16(t + 510);
    int forPool = le16(t + 506);
    if (keyLength < 1 || keyLength > maxKeyLength || keyPool > 512 || forPool > 512) return eDamaged;
    Tag* pTag = nullptr;
    for (auto& existing : tagList) {
      if (existing->name == name) pTag = existing.get();
    }
    if (!pTag) {
      if (!isInitial) continue;
      tagList.push_back(std::make_unique<Tag>());
      pTag = tagList.back().get();
      pTag->name = name;
      const char* pool = reinterpret_cast<const char*>(t + 512);
      pTag->expression.assign(pool, strnlen(pool, 512));
      // The filter text follows the NUL of the expression: after KEY, which fills bytes 0 to 2, it
      // begins at byte 4 of the pool. Flag 8 in byte 14 tells that there is one.
      std::size_t after = pTag->expression.size() + 1;
      if ((t[14] & 8) && after < 512) pTag->filter.assign(pool + after, strnlen(pool + after, 512 - after));
    }
    pTag->header = offset;
    pTag->root = le32(t);
    pTag->keyLength = keyLength;
    pTag->isUnique = (t[14] & 1) != 0;
    pTag->isDescending = le16(t + 502) != 0;
  }
  return rSuccess;
}

// Unpacks a block into plain arrays of full keys, records and children, checking counts and
// lengths against the block before it copies from it. In a leaf the entry numbers grow from byte
// 24 upwards and the key bytes from the end of the block downwards; the two must not meet.
int IndexFile::decode(const unsigned char* p, int keyLength, unsigned char trail, IndexNode& node) {
  node.attributes = le16(p);
  node.count = le16(p + 2);
  node.left = le32(p + 4);
  node.right = le32(p + 8);
  node.keyLength = keyLength;
  if (node.attributes > 7) return eDamaged;
  std::size_t n = static_cast<std::size_t>(node.count);
  node.keys.assign(n * static_cast<std::size_t>(keyLength), 0);
  node.records.assign(n, 0);
  node.children.clear();
  if (!node.isLeaf()) {
    if (node.count * (keyLength + 8) > nodeSize - 12) return eDamaged;
    node.children.assign(n, 0);
    const unsigned char* e = p + 12;
    for (std::size_t i = 0; i < n; ++i, e += keyLength + 8) {
      std::memcpy(node.keys.data() + i * static_cast<std::size_t>(keyLength), e, static_cast<std::size_t>(keyLength));
      node.records[i] = be32(e + keyLength);
      node.children[i] = be32(e + keyLength + 4);
    }
    return rSuccess;
  }
  int recordBits = p[20], dupBits = p[21], trailBits = p[22], bytes = p[23];
  // These bounds keep an entry within the 64-bit `v` and a record number within 32 bits, and keep
  // the entry numbers inside the block.
  if (bytes < 1 || bytes > 8 || recordBits + dupBits + trailBits > bytes * 8 || dupBits > 16 || trailBits > 16 ||
      recordBits > 32 || node.count * bytes > leafArea)
    return eDamaged;
  const unsigned char* info = p + 24;
  int dataEnd = nodeSize;
  int infoEnd = 24 + node.count * bytes;
  unsigned char* previous = nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t v = 0;
    // The bytes are low byte first. With 16 record, 4 shared and 4 trailing bits, 05 00 32 gives v
    // = 0x320005: record 5, 2 bytes shared with the key before, 3 trailing; a 10-byte key then
    // stores 5 bytes.
    for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | info[i * static_cast<std::size_t>(bytes) + static_cast<std::size_t>(b)];
    std::uint32_t record = static_cast<std::uint32_t>(v & ((1ull << recordBits) - 1));
    int dup = static_cast<int>((v >> recordBits) & ((1ull << dupBits) - 1));
    int tr = static_cast<int>((v >> (recordBits + dupBits)) & ((1ull << trailBits) - 1));
    if (dup + tr > keyLength || (i == 0 && dup != 0)) return eDamaged;
    int stored = keyLength - dup - tr;
    dataEnd -= stored;
    if (dataEnd < infoEnd) return eDamaged;
    unsigned char* k = node.keys.data() + i * static_cast<std::size_t>(keyLength);
    if (dup) std::memcpy(k, previous, static_cast<std::size_t>(dup));
    std::memcpy(k + dup, p + dataEnd, static_cast<std::size_t>(stored));
    std::memset(k + dup + stored, trail, static_cast<std::size_t>(tr));
    node.records[i] = record;
    previous = k;
  }
  return rSuccess;
}

// Without `p` only measures: true when the node fits in one block.
bool IndexFile::encode(const IndexNode& node, const Tag& tag, unsigned char* p) {
  int keyLength = tag.keyLength;
  if (!node.isLeaf()) {
    if (node.count * (keyLength + 8) > nodeSize - 12) return false;
    if (!p) return true;
    std::memset(p, 0, nodeSize);
    putNodeHead(node, p);
    unsigned char* e = p + 12;
    for (int i = 0; i < node.count; ++i, e += keyLength + 8) {
      std::memcpy(e, node.key(i), static_cast<std::size_t>(keyLength));
      putBe32(e + keyLength, node.records[static_cast<std::size_t>(i)]);
      putBe32(e + keyLength + 4, node.children[static_cast<std::size_t>(i)]);
    }
    return true;
  }
  std::uint32_t maxRecord = node.storedBytes >= 0 ? node.maxRecord : 0;
  if (node.storedBytes < 0) {
    for (std::uint32_t r : node.records) maxRecord = std::max(maxRecord, r);
  }
  LeafLayout l = layoutFor(keyLength, maxRecord);
  int used = node.count * l.bytes;
  if (used > leafArea) return false;
  if (p) std::memset(p, 0, nodeSize);
  int dataEnd = nodeSize;
  for (int i = 0; i < node.count; ++i) {
    const unsigned char* k = node.key(i);
    int tr = trailCount(k, keyLength, tag.trailByte);
    int dup = i ? dupCount(k, node.key(i - 1), keyLength) : 0;
    if (dup + tr > keyLength) dup = keyLength - tr;
    int stored = keyLength - dup - tr;
    used += stored;
    if (used > leafArea) return false;
    if (!p) continue;
    dataEnd -= stored;
    std::memcpy(p + dataEnd, k + dup, static_cast<std::size_t>(stored));
    std::uint64_t v = node.records[static_cast<std::size_t>(i)] |
                      (static_cast<std::uint64_t>(dup) << l.recordBits) |
                      (static_cast<std::uint64_t>(tr) << (l.recordBits + l.dupBits));
    unsigned char* info = p + 24 + i * l.bytes;
    for (int b = 0; b < l.bytes; ++b) info[b] = static_cast<unsigned char>(v >> (8 * b));
  }
  if (!p) return true;
  putNodeHead(node, p);
  putLe16(p + 12, static_cast<unsigned>(leafArea - used));
  putLe32(p + 14, static_cast<std::uint32_t>((1ull << l.recordBits) - 1));
  p[18] = static_cast<unsigned char>((1u << l.dupBits) - 1);
  p[19] = static_cast<unsigned char>((1u << l.trailBits) - 1);
  p[20] = static_cast<unsigned char>(l.recordBits);
  p[21] = static_cast<unsigned char>(l.dupBits);
  p[22] = static_cast<unsigned char>(l.trailBits);
  p[23] = static_cast<unsigned char>(l.bytes);
  return true;
}

// The key bytes of a leaf are counted once, when storedBytes is negative; insert and remove then
// adjust the sum, so a change to a leaf need not go over all its entries. Interior nodes have
// entries of fixed size and are left to encode.
bool IndexFile::fits(IndexNode& node, const Tag& tag) {
  if (!node.isLeaf() || node.keyLength != tag.keyLength) return encode(node, tag, nullptr);
  if (node.storedBytes < 0) {
    node.storedBytes = 0;
    node.maxRecord = 0;
    for (int i = 0; i < node.count; ++i) {
      node.storedBytes += entryBytes(node, i, i - 1, tag.trailByte);
      node.maxRecord = std::max(node.maxRecord, node.records[static_cast<std::size_t>(i)]);
    }
  }
  // A largest record that has since gone only asks for room to spare.
  LeafLayout l = layoutFor(tag.keyLength, node.maxRecord);
  // With 512-byte nodes leafArea is 488: 20 entries of 3 bytes with 400 key bytes take 460 and
  // fit, 30 such entries take 490 and do not.
  return node.count * l.bytes + node.storedBytes <= leafArea;
}

// The cache owns the node, so the pointer holds only until the node is erased, replaced or
// forgotten. A node cached under another key length is read anew, since its keys were cut
// differently.
int IndexFile::readNode(std::uint32_t offset, const Tag& tag, IndexNode*& pNode) {
  int keyLength = tag.keyLength;
  IndexNode* pCached = cache.find(offset);
  if (pCached && pCached->keyLength == keyLength) {
    pNode = pCached;
    return rSuccess;
  }
  if (offset % nodeSize != 0 || offset < headerSize) return eDamaged;
  if (static_cast<long long>(offset) + nodeSize > fileSize) fileSize = file.size();
  if (static_cast<long long>(offset) + nodeSize > fileSize) return eDamaged;
  unsigned char buffer[nodeSize];
  if (file.read(offset, buffer, nodeSize) != nodeSize) return eRead;
  auto node = std::make_unique<IndexNode>();
  node->offset = offset;
  int rc = decode(buffer, keyLength, tag.trailByte, *node);
  if (rc != rSuccess) return rc;
  pNode = cache.put(offset, std::move(node));
  return rSuccess;
}

// A node is only noted: it is encoded and written once, when the change
// ends (or, outside a change, when the operation ends), however often the
// change touched it.
int IndexFile::writeNode(IndexNode& node, const Tag& tag) {
  // Noting by offset makes repeated notes of one node collapse into one. The trail byte is kept
  // because writeDirty has no tag at hand to encode with.
  dirty[node.offset] = tag.trailByte;
  return rSuccess;
}

namespace {
// New blocks first (nothing on disk points at them yet), then interior
// nodes, then leaves: every prefix of the writes is a whole tree.
int writeRank(const IndexNode& node) { return node.isNew ? 0 : node.isLeaf() ? 2 : 1; }
}  // namespace

// Writes the noted nodes in that order, neighbouring blocks of one rank in
// one write, then the tags' new root pointers. A write that fails leaves the
// mark of the change on the file, so the index is rebuilt; this handle
// forgets what it holds and reads it again.
int IndexFile::writeDirty() {
  if (dirty.empty() && roots.empty()) return rSuccess;
  // The counter moves before the nodes and again after them, so that a
  // program whose read of the file overlapped these writes sees it move.
  if (isMarked && writeCounter(true) != rSuccess) {
    forget();
    knownCounter = noNode;
    return eWrite;
  }
  std::vector<std::pair<IndexNode*, unsigned char>> nodes;
  nodes.reserve(dirty.size());
  for (const auto& [offset, trail] : dirty) {
    if (IndexNode* pNode = cache.find(offset)) nodes.emplace_back(pNode, trail);
  }
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const auto& a, const auto& b) { return writeRank(*a.first) < writeRank(*b.first); });
  std::vector<unsigned char> run;
  std::uint32_t runStart = 0;
  int runRank = -1;
  int rc = rSuccess;
  // Once rc holds a failure nothing more goes to the file, so a later rank is never written after
  // an earlier one was lost.
  auto put = [&]() {
    if (rc == rSuccess && !run.empty() && !file.write(runStart, run.data(), run.size())) rc = eWrite;
    run.clear();
  };
  for (auto& [pNode, trail] : nodes) {
    int rank = writeRank(*pNode);
    // A run goes on only while the next node adjoins it and has the same rank; joining ranks would
    // break the order of the writes.
    if (!run.empty() && (runStart + run.size() != pNode->offset || rank != runRank)) put();
    if (run.empty()) {
      runStart = pNode->offset;
      runRank = rank;
    }
    Tag shape;
    shape.keyLength = pNode->keyLength;
    shape.trailByte = trail;
    run.resize(run.size() + nodeSize);
    if (!encode(*pNode, shape, run.data() + run.size() - nodeSize)) rc = eDamaged;
  }
  put();
  // From here on the block is in the file and may be pointed at, so a later split has to move the
  // node again.
  for (auto& [pNode, trail] : nodes) pNode->isNew = false;
  // The root pointer opens a tag's header, and it changes only after the nodes it leads to are
  // written.
  for (const auto& [header, root] : roots) {
    unsigned char p[4];
    putLe32(p, root);
    if (rc == rSuccess && !file.write(header, p, 4)) rc = eWrite;
  }
  dirty.clear();
  roots.clear();
  if (rc == rSuccess) {
    const auto now = std::chrono::steady_clock::now();
    for (std::uint32_t block : leftBlocks) freeBlocks.emplace_back(block, now);
  }
  leftBlocks.clear();
  if (rc != rSuccess) {
    forget();
    knownCounter = noNode;
  }
  return rc;
}

// A block left by a node that moved or emptied is taken again once the
// tree on disk has not pointed at it for a while: a program that was
// reading the old tree has long finished by then. Another process's
// change forgets them (a rebuild may have used them).
int IndexFile::allocate(std::uint32_t& offset) {
  if (!freeBlocks.empty() && std::chrono::steady_clock::now() - freeBlocks.front().second >= reuseAfter) {
    offset = freeBlocks.front().first;
    freeBlocks.pop_front();
    return rSuccess;
  }
  // Takes a block at the end, rounded up to a whole one: with 512-byte nodes a size of 5000 gives
  // offset 5120. fileSize moves on at once, so the next call gets another block although nothing
  // is written yet.
  long long end = ((fileSize + nodeSize - 1) / nodeSize) * nodeSize;
  if (end > 0x7FFFFE00ll) return eWrite;
  offset = static_cast<std::uint32_t>(end);
  fileSize = end + nodeSize;
  return rSuccess;
}

void IndexFile::noteRoot(const Tag& tag) { roots[tag.header] = tag.root; }

// Moves the change counter on, with the mark set or cleared.
int IndexFile::writeCounter(bool isChanging) {
  unsigned char h[12];
  putLe32(h, knownCounter + 1);
  // The four bytes between counter and mark are put back as refresh read them, so that both change
  // in a single write of 12 bytes.
  std::memcpy(h + 4, headerMiddle, 4);
  if (isChanging) std::memcpy(h + 8, writingMark, 4);
  else std::memset(h + 8, 0, 4);
  if (!file.write(8, h, sizeof h)) return eWrite;
  ++knownCounter;
  return rSuccess;
}

// While isMarked is true, insert and remove leave their nodes noted, and endChange or trimCache
// has them written together. From a counter of 7, beginChange writes 8, writeDirty 9 if there is
// anything to write, and endChange 10, so a reader sees each step.
int IndexFile::beginChange() {
  fileSize = file.size();
  int rc = writeCounter(true);
  if (rc == rSuccess) isMarked = true;
  return rc;
}

// The mark is cleared last, once the nodes and roots are written. On failure it stays in the file,
// and isMarked stays true until abandonChange or rebuild resets it.
int IndexFile::endChange() {
  int rc = writeDirty();
  if (rc == rSuccess) rc = writeCounter(false);
  if (rc == rSuccess) isMarked = false;
  return rc;
}

// The notes are written before forget, which would drop them. After a trim, pointers to nodes
// taken earlier no longer hold.
int IndexFile::trimCache() {
  if (cache.size() < cacheLimit) return rSuccess;
  int rc = writeDirty();
  forget();
  return rc;
}

// Drops changes not yet written but leaves the mark in the file, so the next refresh reports the
// need for repair and loads the tags anew.
void IndexFile::abandonChange() {
  forget();
  knownCounter = noNode;
  isMarked = false;
}

// Goes from the root to the leaf where the wanted entry is or belongs, and gives the first
// position not before it, which may be one past the leaf's end. A separator is at least the
// greatest entry of its child, so the first one not before the wanted entry names the child: with
// separators D, M and T, F goes to the second. pPath collects the interior nodes and the child
// taken in each, root first.
int IndexFile::descend(Tag& tag, const std::string& key, std::size_t length, std::uint32_t record, bool isAfter,
                       std::vector<std::pair<IndexNode*, int>>* pPath, IndexNode*& pLeaf, int& index) {
  std::uint32_t offset = tag.root;
  for (int depth = 0; depth < 32; ++depth) {
    IndexNode* pNode = nullptr;
    int rc = readNode(offset, tag, pNode);
    if (rc != rSuccess) return rc;
    int lo = 0, hi = pNode->count;
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (compareEntry(pNode->key(mid), pNode->records[static_cast<std::size_t>(mid)], key, length, record, isAfter) < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (pNode->isLeaf()) {
      pLeaf = pNode;
      index = lo;
      return rSuccess;
    }
    if (pNode->count == 0) return eDamaged;
    // Beyond the last separator the last child is taken; insert then raises the separators to the
    // new entry.
    if (lo == pNode->count) lo = pNode->count - 1;
    if (pPath) pPath->emplace_back(pNode, lo);
    offset = pNode->children[static_cast<std::size_t>(lo)];
  }
  return eDamaged;
}

// Moves from entry `index` of a leaf, which may lie beyond either end, to
// the nearest entry in the direction of the walk. Entries rise strictly
// along the chain of leaves, so an entry reached across leaves that does
// not lie beyond the one left is damage (a chain that loops back).
int IndexFile::settle(Tag& tag, IndexNode* pLeaf, int index, IndexCursor& cursor, bool isForward) {
  // Only empty leaves keep this loop going; more of them than the file has blocks means a chain
  // that loops.
  std::size_t guard = static_cast<std::size_t>(fileSize / nodeSize) + 2;
  std::string boundaryKey;
  std::uint32_t boundaryRecord = 0;
  bool hasBoundary = false;
  while (index < 0 || index >= pLeaf->count) {
    if (guard-- == 0) return eDamaged;
    std::uint32_t sibling = isForward ? pLeaf->right : pLeaf->left;
    if (sibling == noNode || sibling == 0) {
      // The cursor keeps its old key and record; the index of -1 makes placedLeaf reject it, so
      // next or previous search for that key again.
      cursor.index = -1;
      return isForward ? rEof : rBof;
    }
    if (pLeaf->count > 0) {
      int edge = isForward ? pLeaf->count - 1 : 0;
      boundaryKey.assign(reinterpret_cast<const char*>(pLeaf->key(edge)), static_cast<std::size_t>(tag.keyLength));
      boundaryRecord = pLeaf->records[static_cast<std::size_t>(edge)];
      hasBoundary = true;
    }
    int rc = readNode(sibling, tag, pLeaf);
    if (rc != rSuccess) return rc;
    if (!pLeaf->isLeaf()) return eDamaged;
    index = isForward ? 0 : pLeaf->count - 1;
  }
  if (hasBoundary) {
    int order = compareEntry(pLeaf->key(index), pLeaf->records[static_cast<std::size_t>(index)], boundaryKey,
                             boundaryKey.size(), boundaryRecord, false);
    if (isForward ? order <= 0 : order >= 0) return eDamaged;
  }
  // The cursor holds both a quick way back (leaf pointer, generation, index) and a copy of the
  // entry, so relocate can find the place when the leaf has changed.
  cursor.leaf = pLeaf->offset;
  cursor.pLeaf = pLeaf;
  cursor.generation = generation;
  cursor.index = index;
  cursor.key.assign(reinterpret_cast<const char*>(pLeaf->key(index)), static_cast<std::size_t>(tag.keyLength));
  cursor.record = pLeaf->records[static_cast<std::size_t>(index)];
  return rSuccess;
}

// With a length of 0 and isAfter false each entry counts as after the wanted place, so the descent
// leads to the very first one.
int IndexFile::first(Tag& tag, IndexCursor& cursor) {
  return locate(tag, std::string(), 0, 0, false, cursor);
}

int IndexFile::last(Tag& tag, IndexCursor& cursor) {
  std::uint32_t offset = tag.root;
  for (int depth = 0; depth < 32; ++depth) {
    IndexNode* pNode = nullptr;
    int rc = readNode(offset, tag, pNode);
    if (rc != rSuccess) return rc;
    if (pNode->isLeaf()) {
      rc = settle(tag, pNode, pNode->count - 1, cursor, false);
      return rc == rBof ? rEof : rc;
    }
    if (pNode->count == 0) return eDamaged;
    offset = pNode->children.back();
  }
  return eDamaged;
}

int IndexFile::locate(Tag& tag, const std::string& key, std::size_t length, std::uint32_t record, bool isAfter,
                      IndexCursor& cursor) {
  IndexNode* pLeaf = nullptr;
  int index = 0;
  int rc = descend(tag, key, length, record, isAfter, nullptr, pLeaf, index);
  if (rc != rSuccess) return rc;
  return settle(tag, pLeaf, index, cursor, true);
}

// Searches the tree anew for the cursor's entry. If it is gone, the cursor ends on the next
// greater entry, if there is one, and isExact is false.
int IndexFile::relocate(Tag& tag, IndexCursor& cursor, bool& isExact) {
  std::string key = cursor.key;
  std::uint32_t record = cursor.record;
  int rc = locate(tag, key, key.size(), record, false, cursor);
  isExact = rc == rSuccess && cursor.key == key && cursor.record == record;
  return rc;
}

void IndexFile::forget() {
  dirty.clear();
  roots.clear();
  leftBlocks.clear();
  freeBlocks.clear();
  cache.clear();
  ++generation;
}

// The raw pointer counts only within its generation, which forget, a moved node and an erased node
// each end; otherwise the leaf is looked up by its offset.
IndexNode* IndexFile::cursorLeaf(const IndexCursor& cursor) {
  if (cursor.pLeaf && cursor.generation == generation) return const_cast<IndexNode*>(cursor.pLeaf);
  return cache.find(cursor.leaf);
}

// The cursor's leaf when the cursor still stands on its entry there.
IndexNode* IndexFile::placedLeaf(const IndexCursor& cursor) {
  IndexNode* pLeaf = cursorLeaf(cursor);
  bool isPlace = pLeaf && pLeaf->isLeaf() && cursor.index >= 0 && cursor.index < pLeaf->count &&
                 pLeaf->records[static_cast<std::size_t>(cursor.index)] == cursor.record &&
                 std::memcmp(pLeaf->key(cursor.index), cursor.key.data(), cursor.key.size()) == 0;
  return isPlace ? pLeaf : nullptr;
}

int IndexFile::next(Tag& tag, IndexCursor& cursor) {
  IndexNode* pLeaf = placedLeaf(cursor);
  if (!pLeaf) {
    bool isExact = false;
    int rc = relocate(tag, cursor, isExact);
    // If the entry was removed, relocate has already stepped to its successor: with 10, 20 and 30
    // and the cursor on a removed 20, it stands on 30, and one more step would skip it.
    if (rc != rSuccess || !isExact) return rc;
    pLeaf = cursorLeaf(cursor);
  }
  return settle(tag, pLeaf, cursor.index + 1, cursor, true);
}

int IndexFile::previous(Tag& tag, IndexCursor& cursor) {
  IndexNode* pLeaf = placedLeaf(cursor);
  if (!pLeaf) {
    bool isExact = false;
    int rc = relocate(tag, cursor, isExact);
    // Nothing at or after the lost entry is left, so the last entry of the tag is the one before
    // it.
    if (rc == rEof) return last(tag, cursor) == rSuccess ? rSuccess : rBof;
    if (rc != rSuccess) return rc;
    pLeaf = cursorLeaf(cursor);
  }
  return settle(tag, pLeaf, cursor.index - 1, cursor, false);
}

// Puts the entry in its place in the leaf, raises separators if it is the new greatest, and leaves
// splitting and noting to splitUp. Outside a change the nodes are written before it returns. `key`
// must hold at least keyLength bytes, as that many are copied.
int IndexFile::insert(Tag& tag, const std::string& key, std::uint32_t record) {
  std::vector<std::pair<IndexNode*, int>>& path = pathScratch;
  path.clear();
  IndexNode* pLeaf = nullptr;
  int index = 0;
  int rc = descend(tag, key, key.size(), record, false, &path, pLeaf, index);
  if (rc != rSuccess) return rc;
  std::size_t k = static_cast<std::size_t>(tag.keyLength);
  // The entry now at this place gets a new predecessor, so its old cost is taken off and its new
  // one added: between ABC and ABE, inserting ABD costs one byte and leaves ABE at one, so the sum
  // grows by 1.
  const int before = pLeaf->storedBytes >= 0 && index < pLeaf->count ? entryBytes(*pLeaf, index, index - 1, tag.trailByte) : 0;
  pLeaf->keys.insert(pLeaf->keys.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(index) * k),
                     key.begin(), key.begin() + static_cast<std::ptrdiff_t>(k));
  pLeaf->records.insert(pLeaf->records.begin() + index, record);
  ++pLeaf->count;
  if (pLeaf->storedBytes >= 0) {
    pLeaf->storedBytes += pairBytes(*pLeaf, index, tag.trailByte) - before;
    pLeaf->maxRecord = std::max(pLeaf->maxRecord, record);
  }
  // A new greatest entry raises the separators above it.
  std::vector<IndexNode*>& raised = raisedScratch;
  raised.clear();
  if (index == pLeaf->count - 1) {
    for (auto p = path.rbegin(); p != path.rend(); ++p) {
      IndexNode* pParent = p->first;
      std::memcpy(pParent->keys.data() + static_cast<std::size_t>(p->second) * k, key.data(), k);
      pParent->records[static_cast<std::size_t>(p->second)] = record;
      raised.push_back(pParent);
      // A separator that is not the last of its node does not bound the levels above, so the climb
      // ends.
      if (p->second != pParent->count - 1) break;
    }
  }
  rc = splitUp(tag, path, pLeaf, raised);
  return rc == rSuccess && !isMarked ? writeDirty() : rc;
}

// The node that splits leaves its block as it was, for readers still on the
// old tree, and goes on in a new block: its parent, its left neighbour and
// the new root point there once they are written, after it.
int IndexFile::moveToNewBlock(Tag& tag, std::vector<std::pair<IndexNode*, int>>& path, IndexNode*& pNode,
                              std::vector<IndexNode*>& written) {
  // A new node is not in the file yet, so no reader can be on its block and it may split in place.
  if (pNode->isNew) return rSuccess;
  std::uint32_t old = pNode->offset;
  std::uint32_t offset = 0;
  int rc = allocate(offset);
  if (rc != rSuccess) return rc;
  std::unique_ptr<IndexNode> owned = cache.take(old);
  dirty.erase(old);
  leftBlocks.push_back(old);
  ++generation;
  owned->offset = offset;
  owned->isNew = true;
  pNode = cache.put(offset, std::move(owned));
  if (!path.empty()) {
    auto [pParent, ci] = path.back();
    pParent->children[static_cast<std::size_t>(ci)] = offset;
  } else {
    tag.root = offset;
  }
  if (pNode->left != noNode && pNode->left != 0) {
    IndexNode* pLeft = nullptr;
    if ((rc = readNode(pNode->left, tag, pLeft)) != rSuccess) return rc;
    pLeft->right = offset;
    written.push_back(pLeft);
  }
  return rSuccess;
}

// Writes `pNode`, splitting it (and its parents, up to a new root) while it
// does not fit; `dirty` are ancestors changed already, written as well.
int IndexFile::splitUp(Tag& tag, std::vector<std::pair<IndexNode*, int>>& path, IndexNode* pNode,
                       const std::vector<IndexNode*>& dirty) {
  std::vector<IndexNode*>& written = writtenScratch;
  written.clear();
  std::size_t k = static_cast<std::size_t>(tag.keyLength);
  int rc = rSuccess;
  while (pNode) {
    if (fits(*pNode, tag)) {
      written.push_back(pNode);
      break;
    }
    if ((rc = moveToNewBlock(tag, path, pNode, written)) != rSuccess) return rc;
    std::uint32_t offset = 0;
    if ((rc = allocate(offset)) != rSuccess) return rc;
    IndexNode* pRight = cache.put(offset, std::make_unique<IndexNode>());
    pRight->offset = offset;
    pRight->isNew = true;
    pRight->attributes = static_cast<std::uint16_t>(pNode->attributes & 2);
    pRight->keyLength = tag.keyLength;
    int half = pNode->count / 2;
    std::size_t h = static_cast<std::size_t>(half);
    pRight->count = pNode->count - half;
    pRight->keys.assign(pNode->keys.begin() + static_cast<std::ptrdiff_t>(h * k), pNode->keys.end());
    pRight->records.assign(pNode->records.begin() + half, pNode->records.end());
    if (!pNode->isLeaf()) pRight->children.assign(pNode->children.begin() + half, pNode->children.end());
    pNode->keys.resize(h * k);
    pNode->records.resize(h);
    if (!pNode->isLeaf()) pNode->children.resize(h);
    pNode->count = half;
    pNode->storedBytes = -1;
    pRight->left = pNode->offset;
    pRight->right = pNode->right;
    // The node to the right has to point back at the new half, or a backward walk would skip it.
    if (pNode->right != noNode && pNode->right != 0) {
      IndexNode* pFar = nullptr;
      if ((rc = readNode(pNode->right, tag, pFar)) != rSuccess) return rc;
      pFar->left = offset;
      written.push_back(pFar);
    }
    pNode->right = offset;
    written.push_back(pRight);
    bool isRoot = (pNode->attributes & 1) != 0;
    // A root that splits gets a new root above it with two entries, each half's last key and
    // offset. The old root gives up its root bit, and the header's pointer is noted to be written
    // after the nodes.
    if (isRoot) {
      std::uint32_t rootOffset = 0;
      if ((rc = allocate(rootOffset)) != rSuccess) return rc;
      IndexNode* pRoot = cache.put(rootOffset, std::make_unique<IndexNode>());
      pRoot->offset = rootOffset;
      pRoot->isNew = true;
      pRoot->attributes = 1;
      pRoot->keyLength = tag.keyLength;
      pRoot->count = 2;
      pRoot->keys.assign(pNode->keys.end() - static_cast<std::ptrdiff_t>(k), pNode->keys.end());
      pRoot->keys.insert(pRoot->keys.end(), pRight->keys.end() - static_cast<std::ptrdiff_t>(k), pRight->keys.end());
      pRoot->records = {pNode->records.back(), pRight->records.back()};
      pRoot->children = {pNode->offset, pRight->offset};
      pNode->attributes = static_cast<std::uint16_t>(pNode->attributes & 2);
      written.push_back(pNode);
      written.push_back(pRoot);
      tag.root = rootOffset;
      for (IndexNode* p : written) {
        if ((rc = writeNode(*p, tag)) != rSuccess) return rc;
      }
      for (IndexNode* p : dirty) {
        if ((rc = writeNode(*p, tag)) != rSuccess) return rc;
      }
      noteRoot(tag);
      return rSuccess;
    }
    written.push_back(pNode);
    auto [pParent, ci] = path.back();
    path.pop_back();
    std::size_t c = static_cast<std::size_t>(ci);
    // The separator that stood for the whole node drops to the last key of the left half, and the
    // right half's last key goes in after it. The parent has grown by one entry and is measured
    // next.
    std::memcpy(pParent->keys.data() + c * k, pNode->keys.data() + (h - 1) * k, k);
    pParent->records[c] = pNode->records.back();
    pParent->keys.insert(pParent->keys.begin() + static_cast<std::ptrdiff_t>((c + 1) * k),
                         pRight->keys.end() - static_cast<std::ptrdiff_t>(k), pRight->keys.end());
    pParent->records.insert(pParent->records.begin() + ci + 1, pRight->records.back());
    pParent->children.insert(pParent->children.begin() + ci + 1, offset);
    ++pParent->count;
    pNode = pParent;
  }
  for (IndexNode* p : written) {
    if ((rc = writeNode(*p, tag)) != rSuccess) return rc;
  }
  for (IndexNode* p : dirty) {
    if (std::find(written.begin(), written.end(), p) != written.end()) continue;
    if ((rc = writeNode(*p, tag)) != rSuccess) return rc;
  }
  return rSuccess;
}

int IndexFile::remove(Tag& tag, const std::string& key, std::uint32_t record) {
  std::vector<std::pair<IndexNode*, int>>& path = pathScratch;
  path.clear();
  IndexNode* pNode = nullptr;
  int index = 0;
  int rc = descend(tag, key, key.size(), record, false, &path, pNode, index);
  if (rc != rSuccess) return rc;
  std::size_t k = static_cast<std::size_t>(tag.keyLength);
  // An entry that is not there counts as removed.
  if (index >= pNode->count || pNode->records[static_cast<std::size_t>(index)] != record ||
      std::memcmp(pNode->key(index), key.data(), k) != 0)
    return rSuccess;
  // Each turn takes one entry out of one node. If that empties a node below the root, the node is
  // unlinked and the loop goes on with its entry in the parent. Separators are not lowered when a
  // node loses its greatest entry: they still bound it from above, and settle steps on when a
  // search ends past the leaf's last entry.
  for (;;) {
    std::size_t i = static_cast<std::size_t>(index);
    const bool isCounted = pNode->isLeaf() && pNode->storedBytes >= 0;
    const int before = isCounted ? pairBytes(*pNode, index, tag.trailByte) : 0;
    pNode->keys.erase(pNode->keys.begin() + static_cast<std::ptrdiff_t>(i * k),
                      pNode->keys.begin() + static_cast<std::ptrdiff_t>((i + 1) * k));
    pNode->records.erase(pNode->records.begin() + index);
    if (!pNode->isLeaf()) pNode->children.erase(pNode->children.begin() + index);
    --pNode->count;
    if (isCounted) pNode->storedBytes += (index < pNode->count ? entryBytes(*pNode, index, index - 1, tag.trailByte) : 0) - before;
    bool isRoot = (pNode->attributes & 1) != 0;
    if (pNode->count > 0 || isRoot || path.empty()) {
      // An interior root without children turns into an empty root leaf (bits 1 and 2), so descend
      // still ends on a leaf.
      if (pNode->count == 0 && isRoot) pNode->attributes = 3;
      // A leaf can grow by a removal: its next key may share less with its
      // new neighbour than with the one removed.
      rc = splitUp(tag, path, pNode, {});
      return rc == rSuccess && !isMarked ? writeDirty() : rc;
    }
    // An emptied node leaves its level; its neighbours point past it.
    for (std::uint32_t side : {pNode->left, pNode->right}) {
      if (side == noNode || side == 0) continue;
      IndexNode* pSide = nullptr;
      if ((rc = readNode(side, tag, pSide)) != rSuccess) return rc;
      if (side == pNode->left) pSide->right = pNode->right;
      else pSide->left = pNode->left;
      if ((rc = writeNode(*pSide, tag)) != rSuccess) return rc;
    }
    dirty.erase(pNode->offset);
    // The freed block waits in leftBlocks, since readers on the old tree may still be in it; a new
    // node's block was never written.
    if (!pNode->isNew) leftBlocks.push_back(pNode->offset);
    cache.erase(pNode->offset);
    ++generation;
    pNode = path.back().first;
    index = path.back().second;
    path.pop_back();
  }
}

// Lays out a whole index: file header, directory leaf, then for each tag its header and its levels
// from the leaves up, the root last. It sorts the entries in place and sets header and root of
// each tag passed in, so the tags describe this image afterwards. The result is empty when the
// directory does not fit one leaf.
std::vector<unsigned char> IndexFile::buildImage(std::vector<TagContent>& content, std::uint32_t counter) {
  std::vector<unsigned char> image(headerSize + nodeSize, 0);
  unsigned char* h = image.data();
  putLe32(h, headerSize);
  putLe32(h + 8, counter);
  putLe16(h + 12, 10);
  h[14] = 0xE0;
  h[15] = 1;
  putLe16(h + 504, 1);
  putLe16(h + 506, 1);
  putLe16(h + 510, 1);
  std::vector<std::pair<std::string, std::uint32_t>> directory;
  for (TagContent& c : content) {
    Tag& tag = *c.pTag;
    std::uint32_t header = static_cast<std::uint32_t>(image.size());
    image.resize(image.size() + headerSize, 0);
    std::string name = tag.name;
    name.resize(10, ' ');
    directory.emplace_back(name, header);
    std::sort(c.entries.begin(), c.entries.end());
    std::size_t k = static_cast<std::size_t>(tag.keyLength);
    // Leaves, filled in key order.
    std::vector<IndexNode> level;
    IndexNode leaf;
    leaf.attributes = 2;
    leaf.keyLength = tag.keyLength;
    int stored = 0;
    std::uint32_t maxRecord = 0;
    for (auto& [key, record] : c.entries) {
      const unsigned char* pKey = reinterpret_cast<const unsigned char*>(key.data());
      const unsigned char* pPrevious = leaf.count ? leaf.key(leaf.count - 1) : nullptr;
      int s = storedLength(pKey, pPrevious, tag.keyLength, tag.trailByte);
      // A larger record number may widen the entry numbers of the whole leaf, so the layout is
      // worked out with the new record before deciding.
      LeafLayout l = layoutFor(tag.keyLength, std::max(maxRecord, record));
      if (leaf.count > 0 && (leaf.count + 1) * l.bytes + stored + s > leafArea) {
        level.push_back(std::move(leaf));
        leaf = IndexNode();
        leaf.attributes = 2;
        leaf.keyLength = tag.keyLength;
        stored = 0;
        maxRecord = 0;
        s = storedLength(pKey, nullptr, tag.keyLength, tag.trailByte);
      }
      leaf.keys.insert(leaf.keys.end(), key.begin(), key.begin() + static_cast<std::ptrdiff_t>(k));
      leaf.records.push_back(record);
      ++leaf.count;
      stored += s;
      maxRecord = std::max(maxRecord, record);
    }
    // Pushed even when empty, so a tag without entries still has a root leaf.
    level.push_back(std::move(leaf));
    std::size_t perInterior = static_cast<std::size_t>((nodeSize - 12) / (tag.keyLength + 8));
    for (;;) {
      std::uint32_t first = static_cast<std::uint32_t>(image.size());
      for (std::size_t i = 0; i < level.size(); ++i) {
        level[i].offset = first + static_cast<std::uint32_t>(i * nodeSize);
        level[i].left = i ? level[i].offset - nodeSize : noNode;
        level[i].right = i + 1 < level.size() ? level[i].offset + nodeSize : noNode;
      }
      if (level.size() == 1) level[0].attributes |= 1;
      image.resize(image.size() + level.size() * nodeSize, 0);
      for (IndexNode& n : level) encode(n, tag, image.data() + n.offset);
      if (level.size() == 1) {
        tag.root = level[0].offset;
        break;
      }
      std::vector<IndexNode> upper;
      for (std::size_t i = 0; i < level.size(); i += perInterior) {
        IndexNode n;
        n.keyLength = tag.keyLength;
        for (std::size_t j = i; j < std::min(level.size(), i + perInterior); ++j) {
          const IndexNode& child = level[j];
          // Only the greatest entry of a child goes up, which is what descend expects of a
          // separator.
          n.keys.insert(n.keys.end(), child.keys.end() - static_cast<std::ptrdiff_t>(k), child.keys.end());
          n.records.push_back(child.records.back());
          n.children.push_back(child.offset);
          ++n.count;
        }
        upper.push_back(std::move(n));
      }
      level = std::move(upper);
    }
    // The pointer is taken only now, as each resize of the image may move it.
    unsigned char* t = image.data() + header;
    tag.header = header;
    putLe32(t, tag.root);
    putLe16(t + 12, static_cast<unsigned>(tag.keyLength));
    t[14] = static_cast<unsigned char>(0x60 | (tag.isUnique ? 1 : 0) | (tag.filter.empty() ? 0 : 8));
    t[15] = 1;
    putLe16(t + 502, tag.isDescending ? 1 : 0);
    // Both texts share the 512 bytes after the first half of the header, each with a NUL that the
    // zeroed image supplies. The expression is cut at 254 bytes and the filter at what remains;
    // KEY without a filter gives pools of 4 and 1.
    std::size_t keyPool = std::min<std::size_t>(tag.expression.size(), 254) + 1;
    std::size_t forPool = std::min<std::size_t>(tag.filter.size(), 510 - keyPool) + 1;
    putLe16(t + 504, static_cast<unsigned>(keyPool + forPool));
    putLe16(t + 506, static_cast<unsigned>(forPool));
    putLe16(t + 510, static_cast<unsigned>(keyPool));
    std::memcpy(t + 512, tag.expression.data(), keyPool - 1);
    std::memcpy(t + 512 + keyPool, tag.filter.data(), forPool - 1);
  }
  // The directory is searched like the other trees and must be in key order, whatever order the
  // tags were given in.
  std::sort(directory.begin(), directory.end());
  IndexNode dir;
  dir.attributes = 3;
  dir.keyLength = 10;
  dir.offset = headerSize;
  for (auto& [name, offset] : directory) {
    dir.keys.insert(dir.keys.end(), name.begin(), name.end());
    dir.records.push_back(offset);
    ++dir.count;
  }
  Tag directoryTag;
  directoryTag.keyLength = 10;
  if (!encode(dir, directoryTag, image.data() + headerSize)) image.clear();
  return image;
}

// The new image goes over the old one with the mark of a change under way,
// which is cleared only once the whole image is written: a rebuild cut off
// is rebuilt again by the next writer.
int IndexFile::rebuild(std::vector<TagContent>& content) {
  std::vector<unsigned char> image = buildImage(content, knownCounter + 2);
  if (image.empty()) return eParameter;
  const unsigned char clean[4] = {image[16], image[17], image[18], image[19]};
  std::memcpy(image.data() + 16, writingMark, 4);
  // The order matters: the image with the mark, the cut to its length, the flush, and only then
  // the mark is cleared.
  if (!file.write(0, image.data(), image.size()) || !file.truncate(image.size()) || !file.flush() ||
      !file.write(16, clean, 4))
    return eWrite;
  knownCounter += 2;
  isMarked = false;
  fileSize = static_cast<long long>(image.size());
  forget();
  return rSuccess;
}

// Builds the image that rebuild would write but touches neither the file nor the known counter;
// the tags in `content` still get the header and root of the image.
std::vector<unsigned char> IndexFile::image(std::vector<TagContent>& content) {
  return buildImage(content, knownCounter + 2);
}

// The image is built before the file is created, so a directory that does not fit leaves no file
// behind. Entries given in `content` are written as well.
int IndexFile::createEmpty(const char* path, std::vector<TagContent>& content, bool doReplace) {
  std::vector<unsigned char> image = buildImage(content, 0);
  if (image.empty()) return eParameter;
  OsFile f;
  if (!f.create(path, doReplace)) return eOpen;
  return f.write(0, image.data(), image.size()) ? rSuccess : eWrite;
}

}  // namespace xbase
