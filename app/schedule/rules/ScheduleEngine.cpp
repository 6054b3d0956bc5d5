/*
 * Works on plain values alone: buildDaySlots cuts the office hours into rows, addBookedMinutes
 * charges bookings to them, and findFreeSlots picks the rows where an appointment can begin.
 * bookedDay joins the first two steps; isSlotFree and findNextFreeSlot run the third on its
 * result, the latter day by day through the caller's DaySource. findNextAvailable compares several
 * doctors through a callback. Building, charging and searching must use the same slot length,
 * since findFreeSlots recognises neighbouring rows by their exact distance.
 */
#include "app/schedule/rules/ScheduleEngine.h"

#include <algorithm>
#include <cctype>

namespace kvo::schedule {

namespace {

long clampTime(long t) { return std::clamp(t, kTimeOffset, kLastTime); }

}  // namespace

long encodeTime(long seconds) { return kTimeOffset + seconds; }

// No time (0) and midnight both give 0 seconds, so the two can't be told apart afterwards.
long secondsOf(long encoded) { return encoded > kTimeOffset ? encoded - kTimeOffset : 0; }

long timeOfText(const std::string& text) {
  long value = 0;
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 10 + (text[at] - '0');
    // Stops a long run of digits before the value can overflow: a value that passes is at most
    // 10864000, so the next digit brings it to about 108 million, which still fits 32 bits.
    if (value > kLastTime * 10) return 0;
  }
  return value;
}

std::string textOfTime(long encoded) { return encoded ? std::to_string(encoded) : std::string(); }

long slotSeconds(const DayHours& hours) {
  const long minutes = std::clamp<long>(hours.slotMinutes, 0, 24 * 60);
  return std::max<long>(60, 60 * minutes);
}

long capacity(long slotMinutes, long overbook) {
  const long long percent = std::clamp<long>(overbook, 0, kMaxOverbook);
  // The share is rounded down: 15 minutes with 10 percent give 15 * 110 / 100 = 16.
  return static_cast<long>(static_cast<long long>(slotMinutes) * (100 + percent) / 100);
}

std::vector<SlotRow> buildDaySlots(const DayHours& hours, bool blocked) {
  std::vector<SlotRow> rows;
  if (blocked) return rows;
  const long length = slotSeconds(hours);
  for (int k = 0; k < 4; ++k) {
    // A period with either end unset is skipped alone; the later ones still count.
    if (hours.begin[k] == 0 || hours.end[k] == 0) continue;
    const long begin = clampTime(hours.begin[k]);
    const long end = clampTime(hours.end[k]);
    // Only the start must lie before the end, so the last slot may run past it: 9:00 to 10:00 in
    // slots of 25 minutes gives 9:00, 9:25 and 9:50.
    for (long t = begin; t < end; t += length) rows.push_back(SlotRow{t, 0, 0, 0});
  }
  return rows;
}

void addBookedMinutes(std::vector<SlotRow>& rows, long slotLength, long start, long minutes) {
  const long slotMinutes = slotLength / 60;
  long remainingMinutes = std::max<long>(0, minutes);
  long remainingSeconds = 60 * remainingMinutes;
  // A start between two slots is charged from the next one: with slots of 15 minutes, 9:05 goes to
  // 9:15. Without a matching row nothing is charged.
  auto row = std::find_if(rows.begin(), rows.end(),
                          [&](const SlotRow& r) { return start <= r.start && r.start < start + slotLength; });
  // A booking of 40 minutes puts 15, 15 and 10 into three slots of 15. The end is tested after the
  // charge, so a booking of 0 minutes still counts as touching one slot.
  for (; row != rows.end(); ++row) {
    row->touching += 1;
    row->booked += std::min(slotMinutes, std::max<long>(0, remainingMinutes));
    if (row->booked > slotMinutes) row->beyond = row->booked - slotMinutes;
    remainingMinutes -= slotMinutes;
    remainingSeconds -= slotLength;
    if (remainingSeconds <= 0) break;
  }
}

