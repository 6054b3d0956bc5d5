/*
 * Checks how payments are spread over the items of an account's claims, and how the results reach
 * the service, claim, payment and statement tables. A test adds rows, queues an account with the
 * applier, runs it and compares the stored cells. An account is recomputed from its rows on each
 * run, which is why deletions and repeated runs give the same result as a first run. Later tests
 * cover the queue itself, writes that fail and are tried again, and draining the queue at the end.
 */
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/accounts/PaymentLayout.h"
#include "framework/core/Qel.h"
#include "framework/data/WriteBlock.h"
#include "tests/app_accounts/AccountFixture.h"
#include "tests/app_accounts/LockHolder.h"

namespace accounts {
namespace {

// A claim of 110.00 with items of 60.00 and 50.00 and a payment of 100.00:
// the first item is paid in full, the second gets the rest, and the claim
// stays open.
class SpreadPayment : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    addClaim("C1", "110.00");
    addItem("I1", "C1", "60.00");
    addItem("I2", "C1", "50.00");
    addPayment("P1", "20240305", "100.00");
  }
};

TEST_F(SpreadPayment, FillsTheItemsInOrderAndKeepsTheClaimOpen) {
  queuePrivateAccount();
  ASSERT_TRUE(runApplier());

  EXPECT_EQ(cell("SERVICE", "I1", "FEEPAID"), "60.00");
  EXPECT_EQ(cell("SERVICE", "I1", "RADATE"), "20240305");
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "40.00");
  EXPECT_EQ(cell("SERVICE", "I2", "RADATE"), "20240305") << "dated with the payment";
  // rawCell keeps the padding: 100.00 has six characters, so four blanks fill the width of ten.
  EXPECT_EQ(rawCell("PAYMENT", "P1", "APPLIED"), "    100.00") << "amounts are written as %10.2f";
  EXPECT_EQ(cell("CLAIM", "C1", "PAID"), "100.00");
  EXPECT_EQ(cell("CLAIM", "C1", "ADJUST"), "0.00");
  // 10.00 of the 110.00 is still open, so the status stays C; it turns to A once paid and adjusted
  // amounts cover the claim.
  EXPECT_EQ(cell("CLAIM", "C1", "STATUS"), "C");
  // The statement items follow the claim and the payment.
  EXPECT_EQ(cell("PAYXCLAI", "SC1", "AMOUNT"), "110.00");
  EXPECT_EQ(cell("PAYXCLAI", "SC1", "PAID"), "100.00");
  EXPECT_EQ(cell("PAYXCLAI", "SC1", "ADJUST"), "0.00");
  EXPECT_EQ(cell("PAYXCLAI", "SP1", "AMOUNT"), "100.00");
  EXPECT_EQ(cell("PAYXCLAI", "SP1", "PAID"), "100.00");
  EXPECT_EQ(refreshes, 1) << "every document is refreshed once the queue is empty";
}

TEST_F(SpreadPayment, AFurtherPaymentSettlesTheClaimAndItsDeleteReopensIt) {
  queuePrivateAccount();
  ASSERT_TRUE(runApplier());
  // 10.00 is exactly what the claim still lacks, so I2 goes from 40.00 to 50.00 and nothing is
  // left over.
  addPayment("P2", "20240310", "10.00");
  queuePrivateAccount();
  ASSERT_TRUE(runApplier());

  EXPECT_EQ(cell("CLAIM", "C1", "STATUS"), "A");
  EXPECT_EQ(cell("CLAIM", "C1", "PAID"), "110.00");
  EXPECT_EQ(cell("PAYXCLAI", "SC1", "PAID"), "110.00");
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "50.00");
  EXPECT_EQ(cell("SERVICE", "I2", "RADATE"), "20240310") << "the date of the payment that completed it";
  EXPECT_EQ(cell("PAYMENT", "P1", "APPLIED"), "100.00");
  EXPECT_EQ(cell("PAYMENT", "P2", "APPLIED"), "10.00");

  Record deleted = paymentRecord(kPrivatePayer, kPatient);
  Record none;
  // The row has to be gone before the run, since the applier works from the payments it finds in
  // the table. The record read above still tells it which account to recompute; the blank one
  // stands for the missing new state.
  removeRow("PAYMENT", "P2");
  applier->queuePaymentChange(deleted, none);
  ASSERT_TRUE(runApplier());

  EXPECT_EQ(cell("CLAIM", "C1", "STATUS"), "C");
  EXPECT_EQ(cell("CLAIM", "C1", "PAID"), "100.00");
  EXPECT_EQ(cell("PAYXCLAI", "SC1", "PAID"), "100.00");
  // With P2 gone, I2 falls back to the 40.00 and the date that P1 alone gives it.
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "40.00");
  EXPECT_EQ(cell("SERVICE", "I2", "RADATE"), "20240305");
}

