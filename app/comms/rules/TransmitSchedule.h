#pragma once

#include <array>
#include <cstdint>

// When the communications station dials on its own: the four slots of the
// day, the spread of a practice's call over a slot's window, and the
// laboratory pick-up times. Times are seconds since midnight.
namespace kvo::comms {

constexpr long kSecondsPerDay = 86400;

// The slot of an hour: 8-12 is 1, 13-16 is 2, 17-20 is 3, 21-7 is 4.
int slotOfHour(int hour);

// Where the next computation of a transmission time starts: at the current
// time in its slot, or, when that slot has had its time already (lastSlot),
// at the start of the next slot (13:00, 17:00, 21:00, or 08:00 after the
// night slot).
struct ScheduleStart {
  int slot = 0;
  long seconds = 0;
};
ScheduleStart scheduleStart(long nowSeconds, int lastSlot);

// Hours of the window a call of the slot is spread over when the
// computation starts at startHour: up to the slot's end (13, 17, 21), 11
// for the night slot; at least 1.
int scheduleWindowHours(int slot, int startHour);

// The generator the delay draws from: the C library's, never seeded, so
// every program run draws the same sequence.
class ScheduleRandom {
 public:
  // The next value, 0 to 32767.
  int next();

 private:
  std::uint32_t state = 1;
};

// The delay in whole minutes (at least 30) within a window of minutes:
// the draw count is the time of day times the size of the practice's
// service file, as a 32-bit product, modulo 113 (a negative remainder n
// draws 65536 + n times), so practices calling in one slot spread out.
int scheduleDelayMinutes(long nowSeconds, long serviceFileSize, int windowMinutes, ScheduleRandom& random);

// The time the delay after the start, wrapped into one day.
long delayedTime(long startSeconds, int delayMinutes);

// 1 when a time lies strictly between 0 and 12 hours before now, also
// across midnight: the framework clock's rule for a time that is up.
int isTimeUp(long nowSeconds, long timeSeconds);

// The first of the pick-up times, in their order, that is later than now;
// 0 times are no pick-up. Answers 0 when none is later.
int nextLabTime(const std::array<long, 4>& times, long nowSeconds, long& chosen);
// 1 when all four pick-up times are 0.
int hasNoLabTimes(const std::array<long, 4>& times);

}  // namespace kvo::comms
