// The billing, payment and counter repairs, each over a data directory
// damaged for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/admin/SupportRepairs.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace cc = col::claim;
namespace sc = col::service;
namespace mc = col::money;

// Each test gets a new fixture, adds the rows that show one kind of damage, calls the repair with
// state and reads the tables back. Rows are found by the key in column 0, which the tests choose
// themselves.
class BillingRepairs : public ::testing::Test {
 protected:
  // The repairs receive nothing but state, so it must name the harness's data directory before the
  // first of them is called.
  void SetUp() override { state.dataDirectory = String(d.dataDirectory().c_str()); }
  // The flag is static and reapplyAllPayments() sets it; left at 1 it would carry over into the
  // next test.
  void TearDown() override { Qel::onReapplyPayments = 0; }

  // Gives a blank record when no row has the key, so callers can tell a deleted row by isBlank().
  Record row(int tableId, const std::string& key) {
    for (Record& r : d.rows(tableId)) {
      if (DocumentHarness::str(r, 0) == key) return r;
    }
    return Record();
  }
  std::string value(int tableId, const std::string& key, int col) {
    Record r = row(tableId, key);
    // A missing row gives "(none)" and an empty column gives "", so a check for an empty value
    // cannot pass because the row has gone.
    return r.isBlank() ? "(none)" : DocumentHarness::str(r, col);
  }
  std::vector<std::string> keys(int tableId) {
    std::vector<std::string> out;
    for (Record& r : d.rows(tableId)) out.push_back(DocumentHarness::str(r, 0));
    return out;
  }
  std::string counter() {
    // Takes the first row, so the counter table must not be empty. setCounter() depends on the
    // same.
    Record r = d.rows(tbl::kOdometer)[0];
    return DocumentHarness::str(r, col::odometer::kSeqno);
  }
  void setCounter(const char* value) {
    Record r = d.rows(tbl::kOdometer)[0];
    // The old row is deleted before the new one is added, so that a single row remains for
    // counter() to read.
    d.deleteRow(tbl::kOdometer, DocumentHarness::str(r, 0));
    d.addRow(tbl::kOdometer, {{col::odometer::kSeqno, value}});
  }
  void item(const char* key, const char* claim, const char* submitted, const char* paid, const char* mark = "",
            const char* code = "") {
    d.addRow(tbl::kService, {{sc::kItemkey, key},
                             {sc::kClaimkey, claim},
                             {sc::kFeesub, submitted},
                             {sc::kFeepaid, paid},
                             {sc::kRflag, mark},
                             {sc::kExplcode, code}});
  }

  DocumentHarness d;
  SupportState state;
};

// The counter is raised to the highest key of every table it numbers (the
// mail and the communication log too), and never lowered.
TEST_F(BillingRepairs, TheCounterIsOnlyEverRaisedToTheHighestKeyOfAnyTable) {
  setCounter("2000000050");
  d.addRow(tbl::kPatient, {{0, "2000000040"}});
  // The highest key, 2000000040, is below the counter's 2000000050, so there is nothing to raise.
  rebuildSequenceCounter(state);
  EXPECT_EQ(state.found, 0) << "already above every key";
  EXPECT_EQ(counter(), "2000000050") << "never lowered";

  // The mail key is the higher of the two new ones. Had the repair looked at patients alone, the
  // counter would have stopped at 2000000060.
  d.addRow(tbl::kMail, {{0, "2000000070"}});
  d.addRow(tbl::kPatient, {{0, "2000000060"}});
  rebuildSequenceCounter(state);
  EXPECT_EQ(state.found, 1);
  EXPECT_EQ(counter(), "2000000070") << "the mail's keys come from the same counter";
}

