/*
 * Writes the demo practice into memory and checks that its content hangs together, from column
 * widths to claim totals and the appointment book. Demo does the writing in its constructor and
 * keeps the rows, the counters and the outcome; the tests read the rows through MemoryTarget. Most
 * of them share the one practice from demo(), so they must leave its rows as they are: a later
 * test compares the whole map with a freshly written one. The health number and calendar functions
 * the demo builds on are checked first with fixed values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "schema/Catalogue.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DemoPractice.h"
#include "tools/mkdata/HealthNumber.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Accepts each row and never fails, so a Demo that is not written was refused by the writer
// itself.
class MemoryTarget : public mkdata::RowTarget {
 public:
  bool append(const schema::Table& table, const std::vector<std::string>& values) override {
    rows[table.pName].push_back(values);
    return true;
  }
  // Needs a table from the catalogue, a column of that table and a row that exists; none of these
  // is checked. It cannot be const because operator[] on the map may insert, and looking up a
  // table without rows adds an empty entry that the whole-map comparison would see.
  const std::string& value(const char* pTable, std::size_t row, const char* pColumn) {
    return rows[pTable][row][schema::columnNumber(*schema::tableByName(pTable), pColumn)];
  }
  std::map<std::string, Rows> rows;
};

// One fixed day, so that the dates checked below do not move with the clock.
int today() {
  int day = 0;
  mkdata::parseDateText("20240315", day);
  return day;
}

// The constructor reports failure through isWritten and error, not by throwing, so tests assert
// isWritten before they read rows.
struct Demo {
  MemoryTarget target;
  mkdata::DemoCounters counters;
  bool isWritten = false;
  std::string error;
  explicit Demo(int patients = 300, int day = today()) {
    mkdata::DemoOptions options;
    options.today = day;
    options.patients = patients;
    isWritten = mkdata::writeDemoPractice(target, options, counters, error);
  }
};

// Built on the first call and kept for the rest of the run, which saves writing 300 patients again
// for each test.
Demo& demo() {
  static Demo shared;
  return shared;
}

// Rounds instead of truncating: 19.99 * 100 comes out just under 1999 in floating point, and a
// plain cast would give 1998. The text must not be empty, since stod throws on it.
long long cents(const std::string& text) { return std::llround(std::stod(text) * 100); }

// The expected digit agrees with the mod 10 rule. For 987654321 the digits 9, 7, 5, 3, 1 are
// doubled and their digits summed (9+5+1+6+2 = 23), the others add 20, and 43 needs 7 to reach a
// multiple of ten.
TEST(HealthNumber, CheckDigitFollowsTheOntarioRule) {
  EXPECT_TRUE(mkdata::isValidHealthNumber("9876543217"));
  EXPECT_TRUE(mkdata::isValidHealthNumber("1234567897"));
  // In turn: a wrong check digit, nine digits, eleven digits, and a letter among ten characters.
  EXPECT_FALSE(mkdata::isValidHealthNumber("9876543210"));
  EXPECT_FALSE(mkdata::isValidHealthNumber("987654321"));
  EXPECT_FALSE(mkdata::isValidHealthNumber("98765432170"));
  EXPECT_FALSE(mkdata::isValidHealthNumber("98765A3217"));
  EXPECT_EQ(mkdata::healthNumberCheckDigit("987654321"), 7);
}

TEST(Calendar, DayNumbersRoundTripAndKnowTheWeekday) {
  int day = 0;
  ASSERT_TRUE(mkdata::parseDateText("20240229", day));
  EXPECT_EQ(mkdata::dateText(day), "20240229");
  EXPECT_EQ(mkdata::weekday(day), 4);  // a Thursday
  EXPECT_EQ(mkdata::dateText(day + 1), "20240301");
  ASSERT_TRUE(mkdata::parseDateText("19700101", day));
  // Day numbers count from 1 January 1970 as day 0, and weekdays from Sunday as 0, so that
  // Thursday is 4.
  EXPECT_EQ(day, 0);
  EXPECT_EQ(mkdata::weekday(day), 4);
  // In turn: 29 February outside a leap year, month 13, seven digits, dashes, and day 0. The text
  // with dashes has eight characters, so a check of the length alone would let it through.
  for (const char* bad : {"20230229", "20241301", "2024011", "2024-1-1", "20240100"})
    EXPECT_FALSE(mkdata::parseDateText(bad, day)) << bad;
}

TEST(DemoPractice, EveryValueFitsItsColumn) {
  ASSERT_TRUE(demo().isWritten) << demo().error;
  for (const auto& [name, rows] : demo().target.rows) {
    // The names were taken from the tables passed to append, so the lookup is expected to succeed.
    const schema::Table& table = *schema::tableByName(name);
    std::set<std::string> keys;
    for (const auto& row : rows) {
      // Must stop on a mismatch, because the loop below uses the row's positions to index the
      // table's columns.
      ASSERT_EQ(row.size(), table.columns.size()) << name;
      EXPECT_TRUE(keys.insert(row[0]).second) << name << " key " << row[0];
      for (std::size_t i = 0; i < row.size(); ++i) {
        const schema::Column& column = table.columns[i];
        const std::string& value = row[i];
        // An empty value is a blank field and is allowed in a column of any type; without this
        // skip a blank logical would fail the T or F check.
        if (value.empty()) continue;
        SCOPED_TRACE(std::string(name) + "." + column.pName + " = '" + value + "'");
        int day = 0;
        switch (column.type) {
          case schema::FieldType::Character:
            EXPECT_LE(static_cast<int>(value.size()), column.width);
            break;
          case schema::FieldType::Numeric:
            // The width counts the sign and the point as well: "-12.50" takes six places.
            EXPECT_LE(static_cast<int>(value.size()), column.width);
            EXPECT_EQ(value.find_first_not_of("0123456789-."), std::string::npos);
            break;
          case schema::FieldType::Date: EXPECT_TRUE(mkdata::parseDateText(value, day)); break;
          case schema::FieldType::Logical: EXPECT_TRUE(value == "T" || value == "F"); break;
          // The width of a memo column is that of the reference kept in the record, not of the
          // text, so there is no length to check.
          case schema::FieldType::Memo: break;
        }
      }
    }
  }
}

TEST(DemoPractice, HasThePracticeAUserExpects) {
  Demo& d = demo();
  ASSERT_TRUE(d.isWritten) << d.error;
  auto& rows = d.target.rows;
  EXPECT_EQ(rows["DOCTOR"].size(), 3u);
  EXPECT_EQ(rows["DOCTHOUR"].size(), 3u);
  EXPECT_EQ(rows["PATIENT"].size(), 300u);
  EXPECT_GE(rows["REFER"].size(), 5u);
  EXPECT_GE(rows["HOSPITAL"].size(), 3u);
  EXPECT_GE(rows["FEECODE"].size(), 10u);
  EXPECT_GE(rows["DIAGCODE"].size(), 10u);
  for (std::size_t i = 0; i < rows["DOCTOR"].size(); ++i) {
    const std::string& provider = d.target.value("DOCTOR", i, "PROVIDER");
    EXPECT_EQ(provider.size(), 6u);
    EXPECT_EQ(provider.find_first_not_of("0123456789"), std::string::npos);
  }
  int ruled = 0;
  for (std::size_t i = 0; i < rows["FEECODE"].size(); ++i) {
    const bool isRuled = d.target.value("FEECODE", i, "RULECHECK") == "T";
    // An empty limit means none is set. The check runs one way: a code with any of these limits
    // must have RULECHECK on, but a code may have it on without one of them.
    const bool hasLimit = !d.target.value("FEECODE", i, "DAYMAX").empty() ||
                          !d.target.value("FEECODE", i, "FREQMAX").empty() ||
                          !d.target.value("FEECODE", i, "MINAGEYRS").empty();
    if (hasLimit) {
      EXPECT_TRUE(isRuled) << d.target.value("FEECODE", i, "CODE");
    }
    ruled += isRuled ? 1 : 0;
  }
  EXPECT_GE(ruled, 5) << "codes with billing limits to try the rules on";
  EXPECT_EQ(d.target.value("DOCTHOUR", 0, "MONSLOT"), "15");
  // Times are stored as 1000000 plus the seconds since midnight: 1032400 is 32400 seconds, or
  // 9:00, and 1061200 is 61200 seconds, or 17:00.
  EXPECT_EQ(d.target.value("DOCTHOUR", 0, "MONBEG1"), "1032400");
  EXPECT_EQ(d.target.value("DOCTHOUR", 0, "FRIEND2"), "1061200");
  EXPECT_EQ(d.target.value("DOCTHOUR", 0, "SATSLOT"), "");
  EXPECT_EQ(d.target.value("DOCTHOUR", 0, "SUNBEG1"), "");
  std::set<std::string> healthNumbers;
  for (std::size_t i = 0; i < rows["PATIENT"].size(); ++i) {
    const std::string& number = d.target.value("PATIENT", i, "HEALTHNO");
    // Numbers of patients from elsewhere do not follow the Ontario rule, so they are neither
    // validated nor counted.
    if (d.target.value("PATIENT", i, "HCPROV") != "ON") continue;
    EXPECT_TRUE(mkdata::isValidHealthNumber(number)) << number;
    EXPECT_TRUE(healthNumbers.insert(number).second) << "duplicate " << number;
  }
  // Keeps the loop above from passing with little checked: more than 250 of the 300 patients must
  // have gone through it.
  EXPECT_GT(healthNumbers.size(), 250u);
}

// Every doctor sends to one laboratory by default, whose code table holds
// tests for requisition boxes and for the grid, one of them private. Its
// requisitions go out in the format of the laboratory whose result files
// the demo's inbox holds (laboratory 0), not the placeholder laboratory's.
TEST(DemoPractice, EveryDoctorHasADefaultLaboratoryWithTestCodes) {
  Demo& d = demo();
  ASSERT_TRUE(d.isWritten) << d.error;
  auto& rows = d.target.rows;
  ASSERT_EQ(rows["LAB"].size(), 1u);
  const std::string& lab = d.target.value("LAB", 0, "KEY");
  EXPECT_EQ(d.target.value("LAB", 0, "PLUGIN"), "KVOL0");
  // The name of the code table is itself data in the LAB row. It has to be in the catalogue before
  // value() is called with it, since value() dereferences the lookup.
  const std::string& table = d.target.value("LAB", 0, "CODETABLE");
  ASSERT_NE(schema::tableByName(table), nullptr) << table << " is a table the data directory holds";
  std::set<std::string> doctors;
  for (std::size_t i = 0; i < rows["LABLIST"].size(); ++i) {
    EXPECT_EQ(d.target.value("LABLIST", i, "LAB"), lab);
    EXPECT_EQ(d.target.value("LABLIST", i, "DEFAULT"), "D");
    EXPECT_FALSE(d.target.value("LABLIST", i, "ACCOUNT").empty());
    doctors.insert(d.target.value("LABLIST", i, "DOCTOR"));
  }
  for (std::size_t i = 0; i < rows["DOCTOR"].size(); ++i) {
    // LABLIST refers to a doctor by KEY. The set folds repeated entries, so this asks that each
    // doctor is listed at least once.
    EXPECT_EQ(doctors.count(d.target.value("DOCTOR", i, "KEY")), 1u);
  }
  bool hasBox = false, hasGrid = false, hasPrivate = false;
  for (std::size_t i = 0; i < rows[table].size(); ++i) {
    const std::string& type = d.target.value(table.c_str(), i, "REQTYPE");
    // The range test below compares text, which matches number order only at equal length: "010"
    // would also fall between "01" and "31".
    ASSERT_EQ(type.size(), 2u);
    hasGrid = hasGrid || type == "00";
    hasBox = hasBox || (type >= "01" && type <= "31");
    hasPrivate = hasPrivate || d.target.value(table.c_str(), i, "PRIVATE") == "T";
  }
  EXPECT_TRUE(hasBox);
  EXPECT_TRUE(hasGrid);
  EXPECT_TRUE(hasPrivate);
}

TEST(DemoPractice, ClaimsAreWholeAndInEveryState) {
  Demo& d = demo();
  ASSERT_TRUE(d.isWritten) << d.error;
  auto& target = d.target;
  // Adds up each claim's items in whole cents, so the comparison with the claim's amount is exact.
  std::map<std::string, long long> itemTotals;
  for (std::size_t i = 0; i < target.rows["SERVICE"].size(); ++i)
    itemTotals[target.value("SERVICE", i, "CLAIMKEY")] += cents(target.value("SERVICE", i, "FEESUB"));
  // Leads from a statement back to the claim it was made from, so the loop below can check the
  // link in both directions.
  std::map<std::string, std::string> statementSource;
  for (std::size_t i = 0; i < target.rows["PAYXCLAI"].size(); ++i)
    statementSource[target.value("PAYXCLAI", i, "STMTKEY")] = target.value("PAYXCLAI", i, "SOURCEKEY");
  std::set<std::string> patients, batches;
  for (std::size_t i = 0; i < target.rows["PATIENT"].size(); ++i) patients.insert(target.value("PATIENT", i, "PATKEY"));
  for (std::size_t i = 0; i < target.rows["MONEY"].size(); ++i) batches.insert(target.value("MONEY", i, "STAMP"));

  std::map<char, int> states;
  std::set<std::string> claimNumbers;
  for (std::size_t i = 0; i < target.rows["CLAIM"].size(); ++i) {
    const std::string& key = target.value("CLAIM", i, "CLAIMKEY");
    // An empty status reads as a null character here and would show up as a ninth state at the
    // end.
    char status = target.value("CLAIM", i, "STATUS")[0];
    ++states[status];
    // For a claim without items the lookup inserts a total of zero, so such a claim passes only if
    // its amount is zero too.
    EXPECT_EQ(cents(target.value("CLAIM", i, "AMOUNT")), itemTotals[key]) << key;
    EXPECT_EQ(statementSource[target.value("CLAIM", i, "STMTKEY")], key);
    EXPECT_TRUE(patients.count(target.value("CLAIM", i, "PATKEY")));
    EXPECT_TRUE(claimNumbers.insert(target.value("CLAIM", i, "CLAIMNO")).second);
    EXPECT_EQ(target.value("CLAIM", i, "CLAIMNO").size(), 8u);
    const std::string& batch = target.value("CLAIM", i, "BATCHREF");
    // Claims in these four states must name a batch that exists in MONEY. State A is in neither
    // this list nor the next, so neither reference is checked for it.
    if (status == 'T' || status == 'E' || status == 'R' || status == 'X') {
      EXPECT_TRUE(batches.count(batch)) << key << " " << status;
    }
    if (status == 'C' || status == 'I' || status == 'O') {
      EXPECT_EQ(target.value("CLAIM", i, "RAREF"), "");
    }
  }
  // By now each claim has an entry in the totals, so a larger size means that some item names a
  // claim key that does not exist.
  EXPECT_EQ(itemTotals.size(), target.rows["CLAIM"].size()) << "every item belongs to a claim";
  for (char letter : std::string("CIXRTOEA")) EXPECT_GT(states[letter], 0) << letter;
  // The line above looked up all eight letters, so the size stays at eight only if no other state
  // occurs.
  EXPECT_EQ(states.size(), 8u);
}

// The book has no overlaps but the one double-booked slot of the first
// doctor's next working day, which shows the schedule views' over-booking.
TEST(DemoPractice, AppointmentsLieAroundTodayWithoutOverlapsButTheShowcaseSlot) {
  Demo& d = demo();
  ASSERT_TRUE(d.isWritten) << d.error;
  auto& target = d.target;
  // Spans of start and end seconds, grouped by doctor and date joined into one text.
  std::map<std::string, std::vector<std::pair<int, int>>> days;
  int before = 0, after = 0;
  for (std::size_t i = 0; i < target.rows["SCHEDULE"].size(); ++i) {
    int day = 0;
    ASSERT_TRUE(mkdata::parseDateText(target.value("SCHEDULE", i, "DATE"), day));
    EXPECT_LE(std::abs(day - today()), 14);
    EXPECT_NE(mkdata::weekday(day), 0);
    EXPECT_NE(mkdata::weekday(day), 6);
    (day < today() ? before : after)++;
    // A start of "1036000" becomes 36000 seconds, or 10:00; with 15 minutes the span is 36000 to
    // 36900.
    int start = std::stoi(target.value("SCHEDULE", i, "START")) - 1000000;
    int minutes = std::stoi(target.value("SCHEDULE", i, "MINUTES"));
    days[target.value("SCHEDULE", i, "DOCTOR") + target.value("SCHEDULE", i, "DATE")].push_back(
        {start, start + minutes * 60});
  }
  // Moves a weekend day on to Monday. The fixed day is a Friday, so here it stays as it is.
  int showcase = today();
  while (mkdata::weekday(showcase) == 0 || mkdata::weekday(showcase) == 6) ++showcase;
  // SCHEDULE names the doctor by PROVIDER, not by KEY as LABLIST does, so the key must be built
  // from PROVIDER to match.
  const std::string showcaseKey = target.value("DOCTOR", 0, "PROVIDER") + mkdata::dateText(showcase);
  std::set<std::pair<std::string, int>> overlaps;
  for (auto& [key, spans] : days) {
    // With the spans in order of start, comparing neighbours is enough to tell whether a day has
    // an overlap. An appointment that begins just as the one before ends does not count, because
    // the comparison is strict.
    std::sort(spans.begin(), spans.end());
    for (std::size_t n = 1; n < spans.size(); ++n) {
      if (spans[n].first < spans[n - 1].second) overlaps.insert({key, spans[n].first});
    }
  }
  // Exactly one overlap may exist, on the showcase day, where the later of the two bookings starts
  // at 10:00.
  EXPECT_EQ(overlaps, (std::set<std::pair<std::string, int>>{{showcaseKey, 10 * 3600}}));
  EXPECT_GT(before, 50);
  EXPECT_GT(after, 50);
}

TEST(DemoPractice, IsTheSameForTheSameOptionsAndCountersContinueAfterIt) {
  Demo again;
  ASSERT_TRUE(again.isWritten);
  EXPECT_EQ(again.target.rows, demo().target.rows);
  // The same size seen from a week later has to give a different appointment book.
  Demo later(300, today() + 7);
  EXPECT_NE(later.target.rows["SCHEDULE"], demo().target.rows["SCHEDULE"]);

  const std::string& lastKey = demo().counters.values[0];
  ASSERT_EQ(lastKey.size(), 10u);
  for (const auto& [name, rows] : demo().target.rows) {
    for (const auto& row : rows) {
      // This one insurance row has a fixed key that does not come from the counter, so it is
      // exempt.
      if (name == "INSURANC" && row[0] == "1111111111") continue;
      EXPECT_LE(row[0], lastKey) << name;
    }
  }
  // Cutting the first two characters off the ten-digit counter leaves eight, the length of a claim
  // number: "2000000123" gives "00000123". back() is the claim written last, so this relies on
  // claims being written in rising order.
  EXPECT_EQ(demo().counters.values[1].substr(2, 8) >= demo().target.rows["CLAIM"].back()[21], true);
}

// Zero patients is refused with a message, not written as an empty practice.
TEST(DemoPractice, RefusesAnEmptyPractice) {
  Demo none(0);
  EXPECT_FALSE(none.isWritten);
  EXPECT_FALSE(none.error.empty());
}

}  // namespace
