/*
 * Drives the patient list window on the demo practice and compares what its grid shows with
 * answers worked out from the patient table itself. The constructor adds patients, shown() reads
 * the keys off the grid, and expected() rebuilds the same page by filtering and sorting the
 * table's rows, so the order tests need no fixed list of demo patients. Input goes in as clicks,
 * keys and direct setState() calls, and pending messages are pumped before the grid's rows are
 * compared. The later tests follow a chosen row into the patient document and check the order it
 * walks in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/documents/DocumentFind.h"
#include "app/patients/PatientInfoDoc.h"
#include "app/patients/PatientListWindow.h"
#include "framework/core/Date.h"
#include "framework/core/Iter.h"
#include "framework/ui/Box.h"
#include "framework/ui/Field.h"
#include "framework/ui/Group.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using kvo::test::GuiHarness;

namespace {

namespace pcol = col::patient;
using Keys = std::vector<std::string>;

// Works on its own copy. The cast to unsigned char is needed because toupper() is undefined for a
// negative char, which a letter outside ASCII can be.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

// The demo practice with a few patients of each status letter besides its
// own (whose outdated version codes come from the demo).
class PatientListTest : public ::testing::Test {
 protected:
  static DocumentHarness::Options demo() {
    DocumentHarness::Options o;
    o.demo = true;
    return o;
  }

  PatientListTest() : d(demo()) {
    const struct {
      const char* surname;
      const char* status;
    } extra[] = {{"ZEDD", "R"}, {"ABLE", "R"}, {"MOORE", "O"}, {"BAKER", "O"}, {"CRANE", "O"},
                 {"YOUNG", "V"}, {"ADAMS", "I"}, {"NOLAN", "I"}};
    // The patients go in out of name order, so a list that merely kept the order of adding would
    // fail the comparisons.
    for (const auto& p : extra) {
      d.addRow(tbl::kPatient, {{pcol::kSurname, p.surname}, {pcol::kFirstname, "PAT"}, {pcol::kStatus, p.status}});
    }
  }

  PatientListWindow* openList() {
    Record blank;
    return d.open<PatientListWindow>(blank, 0);
  }
  static Table* grid(PatientListWindow* w) { return static_cast<Table*>(w->gridTable); }

  // The patients the grid shows, top to bottom, by key.
  Keys shown(PatientListWindow* w) {
    // Work still waiting in the message queue can change the grid, so it is run before the rows
    // are read.
    d.gui().pumpPending();
    Keys keys;
    for (int row = 0; row < grid(w)->rows; ++row) {
      Record& rec = grid(w)->recordAt(row);
      // The first blank row ends the list, so a short list gives fewer keys than the grid has rows
      // and an empty one gives none.
      if (rec.isBlank()) break;
      keys.push_back(rec.getString(PatientListWindow::kKey).pText());
    }
    return keys;
  }

  // What a state should show on its first page: the patients of the letter
  // (every patient for none) in the order of the index's key.
  Keys expected(const std::string& letter, size_t page) {
    struct Row {
      std::string order, key;
    };
    std::vector<Row> rows;
    for (Record& r : d.rows(tbl::kPatient)) {
      const std::string status = DocumentHarness::str(r, pcol::kStatus);
      if (!letter.empty() && status != letter) continue;
      std::string surname = DocumentHarness::str(r, pcol::kSurname);
      // Padding to 25 places makes the surname decide before the first name does. LEE PAT must
      // come before LEEDS ANN; joined without padding, LEEPAT would sort after LEEDSANN because P
      // follows D. A longer surname is cut to 25.
      surname.resize(25, ' ');
      const std::string name = upper(surname + DocumentHarness::str(r, pcol::kFirstname));
      // With a letter given, the kept rows share the same status, so the prefix mirrors the index
      // key without changing the order among them.
      rows.push_back({(letter.empty() ? "" : status) + name, DocumentHarness::str(r, pcol::kPatkey)});
    }
    // Patients of equal name stay in the order d.rows() returned them, and the grid has to agree
    // with that order too.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.order < b.order; });
    Keys keys;
    for (size_t i = 0; i < rows.size() && i < page; ++i) keys.push_back(rows[i].key);
    return keys;
  }

  static std::string caption(DataDocument* w) {
    // The zeroed buffer makes a failed call read as an empty caption.
    char text[200] = {};
    GetWindowTextA(w->pDialog()->hWnd, text, sizeof text);
    return text;
  }

  void selectRow(PatientListWindow* w, int row) {
    // The click lands three pixels inside the corner of the cell, clear of its border. Rows count
    // from 0, as in recordAt().
    Rect r = grid(w)->rowAndCol2Rect(1, row);
    GuiHarness::click(w->gridTable->hWnd, Point(r.x + 3, r.y + 3));
    d.gui().pumpPending();
  }

  DocumentHarness d;
};

TEST_F(PatientListTest, EachStateListsItsPatientsInItsOrder) {
  PatientListWindow* w = openList();
  ASSERT_NE(w->gridTable, nullptr);
  const size_t page = static_cast<size_t>(grid(w)->rows);
  // The page must hold more than the few patients added per letter, or the cut in expected() would
  // hide errors in the order.
  ASSERT_GT(page, 5u);
  EXPECT_EQ(caption(w), "Patient List");
  EXPECT_EQ(shown(w), expected("", page)) << "every patient in name order";
  EXPECT_EQ(w->gridVue.body()->indexNumber, tag::patient::kName);
  const struct {
    int state;
    const char* letter;
    const char* caption;
  } states[] = {
      {PatientListWindow::invalidHealthNumber, "R", "Invalid Health # Patient List"},
      {PatientListWindow::eligibilityPending, "O", "OBEC Pending Patient List"},
      {PatientListWindow::versionOutdated, "V", "Outdated Version Code Patient List"},
      {PatientListWindow::incomplete, "I", "Incompleted Patient List"},
  };
  for (const auto& s : states) {
    w->setState(s.state);
    EXPECT_EQ(caption(w), s.caption);
    EXPECT_EQ(w->sideBarItem, s.state);
    EXPECT_EQ(w->gridVue.body()->indexNumber, tag::patient::kStatus);
    const Keys want = expected(s.letter, page);
    // Two empty lists would compare equal, so each state must have a patient to show.
    EXPECT_FALSE(want.empty()) << s.letter;
    EXPECT_EQ(shown(w), want) << s.letter;
  }
  w->setState(PatientListWindow::allPatients);
  EXPECT_EQ(caption(w), "Patient List");
  EXPECT_EQ(w->gridVue.body()->indexNumber, tag::patient::kName);
  EXPECT_EQ(shown(w), expected("", page)) << "back to every patient in name order";
}

TEST_F(PatientListTest, ReportParametersAreTheDatesAndTheStatusLetter) {
  PatientListWindow* w = openList();
  // Turns the report's values into texts that can be compared: a date becomes its day number, a
  // string its own text, and an object of another type is left out. The list is kept in a local so
  // that it outlives the iterator pointing at it.
  auto parameters = [&] {
    std::vector<std::string> texts;
    List values = w->reportRecords();
    IterList iter;
    iter.pContainer = &values;
    iter.init(1);
    while (Object* o = iter.getpObjectPostIterate(1)) {
      if (auto* date = dynamic_cast<Date*>(o)) {
        texts.push_back(std::to_string(date->dayNumber));
      } else if (auto* text = dynamic_cast<String*>(o)) {
        texts.push_back(text->pText());
      }
    }
    return texts;
  };
  // The first date is expected blank and the second to be 15 March 2024. The status letter is a
  // third value that the state of all patients does not add.
  const std::string blank = std::to_string(static_cast<long>(Date::kBlank));
  const std::string today = std::to_string(DocumentHarness::day(2024, 3, 15));
  EXPECT_EQ(parameters(), (std::vector<std::string>{blank, today}));
  w->setState(PatientListWindow::eligibilityPending);
  EXPECT_EQ(parameters(), (std::vector<std::string>{blank, today, "O"}));
}

TEST_F(PatientListTest, TypingInATitleSearchEditJumpsToThePatient) {
  PatientListWindow* w = openList();
  Field* surname = grid(w)->column(1);
  Field* health = grid(w)->column(8);
  ASSERT_TRUE(surname && surname->pWin && health && health->pWin);
  surname->pWin->setFocus();
  // The keys go to whichever window holds the focus after setFocus(), so the focus must be moved
  // before typing. ZED is only the start of ZEDD, so a partial name has to be enough.
  GuiHarness::type(GetFocus(), "ZED");
  d.gui().pumpPending();
  Record jumped = grid(w)->getRecord();
  EXPECT_EQ(DocumentHarness::str(jumped, PatientListWindow::kSurname), "ZEDD");
  EXPECT_EQ(w->gridVue.body()->indexNumber, tag::patient::kName);

  // The first name's edit searches among the patients of the surname shown.
  for (const char* name : {"MARK", "ANNE", "WALTER"}) {
    d.addRow(tbl::kPatient, {{pcol::kSurname, "QUIGLEY"}, {pcol::kFirstname, name}});
  }
  surname->pWin->setFocus();
  // Emptying the edit makes QUIG the whole search text, whatever the earlier search left there.
  surname->pWin->setWindowText("");
  GuiHarness::type(GetFocus(), "QUIG");
  d.gui().pumpPending();
  Field* first = grid(w)->column(2);
  ASSERT_TRUE(first && first->pWin);
  first->pWin->setFocus();
  GuiHarness::type(GetFocus(), "W");
  d.gui().pumpPending();
  Record quigley = grid(w)->getRecord();
  EXPECT_EQ(DocumentHarness::str(quigley, PatientListWindow::kSurname) + " " +
                DocumentHarness::str(quigley, PatientListWindow::kFirstName),
            "QUIGLEY WALTER");

  // The health number's title radio orders the list by health number.
  std::string number;
  // Ends with the last health number found. The patients added by this fixture are given none, so
  // it has to come from the demo data.
  for (Record& r : d.rows(tbl::kPatient)) {
    if (!DocumentHarness::str(r, pcol::kHealthno).empty()) number = DocumentHarness::str(r, pcol::kHealthno);
  }
  ASSERT_FALSE(number.empty());
  health->pWin->setFocus();
  GuiHarness::type(GetFocus(), number.c_str());
  d.gui().pumpPending();
  Record found = grid(w)->getRecord();
  EXPECT_EQ(DocumentHarness::str(found, PatientListWindow::kHealthNumber), number);
}

TEST_F(PatientListTest, ATitleRadioOrdersTheListByItsColumn) {
  PatientListWindow* w = openList();
  Table* g = grid(w);
  ASSERT_NE(g->topTitleGroup, nullptr);
  // The title controls stand from the last column to the first.
  std::vector<Window*> titles = Box::windowsOf(g->topTitleGroup->childList());
  const int birthColumn = 4;
  ASSERT_EQ(static_cast<int>(titles.size()), g->columnCount);
  // The list of titles runs backwards, so the index is mirrored. With ten columns, for example,
  // column 4 would stand at 10 - 1 - 4 = 5.
  d.click(titles[static_cast<size_t>(g->columnCount - 1 - birthColumn)]);
  EXPECT_EQ(w->gridVue.body()->indexNumber, tag::patient::kBirth);
  d.gui().pumpPending();
  long before = 0;
  int rows = 0;
  // Equal birth dates may follow each other. The separate count shows afterwards that the loop
  // compared more than five rows and did not end at once.
  for (int row = 0; row < g->rows && !g->recordAt(row).isBlank(); ++row, ++rows) {
    const long born = g->recordAt(row).getLong(PatientListWindow::kBirthDate);
    EXPECT_LE(before, born) << "row " << row;
    before = born;
  }
  EXPECT_GT(rows, 5);
  w->setState(PatientListWindow::allPatients);
  EXPECT_EQ(w->gridVue.body()->indexNumber, tag::patient::kName) << "the state sets its own order again";
}

TEST_F(PatientListTest, EnterOpensTheSelectedPatientInTheListsOrderAndState) {
  PatientListWindow* w = openList();
  w->setState(PatientListWindow::eligibilityPending);
  const Keys pending = shown(w);
  // The three are BAKER, CRANE and MOORE in name order, which holds only while the demo practice
  // has no patient of status O itself. Row 1 is therefore CRANE, the first Next reaches MOORE, and
  // the second finds nobody further and stays there.
  ASSERT_EQ(pending.size(), 3u);
  selectRow(w, 1);
  ASSERT_EQ(std::string(grid(w)->getRecord().getString(0).pText()), pending[1]);
  d.key(VK_RETURN);
  d.gui().pumpPending();
  auto* info = dynamic_cast<PatientInfoDoc*>(documentOfType(PatientInfoDoc::kTypeId));
  ASSERT_NE(info, nullptr) << "Enter opened the patient";
  EXPECT_EQ(std::string(info->getRecord().getString(0).pText()), pending[1]);
  EXPECT_EQ(info->statusMode, PatientListWindow::eligibilityPending);
  EXPECT_EQ(info->viewIndex, tag::patient::kStatus);
  d.press(info, Dialog::kNext);
  EXPECT_EQ(std::string(info->getRecord().getString(0).pText()), pending[2]) << "walks the pending patients";
  d.press(info, Dialog::kNext);
  EXPECT_EQ(std::string(info->getRecord().getString(0).pText()), pending[2]) << "and no others";
}

TEST_F(PatientListTest, DoubleClickOpensTheRowsPatientAndAddABlankOne) {
  PatientListWindow* w = openList();
  const Keys all = shown(w);
  ASSERT_GT(all.size(), 3u);
  Rect r = grid(w)->rowAndCol2Rect(1, 2);
  // The double click is sent straight to the grid's window, with no single click to select the row
  // first. Row 2 counts from 0, so it must open all[2].
  GuiHarness::send(w->gridTable->hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.x + 3, r.y + 3));
  d.gui().pumpPending();
  auto* info = dynamic_cast<PatientInfoDoc*>(documentOfType(PatientInfoDoc::kTypeId));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::string(info->getRecord().getString(0).pText()), all[2]);
  EXPECT_EQ(info->viewIndex, tag::patient::kName);
  // Add is pressed while a patient document is open, and the lookup must still return that same
  // object.
  d.press(w, Dialog::kAdd);
  EXPECT_EQ(documentOfType(PatientInfoDoc::kTypeId), info) << "the open document is brought forward";
  EXPECT_TRUE(d.boxes.empty());
}

}  // namespace