TEST_F(BillingRepairs, HeaderValuesAreCopiedIntoTheClaimsItems) {
  // The claim has a claim date but no entry date, and the item below has no patient, doctor,
  // program or dates, so whatever is found there afterwards came from the claim.
  d.addRow(tbl::kClaim, {{0, "2000000001"},
                         {cc::kDoctor, "2000000100"},
                         {cc::kPatkey, "2000000200"},
                         {cc::kClaimdate, "20240310"},
                         {cc::kPayprog, "2"}});
  item("2000000011", "2000000001", "10.00", "0.00");
  copyClaimHeaderToItems(state);
  Record claim = row(tbl::kClaim, "2000000001");
  EXPECT_EQ(claim.getLong(cc::kEntrydate), DocumentHarness::day(2024, 3, 10)) << "a claim without one gets its date";
  Record it = row(tbl::kService, "2000000011");
  EXPECT_EQ(DocumentHarness::str(it, sc::kPatkey), "2000000200");
  EXPECT_EQ(DocumentHarness::str(it, sc::kDoctor), "2000000100");
  EXPECT_EQ(it.getLong(sc::kPayprog), 2);
  // The claim's one date ends up in both of the item's dates.
  EXPECT_EQ(it.getLong(sc::kServdate), DocumentHarness::day(2024, 3, 10));
  EXPECT_EQ(it.getLong(sc::kEntrydate), DocumentHarness::day(2024, 3, 10));
}

TEST_F(BillingRepairs, EveryClaimIsBilledToTheMinistryWithItsStatementItem) {
  // The claim refers to the doctor by key, while the statement item carries the provider number,
  // so the repair needs this row to get from one to the other.
  d.addRow(tbl::kDoctor, {{0, "2000000100"}, {col::doctor::kProvider, "012345"}});
  d.addRow(tbl::kClaim, {{0, "2000000001"},
                         {cc::kDoctor, "2000000100"},
                         {cc::kPayer, "9999999999"},
                         {cc::kClaimno, "00000042"},
                         {cc::kAmount, "25.00"}});
  resetClaimPayers(state);
  EXPECT_EQ(value(tbl::kClaim, "2000000001", cc::kPayer), "0000000000");
  // The claim holds the key of its statement item and the item holds the claim's key as its
  // source. Both directions are checked.
  const std::string itemKey = value(tbl::kClaim, "2000000001", cc::kStmtkey);
  ASSERT_FALSE(itemKey.empty());
  Record it = row(tbl::kPayxclai, itemKey);
  EXPECT_EQ(DocumentHarness::str(it, col::payxclai::kPayer), "0000000000");
  EXPECT_EQ(DocumentHarness::str(it, col::payxclai::kSourcekey), "2000000001");
  EXPECT_EQ(DocumentHarness::str(it, col::payxclai::kProvider), "012345");
  EXPECT_EQ(DocumentHarness::str(it, col::payxclai::kRefno), "00000042");
  EXPECT_EQ(it.getLong(col::payxclai::kIspayment), 0);
}

TEST_F(BillingRepairs, MarksOtherThanRAreClearedAndTheirClaimsCompletedAgain) {
  d.addRow(tbl::kClaim, {{0, "2000000001"}, {cc::kStatus, "E"}});
  d.addRow(tbl::kClaim, {{0, "2000000002"}, {cc::kStatus, "E"}});
  // The two claims start alike in status E and differ in the mark alone: Y is cleared and its
  // claim goes to C, R stays and its claim keeps E.
  item("2000000011", "2000000001", "10.00", "0.00", "Y");
  item("2000000012", "2000000002", "10.00", "0.00", "R");
  clearItemMarks(state);
  EXPECT_EQ(value(tbl::kService, "2000000011", sc::kRflag), "");
  EXPECT_EQ(value(tbl::kClaim, "2000000001", cc::kStatus), "C");
  EXPECT_EQ(value(tbl::kService, "2000000012", sc::kRflag), "R");
  EXPECT_EQ(value(tbl::kClaim, "2000000002", cc::kStatus), "E");
}

