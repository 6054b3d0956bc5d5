/*
 * Creates a demo practice on disk, lets the payment applier work through its accounts and checks
 * the resulting tables against each other. The fixture sets up the frame, the data folder and the
 * applier in that order; a test queues the claims, pumps messages until the applier is idle and
 * then reads whole tables back as text rows. Claims, service items, payments and statement items
 * hold the same money in different places, so the checks add it up along separate paths and
 * compare the sums.
 */
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/accounts/PaymentApplier.h"
#include "app/claims/ClaimLayout.h"
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"
#include "tests/app_accounts/AccountFixture.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace accounts {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A demo practice with private and insured accounts, every account queued
// as the re-application of every payment queues them.
class Practice : public ::testing::Test {
 protected:
  // The frame must know the folder and the tables must exist before the applier is made. If
  // creating the data fails, the assertion leaves applier null and the test body does not run,
  // while TearDown() still does.
  void SetUp() override {
    harness = std::make_unique<kvo::test::GuiHarness>([] { return static_cast<Applic*>(new AccountsFrame); });
    data = std::make_unique<kvo::test::DataFolder>("kvoprac-");
    static_cast<AccountsFrame*>(harness->window())->folder = data->folder;
    mkdata::DataDirectoryOptions options;
    options.isDemo = true;
    // A fixed day keeps the demo's notion of today independent of the date on which the test runs.
    options.demo.today = mkdata::dayNumber({2024, 3, 15});
    options.demo.patients = 30;
    options.demo.accountClaims = 160;
    options.demo.accountPayments = 90;
    mkdata::EngineStore store;
    mkdata::DataDirectoryReport report;
    ASSERT_TRUE(mkdata::createDataDirectory(data->folder, options, store, report)) << report.error;
    Qel::doRecordAction = 1;
    applier = std::make_unique<PaymentApplier>();
  }
  void TearDown() override {
    // Takes things down in the reverse order of SetUp(), so the applier is gone before the folder
    // and the frame.
    applier.reset();
    data.reset();
    harness.reset();
  }

  // Reads a whole table in the order of its index 0. Each row holds the columns by number, so the
  // col:: constants index it directly; columns that are not character columns become decimal text.
  // The name must be one the catalogue knows, as the layout is used at once.
  Rows rows(const char* name) {
    const schema::Table& layout = *schema::tableByName(name);
    String p(data->path(name).c_str());
    std::unique_ptr<DataBase> table(DataBase::open(p));
    table->selectIndex(0);
    table->goTop();
    Rows all;
    while (!table->isEof()) {
      std::vector<std::string> row;
      for (std::size_t c = 0; c < layout.columns.size(); ++c) {
        const int n = static_cast<int>(c);
        const bool isText = layout.columns[c].type == schema::FieldType::Character;
        row.push_back(isText ? table->getString(n).pText() : std::to_string(table->getLong(n)));
      }
      all.push_back(row);
      String key = table->getString(0);
      int one = 1;
      table->skip(key, one, 0);
      // Ends the loop when the skip did not leave one at 1, so a step that failed to advance
      // cannot repeat the same row for ever.
      if (one != 1) break;
    }
    return all;
  }

  // Hands each claim to the applier paired with a blank record. A claim row names its doctor by
  // key while the applier's record wants the provider number, hence the map built first. Claims of
  // other pay programs are passed on too, with their program in the record.
  void queueEveryAccount() {
    std::map<std::string, std::string> providers;
    for (const auto& d : rows("DOCTOR")) providers[d[col::doctor::kKey]] = d[col::doctor::kProvider];
    for (const auto& c : rows("CLAIM")) {
      const long program = std::stol(c[col::claim::kPayprog]);
      Record rec;
      rec.setString(String(c[col::claim::kClaimkey].c_str()), claimrec::kClaimKey);
      rec.setString(String(c[col::claim::kPatkey].c_str()), claimrec::kClaimPatient);
      rec.setString(String(c[col::claim::kPayer].c_str()), claimrec::kPayer);
      rec.setString(String(c[col::claim::kAccount].c_str()), claimrec::kAccount);
      rec.setLong(program, claimrec::kPayProgram);
      rec.setString(String(providers[c[col::claim::kDoctor]].c_str()), claimrec::kDoctorProvider);
      Record none;
      applier->queueClaimChange(none, rec);
    }
  }

  // Tests read the tables only after this has returned true; before that the applier may still be
  // writing.
  bool runApplier() { return harness->pumpUntil([this] { return !applier->isBusy(); }, 120000); }

  std::unique_ptr<kvo::test::GuiHarness> harness;
  std::unique_ptr<kvo::test::DataFolder> data;
  std::unique_ptr<PaymentApplier> applier;
};

long cents(const std::string& text) { return String(text.c_str()).valueLong(); }

bool isAccountProgram(const std::vector<std::string>& claim) {
  const long program = std::stol(claim[col::claim::kPayprog]);
  return program == payprogram::kPrivate || program == payprogram::kInsured;
}

