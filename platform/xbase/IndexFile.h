#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/KeyExpression.h"
#include "platform/xbase/OsFile.h"

// The structural compound index (.CDX): a directory of tags, each a B+ tree
// of 512-byte nodes whose leaves hold compressed keys (FoxPro's compact
// format). Nodes read are kept decoded until another process changes the
// file, which the change counter in the file header tells.
//
// A program reading the file without locks, at any moment (also after the
// writer was killed), finds a whole tree: a node that splits goes to two new
// blocks and the old block is left as it was, so every node on disk points
// only at nodes already written, and one node's write (a parent taking the
// new halves, a neighbour's link) moves a reader from one whole tree to the
// next. Written nodes go out new ones first, then interior nodes, then
// leaves, then the tags' root pointers, and the header's mark last.
namespace xbase {

constexpr int nodeSize = 512;

struct IndexNode {
  std::uint32_t offset = 0;
  std::uint16_t attributes = 0;  // 1 root, 2 leaf
  std::uint32_t left = 0xFFFFFFFFu;
  std::uint32_t right = 0xFFFFFFFFu;
  int count = 0;
  int keyLength = 0;
  std::vector<unsigned char> keys;      // count × keyLength
  std::vector<std::uint32_t> records;
  std::vector<std::uint32_t> children;  // interior nodes only
  bool isNew = false;  // allocated and not yet written: nothing on disk points at it
  // A leaf's key bytes once compressed and its largest record, kept up to
  // date by inserts and removals so that whether it fits needs no encoding
  // (-1: not known, counted when next asked).
  int storedBytes = -1;
  std::uint32_t maxRecord = 0;
  bool isLeaf() const { return (attributes & 2) != 0; }
  const unsigned char* key(int i) const { return keys.data() + static_cast<std::size_t>(i) * keyLength; }
};

// A place in a tag: the leaf, the entry in it, and the entry's key and
// record so that the place can be found again after the file changed.
struct IndexNode;

struct IndexCursor {
  std::uint32_t leaf = 0;
  const IndexNode* pLeaf = nullptr;  // valid while the cache generation holds
  std::uint64_t generation = 0;
  int index = -1;
  std::string key;
  std::uint32_t record = 0;
  bool isValid() const { return index >= 0; }
};

class IndexFile;

// The decoded nodes of one index file by their place in it: nodes lie on
// 512-byte boundaries, so the block number finds a node without hashing.
class NodeCache {
 public:
  IndexNode* find(std::uint32_t offset) const {
    std::size_t at = offset / nodeSize;
    return at < slots.size() ? slots[at].get() : nullptr;
  }
  IndexNode* put(std::uint32_t offset, std::unique_ptr<IndexNode> node);
  void erase(std::uint32_t offset);
  std::unique_ptr<IndexNode> take(std::uint32_t offset);
  void clear();
  std::size_t size() const { return count; }

 private:
  std::vector<std::unique_ptr<IndexNode>> slots;
  std::size_t count = 0;
};

class Tag {
 public:
  std::string name;
  std::string expression;
  std::string filter;
  std::uint32_t header = 0;  // offset of the tag header
  std::uint32_t root = 0;
  int keyLength = 0;
  bool isUnique = false;
  bool isDescending = false;
  KeyExpression key;
  KeyExpression forExpression;
  ValueType keyType = ValueType::Character;
  unsigned char trailByte = ' ';
  bool isUsable = false;  // its expressions compiled over the table's fields

  // The key of a record and whether the record belongs to the tag.
  bool keyOf(const unsigned char* pRecord, std::string& out) const;
  // The search key of a seek text: the bytes to compare and how many.
  void seekKey(const char* pText, std::string& out) const;
};

class IndexFile {
 public:
  bool open(const char* path);
  bool isOpen() const { return file.isOpen(); }
  OsFile& osFile() { return file; }
  void close();

  // Reads the header; reloads the tags when another process changed the
  // file. Answers 0, or eDamaged; `needsRepair` tells of a write that was
  // cut off in the middle.
  int refresh(bool& needsRepair);
  std::uint32_t counter() const { return knownCounter; }
  // Brackets a change: marks the file as being written, then writes the
  // nodes the change touched and marks the file as consistent. Both move
  // the counter, and so does every write of nodes before them, so a program
  // reading the file without locks has read a whole index, the mark set or
  // not, when the counter was the same before and after it read the file;
  // the mark left by a writer that died tells the next writer to rebuild
  // the index from the rows.
  int beginChange();
  int endChange();
  std::size_t heldNodes() const { return dirty.size(); }
  // Between operations: drops the nodes kept once they are too many,
  // writing those a change touched first.
  int trimCache();
  // Leaves a change that stopped halfway marked in the file (so that the
  // index is rebuilt) and forgets what this handle held of it.
  void abandonChange();
  bool isChanging() const { return isMarked; }

