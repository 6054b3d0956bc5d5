/*
 * Checks the allocator behind Object, the default comparison and the framework's string table.
 * Requests are rounded to size classes, and freed blocks are kept for reuse. The counters are
 * static and shared by the whole process, so tests compare them with values taken at their own
 * start.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Qel.h"
#include "tests/framework_core/TestObjects.h"

// A static member needs exactly one definition in the program, or linking fails.
int Item::deleted = 0;

TEST(Allocator, SizeClassesRoundUp) {
  struct Case {
    unsigned request, size;
    int list;
  } cases[] = {{1, 8, 2}, {8, 8, 2}, {9, 16, 3}, {16, 16, 3}, {17, 32, 4},
               {1000, 1024, 9}, {1024, 1024, 9}, {0x7FFF, 0x8000, 14}, {0x8000, 0x8010, 15}, {50000, 0x8010, 15}};
  for (const Case& c : cases) {
    // freeListIndex rounds its argument in place, so a copy keeps the request for the message. 9
    // becomes 16 in list 3. From 0x8000 up, every case gives 0x8010 and list 15, even 50000, which
    // is larger than that size.
    unsigned size = c.request;
    EXPECT_EQ(Qel::freeListIndex(size), c.list) << c.request;
    EXPECT_EQ(size, c.size) << c.request;
  }
}

TEST(Allocator, BlocksAreSixteenByteAligned) {
  // The small sizes matter most: blocks packed 8 bytes apart would not all be aligned to 16.
  for (std::size_t size : {1u, 8u, 9u, 24u, 100u, 1024u, 5000u, 0x8010u, 70000u}) {
    void* p = Object::operator new(size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
    Object::operator delete(p);
  }
}

TEST(Allocator, CountReturnsAndMemoryOnlyGrows) {
  const auto countBefore = Object::count;
  const auto memoryBefore = Object::memory;
  std::vector<Item*> items;
  for (int i = 0; i < 500; ++i) items.push_back(new Item(i));
  // The count rises by one per Item; the vector's own storage does not pass through Object's
  // operator new.
  EXPECT_EQ(Object::count, countBefore + 500);
  EXPECT_GT(Object::memory, memoryBefore);
  const auto memoryPeak = Object::memory;
  for (Item* item : items) delete item;
  EXPECT_EQ(Object::count, countBefore);
  // Deleting lowers the count but not the memory, as the blocks stay with the allocator.
  EXPECT_EQ(Object::memory, memoryPeak);
  // Freed blocks are reused before the heap is asked again.
  for (int i = 0; i < 500; ++i) items[static_cast<std::size_t>(i)] = new Item(i);
  EXPECT_EQ(Object::memory, memoryPeak);
  for (Item* item : items) delete item;
}

TEST(Allocator, LargeRequestsComeFromTheHeap) {
  // An array of 8001 slots needs more than the largest class on 64-bit.
  Array a(0);
  Item x(1);
  // Index 8000 needs 8001 slots, which is 64008 bytes with 8-byte pointers, well over 0x8000.
  a.insertAt(&x, 8000);
  EXPECT_EQ(a.pObjectAt(8000), &x);
  EXPECT_EQ(a.capacity(), 8001);
}

TEST(ObjectModel, DefaultsCompareByIdentity) {
  Object a, b;
  EXPECT_EQ(a.compare(&a), 0);
  EXPECT_NE(a.compare(&b), 0);
  // Swapping the two sides must flip the sign, or sorting by this order would be inconsistent.
  EXPECT_EQ(a.compare(&b), -b.compare(&a));
  EXPECT_LE(a.hash(), 0xFFFFu);
  EXPECT_EQ(a.isA(ctObject), 1);
  EXPECT_EQ(a.isA(ctString), 0);
}

TEST(ObjectModel, StringTableLoadsFromTheLibrary) {
  ASSERT_NE(Qel::hInstanceDll, nullptr);
  // The texts must come from a separate module, or the lookups below would search the program
  // itself.
  EXPECT_NE(Qel::hInstanceDll, GetModuleHandleA(nullptr));
  char text[64] = {};
  ASSERT_GT(LoadStringA(Qel::hInstanceDll, 200, text, sizeof text), 0);
  EXPECT_STREQ(text, "Allocates: ");
  // The program's own module does not hold the framework's texts.
  EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 200, text, sizeof text), 0);
}

TEST(ObjectModel, MemoryTextShowsTheCountersOnOneLine) {
  const std::string before = Object::memoryText();
  {
    std::vector<Item*> items;
    for (int i = 0; i < 10; ++i) items.push_back(new Item(i));
    for (Item* item : items) delete item;
  }
  const std::string after = Object::memoryText();
  // Cuts the text before the memory figure, which may grow while the Items live, and keeps the
  // part that must return to its old value.
  const auto allocates = [](const std::string& s) { return s.substr(0, s.find("  Memory: ")); };
  EXPECT_EQ(allocates(before), allocates(after));
  EXPECT_EQ(after.rfind("Allocates: ", 0), 0u);
  EXPECT_NE(after.find("  Bitmap memory: "), std::string::npos);
}
