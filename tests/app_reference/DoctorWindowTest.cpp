/*
 * Exercises DoctorWindow and DoctorHoursWindow through the document harness, checking stored rows
 * as well as what the windows show. The fixture turns on Qel::editDoctor, adds doctors straight to
 * the table, opens the window on one by key and, after a save, reads the table back. A save can
 * reach beyond its own row: it spreads the team by provider number and the dial-up password by
 * group, and writes the laboratory accounts held by the grid. Answers to message boxes are queued
 * before the action that raises them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/documents/DocumentFind.h"
#include "app/documents/PasswordHash.h"
#include "app/reference/DoctorHoursWindow.h"
#include "app/reference/DoctorWindow.h"
#include "framework/core/Qel.h"
#include "framework/core/VueCode.h"
#include "framework/services/ProtectedText.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace dc = col::doctor;
namespace lc = col::lablist;
using D = DoctorWindow;

class DoctorWindowTest : public ::testing::Test {
 protected:
  // The flag is global to the process and decides whether the ministry numbers can be edited, so
  // it is set before a window opens and put back to 0 afterwards for the tests that follow.
  void SetUp() override { Qel::editDoctor = 1; }
  void TearDown() override { Qel::editDoctor = 0; }

  // Returns the new row's key. The group 0000 stands for no group, and storedDialUp goes into the
  // column as given, so a caller passes it already sealed or shifted.
  std::string addDoctor(const char* surname, const char* provider, const char* group, const char* team = "",
                        const std::string& storedDialUp = "") {
    return d.addRow(tbl::kDoctor, {{dc::kSurname, surname},
                                   {dc::kRaspasswd, storedDialUp},
                                   {dc::kFirstname, "ANN"},
                                   {dc::kProvider, provider},
                                   {dc::kGroupno, group},
                                   {dc::kSpecialty, "00"},
                                   {dc::kMohoffice, "N"},
                                   {dc::kPayee, "P"},
                                   {dc::kTeam, team}});
  }
  // Opens on a blank record and then moves to the key, so a box raised by showing the doctor comes
  // up inside this call; its answer has to be queued before.
  DoctorWindow* openOn(const std::string& key) {
    Record blank;
    auto* w = d.open<DoctorWindow>(blank, 0);
    show(w, key);
    return w;
  }
  static void show(DataDocument* w, const std::string& key) {
    Record target;
    target.setString(String(key.c_str()), 0);
    w->gotoRecord(target);
  }
  // Searches the table row by row and gives a blank Record for a missing key, which lets a test
  // confirm a deletion with isBlank().
  Record row(int tableId, const std::string& key) {
    for (Record& r : d.rows(tableId)) {
      if (DocumentHarness::str(r, 0) == key) return r;
    }
    return Record();
  }
  std::string column(int tableId, const std::string& key, int col) {
    Record r = row(tableId, key);
    return DocumentHarness::str(r, col);
  }
  // An account as the grid's own save hands it to the grid's view.
  void enterAccount(DoctorWindow* w, const std::string& lab, const char* account, const char* mark = "") {
    // The record is laid out in the grid's columns, D::, and not in those of LABLIST. The
    // laboratory's name is looked up from its key, as the account carries both.
    Record rec;
    rec.setString(String(lab.c_str()), D::kAccountLab);
    rec.setString(String(account), D::kAccountNumber);
    rec.setString(String(column(tbl::kLab, lab, col::lab::kName).c_str()), D::kLabName);
    rec.setString(String(mark), D::kAccountDefault);
    VueCode code = vcOk;
    int field = 0;
    w->gridVue.bufferedWrite(rec, code, field);
  }
  std::vector<Record> accountsOf(const std::string& doctor) {
    std::vector<Record> found;
    // The index gives the accounts of all doctors, so the others are passed over; the order of the
    // index decides which account counts as first.
    for (Record& r : d.rows(tbl::kLablist, tag::lablist::kDoctor)) {
      if (DocumentHarness::str(r, lc::kDoctor) == doctor) found.push_back(r);
    }
    return found;
  }

  // The doctor's dial-up password as the dial-up service gets it.
  std::string dialUp(const std::string& key) {
    std::string clear;
    // Shifted::kTables lets open() read the older shifted form as well as the sealed one, so one
    // helper serves before and after a save.
    protectedtext::open(column(tbl::kDoctor, key, dc::kRaspasswd), clear, protectedtext::Shifted::kTables);
    return clear;
  }
  static std::string text(const String& s) { return s.pText(); }

  DocumentHarness d;
};

// The team goes to every doctor of the provider number, the dial-up
// password and switch to every doctor of the group, each sealed; a doctor
// without a group gives its own to nobody.
TEST_F(DoctorWindowTest, SavingADoctorSharesTeamAndDialUpSettings) {
  // Adams shares the provider number with Baker and the group 1234 with Clark; Evans shares
  // neither, and Baker's 0000 means no group. Each kind of sharing thus has one doctor who should
  // change and others who should not.
  const std::string a = addDoctor("ADAMS", "012345", "1234");
  const std::string b = addDoctor("BAKER", "012345", "0000");
  const std::string c = addDoctor("CLARK", "023456", "1234", "OLD");
  const std::string e = addDoctor("EVANS", "034567", "5678");
  auto* w = openOn(a);
  d.setText(w, D::kTeam, "T1");
  w->dialUpPasswordEdit->setWindowText("4321");
  d.click(DocumentHarness::control(w, D::kNoDialUp));
  d.press(w, Dialog::kSave);
  ASSERT_TRUE(d.boxes.empty());

  EXPECT_EQ(column(tbl::kDoctor, b, dc::kTeam), "T1") << "same provider number";
  // Clark is in the same group but has another provider number, and the team follows the number
  // alone.
  EXPECT_EQ(column(tbl::kDoctor, c, dc::kTeam), "OLD");
  const std::string pin = column(tbl::kDoctor, a, dc::kRaspasswd);
  EXPECT_TRUE(protectedtext::isSealed(pin)) << pin;
  EXPECT_EQ(pin.find("4321"), std::string::npos);
  EXPECT_EQ(dialUp(a), "4321");
  EXPECT_EQ(dialUp(c), "4321");
  EXPECT_EQ(row(tbl::kDoctor, c).getLong(dc::kNoras), 1);
  EXPECT_EQ(column(tbl::kDoctor, b, dc::kRaspasswd), "");
  EXPECT_EQ(column(tbl::kDoctor, e, dc::kRaspasswd), "");
  EXPECT_EQ(w->dialUpPasswordEdit->getWindowText(), String("")) << "never shown";

  // Taken before Baker's save so the raw values can be compared: Baker shares a provider number
  // with Adams, yet the password must not travel that way.
  const std::string groupPin = column(tbl::kDoctor, c, dc::kRaspasswd);
  show(w, b);
  w->dialUpPasswordEdit->setWindowText("9999");
  d.press(w, Dialog::kSave);
  EXPECT_EQ(column(tbl::kDoctor, a, dc::kRaspasswd), pin);
  EXPECT_EQ(column(tbl::kDoctor, c, dc::kRaspasswd), groupPin);
  EXPECT_EQ(dialUp(b), "9999");
}

// A dial-up password of the older shifted form is sealed the next time the
// doctor is saved, for whatever change; the dial-up service reads it the
// same before and after.
TEST_F(DoctorWindowTest, SavingADoctorSealsAShiftedDialUpPassword) {
  // crypt(0) gives the shifted form, stored here as an older row would hold it.
  const std::string a = addDoctor("ADAMS", "012345", "0000", "", text(String("2468").crypt(0)));
  ASSERT_EQ(dialUp(a), "2468");
  auto* w = openOn(a);
  // The team is the sole thing changed, so the sealing comes from the save itself and not from a
  // typed password.
  d.setText(w, D::kTeam, "T1");
  d.press(w, Dialog::kSave);
  ASSERT_TRUE(d.boxes.empty());
  EXPECT_TRUE(protectedtext::isSealed(column(tbl::kDoctor, a, dc::kRaspasswd)));
  EXPECT_EQ(dialUp(a), "2468");
}

// A dial-up password sealed by another Windows user or on another
// workstation is refused in words when the doctor is shown, stays as it is
// when the doctor is saved (also for the rest of the group), and is
// replaced by one typed here.
TEST_F(DoctorWindowTest, ADialUpPasswordSealedElsewhereIsRefusedAndKept) {
  // A sealed value whose key this workstation lacks.
  const std::string foreign = std::string(protectedtext::kTag) + "AQAAANCMnd8BFdERjHoAwE/Cl+s=";
  const std::string a = addDoctor("ADAMS", "012345", "1234", "", foreign);
  const std::string c = addDoctor("CLARK", "023456", "1234", "", text(String("1357").crypt(0)));
  d.answer(Message::kAnswerOk);
  auto* w = openOn(a);
  ASSERT_EQ(d.boxes.size(), 1U);
  EXPECT_EQ(d.boxes[0].title, "Dial-up Password");
  EXPECT_NE(d.boxes[0].text.find("cannot be read here"), std::string::npos) << d.boxes[0].text;
  d.setText(w, D::kTeam, "T1");
  d.press(w, Dialog::kSave);
  // Compared character for character, since the value cannot be opened here.
  EXPECT_EQ(column(tbl::kDoctor, a, dc::kRaspasswd), foreign);
  // Clark's own password in the shifted form still reads as 1357: a value that cannot be read must
  // not be spread over the group, or it would destroy usable ones.
  EXPECT_EQ(dialUp(c), "1357") << "the group keeps its own";

  w->dialUpPasswordEdit->setWindowText("8642");
  d.press(w, Dialog::kSave);
  EXPECT_EQ(dialUp(a), "8642");
  EXPECT_EQ(dialUp(c), "8642");
}

TEST_F(DoctorWindowTest, ATypedPasswordIsStoredAsItsHash) {
  const std::string a = addDoctor("ADAMS", "012345", "0000");
  auto* w = openOn(a);
  w->passwordEdit->setWindowText("SECRET");
  d.press(w, Dialog::kSave);
  String stored(column(tbl::kDoctor, a, dc::kPassword).c_str());
  // The column holds the hash in shifted form; crypt(1) undoes the shift in place, which must
  // happen before isHashed or check can look at it.
  stored.crypt(1);
  EXPECT_TRUE(PasswordHash::isHashed(stored));
  int isOldForm = 0;
  EXPECT_TRUE(PasswordHash::check(String("SECRET"), stored, isOldForm));
  EXPECT_EQ(w->passwordEdit->getWindowText(), String(""));

  d.setText(w, D::kAlias, "AA");
  d.press(w, Dialog::kSave);
  // The alias gave the second save something to write. The expected text is a copy of the hash
  // shifted again with crypt(0), because crypt changes the String it is called on.
  EXPECT_EQ(column(tbl::kDoctor, a, dc::kPassword), std::string(String(stored).crypt(0).pText()))
      << "an empty edit keeps the stored hash";
}

TEST_F(DoctorWindowTest, TheProviderNumberHasSixCharacters) {
  // The length is what counts: 12-456 has six characters and passes in spite of its hyphen, while
  // five, seven or none are refused.
  const struct {
    const char* number;
    bool isAccepted;
  } cases[] = {{"12345", false}, {"1234567", false}, {"", false}, {"12-456", true}, {"123456", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    d.boxes.clear();
    Record blank;
    auto* w = d.open<DoctorWindow>(blank, 0);
    d.setText(w, D::kSurname, "NEW");
    d.setText(w, D::kFirstName, "DOC");
    d.setText(w, D::kProvider, c.number);
    d.setText(w, D::kOffice, "N");
    // Counted anew in each round because accepted cases leave their doctors in the table.
    const size_t before = d.rows(tbl::kDoctor).size();
    if (c.isAccepted) {
      d.press(w, Dialog::kSave);
      EXPECT_TRUE(d.boxes.empty());
      EXPECT_EQ(d.rows(tbl::kDoctor).size(), before + 1);
      d.press(w, Dialog::kCancel);
      continue;
    }
    d.answer(Message::kAnswerOk);
    d.press(w, Dialog::kSave);
    ASSERT_EQ(d.boxes.size(), 1u) << "the length check comes before the required check";
    EXPECT_EQ(d.boxes[0].text, "Doctor # must be 6 digits long");
    EXPECT_EQ(d.boxes[0].title, "Invalid field");
    EXPECT_EQ(Qel::pWinFocus, DocumentHarness::control(w, D::kProvider));
    EXPECT_EQ(d.rows(tbl::kDoctor).size(), before);
    // The refused entry is still unsaved, so Cancel asks about it; No drops it and lets the window
    // close before the next case.
    d.answer(Message::kAnswerNo);
    d.press(w, Dialog::kCancel);
  }
}

TEST_F(DoctorWindowTest, ANewDoctorStartsWithItsDefaults) {
  Record blank;
  auto* w = d.open<DoctorWindow>(blank, 0);
  EXPECT_EQ(DocumentHarness::text(w, D::kGroup), "0000");
  EXPECT_EQ(DocumentHarness::text(w, D::kSpecialty), "00");
  EXPECT_EQ(DocumentHarness::text(w, D::kSuffix), "A");
  EXPECT_EQ(DocumentHarness::text(w, D::kPayee), "P");
  EXPECT_FALSE(w->hoursButton->isWindowEnabled()) << "no hours before the doctor exists";
}

// Each use of the doctor keeps the row with its own message; with none left
// the doctor goes, and its laboratory accounts with it.
TEST_F(DoctorWindowTest, ADoctorInUseStays) {
  const std::string a = addDoctor("ADAMS", "012345", "0000");
  const std::string lab = d.addRow(tbl::kLab, {{col::lab::kName, "LIFELABS"}});
  // This account does not stand in the way of the delete; it is there to be removed along with the
  // doctor.
  d.addRow(tbl::kLablist, {{lc::kDoctor, a}, {lc::kLab, lab}, {lc::kDefault, "D"}});
  const struct {
    int tableId;
    int column;
    // Claims, requisitions and encounters refer to the doctor by key; reports, appointments and
    // mail by provider number, so both links have to be checked.
    std::string value;
    const char* message;
  } cases[] = {
      {tbl::kClaim, col::claim::kDoctor, a, "Doctor has claims"},
      {tbl::kLabreq, col::labreq::kDoctor, a, "Doctor has lab req's"},
      {tbl::kLabrepor, col::labrepor::kProvider, "012345", "Doctor has lab reports"},
      {tbl::kVisit, col::visit::kDoctor, a, "Doctor has encounter records"},
      {tbl::kSchedule, col::schedule::kDoctor, "012345", "Doctor has appointments"},
      {tbl::kMail, col::mail::kDoctor, "012345", "Doctor has mail records"},
  };
  auto* w = openOn(a);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    d.boxes.clear();
    // One use exists at a time and is removed at the end of the round, so the message can come
    // from that table alone.
    const std::string use = d.addRow(c.tableId, {{c.column, c.value}});
    d.answer(Message::kAnswerOk);
    d.press(w, Dialog::kDelete);
    ASSERT_EQ(d.boxes.size(), 1u);
    EXPECT_EQ(d.boxes[0].title, "No Deleting Record");
    EXPECT_EQ(d.boxes[0].text, c.message);
    ASSERT_TRUE(d.isOpen(w));
    d.deleteRow(c.tableId, use);
  }
  d.boxes.clear();
  d.answer(Message::kAnswerOk);
  d.press(w, Dialog::kDelete);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Delete Record"});
  EXPECT_TRUE(row(tbl::kDoctor, a).isBlank());
  EXPECT_TRUE(accountsOf(a).empty());
}

// The accounts entered in the grid reach LABLIST only with the doctor's
// save: with the doctor's key, the laboratory's name and, when none was
// marked, the first marked as the default laboratory.
TEST_F(DoctorWindowTest, TheLaboratoryListIsWrittenWithTheDoctor) {
  // Name and description differ for this laboratory, so the check below can tell that the name was
  // copied.
  const std::string lifeLabs = d.addRow(tbl::kLab, {{col::lab::kName, "LIFELABS"}, {col::lab::kDesc, "LIFELABS LP"}});
  const std::string dynacare = d.addRow(tbl::kLab, {{col::lab::kName, "DYNACARE"}, {col::lab::kDesc, "DYNACARE"}});
  Record blank;
  auto* w = d.open<DoctorWindow>(blank, 0);
  d.setText(w, D::kSurname, "NEW");
  d.setText(w, D::kFirstName, "DOC");
  d.setText(w, D::kProvider, "045678");
  d.setText(w, D::kOffice, "N");
  // No mark is given for either account, which leaves the choice of a default to the save.
  enterAccount(w, lifeLabs, "A100");
  enterAccount(w, dynacare, "B200");
  EXPECT_TRUE(d.rows(tbl::kLablist).empty()) << "held until the doctor is saved";
  d.press(w, Dialog::kSave);
  ASSERT_TRUE(d.boxes.empty());
  Record saved = w->getRecord();
  const std::string doctor = DocumentHarness::str(saved, 0);
  std::vector<Record> accounts = accountsOf(doctor);
  ASSERT_EQ(accounts.size(), 2u);
  int marked = 0;
  for (Record& account : accounts) {
    const std::string lab = DocumentHarness::str(account, lc::kLab);
    EXPECT_EQ(DocumentHarness::str(account, lc::kLabname), lab == lifeLabs ? "LIFELABS" : "DYNACARE");
    marked += DocumentHarness::str(account, lc::kDefault) == "D" ? 1 : 0;
  }
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(DocumentHarness::str(accounts[0], lc::kDefault), "D") << "the first account";
}

TEST_F(DoctorWindowTest, TheDCellMovesTheDefaultLaboratory) {
  const std::string a = addDoctor("ADAMS", "012345", "0000");
  const std::string first = d.addRow(tbl::kLab, {{col::lab::kName, "ALPHA"}});
  const std::string second = d.addRow(tbl::kLab, {{col::lab::kName, "BETA"}});
  // The mark starts on the second account, so the click on the first has something to move.
  const std::string one = d.addRow(tbl::kLablist, {{lc::kDoctor, a}, {lc::kLab, first}});
  const std::string two = d.addRow(tbl::kLablist, {{lc::kDoctor, a}, {lc::kLab, second}, {lc::kDefault, "D"}});
  auto* w = openOn(a);
  ASSERT_TRUE(w->gridTable && w->defaultCell);
  w->gridTable->doTableMove(Table::kMoveBegin);
  d.gui().pumpPending();
  Record current = w->gridTable->getRecord();
  ASSERT_EQ(DocumentHarness::str(current, 0), one);
  d.click(w->defaultCell);
  EXPECT_EQ(w->defaultCell->getWindowText(), String("D"));
  // The click changes the cell; both rows are checked after the save, where the first gains the D
  // and the second loses it.
  d.press(w, Dialog::kSave);
  EXPECT_EQ(column(tbl::kLablist, one, lc::kDefault), "D");
  EXPECT_EQ(column(tbl::kLablist, two, lc::kDefault), "");

  w->gridTable->doTableMove(Table::kMoveBegin);
  d.gui().pumpPending();
  // The first row holds the mark now, so the same click takes it off again: the cell works as a
  // switch.
  d.click(w->defaultCell);
  EXPECT_EQ(w->defaultCell->getWindowText(), String(""));
}

TEST_F(DoctorWindowTest, AnAccountWithRequisitionsStays) {
  const std::string a = addDoctor("ADAMS", "012345", "0000");
  const std::string lab = d.addRow(tbl::kLab, {{col::lab::kName, "ALPHA"}});
  const std::string other = d.addRow(tbl::kLab, {{col::lab::kName, "BETA"}});
  d.addRow(tbl::kLablist, {{lc::kDoctor, a}, {lc::kLab, lab}, {lc::kDefault, "D"}});
  d.addRow(tbl::kLabreq, {{col::labreq::kDoctor, a}, {col::labreq::kLab, lab}});
  auto* w = openOn(a);
  w->gridTable->doTableMove(Table::kMoveBegin);
  d.gui().pumpPending();
  Event request;
  d.answer(Message::kAnswerOk);
  // The handler is called directly. A handled of 1 tells that the refusal took the click; it stays
  // 0 in the second call below, where nothing is refused.
  w->gridButtonDown(request);
  EXPECT_EQ(request.handled, 1);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].text, "Item has lab req's");

  // The requisition is exchanged for one by the same doctor for the other laboratory: doctor and
  // laboratory have to match together.
  d.deleteRow(tbl::kLabreq, DocumentHarness::str(d.rows(tbl::kLabreq)[0], 0));
  d.addRow(tbl::kLabreq, {{col::labreq::kDoctor, a}, {col::labreq::kLab, other}});
  d.boxes.clear();
  Event again;
  w->gridButtonDown(again);
  EXPECT_EQ(again.handled, 0) << "a requisition with another laboratory does not count";
  EXPECT_TRUE(d.boxes.empty());
}

TEST_F(DoctorWindowTest, TheMinistryNumbersAreLockedWithoutDoctorEditing) {
  const std::string a = addDoctor("ADAMS", "012345", "0000");
  Qel::editDoctor = 0;
  auto* w = openOn(a);
  for (int field : {D::kProvider, D::kGroup, D::kSpecialty, D::kOperator, D::kNoDialUp}) {
    EXPECT_FALSE(DocumentHarness::control(w, field)->isWindowEnabled()) << "record field " << field;
  }
  EXPECT_FALSE(w->dialUpPasswordEdit->isWindowEnabled());
  for (int field : {D::kSurname, D::kTeam, D::kOffice, D::kPayee}) {
    EXPECT_TRUE(DocumentHarness::control(w, field)->isWindowEnabled()) << "record field " << field;
  }
  Qel::editDoctor = 1;
  // The window stays open while the flag changes; activate() makes it look at the flag again.
  w->activate();
  for (int field : {D::kProvider, D::kGroup, D::kSpecialty, D::kOperator, D::kNoDialUp}) {
    EXPECT_TRUE(DocumentHarness::control(w, field)->isWindowEnabled()) << "switched on: record field " << field;
  }
  EXPECT_TRUE(w->dialUpPasswordEdit->isWindowEnabled());
}

// A laboratory chosen from the list on an account becomes that account's
// laboratory, and its name is copied into the account when it is written.
TEST_F(DoctorWindowTest, ALaboratoryChosenForAnAccountIsKept) {
  const std::string a = addDoctor("ADAMS", "012345", "0000");
  const std::string alpha = d.addRow(tbl::kLab, {{col::lab::kName, "ALPHA"}});
  const std::string beta = d.addRow(tbl::kLab, {{col::lab::kName, "BETA"}, {col::lab::kDesc, "BETA LABS"}});
  const std::string account = d.addRow(tbl::kLablist, {{lc::kDoctor, a}, {lc::kLab, alpha}, {lc::kDefault, "D"}});
  auto* w = openOn(a);
  w->gridTable->doTableMove(Table::kMoveBegin);
  d.gui().pumpPending();
  Record chosen = row(tbl::kLab, beta);
  // Called directly in place of a choice from the list, with the laboratory's full row as the
  // record.
  w->acceptLookUp(0x63000000L, chosen);
  Record shown = w->gridTable->getRecord();
  EXPECT_EQ(DocumentHarness::str(shown, D::kLabName), "BETA");
  EXPECT_EQ(DocumentHarness::str(shown, D::kLabDescription), "BETA LABS");
  d.press(w, Dialog::kSave);
  EXPECT_EQ(column(tbl::kLablist, account, lc::kLab), beta);
  EXPECT_EQ(column(tbl::kLablist, account, lc::kLabname), "BETA");
}

// Hours opens after the doctor's save and the supervisor's password: a
// doctor without hours starts from the office week, saved under the
// doctor's provider number; a doctor with hours sees them unchanged.
TEST_F(DoctorWindowTest, HoursOpenWithTheirDefaults) {
  namespace hc = col::docthour;
  const std::string a = addDoctor("ADAMS", "012345", "0000");
  auto* w = openOn(a);
  // An unsaved change made on purpose: finding it in the table after the click shows that Hours
  // saves the doctor first.
  d.setText(w, D::kAlias, "AD");
  ASSERT_TRUE(w->hoursButton->isWindowEnabled());
  d.click(w->hoursButton);
  EXPECT_EQ(column(tbl::kDoctor, a, dc::kAlias), "AD") << "saved first";
  EXPECT_EQ(d.frame().supervisorAsked, 1);
  auto* hours = dynamic_cast<DoctorHoursWindow*>(documentOfType(DoctorHoursWindow::kTypeId));
  ASSERT_NE(hours, nullptr);
  EXPECT_EQ(hours->surnameEdit->getWindowText(), String("ADAMS"));
  // The default week runs Monday to Friday: the weekday slots checked hold 15, while Sunday and
  // Saturday stay empty.
  EXPECT_EQ(DocumentHarness::text(hours, hc::kSunslot), "");
  EXPECT_EQ(DocumentHarness::text(hours, hc::kMonslot), "15");
  EXPECT_EQ(DocumentHarness::text(hours, hc::kFrideflen), "15");
  EXPECT_EQ(DocumentHarness::text(hours, hc::kSatslot), "");
  d.press(hours, Dialog::kSave);
  std::vector<Record> rows = d.rows(tbl::kDocthour);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(rows[0], hc::kProvider), "012345");
  EXPECT_EQ(DocumentHarness::str(rows[0], hc::kMonbeg1), "1032400");
  EXPECT_EQ(DocumentHarness::str(rows[0], hc::kMonend1), "1043200");
  EXPECT_EQ(DocumentHarness::str(rows[0], hc::kWedbeg2), "1046800");
  EXPECT_EQ(DocumentHarness::str(rows[0], hc::kFriend2), "1061200");
  EXPECT_EQ(DocumentHarness::str(rows[0], hc::kMonbeg3), "");
  EXPECT_EQ(DocumentHarness::str(rows[0], hc::kSunbeg1), "");
  EXPECT_EQ(DocumentHarness::str(rows[0], hc::kOverbook), "");

  d.addRow(tbl::kDocthour, {{hc::kProvider, "023456"}, {hc::kTueslot, "20"}, {hc::kOverbook, "10"}});
  // Carries the two fields of a doctor's record that matter here: the provider number finds the
  // hours and the surname is for display. No doctor row with this number is added.
  Record other;
  other.setString(String("023456"), D::kProvider);
  other.setString(String("CLARK"), D::kSurname);
  auto* kept = d.open<DoctorHoursWindow>(other, 0);
  EXPECT_EQ(DocumentHarness::text(kept, hc::kTueslot), "20");
  // Monday stays empty although a new week would give 15, so the defaults are not mixed into hours
  // already stored.
  EXPECT_EQ(DocumentHarness::text(kept, hc::kMonslot), "");
  EXPECT_EQ(DocumentHarness::text(kept, hc::kOverbook), "10");
}

TEST_F(DoctorWindowTest, HoursNeedTheSupervisor) {
  const std::string a = addDoctor("ADAMS", "012345", "0000");
  auto* w = openOn(a);
  // A refused supervisor password: the click must leave no hours window behind.
  d.frame().supervisorAnswer = 0;
  d.click(w->hoursButton);
  EXPECT_EQ(documentOfType(DoctorHoursWindow::kTypeId), nullptr);
}

}  // namespace
