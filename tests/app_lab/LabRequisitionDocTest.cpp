#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clinical/LabRequisitionDoc.h"
#include "app/clinical/LabRequisitionListWindow.h"
#include "app/documents/SetupLayout.h"
#include "app/shell/FrameState.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace cl = col::labcode0;
namespace cq = col::labreq;
namespace ct = col::labreqte;
namespace cp = col::patient;

constexpr long kTestBoxPick = 0x66000000L;
constexpr long kLabPick = 0x62000000L;

// A valid Ontario health number that begins with the nine digits.
std::string healthNumber(const std::string& nine) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string number = nine + digit;
    if (PatientDoc::checkHealthNumber(String(number.c_str()))) return number;
  }
  return nine + "0";
}

// A practice with two doctors, one laboratory whose code table has one
// test for box 1, two for box 2, none for box 3, a private test alone in
// box 4, a grid test and a private grid test, and a complete and an
// incomplete patient.
class LabRequisitionDocTest : public ::testing::Test {
 protected:
  LabRequisitionDocTest() {
    frame::supervisorAccepted = 0;
    drSmith = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "SMITH"}, {col::doctor::kAlias, "JS"},
                                      {col::doctor::kProvider, "123456"}, {col::doctor::kGroupno, "0000"}});
    drJones = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "JONES"}, {col::doctor::kProvider, "654321"},
                                      {col::doctor::kGroupno, "0000"}, {col::doctor::kPassword, "SECRET"}});
    lab = d.addRow(tbl::kLab, {{col::lab::kName, "CITYLAB"}, {col::lab::kCodetable, "LABCODE0"},
                               {col::lab::kPlugin, "KVOL1"}});
    const struct {
      const char* code;
      const char* box;
      const char* description;
      const char* isPrivate;
    } codes[] = {{"GLU", "01", "GLUCOSE", "0"},         {"CRE1", "02", "CREATININE SERUM", "0"},
                 {"CRE2", "02", "CREATININE URINE", "0"}, {"PSA", "04", "PROSTATE ANTIGEN", "1"},
                 {"A1C", "00", "HEMOGLOBIN A1C", "0"},    {"VITD", "00", "VITAMIN D", "1"}};
    for (const auto& c : codes) {
      d.addRow(tbl::kLabcode0, {{cl::kLabcode, c.code}, {cl::kFeecode, "L111"}, {cl::kReqtype, c.box},
                                {cl::kDesc, c.description}, {cl::kPrivate, c.isPrivate}});
    }
    complete = d.addRow(tbl::kPatient, {{cp::kSurname, "ADAMS"}, {cp::kFirstname, "ANN"},
                                        {cp::kHealthno, healthNumber("123456789")}, {cp::kHcprov, "ON"},
                                        {cp::kVersion, "AB"}, {cp::kSex, "F"}, {cp::kBirthdate, "19600101"}});
    incomplete = d.addRow(tbl::kPatient, {{cp::kSurname, "BROWN"}, {cp::kFirstname, "BOB"},
                                          {cp::kHealthno, healthNumber("234567890")}, {cp::kHcprov, "ON"},
                                          {cp::kBirthdate, "19700101"}});
    logOn(drSmith, "SMITH", "123456");
    Record setup;
    setup.setString(String(lab.c_str()), SetupLayout::kLabKey);
    setup.setString(String("A100"), SetupLayout::kLabAccount);
    setup.setString(String("CITYLAB"), SetupLayout::kLabName);
    setup.setString(String("LABCODE0"), SetupLayout::kLabCodeTable);
    setup.setString(String("KVOL1"), SetupLayout::kLabPrefix);
    d.frame().setup = setup;
  }
  ~LabRequisitionDocTest() override { frame::supervisorAccepted = 0; }

  void logOn(const std::string& key, const char* surname, const char* provider) {
    Record doctor;
    doctor.setString(String(key.c_str()), 0);
    doctor.setString(String(surname), 1);
    doctor.setString(String(provider), 4);
    doctor.setString(String("0000"), 5);
    d.frame().doctor = doctor;
  }

  // A new requisition for the patient.
  LabRequisitionDoc* openFor(const std::string& patient) {
    Record initial;
    initial.setString(String(patient.c_str()), labreq::kPatient);
    return d.open<LabRequisitionDoc>(LabRequisitionDoc::kByDoctor, -1, initial, 0);
  }

  std::vector<Record> requisitions() { return d.rows(tbl::kLabreq); }
  std::vector<std::string> testCodes() {
    std::vector<std::string> codes;
    for (Record& row : d.rows(tbl::kLabreqte, tag::labreqte::kReqkey)) codes.push_back(DocumentHarness::str(row, ct::kTestcode));
    return codes;
  }
  static std::string str(Record row, int column) { return DocumentHarness::str(row, column); }

  void check(LabRequisitionDoc* doc, int box) {
    ASSERT_NE(doc->boxes[box - 1].box, nullptr);
    doc->boxes[box - 1].box->setCheck(1, 0);
  }

  // Types a code into the grid's Code cell and leaves it.
  int typeGridCode(LabRequisitionDoc* doc, const char* code) {
    EXPECT_NE(doc->gridCodeEdit, nullptr);
    if (!doc->gridCodeEdit) return 0;
    doc->gridCodeEdit->setWindowText(code);
    Event leave;
    doc->checkGridCode(leave);
    d.gui().pumpPending();
    return leave.handled ? 0 : 1;
  }

  std::vector<Record> gridRows(LabRequisitionDoc* doc) {
    std::vector<Record> rows;
    for (Record row = doc->gridVue.goBeg(); !row.isBlank();) {
      rows.push_back(row);
      int moved = 1;
      row = doc->gridVue.goOffSet(row, moved, 0);
      if (!moved) break;
    }
    return rows;
  }

  void save(LabRequisitionDoc* doc) {
    d.press(doc, Dialog::kSave);
    d.gui().pumpPending();
  }

  DocumentHarness d;
  std::string drSmith, drJones, lab, complete, incomplete;
};

