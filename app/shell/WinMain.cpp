#include <windows.h>

#include <cstdlib>

#include "app/shell/MainFrame.h"
#include "app/shell/ProgramInstance.h"
#include "framework/core/Applic.h"
#include "framework/core/Qel.h"

// The program entry: one running copy of the program, the frame, and the
// framework's message loop with its idle work until the application quits.
namespace {
constexpr int kShowMaximized = 3;
}  // namespace

int WINAPI WinMain(HINSTANCE module, HINSTANCE, LPSTR, int) {
  // Libraries come from the program's folder and the system's only, never
  // from the current folder or the path (a shared data folder among them).
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  const ProgramInstance instance(ProgramInstance::kMainProgram);
  if (!instance.isOnlyCopy() || Qel::taskCount != 0) return 0;
  Qel::setParams(module, kShowMaximized, __argc, __argv);
  QelData* const ownData = Qel::pQelData;
  createMainFrame();
  Qel::show();
  MSG message{};
  for (;;) {
    const int got = Qel::peekMessage(&message);
    Qel::pQelData = ownData;
    if (!got) {
      Qel::idle();
      continue;
    }
    if (!Qel::translateandDispatch(message)) break;
  }
  Applic::unRegister();
  return static_cast<int>(message.wParam);
}
