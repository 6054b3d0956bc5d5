#include "platform/xbase/Table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/xbase/LeaseKeeper.h"
#include "platform/xbase/ReplaceJournal.h"
#include "platform/xbase/Result.h"

namespace xbase {
namespace {

// Locks live beyond any data a table file can hold (under 4 GB), so on
// Windows they never stand in the way of reading the file itself.
constexpr std::uint64_t latchOffset = 0x100000000ull;
constexpr std::uint64_t intentOffset = latchOffset - 1;
constexpr std::uint64_t appendOffset = latchOffset + 1;
constexpr std::uint64_t recordOffset = latchOffset + 2;
constexpr std::uint64_t fileLockLength = 0x100000001ull;
// Every record's byte, from record 1 on.
constexpr std::uint64_t recordsLength = 0xFFFFFFFFull;
constexpr int latchRounds = 5050;  // about five seconds
constexpr std::size_t cacheLimit = 64u << 20;
constexpr std::size_t bulkLimit = 256u << 10;  // bytes of a batch kept before it is written
// A writer that keeps its latch writes every index node it holds back and
// clears the change mark once its change is this old or holds this many
// nodes: each changed node is written once per spell however many rows
// changed it, and a program reading the files without the engine's locks
// finds the index at most a spell and a lease behind the rows.
constexpr auto markAge = std::chrono::milliseconds(40);
constexpr std::size_t heldLimit = 4096;
// Bytes of the table header that other xBase programs leave as zero: how
// many packs and memo compresses the table has seen (so that a handle
// opened before one knows that its record numbers or memo blocks moved),
// and the mark of files being replaced from the journal.
constexpr int packCountAt = 16;
constexpr int compressCountAt = 18;
constexpr int replacingAt = 20;
constexpr unsigned char replacingMark = 'R';

std::uint32_t le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void putLe32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void putLe16(unsigned char* p, unsigned v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

bool endsWithDbf(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".DBF";
}

// The file with this extension in upper or lower case, as it exists.
std::string withExtension(const std::string& base, const char* pUpper) {
  std::string upper = base + pUpper;
  if (OsFile::exists(upper.c_str())) return upper;
  std::string lower = base + pUpper;
  for (std::size_t i = base.size(); i < lower.size(); ++i)
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
  if (OsFile::exists(lower.c_str())) return lower;
  return upper;
}

bool knownVersion(unsigned char v) {
  static const unsigned char versions[] = {0x02, 0x03, 0x30, 0x31, 0x32, 0x43, 0x63, 0x83,
                                           0x8B, 0xCB, 0xE5, 0xF5, 0xFB};
  return std::find(std::begin(versions), std::end(versions), v) != std::end(versions);
}

}  // namespace

bool isMemoType(const FieldInfo& field) {
  switch (field.type) {
    case 'M':
    case 'G':
    case 'P':
    case 'W':
      return true;
    case 'B':
      return field.width == 10;
    default:
      return false;
  }
}

bool validName(const char* pName, std::string& upper) {
  upper.clear();
  if (!pName) return false;
  for (const char* p = pName; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (!std::isalnum(c) && c != '_') return false;
    upper += static_cast<char>(std::toupper(c));
  }
  return !upper.empty() && upper.size() <= 10 && !std::isdigit(static_cast<unsigned char>(upper[0]));
}

int Table::open(const char* path, const unsigned char* pReadLock, std::unique_ptr<Table>& table) {
  table.reset();
  if (!path || !*path) return eParameter;
  std::unique_ptr<Table> t(new (std::nothrow) Table());
  if (!t) return eMemory;
  t->pReadLock = pReadLock;
  int rc = t->load(path);
  if (rc != rSuccess) return rc;
  t->isKept = LeaseKeeper::add(t.get());
  table = std::move(t);
  return rSuccess;
}

Table::~Table() { close(); }

int Table::load(const char* path) {
  basePath = path;
  if (endsWithDbf(basePath)) basePath.resize(basePath.size() - 4);
  std::string dbfPath = withExtension(basePath, ".DBF");
  if (!dbf.open(dbfPath.c_str())) return eOpen;
  hasIdentity = dbf.identity(fileVolume, fileNumber);
  int rc = finishAtOpen();
  if (rc != rSuccess) return rc;
  // Under the latch: the count and the size of a table that another
  // process appends to agree only between its writes.
  rc = latch(false);
  if (rc != rSuccess) return rc;
  rc = loadLayout();
  unlatch();
  if (rc != rSuccess) return rc;
  // A memo file or structural index that is missing leaves the data
  // readable: memos then read empty and the table has no tags.
  std::string memoPath = withExtension(basePath, ".FPT");
  if (hasMemo && OsFile::exists(memoPath.c_str()) && !memo.open(memoPath.c_str())) return eOpen;
  std::string cdxPath = withExtension(basePath, ".CDX");
  if (OsFile::exists(cdxPath.c_str())) {
    rc = loadIndex(cdxPath);
    if (rc != rSuccess) return rc;
  }
  setEof();
  return rSuccess;
}

// The header and the field descriptors.
int Table::loadLayout() {
  long long size = dbf.size();
  unsigned char h[32];
  if (size < 32 || dbf.read(0, h, 32) != 32) return eDamaged;
  if (!knownVersion(h[0])) return eDamaged;
  // A replacement that could not be finished above: a reader may not, and
  // a live one keeps the latch.
  if (h[replacingAt] == replacingMark && OsFile::exists(journalPath().c_str()))
    return dbf.isReadOnly() ? eDamaged : rLocked;
  records = le32(h + 4);
  packCount = le16(h + packCountAt);
  compressCount = le16(h + compressCountAt);
  headerBytes = h[8] | (h[9] << 8);
  recordBytes = h[10] | (h[11] << 8);
  if (headerBytes < 65 || headerBytes > size || recordBytes < 2) return eDamaged;
  if (static_cast<long long>(headerBytes) + static_cast<long long>(records) * recordBytes > size) return eDamaged;
  header.resize(static_cast<std::size_t>(headerBytes));
  if (dbf.read(0, header.data(), header.size()) != headerBytes) return eDamaged;
  int offset = 0;
  bool isTerminated = false;
  for (int at = 32; at + 32 <= headerBytes; at += 32) {
    const unsigned char* d = header.data() + at;
    if (d[0] == 0x0D) {
      isTerminated = true;
      break;
    }
    FieldInfo f {};
    std::memcpy(f.name, d, 10);
    f.name[10] = 0;
    for (char& c : f.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    f.type = static_cast<char>(std::toupper(d[11]));
    f.width = d[16];
    f.decimals = d[17];
    if (f.type == 'C') {
      // Wide character fields keep the high byte of their width here.
      f.width |= d[17] << 8;
      f.decimals = 0;
    }
    f.offset = offset;
    if (f.width < 1 || f.name[0] == 0) return eDamaged;
    if ((f.type == 'D' && f.width != 8) || (f.type == 'L' && f.width != 1) ||
        (isMemoType(f) && f.width != 10 && f.width != 4) || ((f.type == 'N' || f.type == 'F') && f.width > 20))
      return eDamaged;
    offset += f.width;
    if (isMemoType(f)) hasMemo = true;
    fields.push_back(f);
  }
  if (!isTerminated && headerBytes < 32 + 32 * static_cast<int>(fields.size()) + 1) return eDamaged;
  if (fields.empty() || offset + 1 != recordBytes) return eDamaged;
  buffer.assign(static_cast<std::size_t>(recordBytes), ' ');
  memoPending.assign(fields.size(), 0);
  memoTexts.assign(fields.size(), std::string());
  for (std::size_t j = 0; j < fields.size(); ++j) {
    auto f = std::make_unique<Field>();
    f->pTable = this;
    f->index = static_cast<int>(j);
    handles.push_back(std::move(f));
  }
  return rSuccess;
}

int Table::loadIndex(const std::string& path) {
  int rc = latch(false);
  if (rc != rSuccess) return rc;
  bool isOpen = index.open(path.c_str());
  unlatch();
  if (!isOpen) return index.isOpen() ? eDamaged : eOpen;
  hasIndex = true;
  for (auto& t : index.tags()) {
    bool isKey = t->key.compile(t->expression, fields);
    bool isFor = t->filter.empty() || t->forExpression.compile(t->filter, fields);
    t->isUsable = isKey && isFor;
    if (!t->isUsable) {
      isWritable = false;
      continue;
    }
    ValueType type = t->key.type();
    t->keyType = type == ValueType::Logical ? ValueType::Character : type;
    t->trailByte = (type == ValueType::Numeric || type == ValueType::Date) ? 0 : ' ';
  }
  return rSuccess;
}

int Table::close() {
  if (isKept) LeaseKeeper::remove(this);
  isKept = false;
  std::lock_guard<std::recursive_mutex> guard(mutex);
  int rc = rSuccess;
  if (dbf.isOpen()) {
    rc = unlock();
    releaseLease();
    dbf.close();
  }
  memo.close();
  index.close();
  return rc;
}

Field* Table::field(int j) {
  if (j < 0 || j >= fieldCount()) return nullptr;
  return handles[static_cast<std::size_t>(j)].get();
}

int Table::fieldNumber(const char* pName) const {
  if (!pName) return 0;
  std::string name = pName;
  name = trimRight(name);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (name == fields[j].name) return static_cast<int>(j) + 1;
  }
  return 0;
}

std::vector<Tag*> Table::tags() const {
  std::vector<Tag*> list;
  if (!hasIndex) return list;
  for (auto& t : const_cast<IndexFile&>(index).tags()) list.push_back(t.get());
  return list;
}

Tag* Table::tag(const char* pName) const {
  if (!pName) return nullptr;
  std::string name = trimRight(pName);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (Tag* t : tags()) {
    std::string own = t->name;
    for (char& c : own) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (own == name) return t;
  }
  return nullptr;
}

void Table::selectTag(Tag* pTag) {
  pSelected = pTag;
  cursor = IndexCursor();
}

// Internal latch: held for one operation, or kept as a lease for a few
// milliseconds. A latch held by another process is waited for briefly; a
// writer that died released it. A latch found taken is first asked back from
// the other handles of the file in this process. A writer that finds the
// latch taken holds the intent byte while it waits, which keeps readers that
// renew their leases from taking the latch again, so that the writer gets it
// as soon as the leases run out. Each lock call is a round trip to the Wine
// server, so the uncontended paths take one.
int Table::latch(bool isExclusive) {
  if (isExclusive) {
    // Right after it gave its lease to a waiting handle a writer waits its
    // turn behind it, or it would take the latch again before the other
    // could.
    if (!isYielded && dbf.tryLock(latchOffset, 1, true)) return rSuccess;
    LeaseKeeper::releaseSiblings(this);
    if (!isYielded && dbf.tryLock(latchOffset, 1, true)) return rSuccess;
    isYielded = false;
    int round = 0;
    while (!dbf.tryLock(intentOffset, 1, true)) {
      if (++round == latchRounds) return rLocked;
      osPause(round);
    }
    for (round = 0; round < latchRounds; ++round) {
      if (dbf.tryLock(latchOffset, 1, true)) {
        dbf.unlock(intentOffset, 1);
        return rSuccess;
      }
      osPause(round);
    }
    dbf.unlock(intentOffset, 1);
    return rLocked;
  }
  // A reader that waits holds the intent byte shared, so that the holder of
  // an exclusive lease sees it and gives the latch back.
  bool hasIntent = false;
  for (int round = 0; round < latchRounds; ++round) {
    bool isWriterWaiting = false;
    if (isRenewing && !hasIntent) {
      isWriterWaiting = !dbf.tryLock(intentOffset, 1, false);
      if (!isWriterWaiting) dbf.unlock(intentOffset, 1);
    }
    if (!isWriterWaiting && dbf.tryLock(latchOffset, 1, false)) {
      if (hasIntent) dbf.unlock(intentOffset, 1);
      return rSuccess;
    }
    if (round == 0) {
      LeaseKeeper::releaseSiblings(this);
      continue;
    }
    if (!hasIntent && !isWriterWaiting) hasIntent = dbf.tryLock(intentOffset, 1, false);
    osPause(round);
  }
  if (hasIntent) dbf.unlock(intentOffset, 1);
  return rLocked;
}

// A change of the index under way is finished before the latch goes: the
// nodes it touched are written and its mark cleared, so that others find
// the files consistent. One that stopped halfway keeps its mark, and the
// next writer rebuilds the index from the rows.
void Table::unlatch() {
  if (isBulk && flushBulk() != rSuccess) isChangeCut = true;
  closeIndexChange();
  isChangeCut = false;
  if (isAppendLeased) dbf.unlock(appendOffset, 1);
  isAppendLeased = false;
  dropRecordLease();
  isRecordLeaseRefused = false;
  dbf.unlock(latchOffset, 1);
}

// A writer that keeps its latch takes every record's byte at once and keeps
// them with the latch, like the append byte, so that each row it writes
// needs no lock call of its own (each is a round trip to the Wine server).
// Only while this handle holds no record lock of its own (the system would
// merge the two or refuse the range), and only once a latch while some
// other handle holds a record.
bool Table::leaseRecords() {
  if (isRecordsLeased) return true;
  if (!isKept || isRecordLeaseRefused || isFileLocked || !lockedRecords.empty()) return false;
  isRecordsLeased = dbf.tryLock(recordOffset + 1, recordsLength, true);
  isRecordLeaseRefused = !isRecordsLeased;
  return isRecordsLeased;
}

// The record locks taken under the lease keep their bytes; should the
// system refuse that, they are forgotten, and a write of such a record
// takes its own lock again (refused when another handle took it).
void Table::dropRecordLease() {
  if (isRecordsLeased) {
    std::vector<std::uint64_t> kept;
    for (std::uint32_t r : leasedLocks) kept.push_back(recordOffset + r);
    if (!dbf.unlockKeeping(recordOffset + 1, recordsLength, kept)) {
      for (std::uint32_t r : leasedLocks) lockedRecords.erase(r);
    }
  }
  leasedLocks.clear();
  isRecordsLeased = false;
  isRecordLeaseRefused = true;
}

// Under a lease the index's nodes are kept from one operation to the next.
// A write that fails here ends the lease, leaving the index to be rebuilt.
int Table::trimIndexCache() {
  if (!hasIndex) return rSuccess;
  int rc = index.trimCache();
  if (rc == rSuccess) return rSuccess;
  isChangeCut = true;
  releaseLease();
  return rc;
}

// The records this handle keeps stay good across its own change. A change
// that cannot be ended is left marked in the file, and the latch must then
// go back (endWrite does so), so that the next writer rebuilds the index.
int Table::closeIndexChange() {
  bool isCut = isChangeCut;
  isChangeCut = false;
  if (!hasIndex || !index.isChanging() || isBulk) return rSuccess;
  bool isCacheCurrent = cacheVersion == index.counter();
  int rc = isCut ? eWrite : index.endChange();
  if (rc != rSuccess) {
    index.abandonChange();
    isChangeCut = true;
    return rc;
  }
  if (isCacheCurrent) cacheVersion = index.counter();
  return rSuccess;
}

int Table::beginIndexChange() {
  int rc = index.beginChange();
  if (rc == rSuccess) changeStart = std::chrono::steady_clock::now();
  return rc;
}

// A write that fails leaves the change cut, and the latch goes back.
int Table::writeBackIndex() {
  if (!hasIndex || !index.isChanging() || isBulk || isChangeCut) return rSuccess;
  if (index.heldNodes() < heldLimit && std::chrono::steady_clock::now() - changeStart < markAge) return rSuccess;
  return closeIndexChange();
}

// Without the keeper's thread a lease would outlast the operation.
void Table::endRead() {
  if (!isKept) releaseLease();
}

void Table::releaseLease(bool hasRunOut) {
  if (!isLeased) return;
  unlatch();
  isLeased = false;
  isWriteLease = false;
  isRenewing = hasRunOut;
  isYielded = false;
}

// A process waiting for the latch holds the intent byte: a writer
// exclusively, a reader shared. A shared lease stands in the way of
// writers only; the exclusive one of everybody.
bool Table::isWaitedFor() {
  if (!dbf.tryLock(intentOffset, 1, isWriteLease)) return true;
  dbf.unlock(intentOffset, 1);
  return false;
}

// A lease whose time is up is kept for another spell while the table is in
// use and nobody waits for the latch; otherwise it is given back.
bool Table::renewLease(std::chrono::steady_clock::time_point now) {
  if (!isUsed) {
    releaseLease(true);
    return false;
  }
  if (isWaitedFor()) {
    releaseLease(true);
    isYielded = true;
    return false;
  }
  leaseStart = now;
  isUsed = false;
  return true;
}

bool Table::hasLease(std::chrono::steady_clock::time_point now) {
  if (!isLeased || !isKept) return false;
  isUsed = true;
  return now - leaseStart < LeaseKeeper::leaseLength || renewLease(now);
}

bool Table::hasWriteLease() { return isWriteLease && hasLease(std::chrono::steady_clock::now()); }

void Table::yieldLease() {
  std::unique_lock<std::recursive_mutex> guard(mutex, std::try_to_lock);
  if (!guard.owns_lock() || !isLeased) return;
  releaseLease(true);
  isYielded = true;
}

bool Table::expireLease() {
  std::unique_lock<std::recursive_mutex> guard(mutex, std::try_to_lock);
  if (!guard.owns_lock()) return true;
  if (!isLeased) return false;
  auto now = std::chrono::steady_clock::now();
  if (now - leaseStart < LeaseKeeper::leaseLength || !renewLease(now)) return isLeased;
  // A writer busy reading between its writes gets its index written back
  // here, between two of its operations.
  if (isWriteLease && writeBackIndex() != rSuccess) releaseLease();
  return isLeased;
}

void Table::validateCache() {
  if (hasIndex && index.counter() == cacheVersion) return;
  recordBlocks.clear();
  cachedBytes = 0;
  cacheVersion = hasIndex ? index.counter() : 0;
}

// Rereads the record count and the pack and compress counts; a mark of
// files being replaced counts only while its journal is there (a crash
// after the journal went leaves the mark on whole files).
int Table::refreshHeader(bool& isReplacing) {
  unsigned char h[replacingAt + 1];
  isReplacing = false;
  if (dbf.read(0, h, sizeof h) != static_cast<long long>(sizeof h)) return eRead;
  if (h[replacingAt] == replacingMark && OsFile::exists(journalPath().c_str())) {
    isReplacing = true;
    return rSuccess;
  }
  std::uint32_t count = le32(h + 4);
  long long size = dbf.size();
  if (static_cast<long long>(headerBytes) + static_cast<long long>(count) * recordBytes > size) return eDamaged;
  records = count;
  adoptLayout(le16(h + packCountAt), le16(h + compressCountAt));
  return rSuccess;
}

int Table::refreshHeader() {
  bool isReplacing = false;
  int rc = refreshHeader(isReplacing);
  return rc == rSuccess && isReplacing ? eDamaged : rc;
}

// After a pack elsewhere the record numbers this handle knows name other
// rows: it forgets its place and any change not yet written, except a new
// row being built, which does not depend on them. After a memo
// compress the rows are where they were, with their memos in new blocks:
// the current record's block numbers are read again.
void Table::adoptLayout(std::uint16_t packs, std::uint16_t compresses) {
  if (packs == packCount && compresses == compressCount) return;
  bool isPacked = packs != packCount;
  packCount = packs;
  compressCount = compresses;
  recordBlocks.clear();
  cachedBytes = 0;
  if (hasIndex) index.forgetTags();
  if (isPacked && isAppending) {
    onEof = true;
    current = records + 1;
    cursor = IndexCursor();
    return;
  }
  if (isPacked) {
    clearPending();
    setEof();
    return;
  }
  if (onEof || current < 1 || current > records) return;
  std::vector<unsigned char> fresh(static_cast<std::size_t>(recordBytes));
  if (readRecord(current, fresh.data()) != rSuccess) return;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (!isMemo(static_cast<int>(j)) || memoPending[j]) continue;
    std::memcpy(buffer.data() + 1 + fields[j].offset, fresh.data() + 1 + fields[j].offset,
                static_cast<std::size_t>(fields[j].width));
  }
}

int Table::beginRead() {
  if (isBulk) return flushBulk();
  auto now = std::chrono::steady_clock::now();
  if (hasLease(now)) return trimIndexCache();
  releaseLease(true);
  int rc = latch(false);
  if (rc != rSuccess) return rc;
  bool isReplacing = false;
  rc = refreshHeader(isReplacing);
  if (rc == rSuccess && isReplacing) {
    // A pack or compress stopped while it put its new files in place: a
    // writer finishes it first; a reader that may not write cannot.
    unlatch();
    if (dbf.isReadOnly() || !isWritable) return eDamaged;
    rc = beginWrite();
    if (rc != rSuccess) return rc;
    endWrite();
    releaseLease();
    rc = latch(false);
    if (rc != rSuccess) return rc;
    rc = refreshHeader();
  }
  if (rc == rSuccess && hasIndex) {
    bool needsRepair = false;
    rc = index.refresh(needsRepair);
    if (rc == rSuccess && needsRepair && !dbf.isReadOnly() && isWritable) {
      unlatch();
      rc = beginWrite();
      if (rc != rSuccess) return rc;
      endWrite();
      releaseLease();
      rc = latch(false);
      if (rc != rSuccess) return rc;
      rc = refreshHeader();
      if (rc == rSuccess) rc = index.refresh(needsRepair);
    }
    // A writer stopped in the middle of changing the index and this handle
    // may not rebuild it: its tags are not trusted.
    if (rc == rSuccess) isIndexSuspect = needsRepair;
  }
  if (rc != rSuccess) {
    unlatch();
    return rc;
  }
  validateCache();
  isLeased = true;
  isUsed = false;
  leaseStart = now;
  if (isKept) LeaseKeeper::leaseTaken();
  return rSuccess;
}

int Table::beginWrite() {
  if (isBulk) return flushBulk();
  if (dbf.isReadOnly()) return eWrite;
  if (!isWritable) return eExpression;
  // The exclusive latch held since the last write: nothing else has changed.
  if (hasWriteLease()) return trimIndexCache();
  releaseLease();
  int rc = latch(true);
  if (rc != rSuccess) return rc;
  rc = refreshForWrite();
  if (rc != rSuccess) {
    unlatch();
    return rc;
  }
  isWriteLease = true;
  return rc;
}

// Under the exclusive latch: rereads what other processes may have changed.
int Table::refreshForWrite() {
  bool isReplacing = false;
  int rc = refreshHeader(isReplacing);
  if (rc == rSuccess && isReplacing) {
    rc = finishReplace();
    if (rc == rSuccess) rc = refreshHeader();
  }
  if (rc == rSuccess && hasIndex) {
    bool needsRepair = false;
    rc = index.refresh(needsRepair);
    // A writer stopped in the middle of changing the index: rebuild it.
    if (rc == rSuccess && needsRepair) rc = repairIndex();
    if (rc == eDamaged) rc = repairIndex();
  }
  if (rc == rSuccess) {
    isIndexSuspect = false;
    validateCache();
  }
  return rc;
}

// The exclusive latch stays as a lease, like a reader's shared one: the
// next reads and writes of this handle need no lock call until the keeper
// gives it back. The files are consistent (the index mark cleared), so
// other processes only wait for it, at most the length of a lease.
void Table::endWrite() {
  cacheVersion = hasIndex ? index.counter() : 0;
  if (isBulk) return;
  if (isKept) writeBackIndex();
  if (!isKept || isChangeCut) {
    if (isLeased) releaseLease();
    else unlatch();
    isWriteLease = false;
    return;
  }
  if (isLeased) return;
  isLeased = true;
  isUsed = false;
  leaseStart = std::chrono::steady_clock::now();
  LeaseKeeper::leaseTaken();
}

namespace {

void addTagEntries(std::vector<IndexFile::TagContent>& content, const unsigned char* pRows, std::uint32_t count,
                   std::uint32_t firstRecord, int recordBytes) {
  std::string key;
  for (std::uint32_t i = 0; i < count; ++i) {
    const unsigned char* r = pRows + static_cast<std::size_t>(i) * static_cast<std::size_t>(recordBytes);
    for (auto& c : content) {
      if (c.pTag->keyOf(r, key)) c.entries.emplace_back(key, firstRecord + i);
    }
  }
}

// A unique tag holds the first row of each key.
void keepFirstOfEachKey(std::vector<IndexFile::TagContent>& content) {
  for (auto& c : content) {
    if (!c.pTag->isUnique) continue;
    std::sort(c.entries.begin(), c.entries.end());
    auto end = std::unique(c.entries.begin(), c.entries.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; });
    c.entries.erase(end, c.entries.end());
  }
}

}  // namespace