// A rejected claim whose items all carry code 35 goes, and its items with
// it; one with another code stays.
TEST_F(BillingRepairs, RejectedClaimsOfCode35GoWithTheirItems) {
  d.addRow(tbl::kClaim, {{0, "2000000001"}, {cc::kStatus, "R"}});
  d.addRow(tbl::kClaim, {{0, "2000000002"}, {cc::kStatus, "R"}});
  // This claim has no items at all, so there is none to speak against its removal. The fourth
  // claim has an item of code 35 but is not rejected, and stays.
  d.addRow(tbl::kClaim, {{0, "2000000003"}, {cc::kStatus, "R"}});
  d.addRow(tbl::kClaim, {{0, "2000000004"}, {cc::kStatus, "C"}});
  item("2000000011", "2000000001", "10.00", "0.00", "", "35");
  item("2000000012", "2000000001", "10.00", "0.00", "", "35");
  item("2000000021", "2000000002", "10.00", "0.00", "", "20");
  item("2000000022", "2000000002", "10.00", "0.00", "", "35");
  item("2000000041", "2000000004", "10.00", "0.00", "", "35");
  purgeRejectedClaims(state);
  EXPECT_EQ(keys(tbl::kClaim), (std::vector<std::string>{"2000000002", "2000000004"}))
      << "a rejected claim without items goes too";
  EXPECT_EQ(keys(tbl::kService), (std::vector<std::string>{"2000000021", "2000000022", "2000000041"}));
}

TEST_F(BillingRepairs, TwoDigitExpiryYearsTakeTheirCentury) {
  const struct {
    int storedYear;
    int year;
  } cases[] = {{1998, 1998}, {98, 1998}, {5, 2005}, {2049, 2049}, {2050, 1950}};
  int n = 0;
  for (const auto& c : cases) {
    char stored[16];
    // Pads the year to four digits, so 98 is stored as 00980615 and 5 as 00050615. The month and
    // day must come through the repair unchanged.
    std::snprintf(stored, sizeof stored, "%04d0615", c.storedYear);
    d.addRow(tbl::kPatient, {{0, std::to_string(2000000001 + n++)}, {col::patient::kExpiry, stored}});
  }
  // A patient without an expiry date does not stay empty: the last check expects the day number of
  // a default-constructed Date.
  d.addRow(tbl::kPatient, {{0, "2000000099"}});
  fixCardExpiryCentury(state);
  // Restarting the count makes the keys line up with the cases again, the first case being
  // 2000000001.
  n = 0;
  for (const auto& c : cases) {
    Record p = row(tbl::kPatient, std::to_string(2000000001 + n++));
    int day = 0, month = 0, year = 0;
    Date(p.getLong(col::patient::kExpiry)).getDayMonthYear(day, month, year);
    EXPECT_EQ(year, c.year) << c.storedYear;
    EXPECT_EQ(month, 6);
    EXPECT_EQ(day, 15);
  }
  EXPECT_EQ(row(tbl::kPatient, "2000000099").getLong(col::patient::kExpiry), Date().dayNumber);
}

TEST_F(BillingRepairs, RemittedClaimsTakeTheStatusTheirItemsGive) {
  // These claims carry a ministry claim number, which is what makes them count as remitted. The
  // sixth claim is added without one and keeps its status.
  auto claim = [this](const char* key, const char* status) {
    d.addRow(tbl::kClaim, {{0, key}, {cc::kStatus, status}, {cc::kMohclaimno, "MOH1"}});
  };
  claim("2000000001", "T");
  // Paid in full gives A, nothing paid gives R, and 15.00 of 20.00 gives E. The fourth claim has
  // the same shortfall as the third, but on an item marked Y, and gives A.
  item("2000000011", "2000000001", "20.00", "20.00");
  claim("2000000002", "T");
  item("2000000021", "2000000002", "20.00", "0.00");
  claim("2000000003", "T");
  item("2000000031", "2000000003", "20.00", "15.00");
  claim("2000000004", "T");
  item("2000000041", "2000000004", "20.00", "15.00", "Y");
  claim("2000000005", "A");
  item("2000000051", "2000000005", "20.00", "0.00");
  d.addRow(tbl::kClaim, {{0, "2000000006"}, {cc::kStatus, "C"}});
  rederiveRaClaimStatus(state, false);
  EXPECT_EQ(state.found, 1);
  EXPECT_EQ(value(tbl::kClaim, "2000000001", cc::kStatus), "A");
  EXPECT_EQ(value(tbl::kClaim, "2000000002", cc::kStatus), "R");
  EXPECT_EQ(value(tbl::kClaim, "2000000003", cc::kStatus), "E");
  EXPECT_EQ(value(tbl::kClaim, "2000000004", cc::kStatus), "A") << "its shortfall is on a marked item";
  EXPECT_EQ(value(tbl::kClaim, "2000000005", cc::kStatus), "A") << "archived claims are left";
  EXPECT_EQ(value(tbl::kClaim, "2000000006", cc::kStatus), "C") << "not remitted";
  // With true the archived claims are worked out again as well: the fifth has 0.00 paid of 20.00
  // and turns from A to R.
  rederiveRaClaimStatus(state, true);
  EXPECT_EQ(value(tbl::kClaim, "2000000005", cc::kStatus), "R");
}

