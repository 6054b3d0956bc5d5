/*
 * Recomputes what has been paid on an account by walking two cursors side by side: the service
 * items of its claims, and its payments. The public calls turn records into a queue of accounts
 * without duplicates; applyNextPayment works it off in slices, as the idle callback or in the loop
 * of drainPaymentQueue. startNextChange places both cursors, applyStep moves money between the
 * current item and payment, and the finish methods write changed rows and advance. The position
 * lives in claim, item, payment and claimStage, so a run can stop after a step and go on in a
 * later call. Failed accounts gather in failedChanges and return to the queue through
 * requeueFailed.
 */
#include "app/accounts/PaymentApplier.h"

#include <algorithm>

#include "app/accounts/PaymentLayout.h"
#include "app/claims/ClaimLayout.h"
#include "framework/core/CallBack.h"
#include "framework/core/Clock.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/DataBase.h"
#include "framework/data/DataPtr.h"
#include "framework/data/Link.h"
#include "framework/data/LogDataBase.h"
#include "framework/data/LogEntry.h"
#include "framework/data/WriteBlock.h"
#include "schema/Columns.h"

namespace {

constexpr long kChar = Link::linkCharacter;

// The result can be null, when there is no application window; openTables and armPaymentIdle test
// for it.
Window* applic() { return *Qel::pApplic(); }

// A link given in the order of the view tables: record field, table,
// column, flags, extra.
void addLink(List& links, int field, int table, int column, long flags, int extra) {
  // The Link constructor takes the flags second and the column before the table, unlike the
  // parameters here, so the order of these arguments matters.
  links.insert(new Link(field, flags, column, table, extra));
}

// The position of an id in tableIds is the table number that the links of the view use. For
// claimView, 0 is the claim, 1 the patient, 2 payxclai and 3 the doctor, so reordering the list
// would redirect the links.
void openTables(Vue& view, std::initializer_list<int> tableIds) {
  List paths(1);
  for (const int id : tableIds) {
    Window* frame = applic();
    paths.insert(new String(frame ? frame->tablePath(id, 0) : String()));
  }
  view.setDataBases(paths);
}

// Records hold amounts as text, while the engine reckons in whole numbers; amountText turns a
// result back into text before it is stored.
long amount(Record& rec, int field) { return rec.getString(field).valueLong(); }

String amountText(long cents) { return String().decimal(cents); }

String statusText(char letter) {
  const char text[2] = {letter, '\0'};
  return String(text);
}

// An empty date comes in two forms, zero and Date::kBlank, and both have to be tested.
bool isEmptyDate(long day) { return day == 0 || day == Date::kBlank; }

}  // namespace

bool AccountChange::sameAs(const AccountChange& other) const {
  return doctor == other.doctor && patient == other.patient && payer == other.payer && account == other.account;
}

// The line break after each part keeps different accounts apart: "ab" and "c" would otherwise give
// the same text as "a" and "bc".
std::string AccountChange::text() const {
  std::string joined;
  for (const String* part : {&doctor, &patient, &payer, &account}) {
    joined += part->pText();
    joined += '\n';
  }
  return joined;
}

PaymentApplier::PaymentApplier() {
  // Prepares the timer without starting it; startNextChange and failSliceChanges start it when
  // failed accounts are waiting.
  retryTimer.callBack = CallBack(&PaymentApplier::retryFailed, this, evDefault);
}

PaymentApplier::~PaymentApplier() {
  // The frame that owns the applier is going: its documents are not
  // refreshed any more.
  refreshAllDocuments = nullptr;
  // The drain comes before the disarming because it loops while isArmed is set. The timer is
  // killed last, since the drain itself can start it when accounts still fail.
  drainPaymentQueue();
  disarmPaymentIdle();
  retryTimer.kill();
}

// Both states are queued because an edit can move a claim to another payer or account: the old
// account must lose it and the new one gain it. When both name the same account, enqueue drops the
// second.
void PaymentApplier::queueClaimChange(Record& first, Record& second) {
  queueClaimRecord(first);
  queueClaimRecord(second);
}

void PaymentApplier::queuePaymentChange(Record& first, Record& second) {
  queuePaymentRecord(first);
  queuePaymentRecord(second);
}

