/*
 * Answers questions about a doctor's free time by reading office hours, blocked days and
 * appointments from the tables into a ks::Day, and leaves the slot arithmetic to the rules in ks.
 * setDayNode starts a day, readAppointments adds its bookings in steps, and readDay does both at
 * once; the free-slot check and the searches rest on readDay. They share current and cursor, so a
 * day being read in steps is lost as soon as another question on the same object reads a day.
 * Office hours are kept per provider for the life of the object.
 */
#include "app/schedule/ScheduleBook.h"

#include "app/documents/DocumentFrame.h"
#include "app/documents/TableViews.h"
#include "framework/core/Clock.h"
#include "framework/data/Link.h"
#include "schema/Columns.h"

namespace {

namespace ks = kvo::schedule;

constexpr long kChar = Link::linkCharacter;
constexpr long kNodePart = 0x10000000L;

// The fields of the views' records.
namespace blockrec {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kDate = 2;
}  // namespace blockrec
namespace dayrec {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kDate = 3;
constexpr int kStart = 5;
constexpr int kMinutes = 6;
}  // namespace dayrec
namespace doctorrec {
constexpr int kKey = 0;
constexpr int kSurname = 1;
constexpr int kProvider = 4;
constexpr int kTeam = 25;
}  // namespace doctorrec

// Works on a copy, because trim changes the string it is called on. Keys and provider numbers pass
// through here before they are compared, so padding does not make equal ones differ.
std::string textOf(const String& s) {
  String t(s);
  t.trim();
  return std::string(t.pText());
}

long numberOf(Record& r, int field) { return r.getString(field).value(); }

String providerKey(const String& provider) {
  String p(provider);
  p.trim();
  return p;
}

// goOffSet changes step to report how far it moved. A step of 0 means there was no further row,
// and the blank record returned for it is what ends the callers' loops.
Record nextOf(Vue& view, Record& rec) {
  int step = 1;
  Record next = view.goOffSet(rec, step, 0);
  return step == 0 ? Record() : next;
}

}  // namespace

// Each weekday takes ten consecutive columns, starting with Sunday: slot length, default length,
// then four pairs of begin and end. For d = 2 the block starts at kSunslot + 20, and its second
// period (k = 1) is read from first + 4 and first + 5.
ks::OfficeHours officeHoursOf(Record& row) {
  ks::OfficeHours h;
  for (int d = 0; d < 7; ++d) {
    const int first = d * 10 + col::docthour::kSunslot;
    h.day[d].slotMinutes = numberOf(row, first);
    h.day[d].defaultMinutes = numberOf(row, first + 1);
    for (int k = 0; k < 4; ++k) {
      h.day[d].begin[k] = numberOf(row, first + 2 + 2 * k);
      h.day[d].end[k] = numberOf(row, first + 3 + 2 * k);
    }
  }
  h.overbook = numberOf(row, col::docthour::kOverbook);
  return h;
}

ScheduleBook::ScheduleBook() {
  List blockLinks(1);
  tableviews::addLink(blockLinks, blockrec::kKey, kChar, col::doctbloc::kKey, 0);
  // The last argument is the place in the node: doctor 0, date 1. dayNode fills these same two
  // fields, so the field numbers here and there must agree.
  tableviews::addLink(blockLinks, blockrec::kDoctor, kChar | kNodePart, col::doctbloc::kDoctor, 0, 0);
  tableviews::addLink(blockLinks, blockrec::kDate, kChar | kNodePart, col::doctbloc::kDate, 0, 1);
  tableviews::openView(blockedDays, blockLinks, {tbl::kDoctbloc}, tag::doctbloc::kDay);

  List dayLinks(1);
  tableviews::addLink(dayLinks, dayrec::kKey, kChar, col::schedule::kKey, 0);
  tableviews::addLink(dayLinks, dayrec::kDoctor, kChar | kNodePart, col::schedule::kDoctor, 0, 0);
  tableviews::addLink(dayLinks, dayrec::kDate, kChar | kNodePart, col::schedule::kDate, 0, 1);
  tableviews::addLink(dayLinks, dayrec::kStart, kChar, col::schedule::kStart, 0);
  tableviews::addLink(dayLinks, dayrec::kMinutes, kChar, col::schedule::kMinutes, 0);
  tableviews::openView(appointments, dayLinks, {tbl::kSchedule}, tag::schedule::kDay);
}

