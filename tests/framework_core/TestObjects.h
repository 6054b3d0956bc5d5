#pragma once

#include "framework/core/Object.h"

// An element with a value: compares and hashes by value, counts deletions.
class Item : public Object {
 public:
  explicit Item(int v, unsigned h = 0xFFFFFFFF) : value(v), hashValue(h == 0xFFFFFFFF ? unsigned(v) : h) {}
  ~Item() override { ++deleted; }
  int compare(Object* other) override {
    auto* o = dynamic_cast<Item*>(other);
    if (!o) return Object::compare(other);
    return value < o->value ? -1 : value > o->value ? 1 : 0;
  }
  unsigned int hash() override { return hashValue & 0xFFFF; }

  int value;
  unsigned hashValue;
  static int deleted;
};
