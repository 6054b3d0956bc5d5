#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/xbase/FieldInfo.h"
#include "platform/xbase/IndexFile.h"
#include "platform/xbase/MemoFile.h"
#include "platform/xbase/OsFile.h"

// One open table: the .DBF with its memo file and structural index, the
// current record and its buffer, and the locks this handle holds.
//
// Several processes share the files. Short internal latches (a shared or
// exclusive byte-range lock on the table file) keep every read and write of
// the three files consistent; the record, append and file locks callers ask
// for are byte-range locks beyond the data and never wait. A writer keeps
// the index nodes it changes in memory while it holds the exclusive latch,
// with the index marked as changing, and writes them before it gives the
// latch back: other processes never see them half written, and a writer
// that dies leaves the mark, so the next writer rebuilds the index.
//
// A writer keeps the exclusive latch as a lease between its writes, and
// with it the append byte and every record's byte (while this handle holds
// no record lock of its own), so that its appends, row writes and record
// locks need no lock call each; another process whose lock of one of those
// bytes is refused takes the shared latch, which has the writer give them
// back, and tries again. Record locks its caller took meanwhile keep their
// bytes when the lease goes.
namespace xbase {

class Table;

// Fields whose record bytes hold a block number in the memo file: text
// memos (M) and the binary memos (G general, P picture, W blob, and B of
// width 10), each read as the bytes stored.
bool isMemoType(const FieldInfo& field);

// A field handle: the table's field by number, with the text last read.
struct Field {
  Table* pTable = nullptr;
  int index = 0;
  std::string text;
};

class Table {
 public:
  // `path` is the directory and table name, with or without ".DBF".
  // `pReadLock` points at the caller's read-lock setting (may be null).
  static int open(const char* path, const unsigned char* pReadLock, std::unique_ptr<Table>& table);
  ~Table();

  int close();

  int fieldCount() const { return static_cast<int>(fields.size()); }
  const FieldInfo& fieldInfo(int j) const { return fields[static_cast<std::size_t>(j)]; }
  Field* field(int j);  // 0-based; null when out of range
  int fieldNumber(const char* pName) const;  // 1-based; 0 when absent
  int recordLength() const { return recordBytes; }

  std::vector<Tag*> tags() const;
  Tag* tag(const char* pName) const;
  void selectTag(Tag* pTag);
  Tag* selectedTag() const { return pSelected; }

  int top();
  int bottom();
  int goEof();
  int go(std::uint32_t record);
  int skip(long count);
  int seek(const char* pText);
  bool isEof() const { return onEof; }
  bool isBof() const { return onBof; }
  std::uint32_t recordNumber() const { return current; }
  std::uint32_t recordCount();
  bool isDeleted() const { return buffer[0] == '*'; }

  // Field values of the current record buffer. A memo that cannot be read
  // (its pointer no block number, its block or length outside the memo
  // file, no block size, no memo file) reads empty, and fieldTextInto
  // answers eDamaged for it.
  std::string fieldText(int j);
  // The same into `out`, reusing its storage.
  int fieldTextInto(int j, std::string& out);
  // Dates give their day number, blankDay when blank.
  long fieldLong(int j);
  bool fieldTrue(int j);
  int assignText(int j, const std::string& text);
  int assignLong(int j, long value);
  int assignChar(int j, char c);
  const unsigned char* record() const { return buffer.data(); }

  void blank();
  void markDeleted();
  int appendStart(bool useMemo);
  int append();
  int appendBlank();

  // Appends in a batch: takes the file lock and keeps the table to itself
  // (other processes wait, then are answered 50) until unlock. Appended
  // records and memos are written in batches, so a crash loses at most the
  // batch not yet written; the files stay consistent with each other.
  int beginBulk();

  int lockRecord(std::uint32_t record);
  int lockAppend();
  int lockFile();
  int unlock();
  int flush();

  // Both write the new files beside the old ones (see ReplaceJournal) and
  // put them in place only when they are complete, so that a crash leaves
  // the old table or the new one; the next open or access finishes or
  // drops what a crash left. Other processes are kept out by the file lock
  // and the latch while it runs; afterwards a handle that saw the table
  // before a pack has lost its place (it stands at the end of file) and
  // one that saw it before a memo compress reads its record again.
  int pack();
  int memoCompress();
  int reindex();
  // Compares every tag with the rows: `disagreeing` receives the tags whose
  // entries are not exactly the rows' keys. Answers 0 when every tag
  // agrees, eDamaged when one does not, or the code of a failed read.
  int checkTags(std::vector<Tag*>& disagreeing);

  // Gives the shared latch back when it has been kept long enough (called
  // by the lease keeper's thread). True while a lease is still held, or
  // the table is busy and may hold one.
  bool expireLease();
  // Gives the latch back at once unless an operation is under way.
  void yieldLease();
  bool isSameFile(const Table& other) const {
    return hasIdentity && other.hasIdentity && fileVolume == other.fileVolume && fileNumber == other.fileNumber;
  }

 private:
  Table() = default;

  std::string basePath;
  OsFile dbf;
  MemoFile memo;
  IndexFile index;
  bool hasIndex = false;
  bool hasMemo = false;
  // The index was left marked as changing and this handle may not rebuild
  // it: positioning by a tag answers eDamaged.
  bool isIndexSuspect = false;
  // The pack and memo-compress counts of the table header as last seen.
  std::uint16_t packCount = 0;
  std::uint16_t compressCount = 0;
  bool isWritable = true;  // every tag expression understood
  std::vector<FieldInfo> fields;
  std::vector<std::unique_ptr<Field>> handles;
  int headerBytes = 0;
  int recordBytes = 0;
  std::uint32_t records = 0;
  std::vector<unsigned char> header;  // the header as read at open