  std::vector<std::unique_ptr<Tag>>& tags() { return tagList; }

  // Positioning in stored (ascending) order. Each answers 0, rEof when there
  // is no such entry, or a negative code.
  int first(Tag& tag, IndexCursor& cursor);
  int last(Tag& tag, IndexCursor& cursor);
  int next(Tag& tag, IndexCursor& cursor);
  int previous(Tag& tag, IndexCursor& cursor);
  // First entry not below (key, record) comparing `length` key bytes;
  // with `isAfter` the first entry above every key with that prefix.
  int locate(Tag& tag, const std::string& key, std::size_t length, std::uint32_t record, bool isAfter,
             IndexCursor& cursor);
  // Puts the cursor back on its entry, or on the next one when it is gone.
  int relocate(Tag& tag, IndexCursor& cursor, bool& isExact);

  int insert(Tag& tag, const std::string& key, std::uint32_t record);
  int remove(Tag& tag, const std::string& key, std::uint32_t record);

  // Writes a complete new index file with these tags and their entries
  // (sorted here); keeps the change counter rising.
  struct TagContent {
    Tag* pTag;
    std::vector<std::pair<std::string, std::uint32_t>> entries;
  };
  int rebuild(std::vector<TagContent>& content);
  // The same file as bytes, for writing elsewhere first (empty on failure).
  std::vector<unsigned char> image(std::vector<TagContent>& content);
  // The next refresh reloads the tags: the file was replaced as a whole.
  void forgetTags() { knownCounter = 0xFFFFFFFFu; }
  static int createEmpty(const char* path, std::vector<TagContent>& content, bool doReplace);

 private:
  OsFile file;
  std::uint32_t knownCounter = 0xFFFFFFFFu;
  bool isMarked = false;  // this handle set the mark of a change under way
  unsigned char headerMiddle[4] = {10, 0, 0xE0, 1};  // key length, options, signature
  std::vector<std::unique_ptr<Tag>> tagList;
  NodeCache cache;
  std::map<std::uint32_t, unsigned char> dirty;  // nodes changed in this change, with their trail byte
  std::map<std::uint32_t, std::uint32_t> roots;  // tag header -> root pointer not yet written
  // Blocks no node uses any more: those the tree on disk still points at
  // until the next write of nodes, and those it stopped pointing at, since.
  std::vector<std::uint32_t> leftBlocks;
  std::deque<std::pair<std::uint32_t, std::chrono::steady_clock::time_point>> freeBlocks;
  static constexpr auto reuseAfter = std::chrono::seconds(1);
  // Kept from one insert or removal to the next, to save their allocations.
  std::vector<std::pair<IndexNode*, int>> pathScratch;
  std::vector<IndexNode*> raisedScratch, writtenScratch;
  std::uint64_t generation = 1;  // moves whenever cached nodes are dropped
  void forget();
  IndexNode* cursorLeaf(const IndexCursor& cursor);
  IndexNode* placedLeaf(const IndexCursor& cursor);
  long long fileSize = 0;

  int loadTags();
  int readNode(std::uint32_t offset, const Tag& tag, IndexNode*& pNode);
  int writeNode(IndexNode& node, const Tag& tag);
  int writeDirty();
  int writeCounter(bool isChanging);
  int allocate(std::uint32_t& offset);
  void noteRoot(const Tag& tag);
  int moveToNewBlock(Tag& tag, std::vector<std::pair<IndexNode*, int>>& path, IndexNode*& pNode,
                     std::vector<IndexNode*>& written);
  int descend(Tag& tag, const std::string& key, std::size_t length, std::uint32_t record, bool isAfter,
              std::vector<std::pair<IndexNode*, int>>* pPath, IndexNode*& pLeaf, int& index);
  int settle(Tag& tag, IndexNode* pLeaf, int index, IndexCursor& cursor, bool isForward);
  int splitUp(Tag& tag, std::vector<std::pair<IndexNode*, int>>& path, IndexNode* pNode,
              const std::vector<IndexNode*>& dirty);
  static bool encode(const IndexNode& node, const Tag& tag, unsigned char* pOut);
  static bool fits(IndexNode& node, const Tag& tag);
  static int decode(const unsigned char* pIn, int keyLength, unsigned char trail, IndexNode& node);
  static std::vector<unsigned char> buildImage(std::vector<TagContent>& content, std::uint32_t counter);
};

int compareEntry(const unsigned char* pKey, std::uint32_t record, const std::string& key, std::size_t length,
                 std::uint32_t wanted, bool isAfter);

}  // namespace xbase