void PaymentApplier::queueClaimRecord(Record& rec) {
  if (rec.isBlank()) return;
  const long program = rec.getLong(claimrec::kPayProgram);
  if (program != payprogram::kPrivate && program != payprogram::kInsured) return;
  enqueue(rec.getString(claimrec::kDoctorProvider), rec.getString(claimrec::kClaimPatient), rec.getString(claimrec::kPayer),
          rec.getString(claimrec::kAccount));
}

// Payments are queued whatever their program, unlike claims; a blank record, as on a delete, is
// skipped.
void PaymentApplier::queuePaymentRecord(Record& rec) {
  if (rec.isBlank()) return;
  enqueue(rec.getString(paymentrec::kProvider), rec.getString(paymentrec::kPaymentPatient),
          rec.getString(paymentrec::kPayer), rec.getString(paymentrec::kAccount));
}

void PaymentApplier::enqueue(const String& doctor, const String& patient, const String& payerKey,
                             const String& account) {
  const AccountChange change{doctor, patient, payerKey, account};
  // A waiting account is not queued twice. startNextChange erases the text when the run begins, so
  // a change arriving during the run queues the account again and is not lost.
  if (!queuedTexts.insert(change.text()).second) return;
  // The new run recomputes the account, so an earlier failure of it needs
  // no run of its own.
  std::erase_if(failedChanges, [&](const AccountChange& failed) { return failed.sameAs(change); });
  changes.push_back(change);
  openViews();
  armPaymentIdle();
}

