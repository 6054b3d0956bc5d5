/*
 * Checks the framework's containers through their common interface: order of iteration, growth,
 * lookup by an equal probe, sharing of one body between handles, and who deletes the elements. The
 * walk helper turns an iteration into a list of values that can be compared. Item counts its
 * deletions in a static, so the ownership tests set that count to zero first and read it once the
 * containers have gone out of scope. Containers built with 0 hold elements they must not delete,
 * such as those on the stack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Dictionary.h"
#include "framework/core/Hash.h"
#include "framework/core/Iter.h"
#include "framework/core/List.h"
#include "tests/framework_core/TestObjects.h"

namespace {

// Returns the values in the order the iterator meets them. Container and probe have to be set
// before init, and the same direction goes to init and to each step. The elements are cast without
// a check, so they must be Items.
std::vector<int> walk(Container& c, int forward, Object* probe = nullptr) {
  std::vector<int> values;
  std::unique_ptr<Iter> iter(c.newIter());
  iter->pContainer = &c;
  iter->pProbe = probe;
  iter->init(forward);
  while (Object* o = iter->getpObjectPostIterate(forward)) values.push_back(static_cast<Item*>(o)->value);
  return values;
}

}  // namespace

TEST(ArrayTest, GrowsByTwelveThenSixtyPercent) {
  Array a(0);
  Item items[13] = {Item(0), Item(1), Item(2), Item(3), Item(4), Item(5), Item(6),
                    Item(7), Item(8), Item(9), Item(10), Item(11), Item(12)};
  a.insert(&items[0]);
  EXPECT_EQ(a.capacity(), 12);
  EXPECT_EQ(a.used(), 1);
  for (int i = 1; i < 13; ++i) a.insert(&items[i]);
  // The thirteenth insert finds 12 places full, and 12 * 1.6 = 19.2 is cut to 19.
  EXPECT_EQ(a.capacity(), 19);
  EXPECT_EQ(a.used(), 13);
}

TEST(ArrayTest, InsertAtLeavesHolesAndIterationSkipsThem) {
  Array a(0);
  Item x(7);
  a.insertAt(&x, 20);
  EXPECT_EQ(a.capacity(), 21);
  // used is the highest filled position plus one, holes included, so one element at 20 gives 21.
  EXPECT_EQ(a.used(), 21);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.pObjectAt(i), nullptr);
  // pObject takes 1 for the first element and 0 for the last, passing over holes; with a single
  // element both are x.
  EXPECT_EQ(a.pObject(1), &x);
  EXPECT_EQ(a.pObject(0), &x);

  Array b(0);
  Item v[6] = {Item(0), Item(1), Item(2), Item(3), Item(4), Item(5)};
  for (Item& i : v) b.insert(&i);
  b.removeAt(3);
  EXPECT_EQ(b.pObjectAt(3), nullptr);
  EXPECT_EQ(b.pObjectAt(4), &v[4]);
  EXPECT_EQ(walk(b, 1), (std::vector<int>{0, 1, 2, 4, 5}));
  EXPECT_EQ(walk(b, 0), (std::vector<int>{5, 4, 2, 1, 0}));
  // Positions out of range are ignored on removal and answer null on reading.
  b.removeAt(-1);
  b.removeAt(999);
  EXPECT_EQ(b.pObjectAt(-1), nullptr);
  EXPECT_EQ(b.pObjectAt(999), nullptr);
}

TEST(ArrayTest, AppendingToAFullArrayReplacesTheLastPosition) {
  Array a(0);
  Item last(1), extra(2);
  // 8000 is the highest position an array takes. Once it is filled, both an append and an insert
  // at 12000 land there and replace what it holds.
  a.insertAt(&last, 8000);
  EXPECT_EQ(a.used(), 8001);
  a.insert(&extra);
  EXPECT_EQ(a.pObjectAt(8000), &extra);
  a.insertAt(&last, 12000);
  EXPECT_EQ(a.pObjectAt(8000), &last);
}

TEST(ArrayTest, ProbeIteratorAnswersOnlyEqualElements) {
  Array a;
  for (int v : {1, 2, 1, 3, 1}) a.insert(new Item(v));
  Item probe(1);
  EXPECT_EQ(walk(a, 1, &probe), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(static_cast<Item*>(a.findLike(&probe))->value, 1);
  a.removeAllLike(&probe);
  EXPECT_EQ(walk(a, 1), (std::vector<int>{2, 3}));
  // The removed elements were not deleted: clean them up through a walk.
}

TEST(SharingTest, CopyOnWriteAndSelfAssignment) {
  Array a(0);
  Item x(1), y(2);
  a.insert(&x);
  Array b = a;
  EXPECT_EQ(a.refCount(), 2);
  // The first change through a shared handle gives b a body of its own, so a keeps its one element
  // and both counts fall back to 1.
  b.insert(&y);
  EXPECT_EQ(a.used(), 1);
  EXPECT_EQ(b.used(), 2);
  EXPECT_EQ(a.refCount(), 1);
  EXPECT_EQ(b.refCount(), 1);

  // A change of an unshared body allocates nothing new.
  Rep* body = b.pRepBody();
  b.removeAt(0);
  EXPECT_EQ(b.pRepBody(), body);

  // Assigning a handle to itself must not release the last reference before taking it again. y is
  // still at 1 because removeAt(0) left a hole.
  b = b;
  EXPECT_EQ(b.refCount(), 1);
  EXPECT_EQ(b.pObjectAt(1), &y);
}

TEST(SharingTest, LastOfThreeHandlesDeletesOnce) {
  Item::deleted = 0;
  auto* a = new List;
  a->insert(new Item(1));
  a->insert(new Item(2));
  auto* b = new List(*a);
  auto* c = new List(*b);
  EXPECT_EQ(a->refCount(), 3);
  // The handle that made the list goes first, to show that the elements belong to the shared body
  // and live until its last handle is gone.
  delete a;
  delete c;
  EXPECT_EQ(Item::deleted, 0);
  delete b;
  EXPECT_EQ(Item::deleted, 2);
}

TEST(OwnershipTest, ReplicatedOwningCopiesNeverDeleteTwice) {
  Item::deleted = 0;
  {
    List first;
    first.insert(new Item(1));
    first.insert(new Item(2));
    List second = first;
    // This insert separates the two lists. The copy still shows 1 and 2 but owns just 3; being
    // declared later, it is also destroyed first, while 1 and 2 must stay alive for the other
    // list.
    second.insert(new Item(3));
    EXPECT_EQ(walk(second, 1), (std::vector<int>{1, 2, 3}));
  }
  // Each element deleted exactly once: 1 and 2 by the first body, 3 by the copy.
  EXPECT_EQ(Item::deleted, 3);

  Item::deleted = 0;
  {
    List first;
    first.insert(new Item(1));
    List second = first;
    second.autoDelete = 0;
    second.insert(new Item(2));
    first.clear();
  }
  // The non-owning copy never deletes; the cleared first handle did not either.
  EXPECT_EQ(Item::deleted, 0);
}

TEST(OwnershipTest, SameElementTwiceIsDeletedOnce) {
  Item::deleted = 0;
  {
    Array a;
    auto* x = new Item(5);
    a.insertAt(x, 0);
    a.insertAt(x, 4);
  }
  EXPECT_EQ(Item::deleted, 1);
}

TEST(ListTest, OrderRemoveAndEnds) {
  List l(0);
  Item v[4] = {Item(1), Item(2), Item(3), Item(4)};
  for (Item& i : v) l.insert(&i);
  EXPECT_EQ(l.pObject(1), &v[0]);
  EXPECT_EQ(l.pObject(0), &v[3]);
  l.remove(&v[0]);
  l.remove(&v[3]);
  EXPECT_EQ(walk(l, 1), (std::vector<int>{2, 3}));
  EXPECT_EQ(walk(l, 0), (std::vector<int>{3, 2}));
  l.insert(nullptr);
  EXPECT_EQ(walk(l, 1).size(), 2u);
}

TEST(HashTest, BucketsKeepInsertionOrder) {
  Hash h(0);
  Item a(10, 0), b(20, 11), c(30, 22), d(40, 5);
  for (Item* i : {&a, &b, &c, &d}) h.insert(i);
  // 0, 11 and 22 all fall into bucket 0 of 11, in insertion order.
  EXPECT_EQ(walk(h, 1), (std::vector<int>{10, 20, 30, 40}));
  // Backwards, the buckets run from the last to the first as well: 40 in bucket 5 comes before the
  // reversed chain of bucket 0.
  EXPECT_EQ(walk(h, 0), (std::vector<int>{40, 30, 20, 10}));
  // The probe shares its bucket with 10 and 30, so equality, not the hash alone, has to pick out
  // b.
  Item probe(20, 11);
  EXPECT_EQ(h.findLike(&probe), &b);
  EXPECT_EQ(walk(h, 1, &probe), (std::vector<int>{20}));
  h.remove(&a);
  EXPECT_EQ(walk(h, 1), (std::vector<int>{20, 30, 40}));
}

TEST(HashTest, ResizeIsSeenByEverySharingHandle) {
  Hash h(0);
  std::vector<std::unique_ptr<Item>> items;
  for (int i = 0; i < 30; ++i) {
    items.push_back(std::make_unique<Item>(i));
    h.insert(items.back().get());
  }
  Hash other = h;
  // Unlike an insert, a resize works on the shared body and does not separate the handles. Finding
  // 17 afterwards shows that the elements were spread again for 3 buckets.
  h.resize(3);
  EXPECT_EQ(h.body()->bucketCount, 3);
  EXPECT_EQ(other.body()->bucketCount, 3);
  auto values = walk(other, 1);
  EXPECT_EQ(values.size(), 30u);
  Item probe(17);
  EXPECT_EQ(other.findLike(&probe), items[17].get());
}

TEST(DictionaryTest, InsertLookupDelete) {
  Item probe(1), two(2);
  Item::deleted = 0;
  {
    Dictionary d;
    d.insertAssoc(new Item(1), new Item(100));
    auto* key = new Item(1);
    auto* value = new Item(200);
    // The key is already present, so the first value, 100, stays and the refused pair remains the
    // caller's to delete.
    d.insertAssoc(key, value);
    EXPECT_EQ(static_cast<Item*>(d.lookupAssoc(&probe))->value, 100);
    delete key;
    delete value;
    d.insertAssoc(new Item(2), new Item(300));
    d.deleteAssoc(&two);
    EXPECT_EQ(d.lookupAssoc(&two), nullptr);
    // Two deletions are the refused pair, two the key and value that deleteAssoc removed; the pair
    // left in the dictionary brings the count to 6 at the end of the block.
    EXPECT_EQ(Item::deleted, 4);
  }
  EXPECT_EQ(Item::deleted, 6);
}

TEST(ContainerTest, EmptyHandlesAnswerNull) {
  Array a;
  List l;
  Hash h;
  Item probe(1);
  for (Container* c : std::initializer_list<Container*>{&a, &l, &h}) {
    EXPECT_EQ(c->findLike(&probe), nullptr);
    EXPECT_EQ(c->pObject(1), nullptr);
    EXPECT_EQ(c->findLike(nullptr), nullptr);
    c->remove(&probe);
    c->removeAllLike(&probe);
    EXPECT_TRUE(walk(*c, 1).empty());
  }
}
