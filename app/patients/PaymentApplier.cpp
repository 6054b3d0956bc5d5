/*
 * Recomputes how payments are spread over the service items of claims, one account at a time and
 * in small steps during idle time. Changed claims and payments are reduced to account keys and
 * queued; queueing opens the views once and arms an idle callback. Each idle call either starts
 * the next queued account or does one applyStep on the current claim, item and payment, which are
 * members shared by all the steps. Results are written only as an item, payment or claim is
 * finished. An account with a failed write is set aside and run again later.
 */
#include "app/patients/PaymentApplier.h"

#include <algorithm>

#include "app/patients/AccountLayout.h"
#include "framework/core/CallBack.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/DataBase.h"
#include "framework/data/DataPtr.h"
#include "framework/data/Link.h"
#include "framework/data/LogDataBase.h"
#include "framework/data/LogEntry.h"
#include "schema/Columns.h"

namespace {

constexpr long kChar = Link::linkCharacter;

Window* applic() { return *Qel::pApplic(); }

// A link given in the order of the view tables: record field, table,
// column, flags, extra.
void addLink(List& links, int field, int table, int column, long flags, int extra) {
  links.insert(new Link(field, flags, column, table, extra));
}

// The order of the ids gives the table numbers that addLink uses. In claimView 0 is CLAIM, 1
// PATIENT, 2 PAYXCLAI and 3 DOCTOR, so reordering the list would break the links.
void openTables(Vue& view, std::initializer_list<int> tableIds) {
  List paths(1);
  for (const int id : tableIds) {
    Window* frame = applic();
    paths.insert(new String(frame ? frame->tablePath(id, 0) : String()));
  }
  view.setDataBases(paths);
}

// Amounts are stored as text but added and compared as whole numbers, so the equality tests
// further down are exact.
long amount(Record& rec, int field) { return rec.getString(field).valueLong(); }

String amountText(long cents) { return String().decimal(cents); }

// A date can be empty in two ways, as 0 or as Date::kBlank.
bool isEmptyDate(long day) { return day == 0 || day == Date::kBlank; }

}  // namespace

// All four parts must match: the same patient and payer under another doctor is a separate run.
bool AccountChange::sameAs(const AccountChange& other) const {
  return doctor == other.doctor && patient == other.patient && payer == other.payer && account == other.account;
}

PaymentApplier::PaymentApplier() {
  retryTimer.callBack = CallBack(&PaymentApplier::retryFailed, this, evDefault);
}

// Draining comes first because it still needs the views and the queue. The callback is then
// detached, since it points at this object. The timer is killed last because a drain that ends
// with failures starts it.
PaymentApplier::~PaymentApplier() {
  drainPaymentQueue();
  disarmPaymentIdle();
  retryTimer.kill();
}

// Both records are queued because a change can move a claim between accounts. If they differ in
// payer, two accounts are recomputed; if they name the same one, enqueue keeps a single entry, and
// a blank record is skipped.
void PaymentApplier::queueClaimChange(Record& first, Record& second) {
  queueClaimRecord(first);
  queueClaimRecord(second);
}

void PaymentApplier::queuePaymentChange(Record& first, Record& second) {
  queuePaymentRecord(first);
  queuePaymentRecord(second);
}

// Only claims of the private and insured programs lead to a run. queuePaymentRecord has no such
// test.
void PaymentApplier::queueClaimRecord(Record& rec) {
  if (rec.isBlank()) return;
  const long program = rec.getLong(claimRec::kPayprog);
  if (program != payer::kProgramPrivate && program != payer::kProgramInsured) return;
  enqueue(rec.getString(claimRec::kProvider), rec.getString(claimRec::kPatkey), rec.getString(claimRec::kPayer),
          rec.getString(claimRec::kAccount));
}

void PaymentApplier::queuePaymentRecord(Record& rec) {
  if (rec.isBlank()) return;
  enqueue(rec.getString(paymentRec::kProvider), rec.getString(paymentRec::kPatkey),
          rec.getString(paymentRec::kPayer), rec.getString(paymentRec::kAccount));
}

