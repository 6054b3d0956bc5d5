/*
 * Spreads elements over Lists by hash, so that a search compares only within one bucket. Insert,
 * remove and findLike reach their List through bucketOf and bucket, and insert alone makes a
 * missing one. For this to work an element's hash must stay the same while it is held, and
 * elements that compare equal must hash alike.
 */
#include "framework/core/Hash.h"

#include <vector>

#include "framework/core/Iter.h"

HashRep::HashRep(int count) : bucketCount(static_cast<std::int16_t>(count < 1 ? 1 : count)) {}

HashRep::~HashRep() {
  for (int k = 0; k < buckets.used(); ++k) delete static_cast<List*>(buckets.pObjectAt(k));
  buckets.clear();
}

int HashRep::bucketOf(Object* element) {
  // A hash of 0x1002A is masked to 42, and 42 % 11 puts the element in bucket 9.
  lastBucket = static_cast<std::int16_t>((element->hash() & 0xFFFF) % static_cast<unsigned>(bucketCount));
  return lastBucket;
}

List* HashRep::bucket(int k) { return static_cast<List*>(buckets.pObjectAt(k)); }

void HashRep::insert(Object* element) {
  const int k = bucketOf(element);
  List* list = bucket(k);
  if (!list) {
    list = new List(0);
    if (!list) return;
    buckets.insertAt(list, k);
  }
  list->insert(element);
}

void HashRep::remove(Object* element) {
  if (List* list = bucket(bucketOf(element))) list->remove(element);
}

Object* HashRep::findLike(Object* probe) {
  List* list = bucket(bucketOf(probe));
  return list ? list->findLike(probe) : nullptr;
}

void HashRep::forEachElement(void (*f)(Object*, void*), void* context) {
  for (int k = 0; k < buckets.used(); ++k) {
    if (List* list = bucket(k); list && list->body()) list->body()->forEachElement(f, context);
  }
}

void Hash::makeRep() {
  releaseBody();
  pRep = new HashRep;
}

Iter* Hash::newIter() { return new IterHash; }

Container* Hash::newContainer() { return new Hash; }

Object* Hash::pObject(int first) {
  // With first 0 the iterator runs backwards, so the answer is the tail of the last filled bucket.
  Iter* iter = newIter();
  if (!iter) return nullptr;
  iter->pContainer = this;
  iter->init(first);
  Object* element = iter->getpObjectPostIterate(first);
  delete iter;
  return element;
}

void Hash::resize(int n) {
  if (n < 1 || !body()) return;
  HashRep* rep = body();
  std::vector<Object*> elements;
  // Gathered before the Lists are deleted; the new bucketCount must be in place before the
  // inserts, since bucketOf divides by it.
  rep->forEachElement([](Object* e, void* c) { static_cast<std::vector<Object*>*>(c)->push_back(e); },
                      &elements);
  for (int k = 0; k < rep->buckets.used(); ++k) delete rep->bucket(k);
  rep->buckets.clear();
  rep->bucketCount = static_cast<std::int16_t>(n);
  for (Object* element : elements) rep->insert(element);
}
