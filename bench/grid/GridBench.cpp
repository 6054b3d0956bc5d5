// Times a record grid over a large table: the first page, paging from the
// first page to the last and back, the End and Home moves, thumb jumps and
// searches typed into a title edit. Prints one line per measure.
//   bench_grid [rows]      (default 100000)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "framework/core/Array.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/TableCreator.h"
#include "tests/framework_grid/GridData.h"
#include "tests/harness/GuiHarness.h"

namespace {

// Milliseconds on the performance counter, good only for differences between two calls. The static
// frequency is filled on the first call.
double now() {
  static LARGE_INTEGER frequency{};
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::string text(const char* format, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

// Keys run up, names run down, so the two orders differ.
std::string keyOf(int n) { return text("K%06d", n); }
// With 100,000 rows, row 1 is N100000 and row 100,000 is N000001. The zero padding keeps text
// order equal to number order up to 999,999 rows.
std::string nameOf(int n, int count) { return text("N%06d", count + 1 - n); }

// PEOPLE: KEY (C 10, tag KEY), NAME (C 20, tag UPPER(NAME)). The rows go in
// as one batch with the index set aside, which is then rebuilt in one pass.
bool createPeople(const std::string& path, int count) {
  const xbase::FieldSpec fields[] = {{"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}};
  const xbase::TagSpec tags[] = {{"KEY", "KEY", false, false}, {"NAME", "UPPER(NAME)", false, false}};
  if (xbase::createTable(path.c_str(), fields, tags) != xbase::rSuccess) return false;
  // With the index file renamed, the rows are appended without updating a tag for each. The file
  // moved back afterwards still describes an empty table, so the table is not usable by key until
  // reindex has run.
  const std::string index = path + ".CDX";
  const std::string aside = path + ".CDX.ASIDE";
  if (!MoveFileA(index.c_str(), aside.c_str())) return false;
  {
    std::unique_ptr<xbase::Table> table;
    if (xbase::Table::open(path.c_str(), nullptr, table) != xbase::rSuccess) return false;
    if (table->beginBulk() != xbase::rSuccess) return false;
    for (int i = 1; i <= count; ++i) {
      // Each row goes in as appendStart, the field texts, then append; the fields are given by
      // position, 0 for KEY and 1 for NAME.
      if (table->appendStart(false) != xbase::rSuccess) return false;
      table->assignText(0, keyOf(i));
      table->assignText(1, nameOf(i, count));
      if (table->append() != xbase::rSuccess) return false;
    }
    table->flush();
    table->unlock();
    table->close();
  }
  if (!MoveFileA(aside.c_str(), index.c_str())) return false;
  // Opened afresh now that the index file is back under its own name, so that reindex has the tags
  // to rebuild.
  std::unique_ptr<xbase::Table> table;
  if (xbase::Table::open(path.c_str(), nullptr, table) != xbase::rSuccess) return false;
  const int rc = table->reindex();
  table->close();
  return rc == xbase::rSuccess;
}

// Rows count from the top of the visible page, not of the table, so these two keys tell where the
// grid stands.
std::string topKey(Table* grid) { return grid->recordAt(0).getString(0).pText(); }
std::string bottomKey(Table* grid) { return grid->recordAt(grid->rows - 1).getString(0).pText(); }

// SendMessage returns only after the grid has handled the scroll, so the keys can be read straight
// afterwards.
void scroll(Table* grid, int code, int thumb = 0) { SendMessageA(grid->hWnd, WM_VSCROLL, MAKEWPARAM(code, thumb), 0); }

void report(const char* measure, int count, double ms) {
  std::printf("%-28s %8d  %10.3f ms each  %10.1f ms in all\n", measure, count, count ? ms / count : 0.0, ms);
}

// The measures share one grid and each starts where the last one left it, so their order matters:
// paging up needs the end that paging down reached. A wrong position sets failed and the remaining
// measures still run.
int run(int count) {
  kvo::test::GuiHarness h;
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  const std::string folder = std::string(base) + text("kvobenchgrid-%lu", static_cast<int>(GetCurrentProcessId()));
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path = folder + "\\PEOPLE";
  double t = now();
  if (!createPeople(path, count)) {
    std::fprintf(stderr, "could not create %s\n", path.c_str());
    griddata::removeTree(folder);
    return 1;
  }
  std::printf("%d rows written and indexed in %.0f ms\n", count, now() - t);

  Qel::pStringData = new String(folder.c_str());
  DataBase::initialize();
  int failed = 0;
  {
    // The view and the columns live in this block so that they are gone before DataBase::close;
    // the grid using them is closed at the block's end.
    Vue view = griddata::tableView(path, {Link::linkCharacter, Link::linkCharacter});
    Array columns(1);
    griddata::addColumn(columns, "Key", Field::kindTextAlt | Field::flagOrderButton, 0, 90, ClassType(0), 0);
    // Kept because the searches further down type into this column's title edit.
    Field* name =
        griddata::addColumn(columns, "Name", Field::kindTextAlt | Field::flagOrderButton | Field::flagSearchEdit, 1, 160,
                            ClassType(0), 1);
    MoveWindow(h.applicWindow(), 0, 0, 640, 560, TRUE);
    Attr attr(h.applic(), Rect(10, 10, 320, 500), String(), 0,
              static_cast<long>(Table::kFramed | Table::kTopTitles | Table::kBottomTitles | Table::kWholeRow));
    CallBack none;
    auto* grid = new Table(attr, none);
    grid->setVue(view);
    t = now();
    grid->makeFields(columns);
    grid->showWindow(1);
    // Handles the waiting messages, so painting the first page falls within the time.
    h.pumpPending();
    report("first page", 1, now() - t);
    std::printf("%d rows on a page\n", grid->rows);

    const std::string first = keyOf(1);
    const std::string last = keyOf(count);
    // Pages with the bar until the grid shows the end it goes to.
    auto pageUntil = [&](const char* measure, int code, const std::function<bool()>& atEnd) {
      // The count of pages is also the brake: a grid that stops short of its end would otherwise
      // be scrolled for ever. A grid already at the end reports 0 pages.
      int pages = 0;
      const double start = now();
      while (!atEnd() && pages <= count) {
        scroll(grid, code);
        ++pages;
      }
      report(measure, pages, now() - start);
      if (!atEnd()) failed = 1;
    };
    pageUntil("page down to the end", SB_PAGEDOWN, [&] { return bottomKey(grid) == last; });
    pageUntil("page up to the start", SB_PAGEUP, [&] { return topKey(grid) == first; });

    constexpr int kJumps = 200;
    t = now();
    // Two moves a turn, hence 400 in the report. The last one is to the top, which the check after
    // it relies on.
    for (int i = 0; i < kJumps; ++i) {
      scroll(grid, SB_BOTTOM);
      scroll(grid, SB_TOP);
    }
    report("End and Home", 2 * kJumps, now() - t);
    if (topKey(grid) != first) failed = 1;

    t = now();
    // The two positions alternate so that a jump does not ask for the place the previous one went
    // to.
    for (int i = 0; i < kJumps; ++i) scroll(grid, SB_THUMBPOSITION, i % 2 ? 16 : 112);
    report("thumb jumps of 48 rows", kJumps, now() - t);

    // The typing goes to whichever window has the focus, so the title edit must have it first.
    name->pWin->setFocus();
    constexpr int kSearches = 200;
    int typed = 0;
    t = now();
    for (int i = 0; i < kSearches; ++i) {
      // Spreads the searches over the table and keeps n between 1 and count: with 100,000 rows,
      // turn 1 gives 7,920 and turn 13 gives 102,947 % 100,000 + 1 = 2,948.
      const int n = 1 + static_cast<int>((static_cast<long long>(i) * 7919) % count);
      // Emptied first, or the new name would be added to the one typed before.
      name->pWin->setWindowText("");
      const std::string wanted = nameOf(n, count);
      kvo::test::GuiHarness::type(GetFocus(), wanted.c_str());
      typed += static_cast<int>(wanted.size());
      // Name and key come from the same n, so the record found can be checked: of 100,000 rows, n
      // = 7,920 types N092081 and must land on K007920.
      if (grid->getRecord().getString(0) != String(keyOf(n).c_str())) failed = 1;
    }
    const double searching = now() - t;
    report("names typed in a title edit", kSearches, searching);
    // The same time divided another way: 200 names of seven characters are 1,400 keystrokes. It
    // includes clearing the edit and checking the record.
    report("keystrokes (each a search)", typed, searching);
    grid->close();
  }
  DataBase::close();
  griddata::removeTree(folder);
  if (failed) std::fprintf(stderr, "the grid did not show the rows expected\n");
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  // Text that is no number reads as 0 and is turned away here too; the searches take a remainder
  // by count, which must not be 0.
  if (count < 1) {
    std::fprintf(stderr, "usage: bench_grid [rows]\n");
    return 2;
  }
  return run(count);
}