// Only waiting changes are compared. The running one has already left the queue, so a change to
// that same account during its run gets a new run afterwards.
void PaymentApplier::enqueue(const String& doctor, const String& patient, const String& payerKey,
                             const String& account) {
  const AccountChange change{doctor, patient, payerKey, account};
  for (const AccountChange& queued : changes) {
    if (queued.sameAs(change)) return;
  }
  // The new run recomputes the account, so an earlier failure of it needs
  // no run of its own.
  std::erase_if(failedChanges, [&](const AccountChange& failed) { return failed.sameAs(change); });
  changes.push_back(change);
  openViews();
  armPaymentIdle();
}

// Runs its body once, at the first queued change. Index and node of the claim and payment views
// are chosen later for each change, while the service view keeps its claim key index throughout.
void PaymentApplier::openViews() {
  if (viewsReady) return;
  viewsReady = 1;
  {
    List links(1);
    addLink(links, claimRec::kPatientKey, 1, col::patient::kPatkey, 0x88, 0);
    addLink(links, claimRec::kHealthNumber, 1, col::patient::kHealthno, 0x80000208, 0);
    addLink(links, claimRec::kKey, 0, col::claim::kClaimkey, 0x88, 0);
    addLink(links, claimRec::kPatkey, 0, col::claim::kPatkey, 0x608, claimRec::kPatientKey);
    addLink(links, claimRec::kPatkey, 0, col::claim::kPatkey, 0x400b08, 0);
    addLink(links, claimRec::kPatkey, 0, col::claim::kPatkey, 0x10000308, 0);
    addLink(links, claimRec::kPayer, 0, col::claim::kPayer, 0x10000008, 1);
    addLink(links, claimRec::kAccount, 0, col::claim::kAccount, 0x8000008, 0);
    addLink(links, claimRec::kStmtkey, 0, col::claim::kStmtkey, 0x408, claimRec::kStatementKey);
    addLink(links, claimRec::kStmtkey, 0, col::claim::kStmtkey, 0x200908, 0);
    addLink(links, claimRec::kStmtkey, 2, col::payxclai::kRefno, 0x40000108, 0);
    addLink(links, claimRec::kDoctor, 0, col::claim::kDoctor, 0x100008, 0);
    addLink(links, claimRec::kStatus, 0, col::claim::kStatus, kChar, 0);
    addLink(links, claimRec::kPaid, 0, col::claim::kPaid, kChar, 0);
    addLink(links, claimRec::kAmount, 0, col::claim::kAmount, kChar, 0);
    addLink(links, claimRec::kAdjust, 0, col::claim::kAdjust, kChar, 0);
    addLink(links, claimRec::kStatementKey, 2, col::payxclai::kStmtkey, 0x88, 0);
    addLink(links, claimRec::kStatementAmount, 2, col::payxclai::kAmount, 0x408, claimRec::kAmount);
    addLink(links, claimRec::kStatementPaid, 2, col::payxclai::kPaid, 0x408, claimRec::kPaid);
    addLink(links, claimRec::kStatementAdjust, 2, col::payxclai::kAdjust, 0x408, claimRec::kAdjust);
    addLink(links, claimRec::kProvider, 3, col::doctor::kProvider, 0x208, 0);
    claimView.setLinks(links);
    openTables(claimView, {tbl::kClaim, tbl::kPatient, tbl::kPayxclai, tbl::kDoctor});
    claimView.body()->uniqueIndexes = {tag::patient::kHealthno, tag::payxclai::kStmtkey};
  }
  {
    List links(1);
    addLink(links, paymentRec::kPatientKey, 1, col::patient::kPatkey, 0x88, 0);
    addLink(links, paymentRec::kHealthNumber, 1, col::patient::kHealthno, 0x80000208, 0);
    addLink(links, paymentRec::kKey, 0, col::payment::kPaykey, 0x88, 0);
    addLink(links, paymentRec::kPatkey, 0, col::payment::kPatkey, 0x608, paymentRec::kPatientKey);
    addLink(links, paymentRec::kPatkey, 0, col::payment::kPatkey, 0x400b08, 0);
    addLink(links, paymentRec::kPatkey, 0, col::payment::kPatkey, 0x10000308, 1);
    addLink(links, paymentRec::kPayer, 0, col::payment::kPayer, 0x10000008, 2);
    addLink(links, paymentRec::kAccount, 0, col::payment::kAccount, 0x8000008, 1);
    addLink(links, paymentRec::kStmtkey, 0, col::payment::kStmtkey, 0x408, paymentRec::kStatementKey);
    addLink(links, paymentRec::kStmtkey, 0, col::payment::kStmtkey, 0x200908, 0);
    addLink(links, paymentRec::kStmtkey, 2, col::payxclai::kSourcekey, 0x40000108, 0);
    addLink(links, paymentRec::kProvider, 0, col::payment::kProvider, 0x10000008, 0);
    addLink(links, paymentRec::kProvider, 0, col::payment::kProvider, 0x8000108, 0);
    addLink(links, paymentRec::kAmount, 0, col::payment::kAmount, kChar, 0);
    addLink(links, paymentRec::kApplied, 0, col::payment::kApplied, kChar, 0);
    addLink(links, paymentRec::kManual, 0, col::payment::kManual, Link::linkLogical, 0);
    addLink(links, paymentRec::kPayDate, 0, col::payment::kPaydate, Link::linkDate, 0);
    addLink(links, paymentRec::kStatementKey, 2, col::payxclai::kStmtkey, 0x88, 0);
    addLink(links, paymentRec::kStatementAmount, 2, col::payxclai::kAmount, 0x408, paymentRec::kAmount);
    addLink(links, paymentRec::kStatementApplied, 2, col::payxclai::kPaid, 0x408, paymentRec::kApplied);
    paymentView.setLinks(links);
    openTables(paymentView, {tbl::kPayment, tbl::kPatient, tbl::kPayxclai});
    paymentView.body()->uniqueIndexes = {tag::patient::kHealthno, tag::payxclai::kStmtkey};
  }
  {
    List links(1);
    addLink(links, itemRec::kKey, 0, col::service::kItemkey, 0x88, 0);
    addLink(links, itemRec::kClaimkey, 0, col::service::kClaimkey, 0x10000008, 0);
    addLink(links, itemRec::kRflag, 0, col::service::kRflag, kChar, 0);
    addLink(links, itemRec::kFeeSub, 0, col::service::kFeesub, kChar, 0);
    addLink(links, itemRec::kFeePaid, 0, col::service::kFeepaid, kChar, 0);
    addLink(links, itemRec::kRaDate, 0, col::service::kRadate, Link::linkDate, 0);
    serviceView.setLinks(links);
    openTables(serviceView, {tbl::kService});
    serviceView.body()->indexNumber = tag::service::kClaimkey;
    serviceView.body()->nodeFragment = 0;
  }
}