void PaymentApplier::openViews() {
  // The views are built once, at the first queued change, and reused for later accounts.
  if (viewsReady) return;
  viewsReady = 1;
  {
    List links(1);
    addLink(links, claimrec::kPatientKey, 1, col::patient::kPatkey, 0x88, 0);
    addLink(links, claimrec::kHealthNo, 1, col::patient::kHealthno, 0x80000208, 0);
    addLink(links, claimrec::kClaimKey, 0, col::claim::kClaimkey, 0x88, 0);
    addLink(links, claimrec::kClaimPatient, 0, col::claim::kPatkey, 0x608, claimrec::kPatientKey);
    addLink(links, claimrec::kClaimPatient, 0, col::claim::kPatkey, 0x400b08, 0);
    addLink(links, claimrec::kClaimPatient, 0, col::claim::kPatkey, 0x10000308, 0);
    addLink(links, claimrec::kPayer, 0, col::claim::kPayer, 0x10000008, 1);
    addLink(links, claimrec::kAccount, 0, col::claim::kAccount, 0x8000008, 0);
    addLink(links, claimrec::kStatementKey, 0, col::claim::kStmtkey, 0x408, claimrec::kStmtKey);
    addLink(links, claimrec::kStatementKey, 0, col::claim::kStmtkey, 0x200908, 0);
    addLink(links, claimrec::kStatementKey, 2, col::payxclai::kRefno, 0x40000108, 0);
    addLink(links, claimrec::kDoctor, 0, col::claim::kDoctor, 0x100008, 0);
    addLink(links, claimrec::kStatus, 0, col::claim::kStatus, kChar, 0);
    // The record field kOpen is tied to the claim table's paid column, so it holds the paid
    // amount; writeClaim stores claimPaid in it.
    addLink(links, claimrec::kOpen, 0, col::claim::kPaid, kChar, 0);
    addLink(links, claimrec::kAmount, 0, col::claim::kAmount, kChar, 0);
    addLink(links, claimrec::kAdjust, 0, col::claim::kAdjust, kChar, 0);
    addLink(links, claimrec::kStmtKey, 2, col::payxclai::kStmtkey, 0x88, 0);
    addLink(links, claimrec::kStmtAmount, 2, col::payxclai::kAmount, 0x408, claimrec::kAmount);
    addLink(links, claimrec::kStmtOpen, 2, col::payxclai::kPaid, 0x408, claimrec::kOpen);
    addLink(links, claimrec::kStmtAdjust, 2, col::payxclai::kAdjust, 0x408, claimrec::kAdjust);
    addLink(links, claimrec::kDoctorProvider, 3, col::doctor::kProvider, 0x208, 0);
    claimView.setLinks(links);
    openTables(claimView, {tbl::kClaim, tbl::kPatient, tbl::kPayxclai, tbl::kDoctor});
    claimView.body()->uniqueIndexes = {tag::patient::kHealthno, tag::payxclai::kStmtkey};
  }
  {
    List links(1);
    addLink(links, paymentrec::kPatientKey, 1, col::patient::kPatkey, 0x88, 0);
    addLink(links, paymentrec::kHealthNo, 1, col::patient::kHealthno, 0x80000208, 0);
    addLink(links, paymentrec::kPaymentKey, 0, col::payment::kPaykey, 0x88, 0);
    addLink(links, paymentrec::kPaymentPatient, 0, col::payment::kPatkey, 0x608, paymentrec::kPatientKey);
    addLink(links, paymentrec::kPaymentPatient, 0, col::payment::kPatkey, 0x400b08, 0);
    addLink(links, paymentrec::kPaymentPatient, 0, col::payment::kPatkey, 0x10000308, 1);
    addLink(links, paymentrec::kPayer, 0, col::payment::kPayer, 0x10000008, 2);
    addLink(links, paymentrec::kAccount, 0, col::payment::kAccount, 0x8000008, 1);
    addLink(links, paymentrec::kStatementKey, 0, col::payment::kStmtkey, 0x408, paymentrec::kStmtKey);
    addLink(links, paymentrec::kStatementKey, 0, col::payment::kStmtkey, 0x200908, 0);
    addLink(links, paymentrec::kStatementKey, 2, col::payxclai::kSourcekey, 0x40000108, 0);
    addLink(links, paymentrec::kProvider, 0, col::payment::kProvider, 0x10000008, 0);
    addLink(links, paymentrec::kProvider, 0, col::payment::kProvider, 0x8000108, 0);
    addLink(links, paymentrec::kAmount, 0, col::payment::kAmount, kChar, 0);
    addLink(links, paymentrec::kApplied, 0, col::payment::kApplied, kChar, 0);
    addLink(links, paymentrec::kManual, 0, col::payment::kManual, Link::linkLogical, 0);
    addLink(links, paymentrec::kPayDate, 0, col::payment::kPaydate, Link::linkDate, 0);
    addLink(links, paymentrec::kStmtKey, 2, col::payxclai::kStmtkey, 0x88, 0);
    addLink(links, paymentrec::kStmtAmount, 2, col::payxclai::kAmount, 0x408, paymentrec::kAmount);
    addLink(links, paymentrec::kStmtApplied, 2, col::payxclai::kPaid, 0x408, paymentrec::kApplied);
    paymentView.setLinks(links);
    openTables(paymentView, {tbl::kPayment, tbl::kPatient, tbl::kPayxclai});
    paymentView.body()->uniqueIndexes = {tag::patient::kHealthno, tag::payxclai::kStmtkey};
  }
  {
    List links(1);
    addLink(links, itemrec::kItemKey, 0, col::service::kItemkey, 0x88, 0);
    addLink(links, itemrec::kClaimKey, 0, col::service::kClaimkey, 0x10000008, 0);
    addLink(links, itemrec::kRMark, 0, col::service::kRflag, kChar, 0);
    addLink(links, itemrec::kFeeSubmitted, 0, col::service::kFeesub, kChar, 0);
    addLink(links, itemrec::kFeePaid, 0, col::service::kFeepaid, kChar, 0);
    addLink(links, itemrec::kRaDate, 0, col::service::kRadate, Link::linkDate, 0);
    serviceView.setLinks(links);
    openTables(serviceView, {tbl::kService});
    // The service view keeps this one index, so seekClaim has only to set the claim key. The claim
    // and payment views get their index anew for each account in startNextChange.
    serviceView.body()->indexNumber = tag::service::kClaimkey;
    serviceView.body()->nodeFragment = 0;
  }
}

void PaymentApplier::armPaymentIdle() {
  // Set even when no window can hold the callback, because drainPaymentQueue loops on this flag.
  isArmed = true;
  if (!idleCallBack) {
    if (Window* frame = applic()) idleCallBack = frame->insertCallBack(CallBack(&PaymentApplier::applyNextPayment, this, evIdle));
  }
  Qel::onIdle = 1;
}

void PaymentApplier::disarmPaymentIdle() {
  isArmed = false;
  if (idleCallBack) {
    // The callback was inserted into the frame, so it is emptied here and not deleted. Forgetting
    // the pointer lets the next armPaymentIdle insert a new one.
    idleCallBack->pObject = nullptr;
    idleCallBack->memberFunction = nullptr;
    idleCallBack = nullptr;
  }
  Qel::onReapplyPayments = 0;
}

