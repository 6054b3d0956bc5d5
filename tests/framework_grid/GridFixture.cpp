/*
 * Gives a grid test a data folder of its own, a small PEOPLE table and real grids over it, and
 * puts the framework's data path back afterwards. A test calls createPeople first, since that sets
 * the path which peopleView, nameOf and peopleRows open; the view then goes to a grid maker, which
 * records the grid for TearDown to close. GridOwner plays the owner of an editing grid: its
 * handlers count events and answer from fields the test sets.
 */
#include "tests/framework_grid/GridFixture.h"

#include <cstdio>
#include <span>

#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"
#include "framework/ui/Box.h"
#include "platform/xbase/TableCreator.h"
#include "tests/framework_grid/GridData.h"


void GridTest::SetUp() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  static int serial = 0;
  for (;;) {
    char name[MAX_PATH];
    // GetTempPathA ends its path with a backslash, so the name follows directly. The process id
    // keeps parallel runs apart, the serial keeps the tests of one run apart, and a name already
    // taken moves on to the next serial.
    std::snprintf(name, sizeof name, "%skvogrid-%lu-%d", base, GetCurrentProcessId(), ++serial);
    if (CreateDirectoryA(name, nullptr)) {
      folder = name;
      break;
    }
  }
  previousData = Qel::pStringData;
  Qel::pStringData = new String(folder.c_str());
  Qel::cbOpenFailure = 0;
  DataBase::initialize();
  ASSERT_EQ(Qel::cbOpenFailure, 0) << "the engine library did not bind";
}

void GridTest::TearDown() {
  // Only grids still among the application window's children are closed.
  for (Table* grid : grids) {
    if (!h.applic()) break;
    for (Window* child : Box::windowsOf(h.applic()->children)) {
      if (child == grid) grid->close();
    }
  }
  grids.clear();
  // The data layer closes before the folder is removed, as Windows may refuse to delete a file
  // that is still open.
  DataBase::close();
  delete Qel::pStringData;
  Qel::pStringData = previousData;
  griddata::removeTree(folder);
}

// Zero padding makes text order equal number order up to 9999: key(5) is "K0005" and sorts before
// key(10), "K0010".
std::string GridTest::key(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "K%04d", n);
  return text;
}

