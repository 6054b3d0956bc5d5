/*
 * Links code outside the window classes to the application window, which is looked up again on
 * each call because it may be gone. arm hands out the window's copy of a callback, and that
 * pointer is what disarm expects back.
 */
#include "framework/services/IdleHook.h"

#include <memory>

#include "framework/core/Iter.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"

namespace {

Window* application() { return *Qel::pApplic(); }

// 1 when the callback is still in the application window's list: a window
// that went away took its callbacks with it.
bool isListed(Window* app, CallBack* armed) {
  List& list = app->callBackList();
  std::unique_ptr<Iter> iter(list.newIter());
  if (!iter) return false;
  iter->pContainer = &list;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) {
    if (o == armed) return true;
  }
  return false;
}

}  // namespace

CallBack* IdleHook::arm(const CallBack& callBack) {
  Window* app = application();
  if (!app) return nullptr;
  CallBack* copy = app->insertCallBack(callBack);
  Qel::onIdle = 1;
  return copy;
}

void IdleHook::disarm(CallBack* armed) {
  Window* app = application();
  // The pointer is looked up in the list before it is written to, because the window may already
  // have freed the callback. isListed compares addresses only.
  if (!armed || !app || !isListed(app, armed)) return;
  armed->pObject = nullptr;
  armed->memberFunction = nullptr;
}

HWND IdleHook::applicationWindow() {
  Window* app = application();
  return app ? app->hwnd() : nullptr;
}

UINT IdleHook::asyncReadMessage() { return Qel::asyncReadCallBack; }
