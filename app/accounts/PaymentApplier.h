#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/documents/AccountChanges.h"
#include "framework/core/Date.h"
#include "framework/core/Event.h"
#include "framework/core/Object.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"
#include "framework/data/Vue.h"

class CallBack;

// One payer account to recompute: the doctor's provider number, the patient
// key, the payer key and the account key. Two changes are equal when all
// four texts are.
struct AccountChange {
  String doctor;
  String patient;
  String payer;
  String account;

  bool sameAs(const AccountChange& other) const;
  // The four texts in one, for the queue's look-up.
  std::string text() const;
};

// Keeps the private and insured accounts in step with the cash receipts.
// A saved or deleted claim of program 3 or 4, or payment, queues its payer
// account; at idle time the account is recomputed from its claims and
// payments in index order: the service items are paid out of the payments
// (credit items first), every item gets its paid amount and date, every
// claim its paid and adjustment totals and its status, every payment its
// applied amount, and the statement items follow through the views' copying
// links. The work is cut into steps of one service item each, a few to an
// idle call; a claim whose items are done is written, and the next claim
// read, in steps of their own. A write that fails is logged in the
// database log and its account runs again later.
class PaymentApplier : public Object, public AccountChanges {
 public:
  PaymentApplier();
  PaymentApplier(const PaymentApplier&) = delete;
  PaymentApplier& operator=(const PaymentApplier&) = delete;
  ~PaymentApplier() override;

  // The claim-layout records before and after a change (on a delete: the
  // record, then a blank one). Claims of programs 0-2 are never queued.
  void queueClaimChange(Record& first, Record& second) override;
  // The same for payment-layout records.
  void queuePaymentChange(Record& first, Record& second) override;
  // Applies every queued change before returning (the frame's close).
  void drainPaymentQueue();
  // The idle callback: steps of one service item each, for about a
  // millisecond, so that typing stays smooth while the engine works.
  void applyNextPayment(Event& e);

  // Called each time the queue has run empty: the frame refreshes every
  // open document once.
  std::function<void()> refreshAllDocuments;

  int queuedChanges() const { return static_cast<int>(changes.size()); }
  int failedAccounts() const { return static_cast<int>(failedChanges.size()); }
  int isBusy() const { return isArmed ? 1 : 0; }

  // An idle call ends after this time, or after so many steps.
  static constexpr int kSliceMilliseconds = 1;
  static constexpr int kSliceSteps = 8;
  // A failed account runs again this long after the queue ran empty.
  static constexpr int kRetryMilliseconds = 5000;
  // Passes the drain gives an account whose writes keep failing.
  static constexpr int kDrainPasses = 3;

 private:
  void queueClaimRecord(Record& rec);
  void queuePaymentRecord(Record& rec);
  void enqueue(const String& doctor, const String& patient, const String& payer, const String& account);
  void openViews();
  void armPaymentIdle();
  void disarmPaymentIdle();
  void startNextChange();
  void endChange();
  void seekClaim();
  void loadItemState();
  void loadPaymentState();
  void loadClaimState();
  void applyStep();
  void applySlice();
  // The slice's block was lost: its accounts run again.
  void failSliceChanges();
  void finishItem();
  void finishPayment();
  void finishClaimStep();
  void writeClaim();
  void nextClaim();
  // Writes rec through the view with the record-action broadcast off; a
  // refused write is logged and marks the running account for a retry.
  void writeQuietly(Vue& view, Record& rec);
  void logFailedWrite(Vue& view, Record& rec);
  void retryFailed(Event& e);
  void requeueFailed();

  long itemApplied = 0;
  long itemFee = 0;
  long itemPaid = 0;
  long claimAdjust = 0;
  long claimAmount = 0;
  long claimPaid = 0;
  long payAmount = 0;
  long payApplied = 0;
  long payDate = 0;
  String currentDoctor;
  std::int16_t itemReconciled = 0;
  std::int16_t itemFresh = 0;
  std::int16_t viewsReady = 0;
  CallBack* idleCallBack = nullptr;
  // Work is queued: set with the idle callback, and also without an
  // application window to hold one, so that a drain still runs it.
  bool isArmed = false;
  std::deque<AccountChange> changes;
  // The texts of the queued changes: a re-application queues every account
  // of the practice, and each must be found among the queued at once.
  std::unordered_set<std::string> queuedTexts;
  Record claim;
  Record payment;
  Record item;
  // A claim whose last item is done: its write, then the next claim's
  // reading, each in a step.
  enum class ClaimStage { kNone, kWrite, kNext };
  ClaimStage claimStage = ClaimStage::kNone;
  std::deque<Record> pendingItems;
  Vue claimView;
  Vue paymentView;
  Vue serviceView;

  // The change being worked and whether one of its writes failed.
  AccountChange runningChange;
  bool isChangeRunning = false;
  bool isChangeFailed = false;
  std::deque<AccountChange> failedChanges;
  // The changes the current slice worked on.
  std::vector<AccountChange> sliceChanges;
  Timer retryTimer;
};
