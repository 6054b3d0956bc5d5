/*
 * Supplies memory for framework objects from free lists by size, along with the default identity
 * of an Object, which is its address. Operator new takes the first block of a list and has refill
 * cut a new chunk when the list is empty; operator delete reads the header in front of the object
 * to put the block back. Freed pool blocks stay in their list for reuse, while large ones return
 * to the heap. Both operators hold poolLock while they work.
 */
#include "framework/core/Object.h"

#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "framework/core/Qel.h"
#include "framework/core/Record.h"
#include "framework/ui/Message.h"

std::int32_t Object::count = 0;
std::int32_t Object::memory = 0;
std::int32_t Object::bitmapMemory = 0;

namespace {

// Every block starts with a 16-byte header so that the object after it is
// aligned for any type. Requests above the largest class come straight from
// the general heap and are marked so in the header.
struct BlockHeader {
  std::uint32_t classSize;
  std::uint8_t listIndex;
  std::uint8_t isFree;
  std::uint8_t pad[10];
};
static_assert(sizeof(BlockHeader) == 16);

constexpr std::uint8_t kHeapBlock = 0xFF;
constexpr unsigned kLargestClass = 0x8010;
constexpr unsigned kChunkBytes = 2048;

// One thread runs the framework, but device reader threads may build
// objects too; the lock costs little when uncontended.
std::atomic_flag poolLock = ATOMIC_FLAG_INIT;

struct PoolGuard {
  PoolGuard() {
    // The lock is not recursive: creating an Object while holding it would spin for good.
    while (poolLock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~PoolGuard() { poolLock.clear(std::memory_order_release); }
};

constexpr std::size_t strideOf(unsigned classSize) {
  // Rounds up to 16: class size 20 gives 51, cut down to a stride of 48.
  return (sizeof(BlockHeader) + classSize + 15) & ~std::size_t{15};
}

bool refill(void** head, unsigned classSize, int index) {
  const std::size_t stride = strideOf(classSize);
  // kChunkBytes is a target, not a limit: size 20 gives 2048 / 36 = 56 blocks, but 56 strides of
  // 48 take 2688 bytes.
  std::size_t blocks = kChunkBytes / (classSize + sizeof(BlockHeader));
  if (blocks < 1) blocks = 1;
  if (blocks > 256) blocks = 256;
  const std::size_t bytes = stride * blocks;
  auto* chunk = static_cast<unsigned char*>(std::malloc(bytes));
  if (!chunk) return false;
  Object::memory += static_cast<std::int32_t>(bytes);
  // Pushing the last block first makes the list hand blocks out in address order. A free block's
  // first bytes hold the link to the next one.
  for (std::size_t i = blocks; i-- > 0;) {
    auto* header = reinterpret_cast<BlockHeader*>(chunk + i * stride);
    header->classSize = classSize;
    header->listIndex = static_cast<std::uint8_t>(index);
    header->isFree = 1;
    void* payload = header + 1;
    *static_cast<void**>(payload) = *head;
    *head = payload;
  }
  return true;
}

}  // namespace

Object::~Object() = default;

int Object::compare(Object* other) {
  if (this == other) return 0;
  return reinterpret_cast<std::uintptr_t>(this) < reinterpret_cast<std::uintptr_t>(other) ? -1 : 1;
}

unsigned int Object::hash() {
  const auto address = reinterpret_cast<std::uintptr_t>(this);
  // A subclass that compares by value must override this too, or Hash may search the wrong bucket.
  return static_cast<unsigned int>((address ^ (address >> 16) ^ (address >> 32)) & 0xFFFF);
}

int Object::isA(ClassType t) { return t == ctObject ? 1 : 0; }

// Because this is noexcept, a null result makes the new expression yield null without running the
// constructor.
void* Object::operator new(std::size_t size) noexcept {
  PoolGuard guard;
  if (size > kLargestClass) {
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!header) return nullptr;
    header->classSize = static_cast<std::uint32_t>(size);
    header->listIndex = kHeapBlock;
    header->isFree = 0;
    ++count;
    return header + 1;
  }
  unsigned classSize = static_cast<unsigned>(size);
  const int index = Qel::freeListIndex(classSize);
  void** head = Qel::freeList(classSize);
  if (!*head && !refill(head, classSize, index)) return nullptr;
  void* payload = *head;
  *head = *static_cast<void**>(payload);
  auto* header = static_cast<BlockHeader*>(payload) - 1;
  header->isFree = 0;
  ++count;
  return payload;
}

void Object::operator delete(void* p) noexcept {
  if (!p) return;
  PoolGuard guard;
  auto* header = static_cast<BlockHeader*>(p) - 1;
  --count;
  if (header->listIndex == kHeapBlock) {
    // Malloc returned the header's address, not p.
    std::free(header);
    return;
  }
  unsigned classSize = header->classSize;
  // No size is passed in, so the one kept in the header picks the list.
  void** head = Qel::freeList(classSize);
  header->isFree = 1;
  *static_cast<void**>(p) = *head;
  *head = p;
}

namespace {

std::string frameworkText(UINT id) {
  char buffer[256] = {};
  const int n = LoadStringA(Qel::moduleDll(), id, buffer, sizeof buffer);
  // A missing string gives length 0 and so an empty text.
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace

std::string Object::memoryText() {
  return frameworkText(200) + std::to_string(count) + frameworkText(201) + std::to_string(memory) +
         frameworkText(202) + std::to_string(bitmapMemory);
}

void Object::showMemory() {
  const std::string text = memoryText();
  Record answers;
  Message::make(text.c_str(), "", Message::kOk, Message::kInformation, 0, answers);
}
