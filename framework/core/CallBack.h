#pragma once

#include <type_traits>

#include "framework/core/CallBackEvent.h"
#include "framework/core/Event.h"
#include "framework/core/Object.h"

// Binds a member operation of an object to one event number. Windows keep a
// list of them and raise an event by calling, in registration order, every
// callback registered for its number. A callback without object is inert.
class KVO_API CallBack : public Object {
 public:
  using MemberFunction = void (Object::*)(Event&);

  CallBack() = default;
  CallBack(MemberFunction memberFunction, Object* object, CallBackEvent event)
      : event(event), memberFunction(memberFunction), pObject(object) {}
  // Any member operation of an Object-derived class taking Event&; the
  // object may be given later (null until then).
  template <class T>
    requires std::is_base_of_v<Object, T>
  CallBack(void (T::*f)(Event&), std::type_identity_t<T>* object, CallBackEvent event)
      : CallBack(static_cast<MemberFunction>(f), object, event) {}

  // Calls the operation on the object with e; nothing when there is no
  // object or no operation.
  void doCallBack(Event& e);

  // Orders by event number, so a probe with an event number finds exactly
  // the callbacks of that event; -1 against anything but a CallBack.
  int compare(Object* other) override;
  unsigned int hash() override;
  int isA(ClassType t) override;

  CallBackEvent event = evDefault;
  MemberFunction memberFunction = nullptr;
  Object* pObject = nullptr;
};