int Table::collectTagContent(const unsigned char* pRows, std::uint32_t count,
                             std::vector<IndexFile::TagContent>& content) {
  content.clear();
  for (auto& t : index.tags()) content.push_back({t.get(), {}});
  addTagEntries(content, pRows, count, 1, recordBytes);
  keepFirstOfEachKey(content);
  return rSuccess;
}

int Table::collectTagContent(std::vector<IndexFile::TagContent>& content) {
  content.clear();
  for (auto& t : index.tags()) content.push_back({t.get(), {}});
  std::vector<unsigned char> all;
  const std::uint32_t chunk = 4096;
  for (std::uint32_t first = 1; first <= records; first += chunk) {
    std::uint32_t n = std::min(chunk, records - first + 1);
    all.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(recordBytes));
    std::uint64_t at = static_cast<std::uint64_t>(headerBytes) + static_cast<std::uint64_t>(first - 1) * recordBytes;
    if (dbf.read(at, all.data(), all.size()) != static_cast<long long>(all.size())) return eRead;
    addTagEntries(content, all.data(), n, first, recordBytes);
  }
  keepFirstOfEachKey(content);
  return rSuccess;
}

int Table::repairIndex() {
  std::vector<IndexFile::TagContent> content;
  int rc = collectTagContent(content);
  if (rc != rSuccess) return rc;
  rc = index.rebuild(content);
  cursor = IndexCursor();
  recordBlocks.clear();
  cachedBytes = 0;
  return rc;
}

