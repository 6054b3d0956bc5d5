#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "framework/core/Object.h"

// Reference-counted body of a handle (OcfRep). Container bodies override
// findLike, insert and remove; other bodies keep the defaults.
class KVO_API Rep : public Object {
 public:
  Rep() = default;
  ~Rep() override;

  virtual Object* findLike(Object* probe);
  virtual void insert(Object* element);
  virtual void remove(Object* element);

  // Calls f for each element in forward order; used to release owned
  // elements without needing the handle's iterator.
  virtual void forEachElement(void (*f)(Object*, void*), void* context);

  // Elements that a replica shares with the body it was copied from: the
  // original body's owner deletes them, this body never does.
  bool isBorrowed(Object* element) const;
  void markBorrowed(Object* element);
  void unmarkBorrowed(Object* element);

  std::int32_t refCount = 1;

 private:
  std::unique_ptr<std::unordered_set<Object*>> pBorrowed;
};
