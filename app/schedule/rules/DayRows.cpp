/*
 * Builds a day as a list of rows and spreads appointments over them. The row times are shared
 * state: periods move them, the lead-in step moves the row before, and spanOf then searches them
 * to split an appointment. Periods and lead-ins therefore have to be settled before anything is
 * placed.
 */
#include "app/schedule/rules/DayRows.h"

#include <algorithm>

namespace kvo::schedule {

long viewSlotSeconds(long slotMinutes) { return slotMinutes > 0 ? slotMinutes * 60 : kDefaultViewSlotSeconds; }

std::string appointmentName(const std::string& surname, const std::string& firstName, const std::string& reason,
                            const std::string& blockedText) {
  std::string name = blockedText;
  if (!surname.empty()) name = surname + ", " + (firstName.empty() ? std::string(" ") : firstName.substr(0, 1));
  if (!reason.empty()) name += " : " + reason;
  return name;
}

void DayRowBuilder::start(long slotSeconds) {
  slot = slotSeconds > 0 ? slotSeconds : kDefaultViewSlotSeconds;
  dayRows.clear();
  dayCounts = DayCounts();
  // When the slot does not divide the day evenly, the last row runs past midnight.
  for (long t = 0; t < kDaySeconds; t += slot) {
    DayRow row;
    row.time = kTimeOffset + t;
    dayRows.push_back(row);
  }
}

std::vector<int> DayRowBuilder::markPeriod(long begin, long end, long step) {
  std::vector<int> marked;
  if (begin == 0 || end == 0 || begin >= end) return marked;
  long cur = begin;
  for (std::size_t n = 0; n < dayRows.size(); ++n) {
    DayRow& row = dayRows[n];
    // The test reads the row's time before it is moved. With 15-minute rows, a period from 9:05 to
    // 10:00 takes the rows of 9:15, 9:30 and 9:45 and re-times them to 9:05, 9:20 and 9:35.
    if (row.time < begin || row.time >= end) continue;
    row.shown = true;
    row.inPeriod = true;
    row.time = cur;
    cur += step;
    marked.push_back(static_cast<int>(n));
  }
  return marked;
}

void DayRowBuilder::alignLeadIns() {
  for (std::size_t n = dayRows.size(); n-- > 1;) {
    DayRow& before = dayRows[n - 1];
    // Only the time changes, not shown, so the shift does not spread to rows further up: before a
    // row at 9:05, the one at 9:00 moves to 8:50.
    if (!before.shown && dayRows[n].shown) before.time = dayRows[n].time - slot;
  }
}

void DayRowBuilder::startDay(const DayHours& hours, bool blocked) {
  start(viewSlotSeconds(hours.slotMinutes));
  if (!blocked) {
    for (int k = 0; k < 4; ++k) markPeriod(hours.begin[k], hours.end[k], slot);
  }
  alignLeadIns();
}

int DayRowBuilder::rowContaining(long time) const {
  for (std::size_t n = 0; n < dayRows.size(); ++n) {
    // Re-timed rows can overlap; the earliest matching row wins.
    if (dayRows[n].time <= time && time < dayRows[n].time + slot) return static_cast<int>(n);
  }
  return -1;
}

std::vector<DayRowBuilder::Span> DayRowBuilder::spanOf(long start, long minutes) const {
  std::vector<Span> spans;
  const int first = rowContaining(start);
  if (first < 0) return spans;
  long remaining = minutes;
  long at = start;
  for (std::size_t n = static_cast<std::size_t>(first); n < dayRows.size(); ++n) {
    // Minutes up to the row's end or the appointment's, whichever comes first: 30 minutes from
    // 9:10 over 15-minute rows at 9:00, 9:15 and 9:30 give 5, 15 and 10.
    const long used = (std::min(at + remaining * 60, dayRows[n].time + slot) - at) / 60;
    spans.push_back(Span{static_cast<int>(n), used});
    remaining -= used;
    at += used * 60;
    if (remaining <= 0) break;
  }
  return spans;
}

void DayRowBuilder::place(const ViewAppointment& a) {
  ++dayCounts.appointments;
  const long slotMinutes = slot / 60;
  std::string length = std::to_string(a.minutes);
  for (const Span& span : spanOf(a.start, a.minutes)) {
    DayRow& row = dayRows[static_cast<std::size_t>(span.row)];
    row.shown = true;
    const long used = span.used;
    dayCounts.booked += used;
    row.minutes += used;
    if (row.minutes > slotMinutes) {
      const long over = row.minutes - slotMinutes;
      // Only the growth since the last placing is added. A 15-minute row going from 15 to 25 to 30
      // minutes adds 10, then 5.
      dayCounts.overbooked += over - row.beyond;
      row.beyond = over;
    }
    RowEntry entry{a.key, length, a.eligibility, length.empty() ? std::string() : a.status, a.name, a.patient,
                   a.reason};
    row.entries.push_back(entry);
    // An empty length also leaves the status out of the following rows.
    length.clear();
  }
}

}  // namespace kvo::schedule
