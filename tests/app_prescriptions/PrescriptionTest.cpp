/*
 * Exercises the drug code window, the prescription document and the lists built on them against
 * one small practice. The fixture logs a doctor on through the frame and adds two patients and two
 * drugs; helpers then imitate the pick lists by putting the chosen values into the form. Some
 * tests work through the document, so that its save and delete produce the numbers, expiry dates
 * and drug history, while others write rows directly and check only how a window reads them. The
 * supervisor flag is global to the process, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clinical/DrugCodeWindow.h"
#include "app/clinical/DrugUsageDetailWindow.h"
#include "app/clinical/DrugUsageListWindow.h"
#include "app/clinical/PrescriptionDoc.h"
#include "app/clinical/PrescriptionListWindow.h"
#include "app/clinical/PrescriptionStatusListWindow.h"
#include "app/clinical/TodoListWindow.h"
#include "app/shell/FrameState.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace r = rxrec;
namespace rc = col::rx;

// A doctor logged on, a complete and an incomplete patient and two drugs.
class PrescriptionTest : public ::testing::Test {
 protected:
  PrescriptionTest() {
    // Cleared at both ends because the flag outlives the fixture: a test that leaves it at 1 would
    // make later read-only checks pass or fail wrongly.
    frame::supervisorAccepted = 0;
    drSmith = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "SMITH"}, {col::doctor::kAlias, "JS"},
                                      {col::doctor::kProvider, "123456"}});
    Record doctor;
    doctor.setString(String(drSmith.c_str()), 0);
    doctor.setString(String("SMITH"), 1);
    doctor.setString(String("123456"), 4);
    // The frame holds its own record of the current doctor, so adding the table row is not enough.
    // Only the key, the surname and the provider number are filled in.
    d.frame().doctor = doctor;
    complete = addPatient("ADAMS", "F");
    incomplete = addPatient("BROWN", "");
    amoxil = d.addRow(tbl::kRxcode, {{col::rxcode::kDin, "02230243"}, {col::rxcode::kTrade, "AMOXIL"},
                                     {col::rxcode::kGeneric, "AMOXICILLIN"}});
    lipitor = d.addRow(tbl::kRxcode, {{col::rxcode::kDin, "02230711"}, {col::rxcode::kTrade, "LIPITOR"},
                                      {col::rxcode::kGeneric, "ATORVASTATIN"}});
  }
  ~PrescriptionTest() override { frame::supervisorAccepted = 0; }

  std::string addPatient(const char* surname, const char* sex) {
    namespace cp = col::patient;
    return d.addRow(tbl::kPatient, {{cp::kSurname, surname}, {cp::kFirstname, "PAT"}, {cp::kHcprov, "XX"},
                                    {cp::kSex, sex}, {cp::kVersion, "AB"}, {cp::kBirthdate, "19600101"}});
  }
  // The record's own key stays empty, so the document opens on a new prescription, with the
  // patient given both as the key to walk by and as the prescription's patient.
  PrescriptionDoc* newPrescription(const std::string& patient) {
    Record initial;
    initial.setString(String(patient.c_str()), r::kPatientKey);
    initial.setString(String(patient.c_str()), r::kPatient);
    return d.open<PrescriptionDoc>(rxwalk::kByPatient, -1, initial, 0);
  }
  // What the "Drugs" pick list leaves in the record.
  static void chooseDrug(PrescriptionDoc* doc, const std::string& key, const char* din) {
    // The whole record is read back from the dialog and only two fields are replaced, so whatever
    // was already entered in the form survives the choice.
    Record rec = doc->pDialog()->getRecord();
    rec.setString(String(key.c_str()), r::kDrug);
    rec.setString(String(din), r::kDin);
    doc->pDialog()->setRecord(rec, 1, 0, 0, 0);
  }
  // A frequency of the "Frequencies" pick list: its code in S.I.G., its
  // interval handed to the document.
  void chooseFrequency(PrescriptionDoc* doc, const char* code, const char* hours) {
    d.setText(doc, r::kSig, code);
    Record chosen;
    chosen.setString(String(code), col::rxfreq::kCode);
    chosen.setString(String(hours), col::rxfreq::kInterval);
    // The document receives the interval only through this call; setting the S.I.G. text alone
    // does not hand it over. The number 0x57 is the same one the drug code window is given for its
    // frequencies.
    doc->acceptLookUp(0x57, chosen);
  }
  // Writes the row straight to the table, past the document's save, so a test that needs a drug
  // history row adds one itself. The expiry equals the date, which lets an expiry found later tell
  // which prescription it came from.
  std::string addPrescription(const std::string& patient, const std::string& drug, const char* date,
                              const char* status = "C") {
    return d.addRow(tbl::kRx, {{rc::kPatient, patient}, {rc::kDrug, drug}, {rc::kDoctor, drSmith},
                               {rc::kDate, date}, {rc::kExpiry, date}, {rc::kStatus, status}, {rc::kSig, "QD"}});
  }
  std::vector<Record> historyOf(const std::string& patient) {
    std::vector<Record> found;
    for (Record& row : d.rows(tbl::kRxhistor)) {
      if (DocumentHarness::str(row, col::rxhistor::kPatient) == patient) found.push_back(row);
    }
    return found;
  }
  // Reads one field down the whole grid view, from its first record on, and so is not limited to
  // the rows visible on the screen. A blank first record gives an empty result.
  static std::vector<std::string> gridColumn(DataDocument* doc, int field) {
    std::vector<std::string> values;
    for (Record row = doc->gridVue.goBeg(); !row.isBlank();) {
      values.push_back(DocumentHarness::str(row, field));
      // goOffSet() takes the step count by reference and leaves 0 in it when it could not move. It
      // has to be set to 1 again on each pass, and without the check the last row could be read
      // over and over.
      int one = 1;
      row = doc->gridVue.goOffSet(row, one, 0);
      if (one == 0) break;
    }
    return values;
  }

  DocumentHarness d;
  std::string drSmith, complete, incomplete, amoxil, lipitor;
};

// ---- drug codes -----------------------------------------------------------

// Two drugs may not share a D.I.N.; they may share a code or a trade name.
TEST_F(PrescriptionTest, TheDinIsUniqueAmongTheDrugs) {
  Record blank;
  auto* w = d.open<DrugCodeWindow>(blank, 0);
  d.setText(w, col::rxcode::kDin, "02230243");
  d.setText(w, col::rxcode::kGeneric, "OTHER");
  // The answer is set before the button is pressed, because the message box comes up while the
  // press is still being carried out.
  d.answer(Message::kAnswerCancel);
  d.press(w, Dialog::kSave);
  // The two drugs are those of the fixture, so nothing was added.
  EXPECT_EQ(d.rows(tbl::kRxcode).size(), 2u) << "the duplicate D.I.N. is refused";
  ASSERT_FALSE(d.boxes.empty());
  // The form still holds the refused entry. Correcting the D.I.N. is enough to save it, even with
  // AMOXIL now used as the trade name twice.
  d.setText(w, col::rxcode::kDin, "09999999");
  d.setText(w, col::rxcode::kTrade, "AMOXIL");
  d.press(w, Dialog::kSave);
  EXPECT_EQ(d.rows(tbl::kRxcode).size(), 3u) << "a shared trade name is fine";
}

// A drug no prescription names can be deleted; once one does, the delete
// is refused and the drug stays.
TEST_F(PrescriptionTest, ADrugWithPrescriptionsCannotBeDeleted) {
  // This prescription is what blocks the delete. It names only amoxil, so lipitor stays free to be
  // deleted in the second half.
  addPrescription(complete, amoxil, "20240301");
  Record initial;
  initial.setString(String(amoxil.c_str()), 0);
  auto* w = d.open<DrugCodeWindow>(initial, 0);
  ASSERT_EQ(DocumentHarness::text(w, col::rxcode::kDin), "02230243");
  d.answer(Message::kAnswerOk);
  d.answerQuestion(Message::kAnswerOk);
  d.press(w, Dialog::kDelete);
  EXPECT_EQ(d.rows(tbl::kRxcode).size(), 2u);
  bool told = false;
  // More than one box may have come up during the delete, so each is searched for the refusal. The
  // text must match the program's message letter for letter.
  for (const auto& box : d.boxes) told = told || box.text.find("Drug has presriptions") != std::string::npos;
  EXPECT_TRUE(told);

  Record other;
  other.setString(String(lipitor.c_str()), 0);
  // The first window is cancelled before the second drug is opened, and the D.I.N. check below
  // confirms that the form really shows lipitor before anything is deleted.
  d.press(w, Dialog::kCancel);
  auto* again = d.open<DrugCodeWindow>(other, 0);
  ASSERT_EQ(DocumentHarness::text(again, col::rxcode::kDin), "02230711");
  d.answer(Message::kAnswerOk);
  d.press(again, Dialog::kDelete);
  EXPECT_EQ(d.rows(tbl::kRxcode).size(), 1u);
}

// A frequency chosen for S.I.G. brings its interval along, unseen.
TEST_F(PrescriptionTest, AFrequencyGivesTheDrugItsInterval) {
  Record initial;
  initial.setString(String(amoxil.c_str()), 0);
  auto* w = d.open<DrugCodeWindow>(initial, 0);
  d.setText(w, col::rxcode::kSig, "BID");
  Record chosen;
  // Only the interval is filled in, so the code BID that is found after the save must have come
  // from the S.I.G. text.
  chosen.setString(String("12"), col::rxfreq::kInterval);
  w->acceptLookUp(0x57, chosen);
  d.press(w, Dialog::kSave);
  // Row 0 is amoxil, the first drug the fixture added; the test depends on d.rows() keeping that
  // order.
  Record row = d.rows(tbl::kRxcode)[0];
  EXPECT_EQ(DocumentHarness::str(row, col::rxcode::kSig), "BID");
  EXPECT_EQ(DocumentHarness::str(row, col::rxcode::kInterval), "12");
}

// ---- the prescription -----------------------------------------------------

TEST_F(PrescriptionTest, TheDurationComesFromQuantityDoseRepeatsAndInterval) {
  // The days are quantity / dose * hours / 24 * (repeats + 1). For 30, 2, 1 and 8 that is 15
  // doses, 120 hours or 5 days, and 10 days with the one repeat. An empty dose counts as 1, while
  // a dose of 0, a lone point or a lone minus leaves the duration empty. The result is cut to two
  // decimals: 10 / 3 gives 3.33.
  struct Case {
    const char *quantity, *dose, *repeats, *hours, *days;
  } cases[] = {
      {"60", "1", "0", "12", "30"}, {"30", "2", "1", "8", "10"}, {"10", "3", "0", "24", "3.33"},
      {"10", "", "0", "24", "10"},  {"10", "0", "0", "24", ""},  {"10", ".", "0", "24", ""},
      {"10", "-", "0", "24", ""},   {"100000", "1", "99", "24", "10000000"},
  };
  PrescriptionDoc* doc = newPrescription(complete);
  EXPECT_EQ(DocumentHarness::text(doc, r::kDose), "1") << "a new prescription's dose";
  EXPECT_EQ(DocumentHarness::text(doc, r::kDoctorSurname), "SMITH");
  for (const Case& c : cases) {
    d.setText(doc, r::kQuantity, c.quantity);
    d.setText(doc, r::kDose, c.dose);
    d.setText(doc, r::kRepeats, c.repeats);
    // The frequency comes last, so the duration read next is worked out with the whole row of
    // values in the form.
    chooseFrequency(doc, "Q", c.hours);
    EXPECT_EQ(DocumentHarness::text(doc, r::kDuration), c.days) << c.quantity << " " << c.dose << " " << c.hours;
  }
  EXPECT_FALSE(DocumentHarness::control(doc, r::kDuration)->isWindowEnabled()) << "computed";
  // Without an interval nothing can be computed, so the duration falls to 0 and its field opens
  // for typing.
  chooseFrequency(doc, "AS DIRECTED", "");
  EXPECT_EQ(DocumentHarness::text(doc, r::kDuration), "0");
  EXPECT_TRUE(DocumentHarness::control(doc, r::kDuration)->isWindowEnabled()) << "typed without an interval";
}

// The first save numbers the prescription from counter 4, marks it by the
// patient's data and sets its expiry to the date plus the whole days; the
// second keeps the number.
TEST_F(PrescriptionTest, TheFirstSaveNumbersItAndEverySaveSetsTheExpiry) {
  // The counter must be stored before the document's first save takes a number from it, so a
  // failure here ends the test.
  ASSERT_EQ(d.frame().storeCounterText(PrescriptionDoc::kNumberCounter, String("2000000041")), 1);
  PrescriptionDoc* doc = newPrescription(incomplete);
  chooseDrug(doc, amoxil, "02230243");
  d.setText(doc, r::kQuantity, "10");
  d.setText(doc, r::kDose, "3");
  chooseFrequency(doc, "QD", "24");
  // The patient is incomplete at this point. The answer has to be ready before the save, since a
  // box is answered while the press is still running.
  d.answer(Message::kAnswerNo);
  d.press(doc, Dialog::kSave);
  std::vector<Record> rows = d.rows(tbl::kRx);
  ASSERT_EQ(rows.size(), 1u);
  const std::string number = DocumentHarness::str(rows[0], rc::kRxno);
  // The number is a text of eight places with leading zeros. Only its last two digits are left
  // open here, and the second save is compared with the full text.
  EXPECT_EQ(number.size(), 8u);
  EXPECT_EQ(number.substr(0, 6), "000000");
  EXPECT_EQ(DocumentHarness::str(rows[0], rc::kStatus), "I");
  EXPECT_EQ(DocumentHarness::str(rows[0], rc::kDuration), "3.33");
  // 10 units at 3 a day last 3.33 days, and only the whole 3 are added to the date.
  EXPECT_EQ(rows[0].getLong(rc::kExpiry), rows[0].getLong(rc::kDate) + 3);
  EXPECT_EQ(DocumentHarness::str(rows[0], rc::kPatient), incomplete);

  // The sex is entered in the patient header of the prescription form. That completes the
  // patient's data, so the same prescription is marked C on the next save.
  d.setText(doc, patientheader::kSex, "M");
  d.setText(doc, r::kQuantity, "20");
  Event leaving;
  // Called directly so that the duration takes up the new quantity before the save: 20 / 3 is 6.66
  // days, which adds 6 to the date and not 7.
  doc->computeRxValue(leaving);
  d.press(doc, Dialog::kSave);
  rows = d.rows(tbl::kRx);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(rows[0], rc::kRxno), number) << "the number stays";
  EXPECT_EQ(DocumentHarness::str(rows[0], rc::kStatus), "C");
  EXPECT_EQ(rows[0].getLong(rc::kExpiry), rows[0].getLong(rc::kDate) + 6);
}

// The history row of a patient's drug follows the last prescription of it
// and goes with the last one deleted.
TEST_F(PrescriptionTest, TheDrugHistoryFollowsThePrescriptions) {
  PrescriptionDoc* doc = newPrescription(complete);
  chooseDrug(doc, amoxil, "02230243");
  chooseFrequency(doc, "QD", "24");
  d.setText(doc, r::kQuantity, "10");
  d.press(doc, Dialog::kSave);
  std::vector<Record> history = historyOf(complete);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(history[0], col::rxhistor::kDrug), amoxil);
  // The expiry is read from the saved prescription, since its date is set by the document and not
  // by the test. The history must carry the same day.
  const long firstExpiry = d.rows(tbl::kRx)[0].getLong(rc::kExpiry);
  EXPECT_EQ(history[0].getLong(col::rxhistor::kExpiry), firstExpiry);

  // The same saved prescription gets another drug. The history must lose the amoxil row as well as
  // gain one for lipitor, so a count of one checks both.
  chooseDrug(doc, lipitor, "02230711");
  d.press(doc, Dialog::kSave);
  history = historyOf(complete);
  ASSERT_EQ(history.size(), 1u) << "changing the drug moves the history";
  EXPECT_EQ(DocumentHarness::str(history[0], col::rxhistor::kDrug), lipitor);

  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kDelete);
  // With its only prescription gone, the drug must leave no history row behind.
  EXPECT_TRUE(d.rows(tbl::kRx).empty());
  EXPECT_TRUE(historyOf(complete).empty());
}

// An archived prescription stays read only, even for the supervisor.
TEST_F(PrescriptionTest, AnArchivedPrescriptionCannotBeChanged) {
  const std::string key = addPrescription(complete, amoxil, "20240301", "A");
  // Set before the document opens, and the prescription belongs to the logged-on doctor. Neither
  // the doctor nor a missing password can then be the reason for the refusal, only status A.
  frame::supervisorAccepted = 1;
  Record initial;
  initial.setString(String(key.c_str()), 0);
  initial.setString(String(complete.c_str()), r::kPatientKey);
  auto* doc = d.open<PrescriptionDoc>(rxwalk::kByPatient, -1, initial, 0);
  ASSERT_EQ(std::string(doc->getRecord().getString(r::kKey).pText()), key);
  EXPECT_EQ(doc->isEditable(), 0);
  Event e;
  // The delete handler is called directly, without the button or a question. A handled event is
  // how it reports that the delete must not go on.
  doc->okDelete(e);
  EXPECT_EQ(e.handled, 1) << "the delete is refused";
}

// Deleting one of two prescriptions of a drug leaves the history with the
// other's expiry.
TEST_F(PrescriptionTest, TheHistoryKeepsTheRemainingPrescriptionsExpiry) {
  const std::string older = addPrescription(complete, amoxil, "20240101");
  const std::string newer = addPrescription(complete, amoxil, "20240201");
  // The history starts with the newer prescription's expiry, 1 February. Once that one is deleted,
  // the row has to go back to 1 January.
  d.addRow(tbl::kRxhistor, {{col::rxhistor::kPatient, complete}, {col::rxhistor::kDrug, amoxil},
                            {col::rxhistor::kExpiry, "20240201"}});
  Record initial;
  initial.setString(String(newer.c_str()), 0);
  initial.setString(String(complete.c_str()), r::kPatientKey);
  auto* doc = d.open<PrescriptionDoc>(rxwalk::kByPatient, -1, initial, 0);
  // Both prescriptions belong to the same patient, so the test first makes sure that the newer one
  // is on show before deleting it.
  ASSERT_EQ(std::string(doc->getRecord().getString(r::kKey).pText()), newer);
  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kDelete);
  std::vector<Record> history = historyOf(complete);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].getLong(col::rxhistor::kExpiry), DocumentHarness::day(2024, 1, 1));
  ASSERT_EQ(d.rows(tbl::kRx).size(), 1u);
  // The row that is left must be the older prescription itself, not merely one row of the two.
  EXPECT_EQ(DocumentHarness::str(d.rows(tbl::kRx)[0], rc::kKey), older);
}

// Another doctor's prescription is read only until that doctor's password
// was given or the supervisor's.
TEST_F(PrescriptionTest, AnotherDoctorsPrescriptionNeedsTheirPassword) {
  const std::string drJones = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "JONES"},
                                                      {col::doctor::kProvider, "654321"},
                                                      {col::doctor::kPassword, "SECRET"}});
  // Written out in full because addPrescription() enters the fixture's own doctor, and this row
  // has to belong to another one.
  const std::string key = d.addRow(tbl::kRx, {{rc::kPatient, complete}, {rc::kDrug, amoxil}, {rc::kDoctor, drJones},
                                              {rc::kDate, "20240301"}, {rc::kStatus, "C"}, {rc::kSig, "QD"}});
  Record initial;
  initial.setString(String(key.c_str()), 0);
  initial.setString(String(complete.c_str()), r::kPatientKey);
  auto* doc = d.open<PrescriptionDoc>(rxwalk::kByPatient, -1, initial, 0);
  ASSERT_EQ(std::string(doc->getRecord().getString(r::kKey).pText()), key);
  EXPECT_EQ(doc->isEditable(), 0);
  // The document stays open while the flag changes, so isEditable() must look at the flag on each
  // call and not remember the answer from opening.
  frame::supervisorAccepted = 1;
  EXPECT_EQ(doc->isEditable(), 1);
}

// ---- the lists ------------------------------------------------------------

TEST_F(PrescriptionTest, TheListsShowTheNewestFirst) {
  // The dates are added out of order, so neither the order of adding nor its reverse gives the
  // expected lists. The newest row belongs to the other patient and must be missing from the first
  // list, though it leads the list by status.
  addPrescription(complete, amoxil, "20240101");
  addPrescription(complete, lipitor, "20240301");
  addPrescription(complete, amoxil, "20240201");
  addPrescription(incomplete, amoxil, "20240401");
  Record initial;
  initial.setString(String(complete.c_str()), 0);
  auto* list = d.open<PrescriptionListWindow>(initial, 0);
  EXPECT_EQ(gridColumn(list, PrescriptionListWindow::kDate).size(), 3u);
  std::vector<std::string> trades = gridColumn(list, PrescriptionListWindow::kTrade);
  // By date these are 1 March, 1 February and 1 January. The two AMOXIL rows look alike here, so
  // their order among themselves is settled only by the dates of the next list.
  EXPECT_EQ(trades, (std::vector<std::string>{"LIPITOR", "AMOXIL", "AMOXIL"}));

  Record none;
  auto* status = d.open<PrescriptionStatusListWindow>(none, 0);
  // State 0 lists prescriptions of both patients. The loop below reads the dates as day numbers,
  // which compare directly with DocumentHarness::day().
  status->setState(0);
  std::vector<long> dates;
  for (Record row = status->gridVue.goBeg(); !row.isBlank();) {
    dates.push_back(row.getLong(PrescriptionStatusListWindow::kDate));
    int one = 1;
    row = status->gridVue.goOffSet(row, one, 0);
    if (one == 0) break;
  }
  EXPECT_EQ(dates, (std::vector<long>{DocumentHarness::day(2024, 4, 1), DocumentHarness::day(2024, 3, 1),
                                       DocumentHarness::day(2024, 2, 1), DocumentHarness::day(2024, 1, 1)}));
  status->setState(4);
  // The four rows were added with the default status C, so the archived state has nothing to show.
  EXPECT_TRUE(gridColumn(status, PrescriptionStatusListWindow::kKey).empty());
  EXPECT_EQ(std::string(status->pDialog()->getWindowText().pText()), "Archived Prescriptions");
}

// The history a save writes lists the patient's drugs.
TEST_F(PrescriptionTest, TheDrugUsageListShowsThePatientsDrugs) {
  d.addRow(tbl::kRxhistor, {{col::rxhistor::kPatient, complete}, {col::rxhistor::kDrug, amoxil},
                            {col::rxhistor::kExpiry, "20240310"}});
  // The second row differs in patient and drug but has the same expiry, so only the patient can
  // decide which row is listed.
  d.addRow(tbl::kRxhistor, {{col::rxhistor::kPatient, incomplete}, {col::rxhistor::kDrug, lipitor},
                            {col::rxhistor::kExpiry, "20240310"}});
  Record initial;
  initial.setString(String(complete.c_str()), 0);
  auto* list = d.open<DrugUsageListWindow>(initial, 0);
  EXPECT_EQ(gridColumn(list, DrugUsageListWindow::kTrade), std::vector<std::string>{"AMOXIL"});
}

// The usage detail walks the patient's drugs; its grid shows the shown
// drug's prescriptions newest first, and its form is never saved.
TEST_F(PrescriptionTest, TheUsageDetailShowsEachDrugsPrescriptions) {
  addPrescription(complete, amoxil, "20240101");
  addPrescription(complete, amoxil, "20240201");
  addPrescription(complete, lipitor, "20240301");
  addPrescription(incomplete, amoxil, "20240401");
  // The detail window opens on a history row and not on a prescription, so one is added by hand
  // with the expiry of the latest amoxil prescription.
  const std::string row = d.addRow(tbl::kRxhistor, {{col::rxhistor::kPatient, complete},
                                                    {col::rxhistor::kDrug, amoxil},
                                                    {col::rxhistor::kExpiry, "20240201"}});
  Record initial;
  initial.setString(String(row.c_str()), 0);
  // The patient's key goes along with the row's key, as the window walks the drugs of one patient.
  initial.setString(String(complete.c_str()), r::kPatientKey);
  auto* detail = d.open<DrugUsageDetailWindow>(initial, 0);
  EXPECT_EQ(DocumentHarness::text(detail, DrugUsageDetailWindow::kTrade), "AMOXIL");
  std::vector<long> dates;
  for (Record rx = detail->gridVue.goBeg(); !rx.isBlank();) {
    dates.push_back(rx.getLong(DrugUsageDetailWindow::kRxDate));
    int one = 1;
    rx = detail->gridVue.goOffSet(rx, one, 0);
    if (one == 0) break;
  }
  // Two rows are kept out for different reasons: lipitor on 1 March is another drug, and amoxil on
  // 1 April belongs to another patient.
  EXPECT_EQ(dates, (std::vector<long>{DocumentHarness::day(2024, 2, 1), DocumentHarness::day(2024, 1, 1)}));
  Event save;
  // There is no Save button to press, so the handler is called directly. It leaves the event
  // unhandled.
  detail->okSave(save);
  EXPECT_EQ(save.handled, 0);
  EXPECT_EQ(DocumentHarness::button(detail, Dialog::kSave), nullptr);
}

// Only todo entries (kind 107) of the state's status appear.
TEST_F(PrescriptionTest, TheTodoListShowsOpenOrCompletedTodos) {
  namespace cc = col::cpp;
  // The three entries share a patient and differ in kind and status. The third has the open status
  // but kind 101, so filtering by status alone would let ALLERGY into the first list.
  d.addRow(tbl::kCpp, {{cc::kPatient, complete}, {cc::kType, "107"}, {cc::kStatus, "O"}, {cc::kAction, "CALL"},
                       {cc::kDate, "20240301"}});
  d.addRow(tbl::kCpp, {{cc::kPatient, complete}, {cc::kType, "107"}, {cc::kStatus, "X"}, {cc::kAction, "DONE"},
                       {cc::kDate, "20240302"}});
  d.addRow(tbl::kCpp, {{cc::kPatient, complete}, {cc::kType, "101"}, {cc::kStatus, "O"}, {cc::kAction, "ALLERGY"},
                       {cc::kDate, "20240303"}});
  Record none;
  // No state is set here, so the first comparison also fixes that the window starts with the open
  // entries.
  auto* list = d.open<TodoListWindow>(none, 0);
  EXPECT_EQ(gridColumn(list, TodoListWindow::kAction), std::vector<std::string>{"CALL"});
  list->setState(TodoListWindow::kCompletedState);
  EXPECT_EQ(gridColumn(list, TodoListWindow::kAction), std::vector<std::string>{"DONE"});
  EXPECT_EQ(std::string(list->pDialog()->getWindowText().pText()), "Completed Todo's/Reminders");
  Event e;
  // Add is called with the completed entries on show, and the list must still be open afterwards.
  list->add(e);
  EXPECT_TRUE(d.isOpen(list));
}

}  // namespace
