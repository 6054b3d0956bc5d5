#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The appointment book's arithmetic on plain values: a doctor's day cut
// into slots from the office hours, the minutes booked in each slot, the
// slots that can still take an appointment, and the search for the next
// free time of one doctor or of several. Times of day are the encoded
// values of the tables (1000000 plus the seconds since midnight; 0 is no
// time), days are day numbers, and weekdays run 0 Sunday to 6 Saturday.
namespace kvo::schedule {

constexpr long kTimeOffset = 1000000;
constexpr long kLastTime = kTimeOffset + 86400;
// How far the next-free search looks ahead, the first day included.
constexpr int kSearchDays = 365;
// The over-booking percentage is read within these bounds.
constexpr int kMaxOverbook = 1000;

// One weekday of a doctor's office hours, as the hours table keeps it.
struct DayHours {
  long slotMinutes = 0;
  long defaultMinutes = 0;
  long begin[4] = {0, 0, 0, 0};
  long end[4] = {0, 0, 0, 0};
};

struct OfficeHours {
  DayHours day[7];
  long overbook = 0;
};

// One slot of the day: its start, the appointments touching it, the minutes
// booked in it and the minutes booked beyond its length.
struct SlotRow {
  long start = 0;
  long touching = 0;
  long booked = 0;
  long beyond = 0;
};

struct Booking {
  std::string key;
  long start = 0;
  long minutes = 0;
};

// Everything the engine needs of one doctor's day.
struct Day {
  DayHours hours;
  long overbook = 0;
  bool blocked = false;
  std::vector<Booking> bookings;
};

// The encoded time of a number of seconds since midnight, and back.
long encodeTime(long seconds);
long secondsOf(long encoded);
// The encoded time a text holds (its leading digits); 0 for none.
long timeOfText(const std::string& text);
// The seven-digit text of an encoded time; empty for 0.
std::string textOfTime(long encoded);

// The slot length in seconds: 60 times the slot minutes, at least 60 (an
// empty, zero or negative slot length gives one-minute slots).
long slotSeconds(const DayHours& hours);
// The minutes one slot can take: its length plus the over-booking share.
long capacity(long slotMinutes, long overbook);

// The day's slots, period after period in their order; nothing on a
// blocked day. Times outside the day are brought inside it and a period
// that ends before it begins gives nothing.
std::vector<SlotRow> buildDaySlots(const DayHours& hours, bool blocked);
// Charges one appointment to the slots from the first whose start lies in
// [start, start + slot length).
void addBookedMinutes(std::vector<SlotRow>& rows, long slotLength, long start, long minutes);
// The slots that can take an appointment of the requested minutes.
std::vector<SlotRow> findFreeSlots(const std::vector<SlotRow>& rows, long slotLength, long overbook, long requested);

// The day's slots with every booking charged but the one of excludeKey
// (an empty key excludes nothing).
std::vector<SlotRow> bookedDay(const Day& day, const std::string& excludeKey);
// 1 when an appointment of the minutes can start at start.
bool isSlotFree(const Day& day, const std::string& excludeKey, long start, long minutes);

// Gives the day of a day number.
using DaySource = std::function<Day(long dayNumber)>;

struct FreeTime {
  long day = 0;
  // 0 when nothing was found.
  long time = 0;
};
// The first free start after time (at or after it with allowEqual; any
// start when time is 0) on day or one of the days after it, within the
// search limit. Not found: the given day and no time.
FreeTime findNextFreeSlot(const DaySource& source, long day, long time, long minutes, bool allowEqual);

// The start of a search: never before now. A day before today becomes
// today at the current time; today never starts before the current time.
FreeTime searchStart(long day, long seconds, long today, long secondsNow);

// A doctor taking part in a search across doctors.
struct Candidate {
  std::string key;
  std::string provider;
  std::string team;
};
// The doctors of a search in provider order, as read from the doctors'
// table: only those of the own doctor's team when team is set, and a
// provider number repeated from the row before only once.
std::vector<Candidate> searchDoctors(const std::vector<Candidate>& doctors, const std::string& ownProvider, bool team);

struct BestTime {
  // -1: no doctor has free time.
  int doctor = -1;
  FreeTime at;
};
// Next free time across doctors: the own doctor and those before it are
// searched strictly after the start, the doctors after it from the start
// itself, so that repeated searches pass through the doctors free at the
// same time; a doctor free exactly at the start ends the search. Doctors
// without free time in the search limit take no part.
BestTime findNextAvailable(const std::vector<Candidate>& doctors, const std::string& ownProvider, FreeTime start,
                           const std::function<FreeTime(const Candidate&, FreeTime, bool)>& nextFree);

}  // namespace kvo::schedule
