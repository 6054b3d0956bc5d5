/*
 * Drives the patient insurer document through a test harness and checks what it reads from and
 * writes to the CREDIT table. Each fixture test starts with two insurers and two patients, opens
 * the document on a patient's key, sets fields, presses a dialog button and then compares screen
 * text with stored rows. A derived fixture turns database logging on to check that private numbers
 * stay out of the log. The last test runs on the harness's demo data instead and compares what is
 * shown with rows already there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/patients/PatientInsurerDoc.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace pcol = col::patient;
namespace cc = col::credit;
using F = PatientInsurerDoc::InsurerField;

// The log test searches for these exact strings, so they should be distinctive enough not to turn
// up in a log by chance.
constexpr const char* kSin = "046454286";
constexpr const char* kPolicy = "POL-778812";

// Sets up the shared rows afresh for each test. The default argument makes the constructor usable
// by TEST_F, which passes nothing, while a derived fixture can still ask for logging.
class PatientInsurerTest : public ::testing::Test {
 protected:
  explicit PatientInsurerTest(bool logged = false) : d(options(logged)) {
    // This is static state that outlives a single test, so it is reset before any document opens.
    Qel::dupChart = 0;
    // The insurer document is a logged-on doctor's.
    d.frame().doctor.setString(String("D1"), col::doctor::kKey);
    sunLife = d.addRow(tbl::kInsuranc, {{col::insuranc::kCode, "SL"}, {col::insuranc::kName, "SUN LIFE"}});
    greatWest = d.addRow(tbl::kInsuranc, {{col::insuranc::kCode, "GW"}, {col::insuranc::kName, "GREAT WEST"}});
    // The Next and Prior checks rely on BROWN following ADAMS, which holds here both by surname
    // and by order of insertion.
    adams = patient("ADAMS", "9876543217");
    brown = patient("BROWN", "1234567897");
  }
  // Static because it runs in the initialiser of d, before the fixture's members exist.
  static DocumentHarness::Options options(bool logged) {
    DocumentHarness::Options o;
    o.logDataBase = logged;
    return o;
  }
  std::string patient(const char* surname, const char* number) {
    return d.addRow(tbl::kPatient, {{pcol::kSurname, surname},
                                    {pcol::kFirstname, "PAT"},
                                    {pcol::kBirthdate, "19600101"},
                                    {pcol::kHealthno, number},
                                    {pcol::kHcprov, "ON"},
                                    {pcol::kSex, "M"}});
  }
  // The patient to show is passed as a record with the patient key in field 0.
  PatientInsurerDoc* openDoc(const std::string& patientKey) {
    Record initial;
    initial.setString(String(patientKey.c_str()), 0);
    return d.open<PatientInsurerDoc>(1, initial, 0);
  }
  // The CREDIT rows, by patient key.
  std::vector<Record> credits() { return d.rows(tbl::kCredit); }
  // Returns a copy of the first row for the patient, or a blank Record when there is none, so a
  // missing row shows up as empty strings in the comparisons that follow.
  Record creditOf(const std::string& key) {
    for (Record& r : credits()) {
      if (DocumentHarness::str(r, cc::kPatkey) == key) return r;
    }
    return Record();
  }
  // Chooses an insurer for insurer n as its pick list does.
  void chooseInsurer(PatientInsurerDoc* doc, int n, const std::string& key) {
    // Starting from the document's current record means only the insurer column differs when it is
    // handed back. The index n counts from 0, so n = 3 fills the column stored as kInsurer4.
    Record rec = doc->getRecord();
    rec.setString(String(key.c_str()), F::kInsurer + n * F::kInsurerFields);
    doc->pDialog()->setRecord(rec, 1, 0, 0, 0);
  }

  DocumentHarness d;
  std::string sunLife, greatWest, adams, brown;
};

TEST_F(PatientInsurerTest, SavesThePatientsCreditRowAndShowsItAgain) {
  PatientInsurerDoc* doc = openDoc(adams);
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kSurname), "ADAMS");
  EXPECT_EQ(DocumentHarness::text(doc, F::kSin), "") << "no insurance particulars yet";
  chooseInsurer(doc, 0, sunLife);
  chooseInsurer(doc, 3, greatWest);
  d.setText(doc, F::kWcbNumber, "W-1234");
  d.setText(doc, F::kSin, kSin);
  d.setText(doc, F::kSubscriberSurname, "ADAMS");
  d.setText(doc, F::kCity, "OTTAWA");
  d.setText(doc, F::kInsurer + 1, kPolicy);
  // Each insurer has a block of kInsurerFields fields: the key at offset 0, the policy number at 1
  // and the claim number at 2. Block 3 is therefore the fourth insurer, and this value is expected
  // in kClaim4.
  d.setText(doc, F::kInsurer + 3 * F::kInsurerFields + 2, "CLM-4");
  d.setText(doc, F::kAdjusterExtension + 3, "12");
  d.press(doc, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty()) << (d.boxes.empty() ? "" : d.boxes[0].title + ": " + d.boxes[0].text);
  ASSERT_EQ(credits().size(), 1u);
  Record row = creditOf(adams);
  EXPECT_EQ(DocumentHarness::str(row, cc::kWcbno), "W-1234");
  EXPECT_EQ(DocumentHarness::str(row, cc::kSin), kSin);
  EXPECT_EQ(DocumentHarness::str(row, cc::kSurname), "ADAMS");
  EXPECT_EQ(DocumentHarness::str(row, cc::kCity), "OTTAWA");
  EXPECT_EQ(DocumentHarness::str(row, cc::kInsurer1), sunLife);
  EXPECT_EQ(DocumentHarness::str(row, cc::kPolicy1), kPolicy);
  EXPECT_EQ(DocumentHarness::str(row, cc::kInsurer4), greatWest);
  EXPECT_EQ(DocumentHarness::str(row, cc::kClaim4), "CLM-4");
  EXPECT_EQ(DocumentHarness::str(row, cc::kAdjext4), "12");
  // The expected stamp is a fixed day, so this holds only while the date seen by the document
  // under the harness is 15 March 2024.
  EXPECT_EQ(row.getLong(cc::kStampdate), DocumentHarness::day(2024, 3, 15)) << "the row is stamped";

  // Moving to a patient without a CREDIT row must clear the fields, and moving back must fill them
  // again from the saved row.
  d.press(doc, Dialog::kNext);
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kSurname), "BROWN");
  EXPECT_EQ(DocumentHarness::text(doc, F::kSin), "") << "the next patient has none";
  EXPECT_EQ(DocumentHarness::text(doc, F::kInsurerCode), "");
  d.press(doc, Dialog::kPrior);
  EXPECT_EQ(DocumentHarness::text(doc, F::kSin), kSin);
  EXPECT_EQ(DocumentHarness::text(doc, F::kInsurer + 1), kPolicy);
  EXPECT_EQ(DocumentHarness::text(doc, F::kInsurerCode), "SL");
  EXPECT_EQ(DocumentHarness::text(doc, F::kInsurerCode + 1), "SUN LIFE");
  // Code and name are shown in pairs, so the fourth insurer's code is at 3 * 2 = 6.
  EXPECT_EQ(DocumentHarness::text(doc, F::kInsurerCode + 6), "GW");

  // A second save for the same patient must update the existing row; an insert would make the
  // count 2.
  d.setText(doc, F::kSin, "130692544");
  d.press(doc, Dialog::kSave);
  ASSERT_EQ(credits().size(), 1u) << "the same row changes";
  row = creditOf(adams);
  EXPECT_EQ(DocumentHarness::str(row, cc::kSin), "130692544");
}

TEST_F(PatientInsurerTest, ANewPatientGetsItsOwnCreditRowAfterAnotherWasShown) {
  // The row is added directly so that the document has already loaded one patient's particulars
  // before Add is pressed. If its key were carried over, the new patient's save would overwrite
  // it.
  d.addRow(tbl::kCredit, {{cc::kPatkey, adams}, {cc::kSin, kSin}});
  PatientInsurerDoc* doc = openDoc(adams);
  EXPECT_EQ(DocumentHarness::text(doc, F::kSin), kSin);
  d.press(doc, Dialog::kAdd);
  ASSERT_TRUE(doc->getRecord().isBlank());
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kCardProvince), "ON");
  d.setText(doc, patientheader::kSurname, "CARTER");
  d.setText(doc, patientheader::kFirstName, "NEW");
  d.control(doc, patientheader::kBirthDate)->setWindowLong(DocumentHarness::day(1980, 2, 2));
  d.setText(doc, patientheader::kHealthNumber, "1111111116");
  d.setText(doc, patientheader::kSex, "F");
  d.setText(doc, F::kWcbNumber, "W-77");
  d.press(doc, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty()) << (d.boxes.empty() ? "" : d.boxes[0].title + ": " + d.boxes[0].text);
  Record saved = doc->getRecord();
  const std::string carter = DocumentHarness::str(saved, 0);
  // An empty key would make the lookup by patient below meaningless, so the test stops here.
  ASSERT_FALSE(carter.empty());
  ASSERT_EQ(credits().size(), 2u);
  Record added = creditOf(carter);
  EXPECT_EQ(DocumentHarness::str(added, cc::kWcbno), "W-77");
  Record kept = creditOf(adams);
  EXPECT_EQ(DocumentHarness::str(kept, cc::kSin), kSin) << "the other patient's row is untouched";
  EXPECT_EQ(DocumentHarness::str(kept, cc::kWcbno), "");
}

TEST_F(PatientInsurerTest, AnInsurerThatIsNoLongerThereRefusesTheSave) {
  PatientInsurerDoc* doc = openDoc(adams);
  // No insurer added by the fixture is meant to have this key.
  chooseInsurer(doc, 1, "2999999999");
  // The answer is queued before the press because the question comes up during the save. A count
  // of 0 afterwards proves that it was asked.
  d.answer(Message::kAnswerCancel);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(d.answersLeft(), 0) << "the save asked";
  EXPECT_TRUE(credits().empty());
}

// A separate fixture is needed because logging is chosen when the harness is constructed, before a
// test body runs.
class PatientInsurerLogTest : public PatientInsurerTest {
 protected:
  PatientInsurerLogTest() : PatientInsurerTest(true) {}
};

TEST_F(PatientInsurerLogTest, SocialInsuranceAndPolicyNumbersNeverReachTheLog) {
  PatientInsurerDoc* doc = openDoc(adams);
  d.setText(doc, F::kSin, kSin);
  d.setText(doc, F::kSubscriberSurname, "SUBSCRIBER");
  d.setText(doc, F::kInsurer + 1, kPolicy);
  // Policy number of the third insurer, so masking is checked beyond the first block.
  d.setText(doc, F::kInsurer + 2 * F::kInsurerFields + 1, "POL-3333");
  d.press(doc, Dialog::kSave);
  const std::string logPath = d.dataDirectory() + "LOG\\LOG.TXT";
  std::string log;
  // The log may be written after the press returns, so the file is reopened and reread on each
  // pass until the CREDIT write appears. A file that can't be opened yet just gives an empty
  // string.
  d.gui().pumpUntil([&] {
    std::ifstream in(logPath, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    log = all.str();
    return log.find(" Write  CREDIT") != std::string::npos;
  });
  // Without this check the searches below would pass on an empty or incomplete log.
  ASSERT_NE(log.find(" Write  CREDIT"), std::string::npos) << log;
  EXPECT_EQ(log.find("SUBSCRIBER"), std::string::npos) << "names are masked too\n" << log;
  EXPECT_EQ(log.find(kSin), std::string::npos) << log;
  EXPECT_EQ(log.find(kPolicy), std::string::npos) << log;
  EXPECT_EQ(log.find("POL-3333"), std::string::npos) << log;
  for (const auto& box : d.boxes) EXPECT_EQ(box.text.find(kSin), std::string::npos);
}

}  // namespace

namespace {

// The demo practice's insured patients and board claimants show their
// particulars.
TEST(PatientInsurerOnDemo, ShowsTheDemoPatientsParticulars) {
  DocumentHarness::Options o;
  o.demo = true;
  DocumentHarness d(o);
  std::vector<Record> credits = d.rows(tbl::kCredit);
  ASSERT_FALSE(credits.empty());
  Record insured, board;
  // The last matching row wins for each kind, and one row may serve as both.
  for (Record& r : credits) {
    if (!DocumentHarness::str(r, cc::kInsurer1).empty()) insured = r;
    if (!DocumentHarness::str(r, cc::kWcbno).empty()) board = r;
  }
  ASSERT_FALSE(insured.isBlank());
  ASSERT_FALSE(board.isBlank());
  // Looping over pointers lets the body tell the insured row by its address, since only that one
  // is sure to have a first insurer.
  for (Record* r : {&insured, &board}) {
    Record initial;
    initial.setString(r->getString(cc::kPatkey), 0);
    auto* doc = d.open<PatientInsurerDoc>(1, initial, 0);
    EXPECT_FALSE(DocumentHarness::text(doc, patientheader::kSurname).empty());
    // Comparing with the stored value also covers an empty column, which must be shown as empty.
    EXPECT_EQ(DocumentHarness::text(doc, F::kWcbNumber), DocumentHarness::str(*r, cc::kWcbno));
    EXPECT_EQ(DocumentHarness::text(doc, F::kInsurer + 1), DocumentHarness::str(*r, cc::kPolicy1));
    if (r == &insured) {
      EXPECT_FALSE(DocumentHarness::text(doc, F::kInsurerCode).empty()) << "the insurer's code";
    }
    d.press(doc, Dialog::kCancel);
  }
  EXPECT_TRUE(d.boxes.empty());
}

}  // namespace