std::vector<SlotRow> findFreeSlots(const std::vector<SlotRow>& rows, long slotLength, long overbook, long requested) {
  std::vector<SlotRow> offered;
  const long cap = capacity(slotLength / 60, overbook);
  for (std::size_t s = 0; s < rows.size(); ++s) {
    long free = cap - rows[s].booked;
    if (free <= 0) continue;
    if (requested <= free) {
      offered.push_back(rows[s]);
      continue;
    }
    long last = rows[s].start;
    // Adds the room of the following slots until the request fits, as 40 minutes do in the third
    // empty slot of 15 (15, 30, 45). A gap between periods ends the run. So does a slot with
    // bookings, after its remaining room is counted, and a request that one empty slot could hold
    // looks only one slot further.
    for (std::size_t t = s + 1; t < rows.size(); ++t) {
      if (rows[t].start - last != slotLength) break;
      free += cap - rows[t].booked;
      last = rows[t].start;
      if (rows[t].booked > 0 || requested <= cap || requested <= free) {
        if (requested <= free) offered.push_back(rows[s]);
        break;
      }
    }
  }
  return offered;
}

std::vector<SlotRow> bookedDay(const Day& day, const std::string& excludeKey) {
  std::vector<SlotRow> rows = buildDaySlots(day.hours, day.blocked);
  const long length = slotSeconds(day.hours);
  for (const Booking& b : day.bookings) {
    if (!excludeKey.empty() && b.key == excludeKey) continue;
    addBookedMinutes(rows, length, b.start, b.minutes);
  }
  return rows;
}

// The start must equal a slot's start exactly; a time between two slots is not free even when the
// minutes would fit.
bool isSlotFree(const Day& day, const std::string& excludeKey, long start, long minutes) {
  const std::vector<SlotRow> offered =
      findFreeSlots(bookedDay(day, excludeKey), slotSeconds(day.hours), day.overbook, minutes);
  return std::any_of(offered.begin(), offered.end(), [&](const SlotRow& r) { return r.start == start; });
}

FreeTime findNextFreeSlot(const DaySource& source, long day, long time, long minutes, bool allowEqual) {
  long after = time;
  for (int n = 0; n < kSearchDays; ++n) {
    const Day d = source(day + n);
    const std::vector<SlotRow> offered =
        findFreeSlots(bookedDay(d, std::string()), slotSeconds(d.hours), d.overbook, minutes);
    for (const SlotRow& r : offered) {
      if (after == 0 || r.start > after || (allowEqual && r.start == after)) return FreeTime{day + n, r.start};
    }
    // The time limit belongs to the first day only; from the next day on the first offered slot is
    // taken.
    after = 0;
  }
  return FreeTime{day, 0};
}

// Takes plain seconds but returns an encoded time, ready for findNextFreeSlot.
FreeTime searchStart(long day, long seconds, long today, long secondsNow) {
  if (day < today) return FreeTime{today, encodeTime(secondsNow)};
  if (day == today && seconds < secondsNow) return FreeTime{day, encodeTime(secondsNow)};
  return FreeTime{day, encodeTime(seconds)};
}

std::vector<Candidate> searchDoctors(const std::vector<Candidate>& doctors, const std::string& ownProvider, bool team) {
  std::string ownTeam;
  if (team) {
    auto own = std::find_if(doctors.begin(), doctors.end(), [&](const Candidate& c) { return c.provider == ownProvider; });
    if (own == doctors.end()) return {};
    ownTeam = own->team;
  }
  std::vector<Candidate> chosen;
  std::string previous;
  bool first = true;
  for (const Candidate& c : doctors) {
    // Compares with the row just before, even one left out for its team, so repeats are dropped
    // only when the list is sorted by provider. The first flag keeps an empty provider in the
    // first row from counting as a repeat.
    const bool repeated = !first && c.provider == previous;
    previous = c.provider;
    first = false;
    if (repeated || (team && c.team != ownTeam)) continue;
    chosen.push_back(c);
  }
  return chosen;
}

BestTime findNextAvailable(const std::vector<Candidate>& doctors, const std::string& ownProvider, FreeTime start,
                           const std::function<FreeTime(const Candidate&, FreeTime, bool)>& nextFree) {
  BestTime best;
  bool pastOwn = false;
  for (std::size_t n = 0; n < doctors.size(); ++n) {
    // Read before pastOwn changes, so the own doctor is still searched strictly after the start
    // and only the doctors behind it may match the start itself.
    const bool allowEqual = pastOwn;
    if (doctors[n].provider == ownProvider) pastOwn = true;
    const FreeTime found = nextFree(doctors[n], start, allowEqual);
    if (found.time == 0) continue;
    if (allowEqual && found.day == start.day && found.time == start.time) {
      return BestTime{static_cast<int>(n), found};
    }
    // On equal times the doctor earlier in the list stays.
    const bool better = best.doctor < 0 || found.day < best.at.day ||
                        (found.day == best.at.day && found.time < best.at.time);
    if (better) best = BestTime{static_cast<int>(n), found};
  }
  return best;
}

}  // namespace kvo::schedule
