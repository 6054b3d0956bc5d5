/*
 * Writes made-up claims and payments row by row into a RowTarget. writeAccountPractice checks that
 * there are people to draw from and hands over to an AccountWriter, which writes the claims first,
 * remembers them, and then draws the account of each payment from that list. Claims and payments
 * each get a statement row as well, whose SOURCEKEY holds the key of the claim or payment it
 * stands for. The first refused row stops the run, and rows already appended are not taken back
 * here.
 */
#include "tools/mkdata/AccountPractice.h"

#include <cstdio>

#include "schema/Catalogue.h"
#include "tools/mkdata/Calendar.h"

namespace mkdata {
namespace {

constexpr const char* privatePayer = "9999999999";

// Private fees: forms, notes and services the health plan does not pay.
constexpr int privateFees[] = {2500, 3000, 4500, 6000, 7500, 12000, 15000};
// Runs parallel to privateFees: one index picks both the fee and its code, so the two lists must
// keep the same length and order.
constexpr const char* privateCodes[] = {"K001", "A007", "A001", "A003", "A004", "K013", "A130"};

// Turns cents into dollars, right-aligned to ten characters: 2500 becomes "25.00" with five spaces
// in front, and -1000 becomes "-10.00" with four.
std::string amountText(long long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%10.2f", static_cast<double>(cents) / 100.0);
  return text;
}

// What a payment needs to know of a claim already written. The patient, doctor and insurer are
// indexes into the lists of AccountPeople, so those lists must not change during the run; the
// amount is in cents.
struct WrittenClaim {
  int patient;
  int doctor;
  int day;
  int insurer;  // -1: private
  long long amount;
};

// Keeps references to the target, the people and the random source, so all three must outlive it.
// The four rows are reused for the whole run and cleared before each filling, so that no value of
// an earlier record is left in the next.
class AccountWriter {
 public:
  AccountWriter(RowTarget& target, const AccountPeople& people, DemoRandom& random)
      : target_(target), people_(people), random_(random) {}

  bool write(int claims, int payments) {
    // The count must not be negative, because the cast would turn it into a huge size.
    written_.reserve(static_cast<std::size_t>(claims));
    for (int i = 0; i < claims; ++i) {
      if (!writeClaim()) return false;
    }
    // Claims are drawn with repetition, so one may get several payments and another none. Without
    // any claims the loop ends at once and the result is still true.
    for (int i = 0; i < payments && !written_.empty(); ++i) {
      if (!writePayment(written_[random_.below(static_cast<int>(written_.size()))])) return false;
    }
    return true;
  }

  std::string failedTable;

 private:
  // Keeps the name of the refused table, which writeAccountPractice passes on to its caller.
  bool put(const Row& row) {
    if (target_.append(row.table(), row.values())) return true;
    failedTable = row.table().pName;
    return false;
  }

  const char* payerOf(const WrittenClaim& c) const {
    return c.insurer < 0 ? privatePayer : people_.insurers[static_cast<std::size_t>(c.insurer)].c_str();
  }

