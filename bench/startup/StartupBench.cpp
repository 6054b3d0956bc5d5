// Times the main program from the start of its process to its frame's first
// idle step, on a data directory:
//   bench_startup <KVORS699.EXE> <data directory> [runs]
// The first idle step of a workstation that is not the communications
// station puts up the start-up banner, a top-level window of the program's
// own view class; the benchmark starts the program with "/L", waits for that
// window, then closes the frame and waits for the program to end.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kViewClass = "QELVIEW";
constexpr const char* kFrameClass = "QELFRAME";
constexpr double kGoalSeconds = 1.5;

struct Found {
  DWORD processId;
  const char* className;
  HWND window;
};

BOOL CALLBACK findOfProcess(HWND hwnd, LPARAM lParam) {
  auto* f = reinterpret_cast<Found*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char name[32] = {};
  GetClassNameA(hwnd, name, sizeof name);
  if (pid != f->processId || std::strcmp(name, f->className) != 0) return TRUE;
  f->window = hwnd;
  return FALSE;
}

HWND windowOf(DWORD processId, const char* className) {
  Found f{processId, className, nullptr};
  EnumWindows(findOfProcess, reinterpret_cast<LPARAM>(&f));
  return f.window;
}

double seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// One start: the seconds until the banner, or a negative value on failure.
double startOnce(const std::string& program, const std::string& data) {
  std::string commandLine = "\"" + program + "\" /L \"" + data + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER frequency, begin, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&begin);
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "bench_startup: cannot start %s\n", program.c_str());
    return -1;
  }
  double elapsed = -1;
  for (;;) {
    QueryPerformanceCounter(&now);
    if (windowOf(process.dwProcessId, kViewClass)) {
      elapsed = seconds(begin, now, frequency);
      break;
    }
    if (seconds(begin, now, frequency) > 30 || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
    Sleep(1);
  }
  if (HWND frame = windowOf(process.dwProcessId, kFrameClass)) PostMessageA(frame, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_startup <KVORS699.EXE> <data directory> [runs]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double t = startOnce(argv[1], argv[2]);
    if (t < 0) {
      std::fprintf(stderr, "bench_startup: run %d saw no first idle step\n", i + 1);
      return 1;
    }
    std::printf("run %d: %.3f s\n", i + 1, t);
    times.push_back(t);
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf("start to first idle step: best %.3f s, median %.3f s, worst %.3f s (goal under %.1f s)\n",
              times.front(), median, times.back(), kGoalSeconds);
  return median < kGoalSeconds ? 0 : 1;
}
