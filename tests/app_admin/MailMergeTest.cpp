// The mail-merge list: its golden file, adding to it, starting it anew and
// keeping a list of another layout aside.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "app/admin/MailMerge.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_admin/AdminBoxes.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using kvo::test::readFile;

namespace {

namespace pc = col::patient;
namespace dc = col::doctor;
namespace rc = col::refer;

// The doctor, the referring doctor and two contrasting patients are seeded for each test. The
// tests run the merge through merge() and compare the list file with the golden file or with parts
// cut from it.
class MailMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doctorKey = d.addRow(tbl::kDoctor, {{dc::kSurname, "ADAMS"},
                                        {dc::kFirstname, "ANN"},
                                        {dc::kProvider, "012345"},
                                        {dc::kGroupno, "1234"},
                                        {dc::kSpecialty, "00"},
                                        {dc::kAddress1, "1 MAIN ST"},
                                        {dc::kCity, "TORONTO"},
                                        {dc::kProvince, "ON"},
                                        {dc::kPostal, "M5V 1A1"},
                                        {dc::kPhone, "4165550100"}});
    // This row has to exist before the first patient, which stores its key. The comma in the
    // address checks that a quoted field keeps it, and the two phone numbers differ in length and
    // spacing.
    referKey = d.addRow(tbl::kRefer, {{rc::kSurname, "BROWN"},
                                      {rc::kFirstname, "BOB"},
                                      {rc::kDoctorno, "054321"},
                                      {rc::kAddress1, "2 KING ST, SUITE 5"},
                                      {rc::kCity, "OTTAWA"},
                                      {rc::kProvince, "ON"},
                                      {rc::kPhone, "5550199"},
                                      {rc::kBusphone, "613 5550"}});
    first = d.addRow(tbl::kPatient, {{pc::kSurname, "SMITH"},
                                     {pc::kFirstname, "JOHN"},
                                     {pc::kReferkey, referKey},
                                     {pc::kBirthdate, "19600704"},
                                     {pc::kHealthno, "1234567897"},
                                     {pc::kVersion, "AB"},
                                     {pc::kChartno, "C100"},
                                     {pc::kPhoneno, "4165550123"},
                                     {pc::kAddr1, "3 QUEEN ST"},
                                     {pc::kCity, "TORONTO"},
                                     {pc::kProvince, "ON"},
                                     {pc::kPostal, "M4M 2B2"}});
    // The second patient has no referring doctor, address or health number, so its record shows
    // how empty columns are written. The quote in the surname is the one that must come out
    // doubled.
    second = d.addRow(tbl::kPatient, {{pc::kSurname, "O\"NEIL"}, {pc::kFirstname, "MARY"}});
  }

  // The answer is queued first because run() puts up its box before it returns. The doctor record
  // holds just the key in column 0, so the doctor's other details in the list have to come from
  // the table.
  void merge(const std::string& patient, int answer) {
    Record doctor;
    doctor.setString(String(doctorKey.c_str()), 0);
    d.answer(answer);
    MailMerge(nullptr, String(patient.c_str()), doctor, String(d.dataDirectory().c_str())).run();
  }
  std::string list() { return readFile(d.dataDirectory() + "TXT\\PAT.TXT"); }
  static std::string golden() { return readFile(std::string(KVO_MERGE_DATA) + "/PAT.TXT"); }
  // The 2 takes in the CR LF itself, so a record can be joined on directly. The text must contain
  // a CR LF.
  static std::string headerOf(const std::string& text) { return text.substr(0, text.find("\r\n") + 2); }

  DocumentHarness d;
  std::string doctorKey, referKey, first, second;
};

// Two patients added one after the other: the logged-on doctor, the
// patient's own referring doctor, phones in their mask, the quote doubled.
TEST_F(MailMergeTest, TwoPatientsAddedToANewListGiveTheGoldenFile) {
  // Yes is the answer both when there is no list yet and when there is one to add to. Each merge
  // shows one box, hence the two boxes counted below.
  merge(first, Message::kAnswerYes);
  merge(second, Message::kAnswerYes);
  EXPECT_EQ(list(), golden());
  ASSERT_EQ(d.boxes.size(), 2u);
  EXPECT_EQ(d.boxes[0].title, "Doctor/Refer/Patient Mail-Merge");
}

TEST_F(MailMergeTest, StartingANewListKeepsOnlyTheHeaderAndTheNewRecord) {
  merge(first, Message::kAnswerYes);
  // Adding the first patient twice leaves two records that the No below has to drop, so a leftover
  // of either would show in the comparison.
  merge(first, Message::kAnswerYes);
  merge(second, Message::kAnswerNo);
  const std::string g = golden();
  // A record starts with the patient's first name, so the golden text from "MARY" to its end is
  // the second record. Put after the header, it is the list that a fresh start should give.
  EXPECT_EQ(list(), headerOf(g) + g.substr(g.rfind("\"MARY\"")));
  merge(second, Message::kAnswerCancel);
  EXPECT_EQ(list(), headerOf(g) + g.substr(g.rfind("\"MARY\""))) << "Cancel writes nothing";
}

// A list of another layout is not lost: it is kept as PAT.BAK before the
// new list begins.
TEST_F(MailMergeTest, AListOfAnotherLayoutIsKeptAside) {
  // The folder is made by hand because the old list is written before any merge has run, and an
  // ofstream does not create folders.
  CreateDirectoryA((d.dataDirectory() + "TXT").c_str(), nullptr);
  const std::string old = "\"NAME\",\"CITY\"\r\n\"SOMEONE\",\"SOMEWHERE\"\r\n";
  // Binary mode keeps the CR LF pairs as they are. The unnamed stream is closed at the end of this
  // statement, so the file is complete before the merge opens it.
  std::ofstream(d.dataDirectory() + "TXT\\PAT.TXT", std::ios::binary) << old;
  merge(first, Message::kAnswerYes);
  EXPECT_EQ(readFile(d.dataDirectory() + "TXT\\PAT.BAK"), old);
  const std::string g = golden();
  // The golden text up to "MARY" is the header and the first patient's record, so nothing of the
  // old layout may remain in the new list.
  EXPECT_EQ(list(), g.substr(0, g.find("\"MARY\"")));
}

TEST_F(MailMergeTest, NoPatientSaysSoAndWritesNothing) {
  // An empty patient key stands for no patient. The OK is for the error box, which must be the
  // sole box shown.
  merge("", Message::kAnswerOk);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].text, "ERROR:  Postion on a record with a patient");
  EXPECT_EQ(GetFileAttributesA((d.dataDirectory() + "TXT\\PAT.TXT").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