std::uint32_t Table::recordCount() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (beginRead() == rSuccess) endRead();
  return records;
}

namespace {
std::uint32_t recordsPerBlock(int recordBytes) {
  return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(65536 / recordBytes));
}
}  // namespace

int Table::readRecord(std::uint32_t record, unsigned char* pOut) {
  if (record < 1 || record > records) return eDamaged;
  std::uint32_t per = recordsPerBlock(recordBytes);
  std::uint32_t block = (record - 1) / per;
  std::size_t inBlock = static_cast<std::size_t>((record - 1) % per) * static_cast<std::size_t>(recordBytes);
  if (block >= recordBlocks.size()) recordBlocks.resize(block + 1);
  std::vector<unsigned char>& cached = recordBlocks[block];
  if (cached.size() < inBlock + static_cast<std::size_t>(recordBytes)) {
    if (cachedBytes > cacheLimit) {
      recordBlocks.clear();
      cachedBytes = 0;
    }
    std::uint32_t first = block * per + 1;
    std::uint32_t n = std::min(per, records - first + 1);
    std::vector<unsigned char> data(static_cast<std::size_t>(n) * static_cast<std::size_t>(recordBytes));
    std::uint64_t at = static_cast<std::uint64_t>(headerBytes) + static_cast<std::uint64_t>(first - 1) * recordBytes;
    if (dbf.read(at, data.data(), data.size()) != static_cast<long long>(data.size())) return eRead;
    cachedBytes += data.size();
    if (block >= recordBlocks.size()) recordBlocks.resize(block + 1);
    recordBlocks[block] = std::move(data);
  }
  std::memcpy(pOut, recordBlocks[block].data() + inBlock, static_cast<std::size_t>(recordBytes));
  return rSuccess;
}

