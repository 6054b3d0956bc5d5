/*
 * Covers three reference windows: referring doctors, default texts and laboratory codes. Each test
 * seeds tables through the harness, opens a window, presses its buttons and compares the message
 * boxes and the stored rows with what is expected. The record handed to `open` can carry context,
 * such as the location whose texts are shown or the laboratory's name. The harness frame stands in
 * for the program around the window: it answers the supervisor question and names the laboratory's
 * table, so its values must be set before the step that asks for them.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/reference/DefaultWindow.h"
#include "app/reference/LabCodeWindow.h"
#include "app/reference/ReferringDoctorWindow.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace rc = col::refer;
namespace dc = col::defaults;
namespace lc = col::labcode0;

class ReferenceWindowsTest : public ::testing::Test {
 protected:
  ReferringDoctorWindow* openReferrer() {
    Record blank;
    return d.open<ReferringDoctorWindow>(blank, 0);
  }
  // Collects one column from all rows in the order `d.rows` gives for that index, so a comparison
  // checks the order as well as the contents.
  std::vector<std::string> column(int tableId, int index, int col) {
    std::vector<std::string> out;
    for (Record& r : d.rows(tableId, index)) out.push_back(DocumentHarness::str(r, col));
    return out;
  }

  DocumentHarness d;
};

TEST_F(ReferenceWindowsTest, ReferringDoctorStartsWithSpecialityAndNeedsSixCharacters) {
  auto* w = openReferrer();
  EXPECT_EQ(DocumentHarness::text(w, rc::kSpecialty), "00");
  d.setText(w, rc::kSurname, "WONG");
  // Five characters and none at all both fail the length check. The empty number would also fail
  // as a required field, so exactly one box shows which check stops the save.
  for (const char* number : {"12345", ""}) {
    SCOPED_TRACE(number);
    d.boxes.clear();
    d.setText(w, rc::kDoctorno, number);
    d.answer(Message::kAnswerOk);
    d.press(w, Dialog::kSave);
    ASSERT_EQ(d.boxes.size(), 1u) << "the length check comes before the required check";
    EXPECT_EQ(d.boxes[0].title, "Invalid field");
    EXPECT_EQ(d.boxes[0].text, "Doctor # must be 6 digits long");
    // After the message the focus is back on the number, ready to be corrected.
    EXPECT_EQ(Qel::pWinFocus, DocumentHarness::control(w, rc::kDoctorno));
    EXPECT_TRUE(d.rows(tbl::kRefer).empty());
  }
  d.boxes.clear();
  // The check counts characters, not digits: "12-456" has five digits and a hyphen, makes six, and
  // is stored with the hyphen.
  d.setText(w, rc::kDoctorno, "12-456");
  d.press(w, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty());
  std::vector<Record> rows = d.rows(tbl::kRefer);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(rows[0], rc::kDoctorno), "12-456");
  EXPECT_EQ(DocumentHarness::str(rows[0], rc::kSpecialty), "00");
  // The test never enters an edit date, so this value comes from the save itself.
  EXPECT_EQ(rows[0].getLong(rc::kEditdate), DocumentHarness::day(2024, 3, 15));
}

TEST_F(ReferenceWindowsTest, ReferringDoctorNumberIsUniqueButSurnamesRepeat) {
  d.addRow(tbl::kRefer, {{rc::kSurname, "WONG"}, {rc::kDoctorno, "123456"}});
  auto* w = openReferrer();
  d.setText(w, rc::kSurname, "WONG");
  d.setText(w, rc::kDoctorno, "123456");
  d.answer(Message::kAnswerCancel);
  d.press(w, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Record or Field Value Exists"});
  d.boxes.clear();
  // The refused record is still in the form, so only the number has to change before saving again.
  d.setText(w, rc::kDoctorno, "654321");
  d.press(w, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_EQ(column(tbl::kRefer, tag::refer::kDoctorno, rc::kSurname), (std::vector<std::string>{"WONG", "WONG"}));
}

// Claims are looked for first, so a doctor named by both shows only the
// claims' message.
TEST_F(ReferenceWindowsTest, ReferringDoctorNamedByClaimsOrPatientsStays) {
  // The returned keys are what claims and patients store to name their doctor, so they are kept
  // for the rows below. The fourth doctor is named by nothing and can be deleted.
  const std::string byClaim = d.addRow(tbl::kRefer, {{rc::kSurname, "A"}, {rc::kDoctorno, "111111"}});
  const std::string byPatient = d.addRow(tbl::kRefer, {{rc::kSurname, "B"}, {rc::kDoctorno, "222222"}});
  const std::string byBoth = d.addRow(tbl::kRefer, {{rc::kSurname, "C"}, {rc::kDoctorno, "333333"}});
  const std::string free = d.addRow(tbl::kRefer, {{rc::kSurname, "D"}, {rc::kDoctorno, "444444"}});
  d.addRow(tbl::kClaim, {{col::claim::kReferkey, byClaim}});
  d.addRow(tbl::kClaim, {{col::claim::kReferkey, byBoth}});
  d.addRow(tbl::kPatient, {{col::patient::kReferkey, byPatient}, {col::patient::kSurname, "P"}});
  d.addRow(tbl::kPatient, {{col::patient::kReferkey, byBoth}, {col::patient::kSurname, "Q"}});
  const struct {
    std::string key;
    // Tells which harness call answers the refusal: `answerQuestion` for the claims message,
    // `answer` for the patients' one. The doctor named by both takes the claims route, as that
    // message comes first.
    bool isDeleteRule;
    const char* message;
  } cases[] = {
      {byClaim, true, "Referring doctor has claims"},
      {byPatient, false, "Referring doctor has patients"},
      {byBoth, true, "Referring doctor has claims"},
  };
  auto* w = openReferrer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    d.boxes.clear();
    Record target;
    target.setString(String(c.key.c_str()), 0);
    w->gotoRecord(target);
    if (c.isDeleteRule) {
      d.answerQuestion(Message::kAnswerOk);
    } else {
      d.answer(Message::kAnswerOk);
    }
    d.press(w, Dialog::kDelete);
    ASSERT_EQ(d.boxes.size(), 1u);
    EXPECT_EQ(d.boxes[0].title, "No Deleting Record");
    EXPECT_EQ(d.boxes[0].text, c.message);
    // A refused delete leaves the window open, and the next case goes on using it.
    ASSERT_TRUE(d.isOpen(w));
  }
  Record target;
  target.setString(String(free.c_str()), 0);
  w->gotoRecord(target);
  d.boxes.clear();
  // Here the box is the delete confirmation itself, and OK lets the deletion go through.
  d.answer(Message::kAnswerOk);
  d.press(w, Dialog::kDelete);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Delete Record"});
  EXPECT_EQ(column(tbl::kRefer, tag::refer::kName, rc::kSurname), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(ReferenceWindowsTest, DefaultWindowKeepsTheTextsOfItsLocation) {
  d.addRow(tbl::kDefault, {{dc::kLocation, "9600"}, {dc::kDesc, "CBC"}, {dc::kText, "CBC AND DIFF"}});
  d.addRow(tbl::kDefault, {{dc::kLocation, "9800"}, {dc::kDesc, "NOTE"}, {dc::kText, "CLAIM NOTE"}});
  // The location in this record limits the window to the texts of 9600, so Next has no second row
  // to go to although 9800 has one.
  Record initial;
  initial.setString(String("9600"), dc::kLocation);
  auto* w = d.open<DefaultWindow>(initial, 0);
  d.press(w, Dialog::kFirst);
  EXPECT_EQ(DocumentHarness::text(w, dc::kDesc), "CBC");
  d.press(w, Dialog::kNext);
  EXPECT_EQ(DocumentHarness::text(w, dc::kDesc), "CBC") << "only the rows of 9600";

  d.press(w, Dialog::kAdd);
  EXPECT_EQ(d.frame().supervisorAsked, 1) << "Add asks for the password again";
  d.setText(w, dc::kDesc, "LIPIDS");
  d.setText(w, dc::kText, "FASTING LIPID PROFILE");
  d.press(w, Dialog::kSave);
  std::vector<std::string> at9600;
  for (Record& r : d.rows(tbl::kDefault, tag::defaults::kLocation)) {
    at9600.push_back(DocumentHarness::str(r, dc::kLocation) + ":" + DocumentHarness::str(r, dc::kDesc) + ":" +
                     DocumentHarness::str(r, dc::kText));
  }
  // The location was never typed for the new row, yet it is saved under 9600, and the 9800 row is
  // untouched.
  EXPECT_EQ(at9600, (std::vector<std::string>{"9600:CBC:CBC AND DIFF", "9600:LIPIDS:FASTING LIPID PROFILE",
                                              "9800:NOTE:CLAIM NOTE"}));

  d.press(w, Dialog::kAdd);
  EXPECT_EQ(DocumentHarness::text(w, dc::kDesc), "");
  EXPECT_EQ(w->getRecord().getString(dc::kLocation), String("9600")) << "a new row keeps the location";
  Record node;
  // The node filled in here carries the window's location too, not just the current record.
  w->lookUpNode(0x40000000L, node);
  EXPECT_EQ(DocumentHarness::str(node, dc::kLocation), "9600");
}

TEST_F(ReferenceWindowsTest, DefaultWindowAddWithoutTheSupervisorStaysOnTheShownText) {
  d.addRow(tbl::kDefault, {{dc::kLocation, "9600"}, {dc::kDesc, "CBC"}});
  Record initial;
  initial.setString(String("9600"), dc::kLocation);
  auto* w = d.open<DefaultWindow>(initial, 0);
  d.press(w, Dialog::kFirst);
  // An answer of 0 refuses the password, so Add must leave the shown text in place instead of
  // clearing the form.
  d.frame().supervisorAnswer = 0;
  d.press(w, Dialog::kAdd);
  EXPECT_EQ(d.frame().supervisorAsked, 1);
  EXPECT_EQ(DocumentHarness::text(w, dc::kDesc), "CBC");
}

// Each laboratory's codes live in a table named by its code-table name,
// beside the LABCODE0 table of the same layout.
TEST_F(ReferenceWindowsTest, LabCodeWindowOpensTheChosenLaboratorysTable) {
  namespace fs = std::filesystem;
  const std::string layout = d.tablePath(tbl::kLabcode0);
  const fs::path folder = fs::path(layout).parent_path();
  // Copies every file of the table whatever its extension, so the files that belong together stay
  // together. The copies have the stem LIFELAB, so the loop would not copy them again if it came
  // across them.
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path p = entry.path();
    if (p.stem().string() == "LABCODE0") fs::copy_file(p, folder / ("LIFELAB" + p.extension().string()));
  }
  // Added after the copy, so this row exists only in LABCODE0. If the window opened the wrong
  // table, it would turn up in the checks below.
  d.addRow(tbl::kLabcode0, {{lc::kLabcode, "OTHER"}, {lc::kFeecode, "L001"}, {lc::kReqtype, "01"},
                            {lc::kDesc, "IN THE LAYOUT TABLE"}});
  // The table name must be in place before the window opens, since the frame is where the harness
  // supplies it.
  d.frame().labCodeTable = "LIFELAB";
  Record initial;
  initial.setString(String("LifeLabs"), LabCodeWindow::kLabNameField);
  auto* w = d.open<LabCodeWindow>(initial, 0);
  char title[80] = {};
  // The title belongs to the control's parent window, so it is read through the handle of one of
  // the fields.
  GetWindowTextA(GetParent(DocumentHarness::control(w, lc::kLabcode)->hwnd()), title, sizeof title);
  EXPECT_STREQ(title, "LifeLabs Lab Code");
  EXPECT_EQ(DocumentHarness::text(w, lc::kReqtype), "00");

  d.setText(w, lc::kLabcode, "CBC");
  d.setText(w, lc::kFeecode, "L393");
  d.setText(w, lc::kDesc, "COMPLETE BLOOD COUNT");
  // A one-character type is refused as invalid. The same record then saves once the type is 02.
  d.setText(w, lc::kReqtype, "1");
  d.answer(Message::kAnswerCancel);
  d.press(w, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Invalid field"});
  d.boxes.clear();
  d.setText(w, lc::kReqtype, "02");
  d.press(w, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty());
  // The one row is the OTHER row seeded above, so the new code went elsewhere.
  EXPECT_EQ(d.rows(tbl::kLabcode0).size(), 1u) << "nothing written to the layout table";

  d.press(w, Dialog::kAdd);
  EXPECT_EQ(DocumentHarness::text(w, lc::kReqtype), "00");
  d.press(w, Dialog::kFirst);
  EXPECT_EQ(DocumentHarness::text(w, lc::kLabcode), "CBC") << "the layout table's row (type 01) is not this laboratory's";
  EXPECT_EQ(DocumentHarness::text(w, lc::kReqtype), "02");
}

}  // namespace
