#pragma once

#include <cstdint>

#include "framework/core/Object.h"

class Container;
class ListNode;
class List;

// Walks a container forwards or backwards, optionally only over the elements
// that compare equal to a probe. Bind pContainer (and pProbe), init, then
// call getpObjectPostIterate until it answers null.
class KVO_API Iter : public Object {
 public:
  virtual Object* getpObjectPostIterate(int forward) = 0;
  virtual void init(int forward) = 0;

  Container* pContainer = nullptr;
  Object* pProbe = nullptr;

 protected:
  bool matches(Object* element) const;
};

class KVO_API IterArray : public Iter {
 public:
  Object* getpObjectPostIterate(int forward) override;
  void init(int forward) override;
  // Moves from the current place to the next wanted element.
  void filter(int forward);

  std::int16_t position = -1;
};

class KVO_API IterList : public Iter {
 public:
  Object* getpObjectPostIterate(int forward) override;
  void init(int forward) override;
  void filter(int forward);

  ListNode* pNode = nullptr;
};

class KVO_API IterHash : public Iter {
 public:
  IterHash();
  ~IterHash() override;
  Object* getpObjectPostIterate(int forward) override;
  void init(int forward) override;

  IterArray* pIterBuckets = nullptr;
  IterList* pIterBucket = nullptr;
  List* pBucket = nullptr;

 private:
  bool nextBucket(int forward);
};
