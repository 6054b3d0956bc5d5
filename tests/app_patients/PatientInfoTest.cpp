/*
 * Runs the patient information document as a user does, by typing, moving the focus and pressing
 * its buttons, and then checks the stored rows, the message boxes and the caption. It covers
 * saving and its refusals, chart numbers, status letters, ages, deletion, copying, default texts,
 * notes and tab order. The harness gives each test its own tables and a clock standing at 15 March
 * 2024, on which ages and edit dates rest. Answers to questions are queued before the action that
 * asks them. Field checks run when the focus leaves a field, so the order of focus and text is
 * part of several tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFind.h"
#include "app/patients/PatientInfoDoc.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace pcol = col::patient;
using Titles = std::vector<std::string>;

// Both pass the Ontario check digit: the Luhn sum before the last digit is 43 for each, which
// calls for a 7. Two are needed because two patients may not share a number.
constexpr const char* kValidNumber = "9876543217";
constexpr const char* kOtherValidNumber = "1234567897";

class PatientInfoTest : public ::testing::Test {
 protected:
  // dupChart is a global that outlives a test, so it is set back here. The frame's doctor is set
  // before a form opens, since a new patient starts with that doctor.
  PatientInfoTest() {
    Qel::dupChart = 0;
    d.frame().doctor.setString(String("D1"), col::doctor::kKey);
    d.frame().doctor.setString(String("WELBY"), col::doctor::kSurname);
  }

  // -1 opens the form for patients of any status; another mode limits browsing to one status
  // letter.
  PatientInfoDoc* openDoc(int statusMode = -1) {
    Record blank;
    return d.open<PatientInfoDoc>(1, statusMode, blank, 0);
  }
  // Types a whole patient into the blank form.
  void typePatient(PatientInfoDoc* doc, const char* surname, const char* first, const char* number) {
    // Fills what a complete patient needs except the card's province, which a blank form already
    // presets to ON. A test that wants another province sets it afterwards.
    d.setText(doc, patientheader::kSurname, surname);
    d.setText(doc, patientheader::kFirstName, first);
    // The date control takes a day number, not typed text.
    d.control(doc, patientheader::kBirthDate)->setWindowLong(DocumentHarness::day(1970, 5, 1));
    d.setText(doc, patientheader::kHealthNumber, number);
    d.setText(doc, patientheader::kSex, "F");
  }
  std::string storedPatient(const std::string& key, int column) {
    for (Record& r : d.rows(tbl::kPatient)) {
      if (DocumentHarness::str(r, pcol::kPatkey) == key) return DocumentHarness::str(r, column);
    }
    // Cannot be mistaken for an empty column, so a deleted patient and a blank field give
    // different results.
    return "(none)";
  }
  std::string addPatient(const char* surname, const char* number, const char* status = "", const char* chart = "") {
    // With an empty number the row is incomplete, as the province is ON; that is enough for tests
    // that only browse or delete. The status is stored as given and is not worked out from the
    // other fields.
    return d.addRow(tbl::kPatient, {{pcol::kSurname, surname},
                                    {pcol::kFirstname, "PAT"},
                                    {pcol::kBirthdate, "19600101"},
                                    {pcol::kHealthno, number},
                                    {pcol::kHcprov, "ON"},
                                    {pcol::kSex, "M"},
                                    {pcol::kStatus, status},
                                    {pcol::kChartno, chart}});
  }
  // Returns void because a gtest ASSERT may only stand in a function without a result. 1 means the
  // counter was stored.
  void setChartCounter(const char* value) {
    ASSERT_EQ(d.frame().storeCounterText(PatientDoc::kChartCounter, String(value)), 1);
  }
  std::string chartCounter() {
    // The counter is taken from the first row of its table, so setChartCounter() has to come
    // before this call.
    return DocumentHarness::str(d.rows(tbl::kOdometer)[0], col::odometer::kChartno);
  }
  static std::string caption(PatientInfoDoc* doc) {
    // Zeroed beforehand, so the result is an empty text if the window gives none; a longer caption
    // would be cut at 199 characters.
    char text[200] = {};
    GetWindowTextA(doc->pDialog()->hWnd, text, sizeof text);
    return text;
  }

  DocumentHarness d;
};

TEST_F(PatientInfoTest, NewCompletePatientIsSavedWithTheNextChartNumber) {
  setChartCounter("A0099");
  PatientInfoDoc* doc = openDoc();
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kCardProvince), "ON") << "a new patient's card is Ontario's";
  EXPECT_EQ(DocumentHarness::text(doc, PatientInfoDoc::kDoctorSurname), "WELBY");
  typePatient(doc, "SMITH", "ANN", kValidNumber);
  d.setText(doc, PatientInfoDoc::kAddress1, "12 MAIN ST");
  d.press(doc, Dialog::kSave);
  // The title is only looked up when this check fails, and then there is at least one box, so
  // front() has something to return.
  EXPECT_TRUE(d.boxes.empty()) << d.boxTitles().front();
  std::vector<Record> rows = d.rows(tbl::kPatient);
  ASSERT_EQ(rows.size(), 1u);
  Record& row = rows[0];
  EXPECT_EQ(DocumentHarness::str(row, pcol::kSurname), "SMITH");
  EXPECT_EQ(DocumentHarness::str(row, pcol::kHealthno), kValidNumber);
  EXPECT_EQ(DocumentHarness::str(row, pcol::kStatus), "");
  // The patient gets the counter's value as it stood, and the counter then moves on: A0099 is
  // used, 99 + 1 carries into the hundreds, and A0100 waits for the next patient.
  EXPECT_EQ(DocumentHarness::str(row, pcol::kChartno), "A0099");
  EXPECT_EQ(DocumentHarness::str(row, pcol::kDoctorkey), "D1");
  EXPECT_EQ(DocumentHarness::str(row, pcol::kAddr1), "12 MAIN ST");
  EXPECT_EQ(row.getLong(pcol::kEditdate), DocumentHarness::day(2024, 3, 15));
  EXPECT_EQ(chartCounter(), "A0100") << "the counter counts on as a counter text";
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kChart), "A0099");
  EXPECT_EQ(caption(doc), "Patient Information");
}

TEST_F(PatientInfoTest, ChartNumberComesFromTheCounterOnlyForNewPatientsWithoutOne) {
  // Nines show the edge of the count: after 999 is used the counter keeps its three places and
  // reads 000, not 1000.
  setChartCounter("999");
  PatientInfoDoc* doc = openDoc();
  typePatient(doc, "TYPED", "CHART", kValidNumber);
  d.setText(doc, patientheader::kChart, "C55");
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(chartCounter(), "999") << "a typed chart number leaves the counter alone";

  // Add after a save starts another blank patient in the same document, which is new and has no
  // chart number.
  d.press(doc, Dialog::kAdd);
  typePatient(doc, "COUNTED", "CHART", kOtherValidNumber);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kChart), "999");
  EXPECT_EQ(chartCounter(), "000") << "nines wrap to zeros";

  // The patient is stored by now, so clearing the number is an ordinary change and does not draw
  // on the counter.
  d.setText(doc, patientheader::kChart, "");
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kChart), "") << "an existing patient gets no new number";
  EXPECT_EQ(chartCounter(), "000");
}

TEST_F(PatientInfoTest, RefusedSavesAskTheirQuestionAndWriteNothing) {
  addPatient("KNOWN", kValidNumber, "", "K1");
  // Counted after the known patient is stored; each refused save must leave exactly this number.
  const size_t before = d.rows(tbl::kPatient).size();
  struct Case {
    const char* name;
    const char* number;
    const char* chart;
    const char* title;
  };
  const Case cases[] = {
      {"a wrong check digit", "9876543210", "", "Invalid field"},
      {"letters in the health number", "987654321A", "", "Invalid field"},
      {"a health number another patient has", kValidNumber, "", "Record or Field Value Exists"},
      {"a chart number another patient has", kOtherValidNumber, "K1", "Record or Field Value Exists"},
  };
  for (const Case& c : cases) {
    PatientInfoDoc* doc = openDoc();
    typePatient(doc, "NEW", "ONE", c.number);
    d.setText(doc, patientheader::kChart, c.chart);
    d.boxes.clear();
    // Retry returns to the form, which is why it must still be open after the refusal.
    d.answer(Message::kAnswerRetry);
    d.press(doc, Dialog::kSave);
    EXPECT_EQ(d.boxTitles(), Titles{c.title}) << c.name;
    EXPECT_EQ(d.rows(tbl::kPatient).size(), before) << c.name;
    EXPECT_TRUE(d.isOpen(doc)) << c.name;
    // The form still holds the unsaved patient, so closing asks about saving; No discards it
    // before the next case opens its own form.
    d.answer(Message::kAnswerNo);
    d.press(doc, Dialog::kCancel);
    ASSERT_FALSE(d.isOpen(doc)) << c.name;
  }
}

TEST_F(PatientInfoTest, HealthNumbersOutsideOntarioAreNotChecked) {
  PatientInfoDoc* doc = openDoc();
  typePatient(doc, "LAVAL", "MARIE", "9876543210");
  // The same number is refused for Ontario because its last digit should be 7. With QC on the form
  // the check digit does not apply and the save asks nothing.
  d.setText(doc, patientheader::kCardProvince, "QC");
  d.press(doc, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_EQ(d.rows(tbl::kPatient).size(), 1u);
}

TEST_F(PatientInfoTest, FutureBirthDateIsRefusedWhileTyping) {
  PatientInfoDoc* doc = openDoc();
  Window* birth = d.control(doc, patientheader::kBirthDate);
  d.answer(Message::kAnswerOk);
  // One day after the harness's today, so the nearest date that counts as the future.
  birth->setWindowLong(DocumentHarness::day(2024, 3, 16));
  // Setting the value from code may not raise the change event that typing does. In that case the
  // event is raised by hand, so that the check runs once either way.
  if (d.boxes.empty()) {
    Event change;
    birth->doCallBack(evEditChange, change);
  }
  EXPECT_EQ(d.boxTitles(), Titles{"Invalid Birthdate"});
  EXPECT_EQ(d.boxes[0].text, "No dates in the future allowed");
  // The date is cleared a moment after the box, not inside the change itself, so the clock has to
  // move before the field is read.
  d.gui().advanceClock(5);
  EXPECT_TRUE(Date(birth->getWindowLong()).isBlank()) << "the refused date is cleared";
  EXPECT_TRUE(d.rows(tbl::kPatient).empty());
}

TEST_F(PatientInfoTest, UnknownProvinceIsEmptiedOnLeavingTheField) {
  // The province table decides which codes are known; here it holds ON alone, so QQ is unknown.
  d.addRow(tbl::kProvince, {{col::province::kCode, "ON"}, {col::province::kDesc, "ONTARIO"}});
  PatientInfoDoc* doc = openDoc();
  // The check runs on leaving the field, so the focus must be in it before the text is set and
  // must move on to another field afterwards.
  d.focus(doc, patientheader::kCardProvince);
  d.setText(doc, patientheader::kCardProvince, "QQ");
  d.answer(Message::kAnswerCancel);
  d.focus(doc, patientheader::kSex);
  EXPECT_EQ(d.boxTitles(), Titles{"Invalid field"});
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kCardProvince), "");
  EXPECT_TRUE(d.rows(tbl::kPatient).empty());

  d.boxes.clear();
  d.focus(doc, patientheader::kCardProvince);
  d.setText(doc, patientheader::kCardProvince, "ON");
  d.focus(doc, patientheader::kSex);
  EXPECT_TRUE(d.boxes.empty()) << "a province of PROVINCE passes";
}

TEST_F(PatientInfoTest, IncompletePatientIsSavedWithStatusIAndItsCaption) {
  PatientInfoDoc* doc = openDoc();
  d.setText(doc, patientheader::kSurname, "PARTIAL");
  d.setText(doc, patientheader::kFirstName, "PAT");
  // Birth date, health number and sex are still empty. Retry is the answer that stops the save,
  // and the next round answers No to save the patient all the same.
  d.answer(Message::kAnswerRetry);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), Titles{"Incomplete patient information"});
  EXPECT_TRUE(d.rows(tbl::kPatient).empty()) << "Retry keeps the user in the form";

  d.boxes.clear();
  d.answer(Message::kAnswerNo);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), Titles{"Incomplete patient information"});
  std::vector<Record> rows = d.rows(tbl::kPatient);
  ASSERT_EQ(rows.size(), 1u);
  // The save marks the row itself; nobody chose the letter, and the caption follows it at once.
  EXPECT_EQ(DocumentHarness::str(rows[0], pcol::kStatus), "I");
  EXPECT_EQ(caption(doc), "Patient Information - Incomplete");

  d.boxes.clear();
  d.control(doc, patientheader::kBirthDate)->setWindowLong(DocumentHarness::day(1980, 1, 2));
  d.setText(doc, patientheader::kHealthNumber, kValidNumber);
  d.setText(doc, patientheader::kSex, "M");
  d.press(doc, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_EQ(DocumentHarness::str(d.rows(tbl::kPatient)[0], pcol::kStatus), "") << "complete again";
  EXPECT_EQ(caption(doc), "Patient Information");
}

TEST_F(PatientInfoTest, StatusLettersThroughASave) {
  struct Case {
    const char* status;
    const char* newVersion;
    const char* after;
    const char* suffix;
  };
  // AA is the stored version code, so BB is a change and AA is none. Only V reacts to the change;
  // R and O keep their letters either way. The suffix is that of the letter before the save.
  const Case cases[] = {{"V", "BB", "", " - Version Code Outdated"},
                        {"V", "AA", "V", " - Version Code Outdated"},
                        {"R", "BB", "R", " - Invalid Health #"},
                        {"O", "AA", "O", " - OBEC Pending"}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string number = n++ == 0 ? kValidNumber : std::string();
    const std::string key = d.addRow(tbl::kPatient, {{pcol::kSurname, "STATUS"},
                                                     {pcol::kFirstname, c.status},
                                                     {pcol::kBirthdate, "19600101"},
                                                     {pcol::kHcprov, number.empty() ? "XX" : "ON"},
                                                     {pcol::kHealthno, number},
                                                     {pcol::kVersion, "AA"},
                                                     {pcol::kSex, "M"},
                                                     {pcol::kStatus, c.status}});
    Record initial;
    initial.setString(String(key.c_str()), 0);
    auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
    EXPECT_EQ(caption(doc), std::string("Patient Information") + c.suffix) << c.status;
    d.setText(doc, patientheader::kVersion, c.newVersion);
    // Gives the save something to write in the rows where the version code stays AA.
    d.setText(doc, PatientInfoDoc::kAddress2, "changed");
    d.press(doc, Dialog::kSave);
    EXPECT_EQ(storedPatient(key, pcol::kStatus), c.after) << c.status << " version " << c.newVersion;
    d.press(doc, Dialog::kCancel);
  }
}

TEST_F(PatientInfoTest, AgeTextsAroundTheFirstBirthday) {
  const struct {
    long birth;
    const char* age;
  } cases[] = {
      {DocumentHarness::day(2023, 3, 17), "D:364"}, {DocumentHarness::day(2023, 3, 16), "D:365"},
      {DocumentHarness::day(2023, 3, 15), "Y:1"},   {DocumentHarness::day(2024, 3, 14), "D:1"},
      {DocumentHarness::day(2024, 3, 15), ""},      {DocumentHarness::day(2024, 3, 16), ""},
      {DocumentHarness::day(1974, 3, 16), "Y:49"},  {DocumentHarness::day(1974, 3, 15), "Y:50"},
      {Date::kBlank, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(PatientDoc::ageText(Date(c.birth)).pText()), c.age) << c.birth;
  }
  const std::string key = addPatient("AGED", kValidNumber);
  Record initial;
  initial.setString(String(key.c_str()), 0);
  auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kAge), "Y:64") << "born 1 January 1960";
  // Delete clears the birth date; leaving the field clears the age at once,
  // not at the save.
  d.focus(doc, patientheader::kBirthDate);
  d.key(VK_DELETE);
  d.focus(doc, patientheader::kSurname);
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kAge), "");
}

TEST_F(PatientInfoTest, DeleteIsRefusedWhileDependentRowsExist) {
  struct Case {
    int table;
    int column;
    const char* text;
  };
  const Case cases[] = {
      {tbl::kClaim, col::claim::kPatkey, "Patient has claims"},
      {tbl::kPayxclai, col::payxclai::kPatkey, "Patient has statement items"},
      {tbl::kPayxclai, col::payxclai::kAccount, "Patient has statement items"},
      {tbl::kLabreq, col::labreq::kPatient, "Patient has lab req's"},
      {tbl::kLabrepor, col::labrepor::kPatient, "Patient has lab reports"},
      {tbl::kVisit, col::visit::kPatient, "Patient has encounter records"},
      {tbl::kSchedule, col::schedule::kPatient, "Patient has appointments"},
  };
  for (const Case& c : cases) {
    // A new patient per case, with a key of its own, so rows left by the earlier cases cannot be
    // what blocks this delete.
    const std::string key = addPatient("BUSY", "");
    d.addRow(c.table, {{c.column, key}});
    Record initial;
    initial.setString(String(key.c_str()), 0);
    auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
    d.boxes.clear();
    d.press(doc, Dialog::kDelete);
    // Exactly one box: the refusal comes in place of the question whether to delete, not after it.
    ASSERT_EQ(d.boxes.size(), 1u) << c.text;
    EXPECT_EQ(d.boxes[0].title, "No Deleting Record");
    EXPECT_EQ(d.boxes[0].text, c.text);
    EXPECT_EQ(storedPatient(key, pcol::kSurname), "BUSY") << c.text;
    EXPECT_TRUE(d.isOpen(doc));
    d.press(doc, Dialog::kCancel);
  }
}

TEST_F(PatientInfoTest, DeleteWithOnlyAnInsuranceRowTakesItAlong) {
  const std::string key = addPatient("LEAVING", kValidNumber);
  const std::string other = addPatient("STAYING", kOtherValidNumber);
  // Insurance rows do not block a delete. The second one belongs to another patient and shows that
  // rows are removed by patient key, not the whole table.
  d.addRow(tbl::kCredit, {{col::credit::kPatkey, key}, {col::credit::kSin, "123456789"}});
  d.addRow(tbl::kCredit, {{col::credit::kPatkey, other}, {col::credit::kSin, "987654321"}});
  Record initial;
  initial.setString(String(key.c_str()), 0);
  auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kDelete);
  EXPECT_EQ(d.boxTitles(), Titles{"Delete Record"});
  EXPECT_FALSE(d.isOpen(doc));
  EXPECT_EQ(storedPatient(key, pcol::kSurname), "(none)");
  // Only the other patient's row may be left, otherwise either an orphan stays behind or too much
  // was removed.
  std::vector<Record> credits = d.rows(tbl::kCredit);
  ASSERT_EQ(credits.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(credits[0], col::credit::kPatkey), other);
}

TEST_F(PatientInfoTest, DeleteThatIsNotConfirmedKeepsTheInsuranceRow) {
  const std::string key = addPatient("KEEPING", kValidNumber);
  d.addRow(tbl::kCredit, {{col::credit::kPatkey, key}});
  Record initial;
  initial.setString(String(key.c_str()), 0);
  auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
  // Cancelling the question must leave both tables untouched, so the insurance row may not be
  // removed before the answer is known.
  d.answer(Message::kAnswerCancel);
  d.press(doc, Dialog::kDelete);
  EXPECT_TRUE(d.isOpen(doc));
  EXPECT_EQ(storedPatient(key, pcol::kSurname), "KEEPING");
  EXPECT_EQ(d.rows(tbl::kCredit).size(), 1u);
}

TEST_F(PatientInfoTest, DeleteThatFailsKeepsTheInsuranceRow) {
  const std::string key = addPatient("VANISHING", kValidNumber);
  d.addRow(tbl::kCredit, {{col::credit::kPatkey, key}});
  Record initial;
  initial.setString(String(key.c_str()), 0);
  auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
  // Another workstation deletes the row first: this delete finds nothing.
  ASSERT_EQ(d.deleteRow(tbl::kPatient, key), 1);
  // Two answers for two boxes: OK confirms the delete, and Cancel dismisses the report that it was
  // not done.
  d.answer(Message::kAnswerOk);
  d.answer(Message::kAnswerCancel);
  d.press(doc, Dialog::kDelete);
  // If an answer were left over, the delete would have stopped before it failed, and the insurance
  // row would have stayed for the wrong reason.
  EXPECT_EQ(d.answersLeft(), 0) << "the delete was confirmed and reported as not done";
  EXPECT_EQ(d.rows(tbl::kCredit).size(), 1u) << "the insurance row stays when the patient's delete failed";
}

TEST_F(PatientInfoTest, KnownHealthNumberBringsThatPatientIn) {
  addPatient("KNOWN", kValidNumber);
  PatientInfoDoc* doc = openDoc();
  // The number is compared with the one the field held when it got the focus, so the focus comes
  // first and the text second; leaving the field then looks the patient up.
  d.focus(doc, patientheader::kHealthNumber);
  d.setText(doc, patientheader::kHealthNumber, kValidNumber);
  d.focus(doc, patientheader::kSex);
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kSurname), "KNOWN");

  PatientInfoDoc* other = openDoc();
  // The order is turned round here: the number is already there when the field gets the focus, so
  // it counts as unchanged on leaving and no lookup is made.
  d.setText(other, patientheader::kHealthNumber, kValidNumber);
  d.focus(other, patientheader::kHealthNumber);
  d.focus(other, patientheader::kSex);
  EXPECT_EQ(DocumentHarness::text(other, patientheader::kSurname), "") << "an unchanged number does nothing";
}

TEST_F(PatientInfoTest, WalksOnlyThePatientsOfItsStatus) {
  addPatient("ALPHA", "", "O");
  addPatient("BRAVO", "", "");
  addPatient("CHARLIE", "", "O");
  addPatient("DELTA", "", "V");
  // Mode 2 limits First and Next to status O. BRAVO lies between the two patients of that status,
  // so Next has to skip it to reach CHARLIE.
  PatientInfoDoc* doc = openDoc(2);
  std::vector<std::string> seen;
  d.press(doc, Dialog::kFirst);
  seen.push_back(DocumentHarness::text(doc, patientheader::kSurname));
  d.press(doc, Dialog::kNext);
  seen.push_back(DocumentHarness::text(doc, patientheader::kSurname));
  d.press(doc, Dialog::kNext);
  seen.push_back(DocumentHarness::text(doc, patientheader::kSurname));
  EXPECT_EQ(seen[0], "ALPHA");
  EXPECT_EQ(seen[1], "CHARLIE");
  // There is no third patient with status O. The test leaves open what the form shows then, as
  // long as it is no patient of another status.
  EXPECT_NE(seen[2], "DELTA");
  EXPECT_NE(seen[2], "BRAVO");
}

TEST_F(PatientInfoTest, CopyKeepsTheFamilyAndCountsAsChanged) {
  const std::string key = d.addRow(tbl::kPatient, {{pcol::kSurname, "FAMILY"},
                                                   {pcol::kFirstname, "PARENT"},
                                                   {pcol::kBirthdate, "19600101"},
                                                   {pcol::kHealthno, kValidNumber},
                                                   {pcol::kHcprov, "ON"},
                                                   {pcol::kSex, "F"},
                                                   {pcol::kChartno, "F1"},
                                                   {pcol::kAddr1, "1 ELM"},
                                                   {pcol::kCity, "OTTAWA"}});
  Record initial;
  initial.setString(String(key.c_str()), 0);
  auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
  d.press(doc, Dialog::kCopy);
  // What a family shares stays: surname, address and city. What belongs to one person is emptied,
  // among it the health number and chart number, which may not occur twice.
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kSurname), "FAMILY");
  EXPECT_EQ(DocumentHarness::text(doc, PatientInfoDoc::kAddress1), "1 ELM");
  EXPECT_EQ(DocumentHarness::text(doc, PatientInfoDoc::kCity), "OTTAWA");
  for (int field : {patientheader::kFirstName, patientheader::kHealthNumber, patientheader::kChart, patientheader::kSex}) {
    EXPECT_EQ(DocumentHarness::text(doc, field), "") << field;
  }
  // No key is left in the record, so a save adds a row and does not overwrite the parent's.
  EXPECT_TRUE(doc->getRecord().isBlank()) << "the copy is a new patient";
  // 0 means changed, though the user has typed nothing yet; without it the copy could be closed
  // with no question.
  EXPECT_EQ(doc->pDialog()->doCompareRecord(), 0) << "the copy counts as changed";
}

TEST_F(PatientInfoTest, NewPatientsStartFromTheDefaultTextsAndUntouchedNotesAreNotStored) {
  // The location says which field a default belongs to: 9900000000 is the first note, 9900000001
  // the second and 9900000002 the city.
  const struct {
    const char* location;
    const char* text;
  } defaults[] = {{"9900000000", "Allergies:"}, {"9900000001", "Family history:"}, {"9900000002", "OTTAWA"}};
  for (const auto& row : defaults) {
    d.addRow(tbl::kDefault,
             {{col::defaults::kLocation, row.location}, {col::defaults::kDesc, "DEFAULT"}, {col::defaults::kText, row.text}});
  }
  PatientInfoDoc* doc = openDoc();
  EXPECT_EQ(DocumentHarness::text(doc, PatientInfoDoc::kNote1), "Allergies:");
  EXPECT_EQ(DocumentHarness::text(doc, PatientInfoDoc::kNote2), "Family history:");
  EXPECT_EQ(DocumentHarness::text(doc, PatientInfoDoc::kCity), "OTTAWA");
  // 1 means unchanged: the form shows three texts the blank record lacks, and they must not lead
  // to a save question on closing.
  EXPECT_EQ(doc->pDialog()->doCompareRecord(), 1) << "the defaults are no change";
  typePatient(doc, "NOTED", "NOT", kValidNumber);
  // The second note goes beyond its default, so it is stored whole, with the default's words at
  // its start.
  d.setText(doc, PatientInfoDoc::kNote2, "Family history: diabetes");
  d.press(doc, Dialog::kSave);
  std::vector<Record> rows = d.rows(tbl::kPatient);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(rows[0], pcol::kNote1), "") << "an untouched default is not stored";
  EXPECT_EQ(DocumentHarness::str(rows[0], pcol::kNote2), "Family history: diabetes");
  // Unlike the notes, a default city is stored with the patient although nobody touched it.
  EXPECT_EQ(DocumentHarness::str(rows[0], pcol::kCity), "OTTAWA");
  EXPECT_EQ(DocumentHarness::text(doc, PatientInfoDoc::kNote1), "Allergies:") << "shown again with its default";
}

TEST_F(PatientInfoTest, SaveDefaultOnTheChartNumberSetsTheCounter) {
  constexpr int kCommandPutDefault = 11118;
  setChartCounter("B0001");
  PatientInfoDoc* doc = openDoc();
  // The command works on the field with the focus, so the chart number must have it before the
  // command is sent.
  d.focus(doc, patientheader::kChart);
  d.setText(doc, patientheader::kChart, "B0010");
  // 0 stands for a supervisor check that is not passed; the command then ends without a question
  // of its own.
  d.frame().supervisorAnswer = 0;
  d.command(doc, kCommandPutDefault);
  EXPECT_EQ(chartCounter(), "B0001") << "without the supervisor nothing changes";
  EXPECT_TRUE(d.boxes.empty());
  d.frame().supervisorAnswer = 1;
  d.answer(Message::kAnswerYes);
  d.command(doc, kCommandPutDefault);
  EXPECT_EQ(d.boxTitles(), Titles{"Save Default"});
  // The number on the form counts as used, so the counter is set one beyond it: B0010 gives B0011.
  EXPECT_EQ(chartCounter(), "B0011");
  // Asked once per attempt; passing or failing is not remembered from one command to the next.
  EXPECT_EQ(d.frame().supervisorAsked, 2);
}

TEST(PatientLog, HealthAndInsuranceNumbersNeverReachTheLog) {
  // The working folder's log outlives a run: only this run's lines count.
  DeleteFileA((std::string(String::getCwd().pText()) + "\\LOG\\LOG.TXT").c_str());
  DocumentHarness::Options logged;
  // Logging is chosen when the harness is built, so this test makes its own and does not use the
  // fixture's.
  logged.logDataBase = true;
  DocumentHarness d(logged);
  Record blank;
  auto* doc = d.open<PatientInfoDoc>(1, -1, blank, 0);
  d.setText(doc, patientheader::kSurname, "LOGGED");
  d.setText(doc, patientheader::kFirstName, "LINE");
  d.control(doc, patientheader::kBirthDate)->setWindowLong(DocumentHarness::day(1970, 5, 1));
  d.setText(doc, patientheader::kHealthNumber, kValidNumber);
  d.setText(doc, patientheader::kSex, "F");
  d.press(doc, Dialog::kSave);
  // Read after the save, because the key in field 0, needed by the insurance row, is given when
  // the patient is stored.
  Record saved = doc->getRecord();
  d.addRow(tbl::kCredit, {{col::credit::kPatkey, DocumentHarness::str(saved, 0)},
                          {col::credit::kWcbno, "W7733191"},
                          {col::credit::kSin, "046454286"},
                          {col::credit::kPolicy1, "POL-558812"},
                          {col::credit::kPolicy4, "POL-990041"}});
  // Written last, with an account number that is not masked, so RAHEAD01 in the log shows that the
  // rows before it have been logged too.
  d.addRow(tbl::kRahead, {{col::rahead::kAccountno, "RAHEAD01"}, {col::rahead::kHealthno, "9876543225"}});
  const char* const secrets[] = {kValidNumber, "W7733191", "046454286", "POL-558812", "POL-990041", "9876543225"};
  // The log is written in the data directory and in the working folder.
  for (const std::string& folder : {d.dataDirectory(), std::string(String::getCwd().pText()) + "\\"}) {
    SCOPED_TRACE(folder);
    const std::string logPath = folder + "LOG\\LOG.TXT";
    std::string log;
    // Reads the log afresh on each round until both marks are in it, since the lines may reach the
    // file later than the writes they tell of.
    d.gui().pumpUntil([&] {
      std::ifstream in(logPath, std::ios::binary);
      std::stringstream all;
      all << in.rdbuf();
      log = all.str();
      return log.find("RAHEAD01") != std::string::npos && log.find(" Write  PATIENT") != std::string::npos;
    });
    // These have to stop the test: in an empty or unfinished log no number would be found either,
    // and the checks below would pass without proving anything.
    ASSERT_NE(log.find("RAHEAD01"), std::string::npos) << log;
    ASSERT_NE(log.find(" Write  PATIENT"), std::string::npos) << log;
    EXPECT_EQ(log.find("LOGGED"), std::string::npos) << "names are masked too\n" << log;
    for (const char* secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
    // The mask itself must be there, which shows that the values were replaced and not that the
    // fields were left out.
    EXPECT_NE(log.find("**********"), std::string::npos) << log;
  }
}

}  // namespace
namespace {

TEST_F(PatientInfoTest, NoteChoiceShowsOneNoteInTheNoteArea) {
  PatientInfoDoc* doc = openDoc();
  const Rect region = doc->pDialog()->getRectRegion();
  ASSERT_EQ(doc->gridTable, doc->note1) << "Note1 is on show at first";
  // The area below the notes choice, less the frame a note draws around
  // its text.
  const Rect note = doc->note1->getWindowRect();
  // For a region of 600 by 400 at 0,0 the text area starts at 5,237 and measures 593 by 159: 600 -
  // 7 and 400 - 241.
  EXPECT_EQ(note.x, region.x + 4 + 1);
  EXPECT_EQ(note.y, region.y + 236 + 1);
  EXPECT_EQ(note.width, region.width - 6 - 1);
  EXPECT_EQ(note.height, region.height - 238 - 3);
  d.click(doc->note2Radio);
  // gridTable follows the choice: it points to the note on show, and the chosen note takes over
  // the same place.
  EXPECT_EQ(doc->gridTable, doc->note2);
  EXPECT_EQ(doc->note2->getWindowRect().y, note.y);
  // A note that is not chosen is moved to a negative x, so it keeps its text while it is off the
  // form.
  EXPECT_LT(doc->note1->getWindowRect().x, 0) << "the other note goes out of sight";
  d.click(doc->historyRadio);
  EXPECT_EQ(doc->gridTable, doc->history);
}

}  // namespace

namespace {

// The documents inside the program's own frame, on the demo practice.
TEST(PatientInProgram, AddPatientOpensTheDocumentOnceAndShowsABlankPatientAgain) {
  DocumentHarness::Options inProgram;
  inProgram.demo = true;
  inProgram.mainFrame = true;
  DocumentHarness d(inProgram);
  // The command goes through the program's window like a menu choice, and the document is there
  // only after the messages are pumped.
  kvo::test::GuiHarness::command(d.gui().applicWindow(), cmd::kAddPatient);
  d.gui().pumpPending();
  auto* doc = dynamic_cast<PatientInfoDoc*>(activeDocument());
  ASSERT_NE(doc, nullptr);
  // Moves the form to a stored patient first; otherwise the blank record after the second command
  // could simply be the one from the start.
  d.press(doc, Dialog::kFirst);
  EXPECT_FALSE(DocumentHarness::text(doc, patientheader::kSurname).empty()) << "a demo patient";
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kCardProvince).size(), 2u);
  kvo::test::GuiHarness::command(d.gui().applicWindow(), cmd::kAddPatient);
  d.gui().pumpPending();
  EXPECT_EQ(activeDocument(), doc) << "the open document is reused";
  EXPECT_TRUE(doc->getRecord().isBlank()) << "showing a blank patient";
  EXPECT_TRUE(d.boxes.empty());
}

}  // namespace

// Tab goes through the form in the order of its layout: the address after
// the telephone row, the Inactive box and the note choice only after the
// next of kin, where the form lays them out.
TEST_F(PatientInfoTest, TabFollowsTheLayoutOfTheForm) {
  const std::string key = addPatient("TABBED", kValidNumber);
  Record initial;
  initial.setString(String(key.c_str()), 0);
  auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
  // The extension is the end of the telephone row, so one Tab from here must land on the first
  // address line.
  d.focus(doc, patientheader::kBusinessExtension);
  d.key(VK_TAB);
  EXPECT_EQ(Qel::pWinFocus, DocumentHarness::control(doc, PatientInfoDoc::kAddress1))
      << "the address follows the telephone row";
  const std::vector<int> places = d.tabWalk(doc);
  // Guards the loop below: a walk of one or two stops would pass it without saying much about the
  // order.
  ASSERT_GT(places.size(), 10u);
  for (std::size_t i = 1; i < places.size(); ++i) {
    // Strictly greater, so a field visited twice fails as well as a step back.
    EXPECT_GT(places[i], places[i - 1]) << "Tab went back in the layout at step " << i;
  }
}
