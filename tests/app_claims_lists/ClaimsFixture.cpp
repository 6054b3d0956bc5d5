/*
 * Fills the tables for claim list tests and reads them back by key. SetUp adds the doctors and the
 * patient and logs one doctor on; claim() then writes a claim with its matching statement row, and
 * item() adds services to it. The patient key that SetUp stores goes into both rows of each claim,
 * so claims can be added only after it has run. The lookup helpers take column 0 as the key of
 * whichever table they are given.
 */
#include "tests/app_claims_lists/ClaimsFixture.h"

#include <algorithm>

using kvo::test::DocumentHarness;

void ClaimsFixture::SetUp() {
  d.addRow(tbl::kDoctor, {{col::doctor::kKey, kDoctor}, {col::doctor::kSurname, "HARTLEY"},
                          {col::doctor::kProvider, "012345"}, {col::doctor::kGroupno, "0000"}});
  d.addRow(tbl::kDoctor, {{col::doctor::kKey, kOtherDoctor}, {col::doctor::kSurname, "OSLER"},
                          {col::doctor::kProvider, "023456"}, {col::doctor::kGroupno, "0000"}});
  patient = d.addRow(tbl::kPatient, {{col::patient::kSurname, "BROWN"}, {col::patient::kFirstname, "ANN"},
                                     {col::patient::kObecresp, "50"}});
  // The frame gets its own record with just the key, provider and group number, the same values as
  // in the first doctor row.
  Record doctor;
  doctor.setString(String(kDoctor), col::doctor::kKey);
  doctor.setString(String("012345"), col::doctor::kProvider);
  doctor.setString(String("0000"), col::doctor::kGroupno);
  d.frame().doctor = doctor;
}

void ClaimsFixture::claim(const char* key, const char* doctor, const char* payer, const char* status,
                          const char* date, const char* amount, const Cells& extra, const Cells& statementExtra) {
  // Statement key and claim number are derived from the claim key: C1 gives statement SC1 and
  // number NC1, so distinct claims get distinct ones.
  const std::string statement = std::string("S") + key;
  Cells cells = {{col::claim::kClaimkey, key},
                         {col::claim::kDoctor, doctor},
                         {col::claim::kPatkey, patient},
                         {col::claim::kPayer, payer},
                         {col::claim::kStatus, status},
                         {col::claim::kClaimdate, date},
                         {col::claim::kClaimno, std::string("N") + key},
                         {col::claim::kStmtkey, statement},
                         {col::claim::kAmount, amount},
                         {col::claim::kPaid, "0.00"},
                         {col::claim::kAdjust, "0.00"}};
  // The extra cells go after the fixed ones, in the order the caller gave them.
  cells.insert(cells.end(), extra.begin(), extra.end());
  d.addRow(tbl::kClaim, cells);
  // The statement row shares the statement key with the claim and names the claim as its source;
  // both rows start with the same amount and nothing paid or adjusted.
  Cells items = {{col::payxclai::kStmtkey, statement},
                            {col::payxclai::kDoctor, doctor},
                            {col::payxclai::kPatkey, patient},
                            {col::payxclai::kPayer, payer},
                            {col::payxclai::kSourcekey, key},
                            {col::payxclai::kAmount, amount},
                            {col::payxclai::kPaid, "0.00"},
                            {col::payxclai::kAdjust, "0.00"}};
  items.insert(items.end(), statementExtra.begin(), statementExtra.end());
  d.addRow(tbl::kPayxclai, items);
}

// Only key, claim, date and explanation code vary. The claim key isn't checked here, so the caller
// has to add the claim itself.
void ClaimsFixture::item(const char* key, const char* claimKey, const char* date, const char* explCode) {
  d.addRow(tbl::kService, {{col::service::kItemkey, key},
                           {col::service::kClaimkey, claimKey},
                           {col::service::kFeecode, "A007"},
                           {col::service::kSuffix, "A"},
                           {col::service::kServdate, date},
                           {col::service::kFeesub, "33.70"},
                           {col::service::kFeepaid, "33.70"},
                           {col::service::kRadate, "20240301"},
                           {col::service::kRflag, "R"},
                           {col::service::kExplcode, explCode}});
}

std::string ClaimsFixture::cell(int tableId, const std::string& key, int column) {
  for (Record& row : d.rows(tableId)) {
    if (DocumentHarness::str(row, 0) == key) return DocumentHarness::str(row, column);
  }
  // A missing row is recorded as a failure and the test runs on, so the empty text returned can't
  // pass for an empty column.
  ADD_FAILURE() << "no row " << key;
  return {};
}

// Unlike cell(), a missing key is a normal result here, which lets a test check that a row is
// gone.
bool ClaimsFixture::exists(int tableId, const std::string& key) {
  for (Record& row : d.rows(tableId)) {
    if (DocumentHarness::str(row, 0) == key) return true;
  }
  return false;
}

std::vector<std::string> ClaimsFixture::keysWhere(int tableId, int column, const std::string& value) {
  std::vector<std::string> keys;
  for (Record& row : d.rows(tableId)) {
    if (DocumentHarness::str(row, column) == value) keys.push_back(DocumentHarness::str(row, 0));
  }
  // Sorting makes the result independent of row order. Keys compare as text, so "10" comes before
  // "9".
  std::sort(keys.begin(), keys.end());
  return keys;
}
