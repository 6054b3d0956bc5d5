/*
 * Sets up what the payment applier is tested on: a folder of account tables, a frame that resolves
 * table ids to that folder, a few seeded rows and the applier itself. The add helpers write rows
 * by column name, and a claim or payment also gets its PAYXCLAI row under the same statement key.
 * A test queues work on the applier, pumps messages until it is idle, and then reads cells back
 * through newly opened table handles.
 */
#include "tests/app_accounts/AccountFixture.h"

#include <cstdlib>

#include "app/accounts/PaymentLayout.h"
#include "app/claims/ClaimLayout.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "schema/Catalogue.h"
#include "tools/mkdata/EngineStore.h"

namespace accounts {

namespace {

// SetUp creates these tables and no others, so a helper that writes to a further table needs its
// name here.
const char* const kTables[] = {"CLAIM", "SERVICE", "PAYMENT", "PAYXCLAI", "PATIENT", "DOCTOR"};

// The npos check gives "" for text of blanks alone. For "     25.00" first is 5 and the last
// non-blank is 9, so 5 characters are kept.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A handle on the table, standing on the row of the key when there is one.
struct RowHandle {
  // The seek runs on index 0, so key must be a value of that index; found stays 0 when no row has
  // it, and callers test it before they touch the row.
  RowHandle(const std::string& tablePath, const std::string& key) {
    String p(tablePath.c_str());
    table.reset(DataBase::open(p));
    table->selectIndex(0);
    String k(key.c_str());
    found = table->seekExact(k, 1);
  }
  std::unique_ptr<DataBase> table;
  int found = 0;
};

}  // namespace

// An id outside the catalogue gives an empty path. The second argument plays no part, as the tests
// keep their tables in one folder.
String AccountsFrame::tablePath(int tableId, int) {
  const schema::Table* table = schema::tableById(tableId);
  if (!table) return String();
  return String((folder + "\\" + table->pName).c_str());
}

// The order matters: the frame must exist before it can be told the folder, and the tables must
// exist before addRow opens them.
void AccountTest::SetUp() {
  harness = std::make_unique<kvo::test::GuiHarness>([] { return static_cast<Applic*>(new AccountsFrame); });
  data = std::make_unique<kvo::test::DataFolder>("kvoacct-");
  // The cast holds because the factory above makes an AccountsFrame. Until folder is set,
  // tablePath would build paths from an empty folder name.
  static_cast<AccountsFrame*>(harness->window())->folder = data->folder;
  SetCurrentDirectoryA(data->folder.c_str());
  mkdata::EngineStore store;
  for (const char* name : kTables) {
    std::string error;
    // A table that cannot be created ends SetUp here, with the store's own error text in the
    // report.
    ASSERT_TRUE(store.create(path(name), *schema::tableByName(name), error)) << name << ": " << error;
  }
  Qel::doRecordAction = 1;
  addRow("DOCTOR", {{"KEY", kDoctor}, {"SURNAME", "HARTLEY"}, {"PROVIDER", kProvider}});
  addRow("DOCTOR", {{"KEY", kOtherDoctor}, {"SURNAME", "OKAFOR"}, {"PROVIDER", kOtherProvider}});
  addRow("PATIENT", {{"PATKEY", kPatient}, {"SURNAME", "BROWN"}, {"HCPROV", "ON"}});
  applier = std::make_unique<PaymentApplier>();
  // The callback captures the fixture and counts calls in refreshes, so the applier must not
  // outlive the fixture.
  applier->refreshAllDocuments = [this] { ++refreshes; };
}

// The applier goes first, while its tables and the frame still exist.
void AccountTest::TearDown() {
  applier.reset();
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // Windows does not remove a directory that is a process's current one, so the process steps out
  // of the data folder before its owner is destroyed.
  SetCurrentDirectoryA(temp);
  data.reset();
  harness.reset();
}

std::string AccountTest::path(const char* table) const { return data->path(table); }

// Cells are set in the order given, so when a column is named twice the last value wins; the add
// helpers rely on this for their more argument. A failed assertion returns from addRow only, not
// from the test that called it.
void AccountTest::addRow(const char* tableName, const Cells& cells) {
  const schema::Table& layout = *schema::tableByName(tableName);
  String p(path(tableName).c_str());
  std::unique_ptr<DataBase> table(DataBase::open(p));
  table->selectIndex(0);
  table->goEof();
  ASSERT_EQ(table->appendStart(), 1) << tableName;
  for (const auto& [name, value] : cells) {
    const int column = schema::columnNumber(layout, name);
    ASSERT_GE(column, 0) << tableName << "." << name;
    switch (layout.columns[column].type) {
      case schema::FieldType::Date:
        // A date is stored as its day number, so "20240301" is parsed first instead of being
        // written as text.
        table->setLong(Date().YYYYMMDD(String(value.c_str())).dayNumber, column);
        break;
      case schema::FieldType::Logical:
        // Anything but a capital "T" is stored as false.
        table->setLong(value == "T" ? 1 : 0, column);
        break;
      case schema::FieldType::Numeric:
        table->setLong(std::atol(value.c_str()), column);
        break;
      default: {
        String text(value.c_str());
        table->setString(text, column);
      }
    }
  }
  // The row is written and flushed before this handle closes, since rawCell reads the table
  // through a handle of its own.
  table->append();
  table->flushTable();
  table->unlock();
}

void AccountTest::removeRow(const char* tableName, const std::string& key) {
  RowHandle row(path(tableName), key);
  ASSERT_TRUE(row.found) << tableName << " " << key;
  ASSERT_EQ(row.table->deleteRecord(), 1);
  row.table->flushTable();
}

// The table is opened anew on each call, so a test can compare a cell before and after the applier
// has run. The name must be a column of the table, as its position is used as an index.
std::string AccountTest::rawCell(const char* tableName, const std::string& key, const char* name) {
  const schema::Table& layout = *schema::tableByName(tableName);
  const int column = schema::columnNumber(layout, name);
  RowHandle row(path(tableName), key);
  if (!row.found) return "(none)";
  if (layout.columns[column].type == schema::FieldType::Date) {
    Date day(row.table->getLong(column));
    return day.isBlank() ? "" : day.ansi(1).pText();
  }
  if (layout.columns[column].type == schema::FieldType::Logical) return row.table->getLong(column) ? "T" : "F";
  return row.table->getString(column).pText();
}

std::string AccountTest::cell(const char* table, const std::string& key, const char* column) {
  return trimmed(rawCell(table, key, column));
}

// Key 2000000100 gives statement key S2000000100 in both rows, which ties them together. The
// values in more come last and so override the defaults, but they reach the CLAIM row only: the
// PAYXCLAI row keeps the amount argument.
void AccountTest::addClaim(const std::string& key, const char* amount, const Cells& more) {
  Cells cells = {{"CLAIMKEY", key},      {"DOCTOR", kDoctor},  {"PATKEY", kPatient}, {"PAYER", kPrivatePayer},
                 {"ACCOUNT", kPatient},  {"STMTKEY", "S" + key}, {"CLAIMDATE", "20240301"}, {"STATUS", "C"},
                 {"PAYPROG", "3"},       {"AMOUNT", amount},   {"PAID", "0.00"},     {"ADJUST", "0.00"}};
  cells.insert(cells.end(), more.begin(), more.end());
  addRow("CLAIM", cells);
  addRow("PAYXCLAI", {{"STMTKEY", "S" + key}, {"SOURCEKEY", key}, {"AMOUNT", amount}});
}

// Three layers meet in one row: addClaim's defaults, these insurer values, then the caller's.
// PAYPROG is thus set to 3, then to 4, and 4 stays unless more names it again.
void AccountTest::addInsuredClaim(const std::string& key, const char* amount, const Cells& more) {
  Cells cells = {{"PAYER", kInsurer}, {"ACCOUNT", ""}, {"PAYPROG", "4"}};
  cells.insert(cells.end(), more.begin(), more.end());
  addClaim(key, amount, cells);
}

// The item belongs to its claim through CLAIMKEY and starts with nothing paid, so a later FEEPAID
// shows what was applied to it.
void AccountTest::addItem(const std::string& key, const std::string& claimKey, const char* fee, const Cells& more) {
  Cells cells = {{"ITEMKEY", key}, {"CLAIMKEY", claimKey}, {"FEECODE", "A007"}, {"SUFFIX", "A"},
                 {"PATKEY", kPatient}, {"FEESUB", fee}, {"FEEPAID", "0.00"}};
  cells.insert(cells.end(), more.begin(), more.end());
  addRow("SERVICE", cells);
}

// ISPAYMENT is what tells this PAYXCLAI row from a claim's, which addClaim writes without it. The
// payment starts with nothing applied and with manual apply off.
void AccountTest::addPayment(const std::string& key, const char* date, const char* amount, const Cells& more) {
  Cells cells = {{"PAYKEY", key},       {"DOCTOR", kDoctor},     {"PATKEY", kPatient}, {"PAYER", kPrivatePayer},
                 {"ACCOUNT", kPatient}, {"STMTKEY", "S" + key}, {"PROVIDER", kProvider}, {"PAYDATE", date},
                 {"AMOUNT", amount},    {"APPLIED", "0.00"},     {"MANUAL", "F"}};
  cells.insert(cells.end(), more.begin(), more.end());
  addRow("PAYMENT", cells);
  addRow("PAYXCLAI", {{"STMTKEY", "S" + key}, {"SOURCEKEY", key}, {"ISPAYMENT", "T"}, {"AMOUNT", amount}});
}

// The record is built in memory and numbered by the document's fields, not by the table's columns.
// No CLAIM row is written for its key.
Record AccountTest::claimRecord(const std::string& payerKey, const std::string& account, long program,
                                const char* provider) {
  Record rec;
  rec.setString(String("2000000099"), claimrec::kClaimKey);
  rec.setString(String(kPatient), claimrec::kClaimPatient);
  rec.setString(String(payerKey.c_str()), claimrec::kPayer);
  rec.setString(String(account.c_str()), claimrec::kAccount);
  rec.setLong(program, claimrec::kPayProgram);
  rec.setString(String(provider), claimrec::kDoctorProvider);
  return rec;
}

Record AccountTest::paymentRecord(const std::string& payerKey, const std::string& account, const char* provider) {
  Record rec;
  rec.setString(String("2000000098"), paymentrec::kPaymentKey);
  rec.setString(String(kPatient), paymentrec::kPaymentPatient);
  rec.setString(String(payerKey.c_str()), paymentrec::kPayer);
  rec.setString(String(account.c_str()), paymentrec::kAccount);
  rec.setString(String(provider), paymentrec::kProvider);
  return rec;
}

// The blank first record stands for the state before the save: a new payment has no earlier
// account to recompute.
void AccountTest::queuePrivateAccount() {
  Record saved = paymentRecord(kPrivatePayer, kPatient);
  Record none;
  applier->queuePaymentChange(none, saved);
}

// The applier's results can be relied on only after this returns true, so tests assert it before
// they read amounts.
bool AccountTest::runApplier() {
  return harness->pumpUntil([this] { return !applier->isBusy(); }, 20000);
}

}  // namespace accounts
