// Times the Ministry batch engine over one doctor's completed claims: pass
// one writes the claim files, pass two marks the claims batched. The engine
// runs in a live message loop on the system clock, a step working through
// claims for up to 20 ms; the longest time between two messages handled is
// the longest the program did not answer.
//   bench_batch [claims]      (default 20000)
//   bench_batch [claims] --server CONNECTION   (the tables on the server)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ministry/ClaimBatchEngine.h"
#include "bench/server/ServerPractice.h"
#include "framework/core/Clock.h"
#include "tests/harness/DataFolder.h"
#include "tests/harness/GuiHarness.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace {

// Milliseconds on the performance counter. Only the difference between two calls means anything.
// The frequency is read on the first call and kept, zero standing for not yet read; at 10,000,000
// ticks a second, 3,000,000 ticks come out as 300 ms.
double now() {
  static LARGE_INTEGER frequency{};
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Stands in for a window as the engine's host: it answers the engine's calls without waiting for a
// person and keeps the figures main prints.
class CountingHost : public BatchEngineHost {
 public:
  void appendProgressLine(const String& line) override {
    ++lines;
    // Zero means pass two has not been seen, so the first matching line sets the time and later
    // ones leave it alone.
    if (passTwoAt == 0 && std::string(line.pText()).find("PASS TWO") != std::string::npos) passTwoAt = now();
  }
  int showMessage(const String& text, const String& title, int, int) override {
    std::printf("message: %s / %s\n", title.pText(), text.pText());
    return 8;
  }
  void callAttention() override {}
  void engineStopped() override {}
  void endOfRun() override { isEnded = true; }

  long lines = 0;
  double passTwoAt = 0;
  bool isEnded = false;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string connection = serverArgument(argc, argv);
  const int claims = argc > 1 ? std::atoi(argv[1]) : 20000;
  kvo::test::GuiHarness harness;
  // Must come after the harness, which starts on a fixed day, and before today is read for the
  // data directory.
  Clock::useSystem();
  kvo::test::DataFolder folder("kvobatchbench-");
  int day = 0, month = 0, year = 0;
  Clock::today(day, month, year);
  mkdata::DataDirectoryOptions options;
  options.demo.today = mkdata::dayNumber({year, month, day});
  options.batchClaims = claims;
  mkdata::EngineStore store;
  mkdata::DataDirectoryReport report;
  const double made = now();
  if (!mkdata::createDataDirectory(folder.folder, options, store, report)) {
    std::printf("no data directory: %s\n", report.error.c_str());
    return 1;
  }
  std::printf("data directory: %d claims written in %.1f s\n", claims, (now() - made) / 1000.0);
  ServerPractice practice;
  if (!practice.start(folder.folder, connection)) return 1;

  CountingHost host;
  ClaimBatchEngine engine(host);
  BatchSettings settings;
  settings.dataDirectory = String((folder.folder + "\\").c_str());
  settings.tableFolder = settings.dataDirectory;
  settings.siteNo = String("0");
  settings.sliceMs = 20;
  Record doctor;
  doctor.setString(String("3000000000"), ClaimBatchEngine::DoctorField::kKey);
  doctor.setString(String("HARTLEY"), ClaimBatchEngine::DoctorField::kSurname);
  doctor.setString(String("SUSAN"), ClaimBatchEngine::DoctorField::kFirstName);
  doctor.setString(String("012345"), ClaimBatchEngine::DoctorField::kProvider);
  doctor.setString(String("1234"), ClaimBatchEngine::DoctorField::kGroup);
  doctor.setString(String("00"), ClaimBatchEngine::DoctorField::kSpecialty);
  doctor.setString(String("N"), ClaimBatchEngine::DoctorField::kOfficeCode);
  doctor.setString(String("P"), ClaimBatchEngine::DoctorField::kPayee);
  BatchOptions chosen;
  chosen.isBillClaims = 1;
  chosen.isCompletedCorrected = 1;

  const double started = now();
  engine.start({doctor}, chosen, settings);
  // Taken after start returns, so the work done inside start counts in the total but not in the
  // longest gap.
  double last = now();
  double longest = 0;
  harness.pumpUntil(
      [&] {
        // The condition doubles as the probe: each time the pump evaluates it, the time since the
        // previous evaluation is compared with the longest so far. It also ends the wait when the
        // engine stops without calling endOfRun.
        const double t = now();
        if (t - last > longest) longest = t - last;
        last = t;
        return host.isEnded || !engine.isRunning();
      },
      600000);
  const double total = (now() - started) / 1000.0;
  // With the start at 1,000 ms, PASS TWO seen at 5,000 ms and a total of 10 s, pass one is 4.0 s
  // and pass two the remaining 6.0 s. If the line never came, the whole time goes to pass one and
  // pass two prints 0.
  const double passOne = host.passTwoAt > 0 ? (host.passTwoAt - started) / 1000.0 : total;
  std::printf("batch: %d claims in %.1f s (%.0f claims/s); pass one %.1f s, pass two %.1f s\n", claims, total,
              total > 0 ? claims / total : 0.0, passOne, total - passOne);
  std::printf("longest time without answering: %.0f ms; %ld progress lines\n", longest, host.lines);
  // Success needs endOfRun; a run that stopped early or outlasted the wait prints its figures but
  // exits with 1.
  return host.isEnded ? 0 : 1;
}
