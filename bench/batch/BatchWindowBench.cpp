// Times a batch run through the M.O.H. Batch window over one doctor's
// completed claims: the window is up in an MDI frame, its progress log
// painted as the run goes, the message loop on the system clock. Prints the
// run's time, claims per second and the longest time between two messages
// handled.
//   bench_batch_window [claims]      (default 20000)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/SetupLayout.h"
#include "app/ministry/MohProcessingWindow.h"
#include "framework/core/Clock.h"
#include "framework/core/Date.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "tests/docharness/DocumentHarness.h"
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

using Boxes = std::shared_ptr<std::vector<kvo::test::BoxSeen>>;

// Answers a box with No, Cancel or OK, in that order of choice; a window
// that is no message box is closed.
void closeBox(Window* box) {
  auto* message = dynamic_cast<Message*>(box);
  if (!message) {
    PostMessageA(box->hwnd(), WM_CLOSE, 0, 0);
    return;
  }
  const int command = message->pWinNo       ? Message::kCommandNo
                      : message->pWinCancel ? Message::kCommandCancel
                                            : Message::kCommandOk;
  PostMessageA(box->hwnd(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// Answers every box the run puts up: the question at its end whether to
// print the batch report with No, and any other box too, after noting it in
// unexpected, so that a box nobody expected ends the benchmark with its text
// instead of waiting for an answer.
void answerEveryBox(kvo::test::GuiHarness& harness, const Boxes& unexpected) {
  harness.answerModal([&harness, unexpected](Window* box) {
    const kvo::test::BoxSeen seen = kvo::test::seenBox(box);
    if (seen.title != "Batch complete" || seen.text != "Print report of batch?") unexpected->push_back(seen);
    closeBox(box);
    answerEveryBox(harness, unexpected);
  });
}

void reportBoxes(const Boxes& unexpected) {
  for (const kvo::test::BoxSeen& box : *unexpected) {
    std::fprintf(stderr, "unexpected box \"%s\": %s\n", box.title.c_str(), box.text.c_str());
  }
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
  // The frame was made on the harness's fixed day; the data directory was
  // made, and its tables indexed, today.
  Date indexed;
  indexed.today();
  pFrame->setup.setLong(indexed.dayNumber, SetupLayout::kLastIndex);

  Record blank;
  auto* w = new MohProcessingWindow(blank, 0);
  harness.pumpPending();
  Event none;
  w->selectAllDoctors(none);
  w->billClaimsBox->setCheck(1, 0);
  w->billClaimsClicked(none);
  w->completedBox->setCheck(1, 0);
  bool isEnded = false;
  const Boxes unexpected = std::make_shared<std::vector<kvo::test::BoxSeen>>();
  answerEveryBox(harness, unexpected);
  WindowGuard guard(w->pDialog());
  const double started = now();
  w->startMohProcessing(none);
  if (!w->engine().isRunning()) {
    std::printf("the run did not start\n");
    reportBoxes(unexpected);
    return 1;
  }
  double last = now();
  double longest = 0;
  harness.pumpUntil(
      [&] {
        const double t = now();
        if (t - last > longest) longest = t - last;
        last = t;
        isEnded = !guard.alive() || !w->engine().isRunning();
        return isEnded || !unexpected->empty();
      },
      600000);
  const double total = (now() - started) / 1000.0;
  std::printf("batch through the window: %d claims in %.1f s (%.0f claims/s)\n", claims, total,
              total > 0 ? claims / total : 0.0);
  std::printf("longest time without answering: %.0f ms\n", longest);
  reportBoxes(unexpected);
  if (!isEnded) std::printf("the run did not end\n");
  return isEnded && unexpected->empty() ? 0 : 1;
}
