/*
 * Repairs claims, service items, payments and statement items in bulk. Apart from the sequence
 * counter, which is corrected directly in its row under a lock, the repairs open views on the
 * tables they need, walk them from goBeg with sv::next until a blank record comes, change the
 * record in memory and write it back. Loops over a claim's items rely on firstItem to confine the
 * item view to that claim. Claims and statement items name each other by key, and
 * writeStatementItem keeps both sides in step.
 */
#include <string>

#include "app/accounts/PaymentLayout.h"
#include "app/admin/SupportRepairs.h"
#include "app/admin/SupportText.h"
#include "app/admin/SupportViews.h"
#include "app/claims/ClaimLayout.h"
#include "app/documents/AccountChanges.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/TableViews.h"
#include "app/patients/PayerKeys.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"

namespace {

namespace sv = supportviews;
namespace cc = col::claim;
namespace sc = col::service;
namespace xc = col::payxclai;
namespace pc = col::payment;
constexpr long kChar = Link::linkCharacter;
constexpr long kKey = Link::linkCharacter | Link::linkAutoKey;
constexpr long kDate = Link::linkDate;
constexpr long kNumber = Link::linkNumeric;
constexpr long kLogical = Link::linkLogical;
constexpr const char* kZero = "0.00";
constexpr unsigned kKeyLength = 10;

String letter(char c) {
  const char text[2] = {c, 0};
  return String(text);
}

// The column's text is trimmed first, so that padding does not spoil the comparison.
bool hasStatus(Record& claim, char status) { return sv::trimmed(claim.getString(cc::kStatus)) == letter(status); }

// The items of a claim, in the order of their owner tag.
void openItems(Vue& items, std::initializer_list<sv::Column> columns) {
  sv::openTable(items, tbl::kService, columns, tag::service::kClaimkey, sc::kClaimkey);
}

// Sets the claim's key as the node of the item view, so that goBeg and the sv::next calls after it
// stay within this claim. The view must come from openItems, whose tag is in claim key order. The
// node stays set until the next call.
Record firstItem(Vue& items, Record& claim) {
  sv::setNode(items, sc::kClaimkey, claim.getString(cc::kClaimkey));
  return items.goBeg();
}

// Equal length and digits alone are what let keys be compared as text: 0000000999 sorts before
// 0000001000, while 999 would sort after it. An empty key fails on its length.
bool isTenDigits(const String& key) {
  if (key.length() != kKeyLength) return false;
  for (const char* p = key.pText(); *p; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

// The highest counter-numbered key of a table: its last row in key order.
String highestKey(int tableId) {
  Vue view;
  sv::openTable(view, tableId, {{0, kChar}}, 0);
  Record last = view.goEnd();
  const String key = sv::trimmed(last.getString(0));
  // An empty table, or a last key of another form, gives an empty string, which never wins the
  // comparison in rebuildSequenceCounter.
  return isTenDigits(key) ? key : String();
}

// The claim's statement item with the values the claim gives it; account
// and payment flag as asked. The claim's column 9 names the item.
void writeStatementItem(Vue& items, Vue& doctors, Vue& claims, Record& claim, bool withAccount) {
  // When no item is found under the claim's key the record is blank, and the write below makes a
  // new item from it. A doctor who is not found leaves the provider empty.
  Record item = sv::find(items, claim.getString(cc::kStmtkey));
  Record doctor = sv::find(doctors, claim.getString(cc::kDoctor));
  item.setString(claim.getString(cc::kDoctor), xc::kDoctor);
  item.setString(claim.getString(cc::kPatkey), xc::kPatkey);
  item.setString(claim.getString(cc::kPayer), xc::kPayer);
  // Without this the item keeps the account it has, or has none if it is new.
  if (withAccount) item.setString(claim.getString(cc::kAccount), xc::kAccount);
  item.setString(claim.getString(cc::kClaimkey), xc::kSourcekey);
  item.setString(doctor.getString(col::doctor::kProvider), xc::kProvider);
  item.setLong(claim.getLong(cc::kClaimdate), xc::kItemdate);
  // Always 0 here, since the item stands for a claim; rebuildStatementItems sets 1 for the items
  // of payments.
  item.setLong(0, xc::kIspayment);
  item.setString(claim.getString(cc::kClaimno), xc::kRefno);
  item.setString(claim.getString(cc::kAmount), xc::kAmount);
  item.setString(claim.getString(cc::kPaid), xc::kPaid);
  item.setString(claim.getString(cc::kAdjust), xc::kAdjust);
  String key;
  if (!sv::write(items, item, key)) return;
  // The claim is written again only when the item's key differs from the one it holds, as it does
  // for a new item. If the item could not be written, the claim keeps its old key.
  if (claim.getString(cc::kStmtkey) == key) return;
  claim.setString(key, cc::kStmtkey);
  sv::write(claims, claim);
}

void openStatementItems(Vue& items) {
  // Lists the columns that the repairs below set in an item; one that sets a further column must
  // add it here.
  sv::openTable(items, tbl::kPayxclai,
                {{xc::kStmtkey, kKey}, {xc::kDoctor, kChar}, {xc::kPatkey, kChar}, {xc::kPayer, kChar},
                 {xc::kAccount, kChar}, {xc::kSourcekey, kChar}, {xc::kProvider, kChar}, {xc::kItemdate, kDate},
                 {xc::kIspayment, kLogical}, {xc::kRefno, kChar}, {xc::kAmount, kChar}, {xc::kPaid, kChar},
                 {xc::kAdjust, kChar}},
                tag::payxclai::kStmtkey);
}

void openClaimsForItems(Vue& claims) {
  // Holds what writeStatementItem reads from the claim, and the statement key and payer that are
  // written back. A value copied into the item must be listed here too.
  sv::openTable(claims, tbl::kClaim,
                {{cc::kClaimkey, kKey}, {cc::kDoctor, kChar}, {cc::kPatkey, kChar}, {cc::kPayer, kChar},
                 {cc::kAccount, kChar}, {cc::kStmtkey, kChar}, {cc::kClaimdate, kDate}, {cc::kClaimno, kChar},
                 {cc::kPaid, kChar}, {cc::kAmount, kChar}, {cc::kAdjust, kChar}},
                tag::claim::kClaimkey);
}

void openDoctors(Vue& doctors) {
  sv::openTable(doctors, tbl::kDoctor, {{col::doctor::kKey, kKey}, {col::doctor::kProvider, kChar}},
                tag::doctor::kKey);
}

}  // namespace

void rebuildSequenceCounter(SupportState& state) {
  // The starting value is the floor: a table's key replaces it only when it sorts higher.
  String highest(65, 1);
  for (const schema::Table& table : schema::tables()) {
    if (table.isOneRow) continue;
    const String key = highestKey(table.id);
    // Comparing as text gives the order of the numbers because highestKey lets through only
    // ten-digit keys.
    if (std::string(key.pText()) > std::string(highest.pText())) highest = key;
  }
  // The counter is only ever raised, under its row's lock, so that no
  // number another workstation took meanwhile is handed out again.
  Vue counter;
  sv::openTable(counter, tbl::kOdometer, {{col::odometer::kSeqno, kChar}}, 0);
  DataBase* table = counter.pDataBaseAt(0, 1);
  if (!table) return;
  table->goTop();
  // Without a counter row, or without its lock, nothing is changed. The value is read after the
  // lock is taken, so it cannot be out of date when it is compared.
  if (table->isEof() || !table->lockFresh()) return;
  const String current = sv::trimmed(table->getString(col::odometer::kSeqno));
  // With a highest key of 0000012345, a counter at 0000012000 is raised to it and one at
  // 0000013000 is left alone. A counter that is not ten digits is replaced whatever it holds. Only
  // a change sets state.found.
  if (!isTenDigits(current) || std::string(highest.pText()) > std::string(current.pText())) {
    state.found = 1;
    // The flag is up just for the write and the flush, and must be down again before the other
    // tables are written.
    Qel::isOdometer = 1;
    table->setString(highest, col::odometer::kSeqno);
    table->flushTable();
    Qel::isOdometer = 0;
  }
  table->unlock();
}

void copyClaimHeaderToItems(SupportState&) {
  Vue claims;
  sv::openTable(claims, tbl::kClaim,
                {{cc::kClaimkey, kKey}, {cc::kDoctor, kChar}, {cc::kPatkey, kChar}, {cc::kClaimdate, kDate},
                 {cc::kEntrydate, kDate}, {cc::kPayprog, kNumber}},
                tag::claim::kClaimno);
  Vue items;
  openItems(items, {{sc::kItemkey, kKey}, {sc::kClaimkey, kChar}, {sc::kPatkey, kChar}, {sc::kServdate, kDate},
                    {sc::kPayprog, kNumber}, {sc::kDoctor, kChar}, {sc::kEntrydate, kDate}});
  // A default Date gives the day number of an empty date. An entry date of 0 is treated as empty
  // as well.
  const long blank = Date().dayNumber;
  for (Record claim = claims.goBeg(); !claim.isBlank(); claim = sv::next(claims, claim)) {
    if (claim.getLong(cc::kEntrydate) == blank || claim.getLong(cc::kEntrydate) == 0) {
      // The missing entry date is filled before the item loop, so that the items receive the
      // filled value and not the empty one.
      claim.setLong(claim.getLong(cc::kClaimdate), cc::kEntrydate);
      sv::write(claims, claim);
    }
    for (Record item = firstItem(items, claim); !item.isBlank(); item = sv::next(items, item)) {
      // The claim's values replace those of the item without a comparison, so a service date or
      // doctor that differed on one item is lost.
      item.setString(claim.getString(cc::kPatkey), sc::kPatkey);
      item.setString(claim.getString(cc::kDoctor), sc::kDoctor);
      item.setLong(claim.getLong(cc::kPayprog), sc::kPayprog);
      item.setLong(claim.getLong(cc::kClaimdate), sc::kServdate);
      item.setLong(claim.getLong(cc::kEntrydate), sc::kEntrydate);
      sv::write(items, item);
    }
  }
}

void resetClaimPayers(SupportState&) {
  Vue claims;
  openClaimsForItems(claims);
  Vue items;
  openStatementItems(items);
  Vue doctors;
  openDoctors(doctors);
  for (Record claim = claims.goBeg(); !claim.isBlank(); claim = sv::next(claims, claim)) {
    // The payer goes into the claim record first because writeStatementItem copies it from there.
    // Every claim is given this payer, whatever it had, while the account on the statement item is
    // left as it is.
    claim.setString(String(payerkey::kMinistry), cc::kPayer);
    sv::write(claims, claim);
    writeStatementItem(items, doctors, claims, claim, false);
  }
}

void clearItemMarks(SupportState&) {
  Vue items;
  sv::openTable(items, tbl::kService, {{sc::kItemkey, kKey}, {sc::kClaimkey, kChar}, {sc::kRflag, kChar}},
                tag::service::kItemkey);
  Vue claims;
  sv::openTable(claims, tbl::kClaim, {{cc::kClaimkey, kKey}, {cc::kStatus, kChar}}, tag::claim::kClaimkey);
  const String kept(text::support::kItemMarkKept, 1);
  for (Record item = items.goBeg(); !item.isBlank(); item = sv::next(items, item)) {
    const String mark = sv::trimmed(item.getString(sc::kRflag));
    // Items with no mark, or with the one mark that is kept, are passed over together with their
    // claims.
    if (mark.length() == 0 || mark == kept) continue;
    item.setString(String(), sc::kRflag);
    sv::write(items, item);
    Record claim = sv::find(claims, item.getString(sc::kClaimkey));
    // An item whose claim is not found still loses its mark; there is just no status to set.
    if (claim.isBlank()) continue;
    claim.setString(letter(claimstatus::kCompleted), cc::kStatus);
    sv::write(claims, claim);
  }
}

void purgeRejectedClaims(SupportState&) {
  Vue claims;
  sv::openTable(claims, tbl::kClaim, {{cc::kClaimkey, kKey}, {cc::kStatus, kChar}}, tag::claim::kClaimkey);
  Vue items;
  openItems(items, {{sc::kItemkey, kKey}, {sc::kClaimkey, kChar}, {sc::kExplcode, kChar}});
  const String only(text::support::kOnlyExplanatoryCode, 1);
  Record claim = claims.goBeg();
  while (!claim.isBlank()) {
    // The next claim is fetched before this one may be deleted, since sv::next needs the current
    // record to go on from.
    Record after = sv::next(claims, claim);
    // A claim stays a candidate while each of its items has the one code: two items with that code
    // let it go, one item with another code or none keeps it. A rejected claim without items is
    // deleted too.
    bool candidate = hasStatus(claim, claimstatus::kRejected);
    for (Record item = firstItem(items, claim); candidate && !item.isBlank(); item = sv::next(items, item)) {
      if (!(sv::trimmed(item.getString(sc::kExplcode)) == only)) candidate = false;
    }
    if (candidate) {
      // The items go with their claim, so that none is left without one.
      sv::removeAll(items);
      claims.del(claim, 0);
    }
    claim = after;
  }
}

void fixCardExpiryCentury(SupportState&) {
  Vue patients;
  sv::openTable(patients, tbl::kPatient, {{col::patient::kPatkey, kKey}, {col::patient::kExpiry, kDate}},
                tag::patient::kPatkey);
  for (Record patient = patients.goBeg(); !patient.isBlank(); patient = sv::next(patients, patient)) {
    Date expiry;
    expiry.dayNumber = static_cast<std::int32_t>(patient.getLong(col::patient::kExpiry));
    // Patients without an expiry date are left untouched.
    if (expiry.isBlank()) continue;
    int day = 0;
    int month = 0;
    int year = 0;
    expiry.getDayMonthYear(day, month, year);
    year %= 100;
    // Only the last two digits of the year are kept: 1912 becomes 2012, 2012 stays, 49 becomes
    // 2049 and 50 becomes 1950. An expiry in 2050 or later would therefore move to the 1900s.
    year += year < 50 ? 2000 : 1900;
    Date fixed;
    fixed.setDayMonthYear(day, month, year);
    patient.setLong(fixed.dayNumber, col::patient::kExpiry);
    sv::write(patients, patient);
  }
}

// Works out the status of each claim that has a value in its kMohclaimno column from its items'
// submitted and paid fees. Archived claims are left out unless withArchived is set.
void rederiveRaClaimStatus(SupportState& state, bool withArchived) {
  Vue claims;
  sv::openTable(claims, tbl::kClaim, {{cc::kClaimkey, kKey}, {cc::kStatus, kChar}, {cc::kMohclaimno, kChar}},
                tag::claim::kClaimkey);
  Vue items;
  openItems(items, {{sc::kItemkey, kKey}, {sc::kClaimkey, kChar}, {sc::kRflag, kChar}, {sc::kFeesub, kChar},
                    {sc::kFeepaid, kChar}});
  for (Record claim = claims.goBeg(); !claim.isBlank(); claim = sv::next(claims, claim)) {
    if (sv::trimmed(claim.getString(cc::kMohclaimno)).length() == 0) continue;
    if (!withArchived && hasStatus(claim, claimstatus::kArchived)) continue;
    // Set for each claim that is examined, even if its status comes out the same.
    state.found = 1;
    // Settled stays true while each short-paid item met so far carries a mark. Items of 50 paid 50
    // and 60 paid 40 give reconciled if the second is unmarked, and archived if it is marked. A
    // claim with no items, or with all of them fully paid, ends as archived.
    bool settled = true;
    char status = claimstatus::kArchived;
    for (Record item = firstItem(items, claim); !item.isBlank(); item = sv::next(items, item)) {
      const long submitted = item.getString(sc::kFeesub).valueLong();
      const long paid = item.getString(sc::kFeepaid).valueLong();
      const bool marked = sv::trimmed(item.getString(sc::kRflag)).length() != 0;
      // An item with nothing paid decides the status, so the loop ends here and later items are
      // not looked at. An unmarked short payment before it still counts against settled.
      if (paid == 0 && submitted != 0) {
        status = claimstatus::kRejected;
        settled = settled && marked;
        break;
      }
      if (submitted > paid) {
        status = claimstatus::kReconciled;
        settled = settled && marked;
      }
    }
    claim.setString(letter(settled ? claimstatus::kArchived : status), cc::kStatus);
    sv::write(claims, claim);
  }
}

void markRaRunContinuations(SupportState&) {
  Vue money;
  sv::openTable(money, tbl::kMoney,
                {{col::money::kKey, kKey}, {col::money::kStamp, kChar}, {col::money::kRunmark, kChar}},
                tag::money::kStamp);
  const String continuation(text::support::kRaContinuation, 1);
  String runStamp;
  for (Record row = money.goBeg(); !row.isBlank(); row = sv::next(money, row)) {
    // The tag puts rows with the same stamp next to each other, so a change of stamp marks the
    // start of a run. For stamps A, A, B the second row alone is marked; the first row of a run
    // keeps the mark it has.
    if (!(row.getString(col::money::kStamp) == runStamp)) {
      runStamp = row.getString(col::money::kStamp);
      continue;
    }
    row.setString(continuation, col::money::kRunmark);
    sv::write(money, row);
  }
}

void rebuildRaRunRows(SupportState&) {
  namespace mc = col::money;
  Vue money;
  sv::openTable(money, tbl::kMoney,
                {{mc::kKey, kKey}, {mc::kDoctor, kChar}, {mc::kDescr, kChar}, {mc::kFilename, kChar},
                 {mc::kDate, kDate}, {mc::kKind, kChar}, {mc::kStamp, kChar}, {mc::kRowtype, kNumber},
                 {mc::kRunmark, kChar}},
                tag::money::kStamp);
  Vue claims;
  // The claims are read in the order of their kRaref column, so that all claims of one stamp come
  // together and the run's state can be reset when the stamp changes.
  sv::openTable(claims, tbl::kClaim,
                {{cc::kClaimkey, kKey}, {cc::kRaref, kChar}, {cc::kDoctor, kChar}, {cc::kRafile, kChar},
                 {cc::kRadate, kDate}},
                tag::claim::kRaref);
  String stamp;
  String doctor;
  String continuation;
  for (Record claim = claims.goBeg(); !claim.isBlank(); claim = sv::next(claims, claim)) {
    const String claimStamp = claim.getString(cc::kRaref);
    if (sv::trimmed(claimStamp).length() == 0) continue;
    // A new stamp clears the doctor and the continuation mark, so that the first doctor of the run
    // gets a row without the mark.
    if (!(claimStamp == stamp)) {
      continuation = String();
      stamp = claimStamp;
      doctor = String();
    }
    // Claims that follow one another for the same doctor need one row between them. Should a
    // doctor come back after another one, as in D1, D2, D1, the seek below finds the row already
    // there.
    if (claim.getString(cc::kDoctor) == doctor) continue;
    if (doctor.length()) continuation = String(text::support::kRaContinuation, 1);
    doctor = claim.getString(cc::kDoctor);
    // The stamp is padded to its column width because the doctor follows it in the sought key. A
    // stamp shorter than the column would otherwise put the doctor's first characters in the wrong
    // place.
    String sought = String(stamp).pad(schema::tableById(tbl::kMoney)->columns[mc::kStamp].width) + doctor;
    int found = 0;
    money.seek(sought, found);
    // A row that is already there is left as it is, so running the repair again adds no second row
    // for the same stamp and doctor.
    if (found) continue;
    String file = sv::trimmed(claim.getString(cc::kRafile));
    if (file.length()) {
      file.subString(1, file.length());
      file = String("R") + file;
    }
    Record row;
    row.setString(doctor, mc::kDoctor);
    row.setString(String(text::support::kRaRowDescription, 1), mc::kDescr);
    row.setString(file, mc::kFilename);
    row.setLong(claim.getLong(cc::kRadate), mc::kDate);
    row.setString(String(text::support::kRaRowKind, 1), mc::kKind);
    row.setString(stamp, mc::kStamp);
    row.setLong(2, mc::kRowtype);
    row.setString(continuation, mc::kRunmark);
    sv::write(money, row);
  }
}

void reapplyAllPayments(SupportState&) {
  namespace p = paymentrec;
  Qel::onReapplyPayments = 1;
  // This view numbers its record by paymentrec fields, not by table columns as the other views
  // here do, because the payment record is handed to queuePaymentChange. Its fields must be read
  // and set with p and not pc.
  List links(1);
  tableviews::addLink(links, p::kPaymentKey, kKey, pc::kPaykey, 0);
  tableviews::addLink(links, p::kDoctor, kChar, pc::kDoctor, 0);
  tableviews::addLink(links, p::kPaymentPatient, kChar, pc::kPatkey, 0);
  tableviews::addLink(links, p::kPayer, kChar, pc::kPayer, 0);
  tableviews::addLink(links, p::kAccount, kChar, pc::kAccount, 0);
  tableviews::addLink(links, p::kStatementKey, kChar, pc::kStmtkey, 0);
  tableviews::addLink(links, p::kProvider, kChar, pc::kProvider, 0);
  tableviews::addLink(links, p::kApplied, kChar, pc::kApplied, 0);
  tableviews::addLink(links, p::kManual, kLogical, pc::kManual, 0);
  Vue payments;
  tableviews::openView(payments, links, {tbl::kPayment}, tag::payment::kPaykey);
  Vue items;
  openStatementItems(items);
  AccountChanges* changes = DocumentFrame::get().accountChanges();
  for (Record payment = payments.goBeg(); !payment.isBlank(); payment = sv::next(payments, payment)) {
    Record none;
    // Each payment is queued against a blank record, manual ones included, and before its applied
    // amount is set to zero.
    if (changes) changes->queuePaymentChange(none, payment);
    // A payment applied by hand keeps its applied amount, and its statement item is not touched.
    // For the others both are set to zero, provided the item is found.
    if (!payment.getLong(p::kManual)) {
      payment.setString(String(kZero), p::kApplied);
      Record item = sv::find(items, payment.getString(p::kStatementKey));
      if (!item.isBlank()) {
        item.setString(String(kZero), xc::kPaid);
        item.setString(String(kZero), xc::kAdjust);
        sv::write(items, item);
      }
    }
    sv::write(payments, payment);
  }
}

// Empties the statement items and builds them again, first from payments and then from claims.
// Each new item gets a new key, which goes back into the row it came from; until both loops have
// ended, payments and claims not yet reached still name items that were removed.
void rebuildStatementItems(SupportState&) {
  Vue items;
  openStatementItems(items);
  sv::removeAll(items);
  items.index(0, 0, 0);
  Vue payments;
  sv::openTable(payments, tbl::kPayment,
                {{pc::kPaykey, kKey}, {pc::kDoctor, kChar}, {pc::kPatkey, kChar}, {pc::kPayer, kChar},
                 {pc::kAccount, kChar}, {pc::kStmtkey, kChar}, {pc::kProvider, kChar}, {pc::kPaydate, kDate},
                 {pc::kRefno, kChar}, {pc::kAmount, kChar}, {pc::kApplied, kChar}},
                tag::payment::kPaykey);
  for (Record payment = payments.goBeg(); !payment.isBlank(); payment = sv::next(payments, payment)) {
    Record item;
    // One number serves for both tables, so this copy holds only while payments and statement
    // items number these columns alike. The date and the source key are set separately below.
    for (int column : {xc::kDoctor, xc::kPatkey, xc::kPayer, xc::kAccount, xc::kProvider, xc::kRefno, xc::kAmount,
                       xc::kPaid}) {
      item.setString(payment.getString(column), column);
    }
    item.setLong(payment.getLong(pc::kPaydate), xc::kItemdate);
    item.setString(payment.getString(pc::kPaykey), xc::kSourcekey);
    item.setLong(1, xc::kIspayment);
    String key;
    // A payment whose item could not be written is passed over and keeps its former key.
    if (!sv::write(items, item, key)) continue;
    payment.setString(key, pc::kStmtkey);
    sv::write(payments, payment);
  }
  items.index(0, 0, 0);
  Vue claims;
  openClaimsForItems(claims);
  Vue doctors;
  openDoctors(doctors);
  for (Record claim = claims.goBeg(); !claim.isBlank(); claim = sv::next(claims, claim)) {
    // The old key names an item that was removed above. Blanking it makes writeStatementItem start
    // a new item and see that the key differs, so that it is stored in the claim.
    claim.setString(String(), cc::kStmtkey);
    writeStatementItem(items, doctors, claims, claim, true);
  }
  items.index(0, 0, 0);
  claims.index(0, 0, 0);
}

void dateUnpaidArchivedItems(SupportState&) {
  Vue claims;
  sv::openTable(claims, tbl::kClaim, {{cc::kClaimkey, kKey}, {cc::kStatus, kChar}, {cc::kRadate, kDate}},
                tag::claim::kClaimkey);
  Vue items;
  openItems(items, {{sc::kItemkey, kKey}, {sc::kClaimkey, kChar}, {sc::kRflag, kChar}, {sc::kFeepaid, kChar},
                    {sc::kRadate, kDate}});
  for (Record claim = claims.goBeg(); !claim.isBlank(); claim = sv::next(claims, claim)) {
    if (!hasStatus(claim, claimstatus::kArchived)) continue;
    for (Record item = firstItem(items, claim); !item.isBlank(); item = sv::next(items, item)) {
      // Three conditions must hold before the claim's date replaces the item's: the claim is
      // archived, the item is marked and nothing was paid on it. A date the item already had is
      // overwritten.
      if (sv::trimmed(item.getString(sc::kRflag)).length() == 0) continue;
      if (item.getString(sc::kFeepaid).valueLong() != 0) continue;
      item.setLong(claim.getLong(cc::kRadate), sc::kRadate);
      sv::write(items, item);
    }
  }
}
