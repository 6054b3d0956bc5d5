#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/Api.h"
#include "framework/core/ClassType.h"

// Root of every framework class: class number, ordering and hash for the
// containers, and the pooled allocator with its counters.
class KVO_API Object {
 public:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;
  virtual ~Object();

  // Negative, 0 or positive; 0 means equal for every container search.
  virtual int compare(Object* other);
  // 16-bit hash used by the Hash buckets.
  virtual unsigned int hash();
  // 1 when the object counts as class t.
  virtual int isA(ClassType t);

  // The allocator never throws: null means the heap refused, and a
  // new-expression then builds nothing.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* p) noexcept;

  // Objects allocated and not yet deleted.
  static std::int32_t count;
  // Bytes taken from the general heap for the pools; only grows.
  static std::int32_t memory;
  // Bytes held by bitmap bodies.
  static std::int32_t bitmapMemory;

  // The one line shown by showMemory, from framework texts 200, 201, 202.
  static std::string memoryText();
  static void showMemory();
};
