// Shows an example report in the engine's preview inside a frame window, for screenshots
// of the preview: writes the demo practice's tables and the example templates into a
// data folder, binds KVOR3600.DLL by name as the program does, previews the report for
// a few seconds and also writes its PDF.
//   report_preview_shot <data folder> <template name> <seconds> <pdf file>
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/report/engine/ReportEngineApi.h"
#include "tests/report/DemoPractice.h"

namespace {

// Looks an engine entry up by name and gives it the type F, which main takes from the API header
// with decltype. Since decltype never evaluates its operand, the program needs no import library
// for the DLL. The result is null when the DLL has no export of that name.
template <typename F>
F bind(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Keeps the frame's first child window, the preview, at the size of the client area. WM_SIZE also
// comes while the frame has no child yet, hence the null check. Destroying the frame posts the
// quit message that ends main's loop, whether the timer or the user closed it.
LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    HWND child = GetWindow(hwnd, GW_CHILD);
    if (child) SetWindowPos(child, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOZORDER);
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// Runs the report twice, each time with a job of its own from open: first into the PDF, then into
// the preview. The exit code tells the step that failed: 2 arguments, 3 demo tables, 4 loading the
// DLL, 5 starting the engine, 6 the PDF, 7 the preview.
int main(int argc, char** argv) {
  if (argc < 5) return 2;
  std::string data = argv[1], name = argv[2], pdf = argv[4];
  // A text that is no number gives 0, and the preview then closes almost at once.
  int seconds = std::atoi(argv[3]);
  std::filesystem::create_directories(data + "\\RPT");
  if (!demo::writePractice(data)) return 3;
  std::filesystem::copy_file(demo::sourceDir() + "/platform/report/templates/" + name + ".RPT",
                             data + "\\RPT\\" + name + ".RPT", std::filesystem::copy_options::overwrite_existing);

  HMODULE engine = LoadLibraryA("KVOR3600.DLL");
  if (!engine) return 4;
  auto openEngine = bind<decltype(&PEOpenEngine)>(engine, "PEOpenEngine");
  auto openJob = bind<decltype(&PEOpenPrintJob)>(engine, "PEOpenPrintJob");
  auto tables = bind<decltype(&PEGetNTables)>(engine, "PEGetNTables");
  auto getLocation = bind<decltype(&PEGetNthTableLocation)>(engine, "PEGetNthTableLocation");
  auto setLocation = bind<decltype(&PESetNthTableLocation)>(engine, "PESetNthTableLocation");
  auto toWindow = bind<decltype(&PEOutputToWindow)>(engine, "PEOutputToWindow");
  auto toFile = bind<decltype(&PEOutputToFile)>(engine, "PEOutputToFile");
  auto start = bind<decltype(&PEStartPrintJob)>(engine, "PEStartPrintJob");
  auto closeJob = bind<decltype(&PEClosePrintJob)>(engine, "PEClosePrintJob");
  auto setDate = bind<decltype(&PESetPrintDate)>(engine, "PESetPrintDate");
  if (!openEngine || !openEngine()) return 5;

  auto open = [&]() {
    short job = openJob((data + "\\RPT\\" + name + ".RPT").c_str());
    // A fixed print date keeps the output from changing with the day of the run.
    setDate(job, 2026, 3, 15);
    // Points each table at the data folder by keeping only the file name of its stored location.
    // With data "D:\demo", "C:\OLD\CLAIM.DBF" becomes "D:\demo\CLAIM.DBF", the backslash coming
    // from the old text.
    for (short n = 0; n < tables(job); ++n) {
      KvoTableLocation location{sizeof(KvoTableLocation), ""};
      getLocation(job, n, &location);
      std::string old = location.location;
      std::string moved = data + old.substr(old.find_last_of('\\'));
      lstrcpynA(location.location, moved.c_str(), 256);
      setLocation(job, n, &location);
    }
    return job;
  };

  short job = open();
  if (job <= 0 || !toFile(job, pdf.c_str(), kvoFilePdf, nullptr) || !start(job, TRUE)) return 6;
  closeJob(job);

  WNDCLASSA wc{};
  wc.lpfnWndProc = frameProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "KvoPreviewShotFrame";
  RegisterClassA(&wc);
  HWND frame = CreateWindowExA(0, wc.lpszClassName, "Screen Preview: Claims by Doctor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               10, 10, 900, 700, nullptr, nullptr, wc.hInstance, nullptr);
  RECT client;
  // The preview gets the frame's client area, not the 900 by 700 of its outer size, which includes
  // the borders and the title.
  GetClientRect(frame, &client);
  job = open();
  if (!toWindow(job, "Claims by Doctor", 0, 0, client.right, client.bottom, WS_VISIBLE, frame) || !start(job, TRUE)) return 7;
  SetTimer(frame, 1, UINT(seconds * 1000), nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // DestroyWindow sends WM_DESTROY to frameProc before it returns, so the next GetMessageA finds
    // the quit message and the loop ends.
    if (msg.message == WM_TIMER && msg.hwnd == frame) DestroyWindow(frame);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // The job stays open as long as its preview is on screen and is closed only after the loop.
  closeJob(job);
  return 0;
}
