#include <windows.h>

#include "framework/core/Qel.h"

// The library's entry keeps its own module: the framework's texts and
// bitmaps are loaded from it.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    Qel::hInstanceDll = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
