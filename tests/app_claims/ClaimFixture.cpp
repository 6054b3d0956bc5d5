/*
 * Sets up the practice that the claim tests share and gives them short ways to write rows and
 * drive the document. The constructor stores doctors, patients, hospital and referrer through the
 * harness, keeps their keys in members and logs Smith on; tests then add claims and items by those
 * keys and open a document on them. Rows must be written before the document that is to show them
 * is opened. Two global switches are reset at both ends of a test, so none inherits them from
 * another.
 */
#include "tests/app_claims/ClaimFixture.h"

#include <windows.h>

#include "app/shell/FrameState.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace kvo::test {

namespace {

// A valid Ontario health number that begins with the nine digits.
std::string healthNumber(const std::string& nine) {
  // Tries the ten possible last digits until the patient document's own check accepts one, so the
  // test data follows the program's rule without repeating it.
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string number = nine + digit;
    if (PatientDoc::checkHealthNumber(String(number.c_str()))) return number;
  }
  // Reached only if no digit passes; the number returned is then not a valid one.
  return nine + "0";
}

}  // namespace

namespace cc = col::claim;
namespace cs = col::service;
namespace cp = col::patient;

ClaimFixture::ClaimFixture() {
  Qel::enableDaemon = 0;
  frame::supervisorAccepted = 0;
  drSmith = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "SMITH"}, {col::doctor::kAlias, "JS"},
                                    {col::doctor::kProvider, "123456"}, {col::doctor::kSuffix, "A"}});
  drJones = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "JONES"}, {col::doctor::kProvider, "654321"}});
  // Each entry points at the member that receives the key, so one loop can both write the patients
  // and fill patientA to patientC.
  const struct {
    std::string* key;
    const char* surname;
    const char* first;
    const char* health;
  } people[] = {{&patientA, "ADAMS", "ANN", "123456789"},
                {&patientB, "BROWN", "BOB", "234567890"},
                {&patientC, "CLARK", "CAROL", "345678901"}};
  for (const auto& p : people) {
    *p.key = d.addRow(tbl::kPatient, {{cp::kSurname, p.surname}, {cp::kFirstname, p.first},
                                      {cp::kHealthno, healthNumber(p.health)}, {cp::kHcprov, "ON"}, {cp::kSex, "F"},
                                      {cp::kBirthdate, "19600101"}});
  }
  hospital = d.addRow(tbl::kHospital, {{col::hospital::kHospno, "1234"}, {col::hospital::kDesc, "GENERAL"}});
  referrer = d.addRow(tbl::kRefer, {{col::refer::kSurname, "WELBY"}, {col::refer::kDoctorno, "111111"}});
  // The log-on record is filled by field position, with the key in field 0. Its values repeat
  // Smith's row above and must be changed together with it.
  Record doctor;
  doctor.setString(String(drSmith.c_str()), 0);
  doctor.setString(String("SMITH"), 1);
  doctor.setString(String("123456"), 4);
  doctor.setString(String("JS"), 7);
  doctor.setString(String("A"), 9);
  d.frame().doctor = doctor;
}

// Runs after a failed assertion too, so a test that stops early leaves neither switch on.
ClaimFixture::~ClaimFixture() {
  Qel::enableDaemon = 0;
  frame::supervisorAccepted = 0;
}

std::string ClaimFixture::addClaim(const ClaimRow& c) {
  return d.addRow(tbl::kClaim, {{cc::kDoctor, c.doctor},
                                {cc::kPatkey, c.patient},
                                {cc::kStatus, c.status},
                                {cc::kClaimdate, c.date},
                                {cc::kPayer, c.payer},
                                {cc::kAccount, c.account},
                                {cc::kPayprog, std::to_string(c.payProgram)},
                                {cc::kAmount, "      0.00"},
                                {cc::kPaid, "      0.00"}});
}

// Each item is one unit at 33.70 whatever its fee code, so two of them make 67.40, the sum a
// premium test builds on.
std::string ClaimFixture::addItem(const std::string& claimKey, const std::string& patient, const std::string& fee,
                                  const std::string& date, const std::string& diag) {
  return d.addRow(tbl::kService, {{cs::kClaimkey, claimKey},
                                  {cs::kPatkey, patient},
                                  {cs::kFeecode, fee},
                                  {cs::kSuffix, "A"},
                                  {cs::kDiagcode, diag},
                                  {cs::kServdate, date},
                                  {cs::kUnits, "1"},
                                  {cs::kFeesub, "     33.70"},
                                  {cs::kFeepaid, "      0.00"}});
}

ClaimDoc* ClaimFixture::open(int walk, int statusMode, Record initial) {
  return d.open<ClaimDoc>(walk, statusMode, initial, 0);
}

// The logged-on doctor needs a claim already. The grid goes to its last row first, because the
// Down key opens a new row only from there.
ClaimDoc* ClaimFixture::openOnNewItemRow() {
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  doc->gridTable->doTableMove(Table::kMoveLastEdit);
  doc->feeCell->setFocus();
  d.key(VK_DOWN);
  return doc;
}

std::string ClaimFixture::shownKey(ClaimDoc* doc) {
  Record shown = doc->getRecord();
  String key = shown.getString(0);
  return key.pText();
}

std::string ClaimFixture::title(ClaimDoc* doc) { return doc->pDialog()->getWindowText().pText(); }

std::vector<std::string> ClaimFixture::walked(ClaimDoc* doc) {
  std::vector<std::string> keys;
  d.press(doc, Dialog::kFirst);
  // An empty key ends the walk at once when no claim is shown. Otherwise it ends when Next leaves
  // the same claim standing: with claims a and b the keys read are a, b, b, and the result is a,
  // b.
  for (std::string key = shownKey(doc); !key.empty(); key = shownKey(doc)) {
    if (!keys.empty() && keys.back() == key) break;
    keys.push_back(key);
    d.press(doc, Dialog::kNext);
  }
  return keys;
}

std::vector<Record> ClaimFixture::rowsWhere(int tableId, int column, const std::string& text) {
  std::vector<Record> found;
  for (Record& row : d.rows(tableId)) {
    if (DocumentHarness::str(row, column) == text) found.push_back(row);
  }
  return found;
}

}  // namespace kvo::test