TEST_F(BillingRepairs, RemittanceRunRowsAreMarkedAndTheMissingOnesRebuilt) {
  // The first two rows share the stamp S1, so the second of them is marked as a continuation. S2
  // stands on one row and gets no mark, although its doctor also appears under S1.
  d.addRow(tbl::kMoney, {{0, "2900000001"}, {mc::kStamp, "S1"}, {mc::kDoctor, "A"}});
  d.addRow(tbl::kMoney, {{0, "2900000002"}, {mc::kStamp, "S1"}, {mc::kDoctor, "B"}});
  d.addRow(tbl::kMoney, {{0, "2900000003"}, {mc::kStamp, "S2"}, {mc::kDoctor, "A"}});
  markRaRunContinuations(state);
  EXPECT_EQ(value(tbl::kMoney, "2900000001", mc::kRunmark), "");
  EXPECT_EQ(value(tbl::kMoney, "2900000002", mc::kRunmark), "X");
  EXPECT_EQ(value(tbl::kMoney, "2900000003", mc::kRunmark), "");

  auto claim = [this](const char* key, const char* stamp, const char* doctor) {
    d.addRow(tbl::kClaim, {{0, key},
                           {cc::kRaref, stamp},
                           {cc::kDoctor, doctor},
                           {cc::kRafile, "PC1234.001"},
                           {cc::kRadate, "20240320"}});
  };
  // S1 already has a row for each of its doctors. S3 has none, and three claims of two doctors
  // must give two rows, not three.
  claim("2900000011", "S1", "A");
  claim("2900000012", "S1", "B");
  claim("2900000013", "S3", "A");
  claim("2900000014", "S3", "B");
  claim("2900000015", "S3", "B");
  rebuildRaRunRows(state);
  int s1 = 0;
  std::vector<std::pair<std::string, std::string>> s3;
  for (Record& m : d.rows(tbl::kMoney)) {
    const std::string stamp = DocumentHarness::str(m, mc::kStamp);
    if (stamp == "S1") ++s1;
    if (stamp != "S3") continue;
    s3.emplace_back(DocumentHarness::str(m, mc::kDoctor), DocumentHarness::str(m, mc::kRunmark));
    // The rebuilt row takes its file name from the claim's PC1234.001 with the first letter
    // changed to R, and its date from the claim's remittance date.
    EXPECT_EQ(DocumentHarness::str(m, mc::kFilename), "RC1234.001");
    EXPECT_EQ(DocumentHarness::str(m, mc::kDescr), "R.A. Processing");
    EXPECT_EQ(DocumentHarness::str(m, mc::kKind), "B");
    EXPECT_EQ(m.getLong(mc::kDate), DocumentHarness::day(2024, 3, 20));
  }
  EXPECT_EQ(s1, 2) << "existing rows are not repeated";
  // Sorting by doctor makes the comparison independent of the order in which the rows are read.
  // The continuation mark must be on B's row.
  std::sort(s3.begin(), s3.end());
  EXPECT_EQ(s3, (std::vector<std::pair<std::string, std::string>>{{"A", ""}, {"B", "X"}}));
}

