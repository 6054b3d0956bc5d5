#include "plugins/lab/LabModule.h"

namespace {
HINSTANCE module = nullptr;
}  // namespace

HINSTANCE labModule() { return module; }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

// The platform's exit routine keeps ordinal 1; nobody calls it.
extern "C" int WINAPI WEP(int) { return 1; }