int Table::writeRecord(std::uint32_t record, const unsigned char* pData) {
  std::uint64_t at = static_cast<std::uint64_t>(headerBytes) + static_cast<std::uint64_t>(record - 1) * recordBytes;
  if (!dbf.write(at, pData, static_cast<std::size_t>(recordBytes))) return eWrite;
  std::uint32_t per = recordsPerBlock(recordBytes);
  std::uint32_t block = (record - 1) / per;
  std::size_t inBlock = static_cast<std::size_t>((record - 1) % per) * static_cast<std::size_t>(recordBytes);
  if (block < recordBlocks.size() && recordBlocks[block].size() >= inBlock + static_cast<std::size_t>(recordBytes))
    std::memcpy(recordBlocks[block].data() + inBlock, pData, static_cast<std::size_t>(recordBytes));
  return rSuccess;
}

int Table::writeCount(std::uint32_t count) {
  unsigned char c[4];
  putLe32(c, count);
  return dbf.write(4, c, 4) ? rSuccess : eWrite;
}

void Table::writeDate() {
  if (isDateWritten) return;
  int y, m, d;
  osToday(y, m, d);
  unsigned char date[3] = {static_cast<unsigned char>(std::clamp(y - 1900, 0, 255)), static_cast<unsigned char>(m),
                           static_cast<unsigned char>(d)};
  if (dbf.write(1, date, 3)) isDateWritten = true;
}

void Table::clearPending() {
  isChanged = false;
  isAppending = false;
  std::fill(memoPending.begin(), memoPending.end(), 0);
  for (auto& t : memoTexts) t.clear();
}

void Table::setEof() {
  onEof = true;
  current = records + 1;
  std::fill(buffer.begin(), buffer.end(), ' ');
  cursor = IndexCursor();
}

int Table::position(std::uint32_t record) {
  int rc = readRecord(record, buffer.data());
  if (rc != rSuccess) {
    setEof();
    return rc;
  }
  current = record;
  onEof = false;
  return rSuccess;
}

bool Table::holdsRecordLock(std::uint32_t record) const {
  return isFileLocked || lockedRecords.count(record) != 0;
}

int Table::lockForRead() {
  if (!pReadLock || !*pReadLock || onEof) return rSuccess;
  return lockRecord(current);
}

// Runs a positioning step: writes a pending change first, reads under the
// shared latch, and restores the old place when the read lock is refused.
template <class Body>
int Table::positioned(Body body) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  int rc = commit();
  if (rc != rSuccess) return rc;
  bool isReadLock = pReadLock && *pReadLock;
  std::vector<unsigned char> savedBuffer;
  if (isReadLock) savedBuffer = buffer;
  std::uint32_t savedCurrent = current;
  bool savedEof = onEof, savedBof = onBof;
  IndexCursor savedCursor;
  if (isReadLock) savedCursor = cursor;
  rc = beginRead();
  if (rc != rSuccess) return rc;
  onBof = false;
  rc = body();
  endRead();
  if (rc < 0 || !isReadLock) return rc;
  int lockRc = lockForRead();
  if (lockRc == rSuccess) return rc;
  buffer = savedBuffer;
  current = savedCurrent;
  onEof = savedEof;
  onBof = savedBof;
  cursor = savedCursor;
  return lockRc;
}

int Table::positionOnCursor(int rc) {
  if (rc == rEof || rc == rBof) {
    setEof();
    return rEof;
  }
  if (rc != rSuccess) return rc;
  rc = readRecord(cursor.record, buffer.data());
  if (rc != rSuccess) {
    setEof();
    return rc;
  }
  current = cursor.record;
  onEof = false;
  return rSuccess;
}

int Table::tagEnd(Tag& tag, bool isFirst) {
  if (!tag.isUsable) return eExpression;
  if (isIndexSuspect) return eDamaged;
  bool isStoredFirst = isFirst != tag.isDescending;
  int rc = isStoredFirst ? index.first(tag, cursor) : index.last(tag, cursor);
  return positionOnCursor(rc);
}

int Table::top() {
  return positioned([&]() -> int {
    if (pSelected) return tagEnd(*pSelected, true);
    if (records == 0) {
      setEof();
      return rEof;
    }
    return position(1);
  });
}

int Table::bottom() {
  return positioned([&]() -> int {
    if (pSelected) return tagEnd(*pSelected, false);
    if (records == 0) {
      setEof();
      return rEof;
    }
    return position(records);
  });
}