// The callback is inserted once and reused while it is set. isArmed is set even without an
// application window, which lets drainPaymentQueue work through the queue by itself.
void PaymentApplier::armPaymentIdle() {
  isArmed = true;
  if (!idleCallBack) {
    if (Window* frame = applic()) idleCallBack = frame->insertCallBack(CallBack(&PaymentApplier::applyNextPayment, this, evIdle));
  }
  Qel::onIdle = 1;
}

void PaymentApplier::disarmPaymentIdle() {
  isArmed = false;
  if (idleCallBack) {
    // The callback object is emptied in place, so the frame no longer holds a pointer to this
    // object through it. Dropping our own pointer makes the next arming insert a new one.
    idleCallBack->pObject = nullptr;
    idleCallBack->memberFunction = nullptr;
    idleCallBack = nullptr;
  }
  Qel::onReapplyPayments = 0;
}

// Runs the idle steps in a loop until startNextChange finds the queue empty and clears isArmed.
// Failures are then queued again, which arms the object for another pass, up to kDrainPasses
// passes in total, so a write that keeps failing cannot hold the loop forever.
void PaymentApplier::drainPaymentQueue() {
  Qel::setHourGlass(1);
  Event none;
  for (int pass = 1;; ++pass) {
    while (isArmed) applyNextPayment(none);
    if (failedChanges.empty() || pass >= kDrainPasses) break;
    requeueFailed();
  }
  Qel::setHourGlass(0);
}