// F9 on a box with several tests offers that box's tests; the one chosen
// is written exactly, shown beside the box and marked chosen; a box checked
// without a choice takes the laboratory's first test of its number.
TEST_F(LabRequisitionDocTest, ABoxFilledThroughF9WritesExactlyThatCode) {
  LabRequisitionDoc* doc = openFor(complete);
  check(doc, 1);
  Window* box = doc->boxes[1].box;
  box->setFocus();
  d.gui().pumpPending();
  Record node;
  doc->lookUpNode(kTestBoxPick, node);
  EXPECT_EQ(std::string(node.getString(0).pText()), "02");
  Record chosen;
  chosen.setString(String("CRE2"), cl::kLabcode);
  box->setWindowSubText("CRE2");
  box->setCheck(1, 0);
  doc->acceptLookUp(kTestBoxPick, chosen);
  save(doc);
  EXPECT_TRUE(d.boxes.empty());
  ASSERT_EQ(requisitions().size(), 1u);
  EXPECT_EQ(str(requisitions()[0], cq::kStatus), "C");
  EXPECT_EQ(str(requisitions()[0], cq::kReqno), "00000001");
  std::vector<Record> rows = d.rows(tbl::kLabreqte, tag::labreqte::kReqkey);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(str(rows[0], ct::kTestcode), "GLU");
  EXPECT_EQ(rows[0].getLong(ct::kChosen), 0);
  EXPECT_EQ(str(rows[1], ct::kTestcode), "CRE2");
  EXPECT_EQ(str(rows[1], ct::kBoxno), "02");
  EXPECT_EQ(rows[1].getLong(ct::kChosen), 1);
  EXPECT_EQ(std::string(box->getWindowSubText().pText()), "CRE2");

  // Saving again rewrites the box rows rather than adding to them.
  save(doc);
  EXPECT_EQ(testCodes(), (std::vector<std::string>{"GLU", "CRE2"}));
}