int Table::goEof() {
  return positioned([&]() -> int {
    setEof();
    return rEof;
  });
}

int Table::go(std::uint32_t record) {
  return positioned([&]() -> int {
    if (record < 1 || record > records) {
      setEof();
      return rEof;
    }
    cursor = IndexCursor();
    return position(record);
  });
}

// One step in the selected tag's order from the current record.
int Table::tagStep(Tag& tag, bool isForward) {
  if (!tag.isUsable) return eExpression;
  if (isIndexSuspect) return eDamaged;
  bool isStoredForward = isForward != tag.isDescending;
  if (onEof) {
    if (isForward) return rEof;
    int rc = tagEnd(tag, false);
    return rc == rEof ? rBof : rc;
  }
  if (!cursor.isValid()) {
    std::string key;
    if (!tag.keyOf(buffer.data(), key)) key.assign(static_cast<std::size_t>(tag.keyLength), '\0');
    cursor.key = key;
    cursor.record = current;
    cursor.leaf = 0;
    cursor.pLeaf = nullptr;
    cursor.index = 0;
  }
  IndexCursor before;
  if (!isForward) before = cursor;
  int rc = isStoredForward ? index.next(tag, cursor) : index.previous(tag, cursor);
  if (rc == rSuccess) return positionOnCursor(rc);
  if (rc != rEof && rc != rBof) return rc;
  if (isForward) {
    setEof();
    return rEof;
  }
  cursor = before;
  onBof = true;
  return rBof;
}

int Table::skip(long count) {
  return positioned([&]() -> int {
    if (count == 0) {
      if (onEof) return rEof;
      return position(current);
    }
    bool isForward = count > 0;
    long steps = isForward ? count : -count;
    for (long i = 0; i < steps; ++i) {
      int stepRc;
      if (pSelected) {
        stepRc = tagStep(*pSelected, isForward);
      } else if (isForward) {
        if (onEof || current >= records) {
          setEof();
          stepRc = rEof;
        } else {
          stepRc = position(current + 1);
        }
      } else if (onEof) {
        stepRc = records ? position(records) : rBof;
        if (!records) onBof = true;
      } else if (current <= 1) {
        onBof = true;
        stepRc = rBof;
      } else {
        stepRc = position(current - 1);
      }
      if (stepRc == rBof) {
        onBof = true;
        return rBof;
      }
      if (stepRc != rSuccess) return stepRc;
    }
    return rSuccess;
  });
}

int Table::seek(const char* pText) {
  return positioned([&]() -> int {
    Tag* pTag = pSelected;
    if (!pTag && hasIndex && !index.tags().empty()) pTag = index.tags().front().get();
    if (!pTag) return eParameter;
    if (!pTag->isUsable) return eExpression;
    if (isIndexSuspect) return eDamaged;
    std::string key;
    pTag->seekKey(pText ? pText : "", key);
    std::size_t length = key.size();
    int found;
    if (!pTag->isDescending) {
      found = index.locate(*pTag, key, length, 0, false, cursor);
    } else {
      found = index.locate(*pTag, key, length, 0, true, cursor);
      if (found == rEof) {
        found = index.last(*pTag, cursor);
      } else if (found == rSuccess) {
        found = index.previous(*pTag, cursor);
      }
    }
    if (found == rEof || found == rBof) {
      setEof();
      return rEof;
    }
    if (found != rSuccess) return found;
    bool isMatch = std::memcmp(cursor.key.data(), key.data(), length) == 0;
    int rc2 = positionOnCursor(found);
    if (rc2 != rSuccess) return rc2;
    return isMatch ? rSuccess : rAfter;
  });
}

// A text pointer is a decimal block number between blanks; anything else
// in it is damage, never a number read from the digits that happen to be
// there (which would name another record's memo).
int Table::memoBlock(int j, const unsigned char* pRecord, std::uint32_t& block) const {
  const FieldInfo& f = fields[static_cast<std::size_t>(j)];
  const unsigned char* p = pRecord + 1 + f.offset;
  block = 0;
  if (f.width == 4) {
    block = le32(p);
    return rSuccess;
  }
  int i = 0;
  while (i < f.width && p[i] == ' ') ++i;
  std::uint64_t number = 0;
  for (; i < f.width && p[i] >= '0' && p[i] <= '9'; ++i) {
    number = number * 10 + static_cast<std::uint64_t>(p[i] - '0');
    if (number > 0xFFFFFFFFu) return eDamaged;
  }
  while (i < f.width && p[i] == ' ') ++i;
  if (i < f.width) return eDamaged;
  block = static_cast<std::uint32_t>(number);
  return rSuccess;
}

void Table::setMemoBlock(int j, unsigned char* pRecord, std::uint32_t block) const {
  const FieldInfo& f = fields[static_cast<std::size_t>(j)];
  unsigned char* p = pRecord + 1 + f.offset;
  if (f.width == 4) {
    putLe32(p, block);
    return;
  }
  char text[16];
  if (block == 0) {
    std::memset(p, ' ', static_cast<std::size_t>(f.width));
    return;
  }
  std::snprintf(text, sizeof text, "%*u", f.width, block);
  std::memcpy(p, text, static_cast<std::size_t>(f.width));
}

int Table::fieldTextInto(int j, std::string& out) {
  const FieldInfo& f = fields[static_cast<std::size_t>(j)];
  if (!isMemo(j)) {
    out.assign(reinterpret_cast<const char*>(buffer.data()) + 1 + f.offset, static_cast<std::size_t>(f.width));
    return rSuccess;
  }
  out.clear();
  if (memoPending[static_cast<std::size_t>(j)]) {
    out = memoTexts[static_cast<std::size_t>(j)];
    return rSuccess;
  }
  std::uint32_t block = 0;
  int rc = memoBlock(j, buffer.data(), block);
  if (rc != rSuccess || block == 0) return rc;
  std::lock_guard<std::recursive_mutex> guard(mutex);
  rc = beginRead();
  if (rc != rSuccess) return rc;
  // Read after the latch: a compress elsewhere may have moved the memo.
  rc = memoBlock(j, buffer.data(), block);
  if (rc == rSuccess && block != 0) rc = memo.isOpen() ? memo.read(block, out) : eDamaged;
  endRead();
  if (rc != rSuccess) out.clear();
  return rc;
}

std::string Table::fieldText(int j) {
  std::string text;
  fieldTextInto(j, text);
  return text;
}

long Table::fieldLong(int j) {
  const FieldInfo& f = fields[static_cast<std::size_t>(j)];
  std::string text = fieldText(j);
  if (f.type == 'D') {
    long day = julianOfText(text.c_str());
    return day ? day : blankDay;
  }
  if (f.type == 'L') return fieldTrue(j) ? 1 : 0;
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  return std::strtol(p, nullptr, 10);
}

bool Table::fieldTrue(int j) {
  const FieldInfo& f = fields[static_cast<std::size_t>(j)];
  char c = static_cast<char>(buffer[static_cast<std::size_t>(1 + f.offset)]);
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

int Table::assignText(int j, const std::string& text) {
  const FieldInfo& f = fields[static_cast<std::size_t>(j)];
  unsigned char* p = buffer.data() + 1 + f.offset;
  std::size_t width = static_cast<std::size_t>(f.width);
  isChanged = true;
  if (isMemo(j)) {
    memoPending[static_cast<std::size_t>(j)] = 1;
    memoTexts[static_cast<std::size_t>(j)] = text;
    return rSuccess;
  }
  switch (f.type) {
    case 'N':
    case 'F': {
      std::string t = trimRight(text);
      std::size_t start = t.find_first_not_of(' ');
      if (start == std::string::npos) {
        std::memset(p, ' ', width);
        return rSuccess;
      }
      char out[64];
      std::snprintf(out, sizeof out, "%*.*f", f.width, f.decimals, std::strtod(t.c_str() + start, nullptr));
      if (std::strlen(out) > width) std::memset(out, '*', width);
      std::memcpy(p, out, width);
      return rSuccess;
    }
    case 'L': {
      char c = text.empty() ? ' ' : text[0];
      p[0] = static_cast<unsigned char>(std::strchr("TtYy", c) && c ? 'T' : (std::strchr("FfNn", c) && c ? 'F' : ' '));
      return rSuccess;
    }
    default:
      std::memset(p, ' ', width);
      std::memcpy(p, text.data(), std::min(width, text.size()));
      return rSuccess;
  }
}

int Table::assignLong(int j, long value) {
  const FieldInfo& f = fields[static_cast<std::size_t>(j)];
  if (f.type == 'D') {
    char text[8];
    textOfJulian(value, text);
    return assignText(j, std::string(text, 8));
  }
  if (f.type == 'L') return assignChar(j, value ? 'T' : 'F');
  return assignText(j, std::to_string(value));
}

int Table::assignChar(int j, char c) { return assignText(j, std::string(1, c)); }

void Table::blank() {
  std::fill(buffer.begin() + 1, buffer.end(), ' ');
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (isMemo(static_cast<int>(j))) {
      memoPending[j] = 1;
      memoTexts[j].clear();
    }
  }
  isChanged = true;
}