  std::vector<unsigned char> buffer;
  std::uint32_t current = 0;
  bool onEof = true;
  bool onBof = false;
  bool isChanged = false;
  bool isAppending = false;
  bool isDateWritten = false;
  std::vector<int> memoPending;           // 1 where the memo field has a new text
  std::vector<std::string> memoTexts;     // the new texts
  Tag* pSelected = nullptr;
  IndexCursor cursor;
  const unsigned char* pReadLock = nullptr;

  // Every operation holds `mutex`; the lease keeper takes it too.
  std::recursive_mutex mutex;
  bool isLeased = false;
  bool isRenewing = false;  // the last lease ran out: let a waiting writer go first
  bool isYielded = false;   // the last lease went to a waiting handle: it goes first
  bool isWriteLease = false;  // the lease is the exclusive latch, kept after a write
  bool isUsed = false;        // the lease served an operation since it was taken or renewed
  bool hasIdentity = false;
  std::uint64_t fileVolume = 0;
  std::uint64_t fileNumber = 0;
  std::chrono::steady_clock::time_point leaseStart;
  bool isKept = false;  // registered with the lease keeper
  // Records read while no other process could write, kept by blocks until
  // the index's change counter shows another process's write.
  std::vector<std::vector<unsigned char>> recordBlocks;
  std::size_t cachedBytes = 0;
  std::uint32_t cacheVersion = 0;

  bool isChangeCut = false;  // a write failed in the middle of an index change
  std::chrono::steady_clock::time_point changeStart;  // when this handle marked the index
  bool isBulk = false;
  bool isBulkBroken = false;  // a batch write failed: nothing more is written
  std::vector<unsigned char> bulkRecords;  // appended records from bulkFirst on
  std::uint32_t bulkFirst = 0;

  std::set<std::uint32_t> lockedRecords;
  bool isAppendLocked = false;
  bool isAppendLeased = false;  // the append lock kept with the exclusive latch
  bool isRecordsLeased = false;  // every record's byte kept with the exclusive latch
  bool isRecordLeaseRefused = false;  // not to be asked again under this latch
  // Record locks the caller took while every record's byte was leased: no
  // lock of their own until the lease goes, when they keep their bytes.
  std::set<std::uint32_t> leasedLocks;
  bool isFileLocked = false;
  struct LockRange {
    std::uint64_t offset;
    std::uint64_t length;
  };
  // The file lock: the ranges between the bytes this handle held already.
  std::vector<LockRange> fileLockRanges;

  int load(const char* path);
  int loadLayout();
  int loadIndex(const std::string& path);

  int latch(bool isExclusive);
  void unlatch();
  bool leaseRecords();
  void dropRecordLease();
  int closeIndexChange();
  int beginIndexChange();
  int writeBackIndex();
  int trimIndexCache();
  bool tryLockRanges(const std::vector<LockRange>& ranges);
  bool lockGivenBackByLeases(const std::vector<LockRange>& ranges);
  std::vector<LockRange> fileLockGaps() const;
  void releaseFileLock();
  void releaseLease(bool hasRunOut = false);
  bool isWaitedFor();
  bool renewLease(std::chrono::steady_clock::time_point now);
  bool hasLease(std::chrono::steady_clock::time_point now);
  bool hasWriteLease();
  int beginRead();
  void endRead();
  int beginWrite();
  int refreshForWrite();
  void endWrite();
  void validateCache();
  int refreshHeader(bool& isReplacing);
  int refreshHeader();
  void adoptLayout(std::uint16_t packs, std::uint16_t compresses);
  int repairIndex();
  std::string journalPath() const;
  int finishAtOpen();
  int finishReplace();
  int setReplacing(bool isReplacing);
  int copyImage(const std::vector<unsigned char>& bytes, int kind);
  int replaceFiles(std::vector<unsigned char>& dbfImage, std::vector<unsigned char>* pMemoImage,
                   std::vector<unsigned char>* pIndexImage);
  int tableImage(const std::vector<unsigned char>& rows, std::uint32_t count, bool isPack,
                 std::vector<unsigned char>& image);
  int collectTagContent(const unsigned char* pRows, std::uint32_t count,
                        std::vector<IndexFile::TagContent>& content);

  int readRecord(std::uint32_t record, unsigned char* pOut);
  int writeRecord(std::uint32_t record, const unsigned char* pData);
  int writeCount(std::uint32_t count);
  void writeDate();
  int position(std::uint32_t record);
  void setEof();
  int positionOnCursor(int rc);
  template <class Body>
  int positioned(Body body);
  int lockForRead();
  int commit();
  int writeMemos(unsigned char* pRecord);
  int addRecord();
  int writeNewRecord(std::uint32_t record);
  int bufferRecord(std::uint32_t record);
  int flushBulk();
  int endBulk();
  bool isMemo(int j) const { return isMemoType(fields[static_cast<std::size_t>(j)]); }
  int memoBlock(int j, const unsigned char* pRecord, std::uint32_t& block) const;
  void setMemoBlock(int j, unsigned char* pRecord, std::uint32_t block) const;
  bool holdsRecordLock(std::uint32_t record) const;
  int tagStep(Tag& tag, bool isForward);
  int tagEnd(Tag& tag, bool isFirst);
  void clearPending();
  int collectTagContent(std::vector<IndexFile::TagContent>& content);
};

bool validName(const char* pName, std::string& upper);

}  // namespace xbase
