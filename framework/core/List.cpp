/*
 * Holds elements in a doubly linked chain that grows at the tail. The body owns the nodes and
 * joins the neighbours of a removed one, while pHead and pTail are either both null or mark the
 * two ends. Removal goes by address, searching by compare.
 */
#include "framework/core/List.h"

#include "framework/core/Iter.h"

ListRep::~ListRep() {
  ListNode* node = pHead;
  while (node) {
    ListNode* next = node->pNext;
    delete node;
    node = next;
  }
}

void ListRep::insert(Object* element) {
  auto* node = new ListNode;
  // Object's operator new answers null when memory runs out, and the element is then not added.
  if (!node) return;
  node->pElement = element;
  node->pPrev = pTail;
  if (pTail)
    pTail->pNext = node;
  else
    pHead = node;
  pTail = node;
}

void ListRep::remove(Object* element) {
  for (ListNode* node = pHead; node; node = node->pNext) {
    // An element inserted twice loses only its first node per call.
    if (node->pElement != element) continue;
    if (node->pPrev)
      node->pPrev->pNext = node->pNext;
    else
      pHead = node->pNext;
    if (node->pNext)
      node->pNext->pPrev = node->pPrev;
    else
      pTail = node->pPrev;
    delete node;
    return;
  }
}

Object* ListRep::findLike(Object* probe) {
  for (ListNode* node = pHead; node; node = node->pNext) {
    if (node->pElement && node->pElement->compare(probe) == 0) return node->pElement;
  }
  return nullptr;
}

void ListRep::forEachElement(void (*f)(Object*, void*), void* context) {
  for (ListNode* node = pHead; node; node = node->pNext) {
    if (node->pElement) f(node->pElement, context);
  }
}

void List::makeRep() {
  releaseBody();
  pRep = new ListRep;
}

Iter* List::newIter() { return new IterList; }

Container* List::newContainer() { return new List; }

Object* List::pObject(int first) {
  ListRep* rep = body();
  if (!rep) return nullptr;
  ListNode* node = first ? rep->pHead : rep->pTail;
  return node ? node->pElement : nullptr;
}
