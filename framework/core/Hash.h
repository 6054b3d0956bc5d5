#pragma once

#include <cstdint>

#include "framework/core/Array.h"
#include "framework/core/Container.h"
#include "framework/core/List.h"

// Body of a Hash: bucket k of the bucket array holds the List of the
// elements whose hash modulo bucketCount is k, made on first use.
class KVO_API HashRep : public Rep {
 public:
  explicit HashRep(int bucketCount = 11);
  HashRep(const HashRep&) = delete;
  HashRep& operator=(const HashRep&) = delete;
  ~HashRep() override;

  Object* findLike(Object* probe) override;
  void insert(Object* element) override;
  void remove(Object* element) override;
  void forEachElement(void (*f)(Object*, void*), void* context) override;

  int bucketOf(Object* element);
  List* bucket(int k);

  std::int16_t bucketCount;
  std::int16_t lastBucket = 0;
  Array buckets{0};
};

// Elements in buckets by their own hash.
class KVO_API Hash : public Container {
 public:
  explicit Hash(int autoDelete = 1) : Container(autoDelete) {}
  Hash(const Hash& other) = default;
  Hash& operator=(const Hash& other) = default;
  ~Hash() override = default;

  void makeRep() override;
  Iter* newIter() override;
  Container* newContainer() override;
  Object* pObject(int first) override;

  // Re-buckets every element into n buckets in place: every handle sharing
  // the body sees the new layout.
  void resize(int n);

  HashRep* body() const { return static_cast<HashRep*>(pRep); }
};
