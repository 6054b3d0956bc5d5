// The report definitions window: new rows, the report type from the Query
// switch, and the copy of a template the report folder lacks.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/admin/ReportDefinitionWindow.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
namespace rc = col::report;

namespace {

// The options have to be complete before the harness is built, and the harness is a member of the
// fixture, so they come from a function that its initializer can call.
DocumentHarness::Options demo() {
  DocumentHarness::Options o;
  o.demo = true;
  return o;
}

// Reads in binary, so a copied template can be compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the window on the demo practice, with the shared data path pointed at the harness's own
// folder. Tests fill the window, save it and look the row up by its description, which therefore
// has to be one the demo reports do not use.
class ReportDefinitions : public ::testing::Test {
 protected:
  void SetUp() override {
    data = d.dataDirectory();
    // The data path is shared by the whole program. The old value is kept here and put back in
    // TearDown, or later tests would look in this harness's folder.
    saved = *Qel::pStringData;
    *Qel::pStringData = String(data.c_str());
    // The path ends in a backslash on purpose: file names are added directly, and one test cuts
    // the backslash off.
    source = data + "IN\\";
    CreateDirectoryA(source.c_str(), nullptr);
  }
  void TearDown() override { *Qel::pStringData = saved; }

  // A blank record makes the window start a new row.
  ReportDefinitionWindow* openNew() {
    Record none;
    return d.open<ReportDefinitionWindow>(none, 0);
  }
  void fill(ReportDefinitionWindow* w, const char* description, const char* name) {
    d.setText(w, rc::kDescriptio, description);
    d.setText(w, rc::kTemplate, name);
  }
  Record row(const std::string& description) {
    for (Record& r : d.rows(tbl::kReport)) {
      if (DocumentHarness::str(r, rc::kDescriptio) == description) return r;
    }
    return Record();
  }
  // Answers the source path question with the path typed.
  void typePath(const std::string& path) {
    // Unlike the boxes answered with d.answer(), this one is not recorded in d.boxes. A copy
    // therefore leaves two entries there, the question and the result.
    d.gui().answerModal([path](Window* w) {
      auto* box = dynamic_cast<Message*>(w);
      ASSERT_NE(box, nullptr);
      ASSERT_NE(box->pWinAnswer1, nullptr);
      EXPECT_STREQ(box->pWinAnswer1->getWindowText().pText(), "A:\\");
      box->pWinAnswer1->setWindowText(path.c_str());
      PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(Message::kCommandOk, 0), 0);
    });
  }

  DocumentHarness d{demo()};
  std::string data;
  std::string source;
  String saved;
};

}  // namespace

// A new row is a general report; the Query switch makes it a query; a
// template already in the folder asks nothing.
TEST_F(ReportDefinitions, ANewRowIsAGeneralReportAndQueryMakesItAQuery) {
  ReportDefinitionWindow* w = openNew();
  EXPECT_EQ(DocumentHarness::text(w, rc::kDocu), "10000");
  fill(w, "Doctors Again", "CLAIMDR");
  d.press(w, Dialog::kSave);
  Record saved = row("Doctors Again");
  EXPECT_EQ(DocumentHarness::str(saved, rc::kType), "R");
  EXPECT_EQ(DocumentHarness::str(saved, rc::kDocu), "10000");
  const std::string key = DocumentHarness::str(saved, rc::kKey);
  EXPECT_FALSE(key.empty());
  // The window stays open after a save, so the second save updates the same row. The unchanged key
  // shows that no second row was made.
  d.click(DocumentHarness::control(w, rc::kQuery));
  d.press(w, Dialog::kSave);
  saved = row("Doctors Again");
  EXPECT_EQ(DocumentHarness::str(saved, rc::kType), "Q");
  EXPECT_EQ(DocumentHarness::str(saved, rc::kKey), key);
  d.click(DocumentHarness::control(w, rc::kQuery));
  d.press(w, Dialog::kSave);
  saved = row("Doctors Again");
  EXPECT_EQ(DocumentHarness::str(saved, rc::kType), "R");
  EXPECT_TRUE(d.boxes.empty());
}

// A path without its final backslash runs into the file name and is not
// found; with it the template is copied.
TEST_F(ReportDefinitions, AMissingTemplateIsCopiedFromTheSourcePathTyped) {
  // The text is 4096 bytes long, so the comparison after the copy covers length as well as
  // content.
  const std::string text(4096, 'r');
  std::ofstream(source + "NEWRPT.RPT", std::ios::binary) << text;
  ReportDefinitionWindow* w = openNew();
  fill(w, "New Report", "NEWRPT");
  // The answers follow the order of the boxes: Yes to copying, the source path, then OK for the
  // result.
  d.answer(Message::kAnswerYes);
  // Without the backslash, the folder IN and the file NEWRPT.RPT become INNEWRPT.RPT, which does
  // not exist.
  typePath(source.substr(0, source.size() - 1));
  d.answer(Message::kAnswerOk);
  d.press(w, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), (std::vector<std::string>{"Report Copy", "Report Copy"}));
  ASSERT_EQ(d.boxes.size(), 2u);
  EXPECT_EQ(d.boxes[1].text, "ERROR:  Could not find source file");
  EXPECT_FALSE(row("New Report").isBlank()) << "the definition is saved all the same";
  EXPECT_EQ(GetFileAttributesA((data + "RPT\\NEWRPT.RPT").c_str()), INVALID_FILE_ATTRIBUTES);

  d.boxes.clear();
  d.answer(Message::kAnswerYes);
  typePath(source);
  d.answer(Message::kAnswerOk);
  // The help text is changed so that the second save has something to write. The template is still
  // missing from the report folder, so the copy is offered again.
  d.setText(w, rc::kHelp1, "Copied now");
  d.press(w, Dialog::kSave);
  ASSERT_EQ(d.boxes.size(), 2u);
  EXPECT_EQ(d.boxes[1].text, "File copied successfully");
  EXPECT_EQ(readFile(data + "RPT\\NEWRPT.RPT"), text);
  EXPECT_EQ(d.answersLeft(), 0);
}

TEST_F(ReportDefinitions, NoCopyWhenTheQuestionIsAnsweredNo) {
  ReportDefinitionWindow* w = openNew();
  fill(w, "Later Report", "LATER");
  // No path is queued: after a No the source must not be asked for. The single title below
  // confirms it.
  d.answer(Message::kAnswerNo);
  d.press(w, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Report Copy"});
  EXPECT_FALSE(row("Later Report").isBlank());
}

// The template name becomes a file name in the report folder.
TEST_F(ReportDefinitions, ATemplateNameThatIsNoDosNameIsRefused) {
  ReportDefinitionWindow* w = openNew();
  // The three names try a way out of the report folder, a dot and a blank. The window stays open
  // between rounds and its fields are overwritten, so each name is refused on its own.
  for (const char* name : {"..\\WIN", "A.B", "A B"}) {
    d.boxes.clear();
    fill(w, "Odd Report", name);
    d.answer(Message::kAnswerOk);
    d.press(w, Dialog::kSave);
    ASSERT_EQ(d.boxes.size(), 1u) << name;
    EXPECT_EQ(d.boxes[0].title, "Report");
    EXPECT_TRUE(row("Odd Report").isBlank()) << name;
  }
}
