/*
 * Walks arrays, lists and hashes with one shared pattern: init stands on the first match, and
 * getpObjectPostIterate returns the current element after moving to the next match. IterHash
 * combines the other two, with an IterArray over the buckets and an IterList inside the current
 * bucket. Since the next element is chosen ahead of time, a walk should pass the same direction to
 * init and to the steps after it.
 */
#include "framework/core/Iter.h"

#include "framework/core/Array.h"
#include "framework/core/Hash.h"
#include "framework/core/List.h"

bool Iter::matches(Object* element) const {
  // Null slots are refused even without a probe, which lets an array walk pass over gaps.
  if (!element) return false;
  return !pProbe || element->compare(pProbe) == 0;
}

namespace {

ArrayRep* arrayBody(Container* container) {
  auto* array = dynamic_cast<Array*>(container);
  return array ? static_cast<ArrayRep*>(array->pRepBody()) : nullptr;
}

ListRep* listBody(Container* container) {
  auto* list = dynamic_cast<List*>(container);
  return list ? list->body() : nullptr;
}

}  // namespace

void IterArray::init(int forward) {
  ArrayRep* rep = arrayBody(pContainer);
  if (!rep || rep->used == 0) {
    position = -1;
    return;
  }
  position = static_cast<std::int16_t>(forward ? 0 : rep->used - 1);
  if (!matches(rep->at(position))) filter(forward);
}

void IterArray::filter(int forward) {
  ArrayRep* rep = arrayBody(pContainer);
  if (!rep || position < 0) {
    position = -1;
    return;
  }
  int p = position;
  for (;;) {
    p += forward ? 1 : -1;
    if (p < 0 || p >= rep->used) {
      // Stepping back from 0 ends here too; -1 then makes later calls answer null.
      position = -1;
      return;
    }
    if (matches(rep->at(p))) {
      position = static_cast<std::int16_t>(p);
      return;
    }
  }
}

Object* IterArray::getpObjectPostIterate(int forward) {
  ArrayRep* rep = arrayBody(pContainer);
  // The array may have shrunk since the last step, so position is checked again.
  if (!rep || position < 0 || position >= rep->used) return nullptr;
  Object* element = rep->at(position);
  filter(forward);
  return element;
}

void IterList::init(int forward) {
  ListRep* rep = listBody(pContainer);
  pNode = rep ? (forward ? rep->pHead : rep->pTail) : nullptr;
  if (pNode && !matches(pNode->pElement)) filter(forward);
}

void IterList::filter(int forward) {
  while (pNode) {
    pNode = forward ? pNode->pNext : pNode->pPrev;
    if (pNode && matches(pNode->pElement)) return;
  }
}

Object* IterList::getpObjectPostIterate(int forward) {
  if (!pNode) return nullptr;
  Object* element = pNode->pElement;
  // Moving on first keeps pNode valid if the caller then removes the returned element in a forward
  // walk.
  filter(forward);
  return element;
}

IterHash::IterHash() : pIterBuckets(new IterArray), pIterBucket(new IterList) {}

IterHash::~IterHash() {
  delete pIterBuckets;
  delete pIterBucket;
}

void IterHash::init(int forward) {
  pBucket = nullptr;
  auto* hash = dynamic_cast<Hash*>(pContainer);
  HashRep* rep = hash ? hash->body() : nullptr;
  if (!rep || !pIterBuckets || !pIterBucket) return;
  pIterBucket->pProbe = pProbe;
  if (pProbe) {
    // Elements equal to the probe must share its hash, so this one bucket is enough.
    pBucket = rep->bucket(rep->bucketOf(pProbe));
    pIterBucket->pContainer = pBucket;
    pIterBucket->init(forward);
    return;
  }
  pIterBuckets->pContainer = &rep->buckets;
  pIterBuckets->pProbe = nullptr;
  pIterBuckets->init(forward);
  nextBucket(forward);
}

bool IterHash::nextBucket(int forward) {
  while (Object* next = pIterBuckets->getpObjectPostIterate(forward)) {
    pBucket = static_cast<List*>(next);
    pIterBucket->pContainer = pBucket;
    pIterBucket->init(forward);
    // HashRep::remove leaves emptied Lists in place, so a bucket may have nothing to give.
    if (pIterBucket->pNode) return true;
  }
  pBucket = nullptr;
  pIterBucket->pContainer = nullptr;
  pIterBucket->pNode = nullptr;
  return false;
}

Object* IterHash::getpObjectPostIterate(int forward) {
  if (!pBucket || !pIterBucket) return nullptr;
  if (Object* element = pIterBucket->getpObjectPostIterate(forward)) return element;
  if (pProbe || !nextBucket(forward)) return nullptr;
  return pIterBucket->getpObjectPostIterate(forward);
}
