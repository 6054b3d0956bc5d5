#include "framework/services/IdleHook.h"

CallBack* IdleHook::arm(const CallBack&) { return nullptr; }

void IdleHook::disarm(CallBack* armed) {
  if (!armed) return;
  armed->pObject = nullptr;
  armed->memberFunction = nullptr;
}

HWND IdleHook::applicationWindow() { return nullptr; }

UINT IdleHook::asyncReadMessage() { return RegisterWindowMessageA("KvoAsyncReadCallBack"); }