void PaymentApplier::drainPaymentQueue() {
  Qel::setHourGlass(1);
  Event none;
  for (int pass = 1;; ++pass) {
    while (isArmed) applyNextPayment(none);
    // With kDrainPasses at 3, the queue is run up to three times, with two requeues between.
    // Without the limit, an account whose writes keep failing would hold the caller here for good.
    if (failedChanges.empty() || pass >= kDrainPasses) break;
    requeueFailed();
  }
  Qel::setHourGlass(0);
}

// A slice's writes are one block: when the server did not keep it, every
// account the slice worked on is run again, as after a failed write.
void PaymentApplier::applyNextPayment(Event&) {
  if (Qel::onReapplyPayments) MessageBeep(0);
  sliceChanges.clear();
  // An account begun in an earlier slice may have writes in this block too, so it is listed first;
  // startNextChange adds those begun during the slice.
  if (isChangeRunning) sliceChanges.push_back(runningChange);
  WriteBlock block;
  block.begin();
  applySlice();
  if (!block.end()) failSliceChanges();
}

void PaymentApplier::failSliceChanges() {
  for (const AccountChange& change : sliceChanges) {
    // The account still running is only flagged, and endChange lists it once its run is over.
    // Listing it here as well as there is thus avoided; accounts already ended go straight to
    // failedChanges.
    if (isChangeRunning && change.sameAs(runningChange)) {
      isChangeFailed = true;
      continue;
    }
    if (std::none_of(failedChanges.begin(), failedChanges.end(),
                     [&](const AccountChange& failed) { return failed.sameAs(change); })) {
      failedChanges.push_back(change);
    }
  }
  // If this slice emptied the queue, startNextChange looked at failedChanges before the block was
  // known to be lost, and may not have started the timer.
  if (!isArmed && !failedChanges.empty()) retryTimer.start(kRetryMilliseconds);
}

void PaymentApplier::applySlice() {
  const DWORD started = Clock::tickCount();
  for (int step = 0; step < kSliceSteps && isArmed; ++step) {
    if (claimStage != ClaimStage::kNone) {
      finishClaimStep();
    } else if (claim.isBlank() && payment.isBlank()) {
      startNextChange();
    } else {
      applyStep();
    }
    // The time is checked after a step, so an armed slice does at least one step however slow it
    // is. The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFF to 0
    // gives 1.
    if (Clock::tickCount() - started >= static_cast<DWORD>(kSliceMilliseconds)) break;
  }
}

// Closes the account whose run is over and lists it once if a write failed. The flags are reset
// first, so a second call with no account running does nothing.
void PaymentApplier::endChange() {
  if (!isChangeRunning) return;
  isChangeRunning = false;
  if (!isChangeFailed) return;
  isChangeFailed = false;
  for (const AccountChange& failed : failedChanges) {
    if (failed.sameAs(runningChange)) return;
  }
  failedChanges.push_back(runningChange);
}