TEST_F(SpreadPayment, APaymentBeyondTheAccountKeepsItsRestUnapplied) {
  addPayment("P2", "20240310", "30.00");
  queuePrivateAccount();
  ASSERT_TRUE(runApplier());

  EXPECT_EQ(cell("CLAIM", "C1", "STATUS"), "A");
  EXPECT_EQ(cell("PAYMENT", "P1", "APPLIED"), "100.00");
  // The claim takes 110.00 in all: 100.00 from P1 and 10.00 from P2. The other 20.00 of P2 stays
  // unapplied, and its statement item shows the same 10.00.
  EXPECT_EQ(cell("PAYMENT", "P2", "APPLIED"), "10.00");
  EXPECT_EQ(cell("PAYXCLAI", "SP2", "PAID"), "10.00");
}

TEST_F(SpreadPayment, ClaimsOfAnotherDoctorAndIncompleteClaimsAreLeftAlone) {
  // C2 differs by its doctor and C3 by its status I. Their items are checked for both amount and
  // date, since either would show that the applier had touched them.
  addClaim("C2", "30.00", {{"DOCTOR", kOtherDoctor}, {"CLAIMDATE", "20240302"}});
  addItem("I3", "C2", "30.00");
  addClaim("C3", "20.00", {{"STATUS", "I"}, {"CLAIMDATE", "20240228"}});
  addItem("I4", "C3", "20.00");
  queuePrivateAccount();
  ASSERT_TRUE(runApplier());

  for (const char* key : {"I3", "I4"}) {
    EXPECT_EQ(cell("SERVICE", key, "FEEPAID"), "0.00") << key;
    EXPECT_EQ(cell("SERVICE", key, "RADATE"), "") << key;
  }
  EXPECT_EQ(cell("CLAIM", "C2", "PAID"), "0.00");
  EXPECT_EQ(cell("CLAIM", "C3", "STATUS"), "I");
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "40.00") << "the doctor's own claim got the payment";
}

TEST_F(AccountTest, CreditItemsAreAppliedFirstAndRaiseThePaymentsRoom) {
  addClaim("C1", "100.00");
  addItem("I1", "C1", "60.00");
  addItem("I2", "C1", "50.00");
  // The credit brings the claim to 60.00 + 50.00 - 10.00 = 100.00.
  addItem("I3", "C1", "-10.00");
  addPayment("P1", "20240305", "100.00");
  queuePrivateAccount();
  ASSERT_TRUE(runApplier());

  EXPECT_EQ(cell("SERVICE", "I3", "FEEPAID"), "-10.00");
  EXPECT_EQ(cell("SERVICE", "I1", "FEEPAID"), "60.00");
  // Taking the credit first raises what P1 can give from 100.00 to 110.00, enough for both items.
  // Taken last, it would leave I2 at 40.00. The applied amount is the net 100.00.
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "50.00") << "the credit came before the last item";
  EXPECT_EQ(cell("PAYMENT", "P1", "APPLIED"), "100.00");
  EXPECT_EQ(cell("CLAIM", "C1", "PAID"), "100.00");
  EXPECT_EQ(cell("CLAIM", "C1", "STATUS"), "A");
}

