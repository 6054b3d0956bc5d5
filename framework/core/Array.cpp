/*
 * Implements a growing vector of object pointers that may contain holes. Several Array handles can
 * share one ArrayRep, so the changing operations call replicate first and then work on a private
 * body. Writes go through storeAt, which grows the vector and moves used forward, while removal
 * only blanks a slot. Elements are never deleted by the code here.
 */
#include "framework/core/Array.h"

#include <cstring>

#include "framework/core/Iter.h"

namespace {

Object** allocateSlots(int n) {
  auto** slots = static_cast<Object**>(Object::operator new(sizeof(Object*) * static_cast<std::size_t>(n)));
  // Zeroed slots are what marks a hole; searches and iteration skip null entries.
  if (slots) std::memset(slots, 0, sizeof(Object*) * static_cast<std::size_t>(n));
  return slots;
}

}  // namespace

ArrayRep::~ArrayRep() { Object::operator delete(slots); }

void ArrayRep::grow(int needed) {
  if (capacity >= needed) return;
  // Growth is by 60 percent in whole numbers, so the capacity goes 12, 19, 30 unless more is
  // needed at once, and it stops at 8001.
  int fresh = capacity == 0 ? 12 : capacity + capacity * 60 / 100;
  if (fresh < needed) fresh = needed;
  if (fresh > Array::kLastPosition + 1) fresh = Array::kLastPosition + 1;
  Object** vector = allocateSlots(fresh);
  // When memory runs out the old vector stays in place, and storeAt notices the unchanged
  // capacity.
  if (!vector) return;
  if (slots) std::memcpy(vector, slots, sizeof(Object*) * static_cast<std::size_t>(capacity));
  Object::operator delete(slots);
  slots = vector;
  capacity = static_cast<std::int16_t>(fresh);
}

void ArrayRep::storeAt(Object* element, int position) {
  if (position < 0) return;
  // The limit is part of the array's contract: position 8000 is the last.
  if (position > Array::kLastPosition) position = Array::kLastPosition;
  grow(position + 1);
  if (position >= capacity) return;
  slots[position] = element;
  if (position + 1 > used) used = static_cast<std::int16_t>(position + 1);
}

Object* ArrayRep::at(int position) const {
  if (position < 0 || position >= capacity || !slots) return nullptr;
  return slots[position];
}

void ArrayRep::insert(Object* element) {
  if (used > Array::kLastPosition - 1) used = Array::kLastPosition;
  // Appends one past the highest position ever written, so holes left by earlier removals are not
  // refilled.
  storeAt(element, used);
}

void ArrayRep::remove(Object* element) {
  for (int i = 0; i < used; ++i) {
    if (slots[i] == element) {
      // Only the first occurrence is blanked, and used stays as it is, so the other elements keep
      // their positions.
      slots[i] = nullptr;
      return;
    }
  }
}

Object* ArrayRep::findLike(Object* probe) {
  for (int i = 0; i < used; ++i) {
    if (slots[i] && slots[i]->compare(probe) == 0) return slots[i];
  }
  return nullptr;
}

void ArrayRep::forEachElement(void (*f)(Object*, void*), void* context) {
  for (int i = 0; i < used; ++i) {
    if (slots[i]) f(slots[i], context);
  }
}

void Array::makeRep() {
  releaseBody();
  pRep = new ArrayRep;
}

// Copies slot by slot instead of inserting one element after another, which would close the holes
// and shift positions. The copy is cut to used: a body with 13 positions used and a capacity of 19
// yields a capacity of 13. If memory runs out, the handle stays on the shared body.
void Array::replicate() {
  if (!pRep || pRep->refCount <= 1) return;
  ArrayRep* old = body();
  auto* fresh = new ArrayRep;
  if (!fresh) return;
  if (old->used > 0) {
    fresh->slots = allocateSlots(old->used);
    if (!fresh->slots) {
      delete fresh;
      return;
    }
    fresh->capacity = old->used;
    fresh->used = old->used;
    std::memcpy(fresh->slots, old->slots, sizeof(Object*) * static_cast<std::size_t>(old->used));
    for (int i = 0; i < old->used; ++i) {
      // The old body remains the owner, so deleting the copy's elements later passes over these.
      if (fresh->slots[i]) fresh->markBorrowed(fresh->slots[i]);
    }
  }
  --old->refCount;
  pRep = fresh;
}

Iter* Array::newIter() { return new IterArray; }

Container* Array::newContainer() { return new Array; }

Object* Array::pObject(int first) {
  ArrayRep* rep = body();
  if (!rep) return nullptr;
  // Nonzero asks for the element at the lowest filled position, zero for the one at the highest.
  if (first) {
    for (int i = 0; i < rep->used; ++i)
      if (rep->slots[i]) return rep->slots[i];
    return nullptr;
  }
  for (int i = rep->used; i-- > 0;)
    if (rep->slots[i]) return rep->slots[i];
  return nullptr;
}

void Array::insertAt(Object* element, int position) {
  if (!element || position < 0) return;
  if (!pRep) makeRep();
  replicate();
  if (ArrayRep* rep = body()) rep->storeAt(element, position);
}

Object* Array::pObjectAt(int position) {
  ArrayRep* rep = body();
  return rep ? rep->at(position) : nullptr;
}

void Array::removeAt(int position) {
  if (!pRep) return;
  replicate();
  ArrayRep* rep = body();
  if (rep && position >= 0 && position < rep->capacity) rep->slots[position] = nullptr;
}

void Array::expandTo(int n) {
  if (n <= 0) return;
  if (!pRep) makeRep();
  replicate();
  // Only reserves room; used does not change, so the new slots stay outside iteration.
  if (ArrayRep* rep = body()) rep->grow(n);
}

int Array::used() const { return body() ? body()->used : 0; }

int Array::capacity() const { return body() ? body()->capacity : 0; }