// The hours are read once per provider, so a change made to them later is not seen by this object.
// The reference returned stays valid when other providers are added, because a std::map does not
// move its elements.
const ks::OfficeHours& ScheduleBook::hoursOf(const String& provider) {
  const std::string key = textOf(provider);
  auto found = hours.find(key);
  if (found != hours.end()) return found->second;
  Record row = DocumentFrame::get().doctorHoursRecord(providerKey(provider), 0);
  return hours[key] = officeHoursOf(row);
}

// The field numbers are passed in because the two views place the date differently: field 2 for
// blocked days, field 3 for appointments.
Record ScheduleBook::dayNode(const String& provider, long dayNumber, int providerField, int dateField) {
  Record node;
  node.setString(providerKey(provider), providerField);
  // The order's key holds the date as its YYYYMMDD text, and so do the
  // views' node fields.
  node.setString(Date(dayNumber).ansi(0), dateField);
  return node;
}

bool ScheduleBook::isBlocked(const String& provider, long dayNumber) {
  Record node = dayNode(provider, dayNumber, blockrec::kDoctor, blockrec::kDate);
  blockedDays.setNodeRecord(node);
  // One row for the doctor and date is enough to block the whole day; its contents are not looked
  // at.
  return !blockedDays.goBeg().isBlank();
}

void ScheduleBook::setDayNode(const String& provider, const Date& date) {
  const ks::OfficeHours& h = hoursOf(provider);
  current = ks::Day();
  // The index relies on dayOfWeek counting from Sunday as 0, the order in which officeHoursOf
  // fills the array.
  current.hours = h.day[date.dayOfWeek()];
  current.overbook = h.overbook;
  current.blocked = isBlocked(provider, date.dayNumber);
  Record node = dayNode(provider, date.dayNumber, dayrec::kDoctor, dayrec::kDate);
  appointments.setNodeRecord(node);
  // A blank cursor makes the next readAppointments start at the first row of the new day.
  cursor = Record();
}

// A full batch answers 1 without looking ahead: with 64 appointments and a count of 64, the first
// call answers 1 and the second adds nothing and answers 0. After a 0 the cursor is blank, so a
// further call without setDayNode would start over and add the same bookings twice.
int ScheduleBook::readAppointments(int count) {
  for (int n = 0; n < count; ++n) {
    cursor = cursor.isBlank() ? appointments.goBeg() : nextOf(appointments, cursor);
    if (cursor.isBlank()) return 0;
    current.bookings.push_back(ks::Booking{textOf(cursor.getString(dayrec::kKey)),
                                           ks::timeOfText(textOf(cursor.getString(dayrec::kStart))),
                                           numberOf(cursor, dayrec::kMinutes)});
  }
  return 1;
}

ks::Day ScheduleBook::readDay(const String& provider, long dayNumber) {
  setDayNode(provider, Date(dayNumber));
  // A day without slots needs none of its appointments.
  if (!ks::buildDaySlots(current.hours, current.blocked).empty()) {
    while (readAppointments(64)) {
    }
  }
  // The caller gets a copy, which later reads into current do not alter.
  return current;
}

int ScheduleBook::isSlotFreeForAppointment(const String& excludeKey, const String& provider, const Date& date,
                                           const String& start, int minutes) {
  const ks::Day d = readDay(provider, date.dayNumber);
  // Booking keys were trimmed by the same textOf, so the excluded key can match its own booking.
  return ks::isSlotFree(d, textOf(excludeKey), ks::timeOfText(textOf(start)), minutes) ? 1 : 0;
}

