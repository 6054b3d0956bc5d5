#pragma once

#include <memory>
#include <vector>

#include "framework/core/Container.h"
#include "framework/core/Iter.h"

// Walks a container's elements into a vector, so callers may change the
// container while they work through the elements.
template <class T>
std::vector<T*> elementsOf(Container& c) {
  std::vector<T*> out;
  std::unique_ptr<Iter> iter(c.newIter());
  if (!iter) return out;
  iter->pContainer = &c;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) out.push_back(static_cast<T*>(o));
  return out;
}