void Table::markDeleted() {
  buffer[0] = '*';
  isChanged = true;
}

int Table::appendStart(bool useMemo) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  int rc = commit();
  if (rc != rSuccess) return rc;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (!isMemo(static_cast<int>(j))) continue;
    memoTexts[j] = useMemo && !onEof ? fieldText(static_cast<int>(j)) : std::string();
    memoPending[j] = 1;
  }
  std::fill(buffer.begin(), buffer.end(), ' ');
  isAppending = true;
  isChanged = true;
  return rSuccess;
}

int Table::appendBlank() {
  int rc = appendStart(false);
  if (rc != rSuccess) return rc;
  return append();
}

int Table::writeMemos(unsigned char* pRecord) {
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (!memoPending[j]) continue;
    std::uint32_t block = 0;
    if (!memoTexts[j].empty()) {
      if (!memo.isOpen()) return eOpen;
      std::uint32_t type = fields[j].type == 'M' ? MemoFile::textType : MemoFile::binaryType;
      int rc = isBulk ? memo.appendBuffered(memoTexts[j], block, type) : memo.append(memoTexts[j], block, type);
      if (rc != rSuccess) return rc;
    }
    setMemoBlock(static_cast<int>(j), pRecord, block);
  }
  return rSuccess;
}

// The latch first, then the append lock, which never waits. The append lock
// stays with the exclusive latch and goes back with it: under a lease kept
// from the last write an append makes no lock call at all. Nobody else can
// append while the latch is held, so keeping it keeps out only another
// process's lock of the append byte or the file, which first takes the
// latch (see lockGivenBackByLeases).
int Table::append() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (!isAppending) {
    isAppending = true;
    isChanged = true;
  }
  if (isBulk) return addRecord();
  int rc = beginWrite();
  if (rc != rSuccess) return rc;
  bool needsAppendLock = !isAppendLocked && !isFileLocked && !isAppendLeased;
  if (needsAppendLock && !dbf.tryLock(appendOffset, 1, true)) {
    endWrite();
    return rLocked;
  }
  if (needsAppendLock) isAppendLeased = true;
  rc = addRecord();
  endWrite();
  return rc;
}

// Adds the record buffer as a new last record with its tag entries, under
// the exclusive latch. In a batch the record and its memos stay in memory
// until the batch is written, and the index stays marked as changing until
// then, so that a batch cut off has the index rebuilt.
int Table::addRecord() {
  std::uint32_t record = records + 1;
  if (record == 0) return eWrite;
  std::vector<std::pair<Tag*, std::string>> keys;
  std::string key;
  for (Tag* t : tags()) {
    if (t->keyOf(buffer.data(), key)) keys.emplace_back(t, key);
  }
  for (auto& [t, k] : keys) {
    if (!t->isUnique) continue;
    IndexCursor c;
    int found = index.locate(*t, k, k.size(), 0, false, c);
    if (found == rSuccess && c.key == k) return rUnique;
    if (found != rEof && found != rSuccess) return found;
  }
  int rc = writeMemos(buffer.data());
  if (rc == rSuccess && hasIndex && !index.isChanging()) rc = beginIndexChange();
  if (rc != rSuccess) return rc;
  rc = isBulk ? bufferRecord(record) : writeNewRecord(record);
  if (rc == rSuccess) {
    writeDate();
    records = record;
    for (auto& [t, k] : keys) {
      if (rc == rSuccess) rc = index.insert(*t, k, record);
    }
  }
  if (rc != rSuccess) {
    if (isBulk) isBulkBroken = true;
    isChangeCut = true;
    return rc;
  }
  current = record;
  onEof = false;
  onBof = false;
  clearPending();
  cursor = IndexCursor();
  for (auto& [t, k] : keys) {
    if (t != pSelected) continue;
    cursor.key = k;
    cursor.record = record;
    cursor.index = 0;
  }
  if (isBulk && bulkRecords.size() + memo.bufferedBytes() >= bulkLimit) return flushBulk();
  return rSuccess;
}

int Table::writeNewRecord(std::uint32_t record) {
  std::vector<unsigned char> data = buffer;
  data.push_back(0x1A);
  std::uint64_t at = static_cast<std::uint64_t>(headerBytes) + static_cast<std::uint64_t>(record - 1) * recordBytes;
  if (!dbf.write(at, data.data(), data.size())) return eWrite;
  return writeCount(record);
}

int Table::bufferRecord(std::uint32_t record) {
  if (bulkRecords.empty()) bulkFirst = record;
  bulkRecords.insert(bulkRecords.end(), buffer.begin(), buffer.end());
  return rSuccess;
}

int Table::beginBulk() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (isBulk) return rSuccess;
  int rc = commit();
  if (rc == rSuccess && !isFileLocked) rc = lockFile();
  // The batch holds the latch until it ends: no lease the keeper could end.
  releaseLease();
  if (rc == rSuccess) rc = beginWrite();
  if (rc != rSuccess) return rc;
  isBulk = true;
  isBulkBroken = false;
  return rSuccess;
}

// Memo blocks first, then the records that point at them, then the count
// that makes the records part of the table, and last the index mark.
int Table::flushBulk() {
  if (!isBulk) return rSuccess;
  if (isBulkBroken) return eWrite;
  int rc = memo.isOpen() ? memo.flushAppends() : rSuccess;
  if (rc == rSuccess && !bulkRecords.empty()) {
    bulkRecords.push_back(0x1A);
    std::uint64_t at = static_cast<std::uint64_t>(headerBytes) + static_cast<std::uint64_t>(bulkFirst - 1) * recordBytes;
    rc = dbf.write(at, bulkRecords.data(), bulkRecords.size()) ? rSuccess : eWrite;
    bulkRecords.clear();
    if (rc == rSuccess) rc = writeCount(records);
  }
  if (rc == rSuccess && hasIndex && index.isChanging()) rc = index.endChange();
  if (rc != rSuccess) isBulkBroken = true;
  return rc;
}

int Table::endBulk() {
  if (!isBulk) return rSuccess;
  int rc = flushBulk();
  isBulk = false;
  bulkRecords.clear();
  endWrite();
  return rc;
}

