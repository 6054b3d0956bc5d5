// Times a batch run through the M.O.H. Batch window over one doctor's
// completed claims: the window is up in an MDI frame, its progress log
// painted as the run goes, the message loop on the system clock. Prints the
// run's time, claims per second and the longest time between two messages
// handled.
//   bench_batch_window [claims]      (default 20000)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ministry/MohProcessingWindow.h"
#include "framework/core/Clock.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "tests/docharness/DocumentTestFrame.h"
#include "tests/harness/DataFolder.h"
#include "tests/harness/GuiHarness.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace {

double now() {
  static LARGE_INTEGER frequency{};
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  const int claims = argc > 1 ? std::atoi(argv[1]) : 20000;
  kvo::test::DocumentTestFrame* pFrame = nullptr;
  kvo::test::GuiHarness harness([&pFrame] {
    Attr attr(nullptr, Rect(0, 0, 800, 600), String("KVO"));
    CallBack none;
    pFrame = new kvo::test::DocumentTestFrame(attr, none);
    return static_cast<Applic*>(pFrame);
  });
  Clock::useSystem();
  kvo::test::DataFolder folder("kvobatchwin-");
  int day = 0, month = 0, year = 0;
  Clock::today(day, month, year);
  mkdata::DataDirectoryOptions options;
  options.demo.today = mkdata::dayNumber({year, month, day});
  options.batchClaims = claims;
  mkdata::EngineStore store;
  mkdata::DataDirectoryReport report;
  if (!mkdata::createDataDirectory(folder.folder, options, store, report)) {
    std::printf("no data directory: %s\n", report.error.c_str());
    return 1;
  }
  pFrame->setDataDirectory(folder.folder);

  Record blank;
  auto* w = new MohProcessingWindow(blank, 0);
  harness.pumpPending();
  Event none;
  w->selectAllDoctors(none);
  w->billClaimsBox->setCheck(1, 0);
  w->billClaimsClicked(none);
  w->completedBox->setCheck(1, 0);
  bool isClosed = false;
  // The end of the run asks whether to print the batch report: no.
  harness.answerModal([](Window* box) { PostMessageA(box->hwnd(), WM_COMMAND, MAKEWPARAM(Message::kCommandNo, 0), 0); });
  WindowGuard guard(w->pDialog());
  const double started = now();
  w->startMohProcessing(none);
  if (!w->engine().isRunning()) {
    std::printf("the run did not start\n");
    return 1;
  }
  double last = now();
  double longest = 0;
  harness.pumpUntil(
      [&] {
        const double t = now();
        if (t - last > longest) longest = t - last;
        last = t;
        isClosed = !guard.alive();
        return isClosed;
      },
      600000);
  const double total = (now() - started) / 1000.0;
  std::printf("batch through the window: %d claims in %.1f s (%.0f claims/s)\n", claims, total,
              total > 0 ? claims / total : 0.0);
  std::printf("longest time without answering: %.0f ms\n", longest);
  return isClosed ? 0 : 1;
}
