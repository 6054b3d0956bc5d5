/*
 * Declares the linked list: List is the handle that users hold, ListRep the body with the chain,
 * and ListNode one link in it.
 */
#pragma once

#include "framework/core/Container.h"

class KVO_API ListNode : public Object {
 public:
  Object* pElement = nullptr;
  ListNode* pNext = nullptr;
  ListNode* pPrev = nullptr;
};

// Body of a List: the nodes belong to the body, the elements do not.
class KVO_API ListRep : public Rep {
 public:
  ListRep() = default;
  // A copied body would share the nodes, and both destructors would delete them.
  ListRep(const ListRep&) = delete;
  ListRep& operator=(const ListRep&) = delete;
  ~ListRep() override;

  Object* findLike(Object* probe) override;
  void insert(Object* element) override;
  void remove(Object* element) override;
  void forEachElement(void (*f)(Object*, void*), void* context) override;

  ListNode* pHead = nullptr;
  ListNode* pTail = nullptr;
};

// Elements in insertion order.
class KVO_API List : public Container {
 public:
  explicit List(int autoDelete = 1) : Container(autoDelete) {}
  List(const List& other) = default;
  List& operator=(const List& other) = default;
  ~List() override = default;

  void makeRep() override;
  Iter* newIter() override;
  Container* newContainer() override;
  Object* pObject(int first) override;

  // Null while there is no body; the cast holds because makeRep puts a ListRep into pRep.
  ListRep* body() const { return static_cast<ListRep*>(pRep); }
};
