/*
 * Runs the demo practice's reports through the queue into a PDF and compares the totals printed
 * there with totals computed here straight from the table rows. The expected side is kept apart
 * from the report templates: rows are filtered and summed in C++, formatted as the line the report
 * should print, and then looked for in the PDF's bytes. The fixture supplies the run and the
 * tables, while the large test drives a list of cases that each pair report parameters with a
 * matching row filter. Rows that a test adds must be in place before the report runs, since both
 * sides read the same tables. The smaller tests cover the template folder, the free query,
 * parameters holding quotes, and remittance items whose claim was paid twice.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "schema/Columns.h"
#include "tests/app_reports/DemoReportFixtures.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// The sign is printed apart from the digits because whole-number division would lose it below one
// unit: -5 gives 0 before the point, so the text is built as "-" + "0" + ".05". 123456 becomes
// "1234.56", without a thousands separator.
std::string money(long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%ld.%02ld", cents < 0 ? "-" : "", std::labs(cents) / 100, std::labs(cents) % 100);
  return text;
}

// Rounds instead of truncating, since a decimal such as 0.29 times 100 comes out just under 29 as
// a double and would be cut to 28. Sums are then kept in whole cents, so adding many rows brings
// no drift. An empty field counts as 0.
long cents(Record& row, int column) {
  return std::lround(std::atof(DocumentHarness::str(row, column).c_str()) * 100);
}

// One system report: its REPORT row, the parameters its caller hands it,
// and the lines its totals must print, worked out from the tables.
struct Case {
  // Number and description together pick the report: "Patient Statement" appears under both 40810
  // and 10000, with different parameter lists.
  const char* docu;
  const char* description;
  // Matched by position, so a blank string has to hold the place of a selection that is left open.
  std::vector<std::string> parameters;
  // Called when the case's turn comes, not when the list is built. The functions hold references
  // to the test's local variables, so they must not outlive the test body.
  std::function<std::vector<std::string>()> totals;
};

// The demo practice's system reports, each run through the queue into a
// PDF file chosen in the print options.
class SystemReports : public kvo::test::DemoReportRuns {
 protected:
  // Gives back the PDF's contents, not its path: callers look for "%PDF-" at the start and search
  // the rest. Each call names the same OUT.PDF, so a result has to be taken from the returned
  // string and not from the file later on.
  std::string pdf(const char* docu, const char* description, const std::vector<std::string>& parameters,
                  int queryMode = 0) {
    return run(docu, description, parameters, "OUT.PDF", queryMode);
  }
  // Returns a fresh vector each time. Copy a row or its text out of the result before the
  // statement ends, as a reference into the temporary would dangle; a range-for over the call is
  // fine because the loop keeps it alive.
  std::vector<Record> rows(int table) { return d.rows(table); }
  static std::string s(Record& r, int column) { return DocumentHarness::str(r, column); }
  // Both ends count as inside, so a row dated on the last day of a selection is included.
  static bool inRange(Record& r, int column, long from, long to) {
    return r.getLong(column) >= from && r.getLong(column) <= to;
  }
};

// The label brings its own colon and space: "Items listed: " with 3 gives "Items listed: 3".
std::string count(const char* label, int n) { return std::string(label) + std::to_string(n); }

// The remittance items of the demo practice whose claim header, found by
// account and sequence number together, passes the test: the post-R.A.
// report's last line.
std::vector<std::string> remittanceTotals(std::vector<Record> heads, std::vector<Record> items,
                                          const std::function<bool(Record& head, Record& item)>& wanted) {
  // The pointers lead into heads, which this function owns as a by-value parameter and does not
  // change after filling the map, so they hold until it returns.
  std::map<std::string, Record*> byHeader;
  for (Record& h : heads) {
    // The bar keeps the two parts distinct: "1" with "23" and "12" with "3" would otherwise share
    // the key "123". If two headers agree in both parts, the later one replaces the earlier.
    byHeader[DocumentHarness::str(h, col::rahead::kAccountno) + "|" + DocumentHarness::str(h, col::rahead::kSeqno)] = &h;
  }
  int n = 0;
  long submitted = 0, paid = 0;
  for (Record& item : items) {
    auto head = byHeader.find(DocumentHarness::str(item, col::raitem::kAccountno) + "|" +
                              DocumentHarness::str(item, col::raitem::kSeqno));
    // An item without a header is left out of the count and sums. This check has to come first,
    // because the filter is handed the header itself.
    if (head == byHeader.end() || !wanted(*head->second, item)) continue;
    ++n;
    submitted += cents(item, col::raitem::kSubmitted);
    paid += cents(item, col::raitem::kPaidamt);
  }
  // A selection that matches nothing would make the comparison meaningless, as zeros could agree
  // with an empty report.
  EXPECT_GT(n, 0);
  return {"Items listed: " + std::to_string(n) + ", submitted: " + money(submitted) + ", paid: " + money(paid)};
}

}  // namespace

// Checks the link in both directions: the first loop finds a file for each REPORT row, the second
// finds a row for each file, so neither a missing template nor a leftover one passes.
TEST_F(SystemReports, EveryReportRowNamesATemplateInTheReportFolder) {
  std::set<std::string> named;
  int queries = 0;
  for (Record& r : rows(tbl::kReport)) {
    const std::string name = s(r, col::report::kTemplate);
    named.insert(name);
    EXPECT_TRUE(std::ifstream(data + "\\RPT\\" + name + ".RPT").good()) << name;
    // The type letter and the query flag record the same fact in two columns and have to agree:
    // "Q" with a flag other than zero, "R" with zero.
    EXPECT_EQ(s(r, col::report::kType), r.getLong(col::report::kQuery) ? "Q" : "R") << name;
    queries += r.getLong(col::report::kQuery) != 0;
  }
  EXPECT_EQ(queries, 1);
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((data + "\\RPT\\*.RPT").c_str(), &found);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The first match already arrived with FindFirstFileA, so the body must run once before the next
  // file is asked for.
  do {
    std::string file = found.cFileName;
    // Drops the four characters of ".RPT" to get back the name as the row holds it: "ECHO.RPT" is
    // looked up as "ECHO". The lookup is case-sensitive.
    EXPECT_EQ(named.count(file.substr(0, file.size() - 4)), 1u) << file << " is named by no REPORT row";
  } while (FindNextFileA(h, &found));
  FindClose(h);
}

// Each report over the demo practice: a PDF whose totals are those of the
// tables for the same selection.
TEST_F(SystemReports, EachReportsTotalsAreThoseOfTheTables) {
  namespace cc = col::claim;
  // The same period is written twice, as day numbers for filtering rows and as text for the report
  // parameters. Change both together, or the two sides select different periods.
  const long from = DocumentHarness::day(2023, 1, 1);
  const long to = DocumentHarness::day(2024, 3, 15);
  const std::string fromText = "20230101";
  const std::string toText = "20240315";

  // The claims' doctor, patient and claim that the cases look at: the
  // doctor and the patient with the most claims, and a claim with items.
  for (int table : {tbl::kClaim, tbl::kService, tbl::kPayment, tbl::kRx, tbl::kVisit, tbl::kSchedule}) {
    // Stops the test here, because the code below takes the first row of these tables and front()
    // on an empty vector is undefined.
    ASSERT_FALSE(rows(table).empty()) << "the demo practice has rows in table " << table;
  }
  std::vector<Record> claims = rows(tbl::kClaim);
  // Counts claims per value of the column and returns the most frequent value. On a tie the
  // smallest key wins, because the map is sorted and max_element keeps the first of equals.
  auto most = [&](int column) {
    std::map<std::string, int> n;
    for (Record& c : claims) ++n[s(c, column)];
    return std::max_element(n.begin(), n.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  };
  const std::string doctorKey = most(cc::kDoctor);
  const std::string patientKey = most(cc::kPatkey);
  // Some reports select the doctor by this provider number and others by the row key. Both come
  // from one DOCTOR row, so the filters below can compare the key in either case.
  std::string provider;
  for (Record& doctor : rows(tbl::kDoctor)) {
    if (s(doctor, col::doctor::kKey) == doctorKey) provider = s(doctor, col::doctor::kProvider);
  }
  // Taken from a service item instead of a claim, which ensures that the claim has at least one
  // item to print.
  const std::string claimKey = s(rows(tbl::kService).front(), col::service::kClaimkey);
  const std::string ministry = "0000000000";

  // Builds a totals function for a claim list. The inner lambda copies wanted, label and owing
  // because they are parameters that are gone once this call returns; claims belongs to the test
  // and can be held by reference.
  auto claimTotals = [&](const std::function<bool(Record&)>& wanted, const char* label, bool owing) {
    return [&, wanted, label, owing] {
      int n = 0;
      long billed = 0, paid = 0;
      for (Record& c : claims) {
        if (!wanted(c)) continue;
        ++n;
        billed += cents(c, cc::kAmount);
        paid += cents(c, cc::kPaid);
      }
      EXPECT_GT(n, 0) << label;
      std::string sums = "Total billed: " + money(billed) + ", paid: " + money(paid);
      // For example, 100.00 billed and 25.00 paid adds ", owing: 75.00". Set for the two patient
      // statements, not for the plain claim lists.
      if (owing) sums += ", owing: " + money(billed - paid);
      return std::vector<std::string>{count(label, n), sums};
    };
  };
  // The counterpart of claimTotals for reports that end in a bare count. It reads its table when
  // called, so rows added further down are counted too.
  auto listed = [&](int table, const char* label, const std::function<bool(Record&)>& wanted) {
    return [&, table, label, wanted] {
      int n = 0;
      for (Record& r : rows(table)) n += wanted(r) ? 1 : 0;
      EXPECT_GT(n, 0) << label;
      return std::vector<std::string>{count(label, n)};
    };
  };
  auto all = [](Record&) { return true; };

  const std::string doctorsClaimsStatus = s(claims.front(), cc::kStatus);
  Record firstPayment = rows(tbl::kPayment).front();
  const std::string paymentKey = s(firstPayment, col::payment::kPaykey);
  // The demo practice sends no requisitions: two of the doctor's own, one
  // with two tests chosen out of three.
  namespace lr = col::labreq;
  namespace lt = col::labreqte;
  // The new row's key is kept because the tests below point back to their requisition through it.
  const std::string sent = d.addRow(tbl::kLabreq, {{lr::kPatient, patientKey}, {lr::kDoctor, doctorKey},
                                                   {lr::kProvider, provider}, {lr::kDate, "20240301"},
                                                   {lr::kStatus, "S"}, {lr::kReqno, "00000101"}});
  d.addRow(tbl::kLabreq, {{lr::kPatient, patientKey}, {lr::kDoctor, doctorKey}, {lr::kProvider, provider},
                          {lr::kDate, "20240310"}, {lr::kStatus, "I"}, {lr::kReqno, "00000102"}});
  // The third test is there to be left out: the requisition's case counts chosen rows, so a report
  // that ignored the flag would print 3 instead of 2.
  for (const char* chosen : {"1", "1", "0"}) {
    d.addRow(tbl::kLabreqte, {{lt::kReqkey, sent}, {lt::kTestcode, "GLU"}, {lt::kDescriptio, "Glucose"},
                              {lt::kChosen, chosen}});
  }
  Record firstRequisition = rows(tbl::kLabreq).front();
  // Gives the Held Memos case rows to list, since its count must be above zero.
  for (const char* refKey : {"0000000011", "0000000012"}) {
    d.addRow(tbl::kMemohold, {{col::memohold::kRefkey, refKey}, {col::memohold::kTable, "PATIENT"}});
  }
  const std::string requisitionKey = s(firstRequisition, col::labreq::kKey);
  const std::string labProvider = s(firstRequisition, col::labreq::kProvider);
  const std::string labState = s(firstRequisition, col::labreq::kStatus);
  // Filter values are read from an existing row instead of being written out, so at least that row
  // matches on doctor and status. Visits and requisitions are handled the same way.
  Record firstRx = rows(tbl::kRx).front();
  const std::string rxDoctor = s(firstRx, col::rx::kDoctor);
  const std::string rxStatus = s(firstRx, col::rx::kStatus);
  Record firstVisit = rows(tbl::kVisit).front();
  const std::string visitDoctor = s(firstVisit, col::visit::kDoctor);
  const std::string visitState = s(firstVisit, col::visit::kState);
  const std::string appointmentKey = s(rows(tbl::kSchedule).front(), col::schedule::kKey);
  // The first remittance run of the batches and the eligibility answers
  // that found a health number invalid.
  std::string runRow, runStamp;
  for (Record& m : rows(tbl::kMoney)) {
    // The empty check keeps the first run found. The report is given the row's key, while the
    // table side recognises the same run by its stamp, so both are saved.
    if (runRow.empty() && s(m, col::money::kKind) == "B") {
      runRow = s(m, col::money::kKey);
      runStamp = s(m, col::money::kStamp);
    }
  }
  ASSERT_FALSE(runRow.empty()) << "the demo practice has remittance runs";
  long answerDay = 0;
  for (Record& p : rows(tbl::kPatient)) {
    // Goes on past rows whose date is zero, until a patient with status "R" has a real day.
    if (!answerDay && s(p, col::patient::kStatus) == "R") answerDay = p.getLong(col::patient::kObecdate);
  }
  ASSERT_NE(answerDay, 0) << "the demo practice has invalid health numbers";
  // One day in two forms: this text goes to the report, and answerDay itself filters the rows.
  const std::string answerText = ReportQueue::dateText(Date(answerDay)).pText();
  auto invalidNumbers = [&](long first, long last) {
    return listed(tbl::kPatient, "Patients listed: ", [&, first, last](Record& p) {
      return s(p, col::patient::kStatus) == "R" && inRange(p, col::patient::kObecdate, first, last);
    });
  };

  // In each case the parameters and the filter state one selection twice. A parameter left blank
  // has no condition in the filter, and a start of "00000000" has no lower bound there, so
  // changing one side means changing the other.
  const std::vector<Case> cases = {
      {"10000", "Claims by Doctor", {fromText, toText},
       [&] {
         int n = 0;
         for (Record& c : claims) n += inRange(c, cc::kClaimdate, from, to) ? 1 : 0;
         return std::vector<std::string>{"Grand total: " + std::to_string(n) + " claims"};
       }},
      {"10000", "Patient List", {""},
       listed(tbl::kPatient, "Patients listed: ", [](Record& p) { return p.getLong(col::patient::kInactive) == 0; })},
      {"10000", "Doctor's Claims", {fromText, toText, doctorsClaimsStatus, ministry, "", doctorKey, provider, ""},
       claimTotals(
           [&](Record& c) {
             return s(c, cc::kDoctor) == doctorKey && inRange(c, cc::kClaimdate, from, to) &&
                    s(c, cc::kStatus) == doctorsClaimsStatus && s(c, cc::kPayer) == ministry;
           },
           "Claims listed: ", false)},
      {"20200", "Claims List", {fromText, toText, "", "", "", doctorKey},
       claimTotals([&](Record& c) { return s(c, cc::kDoctor) == doctorKey && inRange(c, cc::kClaimdate, from, to); },
                   "Claims listed: ", false)},
      {"40810", "Patient Statement", {fromText, toText, patientKey, "", ministry},
       claimTotals(
           [&](Record& c) {
             return s(c, cc::kPatkey) == patientKey && inRange(c, cc::kClaimdate, from, to) &&
                    s(c, cc::kPayer) == ministry;
           },
           "Claims listed: ", true)},
      {"10000", "Patient Statement", {fromText, toText, patientKey, provider, ""},
       claimTotals(
           [&](Record& c) {
             // The report gets the provider number, but claims carry the doctor's key, so the
             // filter compares that instead.
             return s(c, cc::kPatkey) == patientKey && s(c, cc::kDoctor) == doctorKey &&
                    inRange(c, cc::kClaimdate, from, to);
           },
           "Claims listed: ", true)},
      {"30210", "Claim", {patientKey, claimKey},
       [&] {
         int n = 0;
         long billed = 0;
         for (Record& item : rows(tbl::kService)) {
           if (s(item, col::service::kClaimkey) != claimKey) continue;
           ++n;
           // Adds up the items' own fees, not the amount stored on the claim, so the report's
           // total is checked against its detail rows.
           billed += cents(item, col::service::kFeesub);
         }
         return std::vector<std::string>{"Items: " + std::to_string(n) + ", billed: " + money(billed)};
       }},
      {"30100", "Patient Information", {patientKey}, [] { return std::vector<std::string>{"Patients listed: 1"}; }},
      {"30820", "Cash Receipt", {"", paymentKey},
       [&] {
         return std::vector<std::string>{"Receipts: 1, received: " + money(cents(firstPayment, col::payment::kAmount)) +
                                         ", applied: " + money(cents(firstPayment, col::payment::kApplied))};
       }},
      {"20800", "Payments List", {fromText, toText, "", "", "", "", ""},
       [&] {
         int n = 0;
         long received = 0, applied = 0;
         for (Record& p : rows(tbl::kPayment)) {
           if (!inRange(p, col::payment::kPaydate, from, to)) continue;
           ++n;
           received += cents(p, col::payment::kAmount);
           applied += cents(p, col::payment::kApplied);
         }
         EXPECT_GT(n, 0);
         return std::vector<std::string>{count("Payments listed: ", n),
                                         "Total received: " + money(received) + ", applied: " + money(applied)};
       }},
      {"30400", "Laboratory Requisition", {"", requisitionKey},
       listed(tbl::kLabreqte, "Tests: ",
              [&](Record& t) {
                return s(t, col::labreqte::kReqkey) == requisitionKey && t.getLong(col::labreqte::kChosen) != 0;
              })},
      {"20400", "Laboratory Requisitions", {"00000000", toText, labState, "", "", "", labProvider},
       listed(tbl::kLabreq, "Requisitions listed: ",
              [&](Record& r) {
                return s(r, col::labreq::kProvider) == labProvider && s(r, col::labreq::kStatus) == labState &&
                       r.getLong(col::labreq::kDate) <= to;
              })},
      {"30500", "Prescription", {"", s(firstRx, col::rx::kKey)},
       [] { return std::vector<std::string>{"Prescriptions: 1"}; }},
      {"20500", "Prescriptions", {"00000000", toText, rxStatus, "", "", rxDoctor},
       listed(tbl::kRx, "Prescriptions listed: ",
              [&](Record& r) {
                return s(r, col::rx::kDoctor) == rxDoctor && s(r, col::rx::kStatus) == rxStatus &&
                       r.getLong(col::rx::kDate) <= to;
              })},
      {"20600", "Encounters", {"00000000", toText, visitState, "", "", visitDoctor},
       listed(tbl::kVisit, "Encounters listed: ",
              [&](Record& v) {
                return s(v, col::visit::kDoctor) == visitDoctor && s(v, col::visit::kState) == visitState &&
                       v.getLong(col::visit::kDate) <= to;
              })},
      {"30700", "Appointment", {"", appointmentKey}, [] { return std::vector<std::string>{"Appointments: 1"}; }},
      {"50500", "Fee Codes", {""},
       listed(tbl::kFeecode, "Fee codes listed: ", [](Record& f) { return !DocumentHarness::str(f, col::feecode::kCode).empty(); })},
      {"50100", "Doctors", {""}, listed(tbl::kDoctor, "Doctors listed: ", all)},
      {"50200", "Referring Doctors", {""}, listed(tbl::kRefer, "Referring doctors listed: ", all)},
      {"50600", "Drug Codes", {""}, listed(tbl::kRxcode, "Drugs listed: ", all)},
      {"60200", "Held Memos", {}, listed(tbl::kMemohold, "Memos held: ", all)},
      {"31100", "Post R.A. Processing", {runRow},
       [&] {
         // An item has no stamp of its own in this check; it belongs to the run whose stamp its
         // header carries.
         return remittanceTotals(rows(tbl::kRahead), rows(tbl::kRaitem), [&](Record& head, Record&) {
           return s(head, col::rahead::kBatchstamp) == runStamp;
         });
       }},
      {"10000", "Post R.A. Processing", {fromText, toText, "", ministry, "", "", "", ""},
       [&] {
         // Selects by the item's date and ignores the header's fields, yet items without a header
         // still drop out inside remittanceTotals.
         return remittanceTotals(rows(tbl::kRahead), rows(tbl::kRaitem), [&](Record&, Record& item) {
           return inRange(item, col::raitem::kRadate, from, to);
         });
       }},
      {"60100", "Invalid Health #'s", {answerText, answerText}, invalidNumbers(answerDay, answerDay)},
      {"10000", "Invalid Health #'s", {"00000000", toText, "", ministry, "", "", "", ""},
       invalidNumbers(1, to)},
      {"20100", "Patient List", {""},
       listed(tbl::kPatient, "Patients listed: ", [](Record& p) { return p.getLong(col::patient::kInactive) == 0; })},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> expected = c.totals();
    const std::string file = pdf(c.docu, c.description, c.parameters);
    // A result that is not a PDF ends the whole test, as searching it for totals would just add
    // misleading failures.
    ASSERT_EQ(file.rfind("%PDF-", 0), 0u) << c.docu << " " << c.description;
    for (const std::string& line : expected) {
      // The opening parenthesis starts a literal string in PDF, so the line has to begin a piece
      // of printed text. This relies on the text being stored uncompressed in the file. Whatever
      // follows the line is not compared.
      EXPECT_NE(file.find("(" + line), std::string::npos) << c.docu << " " << c.description << ": " << line;
    }
  }
}

// The query's Input is its whole selection; its value never reaches any
// formula but the selection.
TEST_F(SystemReports, TheQuerySelectsWhatItsTextSays) {
  // Repeats the query's condition in C++: not inactive, and sex "F". The two must be kept in step.
  int women = 0;
  for (Record& p : rows(tbl::kPatient)) {
    women += p.getLong(col::patient::kInactive) == 0 && s(p, col::patient::kSex) == "F";
  }
  ASSERT_GT(women, 0);
  const std::string text =
      pdf("10000", "Patient Query", {"not {PATIENT.INACTIVE} and {PATIENT.SEX} = \"F\""}, 1);
  EXPECT_NE(text.find("(Patients listed: " + std::to_string(women)), std::string::npos);
}

// A parameter is a value: typed quotes and formula words select nothing.
TEST_F(SystemReports, AParameterWithQuotesIsAValueNotFormulaText) {
  // Comes from an actual claim, so a count of zero is not explained by a doctor without claims.
  std::string doctorKey = s(rows(tbl::kClaim).front(), col::claim::kDoctor);
  // The inputs try to end a double-quoted text, a single-quoted text and a bracketed condition.
  // They stand in the third place, where the case list passes a claim status. Taken as plain
  // values they equal no status; taken as formula text, "1" = "1" would let claims through.
  for (const char* input : {"\" or \"1\" = \"1", "' or '1' = '1", "X\") or (\"1\" = \"1"}) {
    const std::string text =
        pdf("10000", "Doctor's Claims", {"00000000", "20240315", input, "", "", doctorKey, "", ""});
    // Here the closing parenthesis is part of the search, so the printed count has to be exactly
    // 0.
    EXPECT_NE(text.find("(Claims listed: 0)"), std::string::npos) << input;
  }
}

// A claim paid again by a later run has a second header with the same claim
// number: each item is found under its own header by the claim number and
// the header's sequence number together, and counts for its own run only.
TEST_F(SystemReports, ThePostRaReportFindsEachItemUnderItsOwnHeader) {
  std::vector<Record> runs;
  for (Record& m : rows(tbl::kMoney)) {
    if (s(m, col::money::kKind) == "B") runs.push_back(m);
  }
  // Both runs[0] and runs[1] are read next.
  ASSERT_GE(runs.size(), 2u);
  const std::string firstStamp = s(runs[0], col::money::kStamp);
  const std::string laterStamp = s(runs[1], col::money::kStamp);
  std::string account;
  for (Record& h : rows(tbl::kRahead)) {
    // Picks a claim number that already has a header in the first run, so the header added below
    // makes it a claim with two.
    if (account.empty() && s(h, col::rahead::kBatchstamp) == firstStamp) account = s(h, col::rahead::kAccountno);
  }
  ASSERT_FALSE(account.empty());
  namespace rh = col::rahead;
  namespace ri = col::raitem;
  // The sequence number is what tells the new header from the first run's header for the same
  // account; the item added next carries the same pair.
  d.addRow(tbl::kRahead, {{rh::kBatchstamp, laterStamp}, {rh::kAccountno, account}, {rh::kStatus, "R"},
                          {rh::kSeqno, "9999999999"}});
  // The submitted amount doubles as a marker to search for in each run's PDF.
  d.addRow(tbl::kRaitem, {{ri::kAccountno, account}, {ri::kSeqno, "9999999999"}, {ri::kFeecode, "A007"},
                          {ri::kSubmitted, "987.65"}, {ri::kPaidamt, "0.00"}, {ri::kExplcode, "30"}});
  for (int run : {0, 1}) {
    const std::string stamp = run ? laterStamp : firstStamp;
    // Computed after the extra rows were added, so the later run's totals include the new item and
    // the first run's must not.
    const std::vector<std::string> totals =
        remittanceTotals(rows(tbl::kRahead), rows(tbl::kRaitem),
                         [&](Record& head, Record&) { return s(head, rh::kBatchstamp) == stamp; });
    const std::string file = pdf("31100", "Post R.A. Processing", {s(runs[size_t(run)], col::money::kKey)});
    EXPECT_NE(file.find("(" + totals[0]), std::string::npos) << run << ": " << totals[0];
    // Compares two truth values, which covers both runs in one line: the marker must be absent for
    // run 0 and present for run 1. Matching items by claim number alone could put it under the
    // wrong run.
    EXPECT_EQ(file.find("987.65") != std::string::npos, run == 1) << run;
    // The journal row names the run "R..."; the heading, the file read.
    const std::string runName = s(runs[size_t(run)], col::money::kFilename);
    // Ensures that the letter dropped in the next check really is the "R": a journal name "R123"
    // is expected in the heading as ", file P123".
    ASSERT_EQ(runName.substr(0, 1), "R");
    EXPECT_NE(file.find(", file P" + runName.substr(1)), std::string::npos) << runName;
  }
}
