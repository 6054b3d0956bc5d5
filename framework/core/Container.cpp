/*
 * Provides the sharing and ownership rules common to the containers. Handles share a body until
 * one changes it; insert, remove and removeAllLike call replicate first, so the others keep their
 * contents. Elements are deleted only by the last handle on a body, and only when autoDelete is
 * set.
 */
#include "framework/core/Container.h"

#include <algorithm>
#include <vector>

#include "framework/core/Iter.h"

Container::Container(const Container& other) : OcfRep(other), autoDelete(other.autoDelete) {}

Container& Container::operator=(const Container& other) {
  assign(other);
  return *this;
}

Container::~Container() { releaseOwned(); }

namespace {

void collect(Object* element, void* context) {
  static_cast<std::vector<Object*>*>(context)->push_back(element);
}

}  // namespace

void Container::releaseOwned() {
  // Must come before releaseBody, since afterwards the elements can no longer be reached through
  // this handle.
  if (pRep && pRep->refCount == 1 && autoDelete) deleteObjects();
  releaseBody();
}

// Each distinct element is deleted once, and elements a replica borrowed
// from another body are left to that body's owner.
void Container::deleteObjects() {
  if (!pRep) return;
  std::vector<Object*> elements;
  pRep->forEachElement(collect, &elements);
  std::sort(elements.begin(), elements.end());
  elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
  for (Object* element : elements) {
    if (element && !pRep->isBorrowed(element)) delete element;
  }
}

void Container::checkAutoDelete() {
  if (pRep && pRep->refCount == 1 && autoDelete) deleteObjects();
}

void Container::free() {
  checkAutoDelete();
  OcfRep::free();
}

// Unlike free, this lets the body go without calling deleteObjects.
void Container::clear() { releaseBody(); }

void Container::copyAutoDelete(const OcfRep& other) {
  if (const auto* container = dynamic_cast<const Container*>(&other)) autoDelete = container->autoDelete;
}

void Container::replicate() {
  if (!pRep || pRep->refCount <= 1) return;
  // Works through the virtual newContainer and newIter, so a derived container gets a copy of its
  // own kind.
  Container* fresh = newContainer();
  if (!fresh) return;
  fresh->makeRep();
  Iter* iter = newIter();
  if (iter) {
    iter->pContainer = this;
    iter->init(1);
    while (Object* element = iter->getpObjectPostIterate(1)) fresh->insert(element);
    delete iter;
  }
  Rep* body = fresh->pRep;
  // The body is taken out first, or the destructor of fresh would release it and could delete the
  // elements.
  fresh->pRep = nullptr;
  delete fresh;
  // The elements still belong to the old body, so the copy must not delete them.
  if (body) body->forEachElement([](Object* e, void* b) { static_cast<Rep*>(b)->markBorrowed(e); }, body);
  --pRep->refCount;
  pRep = body;
}

void Container::insert(Object* element) {
  if (!element) return;
  if (!pRep) makeRep();
  replicate();
  if (!pRep) return;
  pRep->insert(element);
}

void Container::remove(Object* element) {
  if (!element || !pRep) return;
  replicate();
  pRep->remove(element);
}

Object* Container::findLike(Object* probe) {
  if (!probe || !pRep) return nullptr;
  // Reading needs no private body, so the shared one is searched directly.
  return pRep->findLike(probe);
}

void Container::removeAllLike(Object* probe) {
  if (!probe || !pRep) return;
  replicate();
  while (Object* found = pRep->findLike(probe)) pRep->remove(found);
}