TEST_F(BillingRepairs, StatementItemsAreRebuiltForEveryPaymentAndClaim) {
  // This item belongs to no payment or claim. It must disappear, as the count of two below leaves
  // room for one item per source.
  d.addRow(tbl::kPayxclai, {{0, "2000000900"}, {col::payxclai::kRefno, "STALE"}});
  d.addRow(tbl::kPayment, {{0, "2000000001"}, {col::payment::kPayer, "9999999999"}, {col::payment::kAmount, "5.00"}});
  d.addRow(tbl::kClaim, {{0, "2000000002"}, {cc::kAccount, "2000000300"}, {cc::kAmount, "25.00"}});
  rebuildStatementItems(state);
  std::vector<Record> items = d.rows(tbl::kPayxclai);
  ASSERT_EQ(items.size(), 2u);
  for (Record& it : items) {
    // The source key tells the payment's item from the claim's, since the new items' own keys are
    // not known beforehand. Each source must in turn hold the key of its new item.
    const std::string source = DocumentHarness::str(it, col::payxclai::kSourcekey);
    if (source == "2000000001") {
      EXPECT_EQ(it.getLong(col::payxclai::kIspayment), 1);
      EXPECT_EQ(value(tbl::kPayment, source, col::payment::kStmtkey), DocumentHarness::str(it, 0));
    } else {
      EXPECT_EQ(source, "2000000002");
      EXPECT_EQ(it.getLong(col::payxclai::kIspayment), 0);
      EXPECT_EQ(DocumentHarness::str(it, col::payxclai::kAccount), "2000000300");
      EXPECT_EQ(value(tbl::kClaim, source, cc::kStmtkey), DocumentHarness::str(it, 0));
    }
  }
}

TEST_F(BillingRepairs, PaymentsAreQueuedAndOnlyTheAutomaticOnesStartAgainFromNothing) {
  // The item belongs to the automatic payment and starts with amounts in both columns, so the
  // zeros checked below are the work of the repair.
  d.addRow(tbl::kPayxclai, {{0, "2000000011"}, {col::payxclai::kPaid, "5.00"}, {col::payxclai::kAdjust, "1.00"}});
  d.addRow(tbl::kPayment,
           {{0, "2000000001"}, {col::payment::kStmtkey, "2000000011"}, {col::payment::kApplied, "5.00"}});
  d.addRow(tbl::kPayment, {{0, "2000000002"}, {col::payment::kApplied, "7.00"}, {col::payment::kManual, "1"}});
  reapplyAllPayments(state);
  // The repair resets the amounts and raises this flag; the payments are not applied again within
  // the call.
  EXPECT_EQ(Qel::onReapplyPayments, 1);
  EXPECT_EQ(value(tbl::kPayment, "2000000001", col::payment::kApplied), "0.00");
  EXPECT_EQ(value(tbl::kPayxclai, "2000000011", col::payxclai::kPaid), "0.00");
  EXPECT_EQ(value(tbl::kPayxclai, "2000000011", col::payxclai::kAdjust), "0.00");
  EXPECT_EQ(value(tbl::kPayment, "2000000002", col::payment::kApplied), "7.00") << "a manual payment keeps its amounts";
}

TEST_F(BillingRepairs, UnpaidMarkedItemsOfArchivedClaimsTakeTheRemittanceDate) {
  d.addRow(tbl::kClaim, {{0, "2000000001"}, {cc::kStatus, "A"}, {cc::kRadate, "20240320"}});
  d.addRow(tbl::kClaim, {{0, "2000000002"}, {cc::kStatus, "E"}, {cc::kRadate, "20240320"}});
  // This item meets all the conditions: marked, unpaid and on an archived claim. The next three
  // each miss one: the second is paid, the third has no mark and the last is on a claim of status
  // E.
  item("2000000011", "2000000001", "10.00", "0.00", "Y");
  item("2000000012", "2000000001", "10.00", "10.00", "Y");
  item("2000000013", "2000000001", "10.00", "0.00");
  item("2000000021", "2000000002", "10.00", "0.00", "Y");
  dateUnpaidArchivedItems(state);
  // Both claims carry this same remittance date, so an item that was wrongly included would show
  // it.
  const long day = DocumentHarness::day(2024, 3, 20);
  EXPECT_EQ(row(tbl::kService, "2000000011").getLong(sc::kRadate), day);
  EXPECT_NE(row(tbl::kService, "2000000012").getLong(sc::kRadate), day);
  EXPECT_NE(row(tbl::kService, "2000000013").getLong(sc::kRadate), day);
  EXPECT_NE(row(tbl::kService, "2000000021").getLong(sc::kRadate), day);
}

}  // namespace
