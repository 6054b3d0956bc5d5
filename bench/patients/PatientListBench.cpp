// Times the patient list over a large demo practice: its first page, paging
// from the first page to the last and back, switching to a status list and
// back, and surnames typed into the Surname title's search edit. Prints one
// line per measure.
//   bench_patients [patients]      (default 100000)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/patients/PatientListWindow.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "tests/docharness/DocumentHarness.h"

namespace {

// Milliseconds on the performance counter, for differences only; the frequency is read once and
// kept.
double now() {
  static LARGE_INTEGER frequency{};
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void report(const char* measure, int count, double ms) {
  std::printf("%-30s %8d  %10.3f ms each  %10.1f ms in all\n", measure, count, count ? ms / count : 0.0, ms);
}

void scroll(Table* grid, int code) { SendMessageA(grid->hWnd, WM_VSCROLL, MAKEWPARAM(code, 0), 0); }

// The first field of the record in a visible row, counted from the top of the page. The paging
// compares these to see whether the list moved.
std::string keyAt(Table* grid, int row) { return grid->recordAt(row).getString(0).pText(); }

int run(int patients) {
  kvo::test::DocumentHarness::Options options;
  options.demo = true;
  options.demoPatients = patients;
  // The harness makes the demo practice as it is constructed, so the time is taken around that.
  double t = now();
  kvo::test::DocumentHarness d(options);
  std::printf("demo practice of %d patients made in %.1f s\n", patients, (now() - t) / 1000.0);

  Record blank;
  t = now();
  auto* list = d.open<PatientListWindow>(blank, 0);
  report("open with the first page", 1, now() - t);
  auto* grid = static_cast<Table*>(list->gridTable);
  // Paging and its end test need a page of at least two rows; otherwise the run ends with 1.
  if (!grid || grid->rows < 2) return 1;
  std::printf("%d rows on a page\n", grid->rows);
  int failed = 0;

  const std::string first = keyAt(grid, 0);
  auto pageUntil = [&](const char* measure, int code, const std::function<bool()>& atEnd) {
    int pages = 0;
    const double start = now();
    std::string before;
    while (!atEnd() && pages <= patients) {
      before = keyAt(grid, 0);
      scroll(grid, code);
      ++pages;
      // A scroll that leaves the top row unchanged means the list can go no further. This ends the
      // paging even when atEnd never holds; the scroll that did not move is still counted.
      if (keyAt(grid, 0) == before) break;
    }
    report(measure, pages, now() - start);
  };
  // The end shows as a blank last row. If the patients fill the last page exactly there is none,
  // and the unmoved top row ends the paging instead.
  pageUntil("page down to the end", SB_PAGEDOWN, [&] { return grid->recordAt(grid->rows - 1).isBlank(); });
  pageUntil("page up to the start", SB_PAGEUP, [&] { return keyAt(grid, 0) == first; });
  if (keyAt(grid, 0) != first) failed = 1;

  constexpr int kSwitches = 50;
  t = now();
  // Two switches a turn, 100 in all, ending on all patients so that the first key can be checked
  // again.
  for (int i = 0; i < kSwitches; ++i) {
    list->setState(PatientListWindow::versionOutdated);
    list->setState(PatientListWindow::allPatients);
  }
  report("status list and back", 2 * kSwitches, now() - t);
  if (keyAt(grid, 0) != first) failed = 1;

  Field* surname = grid->column(1);
  if (!surname || !surname->pWin) return 1;
  surname->pWin->setFocus();
  const char* names[] = {"SMITH", "MARTIN", "BROWN", "TREMBLAY", "WILSON", "LEE", "GAGNON", "ROY"};
  constexpr int kSearches = 200;
  int typed = 0;
  t = now();
  for (int i = 0; i < kSearches; ++i) {
    // Eight names in turn, 25 times each. They have 42 letters together, so 200 searches make
    // 1,050 keystrokes.
    const char* name = names[i % (sizeof names / sizeof names[0])];
    // Cleared so that each surname is searched for by itself, not added to the previous one.
    surname->pWin->setWindowText("");
    kvo::test::GuiHarness::type(GetFocus(), name);
    typed += static_cast<int>(std::string(name).size());
  }
  const double searching = now() - t;
  report("surnames typed in the title", kSearches, searching);
  report("keystrokes (each a search)", typed, searching);
  // Covers the two checks that the list came back to its first patient; the searches are timed
  // without checking what they found.
  if (failed) std::fprintf(stderr, "the list did not show the patients expected\n");
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  const int patients = argc > 1 ? std::atoi(argv[1]) : 100000;
  // A count below 1, or text that is no number, exits with 2, apart from the 1 of a failed run.
  if (patients < 1) {
    std::fprintf(stderr, "usage: bench_patients [patients]\n");
    return 2;
  }
  return run(patients);
}