  // Draws the patient, doctor, day and payer, then writes one to three items, the claim and its
  // statement row. The keys are taken up front because the items need the claim's key and the
  // claim needs the statement's.
  bool writeClaim() {
    WrittenClaim c{};
    c.patient = random_.below(static_cast<int>(people_.patients.size()));
    const AccountPeople::Patient& p = people_.patients[static_cast<std::size_t>(c.patient)];
    // Nine times in ten the claim goes to the patient's own doctor; otherwise any doctor is drawn,
    // which may be the same one again.
    c.doctor = random_.percent(90) ? p.doctor : random_.below(static_cast<int>(people_.doctors.size()));
    c.day = people_.today - random_.between(1, 365);
    // Without insurers every claim is private. The empty check comes first, so below is not asked
    // to choose from an empty list.
    c.insurer = (people_.insurers.empty() || random_.percent(70))
                    ? -1
                    : random_.below(static_cast<int>(people_.insurers.size()));
    const AccountPeople::Doctor& d = people_.doctors[static_cast<std::size_t>(c.doctor)];
    const std::string claimKey = people_.nextKey();
    const std::string statementKey = people_.nextKey();
    // Drops the first two characters and keeps up to eight of the rest. A number of fewer than two
    // characters would make substr throw.
    const std::string claimNumber = people_.nextClaimNumber().substr(2, 8);
    const int program = c.insurer < 0 ? 3 : 4;

    const int itemCount = random_.between(1, 3);
    for (int i = 0; i < itemCount; ++i) {
      const int fee = random_.below(static_cast<int>(std::size(privateFees)));
      // Now and then a credit: a discount or a refund of an earlier charge.
      const long long cents = random_.percent(3) ? -1000 : privateFees[fee];
      // Fees of 25.00 and 60.00 with one credit of 10.00 add up to 7500 cents. A claim made up of
      // credits alone has an amount below zero.
      c.amount += cents;
      item_.clear();
      item_.set("ITEMKEY", people_.nextKey()).set("CLAIMKEY", claimKey).set("FEECODE", privateCodes[fee]);
      item_.set("SUFFIX", "A").set("UNITS", "1").set("PERCENT", "100");
      item_.set("NEEDREFER", false).set("NEEDHOSP", false).set("NEEDADMIT", false).set("NEEDDIAG", false);
      item_.set("PATKEY", p.key).set("SERVDATE", dateText(c.day));
      item_.set("FEESUB", amountText(cents)).set("FEEPAID", amountText(0));
      item_.set("PAYPROG", std::to_string(program)).set("DOCTOR", d.key);
      item_.set("ENTRYDATE", dateText(c.day)).set("RULEFLAG", false);
      if (!put(item_)) return false;
    }

    // Comes after the items because AMOUNT is their sum, known only when the loop is done.
    claim_.clear();
    claim_.set("CLAIMKEY", claimKey).set("DOCTOR", d.key).set("PATKEY", p.key).set("PAYER", payerOf(c));
    // Only private claims fill ACCOUNT, with the patient's own key; for insured claims the field
    // stays cleared.
    if (c.insurer < 0) claim_.set("ACCOUNT", p.key);
    claim_.set("STMTKEY", statementKey).set("CLAIMDATE", dateText(c.day)).set("ENTRYDATE", dateText(c.day));
    claim_.set("STATUS", "C").set("PAYPROG", std::to_string(program)).set("STANDARD", false);
    claim_.set("REFERRED", false).set("INHOSP", false).set("MANREVIEW", false);
    claim_.set("CLAIMNO", claimNumber).set("PAID", amountText(0)).set("FLAG24", false);
    claim_.set("AMOUNT", amountText(c.amount)).set("ADJUST", amountText(0));
    // The time counts seconds from midnight and falls between 32400 (9:00) and 61199 (one second
    // before 17:00).
    claim_.set("EDITDATE", dateText(c.day)).set("EDITTIME", std::to_string(9 * 3600 + random_.below(8 * 3600)));
    claim_.set("FLAG34", false).set("EDTERROR", false);
    if (!put(claim_)) return false;

    statement_.clear();
    statement_.set("STMTKEY", statementKey).set("DOCTOR", d.key).set("PATKEY", p.key).set("PAYER", payerOf(c));
    if (c.insurer < 0) statement_.set("ACCOUNT", p.key);
    statement_.set("SOURCEKEY", claimKey).set("PROVIDER", d.provider).set("ITEMDATE", dateText(c.day));
    statement_.set("ISPAYMENT", false).set("REFNO", claimNumber).set("AMOUNT", amountText(c.amount));
    statement_.set("PAID", amountText(0)).set("ADJUST", amountText(0));
    if (!put(statement_)) return false;
    // Remembered only after all its rows were accepted, so a payment can't refer to a claim that
    // is partly written.
    written_.push_back(c);
    return true;
  }

