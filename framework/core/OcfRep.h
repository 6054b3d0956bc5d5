#pragma once

#include "framework/core/Object.h"
#include "framework/core/Rep.h"

// Handle over a reference-counted body: copies share the body, a change
// first makes the body private (replicate).
class KVO_API OcfRep : public Object {
 public:
  OcfRep() = default;
  OcfRep(const OcfRep& other);
  OcfRep& operator=(const OcfRep& other);
  ~OcfRep() override;

  virtual void deleteObjects();
  virtual void free();
  virtual void replicate();
  virtual void copyAutoDelete(const OcfRep& other);
  virtual void makeRep();

  void copy(const OcfRep& other);
  void assign(const OcfRep& other);

  Rep* pRepBody() const { return pRep; }
  int refCount() const { return pRep ? pRep->refCount : 0; }

 protected:
  // Drops the reference without the virtual free chain; used by destructors.
  void releaseBody();

  Rep* pRep = nullptr;
};
