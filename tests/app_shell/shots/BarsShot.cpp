// Waits for the main program's frame on the (virtual) desktop, opens a new
// patient's demographic information (F2), then for each width given sizes
// the frame to it and writes a picture of the frame with its tool bar, side
// bar and status bar as <prefix>-<width>.bmp, and closes the program:
//   bars_shot <prefix> <width> [<width> ...]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/framework_ui/shots/WindowPicture.h"

namespace {

constexpr const char* kFrameClass = "QELFRAME";
constexpr int kAddPatient = 131;
constexpr int kHeight = 600;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bars_shot <prefix> <width> [<width> ...]\n");
    return 2;
  }
  HWND frame = nullptr;
  for (int tries = 0; tries < 200 && !frame; ++tries) {
    frame = FindWindowA(kFrameClass, nullptr);
    if (!frame) Sleep(100);
  }
  if (!frame) {
    std::fprintf(stderr, "bars_shot: no frame\n");
    return 1;
  }
  Sleep(7500);
  SetForegroundWindow(frame);
  PostMessageA(frame, WM_COMMAND, kAddPatient, 0);
  Sleep(1500);
  bool written = true;
  for (int i = 2; i < argc; ++i) {
    const int width = std::atoi(argv[i]);
    ShowWindow(frame, SW_RESTORE);
    SetWindowPos(frame, HWND_TOP, 0, 0, width, kHeight, SWP_SHOWWINDOW);
    Sleep(1200);
    const std::string path = std::string(argv[1]) + "-" + argv[i] + ".bmp";
    written = writeBmp(frame, path.c_str()) && written;
  }
  PostMessageA(frame, WM_CLOSE, 0, 0);
  return written ? 0 : 1;
}