void GridTest::createPeople(int n) {
  peoplePath = folder + "\\PEOPLE";
  const xbase::FieldSpec fields[] = {{"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"BORN", 'D', 8, 0}};
  const xbase::TagSpec tags[] = {{"KEY", "KEY", false, false}, {"NAME", "UPPER(NAME)", false, false}};
  ASSERT_EQ(xbase::createTable(peoplePath.c_str(), fields, tags), 0);
  people = n;
  String path(peoplePath.c_str());
  std::unique_ptr<DataBase> table(DataBase::open(path));
  ASSERT_NE(table, nullptr);
  for (int i = 1; i <= n; ++i) {
    char name[16];
    // Row i takes number n + 1 - i, so with n = 3 K0001 is N0003 and K0003 is N0001. BORN is not
    // set.
    std::snprintf(name, sizeof name, "N%04d", n + 1 - i);
    table->goEof();
    ASSERT_EQ(table->appendStart(), 1);
    String k(key(i).c_str());
    String v(name);
    table->setString(k, 0);
    table->setString(v, 1);
    table->append();
    table->unlock();
  }
  table->flushTable();
  DataBase::flush();
}

void GridTest::appendPerson(const char* k, const char* name) {
  String path(peoplePath.c_str());
  std::unique_ptr<DataBase> table(DataBase::open(path));
  ASSERT_NE(table, nullptr);
  table->goEof();
  ASSERT_EQ(table->appendStart(), 1);
  String kt(k);
  String nt(name);
  table->setString(kt, 0);
  table->setString(nt, 1);
  table->append();
  table->flushTable();
  table->unlock();
  DataBase::flush();
}

Vue GridTest::peopleView(long nameFlags, long keyFlags) {
  return griddata::tableView(peoplePath,
                             {static_cast<long>(Link::linkCharacter) | keyFlags, static_cast<long>(Link::linkCharacter) | nameFlags,
                              Link::linkDate});
}

Field* GridTest::makeColumn(const char* caption, unsigned long style, int field, int width, ClassType type,
                            int index) {
  return griddata::addColumn(columns, caption, style, field, width, type, index);
}

Table* GridTest::makeGridOfRows(Vue& view, int rows) {
  constexpr int kProbeHeight = 220;
  Table* probe = makeGrid(view, kProbeHeight);
  // Only whole rows are added or taken away, so the space around the rows measured on the probe
  // carries over: a probe showing 10 rows of 17, asked for 4, gives 220 - 6 * 17 = 118.
  const int height = kProbeHeight + (rows - probe->rows) * probe->rowHeight;
  probe->close();
  // makeGrid pushed the probe last, so this drops the closed grid. The fields stay in columns and
  // serve the second grid.
  grids.pop_back();
  return makeGrid(view, height);
}

Table* GridTest::makeGrid(Vue& view, int height, unsigned long style, unsigned long keyFlags,
                          unsigned long nameFlags) {
  Attr attr(h.applic(), Rect(10, 10, 300, height), String(), 0, static_cast<long>(style));
  CallBack none;
  auto* grid = new Table(attr, none);
  grids.push_back(grid);
  grid->setVue(view);
  // Default columns are made only when there are none yet. A second grid in the same test reuses
  // them, and keyFlags and nameFlags then have no effect.
  if (columns.used() == 0) {
    makeColumn("Key", Field::kindTextAlt | keyFlags, 0, 80, ClassType(0), 0);
    makeColumn("Name", Field::kindTextAlt | nameFlags, 1, 120, ClassType(0), 1);
  }
  grid->makeFields(columns);
  grid->showWindow(1);
  h.pumpPending();
  return grid;
}

std::vector<std::string> GridTest::shown(Table* grid) {
  std::vector<std::string> out;
  for (int i = 0; i < grid->rows; ++i) out.push_back(grid->recordAt(i).getString(0).pText());
  return out;
}

std::vector<std::string> GridTest::keys(int from, int count, int rows) {
  std::vector<std::string> out;
  for (int i = 0; i < rows; ++i) out.push_back(i < count ? key(from + i) : std::string());
  return out;
}

void GridTest::scroll(Table* grid, int code, int thumb) {
  SendMessageA(grid->hWnd, WM_VSCROLL, MAKEWPARAM(code, thumb), 0);
}

std::string GridTest::nameOf(const std::string& k) {
  Vue view = peopleView();
  String probe(k.c_str());
  int found = 0;
  Record r = view.seek(probe, found);
  if (!found || !(r.getString(0) == String(k.c_str()))) return "(none)";
  String name = r.getString(1);
  name.trim();
  return name.pText();
}

int GridTest::peopleRows() {
  Vue view = peopleView();
  int n = 0;
  Record r = view.goBeg();
  while (!r.isBlank()) {
    ++n;
    int one = 1;
    // The step count goes in and comes back through one: it is set to 1 before each step, and a 0
    // afterwards ends the count.
    r = view.goOffSet(r, one, 0);
    if (one == 0) break;
  }
  return n;
}

void GridTest::answerBox(int command) {
  // The command is posted, so the box takes it from its queue after this handler returns. It is
  // captured by value because the handler runs after answerBox has returned.
  h.answerModal([this, command](Window* w) {
    boxTitles.push_back(w->getWindowText().pText());
    PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  });
}

Table* GridTest::makeEditGrid(Vue& view, int height, GridOwner* owner, unsigned long nameStyle) {
  Attr attr(h.applic(), Rect(10, 10, 300, height), String(), 0,
            static_cast<long>(Table::kFramed | Table::kTopTitles | Table::kWholeRow | Table::kEditMode));
  CallBack none;
  auto* grid = new Table(attr, none);
  grids.push_back(grid);
  if (owner) owner->attach(grid);
  grid->setVue(view);
  if (columns.used() == 0) {
    makeColumn("", Table::kKindDelete, 0, 16);
    keyColumn = makeColumn("Key", Field::kindTextAlt, 0, 80, ctEdit);
    nameColumn = makeColumn("Name", Field::kindTextAlt, 1, 120, ctEdit);
  }
  // This also overwrites the style of a name column the test made itself, so nameColumn must be
  // set by then.
  nameColumn->attr.style = static_cast<long>(nameStyle);
  grid->makeFields(columns);
  grid->showWindow(1);
  h.pumpPending();
  return grid;
}

void GridOwner::saveRow(Event& e) {
  ++saves;
  e.handled = static_cast<std::int16_t>(takeSave);
  e.result = saveResult;
}

void GridOwner::newRow(Event& e) {
  ++newRows;
  e.handled = 0;
}

void GridOwner::deleteRow(Event& e) {
  ++deleteAsks;
  e.handled = static_cast<std::int16_t>(takeDelete);
}

void GridOwner::showField(Event& e) {
  ++shows;
  auto* row = reinterpret_cast<Record*>(e.lParam);
  // Field 3 lies past the fields peopleView links (0 to 2), so the text appears only in a column
  // made over field 3 and the stored values stay as they were.
  if (row) row->setString(String("shown"), 3);
  e.handled = 0;
}

void GridOwner::doubleClick(Event& e) {
  ++doubleClicks;
  e.handled = 0;
}

void GridOwner::attach(Table* grid) {
  grid->insertCallBack(CallBack(&GridOwner::okEdit, this, evTableOkEdit));
  grid->insertCallBack(CallBack(&GridOwner::saveRow, this, evTableSaveRecord));
  grid->insertCallBack(CallBack(&GridOwner::newRow, this, evTableSetRecord));
  grid->insertCallBack(CallBack(&GridOwner::deleteRow, this, evTableDeleteRow));
  grid->insertCallBack(CallBack(&GridOwner::showField, this, evShowField));
  grid->insertCallBack(CallBack(&GridOwner::doubleClick, this, evTableDoubleClick));
}
