/*
 * Checks the rules behind two calendar views: a grid of timed rows by column, and month cells with
 * a bar of booked slots. The grid tests follow one order of calls: start with a step and column
 * count, mark the columns with their hours, align the lead-in rows, place appointments, then read
 * the rows. The month tests turn a day's hours into a cell, scale the bars over a whole set of
 * cells, and book appointments into slots. Times inside a test are seconds or clock times from the
 * shared helpers, so expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/schedule/rules/ColumnRows.h"
#include "app/schedule/rules/MonthCells.h"
#include "tests/app_schedule_rules/DayHours.h"

namespace kvo::schedule {
namespace {

using test::at;
using test::hours;

const char* const kFiller = ". . . . . . . . . . . . .";

// Matches the exact time, so a null result proves that no row starts then. The pointer goes into
// the caller's vector, which must outlive it and not be reassigned while it is in use.
const ColumnRow* rowAt(const std::vector<ColumnRow>& rows, long time) {
  for (const ColumnRow& r : rows) {
    if (r.time == time) return &r;
  }
  return nullptr;
}

TEST(ColumnRows, TheStepIsTheSmallestSlotLengthThatIsSet) {
  struct Case {
    std::vector<long> minutes;
    long seconds;
  };
  // Zero and negative lengths count as not set, and with nothing set the step falls back to 900
  // seconds. For {-5, 20} the 20 remains and gives 20 * 60 = 1200.
  const Case cases[] = {
      {{15, 15, 20}, 900}, {{0, 0}, 900}, {{}, 900}, {{15, 10}, 600}, {{-5, 20}, 1200}, {{0, 7}, 420},
  };
  for (const Case& c : cases) EXPECT_EQ(smallestSlotSeconds(c.minutes), c.seconds);
}

TEST(ColumnRows, CellsShowFillerBlockTextAndAppointments) {
  struct Placed {
    int column;
    CellAppointment a;
  };
  struct Case {
    const char* what;
    std::vector<Placed> placed;
    int column;
    long time;
    const char* text;
    const char* key;
  };
  const CellAppointment smith30{"K1", "SMITH", "JOHN", at(9, 0), 30};
  const CellAppointment brown15{"K2", "BROWN", "KATE", at(9, 0), 15};
  const CellAppointment early{"K3", "", "", at(7, 0), 15};
  const CellAppointment none0{"K4", "SMITH", "", at(10, 0), 0};
  // A cell's first row carries the minutes, later rows just the initials. A second entry is
  // appended after ": ", while the key stays that of the first one placed, K1.
  const Case cases[] = {
      {"first row of an appointment", {{1, smith30}}, 1, at(9, 0), "30: S, J", "K1"},
      {"its next row", {{1, smith30}}, 1, at(9, 15), "S, J", "K1"},
      {"a second entry", {{1, smith30}, {1, brown15}}, 1, at(9, 0), "30: S, J: 15: B, K", "K1"},
      {"an empty office-hour cell", {}, 1, at(9, 0), "", ""},
      {"the blocked day", {}, 3, at(9, 0), "Day Block", ""},
      {"an appointment on the blocked day", {{3, smith30}}, 3, at(9, 15), "Day Block: S, J", "K1"},
      {"outside the day's hours", {}, 0, at(9, 0), kFiller, ""},
      {"a blocking appointment outside the hours", {{1, early}}, 1, at(7, 0), "Blocked", "K3"},
      {"the filler of another day in its row", {{1, early}}, 2, at(7, 0), kFiller, ""},
      {"no minutes mark the starting row", {{1, none0}}, 1, at(10, 0), "0: S,  ", "K4"},
  };
  for (const Case& c : cases) {
    ColumnRows grid(kFiller, "Blocked");
    grid.start(900, 7);
    const DayHours weekday = hours(15, {{at(9, 0), at(12, 0)}, {at(13, 0), at(17, 0)}});
    // Columns 0 and 6 get no hours, so they show filler. Column 3 has normal hours plus a block
    // text, which stays in front of an appointment placed there.
    for (int d = 0; d < 7; ++d) grid.markColumn(d, d == 0 || d == 6 ? DayHours() : weekday, d == 3 ? "Day Block" : "");
    grid.alignLeadIns();
    for (const Placed& p : c.placed) grid.place(p.column, p.a);
    const auto rows = grid.rows();
    const ColumnRow* row = rowAt(rows, c.time);
    ASSERT_NE(row, nullptr) << c.what;
    EXPECT_TRUE(row->shown) << c.what;
    EXPECT_EQ(row->cells[static_cast<std::size_t>(c.column)].text, c.text) << c.what;
    EXPECT_EQ(row->cells[static_cast<std::size_t>(c.column)].key, c.key) << c.what;
  }
}

// A period that does not start on the step moves the rows onto its own start. From 9:10 in steps
// of 15 minutes the rows reach 11:40 and then 11:55, so 11:45 no longer exists. The lead-in row
// becomes 9:10 less 15 minutes, 8:55, and stays unshown.
TEST(ColumnRows, PeriodsReTimeTheRowsForLaterColumnsAndTheLeadInRow) {
  ColumnRows grid(kFiller, "Blocked");
  grid.start(900, 7);
  grid.markColumn(1, hours(15, {{at(9, 10), at(12, 0)}}), "");
  grid.alignLeadIns();
  auto rows = grid.rows();
  EXPECT_NE(rowAt(rows, at(9, 10)), nullptr);
  EXPECT_NE(rowAt(rows, at(11, 40)), nullptr);
  EXPECT_EQ(rowAt(rows, at(11, 45)), nullptr);
  ASSERT_NE(rowAt(rows, at(8, 55)), nullptr) << "the row before the period lines up with it";
  EXPECT_FALSE(rowAt(rows, at(8, 55))->shown);

  // A later column's period tests the times the earlier one set.
  grid.start(900, 7);
  grid.markColumn(1, hours(15, {{at(9, 10), at(12, 0)}}), "");
  // Column 6 pulls the rows inside 9:00 to 10:00 back to the quarter hours, so 9:10 disappears and
  // 9:45 appears. The spacing is the grid's 15 minutes, not this column's 20. The 10:10 row lies
  // past its end and keeps the time column 1 set, hence filler in column 6 and an empty
  // office-hour cell in column 1.
  grid.markColumn(6, hours(20, {{at(9, 0), at(10, 0)}}), "");
  grid.alignLeadIns();
  rows = grid.rows();
  EXPECT_EQ(rowAt(rows, at(9, 10)), nullptr);
  ASSERT_NE(rowAt(rows, at(9, 45)), nullptr);
  EXPECT_EQ(rowAt(rows, at(9, 45))->cells[6].text, "");
  ASSERT_NE(rowAt(rows, at(10, 10)), nullptr);
  EXPECT_EQ(rowAt(rows, at(10, 10))->cells[6].text, kFiller);
  EXPECT_EQ(rowAt(rows, at(10, 10))->cells[1].text, "");
}

// The step is the smaller slot, 10 minutes, for both columns. The appointment runs from 9:05 to
// 9:20, so it touches the rows at 9:00 and 9:10; its end is exclusive, which leaves 9:20 empty.
// The minutes go on the row that contains the start, although that row begins earlier.
TEST(ColumnRows, AnAppointmentInAGapAcrossDoctorsSpansTheRowsThatHoldIt) {
  ColumnRows grid(kFiller, "Blocked");
  grid.start(smallestSlotSeconds({15, 10}), 10);
  grid.markColumn(0, hours(15, {{at(9, 0), at(12, 0)}}), "");
  grid.markColumn(1, hours(10, {{at(9, 0), at(12, 0)}}), "");
  grid.alignLeadIns();
  grid.place(0, CellAppointment{"K", "SMITH", "JOHN", at(9, 5), 15});
  const auto rows = grid.rows();
  EXPECT_EQ(rowAt(rows, at(9, 0))->cells[0].text, "15: S, J");
  EXPECT_EQ(rowAt(rows, at(9, 10))->cells[0].text, "S, J");
  EXPECT_EQ(rowAt(rows, at(9, 20))->cells[0].text, "");
}

TEST(MonthCells, SlotsAndBarHeights) {
  struct Case {
    const char* what;
    std::vector<DayHours> days;
    std::vector<int> slots;
    std::vector<int> units;
  };
  const DayHours usual = hours(15, {{at(9, 0), at(12, 0)}, {at(13, 0), at(17, 0)}});
  const DayHours forty = hours(6, {{at(9, 0), at(13, 0)}});
  const DayHours morning = hours(15, {{at(9, 0), at(12, 0)}});
  const DayHours ragged = hours(25, {{at(9, 0), at(10, 0)}, {at(11, 0), at(10, 0)}});
  const DayHours zero = hours(0, {{at(9, 0), at(9, 5)}});
  // The largest day sets one scale for the whole set. With 8 slots, four lines each give 32; with
  // 5 slots, six lines each give 30. With 40 slots two share a line, giving 20, and a 3-slot day
  // beside it gets 3 / 2 = 1.
  const Case cases[] = {
      {"28 slots fill 28 pixels", {usual}, {28}, {28}},
      {"a smaller day scales by the same factor", {usual, morning}, {28, 12}, {28, 12}},
      {"40 slots: two to a line", {forty}, {40}, {20}},
      {"a smaller day in a 40-slot month", {forty, hours(15, {{at(9, 0), at(9, 45)}})}, {40, 3}, {20, 1}},
      {"few slots are drawn thicker", {hours(60, {{at(9, 0), at(17, 0)}})}, {8}, {32}},
      {"a part slot and a reversed period give none", {ragged}, {2}, {32}},
      {"an empty slot length counts minutes", {zero}, {5}, {30}},
      {"no hours, no bar", {DayHours(), usual}, {0, 28}, {0, 28}},
  };
  for (const Case& c : cases) {
    // The vector begins with one default cell, so the days under test sit at n + 1.
    std::vector<MonthDayCell> cells(1);
    for (const DayHours& h : c.days) cells.push_back(dayCellOf(h));
    setBarUnits(cells);
    for (std::size_t n = 0; n < c.slots.size(); ++n) {
      EXPECT_EQ(cells[n + 1].slotCount(), c.slots[n]) << c.what;
      EXPECT_EQ(cells[n + 1].units, c.units[n]) << c.what;
    }
  }
}

TEST(MonthCells, AppointmentsBookTheSlotsTheyTouch) {
  MonthDayCell cell = dayCellOf(hours(15, {{at(9, 0), at(12, 0)}, {at(13, 0), at(17, 0)}}));
  // The 45 minutes from 9:00 book slots 0 to 2, and the 9:15 visit books slot 1 again. The one at
  // 7:00 touches no slot but still counts, so the count is 4.
  applyAppointment(cell, at(9, 0), 45);
  applyAppointment(cell, at(9, 15), 15);
  applyAppointment(cell, at(7, 0), 15);
  applyAppointment(cell, at(11, 45), 30);
  EXPECT_EQ(cell.count, 4);
  const std::vector<long> first{1, 2, 1, 0};
  EXPECT_EQ(std::vector<long>(cell.slotBookings.begin(), cell.slotBookings.begin() + 4), first);
  EXPECT_EQ(cell.slotBookings[11], 1) << "11:45 books its own slot";
  EXPECT_EQ(cell.slotBookings[12], 0) << "the rest of it falls in the lunch gap";
  EXPECT_EQ(shadeOf(cell, 0), Shade::kOnce);
  EXPECT_EQ(shadeOf(cell, 1), Shade::kMore);
  EXPECT_EQ(shadeOf(cell, 3), Shade::kFree);
  clearBookings(cell);
  EXPECT_EQ(cell.count, 0);
  EXPECT_TRUE(cell.needsScan);
  EXPECT_EQ(shadeOf(cell, 1), Shade::kFree);
}

TEST(MonthCells, BarPositionsPastTheSlotsAreWhite) {
  struct Case {
    int units, slots;
    BarLayout bar;
  };
  // Positions are units / perSlot * columns. For 10 units and 25 slots, three columns are needed
  // and give 30 positions, five more than there are slots. Zero units still yield one per slot and
  // one column, with no positions.
  const Case cases[] = {
      {28, 28, {1, 1, 28}}, {32, 8, {4, 1, 8}}, {20, 40, {1, 2, 40}}, {1, 3, {1, 3, 3}}, {10, 25, {1, 3, 30}},
      {0, 5, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    const BarLayout bar = barLayout(c.units, c.slots);
    EXPECT_EQ(bar.perSlot, c.bar.perSlot) << c.units << "/" << c.slots;
    EXPECT_EQ(bar.columns, c.bar.columns) << c.units << "/" << c.slots;
    EXPECT_EQ(bar.positions, c.bar.positions) << c.units << "/" << c.slots;
  }
  MonthDayCell cell = dayCellOf(hours(15, {{at(9, 0), at(15, 15)}}));
  ASSERT_EQ(cell.slotCount(), 25);
  for (int k = 25; k < 30; ++k) EXPECT_EQ(shadeOf(cell, k), Shade::kBeyond);
}

TEST(MonthCells, TheGridPlacesTheDaysOfTheMonth) {
  struct Case {
    int firstWeekday, days, row, column, day;
  };
  // The day is row * 7 + column - firstWeekday + 1, or 0 outside the month. With a first weekday
  // of 6, row 5 and column 1 give 35 + 1 - 6 + 1 = 31.
  const Case cases[] = {
      {0, 30, 0, 0, 1}, {6, 31, 0, 5, 0}, {6, 31, 0, 6, 1}, {6, 31, 5, 1, 31}, {6, 31, 5, 2, 0}, {3, 28, 4, 2, 28},
      {3, 28, 4, 3, 0}, {0, 30, 6, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dayInCell(c.firstWeekday, c.days, c.row, c.column), c.day)
        << c.firstWeekday << " " << c.row << "," << c.column;
  }
}

}  // namespace
}  // namespace kvo::schedule