// Without tests the user is asked; Retry keeps everything unwritten, No
// saves an incomplete requisition. Tests with an incomplete patient are
// incomplete too.
TEST_F(LabRequisitionDocTest, StatusesFollowTestsAndThePatient) {
  LabRequisitionDoc* doc = openFor(complete);
  d.setText(doc, labreq::kNote, "Fasting");
  d.answer(Message::kAnswerRetry);
  save(doc);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Lab Req has no items"});
  EXPECT_TRUE(requisitions().empty());
  d.answer(Message::kAnswerNo);
  save(doc);
  ASSERT_EQ(requisitions().size(), 1u);
  EXPECT_EQ(str(requisitions()[0], cq::kStatus), "I");
  check(doc, 1);
  save(doc);
  EXPECT_EQ(str(requisitions()[0], cq::kStatus), "C");

  LabRequisitionDoc* other = openFor(incomplete);
  check(other, 1);
  d.answer(Message::kAnswerNo);
  save(other);
  EXPECT_EQ(d.answersLeft(), 0);
  std::vector<Record> rows = requisitions();
  ASSERT_EQ(rows.size(), 2u);
  for (Record& row : rows) {
    EXPECT_EQ(str(row, cq::kStatus), str(row, cq::kPatient) == incomplete ? "I" : "C");
  }
}

// A new requisition with only its patient, carried from the open patient
// or picked from the patients' list: Save asks whether to go back to it
// (Retry writes nothing), and No stores it incomplete.
TEST_F(LabRequisitionDocTest, SavingOnlyAPatientAsksAndNoStoresItIncomplete) {
  for (bool picked : {false, true}) {
    SCOPED_TRACE(picked ? "picked" : "carried");
    d.boxes.clear();
    LabRequisitionDoc* doc = openFor(picked ? std::string() : complete);
    if (picked) {
      // What the patients' pick list does with the chosen row: the patient
      // goes into the record and the document hears of the choice.
      Dialog* form = doc->pDialog();
      Record rec = form->getRecord();
      rec.setString(String(complete.c_str()), labreq::kPatient);
      rec = form->vue.loadRecord(rec, 1, 1);
      form->setRecord(rec, 0, 0, 0, 0);
      form->doShowRecord(1);
      Record chosen;
      chosen.setString(String(complete.c_str()), 0);
      doc->acceptLookUp(0x78000000L, chosen);
    }
    ASSERT_EQ(DocumentHarness::text(doc, patientheader::kSurname), "ADAMS");
    d.answer(Message::kAnswerRetry);
    save(doc);
    EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Lab Req has no items"});
    EXPECT_EQ(d.boxes.empty() ? std::string() : d.boxes[0].text, "Lab Req is incomplete. Retry?");
    EXPECT_TRUE(requisitions().empty());
    d.answer(Message::kAnswerNo);
    save(doc);
    ASSERT_EQ(requisitions().size(), 1u);
    EXPECT_EQ(str(requisitions()[0], cq::kStatus), "I");
    EXPECT_EQ(str(requisitions()[0], cq::kPatient), complete);
    EXPECT_EQ(d.answersLeft(), 0);
    d.press(doc, Dialog::kCancel);
    for (Record& row : requisitions()) d.deleteRow(tbl::kLabreq, str(row, cq::kKey));
  }
}