void PaymentApplier::startNextChange() {
  // This must come first, because runningChange is overwritten below and endChange still needs the
  // old one.
  endChange();
  if (changes.empty()) {
    // Clearing isArmed also ends the loops in applySlice and drainPaymentQueue. The documents are
    // refreshed even when failed accounts are left for the timer.
    disarmPaymentIdle();
    if (!failedChanges.empty()) retryTimer.start(kRetryMilliseconds);
    if (refreshAllDocuments) refreshAllDocuments();
    return;
  }
  runningChange = changes.front();
  changes.pop_front();
  sliceChanges.push_back(runningChange);
  queuedTexts.erase(runningChange.text());
  isChangeRunning = true;
  isChangeFailed = false;
  currentDoctor = runningChange.doctor;

  Record claimNode;
  Record paymentNode;
  VueRep* claims = claimView.body();
  VueRep* payments = paymentView.body();
  // The payment node carries the provider, but the claim node has no doctor; seekClaim passes over
  // the claims of other doctors by comparing with currentDoctor.
  paymentNode.setString(currentDoctor, paymentrec::kProvider);
  // An account key, when present, selects the rows by itself; without one, patient and payer
  // together do. Claims and payments must use the same choice, or money would be matched across
  // different sets.
  if (runningChange.account.length()) {
    claimNode.setString(runningChange.account, claimrec::kAccount);
    claims->indexNumber = tag::claim::kAccount;
    claims->nodeFragment = 1;
    paymentNode.setString(runningChange.account, paymentrec::kAccount);
    payments->indexNumber = tag::payment::kAccount;
    payments->nodeFragment = 1;
  } else {
    claimNode.setString(runningChange.patient, claimrec::kClaimPatient);
    claimNode.setString(runningChange.payer, claimrec::kPayer);
    claims->indexNumber = tag::claim::kPatpayer;
    claims->nodeFragment = 0;
    paymentNode.setString(runningChange.patient, paymentrec::kPaymentPatient);
    paymentNode.setString(runningChange.payer, paymentrec::kPayer);
    payments->indexNumber = tag::payment::kPatpayer;
    payments->nodeFragment = 0;
  }
  claimView.setNodeRecord(claimNode);
  claim = claimView.goBeg();
  seekClaim();
  loadClaimState();
  paymentView.setNodeRecord(paymentNode);
  payment = paymentView.goBeg();
  loadPaymentState();
  itemFresh = 1;
}

// Moves from the current claim, itself included, to the first one of currentDoctor that is not
// incomplete, then loads its items. If there is none, claim becomes blank, which together with a
// blank payment tells applySlice that the account is done.
void PaymentApplier::seekClaim() {
  int moved = claim.isBlank() ? 0 : 1;
  while (moved && !claim.isBlank() &&
         (!(claim.getString(claimrec::kDoctorProvider) == currentDoctor) || claim.getString(claimrec::kStatus) == statusText(claimstatus::kIncomplete))) {
    // goOffSet changes its step argument, leaving 0 when it could not move, so the step is set
    // again before each call.
    moved = 1;
    claim = claimView.goOffSet(claim, moved, 0);
  }
  if (!moved || claim.isBlank()) {
    claim = Record();
    return;
  }
  Record node;
  node.setString(claim.getString(claimrec::kClaimKey), itemrec::kClaimKey);
  serviceView.setNodeRecord(node);
  std::deque<Record> rows;
  for (Record row = serviceView.goBeg(); !row.isBlank();) {
    rows.push_back(row);
    int one = 1;
    row = serviceView.goOffSet(row, one, 0);
    if (!one) break;
  }
  // Credit items go first, so that their credit is there for the others.
  pendingItems.clear();
  // Two passes keep the index order within each group: fees of 6000, -1000 and 3000 are queued as
  // -1000, 6000, 3000.
  for (Record& row : rows) {
    if (amount(row, itemrec::kFeeSubmitted) < 0) pendingItems.push_back(row);
  }
  for (Record& row : rows) {
    if (amount(row, itemrec::kFeeSubmitted) >= 0) pendingItems.push_back(row);
  }
  item = Record();
  if (pendingItems.empty()) return;
  item = pendingItems.front();
  pendingItems.pop_front();
  loadItemState();
}

void PaymentApplier::loadItemState() {
  // Any mark makes the item reconciled, and its stored paid amount then stands. Without a mark the
  // stored amount is ignored and itemPaid starts at 0, to be built up from the payments again.
  itemReconciled = item.getString(itemrec::kRMark).length() ? 1 : 0;
  itemPaid = itemReconciled ? amount(item, itemrec::kFeePaid) : 0;
  itemFee = amount(item, itemrec::kFeeSubmitted);
  itemApplied = 0;
}

void PaymentApplier::loadPaymentState() {
  // A manual payment starts with its applied amount as its whole amount, so it has no room left
  // for items. Other payments start at 0 and are applied afresh.
  if (payment.getLong(paymentrec::kManual)) {
    payApplied = amount(payment, paymentrec::kApplied);
    payAmount = payApplied;
  } else {
    payApplied = 0;
    payAmount = amount(payment, paymentrec::kAmount);
  }
}

void PaymentApplier::loadClaimState() {
  claimAdjust = 0;
  claimPaid = 0;
  claimAmount = amount(claim, claimrec::kAmount);
}