void PaymentApplier::applyNextPayment(Event&) {
  if (Qel::onReapplyPayments) MessageBeep(0);
  // The current account is done when both its claims and its payments have run out, and only then
  // is the next one started.
  if (claim.isBlank() && payment.isBlank()) {
    startNextChange();
  } else {
    applyStep();
  }
}

// Settles the run that just ended: if one of its writes failed, the account goes into
// failedChanges, at most once. Without a run in progress it does nothing.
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

// endChange must come before the queue is tested, so that a failure in the last account is already
// known when the timer decision is made. The documents are refreshed only once the whole queue is
// empty.
void PaymentApplier::startNextChange() {
  endChange();
  if (changes.empty()) {
    disarmPaymentIdle();
    if (!failedChanges.empty()) retryTimer.start(kRetryMilliseconds);
    if (refreshAllDocuments) refreshAllDocuments();
    return;
  }
  runningChange = changes.front();
  changes.pop_front();
  isChangeRunning = true;
  isChangeFailed = false;
  currentDoctor = runningChange.doctor;

  Record claimNode;
  Record paymentNode;
  VueRep* claims = claimView.body();
  VueRep* payments = paymentView.body();
  paymentNode.setString(currentDoctor, paymentRec::kProvider);
  // With an account, claims and payments are found by it alone; otherwise by patient and payer
  // together. The doctor is part of the payment node, but not of the claim node, which is why
  // seekClaim has to skip other doctors' claims.
  if (runningChange.account.length()) {
    claimNode.setString(runningChange.account, claimRec::kAccount);
    claims->indexNumber = tag::claim::kAccount;
    claims->nodeFragment = 1;
    paymentNode.setString(runningChange.account, paymentRec::kAccount);
    payments->indexNumber = tag::payment::kAccount;
    payments->nodeFragment = 1;
  } else {
    claimNode.setString(runningChange.patient, claimRec::kPatkey);
    claimNode.setString(runningChange.payer, claimRec::kPayer);
    claims->indexNumber = tag::claim::kPatpayer;
    claims->nodeFragment = 0;
    paymentNode.setString(runningChange.patient, paymentRec::kPatkey);
    paymentNode.setString(runningChange.payer, paymentRec::kPayer);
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

// Moves from the current claim, itself included, to the first one of the current doctor whose
// status is not "I", then loads its items. Leaves claim blank when the view has no more. goOffSet
// reports the end by setting the step to 0.
void PaymentApplier::seekClaim() {
  int moved = claim.isBlank() ? 0 : 1;
  while (moved && !claim.isBlank() &&
         (!(claim.getString(claimRec::kProvider) == currentDoctor) || claim.getString(claimRec::kStatus) == "I")) {
    moved = 1;
    claim = claimView.goOffSet(claim, moved, 0);
  }
  if (!moved || claim.isBlank()) {
    claim = Record();
    return;
  }
  Record node;
  node.setString(claim.getString(claimRec::kKey), itemRec::kClaimkey);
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
  // The two passes keep the view's order within each group: fees of 50, -20 and 30 are worked as
  // -20, 50, 30.
  for (Record& row : rows) {
    if (amount(row, itemRec::kFeeSub) < 0) pendingItems.push_back(row);
  }
  for (Record& row : rows) {
    if (amount(row, itemRec::kFeeSub) >= 0) pendingItems.push_back(row);
  }
  item = Record();
  if (pendingItems.empty()) return;
  item = pendingItems.front();
  pendingItems.pop_front();
  loadItemState();
}

// A non-empty reconcile flag means the stored paid amount is kept. For other items the paid amount
// starts at 0 and is built up again from the payments.
void PaymentApplier::loadItemState() {
  itemReconciled = item.getString(itemRec::kRflag).length() ? 1 : 0;
  itemPaid = itemReconciled ? amount(item, itemRec::kFeePaid) : 0;
  itemFee = amount(item, itemRec::kFeeSub);
  itemApplied = 0;
}

// A manual payment starts with applied and available amounts equal, so it has no room left to pay
// an item. Other payments forget their stored applied amount and are spread afresh.
void PaymentApplier::loadPaymentState() {
  if (payment.getLong(paymentRec::kManual)) {
    payApplied = amount(payment, paymentRec::kApplied);
    payAmount = payApplied;
  } else {
    payApplied = 0;
    payAmount = amount(payment, paymentRec::kAmount);
  }
}

// The totals start at 0 and grow as the items are worked; finishClaim compares them with the
// stored ones.
void PaymentApplier::loadClaimState() {
  claimAdjust = 0;
  claimPaid = 0;
  claimAmount = amount(claim, claimRec::kAmount);
}

// Gives the current item a share of the current payment, then finishes whichever is used up. For a
// fee of 100 and payments of 60 and 50, the first step pays 60 and ends that payment; the second
// pays min(40, 50) = 40 and ends the item, leaving 10 for the next one. A fee of -20 gives a share
// of -20, which raises the room of a payment of 60 to 80.
void PaymentApplier::applyStep() {
  // finishPayment clears itemFresh, so an item that stays current for the next payment is not
  // added to the claim's totals again.
  if (!item.isBlank() && itemFresh && itemReconciled && itemApplied == 0) {
    // The unpaid rest of a reconciled item counts as adjustment.
    claimPaid += itemPaid;
    claimAdjust += itemFee - itemPaid;
  }
  if (!payment.isBlank() && !item.isBlank() && payApplied <= payAmount) {
    payDate = payment.getLong(paymentRec::kPayDate);
    const long room = payAmount - payApplied;
    long share = 0;
    // A reconciled item's paid amount is fixed, so a payment only uses itself up against it,
    // counted in itemApplied. An open item's paid amount grows with the share.
    if (itemReconciled) {
      share = std::min(itemPaid - itemApplied, room);
      itemApplied += share;
    } else {
      share = std::min(itemFee - itemPaid, room);
      itemPaid += share;
      claimPaid += share;
    }
    payApplied += share;
  }
  // With no item left, a payment is finished with what it has reached, so its stored applied
  // amount is still corrected.
  if (!payment.isBlank() && (item.isBlank() || (payApplied == payAmount && claimPaid <= claimAmount))) {
    if (itemFee == itemPaid) finishItem();
    finishPayment();
  } else if (!item.isBlank()) {
    finishItem();
  }
  // finishItem has to run here even without an item, because it is what leads to finishClaim and
  // moves on past a claim that has no items.
  if (payment.isBlank() && item.isBlank()) {
    finishPayment();
    finishItem();
  }
}

void PaymentApplier::finishItem() {
  if (!item.isBlank()) {
    const long storedDate = item.getLong(itemRec::kRaDate);
    // A reconciled item is written each time; others only when the date or the paid amount differs
    // from the stored one.
    if (itemReconciled || Date(payDate).dayNumber != Date(storedDate).dayNumber ||
        amount(item, itemRec::kFeePaid) != itemPaid) {
      item.setString(amountText(itemPaid), itemRec::kFeePaid);
      // An item with nothing paid loses its date. The next line comes after this one so that a
      // reconciled item keeps its stored date, or gets today's if it had none, even when its paid
      // amount is 0.
      if (itemPaid == 0) payDate = 0;
      if (itemReconciled) payDate = isEmptyDate(storedDate) ? Date().today().dayNumber : storedDate;
      item.setLong(Date(payDate).dayNumber, itemRec::kRaDate);
      payDate = 0;
      writeQuietly(serviceView, item);
    }
  }
  item = Record();
  if (!pendingItems.empty()) {
    item = pendingItems.front();
    pendingItems.pop_front();
  } else {
    // The last item of a claim closes the claim. finishClaim then goes through seekClaim, which
    // may already have put the next claim's first item in place, and loadItemState below simply
    // reads it again.
    finishClaim();
  }
  loadItemState();
  itemFresh = 1;
}

// Stores the applied amount only if it changed, then steps to the next payment; the record goes
// blank at the end of the view. The item stays current, so the next payment can continue on it.
void PaymentApplier::finishPayment() {
  if (!payment.isBlank() && amount(payment, paymentRec::kApplied) != payApplied) {
    payment.setString(amountText(payApplied), paymentRec::kApplied);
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

void PaymentApplier::finishClaim() {
  if (!claim.isBlank() && (amount(claim, claimRec::kAdjust) != claimAdjust || amount(claim, claimRec::kPaid) != claimPaid)) {
    claim.setString(amountText(claimAdjust), claimRec::kAdjust);
    claim.setString(amountText(claimPaid), claimRec::kPaid);
    // A settled claim leaves the open claims; one no longer settled
    // comes back to them.
    if (amount(claim, claimRec::kAmount) <= claimAdjust + claimPaid) {
      claim.setString(String("A"), claimRec::kStatus);
    } else if (claim.getString(claimRec::kStatus) == "A") {
      claim.setString(String("C"), claimRec::kStatus);
    }
    writeQuietly(claimView, claim);
  }
  // The step starts from the claim just written. When there is no next claim, claim and item are
  // both blanked, which together with a blank payment ends the run.
  int one = claim.isBlank() ? 0 : 1;
  if (one) claim = claimView.goOffSet(claim, one, 0);
  if (!one) {
    claim = Record();
    item = Record();
    return;
  }
  seekClaim();
  loadClaimState();
}

// Qel::doRecordAction is 0 only during the write and gets its former value back before the result
// is checked. A failure does not stop the run: it marks the change, so that endChange puts the
// whole account aside, and logs the row.
void PaymentApplier::writeQuietly(Vue& view, Record& rec) {
  const std::int16_t broadcast = Qel::doRecordAction;
  Qel::doRecordAction = 0;
  String noKey;
  view.write(rec, noKey);
  Qel::doRecordAction = broadcast;
  if (view.writeCode() == vcOk) return;
  isChangeFailed = true;
  logFailedWrite(view, rec);
}

// The row the write meant to leave, in the database log's own line.
void PaymentApplier::logFailedWrite(Vue& view, Record& rec) {
  DataBase* table = view.pDataBaseAt(0, 0);
  if (!table || !table->pDataPtr) return;
  LogEntry entry;
  entry.action = LogEntry::actionWrite;
  entry.tableName = table->pDataPtr->name;
  const int columns = table->pDataPtr->fieldCount;
  // Every column gets an empty value and a type first, so fieldTypes lines up with the column
  // numbers and columns without a link still appear in the entry.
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
    // Only the links of table 0, the one being written, are copied, and those that point at no
    // column of it are passed over.
    for (const Link& link : *lists[0]) {
      if (link.tableField < 0 || link.tableField >= columns) continue;
      if (link.isNumber()) {
        entry.record.setLong(rec.getLong(link.recordField), link.tableField);
      } else {
        entry.record.setString(rec.getString(link.recordField), link.tableField);
      }
    }
  }
  const String line = LogDataBase::line("ERR: ", entry, entry.record);
  // The line goes to the Qel::pStringData location, if that is set, and also to the current
  // directory.
  if (Qel::pStringData) LogDataBase::writeLine(*Qel::pStringData, line);
  LogDataBase::writeLine(String::getCwd(), line);
}

void PaymentApplier::requeueFailed() {
  std::deque<AccountChange> failed;
  // The list is moved to a local one first, because enqueue erases matching entries from
  // failedChanges and would disturb a loop over it.
  failed.swap(failedChanges);
  for (const AccountChange& change : failed) enqueue(change.doctor, change.patient, change.payer, change.account);
}

// The timer is stopped so that it fires once per round; startNextChange starts it again if
// accounts still fail. If a drain has already taken the failures, there is nothing to queue.
void PaymentApplier::retryFailed(Event&) {
  retryTimer.kill();
  requeueFailed();
}
