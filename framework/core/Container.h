#pragma once

#include <cstdint>

#include "framework/core/OcfRep.h"

class Iter;

// Object container over a shared body; an auto-delete handle deletes its
// elements when it drops the last reference to the body.
class KVO_API Container : public OcfRep {
 public:
  explicit Container(int autoDelete = 1) : autoDelete(static_cast<std::int16_t>(autoDelete)) {}
  Container(const Container& other);
  Container& operator=(const Container& other);
  ~Container() override;

  void deleteObjects() override;
  void free() override;
  void replicate() override;
  void copyAutoDelete(const OcfRep& other) override;

  virtual Iter* newIter() = 0;
  virtual Container* newContainer() = 0;
  virtual Object* pObject(int first) = 0;

  void insert(Object* element);
  void remove(Object* element);
  Object* findLike(Object* probe);
  void removeAllLike(Object* probe);
  void checkAutoDelete();
  void clear();

  std::int16_t autoDelete;

 protected:
  // The body's elements released when this handle owns the last reference;
  // usable from destructors, where the handle's own virtuals are gone.
  void releaseOwned();
};