void PaymentApplier::applyStep() {
  // A fee of 5000 with 4000 paid adds 4000 to claimPaid and 1000 to claimAdjust. finishPayment
  // clears itemFresh, so that an item carried over to another payment is not added twice.
  if (!item.isBlank() && itemFresh && itemReconciled && itemApplied == 0) {
    // The unpaid rest of a reconciled item counts as adjustment.
    claimPaid += itemPaid;
    claimAdjust += itemFee - itemPaid;
  }
  if (!payment.isBlank() && !item.isBlank() && payApplied <= payAmount) {
    payDate = payment.getLong(paymentrec::kPayDate);
    const long room = payAmount - payApplied;
    long share = 0;
    if (itemReconciled) {
      // The paid amount of a reconciled item is fixed; the share only records how much of it the
      // payments have covered. claimPaid is left alone, as it already holds the whole amount.
      share = std::min(itemPaid - itemApplied, room);
      itemApplied += share;
    } else {
      // A credit item makes the share negative: with a fee of -2000 and room for 5000, the share
      // is -2000, payApplied drops by 2000, and the next items find room for 7000.
      share = std::min(itemFee - itemPaid, room);
      itemPaid += share;
      claimPaid += share;
    }
    payApplied += share;
  }
  // Take one claim with items of 6000 and 7000, and payments of 10000 and 5000. The first item
  // takes 6000 and is finished; the second gets 4000, which empties the payment, so the payment is
  // finished and the item stays. The next payment adds 3000, still has 2000 left, and the item is
  // finished.
  if (!payment.isBlank() && (item.isBlank() || (payApplied == payAmount && claimPaid <= claimAmount))) {
    if (itemFee == itemPaid) finishItem();
    finishPayment();
  } else if (!item.isBlank()) {
    finishItem();
  }
  // Reached with a claim that has no items and no payment left: finishItem then sends it on to its
  // write. Without this the step would change nothing and the account would never end.
  if (payment.isBlank() && item.isBlank() && claimStage == ClaimStage::kNone) {
    finishPayment();
    finishItem();
  }
}

void PaymentApplier::finishItem() {
  if (!item.isBlank()) {
    const long storedDate = item.getLong(itemrec::kRaDate);
    // A reconciled item is written each time it is finished; another one only when its date or
    // paid amount differs from what is stored.
    if (itemReconciled || Date(payDate).dayNumber != Date(storedDate).dayNumber ||
        amount(item, itemrec::kFeePaid) != itemPaid) {
      item.setString(amountText(itemPaid), itemrec::kFeePaid);
      if (itemPaid == 0) payDate = 0;
      // Overrides the two cases above: a reconciled item keeps its stored date, or gets today's
      // when that is empty. For other items payDate outlives finishPayment, so an item paid in
      // parts takes the date of the last payment tried on it.
      if (itemReconciled) payDate = isEmptyDate(storedDate) ? Date().today().dayNumber : storedDate;
      item.setLong(Date(payDate).dayNumber, itemrec::kRaDate);
      payDate = 0;
      writeQuietly(serviceView, item);
    }
  }
  item = Record();
  if (!pendingItems.empty()) {
    item = pendingItems.front();
    pendingItems.pop_front();
  } else if (!claim.isBlank()) {
    // The claim is written and the next one read in steps of their own:
    // each is several times the work of an item's step.
    claimStage = ClaimStage::kWrite;
  }
  loadItemState();
  itemFresh = 1;
}

void PaymentApplier::finishClaimStep() {
  if (claimStage == ClaimStage::kWrite) {
    writeClaim();
    claimStage = ClaimStage::kNext;
    return;
  }
  // The stage is cleared before the next claim is read, so that the following step goes back to
  // matching items and payments, or to the next account.
  claimStage = ClaimStage::kNone;
  nextClaim();
  loadItemState();
  itemFresh = 1;
}

void PaymentApplier::finishPayment() {
  // Written only when the applied amount changed; the cursor then moves on in either case, and a
  // failed move leaves payment blank.
  if (!payment.isBlank() && amount(payment, paymentrec::kApplied) != payApplied) {
    payment.setString(amountText(payApplied), paymentrec::kApplied);
    writeQuietly(paymentView, payment);
  }
  if (!payment.isBlank()) {
    int one = 1;
    payment = paymentView.goOffSet(payment, one, 0);
    if (!one) payment = Record();
  }
  loadPaymentState();
  itemFresh = 0;
}