void ScheduleBook::findNextFreeSlot(const String& provider, Date& date, String& time, int minutes, int allowEqual) {
  // The search calls back for one day at a time, so the tables are read just for the days it asks
  // about. Each call replaces current.
  const ks::FreeTime found = ks::findNextFreeSlot([&](long n) { return readDay(provider, n); }, date.dayNumber,
                                                  ks::timeOfText(textOf(time)), minutes, allowEqual != 0);
  date = found.day;
  time = String(ks::textOfTime(found.time).c_str());
}

// Needs the hours alone, so it leaves a day being read in steps untouched.
long ScheduleBook::defaultMinutes(const String& provider, const Date& date) {
  return hoursOf(provider).day[date.dayOfWeek()].defaultMinutes;
}

ScheduleBook::Found ScheduleBook::findNextAvailable(Across across, const String& provider, const Date& date,
                                                    long seconds, int minutes) {
  Date today;
  today.today();
  int h = 0, m = 0, s = 0;
  Clock::timeOfDay(h, m, s);
  // The clock is turned into seconds since midnight to compare with the requested time: 14:30:15
  // gives 50400 + 1800 + 15 = 52215.
  const ks::FreeTime start = ks::searchStart(date.dayNumber, seconds, today.dayNumber, h * 3600L + m * 60L + s);
  Found result;
  // Until a time is found, the result holds the start day, a blank doctor and an empty time; this
  // is also what is returned when no doctor has one.
  result.date = Date(start.day);
  if (across == Across::kDoctor) {
    Date at(start.day);
    String time(ks::textOfTime(start.time).c_str());
    findNextFreeSlot(provider, at, time, minutes, 0);
    result.date = at;
    result.time = time;
    return result;
  }
  Vue doctors;
  List links(1);
  tableviews::addLink(links, doctorrec::kKey, kChar, col::doctor::kKey, 0);
  tableviews::addLink(links, doctorrec::kSurname, kChar, col::doctor::kSurname, 0);
  tableviews::addLink(links, doctorrec::kProvider, kChar, col::doctor::kProvider, 0);
  tableviews::addLink(links, doctorrec::kTeam, kChar, col::doctor::kTeam, 0);
  tableviews::openView(doctors, links, {tbl::kDoctor}, tag::doctor::kProvider);
  std::vector<ks::Candidate> all;
  std::vector<Record> rows;
  for (Record r = doctors.goBeg(); !r.isBlank(); r = nextOf(doctors, r)) {
    all.push_back({textOf(r.getString(doctorrec::kKey)), textOf(r.getString(doctorrec::kProvider)),
                   textOf(r.getString(doctorrec::kTeam))});
    rows.push_back(r);
  }
  const std::string own = textOf(provider);
  const std::vector<ks::Candidate> chosen = ks::searchDoctors(all, own, across == Across::kTeam);
  const ks::BestTime best =
      ks::findNextAvailable(chosen, own, start, [&](const ks::Candidate& c, ks::FreeTime from, bool allowEqual) {
        // findNextFreeSlot overwrites its date and time, so each doctor's search gets its own
        // copies of the starting point.
        Date at(from.day);
        String time(ks::textOfTime(from.time).c_str());
        findNextFreeSlot(String(c.provider.c_str()), at, time, minutes, allowEqual ? 1 : 0);
        return ks::FreeTime{at.dayNumber, ks::timeOfText(textOf(time))};
      });
  if (best.doctor < 0) return result;
  // best.doctor is an index into chosen, not into rows, so the doctor's record is found again by
  // its key.
  for (Record& r : rows) {
    if (textOf(r.getString(doctorrec::kKey)) == chosen[best.doctor].key) result.doctor = r;
  }
  result.date = Date(best.at.day);
  result.time = String(ks::textOfTime(best.at.time).c_str());
  return result;
}
