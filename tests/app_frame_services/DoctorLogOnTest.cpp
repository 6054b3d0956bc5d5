/*
 * Tests logging a doctor on: the pick, the password question, the loading of his record,
 * laboratory and office hours, and logging off. addPractice fills the tables, and Workstation
 * connects the settings, the password guard and DoctorLogOn, replacing the screen callbacks with
 * members the tests can set and read. BoxAnswers supplies the replies to message boxes, which have
 * to be queued before choose is called because the log-on runs to its end inside that call.
 * Accepted passwords live in the Workstation, so the steps within a test build on each other.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/PasswordHash.h"
#include "app/shell/DoctorLogOn.h"
#include "app/shell/PasswordGuard.h"
#include "app/shell/SiteSettings.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/harness/GuiHarness.h"
#include "BoxAnswers.h"
#include "ServicesData.h"

using kvo::test::addRow;
using kvo::test::BoxAnswers;
using kvo::test::columnText;
using kvo::test::GuiHarness;
using kvo::test::scrambled;
using kvo::test::ServicesData;

namespace {

// These keys link DOCTOR to LABLIST. MAIL and DOCTHOUR refer to a doctor by provider number
// instead, such as 111111 for Adams.
constexpr const char* kAdams = "0000000001";
constexpr const char* kBrown = "0000000002";
constexpr const char* kCole = "0000000003";

// Three doctors: Adams (an old stored password, dial-up set up, unread
// mail, two laboratories of which two accounts are marked default, office
// hours, his own folder), Brown (a hashed password, no dial-up password)
// and Cole (no password, dial-up disabled).
void addDoctors(ServicesData& data) {
  using namespace col::doctor;
  // Brown's password is hashed first and scrambled afterwards, while Adams's is only scrambled. A
  // reader therefore has to undo the scrambling before it can tell which form it holds.
  const std::string hashed = scrambled(PasswordHash::make(String("pw2")).pText());
  ASSERT_TRUE(addRow(data, "DOCTOR",
                     {{kKey, kAdams}, {kSurname, "Adams"}, {kFirstname, "Anne"}, {kPassword, scrambled("pw1").c_str()},
                      {kProvider, "111111"}, {kGroupno, "0000"}, {kAlias, "AA"}, {kRaspasswd, scrambled("dial").c_str()},
                      {kNoras, 0L}, {kXpath, "C:\\DR1"}}));
  ASSERT_TRUE(addRow(data, "DOCTOR",
                     {{kKey, kBrown}, {kSurname, "Brown"}, {kFirstname, "Bob"}, {kPassword, hashed.c_str()},
                      {kProvider, "222222"}, {kGroupno, "1234"}, {kAlias, "BB"}, {kNoras, 0L}}));
  ASSERT_TRUE(addRow(data, "DOCTOR",
                     {{kKey, kCole}, {kSurname, "Cole"}, {kFirstname, "Cy"}, {kProvider, "333333"}, {kNoras, 1L}}));
}

void addLaboratories(ServicesData& data) {
  using namespace col::lablist;
  ASSERT_TRUE(addRow(data, "LABLIST", {{kKey, "0000000011"}, {kDoctor, kAdams}, {kLab, "0000000021"}, {kAccount, "A1"}}));
  // Two of Adams's accounts are marked. A2 comes first by LABLIST key but A3 has the lower
  // laboratory key, and the log-on test expects A3.
  ASSERT_TRUE(addRow(data, "LABLIST",
                     {{kKey, "0000000012"}, {kDoctor, kAdams}, {kLab, "0000000022"}, {kAccount, "A2"}, {kDefault, "X"}}));
  ASSERT_TRUE(addRow(data, "LABLIST",
                     {{kKey, "0000000013"}, {kDoctor, kAdams}, {kLab, "0000000021"}, {kAccount, "A3"}, {kDefault, "X"}}));
  ASSERT_TRUE(addRow(data, "LABLIST",
                     {{kKey, "0000000014"}, {kDoctor, kBrown}, {kLab, "0000000022"}, {kAccount, "B1"}}));
  using col::lab::kCodetable;
  using col::lab::kName;
  using col::lab::kPlugin;
  // The laboratory's key is written in full because plain kKey here means the LABLIST column.
  ASSERT_TRUE(addRow(data, "LAB", {{col::lab::kKey, "0000000021"}, {kName, "DYNA"}, {kCodetable, "LABDYN"},
                                   {kPlugin, "KVOL0"}}));
  ASSERT_TRUE(addRow(data, "LAB", {{col::lab::kKey, "0000000022"}, {kName, "GAMMA"}, {kCodetable, "LABGAM"},
                                   {kPlugin, "KVOL1"}}));
}

void addPractice(ServicesData& data) {
  addDoctors(data);
  addLaboratories(data);
  // Adams and Cole both have unread mail. Cole's is there to show that the mail list stays closed
  // for a doctor whose dial-up is disabled, even with mail waiting.
  ASSERT_TRUE(addRow(data, "MAIL", {{col::mail::kKey, "0000000031"}, {col::mail::kDoctor, "111111"},
                                    {col::mail::kState, "U"}}));
  ASSERT_TRUE(addRow(data, "MAIL", {{col::mail::kKey, "0000000032"}, {col::mail::kDoctor, "333333"},
                                    {col::mail::kState, "U"}}));
  ASSERT_TRUE(addRow(data, "DOCTHOUR",
                     {{col::docthour::kKey, "0000000041"}, {col::docthour::kProvider, "111111"},
                      {col::docthour::kSunslot, "09"}}));
}

// A program run at one workstation. The members are built in the order they are declared, and
// guard and logOn take references to the ones before them, so settings, guard and logOn must keep
// this order. The callbacks hold the address of this object, so it must not be copied or moved.
struct Workstation {
  explicit Workstation(ServicesData& data)
      : settings(data.locator), guard(settings, data.locator), logOn(data.locator, settings, guard) {
    settings.loadSetup();
    logOn.pickDoctor = [this](Record& chosen, const String& search) {
      searches.push_back(search.pText());
      // An empty nextChoice leaves the record as it came while still answering OK, which is how a
      // test picks the blank line.
      if (pickAnswer == Message::kAnswerOk && !nextChoice.empty()) chosen.setString(String(nextChoice.c_str()), 0);
      return pickAnswer;
    };
    logOn.nameBoxText = [this] { return String(nameBox.c_str()); };
    // What is shown here is what nameBoxText returns at the next log-on, so each search starts
    // from the name last displayed.
    logOn.showDoctor = [this](const String& name, const String& alias, const String& group) {
      nameBox = name.pText();
      aliasBox = alias.pText();
      groupBox = group.pText();
    };
    logOn.openMailList = [this] { ++mailListOpened; };
    logOn.tellDocuments = [this] { ++documentsTold; };
  }
  void choose(const char* key, int answer = Message::kAnswerOk) {
    nextChoice = key;
    pickAnswer = answer;
    logOn.logOn();
  }
  SiteSettings settings;
  PasswordGuard guard;
  DoctorLogOn logOn;
  std::string nextChoice;
  int pickAnswer = Message::kAnswerOk;
  std::vector<std::string> searches;
  std::string nameBox, aliasBox, groupBox;
  int mailListOpened = 0;
  int documentsTold = 0;
};

}  // namespace

TEST(DoctorLogOn, LogOnLoadsTheDoctorHisLaboratoryAndHours) {
  ServicesData data("kvo-logon-");
  ASSERT_TRUE(data.made) << data.error;
  addPractice(data);
  GuiHarness h;
  BoxAnswers boxes(h);
  Workstation w(data);
  // Set by hand to look like an earlier log-on; the search is expected to use only the part before
  // the comma.
  w.nameBox = "Brown, B";
  boxes.password("pw1");
  w.choose(kAdams);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "Enter Doctor password");
  EXPECT_EQ(w.searches.back(), "Brown") << "the search starts at the current doctor's surname";
  Record& doctor = w.logOn.doctorRecord;
  EXPECT_STREQ(doctor.getString(logondoctor::kKey).pText(), kAdams);
  EXPECT_STREQ(doctor.getString(logondoctor::kProvider).pText(), "111111");
  // The closing backslash is added to the record in memory, so that file names can be appended to
  // the path.
  EXPECT_STREQ(doctor.getString(logondoctor::kFolder).pText(), "C:\\DR1\\");
  EXPECT_EQ(columnText(data, "DOCTOR", kAdams, col::doctor::kXpath), "C:\\DR1") << "the table is not changed";
  EXPECT_STREQ(data.locator.doctorPath().pText(), "C:\\DR1\\");
  EXPECT_EQ(w.nameBox, "Adams, A");
  EXPECT_EQ(w.aliasBox, "AA");
  EXPECT_EQ(w.groupBox, "0000");
  Record& setup = w.settings.setupRecord;
  EXPECT_STREQ(setup.getString(SiteSettings::kLabKey).pText(), "0000000021") << "the first marked account";
  EXPECT_STREQ(setup.getString(SiteSettings::kLabAccount).pText(), "A3");
  EXPECT_STREQ(setup.getString(SiteSettings::kLabName).pText(), "DYNA");
  EXPECT_STREQ(setup.getString(SiteSettings::kLabCodeTable).pText(), "LABDYN");
  EXPECT_STREQ(setup.getString(SiteSettings::kLabPrefix).pText(), "KVOL0");
  EXPECT_STREQ(w.logOn.doctorHours.getString(col::docthour::kSunslot).pText(), "09");
  EXPECT_EQ(w.mailListOpened, 1) << "unread mail";
  EXPECT_EQ(w.documentsTold, 1);

  String stored(columnText(data, "DOCTOR", kAdams, col::doctor::kPassword).c_str());
  // Undoes the scrambling; isHashed would not recognise the value as it is stored.
  stored.crypt(1);
  EXPECT_TRUE(PasswordHash::isHashed(stored)) << "the old value is rewritten as a hash";
}

TEST(DoctorLogOn, ThePasswordIsAskedOncePerRunAndABlankChoiceLogsOff) {
  ServicesData data("kvo-logon-");
  ASSERT_TRUE(data.made) << data.error;
  addPractice(data);
  GuiHarness h;
  BoxAnswers boxes(h);
  Workstation w(data);
  // Brown needs two replies: one for the password and one for the note about his missing dial-up
  // password.
  boxes.password("pw2");
  boxes.ok();
  w.choose(kBrown);
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[1], "NOTE: Doctor Not QIRA RAS Enabled.");
  EXPECT_EQ(boxes.titles[1], "QIRA RAS Not SetUp for Doctor");
  EXPECT_STREQ(w.settings.setupRecord.getString(SiteSettings::kLabKey).pText(), "") << "no default laboratory";
  EXPECT_EQ(w.mailListOpened, 0);

  // Adams has a dial-up password, so his question is the only box. Brown's second log-on then
  // needs just the OK for his note, which brings the count to 2 + 1 + 1 = 4.
  boxes.password("pw1");
  w.choose(kAdams);
  boxes.ok();
  w.choose(kBrown);
  EXPECT_STREQ(w.logOn.doctorRecord.getString(0).pText(), kBrown);
  EXPECT_EQ(boxes.texts.size(), 4u) << "Brown's password is not asked again (only his note)";

  w.choose(kCole);
  EXPECT_STREQ(w.logOn.doctorRecord.getString(0).pText(), kCole) << "no password, no question";
  EXPECT_EQ(boxes.texts.size(), 4u) << "dial-up disabled: no note, no mail";
  EXPECT_EQ(w.mailListOpened, 1);

  w.choose("");
  EXPECT_TRUE(w.logOn.doctorRecord.isBlank()) << "a blank choice logs off";
  EXPECT_EQ(w.nameBox, "");
  EXPECT_STREQ(data.locator.doctorPath().pText(), "");
  // One notice for each completed choice: Brown, Adams, Brown, Cole and the blank one. The
  // cancelled pick below adds none.
  EXPECT_EQ(w.documentsTold, 5);

  w.choose(kAdams, Message::kAnswerCancel);
  EXPECT_TRUE(w.logOn.doctorRecord.isBlank()) << "leaving the pick list changes nothing";
  EXPECT_EQ(w.documentsTold, 5);
  // No reply is left over, so each box the test prepared for did appear.
  EXPECT_EQ(h.modalAnswersLeft(), 0);
}

TEST(DoctorLogOn, AWrongPasswordChangesNothing) {
  ServicesData data("kvo-logon-");
  ASSERT_TRUE(data.made) << data.error;
  addPractice(data);
  GuiHarness h;
  BoxAnswers boxes(h);
  Workstation w(data);
  boxes.password("pw2");
  boxes.ok();
  w.choose(kBrown);
  // A wrong password takes two replies, one for the question and one for the refusal. Brown is
  // logged on first so that the test can see him remain.
  boxes.password("nope");
  boxes.ok();
  w.choose(kAdams);
  EXPECT_STREQ(w.logOn.doctorRecord.getString(0).pText(), kBrown);
  EXPECT_EQ(boxes.texts.back(), "ACCESS REFUSED: Invalid password");
  boxes.cancel();
  w.choose(kAdams);
  EXPECT_STREQ(w.logOn.doctorRecord.getString(0).pText(), kBrown) << "cancel refuses too";
  EXPECT_EQ(columnText(data, "DOCTOR", kAdams, col::doctor::kPassword), scrambled("pw1")) << "still the old form";
  std::ifstream in(data.folder.path("LOG\\LOG.TXT"));
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find(std::string("Wrong doctor password refused for doctor ") + kAdams), std::string::npos) << log;
  EXPECT_EQ(log.find("nope"), std::string::npos) << "the answer itself is never logged";
  // Still 1 after the cancel above: only a wrong answer counts, not a question left unanswered.
  EXPECT_EQ(w.guard.wrongAnswers, 1) << "counted with the supervisor question's";
}

TEST(DoctorLogOn, ChecksWithoutAQuestion) {
  ServicesData data("kvo-logon-");
  ASSERT_TRUE(data.made) << data.error;
  addPractice(data);
  GuiHarness h;
  BoxAnswers boxes(h);
  Workstation w(data);
  struct Case {
    const char* what;
    const char* key;
    int accepted;
  };
  // With 0 as second argument nothing may be asked, so a doctor whose password has not been
  // accepted yet is refused silently. A blank or unknown key has no password to check and passes.
  const Case cases[] = {
      {"a doctor without a password", kCole, 1},
      {"a doctor not accepted yet", kBrown, 0},
      {"no doctor", "", 1},
      {"a doctor the table does not hold", "0000000099", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(w.logOn.checkDoctorPassword(String(c.key), 0), c.accepted) << c.what;
  EXPECT_TRUE(boxes.texts.empty()) << "nothing is asked or shown";
  boxes.password("pw2");
  // With 1 the question is asked, and the right answer is remembered: the same call with 0 that
  // gave 0 in the table above now gives 1.
  EXPECT_EQ(w.logOn.checkDoctorPassword(String(kBrown), 1), 1);
  EXPECT_EQ(w.logOn.checkDoctorPassword(String(kBrown), 0), 1) << "accepted for the rest of the run";

  boxes.ok();
  // Accepting Brown's password did not log him on, so this still finds no doctor and says so in a
  // box.
  EXPECT_EQ(w.logOn.requireDoctorLogon(), 0);
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[1], "No Doctor is logged on");
  EXPECT_EQ(boxes.titles[1], "Error");
  w.choose(kCole);
  EXPECT_EQ(w.logOn.requireDoctorLogon(), 1);
}

TEST(DoctorLogOn, OfficeHoursOfAnyDoctor) {
  ServicesData data("kvo-logon-");
  ASSERT_TRUE(data.made) << data.error;
  addPractice(data);
  GuiHarness h;
  Workstation w(data);
  // The lookup goes by provider number, not by doctor key. A provider without a row and an empty
  // number both give a blank record.
  EXPECT_STREQ(w.logOn.doctorHoursRecord(String("111111"), 0).getString(col::docthour::kSunslot).pText(), "09");
  EXPECT_TRUE(w.logOn.doctorHoursRecord(String("222222"), 0).isBlank()) << "none kept";
  EXPECT_TRUE(w.logOn.doctorHoursRecord(String(), 1).isBlank());
  EXPECT_TRUE(w.logOn.doctorHours.isBlank()) << "only the logged-on doctor's hours are kept";
}