TEST_F(Practice, EveryAccountBalancesAndTheStatementItemsAgree) {
  queueEveryAccount();
  ASSERT_GT(applier->queuedChanges(), 20);
  ASSERT_TRUE(runApplier());

  std::map<std::string, std::string> providers;
  for (const auto& d : rows("DOCTOR")) providers[d[col::doctor::kKey]] = d[col::doctor::kProvider];
  std::map<std::string, std::vector<std::string>> statements;
  for (const auto& s : rows("PAYXCLAI")) statements[s[col::payxclai::kStmtkey]] = s;
  // Adds up the paid fees of the items per claim. A claim without items later reads as 0 from this
  // map.
  std::map<std::string, long> itemsPaid;
  for (const auto& i : rows("SERVICE")) itemsPaid[i[col::service::kClaimkey]] += cents(i[col::service::kFeepaid]);

  // An account: the provider, the account key or the patient with the payer.
  using Account = std::tuple<std::string, std::string, std::string>;
  // With an account key the patient and payer are left out, so claims of several patients fall
  // together: account "A1" gives {provider, "A1", ""}. Without one, patient "7" and payer "9" give
  // {provider, "7", "9"}.
  auto accountOf = [](const std::string& provider, const std::string& account, const std::string& patient,
                      const std::string& payerKey) {
    return account.empty() ? Account{provider, patient, payerKey} : Account{provider, account, ""};
  };
  std::map<Account, long> paidToItems;
  std::map<Account, long> appliedFromPayments;
  std::map<Account, bool> hasManual;
  int settled = 0;
  int accountClaims = 0;
  for (const auto& c : rows("CLAIM")) {
    if (!isAccountProgram(c)) continue;
    ++accountClaims;
    const std::string& key = c[col::claim::kClaimkey];
    const long paid = cents(c[col::claim::kPaid]);
    const long amount = cents(c[col::claim::kAmount]);
    EXPECT_EQ(paid, itemsPaid[key]) << "claim " << key << " holds the sum of its items";
    // Adjustments count towards settling: an amount of 5000 with 3000 paid and 2000 adjusted is
    // settled, with 1000 adjusted it is not.
    const bool isSettled = amount <= paid + cents(c[col::claim::kAdjust]);
    // With an amount of zero or less the comparison above says little about payment, so the status
    // of such a claim is not checked.
    if (amount > 0) {
      EXPECT_EQ(c[col::claim::kStatus] == "A", isSettled) << "claim " << key;
    }
    if (c[col::claim::kStatus] == "A") ++settled;
    // Looking up an unknown key adds an empty row to the map. The assertion catches that before
    // the columns are indexed.
    const auto& statement = statements[c[col::claim::kStmtkey]];
    ASSERT_FALSE(statement.empty()) << "claim " << key;
    EXPECT_EQ(cents(statement[col::payxclai::kPaid]), paid) << "statement item of claim " << key;
    EXPECT_EQ(cents(statement[col::payxclai::kAmount]), amount) << "statement item of claim " << key;
    paidToItems[accountOf(providers[c[col::claim::kDoctor]], c[col::claim::kAccount], c[col::claim::kPatkey],
                          c[col::claim::kPayer])] += paid;
  }
  for (const auto& p : rows("PAYMENT")) {
    const Account account = accountOf(p[col::payment::kProvider], p[col::payment::kAccount],
                                      p[col::payment::kPatkey], p[col::payment::kPayer]);
    const long applied = cents(p[col::payment::kApplied]);
    appliedFromPayments[account] += applied;
    // What a manual payment applied need not match the items, so its whole account is left out of
    // the balance below, even if it has automatic payments too.
    if (p[col::payment::kManual] != "0") {
      hasManual[account] = true;
      continue;
    }
    // A credit item may leave a payment with less than nothing applied.
    EXPECT_LE(applied, cents(p[col::payment::kAmount])) << "payment " << p[col::payment::kPaykey];
    EXPECT_EQ(cents(statements[p[col::payment::kStmtkey]][col::payxclai::kPaid]), applied)
        << "statement item of payment " << p[col::payment::kPaykey];
  }
  int balanced = 0;
  // Walks the accounts that have payments; an account with claims alone is not compared here.
  for (const auto& [account, applied] : appliedFromPayments) {
    if (hasManual[account]) continue;
    EXPECT_EQ(paidToItems[account], applied) << "what the payments gave is what the items got";
    ++balanced;
  }
  // These bounds keep the test from passing on empty or one-sided data: enough accounts were
  // compared, some claims were settled and at least one was left open.
  EXPECT_GT(balanced, 10);
  EXPECT_GT(settled, 10) << "of " << accountClaims << " claims";
  EXPECT_LT(settled, accountClaims);
}

TEST_F(Practice, ASecondPassChangesNothing) {
  queueEveryAccount();
  ASSERT_TRUE(runApplier());
  // The snapshots hold every column of every row, so the comparison also notices rows added,
  // removed or moved in the index order.
  const Rows claims = rows("CLAIM");
  const Rows items = rows("SERVICE");
  const Rows payments = rows("PAYMENT");
  const Rows statements = rows("PAYXCLAI");

  // The claims are read afresh, so the second pass starts from what the first one wrote.
  queueEveryAccount();
  ASSERT_TRUE(runApplier());
  EXPECT_EQ(rows("CLAIM"), claims);
  EXPECT_EQ(rows("SERVICE"), items);
  EXPECT_EQ(rows("PAYMENT"), payments);
  EXPECT_EQ(rows("PAYXCLAI"), statements);
}

}  // namespace
}  // namespace accounts