// A checked box whose number the laboratory's table does not hold is
// unchecked at save with its message, and the status counts it out.
TEST_F(LabRequisitionDocTest, ABoxWithoutATestIsUncheckedAtSaveAndNotCounted) {
  LabRequisitionDoc* doc = openFor(complete);
  check(doc, 3);
  d.answer(Message::kAnswerOk);
  d.answer(Message::kAnswerNo);
  save(doc);
  EXPECT_EQ(d.boxTitles(), (std::vector<std::string>{"Incomplete Lab Code Table", "Lab Req has no items"}));
  EXPECT_EQ(d.boxes[0].text, "A selected lab test is not available");
  EXPECT_EQ(doc->boxes[2].box->getCheck(), 0);
  ASSERT_EQ(requisitions().size(), 1u);
  EXPECT_EQ(str(requisitions()[0], cq::kStatus), "I");
  EXPECT_TRUE(testCodes().empty());
}

// Send marks the requisition sent and writes it into the batch file; the
// completed list no longer shows it and the sent list does.
TEST_F(LabRequisitionDocTest, SendMovesTheRequisitionToTheSentList) {
  LabRequisitionDoc* doc = openFor(complete);
  check(doc, 1);
  save(doc);
  Record blank;
  auto* list = d.open<LabRequisitionListWindow>(blank, 0);
  list->setState(0);
  list->gridVue.goBeg();
  EXPECT_FALSE(list->gridVue.goBeg().isBlank());
  d.press(doc, Dialog::kSend);
  d.gui().pumpPending();
  EXPECT_TRUE(d.boxes.empty()) << d.boxes[0].title;
  ASSERT_EQ(requisitions().size(), 1u);
  EXPECT_EQ(str(requisitions()[0], cq::kStatus), "T");
  list->setState(0);
  EXPECT_TRUE(list->gridVue.goBeg().isBlank());
  list->setState(3);
  Record sent = list->gridVue.goBeg();
  EXPECT_EQ(str(sent, 4), "00000001");
  EXPECT_EQ(str(sent, 6), "ADAMS");
}

// Another doctor's requisition stays read-only, without a password asked,
// until that doctor is accepted.
TEST_F(LabRequisitionDocTest, AnotherDoctorsRequisitionIsReadOnlyUntilAccepted) {
  logOn(drJones, "JONES", "654321");
  LabRequisitionDoc* doc = openFor(complete);
  check(doc, 1);
  save(doc);
  ASSERT_EQ(requisitions().size(), 1u);
  const std::string key = str(requisitions()[0], cq::kKey);
  logOn(drSmith, "SMITH", "123456");
  Record target;
  target.setString(String(key.c_str()), labreq::kKey);
  doc->gotoRecord(target);
  d.gui().pumpPending();
  EXPECT_EQ(doc->isChangeable(), 0);
  EXPECT_EQ(doc->boxes[0].box->isWindowEnabled(), 0);
  EXPECT_TRUE(d.boxes.empty());
  frame::supervisorAccepted = 1;
  EXPECT_EQ(doc->isChangeable(), 1);
}

