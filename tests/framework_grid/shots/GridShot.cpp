// Shows a grid of patients under a real display driver, with a search edit
// under the last-name title and a search typed into it, for a picture of the
// screen taken meanwhile (shot.sh):
//   grid_shot <milliseconds shown>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/Array.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/core/View.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/ui/Field.h"
#include "framework/ui/Group.h"
#include "framework/ui/Table.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/TableCreator.h"
#include "tests/framework_grid/GridData.h"
#include "tests/harness/DataFolder.h"
#include "tests/harness/GuiHarness.h"

namespace {

// The members follow the order of the table's fields 1 to 4, which createPatients fills by number.
// born holds year, month and day as eight digits, the form in which a date field takes its text.
struct Patient {
  const char* last;
  const char* first;
  const char* born;
  const char* phone;
};

// Invented patients.
constexpr Patient kPatients[] = {
    {"ABBOTT", "Margaret", "19410312", "6135550142"}, {"BEAUCHAMP", "Louis", "19580704", "6135550178"},
    {"CHEN", "Wei", "19830921", "6135550113"},        {"DESROCHES", "Annette", "19670115", "6135550190"},
    {"EDWARDS", "Thomas", "19720228", "6135550127"},  {"FORTIN", "Claire", "19900617", "6135550164"},
    {"GALLAGHER", "Sean", "19541103", "6135550105"},  {"HAMEL", "Josee", "19880509", "6135550151"},
    {"IBRAHIM", "Amina", "19950830", "6135550136"},   {"JOHNSTON", "Robert", "19490126", "6135550182"},
    {"KOWALSKI", "Anna", "19631014", "6135550119"},   {"LAFLEUR", "Michel", "19770322", "6135550147"},
    {"MACDONALD", "Heather", "19610708", "6135550173"}, {"MARTIN", "Pierre", "19860211", "6135550109"},
    {"NGUYEN", "Linh", "19930405", "6135550158"},     {"O'BRIEN", "Patrick", "19560919", "6135550131"},
    {"PATEL", "Ravi", "19800113", "6135550166"},      {"QUESNEL", "Sylvie", "19700527", "6135550124"},
    {"ROBERTSON", "Ian", "19450830", "6135550187"},   {"SAUNDERS", "Emily", "19991201", "6135550112"},
    {"SMITH", "David", "19680316", "6135550195"},     {"SMITH", "Jennifer", "19740621", "6135550138"},
    {"SMITHERS", "Alan", "19520909", "6135550176"},   {"SMYTHE", "Olivia", "20010114", "6135550103"},
    {"TREMBLAY", "Marc", "19840802", "6135550169"},   {"TURNER", "Grace", "19600425", "6135550145"},
    {"VAN DYKE", "Hendrik", "19470618", "6135550121"}, {"WALSH", "Kathleen", "19781130", "6135550188"},
    {"WONG", "Kevin", "19910306", "6135550116"},      {"YOUNG", "Sarah", "19870719", "6135550153"},
};

// Works in two passes: createTable writes an empty table with its tags, then the table is opened
// and gets one record per patient. It returns false at the first checked step that fails, and main
// then stops before it builds the grid.
bool createPatients(const std::string& path) {
  const xbase::FieldSpec fields[] = {
      {"KEY", 'C', 10, 0}, {"LAST", 'C', 20, 0}, {"FIRST", 'C', 15, 0}, {"BORN", 'D', 8, 0}, {"PHONE", 'C', 10, 0}};
  // The fields have fixed widths, so a short last name keeps its trailing blanks inside the LAST
  // key. That puts SMITH before SMITHERS, and SMITH David before SMITH Jennifer.
  const xbase::TagSpec tags[] = {{"KEY", "KEY", false, false}, {"LAST", "UPPER(LAST)+UPPER(FIRST)", false, false}};
  if (xbase::createTable(path.c_str(), fields, tags) != xbase::rSuccess) return false;
  std::unique_ptr<xbase::Table> table;
  if (xbase::Table::open(path.c_str(), nullptr, table) != xbase::rSuccess) return false;
  int n = 0;
  for (const Patient& p : kPatients) {
    char key[16];
    // n is raised before it is used: the first key is 1000 + 37, written 0001037, and the
    // thirtieth 1000 + 1110, written 0002110. The leading zeros make text order agree with number
    // order.
    std::snprintf(key, sizeof key, "%07d", 1000 + 37 * ++n);
    if (table->appendStart(false) != xbase::rSuccess) return false;
    table->assignText(0, key);
    table->assignText(1, p.last);
    table->assignText(2, p.first);
    table->assignText(3, p.born);
    table->assignText(4, p.phone);
    if (table->append() != xbase::rSuccess) return false;
    table->unlock();
  }
  table->flush();
  return table->close() == xbase::rSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  const DWORD shownMs = argc > 1 ? static_cast<DWORD>(std::atoi(argv[1])) : 6000;
  kvo::test::GuiHarness h;
  kvo::test::DataFolder data("kvogridshot-");
  const std::string path = data.path("PATIENT");
  if (!createPatients(path)) {
    std::fprintf(stderr, "could not create %s\n", path.c_str());
    return 1;
  }
  {
    HWND top = h.applicWindow();
    SetWindowTextA(top, "Patients");
    MoveWindow(top, 20, 20, 580, 400, TRUE);
    // One link kind per field, in the order of the field list in createPatients; BORN, the fourth,
    // is the only date.
    Vue view = griddata::tableView(
        path, {Link::linkCharacter, Link::linkCharacter, Link::linkCharacter, Link::linkDate, Link::linkCharacter});
    view.body()->indexNumber = 1;
    Array columns(1);
    griddata::addColumn(columns, "Chart", Field::kindTextAlt | Field::flagOrderButton, 0, 70, ClassType(0), 0);
    // The field is kept because the search is typed into it below. Its closing number 1, like the
    // 0 of Chart, equals the position of the matching tag in createPatients.
    Field* last = griddata::addColumn(columns, "Last name",
                         Field::kindTextAlt | Field::flagOrderButton | Field::flagSearchEdit, 1, 130,
                                     ClassType(0), 1);
    griddata::addColumn(columns, "First name", Field::kindTextAlt, 2, 100);
    griddata::addColumn(columns, "Born", Field::kindDate, 3, 80);
    griddata::addColumn(columns, "Telephone", Field::kindText, 4, 110);
    // The grid stands on a grey form, as in a document window.
    Attr formAttr(h.applic(), Rect(0, 0, 580, 400), String(), 0, WS_CHILD);
    CallBack none;
    auto* form = new View(formAttr, none);
    if (Qel::pBrushBkgdSolid) form->brushWindow = *Qel::pBrushBkgdSolid;
    form->windowBkgdColor(0xC0C0C0);
    form->showWindow(1);
    Attr attr(form, Rect(8, 8, 550, 340), String(), 0,
              static_cast<long>(Table::kFramed | Table::kTopTitles | Table::kBottomTitles | Table::kWholeRow));
    // Table without a namespace is the grid control; the xbase::Table in createPatients is the
    // file on disk.
    auto* grid = new Table(attr, none);
    grid->setVue(view);
    grid->makeFields(columns);
    grid->showWindow(1);
    h.pumpPending();
    // Five columns give 5 - 2 = 3, which is the Last name column when counted from zero at the
    // right-hand end.
    grid->topTitleGroup->setCheckAt(static_cast<int>(columns.used()) - 2, 1);
    // The focus has to be set first, since the typing goes to whatever window GetFocus returns.
    last->pWin->setFocus();
    kvo::test::GuiHarness::type(GetFocus(), "SMITH");
    // Shown until the picture is taken and the window closed, or the time ends.
    h.pumpUntil([] { return false; }, shownMs);
    // The application window may have been closed during the wait, and then grid must not be
    // touched. Otherwise the grid is closed here, while view and columns, which live on this
    // block's stack, still exist.
    if (h.applic()) grid->close();
  }
  return 0;
}
