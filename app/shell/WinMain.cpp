#include <windows.h>

#include <cstdlib>

#include "framework/core/Applic.h"
#include "framework/core/Frame.h"
#include "framework/core/MdiChild.h"
#include "framework/core/Qel.h"

// Test frame of the main program: starts the framework, puts up an MDI frame
// with two document windows and runs the framework's message loop.
namespace {

constexpr int kShowMaximized = 3;
constexpr int kFrameCaption = 1;
constexpr int kFirstDocumentCaption = 2;

void openDocument(int captionId) {
  Attr attr(nullptr, Rect(0, 0, -32768, -32768), String(captionId, 1), 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CallBack none;
  Window* child = Window::make(ctMdiChild, attr, none);
  if (!child) return;
  child->windowBrush(Window::kSystemColor, BS_SOLID, 0);
  child->showWindow(1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (Qel::taskCount != 0) return 0;
  Qel::setParams(instance, kShowMaximized, __argc, __argv);
  Attr attr(nullptr, Rect(-32768, -32768, -32768, -32768), String(kFrameCaption, 1));
  CallBack none;
  Window* frame = Window::make(ctFrame, attr, none);
  if (!frame || !frame->hwnd()) return 1;
  Qel::show();
  openDocument(kFirstDocumentCaption);
  openDocument(kFirstDocumentCaption + 1);
  frame->mdiCascade(0);
  MSG message{};
  for (;;) {
    const int got = Qel::peekMessage(&message);
    Qel::restorepQelData();
    if (!got) {
      Qel::idle();
      continue;
    }
    if (!Qel::translateandDispatch(message)) break;
  }
  Applic::unRegister();
  return static_cast<int>(message.wParam);
}
