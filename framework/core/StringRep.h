#pragma once

#include "framework/core/Rep.h"

// Body of a String: a character buffer of size + 1 bytes from the framework
// allocator. The NUL decides the length, which may be below size.
class KVO_API StringRep : public Rep {
 public:
  explicit StringRep(unsigned size);
  StringRep(const StringRep&) = delete;
  StringRep& operator=(const StringRep&) = delete;
  ~StringRep() override;

  char* pText = nullptr;
  unsigned size = 0;
};
