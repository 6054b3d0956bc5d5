// Waits for the main program's frame on the (virtual) desktop, drops its
// File menu with the Lists sub-menu open, writes a picture of the screen as
// a BMP file and closes the program:
//   frame_shot <file.bmp> [settle ms]
// The settle time (default 7500 ms) lets the start-up banner close first.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "tests/framework_ui/shots/WindowPicture.h"

namespace {

constexpr const char* kFrameClass = "QELFRAME";

void key(HWND window, WPARAM virtualKey) {
  PostMessageA(window, WM_KEYDOWN, virtualKey, 0);
  PostMessageA(window, WM_KEYUP, virtualKey, 0xC0000000);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: frame_shot <file.bmp> [settle ms]\n");
    return 2;
  }
  const DWORD settle = argc > 2 ? static_cast<DWORD>(std::atoi(argv[2])) : 7500;
  HWND frame = nullptr;
  for (int tries = 0; tries < 200 && !frame; ++tries) {
    frame = FindWindowA(kFrameClass, nullptr);
    if (!frame) Sleep(100);
  }
  if (!frame) {
    std::fprintf(stderr, "frame_shot: no frame\n");
    return 1;
  }
  Sleep(settle);
  SetForegroundWindow(frame);
  PostMessageA(frame, WM_SYSCOMMAND, SC_KEYMENU, 'f');
  Sleep(800);
  key(frame, VK_RIGHT);
  Sleep(1200);
  const bool written = writeBmp(nullptr, argv[1]);
  for (int i = 0; i < 3; ++i) key(frame, VK_ESCAPE);
  Sleep(300);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  return written ? 0 : 1;
}
