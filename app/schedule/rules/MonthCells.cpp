/*
 * Computes what a month grid draws for each day: its slots, how often each is booked, and the size
 * and shade of its bar. dayCellOf makes a cell, setBarUnits needs all cells of the month to find a
 * common scale, and applyAppointment raises the bookings that shadeOf later reads. barLayout turns
 * units and slot count into drawing positions.
 */
#include "app/schedule/rules/MonthCells.h"

#include <algorithm>

namespace kvo::schedule {

namespace {

long insideDay(long t) { return std::clamp(t, kTimeOffset, kLastTime); }

}  // namespace

long monthSlotSeconds(long slotMinutes) {
  const long seconds = slotMinutes * 60;
  return seconds <= 60 ? 60 : seconds;
}

MonthDayCell dayCellOf(const DayHours& hours) {
  MonthDayCell cell;
  cell.slotSeconds = monthSlotSeconds(hours.slotMinutes);
  for (int k = 0; k < 4; ++k) {
    // Unset times are tested before clamping, which could turn a zero into a valid time.
    if (hours.begin[k] == 0 || hours.end[k] == 0) continue;
    const long begin = insideDay(hours.begin[k]);
    const long end = insideDay(hours.end[k]);
    if (begin >= end) continue;
    // Whole slots only: 9:00 to 10:10 with 20-minute slots gives three.
    const long n = (end - begin) / cell.slotSeconds;
    for (long s = 0; s < n; ++s) {
      cell.slotStarts.push_back(begin + s * cell.slotSeconds);
      cell.slotBookings.push_back(0);
    }
  }
  return cell;
}

void setBarUnits(std::vector<MonthDayCell>& cells) {
  // Starting at 1 keeps the division below valid when no day has slots.
  int maxSlots = 1;
  for (const MonthDayCell& c : cells) maxSlots = std::max(maxSlots, c.slotCount());
  for (MonthDayCell& c : cells) {
    const int n = c.slotCount();
    if (maxSlots <= kBarUnits) {
      c.units = n * (kBarUnits / maxSlots);
      continue;
    }
    // With 40 slots at most, two slots share a unit: a day of 40 gets 20 units, one of 33 gets 16
    // and one more for the remainder.
    const int group = (maxSlots - 1) / kBarUnits + 1;
    c.units = n / group;
    if (c.units != 0 && n % c.units != 0) ++c.units;
  }
}

void applyAppointment(MonthDayCell& cell, long start, long minutes) {
  long remaining = minutes * 60;
  long t = start;
  for (std::size_t s = 0; s < cell.slotStarts.size(); ++s) {
    if (remaining <= 0) break;
    // With 20-minute slots from 9:00, 30 minutes from 9:10 book the 9:00 slot, then the 9:20 slot
    // through t at 9:30.
    if (cell.slotStarts[s] <= t && t < cell.slotStarts[s] + cell.slotSeconds) {
      ++cell.slotBookings[s];
      t += cell.slotSeconds;
      remaining -= cell.slotSeconds;
    }
  }
  ++cell.count;
}

void clearBookings(MonthDayCell& cell) {
  // Slots and units stay, as they depend on the hours and not on the bookings.
  cell.count = 0;
  cell.needsScan = true;
  std::fill(cell.slotBookings.begin(), cell.slotBookings.end(), 0);
}

int dayInCell(int firstWeekday, int daysInMonth, int row, int column) {
  if (row < 0 || row > 5 || column < 0 || column > 6) return 0;
  // If the 1st falls on weekday 3, row 0 column 3 gives day 1, and column 2 gives 0, outside the
  // month.
  const int day = row * 7 + column + 1 - firstWeekday;
  return day >= 1 && day <= daysInMonth ? day : 0;
}

BarLayout barLayout(int units, int slotCount) {
  BarLayout bar;
  if (units <= 0 || slotCount <= 0) return bar;
  bar.perSlot = std::max(1, units / slotCount);
  bar.columns = std::max(1, slotCount / units);
  if (slotCount > units && slotCount % units != 0) ++bar.columns;
  // 33 slots in 17 units need 2 columns and so 34 positions; shadeOf answers kBeyond for the last.
  bar.positions = units * bar.columns / bar.perSlot;
  return bar;
}

Shade shadeOf(const MonthDayCell& cell, int k) {
  if (k < 0 || k >= cell.slotCount()) return Shade::kBeyond;
  const long booked = cell.slotBookings[static_cast<std::size_t>(k)];
  if (booked == 0) return Shade::kFree;
  return booked == 1 ? Shade::kOnce : Shade::kMore;
}

}  // namespace kvo::schedule