  // Pays 30 to 100 percent of the claim, cut down to whole dollars: 45 percent of 7500 cents is
  // 3375, which becomes 3300. A claim of zero or less gets a payment of 10.00. The claim's own
  // rows are not updated, so its PAID stays 0.
  bool writePayment(const WrittenClaim& c) {
    const AccountPeople::Patient& p = people_.patients[static_cast<std::size_t>(c.patient)];
    const AccountPeople::Doctor& d = people_.doctors[static_cast<std::size_t>(c.doctor)];
    const std::string paymentKey = people_.nextKey();
    const std::string statementKey = people_.nextKey();
    int day = c.day + random_.between(3, 60);
    // A recent claim could otherwise be paid in the future: one from two days ago with a draw of
    // 30 days is paid today.
    if (day > people_.today) day = people_.today;
    // Part of the claim or all of it, in whole dollars.
    long long cents = c.amount > 0 ? (c.amount * random_.between(30, 100) / 100) / 100 * 100 : 1000;
    if (cents <= 0) cents = 1000;
    const bool isManual = random_.percent(3);
    payment_.clear();
    payment_.set("PAYKEY", paymentKey).set("DOCTOR", d.key).set("PATKEY", p.key).set("PAYER", payerOf(c));
    if (c.insurer < 0) payment_.set("ACCOUNT", p.key);
    payment_.set("STMTKEY", statementKey).set("PROVIDER", d.provider).set("PAYDATE", dateText(day));
    payment_.set("FLAG8", false).set("REFNO", c.insurer < 0 ? "CASH" : "CHEQUE");
    // A payment applied by hand is applied in full. The statement row below carries the same
    // figure in PAID, and the two must agree.
    payment_.set("AMOUNT", amountText(cents)).set("APPLIED", amountText(isManual ? cents : 0));
    payment_.set("MANUAL", isManual).set("STAMPDATE", dateText(day)).set("STAMPTIME", std::to_string(10 * 3600));
    if (!put(payment_)) return false;
    statement_.clear();
    statement_.set("STMTKEY", statementKey).set("DOCTOR", d.key).set("PATKEY", p.key).set("PAYER", payerOf(c));
    if (c.insurer < 0) statement_.set("ACCOUNT", p.key);
    statement_.set("SOURCEKEY", paymentKey).set("PROVIDER", d.provider).set("ITEMDATE", dateText(day));
    statement_.set("ISPAYMENT", true).set("REFNO", c.insurer < 0 ? "CASH" : "CHEQUE");
    statement_.set("AMOUNT", amountText(cents)).set("PAID", amountText(isManual ? cents : 0));
    statement_.set("ADJUST", amountText(0));
    return put(statement_);
  }

  RowTarget& target_;
  const AccountPeople& people_;
  DemoRandom& random_;
  std::vector<WrittenClaim> written_;
  // The lookup's result is dereferenced at once, so the catalogue must hold these four table
  // names.
  Row claim_{*schema::tableByName("CLAIM")};
  Row item_{*schema::tableByName("SERVICE")};
  Row statement_{*schema::tableByName("PAYXCLAI")};
  Row payment_{*schema::tableByName("PAYMENT")};
};

}  // namespace

// Without patients or doctors there is nobody to draw, so this succeeds only if nothing was asked
// for, and leaves failedTable untouched otherwise.
bool writeAccountPractice(RowTarget& target, const AccountPeople& people, int claims, int payments,
                          DemoRandom& random, std::string& failedTable) {
  if (people.patients.empty() || people.doctors.empty()) return claims == 0 && payments == 0;
  AccountWriter writer(target, people, random);
  if (writer.write(claims, payments)) return true;
  failedTable = writer.failedTable;
  return false;
}

}  // namespace mkdata
