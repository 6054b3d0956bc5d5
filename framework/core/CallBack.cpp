/*
 * Calls the bound member function, and compares and hashes callbacks by event number alone, so two
 * callbacks for one event count as equal.
 */
#include "framework/core/CallBack.h"

void CallBack::doCallBack(Event& e) {
  if (!pObject || !memberFunction) return;
  (pObject->*memberFunction)(e);
}

int CallBack::compare(Object* other) {
  if (!other || !other->isA(ctCallBack)) return -1;
  const int mine = event;
  const int theirs = static_cast<CallBack*>(other)->event;
  return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}

unsigned int CallBack::hash() { return static_cast<unsigned int>(event) & 0xFFFF; }

int CallBack::isA(ClassType t) { return t == ctCallBack ? 1 : 0; }
