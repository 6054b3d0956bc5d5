#pragma once

#include <string>
#include <vector>

#include "app/schedule/rules/ScheduleEngine.h"

// The monthly view's day cells: each day's office-hour slots counted from
// the begin of each period (a part shorter than a slot gives none), the
// height of the day's bar scaled so that the busiest day of the month fills
// about 32 pixels, the appointments touching each slot, and where each bar
// position is drawn and in which shade.
namespace kvo::schedule {

// The bar's height budget in pixels and its width.
constexpr int kBarUnits = 32;
constexpr int kBarWidth = 30;

struct MonthDayCell {
  // The block text; empty when the day is not blocked.
  std::string text;
  long count = 0;
  bool needsScan = false;
  int units = 0;
  long slotSeconds = 0;
  std::vector<long> slotStarts;
  std::vector<long> slotBookings;
  int slotCount() const { return static_cast<int>(slotStarts.size()); }
};

// The monthly view's slot length: at least one minute.
long monthSlotSeconds(long slotMinutes);
// The slots of a weekday's hours, period after period, times brought
// inside the day.
MonthDayCell dayCellOf(const DayHours& hours);
// The bar heights of the month's cells (index 0 unused).
void setBarUnits(std::vector<MonthDayCell>& cells);
// Books each slot the appointment touches from the one holding its start,
// a slot length further each time while minutes remain; counts it always.
void applyAppointment(MonthDayCell& cell, long start, long minutes);
// The bookings of a changed day are gathered again.
void clearBookings(MonthDayCell& cell);

// The day shown in a cell of the 6 x 7 grid (row 0..5, column 0..6) for a
// month whose 1st falls on firstWeekday; 0 for a cell outside the month.
int dayInCell(int firstWeekday, int daysInMonth, int row, int column);

enum class Shade { kFree, kOnce, kMore, kBeyond };

// How a day's bar is drawn: lines per slot, side-by-side columns and the
// number of positions drawn.
struct BarLayout {
  int perSlot = 1;
  int columns = 1;
  int positions = 0;
};
BarLayout barLayout(int units, int slotCount);
// The shade of bar position k: a position past the day's slots is white,
// whatever the bookings hold.
Shade shadeOf(const MonthDayCell& cell, int k);

}  // namespace kvo::schedule
