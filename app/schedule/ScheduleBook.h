#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/schedule/rules/ScheduleEngine.h"
#include "framework/core/Date.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// The schedule engine over the tables: a doctor's office hours (through the
// frame), blocked days and appointments, read day by day through the
// (doctor, date) orders, for one query at a time. The Available Times
// picker reads a day's appointments in steps; the appointment document and
// the recurring appointments ask it whole questions.
class ScheduleBook {
 public:
  ScheduleBook();

  // 1 when an appointment of that many minutes can start at start (a time
  // text) on the date, not counting the appointment of excludeKey.
  int isSlotFreeForAppointment(const String& excludeKey, const String& provider, const Date& date,
                               const String& start, int minutes);
  // Moves date and time to the first free start after time (at or after it
  // with allowEqual) within a year; nothing found: the date as given and an
  // empty time.
  void findNextFreeSlot(const String& provider, Date& date, String& time, int minutes, int allowEqual);

  // The next free time across doctors.
  enum class Across { kDoctor, kTeam, kAnyDoctor };
  struct Found {
    // Blank when no doctor has free time (or for kDoctor).
    Record doctor;
    Date date;
    String time;
  };
  // From the search start (day and seconds since midnight), never before
  // now; doctor gives key (0), surname (1) and provider number (4) of the
  // doctor found.
  Found findNextAvailable(Across across, const String& provider, const Date& date, long seconds, int minutes);

  // A doctor's default appointment length on the date's weekday.
  long defaultMinutes(const String& provider, const Date& date);

  // The day's hours and blocking, with no appointment read yet.
  void setDayNode(const String& provider, const Date& date);
  // Reads up to count more appointments of the day; answers 1 while some
  // remain.
  int readAppointments(int count);
  // The day as read so far.
  const kvo::schedule::Day& day() const { return current; }

  // Everything of one day at once.
  kvo::schedule::Day readDay(const String& provider, long dayNumber);

 private:
  const kvo::schedule::OfficeHours& hoursOf(const String& provider);
  bool isBlocked(const String& provider, long dayNumber);
  Record dayNode(const String& provider, long dayNumber, int providerField, int dateField);

  Vue blockedDays;
  Vue appointments;
  std::map<std::string, kvo::schedule::OfficeHours> hours;
  kvo::schedule::Day current;
  Record cursor;
};

// The weekday hours of a DOCTHOUR record.
kvo::schedule::OfficeHours officeHoursOf(Record& hours);
