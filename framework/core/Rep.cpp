/*
 * Gives bodies without elements do-nothing element operations, and keeps borrowed marks in a set
 * created at the first mark, so an unmarked body carries only a null pointer.
 */
#include "framework/core/Rep.h"

Rep::~Rep() = default;

Object* Rep::findLike(Object*) { return nullptr; }
void Rep::insert(Object*) {}
void Rep::remove(Object*) {}
void Rep::forEachElement(void (*)(Object*, void*), void*) {}

bool Rep::isBorrowed(Object* element) const { return pBorrowed && pBorrowed->count(element) != 0; }

void Rep::markBorrowed(Object* element) {
  if (!pBorrowed) pBorrowed = std::make_unique<std::unordered_set<Object*>>();
  pBorrowed->insert(element);
}

void Rep::unmarkBorrowed(Object* element) {
  if (pBorrowed) pBorrowed->erase(element);
}
