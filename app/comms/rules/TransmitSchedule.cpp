/*
 * Works out when the station dials, from small functions over seconds since midnight. A start and
 * slot come from scheduleStart, the width of the window from scheduleWindowHours, the spread from
 * scheduleDelayMinutes, and delayedTime adds start and delay. The window is answered in hours
 * while the delay takes minutes, so a caller has to convert between the two. State lives only in
 * the caller's ScheduleRandom, which moves on with each draw.
 */
#include "app/comms/rules/TransmitSchedule.h"

namespace kvo::comms {

namespace {

constexpr long kSecondsPerHour = 3600;
constexpr long kHalfDay = kSecondsPerDay / 2;
constexpr int kLeastDelayMinutes = 30;
constexpr int kDrawModulus = 113;
constexpr int kRandomTop = 32767;

// The hour each slot's successor starts at.
constexpr int kNextSlotHour[] = {0, 13, 17, 21, 8};

}  // namespace

int slotOfHour(int hour) {
  if (hour >= 8 && hour < 13) return 1;
  if (hour >= 13 && hour < 17) return 2;
  if (hour >= 17 && hour < 21) return 3;
  return 4;
}

ScheduleStart scheduleStart(long nowSeconds, int lastSlot) {
  const int current = slotOfHour(static_cast<int>(nowSeconds / kSecondsPerHour));
  if (current != lastSlot) return {current, nowSeconds};
  // Indexed by slots 1 to 4; entry 0 is filler. At 14:00 with lastSlot 2 the answer is slot 3 from
  // 17:00.
  const int hour = kNextSlotHour[current];
  return {slotOfHour(hour), hour * kSecondsPerHour};
}

int scheduleWindowHours(int slot, int startHour) {
  int hours = 11;
  if (slot == 1) hours = 13 - startHour;
  if (slot == 2) hours = 17 - startHour;
  if (slot == 3) hours = 21 - startHour;
  return hours < 1 ? 1 : hours;
}

int ScheduleRandom::next() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7fff);
}

int scheduleDelayMinutes(long nowSeconds, long serviceFileSize, int windowMinutes, ScheduleRandom& random) {
  const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(nowSeconds) *
                                                 static_cast<std::uint32_t>(serviceFileSize));
  const auto remainder = static_cast<std::int16_t>(product % kDrawModulus);
  // A remainder of -5 makes 65531 draws. A product divisible by 113 makes none, so r stays 0 and
  // the least delay applies.
  const long draws = remainder < 0 ? 65536L + remainder : remainder;
  int r = 0;
  for (long i = 0; i < draws; ++i) r = random.next();
  // With r 16384 and a window of 300 minutes, 4915200 / 32767 gives 150.
  const auto scaled = static_cast<std::int32_t>(static_cast<std::uint32_t>(r) * static_cast<std::uint32_t>(windowMinutes));
  const int minutes = scaled / kRandomTop;
  return minutes < kLeastDelayMinutes ? kLeastDelayMinutes : minutes;
}

long delayedTime(long startSeconds, int delayMinutes) { return (startSeconds + delayMinutes * 60L) % kSecondsPerDay; }

int isTimeUp(long nowSeconds, long timeSeconds) {
  const long d = nowSeconds - timeSeconds;
  // The second range covers midnight: now 600 (00:10) and time 85800 (23:50) give d = -85200, so
  // the time is up.
  return (d > 0 && d < kHalfDay) || (d > -kSecondsPerDay && d < -kHalfDay) ? 1 : 0;
}

int nextLabTime(const std::array<long, 4>& times, long nowSeconds, long& chosen) {
  for (long t : times) {
    if (t > nowSeconds) {
      chosen = t;
      return 1;
    }
  }
  return 0;
}

int hasNoLabTimes(const std::array<long, 4>& times) {
  for (long t : times) {
    if (t != 0) return 0;
  }
  return 1;
}

}  // namespace kvo::comms