// Writes the changed record buffer with every tag it changes. A unique tag
// that already holds the new key refuses the change: nothing is written
// and the record is read back as stored.
int Table::commit() {
  if (!isChanged) return rSuccess;
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (isAppending) {
    clearPending();
    return rSuccess;
  }
  if (onEof || current < 1) {
    clearPending();
    return rSuccess;
  }
  bool isOwnLock = false;
  const std::uint32_t record = current;
  int rc = beginWrite();
  // Under the exclusive latch no other writer holds the records' bytes, so
  // a record byte refused is another handle's lock on the record.
  bool isLockedElsewhere = false;
  if (rc == rSuccess && !onEof && !holdsRecordLock(record) && !leaseRecords()) {
    isOwnLock = dbf.tryLock(recordOffset + record, 1, true);
    isLockedElsewhere = !isOwnLock;
  }
  // A pack elsewhere took the record away from under the change: nothing
  // is written (the handle now stands at the end of file).
  if (rc == rSuccess && (onEof || isLockedElsewhere)) {
    endWrite();
    rc = onEof ? rEof : rLocked;
  } else if (rc == rSuccess) {
    std::vector<unsigned char> old(static_cast<std::size_t>(recordBytes));
    rc = readRecord(current, old.data());
    struct Change {
      Tag* pTag;
      bool wasIn, isIn;
      std::string oldKey, newKey;
    };
    std::vector<Change> changes;
    if (rc == rSuccess) {
      for (std::size_t j = 0; j < fields.size(); ++j) {
        if (isMemo(static_cast<int>(j)) && !memoPending[j]) {
          std::memcpy(buffer.data() + 1 + fields[j].offset, old.data() + 1 + fields[j].offset,
                      static_cast<std::size_t>(fields[j].width));
        }
      }
      for (Tag* t : tags()) {
        Change c {t, false, false, {}, {}};
        c.wasIn = t->keyOf(old.data(), c.oldKey);
        c.isIn = t->keyOf(buffer.data(), c.newKey);
        if (c.wasIn == c.isIn && c.oldKey == c.newKey) continue;
        if (c.isIn && t->isUnique) {
          IndexCursor found;
          int f = index.locate(*t, c.newKey, c.newKey.size(), 0, false, found);
          if (f == rSuccess && found.key == c.newKey && found.record != current) rc = rUnique;
        }
        changes.push_back(std::move(c));
      }
    }
    if (rc == rUnique) {
      buffer = old;
      clearPending();
    }
    if (rc == rSuccess) rc = writeMemos(buffer.data());
    // The index is marked as changing before the record is written, so that
    // a writer stopped halfway leaves the mark that has the index rebuilt.
    // Its change counter moves with every write, which tells other processes
    // to forget the records they keep.
    if (rc == rSuccess && hasIndex && !index.isChanging()) rc = beginIndexChange();
    bool isInChange = rc == rSuccess;
    if (rc == rSuccess) rc = writeRecord(current, buffer.data());
    if (rc == rSuccess) {
      writeDate();
      for (auto& c : changes) {
        if (rc == rSuccess && c.wasIn) rc = index.remove(*c.pTag, c.oldKey, current);
        if (rc == rSuccess && c.isIn) rc = index.insert(*c.pTag, c.newKey, current);
        if (c.pTag == pSelected) {
          cursor = IndexCursor();
          if (c.isIn) {
            cursor.key = c.newKey;
            cursor.record = current;
            cursor.index = 0;
          }
        }
      }
      if (rc == rSuccess) clearPending();
    }
    if (rc != rSuccess && isInChange) isChangeCut = true;
    endWrite();
  }
  if (isOwnLock) dbf.unlock(recordOffset + record, 1);
  return rc;
}

int Table::lockRecord(std::uint32_t record) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (holdsRecordLock(record)) return rSuccess;
  // Under this handle's own lease of every record's byte nobody else can
  // hold the record; the lock needs a byte of its own only once the lease
  // goes.
  if (isWriteLease && !isBulk && hasWriteLease() && leaseRecords()) {
    lockedRecords.insert(record);
    leasedLocks.insert(record);
    return rSuccess;
  }
  // The record's byte held elsewhere may be a writer's, kept with its lease.
  dropRecordLease();
  if (!lockGivenBackByLeases({{recordOffset + record, 1}})) return rLocked;
  lockedRecords.insert(record);
  return rSuccess;
}

bool Table::tryLockRanges(const std::vector<LockRange>& ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (dbf.tryLock(ranges[i].offset, ranges[i].length, true)) continue;
    for (std::size_t k = 0; k < i; ++k) dbf.unlock(ranges[k].offset, ranges[k].length);
    return false;
  }
  return true;
}

// The append byte held elsewhere may be kept by a writer with its lease:
// taking the shared latch has it give both back before the second try.
bool Table::lockGivenBackByLeases(const std::vector<LockRange>& ranges) {
  if (tryLockRanges(ranges)) return true;
  if (isLeased || beginRead() != rSuccess) return false;
  bool isHeld = tryLockRanges(ranges);
  endRead();
  return isHeld;
}

int Table::lockAppend() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (isAppendLocked || isFileLocked) return rSuccess;
  if (isAppendLeased) {
    isAppendLeased = false;
    isAppendLocked = true;
    return rSuccess;
  }
  if (!lockGivenBackByLeases({{appendOffset, 1}})) return rLocked;
  isAppendLocked = true;
  return rSuccess;
}

// The file lock covers the append byte and every record's byte. Those this
// handle holds stay held as they are (Windows refuses a lock over a range
// the same handle holds), and the ranges between them are taken: a refusal
// gives back only what it took, and another process never gets in between.
std::vector<Table::LockRange> Table::fileLockGaps() const {
  std::vector<std::uint64_t> held;
  if (isAppendLocked) held.push_back(appendOffset);
  for (std::uint32_t r : lockedRecords) held.push_back(recordOffset + r);
  std::vector<LockRange> gaps;
  std::uint64_t from = appendOffset;
  for (std::uint64_t at : held) {
    if (at > from) gaps.push_back({from, at - from});
    from = at + 1;
  }
  const std::uint64_t end = appendOffset + fileLockLength;
  if (end > from) gaps.push_back({from, end - from});
  return gaps;
}

int Table::lockFile() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (isFileLocked) return rSuccess;
  // The append byte kept with the latch is the engine's, not the caller's.
  if (isAppendLeased && !isAppendLocked) dbf.unlock(appendOffset, 1);
  isAppendLeased = false;
  dropRecordLease();
  std::vector<LockRange> gaps = fileLockGaps();
  if (!lockGivenBackByLeases(gaps)) return rLocked;
  fileLockRanges = std::move(gaps);
  isFileLocked = true;
  return rSuccess;
}

void Table::releaseFileLock() {
  for (const LockRange& r : fileLockRanges) dbf.unlock(r.offset, r.length);
  fileLockRanges.clear();
  isFileLocked = false;
}

int Table::unlock() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  int rc = commit();
  int bulkRc = endBulk();
  if (rc == rSuccess) rc = bulkRc;
  for (std::uint32_t r : lockedRecords) {
    if (!leasedLocks.count(r)) dbf.unlock(recordOffset + r, 1);
  }
  lockedRecords.clear();
  leasedLocks.clear();
  if (isAppendLocked) dbf.unlock(appendOffset, 1);
  isAppendLocked = false;
  releaseFileLock();
  return rc;
}

int Table::flush() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  int rc = commit();
  if (rc == rSuccess) rc = flushBulk();
  return rc;
}

int Table::reindex() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  int rc = commit();
  if (rc != rSuccess) return rc;
  if (!hasIndex) return rSuccess;
  bool isOwnLock = !isFileLocked;
  if (isOwnLock && (rc = lockFile()) != rSuccess) return rc;
  rc = beginWrite();
  if (rc == rSuccess && (rc = closeIndexChange()) != rSuccess) endWrite();
  if (rc == rSuccess) {
    rc = repairIndex();
    endWrite();
  }
  if (isOwnLock) releaseFileLock();
  return rc;
}

// The rows that stay, renumbered from 1, go into a new table file and a
// new index built from them; both replace the old ones at once.
int Table::pack() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  int rc = commit();
  if (rc != rSuccess) return rc;
  bool isOwnLock = !isFileLocked;
  if (isOwnLock && (rc = lockFile()) != rSuccess) return rc;
  rc = beginWrite();
  if (rc == rSuccess && (rc = closeIndexChange()) != rSuccess) endWrite();
  if (rc == rSuccess) {
    std::vector<unsigned char> kept;
    std::vector<unsigned char> r(static_cast<std::size_t>(recordBytes));
    std::uint32_t count = 0;
    for (std::uint32_t i = 1; i <= records && rc == rSuccess; ++i) {
      rc = readRecord(i, r.data());
      if (rc != rSuccess || r[0] == '*') continue;
      kept.insert(kept.end(), r.begin(), r.end());
      ++count;
    }
    std::vector<unsigned char> dbfImage, indexImage;
    if (rc == rSuccess) rc = tableImage(kept, count, true, dbfImage);
    if (rc == rSuccess && hasIndex) {
      std::vector<IndexFile::TagContent> content;
      rc = collectTagContent(kept.data(), count, content);
      if (rc == rSuccess) indexImage = index.image(content);
      if (rc == rSuccess && indexImage.empty()) rc = eParameter;
    }
    if (rc == rSuccess) rc = replaceFiles(dbfImage, nullptr, hasIndex ? &indexImage : nullptr);
    if (rc == rSuccess) rc = refreshHeader();
    if (rc == rSuccess && hasIndex) {
      bool needsRepair = false;
      rc = index.refresh(needsRepair);
    }
    endWrite();
  }
  if (isOwnLock) releaseFileLock();
  setEof();
  return rc;
}