void PaymentApplier::writeClaim() {
  // claimAdjust and claimPaid are complete only after the claim's last item, which is why
  // finishItem sets the write stage no earlier. An unchanged claim is not written, and its status
  // is not looked at either.
  if (!claim.isBlank() && (amount(claim, claimrec::kAdjust) != claimAdjust || amount(claim, claimrec::kOpen) != claimPaid)) {
    claim.setString(amountText(claimAdjust), claimrec::kAdjust);
    claim.setString(amountText(claimPaid), claimrec::kOpen);
    // A settled claim leaves the open claims; one no longer settled
    // comes back to them.
    if (amount(claim, claimrec::kAmount) <= claimAdjust + claimPaid) {
      claim.setString(statusText(claimstatus::kArchived), claimrec::kStatus);
    } else if (claim.getString(claimrec::kStatus) == statusText(claimstatus::kArchived)) {
      claim.setString(statusText(claimstatus::kCompleted), claimrec::kStatus);
    }
    writeQuietly(claimView, claim);
  }
}

void PaymentApplier::nextClaim() {
  int one = claim.isBlank() ? 0 : 1;
  if (one) claim = claimView.goOffSet(claim, one, 0);
  if (!one) {
    claim = Record();
    item = Record();
    return;
  }
  // loadClaimState must follow seekClaim, since it takes the amount of the claim found and clears
  // the totals of the previous one.
  seekClaim();
  loadClaimState();
}

void PaymentApplier::writeQuietly(Vue& view, Record& rec) {
  // The setting is saved and put back, not simply switched on again, so a caller that had it off
  // keeps it off.
  const std::int16_t broadcast = Qel::doRecordAction;
  Qel::doRecordAction = 0;
  String noKey;
  view.write(rec, noKey);
  Qel::doRecordAction = broadcast;
  if (view.writeCode() == vcOk) return;
  // The run goes on after a failed write; the flag makes endChange list the account, which is then
  // recomputed as a whole.
  isChangeFailed = true;
  logFailedWrite(view, rec);
}

// The row the write meant to leave, in the database log's own line.
void PaymentApplier::logFailedWrite(Vue& view, Record& rec) {
  // Table 0 is the view's main table: the claim, payment or service row. Columns that it copies to
  // other tables are not logged.
  DataBase* table = view.pDataBaseAt(0, 0);
  if (!table || !table->pDataPtr) return;
  LogEntry entry;
  entry.action = LogEntry::actionWrite;
  entry.tableName = table->pDataPtr->name;
  const int columns = table->pDataPtr->fieldCount;
  // Every column first gets an empty value and a type, so the entry has the table's full width;
  // the links below then fill in the columns the view knows.
  for (int i = 0; i < columns; ++i) {
    int type = LogEntry::typeText;
    if (!table->isFieldString(i)) {
      type = table->isFieldDate(i) ? LogEntry::typeDate
             : table->isFieldLogical(i) ? LogEntry::typeLogical
                                        : LogEntry::typeNumber;
      entry.record.setLong(0, i);
    } else {
      entry.record.setString(String(), i);
    }
    entry.fieldTypes.insert(new Long(type));
  }
  const auto& lists = view.body()->tableLinks;
  if (!lists.empty() && lists[0]) {
    for (const Link& link : *lists[0]) {
      // Links whose column lies outside the table are skipped, as the entry has no place for them.
      if (link.tableField < 0 || link.tableField >= columns) continue;
      if (link.isNumber()) {
        entry.record.setLong(rec.getLong(link.recordField), link.tableField);
      } else {
        entry.record.setString(rec.getString(link.recordField), link.tableField);
      }
    }
  }
  const String line = LogDataBase::line("ERR: ", entry, entry.record);
  LogDataBase::writeBoth(line);
}

void PaymentApplier::requeueFailed() {
  std::deque<AccountChange> failed;
  // The list is emptied into a local one first, because enqueue erases from failedChanges and
  // would disturb a loop running over it.
  failed.swap(failedChanges);
  for (const AccountChange& change : failed) enqueue(change.doctor, change.patient, change.payer, change.account);
}

void PaymentApplier::retryFailed(Event&) {
  // The timer is stopped on its first tick; it is started again only if accounts fail once more.
  retryTimer.kill();
  requeueFailed();
}
