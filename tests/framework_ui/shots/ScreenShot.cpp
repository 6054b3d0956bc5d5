// Waits for a top-level window of another program on the same (virtual)
// desktop, writes a picture of it as a BMP file and asks it to close:
//   screen_shot <window title> <file.bmp> [settle ms]
// It waits at most 20 seconds for the window, then the settle time (default
// 1500 ms) so that the window has painted.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "tests/framework_ui/shots/WindowPicture.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: screen_shot <window title> <file.bmp> [settle ms]\n");
    return 2;
  }
  const DWORD settle = argc > 3 ? static_cast<DWORD>(std::atoi(argv[3])) : 1500;
  HWND window = nullptr;
  for (int tries = 0; tries < 200 && !window; ++tries) {
    window = FindWindowA(nullptr, argv[1]);
    if (!window) Sleep(100);
  }
  if (!window) {
    std::fprintf(stderr, "screen_shot: no window \"%s\"\n", argv[1]);
    return 1;
  }
  Sleep(settle);
  const bool written = writeBmp(window, argv[2]);
  PostMessageA(window, WM_CLOSE, 0, 0);
  return written ? 0 : 1;
}
