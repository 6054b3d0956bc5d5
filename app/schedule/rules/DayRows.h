#pragma once

#include <string>
#include <vector>

#include "app/schedule/rules/ScheduleEngine.h"

// The rows of a doctor's day as the schedule views show them: a grid of
// slot lengths counted from midnight, re-timed inside each office period,
// with the row before each period aligned to it, and appointments placed
// from the row that contains their start, each row taking the minutes from
// the appointment's running start to the row's end. The daily summary
// builds its rows here; the weekly and multi-doctor views stand on the
// same steps. This differs from the engine's slots on purpose (a zero slot
// length means 15 minutes here, and the over-booking share plays no part).
namespace kvo::schedule {

constexpr long kDaySeconds = 86400;
constexpr long kDefaultViewSlotSeconds = 900;
// The appointments of a row that the views show side by side.
constexpr int kShownEntries = 6;

// The views' slot length in seconds: an empty, zero or negative slot
// length counts as not set and gives 15 minutes.
long viewSlotSeconds(long slotMinutes);

// One appointment as the views read it.
struct ViewAppointment {
  std::string key;
  std::string patient;
  std::string reason;
  // The text shown for it (name and reason), its patient's last
  // eligibility response and its status letter.
  std::string name;
  std::string eligibility;
  std::string status;
  long start = 0;
  long minutes = 0;
};

// The name the views show: surname, a comma and the first initial, or the
// blocked text for an appointment without a patient; " : " and the reason
// after it when there is one.
std::string appointmentName(const std::string& surname, const std::string& firstName, const std::string& reason,
                            const std::string& blockedText);

// One appointment's part in a row. Length and status are given only in the
// row where the appointment starts.
struct RowEntry {
  std::string key;
  std::string length;
  std::string eligibility;
  std::string status;
  std::string name;
  std::string patient;
  std::string reason;
};

struct DayRow {
  // Inside the office hours, or holding an appointment.
  bool shown = false;
  // Re-timed by an office period.
  bool inPeriod = false;
  long time = 0;
  long minutes = 0;
  long beyond = 0;
  // Every appointment placed in the row, the seventh and later ones too.
  std::vector<RowEntry> entries;
};

struct DayCounts {
  long appointments = 0;
  long booked = 0;
  long overbooked = 0;
};

class DayRowBuilder {
 public:
  // The midnight grid of empty, unshown rows.
  void start(long slotSeconds);
  // Shows and re-times the rows that lie in [begin, end); the first takes
  // begin's time and each next one step seconds later. Nothing for an empty
  // or inverted period.
  // Answers the rows it marked.
  std::vector<int> markPeriod(long begin, long end, long step);
  // Each unshown row just before a shown one takes that one's time less a
  // slot: the row before each period lines up with the period's times.
  void alignLeadIns();
  // A whole day: the grid, the four periods (none on a blocked day) and
  // the lead-in rows.
  void startDay(const DayHours& hours, bool blocked);
  // Places one appointment and counts it. An appointment whose start lies
  // in no row is counted but placed nowhere; one that runs past the last
  // row ends there.
  void place(const ViewAppointment& a);

  const std::vector<DayRow>& rows() const { return dayRows; }
  const DayCounts& counts() const { return dayCounts; }
  long slotSeconds() const { return slot; }

  // The index of the row whose time t satisfies t <= time < t + slot; -1
  // when none does.
  int rowContaining(long time) const;

  // The rows an appointment runs through, from the row that contains its
  // start, and the minutes it takes in each; the first row always, even
  // for no minutes. Nothing when its start lies in no row.
  struct Span {
    int row;
    long used;
  };
  std::vector<Span> spanOf(long start, long minutes) const;

 private:
  std::vector<DayRow> dayRows;
  DayCounts dayCounts;
  long slot = kDefaultViewSlotSeconds;
};

}  // namespace kvo::schedule