// Every memo of every row is copied by its block number into a new memo
// file, in record order, with its type; the rows get the new numbers. A
// memo that cannot be read stops the compress before anything is written.
int Table::memoCompress() {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  int rc = commit();
  if (rc != rSuccess || !hasMemo || !memo.isOpen()) return rc;
  if (memo.blockSize() == 0) return eDamaged;
  bool isOwnLock = !isFileLocked;
  if (isOwnLock && (rc = lockFile()) != rSuccess) return rc;
  rc = beginWrite();
  if (rc == rSuccess && (rc = closeIndexChange()) != rSuccess) endWrite();
  if (rc == rSuccess) {
    std::vector<unsigned char> rows(static_cast<std::size_t>(records) * static_cast<std::size_t>(recordBytes));
    MemoFile::Image memoImage(memo.blockSize());
    std::string text;
    for (std::uint32_t i = 1; i <= records && rc == rSuccess; ++i) {
      unsigned char* row = rows.data() + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(recordBytes);
      rc = readRecord(i, row);
      for (int j = 0; j < fieldCount() && rc == rSuccess; ++j) {
        std::uint32_t block = 0;
        if (isMemo(j)) rc = memoBlock(j, row, block);
        if (rc != rSuccess || block == 0) continue;
        std::uint32_t type = 0;
        rc = memo.read(block, type, text);
        if (rc == rSuccess) rc = memoImage.add(type, text, block);
        if (rc == rSuccess) setMemoBlock(j, row, block);
      }
    }
    std::vector<unsigned char> dbfImage;
    if (rc == rSuccess) rc = tableImage(rows, records, false, dbfImage);
    if (rc == rSuccess) {
      std::vector<unsigned char> memoBytes = memoImage.bytes();
      rc = replaceFiles(dbfImage, &memoBytes, nullptr);
    }
    if (rc == rSuccess) rc = refreshHeader();
    endWrite();
  }
  if (isOwnLock) releaseFileLock();
  return rc;
}

// The new table file: the header as it stands with the new count, today's
// date, the pack or compress counted and the replacing mark, which the
// last step of the replacement clears; then the rows and the end mark.
int Table::tableImage(const std::vector<unsigned char>& rows, std::uint32_t count, bool isPack,
                      std::vector<unsigned char>& image) {
  image.assign(static_cast<std::size_t>(headerBytes), 0);
  if (dbf.read(0, image.data(), image.size()) != static_cast<long long>(image.size())) return eRead;
  putLe32(image.data() + 4, count);
  int y, m, d;
  osToday(y, m, d);
  image[1] = static_cast<unsigned char>(std::clamp(y - 1900, 0, 255));
  image[2] = static_cast<unsigned char>(m);
  image[3] = static_cast<unsigned char>(d);
  if (isPack) {
    putLe16(image.data() + packCountAt, static_cast<std::uint16_t>(packCount + 1));
  } else {
    putLe16(image.data() + compressCountAt, static_cast<std::uint16_t>(compressCount + 1));
  }
  image[replacingAt] = replacingMark;
  image.insert(image.end(), rows.begin(), rows.end());
  image.push_back(0x1A);
  return rSuccess;
}

std::string Table::journalPath() const { return ReplaceJournal::pathFor(basePath); }

// The journal first, then the mark that makes it count, then the copy.
int Table::replaceFiles(std::vector<unsigned char>& dbfImage, std::vector<unsigned char>* pMemoImage,
                        std::vector<unsigned char>* pIndexImage) {
  std::vector<ReplaceJournal::Image> images;
  if (pIndexImage) images.push_back({ReplaceJournal::indexImage, pIndexImage, {}});
  if (pMemoImage) images.push_back({ReplaceJournal::memoImage, pMemoImage, {}});
  images.push_back({ReplaceJournal::dbfImage, &dbfImage, {}});
  std::string journal = journalPath();
  int rc = ReplaceJournal::write(journal, images);
  if (rc == rSuccess) rc = setReplacing(true);
  if (rc != rSuccess) {
    OsFile::remove(journal.c_str());
    return rc;
  }
  return finishReplace();
}

int Table::setReplacing(bool isReplacing) {
  unsigned char mark = isReplacing ? replacingMark : 0;
  return dbf.write(replacingAt, &mark, 1) && dbf.flush() ? rSuccess : eWrite;
}

int Table::copyImage(const std::vector<unsigned char>& bytes, int kind) {
  if (kind == ReplaceJournal::dbfImage) {
    return dbf.write(0, bytes.data(), bytes.size()) && dbf.truncate(bytes.size()) && dbf.flush() ? rSuccess : eWrite;
  }
  std::string path = withExtension(basePath, kind == ReplaceJournal::memoImage ? ".FPT" : ".CDX");
  OsFile f;
  if (!f.open(path.c_str()) && !f.create(path.c_str(), false)) return eOpen;
  if (f.isReadOnly()) return eWrite;
  return f.write(0, bytes.data(), bytes.size()) && f.truncate(bytes.size()) && f.flush() ? rSuccess : eWrite;
}

// Under the exclusive latch, with the table file writable. A journal that
// is there without the mark is dropped: the pack or compress stopped
// before it changed anything. With the mark the journal is copied in full
// (it is complete: the mark is set only after it), then it goes, then the
// mark; a crash in between repeats the copy at the next access.
int Table::finishReplace() {
  std::string journal = journalPath();
  unsigned char mark = 0;
  if (dbf.read(replacingAt, &mark, 1) != 1) return eRead;
  if (mark != replacingMark) {
    if (OsFile::exists(journal.c_str()) && !OsFile::remove(journal.c_str())) return eWrite;
    return rSuccess;
  }
  std::vector<ReplaceJournal::Image> images;
  int rc = ReplaceJournal::read(journal, images);
  if (rc == eOpen) return setReplacing(false);
  if (rc != rSuccess) return rc;
  for (const auto& image : images) {
    if (rc == rSuccess) rc = copyImage(image.bytes, image.kind);
  }
  if (rc == rSuccess && !OsFile::remove(journal.c_str())) rc = eWrite;
  if (rc == rSuccess) rc = setReplacing(false);
  return rc;
}

// What a pack or compress cut off left behind is finished or removed
// before the table is read. A live one holds the latch: when it cannot be
// had, the files are left to it.
int Table::finishAtOpen() {
  if (!OsFile::exists(journalPath().c_str())) return rSuccess;
  if (dbf.isReadOnly()) return rSuccess;
  if (latch(true) != rSuccess) return rSuccess;
  int rc = finishReplace();
  unlatch();
  return rc;
}

int Table::checkTags(std::vector<Tag*>& disagreeing) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  disagreeing.clear();
  int rc = commit();
  if (rc != rSuccess || !hasIndex) return rc;
  rc = beginRead();
  if (rc != rSuccess) return rc;
  std::vector<IndexFile::TagContent> content;
  rc = collectTagContent(content);
  for (auto& c : content) {
    if (rc != rSuccess) break;
    Tag& tag = *c.pTag;
    std::sort(c.entries.begin(), c.entries.end());
    std::vector<std::pair<std::string, std::uint32_t>> found;
    IndexCursor walker;
    int step = index.first(tag, walker);
    // One entry more than the rows give is enough to disagree.
    while (step == rSuccess && found.size() <= c.entries.size()) {
      found.emplace_back(walker.key, walker.record);
      step = index.next(tag, walker);
    }
    std::sort(found.begin(), found.end());
    if ((step != rSuccess && step != rEof) || found != c.entries) disagreeing.push_back(&tag);
  }
  cursor = IndexCursor();
  endRead();
  if (rc != rSuccess) return rc;
  return disagreeing.empty() ? rSuccess : eDamaged;
}

}  // namespace xbase