TEST_F(AccountTest, ReconciledItemsKeepTheirPaidAmountAndTheirRestIsAdjustment) {
  addClaim("C1", "130.00");
  addItem("I1", "C1", "60.00");
  // The flag R marks an item as reconciled: its paid amount is an input that the run must keep,
  // not a result. Of its 50.00, the 20.00 not paid becomes the claim's adjustment.
  addItem("I2", "C1", "50.00", {{"RFLAG", "R"}, {"FEEPAID", "30.00"}, {"RADATE", "20240201"}});
  addItem("I3", "C1", "20.00", {{"RFLAG", "R"}, {"FEEPAID", "20.00"}});
  addPayment("P1", "20240305", "100.00");
  queuePrivateAccount();
  ASSERT_TRUE(runApplier());

  EXPECT_EQ(cell("SERVICE", "I1", "FEEPAID"), "60.00");
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "30.00");
  EXPECT_EQ(cell("SERVICE", "I2", "RADATE"), "20240201") << "a reconciled item keeps its date";
  EXPECT_EQ(cell("SERVICE", "I3", "FEEPAID"), "20.00");
  EXPECT_EQ(cell("SERVICE", "I3", "RADATE"), "20240315") << "today when it had none";
  EXPECT_EQ(cell("CLAIM", "C1", "ADJUST"), "20.00");
  // Paid is 60.00 + 30.00 + 20.00 = 110.00; with the adjustment of 20.00 it covers the claim's
  // 130.00, so the claim is settled.
  EXPECT_EQ(cell("CLAIM", "C1", "PAID"), "110.00");
  EXPECT_EQ(cell("CLAIM", "C1", "STATUS"), "A");
  EXPECT_EQ(cell("PAYXCLAI", "SC1", "ADJUST"), "20.00");
  EXPECT_EQ(cell("PAYMENT", "P1", "APPLIED"), "100.00") << "used against the kept amounts, up to them";
}

TEST_F(AccountTest, AManualPaymentGivesNothingToItemsAndKeepsItsTypedAmount) {
  addClaim("C1", "110.00");
  // I1 starts with a paid amount and date as if from an earlier run. No payment supports them now,
  // so both must be cleared.
  addItem("I1", "C1", "60.00", {{"FEEPAID", "60.00"}, {"RADATE", "20240201"}});
  addItem("I2", "C1", "50.00");
  // Marked manual, the payment is left out of the spreading although 100.00 would cover most of
  // the claim, and its 25.00 must come through unchanged.
  addPayment("P1", "20240305", "100.00", {{"MANUAL", "T"}, {"APPLIED", "25.00"}});
  queuePrivateAccount();
  ASSERT_TRUE(runApplier());

  EXPECT_EQ(cell("SERVICE", "I1", "FEEPAID"), "0.00") << "an item's paid amount is rebuilt on every run";
  EXPECT_EQ(cell("SERVICE", "I1", "RADATE"), "");
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "0.00");
  EXPECT_EQ(cell("PAYMENT", "P1", "APPLIED"), "25.00");
  EXPECT_EQ(cell("CLAIM", "C1", "PAID"), "0.00");
}

TEST_F(AccountTest, AnInsuredAccountIsThePatientWithTheInsurer) {
  addInsuredClaim("C1", "50.00");
  addItem("I1", "C1", "50.00");
  addClaim("C2", "40.00");
  addItem("I2", "C2", "40.00");
  // An insured payment has no account of its own; the patient together with the insurer identifies
  // it.
  addPayment("P1", "20240305", "80.00", {{"PAYER", kInsurer}, {"ACCOUNT", ""}});
  Record saved = claimRecord(kInsurer, "", 4);
  // The old and new records are alike, as for a claim saved without a change, and that is still
  // enough to queue the account.
  Record loaded = saved;
  applier->queueClaimChange(loaded, saved);
  ASSERT_TRUE(runApplier());

  EXPECT_EQ(cell("SERVICE", "I1", "FEEPAID"), "50.00");
  EXPECT_EQ(cell("CLAIM", "C1", "STATUS"), "A");
  // 30.00 of the 80.00 is left over, but it must not pass to C2, which belongs to the same
  // patient's private account.
  EXPECT_EQ(cell("PAYMENT", "P1", "APPLIED"), "50.00");
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "0.00") << "the private account is another account";
}