// The grid's Code cell takes a grid test of the laboratory whatever its
// case and fills the row; a code the laboratory has no grid test for (a
// box test, an unknown code) is refused, reported and emptied.
TEST_F(LabRequisitionDocTest, TheGridCodeCellTakesOnlyTheLaboratorysGridTests) {
  const struct {
    const char* typed;
    int taken;
    const char* description;
    std::size_t reports;
  } cases[] = {{"a1c", 1, "HEMOGLOBIN A1C", 0}, {"GLU", 0, "", 1}, {"NOPE", 0, "", 1}, {"", 1, "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    LabRequisitionDoc* doc = openFor(complete);
    d.boxes.clear();
    if (c.reports) d.answer(Message::kAnswerOk);
    EXPECT_EQ(typeGridCode(doc, c.typed), c.taken);
    EXPECT_EQ(d.boxes.size(), c.reports);
    if (c.taken && *c.typed) {
      ASSERT_NE(doc->gridDescriptionEdit, nullptr);
      EXPECT_EQ(std::string(doc->gridDescriptionEdit->getWindowText().pText()), c.description);
      EXPECT_EQ(doc->takeGridCode(), 1) << "the same code again is still taken";
    }
    if (!c.taken) {
      EXPECT_EQ(std::string(doc->gridCodeEdit->getWindowText().pText()), "");
    }
    EXPECT_EQ(d.answersLeft(), 0);
  }
}

// A private test, whether alone in its box or typed into the grid, warns
// that the patient's billing information must be sufficient.
TEST_F(LabRequisitionDocTest, APrivateTestWarnsAboutBillingInformation) {
  LabRequisitionDoc* doc = openFor(complete);
  check(doc, 4);
  doc->boxes[3].box->setFocus();
  d.gui().pumpPending();
  d.answer(Message::kAnswerOk);
  Record node;
  doc->lookUpNode(kTestBoxPick, node);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Private Billing Lab Test"});
  EXPECT_EQ(d.boxes[0].text, "WARNING: Ensure sufficient patient billing information");
  d.boxes.clear();
  d.answer(Message::kAnswerOk);
  EXPECT_EQ(typeGridCode(doc, "VITD"), 1);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Private Billing Lab Test"});
  d.boxes.clear();
  EXPECT_EQ(typeGridCode(doc, "A1C"), 1);
  EXPECT_TRUE(d.boxes.empty()) << "an insured test warns of nothing";
}

// Choosing another laboratory for an unsaved requisition unchecks its boxes
// and empties its grid, the row being typed too, since their tests were the
// old laboratory's; the requisition then carries the new laboratory and
// only the tests chosen after it.
TEST_F(LabRequisitionDocTest, ChangingTheLaboratoryClearsTheUnsavedTests) {
  LabRequisitionDoc* doc = openFor(complete);
  check(doc, 1);
  ASSERT_EQ(typeGridCode(doc, "A1C"), 1);
  Record chosen;
  chosen.setString(String("0000000077"), 4);
  chosen.setString(String("B200"), 5);
  chosen.setString(String("OTHERLAB"), 8);
  chosen.setString(String("LABCODE0"), 10);
  chosen.setString(String("KVOL0"), 11);
  doc->acceptLookUp(kLabPick, chosen);
  d.gui().pumpPending();
  for (int n = 0; n < LabRequisitionDoc::kBoxes; ++n) {
    if (doc->boxes[n].box) {
      EXPECT_EQ(doc->boxes[n].box->getCheck(), 0) << "box " << n + 1;
    }
  }
  EXPECT_TRUE(gridRows(doc).empty());
  check(doc, 2);
  save(doc);
  ASSERT_EQ(requisitions().size(), 1u);
  EXPECT_EQ(str(requisitions()[0], cq::kLab), "0000000077");
  EXPECT_EQ(str(requisitions()[0], cq::kAccount), "B200");
  EXPECT_EQ(str(requisitions()[0], cq::kPlugin), "KVOL0");
  EXPECT_EQ(testCodes(), std::vector<std::string>{"CRE1"});
}

// A sent requisition saved again stays sent with its number and its tests.
TEST_F(LabRequisitionDocTest, ASentRequisitionSavedAgainStaysSent) {
  LabRequisitionDoc* doc = openFor(complete);
  check(doc, 1);
  ASSERT_EQ(typeGridCode(doc, "A1C"), 1);
  save(doc);
  d.press(doc, Dialog::kSend);
  d.gui().pumpPending();
  ASSERT_EQ(str(requisitions()[0], cq::kStatus), "T");
  const std::vector<std::string> sentCodes = testCodes();
  EXPECT_EQ(sentCodes.size(), 2u);
  frame::supervisorAccepted = 1;
  save(doc);
  ASSERT_EQ(requisitions().size(), 1u);
  EXPECT_EQ(str(requisitions()[0], cq::kStatus), "T");
  EXPECT_EQ(str(requisitions()[0], cq::kReqno), "00000001");
  EXPECT_EQ(testCodes(), sentCodes);
}

}  // namespace
