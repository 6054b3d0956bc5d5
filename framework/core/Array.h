#pragma once

#include <cstdint>

#include "framework/core/Container.h"

// Body of an Array: a slot vector with holes. used is one past the highest
// position ever written; iteration and search stop there.
class KVO_API ArrayRep : public Rep {
 public:
  ArrayRep() = default;
  ArrayRep(const ArrayRep&) = delete;
  ArrayRep& operator=(const ArrayRep&) = delete;
  ~ArrayRep() override;

  Object* findLike(Object* probe) override;
  void insert(Object* element) override;
  void remove(Object* element) override;
  void forEachElement(void (*f)(Object*, void*), void* context) override;

  void storeAt(Object* element, int position);
  void grow(int needed);
  Object* at(int position) const;

  Object** slots = nullptr;
  std::int16_t used = 0;
  std::int16_t capacity = 0;
};

// Positions 0..8000, possibly with holes.
class KVO_API Array : public Container {
 public:
  static constexpr int kLastPosition = 8000;

  explicit Array(int autoDelete = 1) : Container(autoDelete) {}
  Array(const Array& other) = default;
  Array& operator=(const Array& other) = default;
  ~Array() override = default;

  void replicate() override;
  void makeRep() override;
  Iter* newIter() override;
  Container* newContainer() override;
  Object* pObject(int first) override;

  void insertAt(Object* element, int position);
  Object* pObjectAt(int position);
  void removeAt(int position);
  void expandTo(int n);

  int used() const;
  int capacity() const;

 protected:
  ArrayRep* body() const { return static_cast<ArrayRep*>(pRep); }
};