TEST_F(AccountTest, QueueingTakesPrivateAndInsuredClaimsAndEachAccountOnce) {
  struct Case {
    const char* what;
    long program;
    const char* payerKey;
    const char* account;
    int queued;
  };
  const Case cases[] = {
      {"Ministry claim", 0, "0000000000", "", 0},
      {"WCB claim", 1, "1111111111", "", 0},
      {"reciprocal claim", 2, "0000000000", "", 0},
      {"private claim", 3, kPrivatePayer, kPatient, 1},
      {"insured claim", 4, kInsurer, "", 1},
  };
  for (const Case& c : cases) {
    // A new applier for each case makes the count start at zero.
    PaymentApplier fresh;
    Record rec = claimRecord(c.payerKey, c.account, c.program);
    Record again = rec;
    fresh.queueClaimChange(rec, again);
    EXPECT_EQ(fresh.queuedChanges(), c.queued) << c.what << ": a claim saved unchanged queues its account once";
  }

  Record none;
  Record blank;
  applier->queueClaimChange(none, blank);
  EXPECT_EQ(applier->queuedChanges(), 0) << "blank records queue nothing";
  Record loaded = claimRecord(kPrivatePayer, kPatient, 3);
  Record moved = claimRecord(kInsurer, "", 4);
  applier->queueClaimChange(loaded, moved);
  // A claim that moves touches two accounts: the one it left has to give up its share and the one
  // it joined has to take it in.
  EXPECT_EQ(applier->queuedChanges(), 2) << "the old and the new account";
  Record other = claimRecord(kPrivatePayer, kPatient, 3, kOtherProvider);
  applier->queueClaimChange(loaded, other);
  // The private account of the first doctor is already queued, so only the part with the other
  // provider is new: 2 + 1 = 3.
  EXPECT_EQ(applier->queuedChanges(), 3) << "another doctor's part of the account";
  Record payment = paymentRecord(kPrivatePayer, kPatient);
  applier->queuePaymentChange(payment, none);
  // Claims and payments share one queue, so a payment change for an account queued by a claim adds
  // nothing.
  EXPECT_EQ(applier->queuedChanges(), 3) << "a payment of a queued account";
}

TEST_F(SpreadPayment, AnAccountQueuedTwiceIsRecomputedOnce) {
  queuePrivateAccount();
  queuePrivateAccount();
  EXPECT_EQ(applier->queuedChanges(), 1);
  ASSERT_TRUE(runApplier());
  EXPECT_EQ(applier->queuedChanges(), 0);
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "40.00");
  // The queue runs empty once, so the documents are refreshed once.
  EXPECT_EQ(refreshes, 1);
}

// Returns an empty text when the log cannot be opened, so the search for the error line then fails
// with a plain message.
std::string logText(const std::string& folder) {
  std::ifstream in(folder + "\\LOG\\LOG.TXT", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(SpreadPayment, AFailedWriteIsLoggedAndItsAccountRunsAgain) {
  // The lock is held by another process, so the applier meets it as it would another
  // workstation's. The destructor lets go if the test ends early.
  LockHolder other(data->folder, path("SERVICE"), "I2");
  ASSERT_TRUE(other.isHolding());
  queuePrivateAccount();
  // One failed write does not stop the run, so the remaining rows are still written and the
  // failure is noted for later.
  ASSERT_TRUE(runApplier());

  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "0.00") << "the locked item was not written";
  EXPECT_EQ(cell("SERVICE", "I1", "FEEPAID"), "60.00") << "the others were";
  // The claim gets 60.00 + 40.00 although the 40.00 could not be written to I2, so the tables
  // disagree until the account runs again.
  EXPECT_EQ(cell("CLAIM", "C1", "PAID"), "100.00");
  const std::string log = logText(data->folder);
  const auto line = log.find("ERR: ");
  ASSERT_NE(line, std::string::npos) << log;
  // Cuts out the first error line. If it has no line end, the length becomes very large and substr
  // stops at the end of the text.
  const std::string first = log.substr(line, log.find('\n', line) - line);
  EXPECT_NE(first.find("Write  SERVICE"), std::string::npos) << first;
  EXPECT_NE(first.find("I2, C1"), std::string::npos) << first;
  EXPECT_NE(first.find("40.00"), std::string::npos) << "the amount it should have: " << first;
  EXPECT_EQ(applier->failedAccounts(), 1);

  // The lock has to go before the clock moves on, or the second attempt would fail like the first.
  ASSERT_TRUE(other.release());
  // The harness clock is moved by the full retry delay, so the test need not wait for it.
  harness->advanceClock(PaymentApplier::kRetryMilliseconds);
  EXPECT_TRUE(applier->isBusy()) << "the account is queued again";
  ASSERT_TRUE(runApplier());
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "40.00");
  EXPECT_EQ(applier->failedAccounts(), 0);
}

// The server kept none of the slices' blocks (a commit refused, a
// connection lost): the account counts as failed and runs again once the
// server keeps its writes.
TEST_F(SpreadPayment, AnAccountWhoseBlockTheServerDidNotKeepRunsAgain) {
  // Makes the end of each write block answer 0, which the applier takes as not kept. The hook is
  // shared by the whole program, so the earlier one is kept for putting back.
  const WriteBlock::EndAnswer previous = WriteBlock::setEndAnswer([] { return 0; });
  queuePrivateAccount();
  const bool isRun = runApplier();
  // The hook is restored before the result is checked, because a failed ASSERT leaves the test at
  // once and later tests would inherit the 0.
  WriteBlock::setEndAnswer(previous);
  ASSERT_TRUE(isRun);
  EXPECT_EQ(applier->failedAccounts(), 1) << "nothing of the account counts as applied";
  harness->advanceClock(PaymentApplier::kRetryMilliseconds);
  EXPECT_TRUE(applier->isBusy()) << "the account is queued again";
  ASSERT_TRUE(runApplier());
  EXPECT_EQ(applier->failedAccounts(), 0);
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "40.00");
  EXPECT_EQ(cell("CLAIM", "C1", "PAID"), "100.00");
}

TEST_F(SpreadPayment, TheDrainOnCloseAppliesEveryQueuedChange) {
  // A second patient gives a second account, so the drain has two entries to work through.
  addClaim("C2", "25.00", {{"PATKEY", "2000000011"}, {"ACCOUNT", "2000000011"}});
  addRow("PATIENT", {{"PATKEY", "2000000011"}, {"SURNAME", "GREEN"}, {"HCPROV", "ON"}});
  addItem("I3", "C2", "25.00", {{"PATKEY", "2000000011"}});
  addPayment("P2", "20240306", "25.00", {{"PATKEY", "2000000011"}, {"ACCOUNT", "2000000011"}});
  queuePrivateAccount();
  Record second = paymentRecord(kPrivatePayer, "2000000011");
  // paymentRecord is given only the payer and the account, so the patient is set here to match the
  // second account.
  second.setString(String("2000000011"), paymentrec::kPaymentPatient);
  Record none;
  applier->queuePaymentChange(second, none);

  Qel::onReapplyPayments = 1;
  // No runApplier comes before this, so the whole queue has to be worked through inside the call.
  applier->drainPaymentQueue();
  EXPECT_FALSE(applier->isBusy());
  EXPECT_EQ(Qel::onReapplyPayments, 0) << "a re-application ends with the queue";
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "40.00");
  EXPECT_EQ(cell("CLAIM", "C2", "STATUS"), "A");
  // Both accounts are finished before the single refresh.
  EXPECT_EQ(refreshes, 1);
}

TEST_F(SpreadPayment, TheApplierDrainsItsQueueWhenItGoes) {
  queuePrivateAccount();
  // The destructor is the only thing that can apply the queued account here. The harness is still
  // alive, so the tables can be read afterwards.
  applier.reset();
  EXPECT_EQ(cell("SERVICE", "I2", "FEEPAID"), "40.00");
  EXPECT_EQ(cell("PAYMENT", "P1", "APPLIED"), "100.00");
}

}  // namespace
}  // namespace accounts
