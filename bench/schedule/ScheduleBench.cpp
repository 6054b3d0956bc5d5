// A busy practice's year of appointments: ten doctors with the usual office
// hours (15-minute slots, 9:00-12:00 and 13:00-17:00 on weekdays), each
// booked with 30 appointments every weekday, so that no doctor has a free
// slot for a year. Times the next free slot of one doctor, of a team of
// five and of any doctor (each a whole year's search, the worst case), the
// Available Times picker's idle steps over a busy day, and the schedule
// views' rows of a day, a week and a month of one doctor and of a day of
// all ten doctors side by side.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/DocumentFrame.h"
#include "app/schedule/AvailableTimesDialog.h"
#include "app/schedule/ColumnSlotRows.h"
#include "app/schedule/DaySlotRows.h"
#include "app/schedule/ViewDoctor.h"
#include "app/schedule/ScheduleBook.h"
#include "app/documents/TableViews.h"
#include "app/schedule/rules/ColumnRows.h"
#include "app/schedule/rules/DayRows.h"
#include "app/schedule/rules/MonthCells.h"
#include "framework/core/Clock.h"
#include "framework/core/Date.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"
#include "tests/harness/DataFolder.h"
#include "tests/harness/GuiHarness.h"
#include "tests/harness/TestApplic.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace {

// Writes a data directory with makePractice, then times slot searches, picker steps and view rows
// against it; the steps and the views decide the exit code, while the searches are only printed.
// Views find their tables through BenchFrame, so its folder has to be set before one opens. The
// clock is set to the day the appointments begin, and the dates searched and shown are counted
// from it. ViewDays and CalendarDays keep their database views open between builds and aim them at
// a doctor and day with a node record, but look the doctor's hours up afresh through the frame.
constexpr int kDoctors = 10;
constexpr int kTeamSize = 5;
// More than the day's 28 slots: 12 quarter hours from 9:00 to 12:00 and 16 from 13:00 to 17:00.
// Below 28, slots would stay free and the searches would end early instead of running through the
// year.
constexpr int kPerDay = 30;
// A picker step longer than this counts as over, and a single one makes main answer 1.
constexpr double kStepGoalMs = 20.0;
constexpr double kViewGoalMs = 50.0;

// Application window and document frame in one object: the harness holds it as an Applic, and the
// view classes below reach its hours lookup through DocumentFrame::get().
class BenchFrame : public kvo::test::TestApplic, public DocumentFrame {
 public:
  BenchFrame() : TestApplic("KVO schedule benchmark") {}
  // An id the schema does not know gives an empty path.
  String tablePath(int tableId, int) override {
    const schema::Table* table = schema::tableById(tableId);
    return table ? String((folder + "\\" + table->pName).c_str()) : String();
  }
  // Opens a fresh view on the hours table at each call and seeks the provider through its tag.
  // That cost is part of the timed builds: once for a day or a month, seven times for a week's
  // columns. A provider without a row gives a blank Record.
  Record doctorHoursRecord(const String& provider, int) override {
    Vue view;
    List links(1);
    // One link per column up to and including kOverbook, with n as both link number and column;
    // columns after it get no link.
    for (int n = 0; n <= col::docthour::kOverbook; ++n) links.insert(new Link(n, Link::linkCharacter, n, 0, 0));
    view.setLinks(links);
    List paths(1);
    paths.insert(new String(tablePath(tbl::kDocthour, 0)));
    view.setDataBases(paths);
    view.body()->indexNumber = tag::docthour::kProvider;
    String key(provider);
    int found = 0;
    Record hours = view.seek(key, found);
    return found ? hours : Record();
  }
  std::string folder;
};

// Milliseconds on the performance counter, useful only as differences. The frequency is asked for
// once and kept; multiplying by 1000.0 makes the division a floating-point one, so fractions of a
// millisecond survive.
double now() {
  static LARGE_INTEGER frequency{};
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Stored form of a time given in minutes after midnight: its seconds plus 1000000. 9:00 is 540
// minutes, 32400 seconds, so "1032400". Every time of day has seven digits, so text order is time
// order.
std::string time(int minute) { return std::to_string(1000000 + minute * 60); }

// Doctor n's number, counted from 0: "200001" to "200010" for the ten doctors. Rows, searches and
// views take it from here, so they agree.
std::string provider(int n) { return std::to_string(200001 + n); }

// Pads to ten digits, as in "0000001001", so keys sort as text in number order.
std::string key(long n) {
  char text[16];
  std::snprintf(text, sizeof text, "%010ld", n);
  return text;
}

// Turns name and value pairs into a row in the table's column order. Columns not named stay empty,
// and a name the table lacks is passed over without an error, so a misspelt one shows only as
// missing data.
bool append(mkdata::TableAppender& to, const schema::Table& table,
            const std::vector<std::pair<const char*, std::string>>& values) {
  std::vector<std::string> row(table.columns.size());
  for (const auto& [name, value] : values) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      if (std::string(table.columns[c].pName) == name) row[c] = value;
    }
  }
  return to.append(row);
}

// Doctors, their hours and a year of appointments from today on.
long makePractice(const std::string& folder, int today) {
  mkdata::EngineStore store;
  std::string error;
  // One counter serves doctors, hours and appointments, so they share no key; the first one taken
  // is 1001, clear of the patient's key(1).
  long keys = 1000;
  const schema::Table& doctorTable = *schema::tableByName("DOCTOR");
  const schema::Table& hoursTable = *schema::tableByName("DOCTHOUR");
  const schema::Table& scheduleTable = *schema::tableByName("SCHEDULE");
  auto doctors = store.openForAppend(folder + "\\DOCTOR", doctorTable, error);
  auto hours = store.openForAppend(folder + "\\DOCTHOUR", hoursTable, error);
  auto appointments = store.openForAppend(folder + "\\SCHEDULE", scheduleTable, error);
  const schema::Table& patientTable = *schema::tableByName("PATIENT");
  auto patients = store.openForAppend(folder + "\\PATIENT", patientTable, error);
  if (!doctors || !hours || !appointments || !patients) return -1;
  // The only patient. Every appointment names key(1), so the views that join schedule and patient
  // find a row.
  append(*patients, patientTable, {{"KEY", key(1)}, {"SURNAME", "SMITH"}, {"FIRSTNAME", "JOHN"}, {"OBECRESP", "50"}});
  for (int d = 0; d < kDoctors; ++d) {
    // Doctors 0 to 4 are team A and 5 to 9 team B, so a team search from provider(0) covers five
    // of the ten.
    append(*doctors, doctorTable, {{"KEY", key(++keys)}, {"SURNAME", "DOCTOR" + std::to_string(d)},
                                   {"PROVIDER", provider(d)}, {"TEAM", d < kTeamSize ? "A" : "B"}});
    std::vector<std::pair<const char*, std::string>> h{{"KEY", key(++keys)}, {"PROVIDER", provider(d)}};
    static const char* days[] = {"MON", "TUE", "WED", "THU", "FRI"};
    static std::vector<std::string> names;
    for (const char* day : days) {
      for (const char* field : {"SLOT", "DEFLEN", "BEG1", "END1", "BEG2", "END2"}) names.push_back(std::string(day) + field);
    }
    // Each weekday added its six field names in the order used here, hence the step of six. The
    // pointers are taken after this doctor's names have been added, as a growing vector could move
    // the strings they point into.
    for (std::size_t n = 0; n < names.size(); n += 6) {
      h.push_back({names[n].c_str(), "15"});
      h.push_back({names[n + 1].c_str(), "15"});
      h.push_back({names[n + 2].c_str(), time(9 * 60)});
      h.push_back({names[n + 3].c_str(), time(12 * 60)});
      h.push_back({names[n + 4].c_str(), time(13 * 60)});
      h.push_back({names[n + 5].c_str(), time(17 * 60)});
    }
    append(*hours, hoursTable, h);
  }
  long rows = 0;
  // 366 days including today. From Friday 15 March 2024 that holds 261 weekdays, so 261 * 10 * 30
  // = 78300 appointments.
  for (int day = today; day < today + 366; ++day) {
    const int weekday = mkdata::weekday(day);
    if (weekday == 0 || weekday == 6) continue;
    for (int d = 0; d < kDoctors; ++d) {
      for (int n = 0; n < kPerDay; ++n) {
        // 28 slots a day: the last two appointments double-book the morning.
        const int slot = n < 28 ? n : n - 28;
        // Slots 0 to 11 run from 9:00 to 11:45; slot 12 jumps over lunch to 13:00 and slot 27 is
        // 16:45. Appointments 28 and 29 land on slots 0 and 1, 9:00 and 9:15.
        const int minute = slot < 12 ? 9 * 60 + 15 * slot : 13 * 60 + 15 * (slot - 12);
        append(*appointments, scheduleTable,
               {{"KEY", key(++keys)}, {"PATIENT", key(1)}, {"DOCTOR", provider(d)}, {"DATE", mkdata::dateText(day)},
                {"START", time(minute)}, {"MINUTES", "15"}, {"CONFIRMED", "T"}});
        ++rows;
      }
    }
  }
  // A table that fails to close gives the same -1 as one that fails to open, which main reports as
  // a practice that could not be written.
  if (!doctors->close() || !hours->close() || !appointments->close() || !patients->close()) return -1;
  return rows;
}

// The schedule views' rows of days, as the daily summary builds them: the
// doctor's hours and blocked day, the day's appointments with their
// patients in start order, the rows, and the shown rows published to an
// in-memory view.
class ViewDays {
 public:
  ViewDays() {
    List links(1);
    dayslots::addDayLinks(links);
    tableviews::openView(appointments, links, {tbl::kSchedule, tbl::kPatient}, tag::schedule::kDay);
    List blockLinks(1);
    tableviews::addLink(blockLinks, 0, Link::linkCharacter, col::doctbloc::kKey, 0);
    tableviews::addLink(blockLinks, 1, Link::linkCharacter | 0x10000000L, col::doctbloc::kDoctor, 0, 0);
    tableviews::addLink(blockLinks, 3, Link::linkCharacter | 0x10000000L, col::doctbloc::kDate, 0, 1);
    tableviews::openView(blocks, blockLinks, {tbl::kDoctbloc}, tag::doctbloc::kDay);
    dayslots::openDisplayView(display);
  }
  // Rows placed. The shown rows are published once, for the last day, as a
  // view shows one grid.
  long build(const String& provider, long firstDay, int days) {
    // Looked up once for the whole build, since the hours depend on the weekday and not on the
    // date.
    Record hoursRow = DocumentFrame::get().doctorHoursRecord(provider, 0);
    const kvo::schedule::OfficeHours hours = officeHoursOf(hoursRow);
    long placed = 0;
    for (long day = firstDay; day < firstDay + days; ++day) {
      Date date(day);
      Record node = dayslots::dayNode(provider, date);
      // The same doctor and date node aims both views, first the blocks and then the appointments.
      blocks.setNodeRecord(node);
      // Any row under the node blocks the day; its contents are not read.
      const bool blocked = !blocks.goBeg().isBlank();
      kvo::schedule::DayRowBuilder builder;
      builder.startDay(hours.day[date.dayOfWeek()], blocked);
      appointments.setNodeRecord(node);
      for (Record r = appointments.goBeg(); !r.isBlank();) {
        builder.place(dayslots::viewAppointment(r));
        ++placed;
        // Set to 1 before each move because goOffSet changes it: 0 afterwards means there was no
        // further row, which ends the loop.
        int one = 1;
        r = appointments.goOffSet(r, one, 0);
        if (one == 0) break;
      }
      // Each day overwrites the one before, so only the final day's rows are left to publish
      // below.
      last = builder;
    }
    std::vector<Record> rows = dayslots::slotRecords(last);
    dayslots::publishSlotRows(0, display, rows);
    return placed;
  }

 private:
  Vue appointments;
  Vue blocks;
  Vue display;
  kvo::schedule::DayRowBuilder last;
};

// The weekly and multi-doctor views' rows: a column per day of a doctor's
// week or per doctor of a day, each column's hours, blocked day and
// appointments, published once; and the monthly view's day cells of a
// month with every appointment applied to its slots.
class CalendarDays {
 public:
  CalendarDays() : columns(columnslots::makeColumnRows()) {
    dayslots::openDayView(appointments);
    columnslots::openBlockView(blocks);
    columnslots::openDisplayView(display, layout);
  }
  // Columns of (provider, day) pairs.
  long build(const std::vector<std::pair<String, long>>& of) {
    // A first pass over all columns: the rows' length comes from the smallest slot among them, so
    // every column's hours must be known before the grid is started.
    std::vector<kvo::schedule::DayHours> hours;
    std::vector<long> slots;
    for (const auto& [provider, day] : of) {
      Record row = DocumentFrame::get().doctorHoursRecord(provider, 0);
      hours.push_back(officeHoursOf(row).day[Date(day).dayOfWeek()]);
      slots.push_back(hours.back().slotMinutes);
    }
    columns.start(kvo::schedule::smallestSlotSeconds(slots), static_cast<int>(of.size()));
    for (std::size_t c = 0; c < of.size(); ++c) {
      Record block = columnslots::blockRow(blocks, of[c].first, Date(of[c].second));
      // An empty text marks a column without a blocked day.
      columns.markColumn(static_cast<int>(c), hours[c], block.isBlank() ? std::string() : "Day Block");
    }
    // Runs after every column is marked and before the first appointment is placed, as it works
    // across the columns.
    columns.alignLeadIns();
    long placed = 0;
    for (std::size_t c = 0; c < of.size(); ++c) {
      forEachAppointment(of[c].first, of[c].second, [&](Record& r) {
        columns.place(static_cast<int>(c), viewdoctor::cellAppointment(r));
        ++placed;
      });
    }
    std::vector<Record> rows = columnslots::rowRecords(columns, layout);
    dayslots::publishSlotRows(0, display, rows);
    return placed;
  }
  long month(const String& provider, long first, int days) {
    Record row = DocumentFrame::get().doctorHoursRecord(provider, 0);
    const kvo::schedule::OfficeHours hours = officeHoursOf(row);
    // Cell 0 is a filler, so day n of the span is cells[n] and the loop below can count from 1.
    std::vector<kvo::schedule::MonthDayCell> cells(1);
    for (long day = first; day < first + days; ++day) cells.push_back(kvo::schedule::dayCellOf(hours.day[Date(day).dayOfWeek()]));
    // Takes all the cells together, so it has to wait until the last day is added; appointments
    // are applied afterwards.
    kvo::schedule::setBarUnits(cells);
    long placed = 0;
    for (int n = 1; n <= days; ++n) {
      forEachAppointment(provider, first + n - 1, [&](Record& r) {
        const kvo::schedule::ViewAppointment a = dayslots::viewAppointment(r);
        kvo::schedule::applyAppointment(cells[static_cast<std::size_t>(n)], a.start, a.minutes);
        ++placed;
      });
    }
    return placed;
  }

 private:
  // Hands each appointment of one doctor's day to the callback in the view's order. It re-aims the
  // shared appointments view, so a callback must not start another walk.
  void forEachAppointment(const String& provider, long day, const std::function<void(Record&)>& use) {
    Record node = dayslots::dayNode(provider, Date(day));
    appointments.setNodeRecord(node);
    for (Record r = appointments.goBeg(); !r.isBlank();) {
      use(r);
      int one = 1;
      r = appointments.goOffSet(r, one, 0);
      if (one == 0) break;
    }
  }

  // Opening the display view and making its records both use this one layout, so the columns they
  // assume match.
  const columnslots::Layout layout{6, 16, 10};
  kvo::schedule::ColumnRows columns;
  Vue appointments;
  Vue blocks;
  Vue display;
};

// Times one view's rows; answers 1 when it stayed under the goal.
int timeView(const char* name, const std::function<long()>& build) {
  const double started = now();
  const long placed = build();
  const double ms = now() - started;
  std::printf("%s: %.1f ms (%ld appointments)\n", name, ms, placed);
  return ms < kViewGoalMs ? 1 : 0;
}

}  // namespace

int main() {
  // Unbuffered, so each result appears as soon as it is measured during a long run.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  kvo::test::GuiHarness harness([] { return static_cast<Applic*>(new BenchFrame); });
  kvo::test::DataFolder data("kvosched-");
  static_cast<BenchFrame*>(harness.window())->folder = data.folder;
  mkdata::DataDirectoryOptions options;
  mkdata::EngineStore store;
  mkdata::DataDirectoryReport report;
  if (!mkdata::createDataDirectory(data.folder, options, store, report)) {
    std::printf("the data directory could not be made: %s\n", report.error.c_str());
    return 1;
  }
  // Must name the same date as the day passed to makePractice: first.today() starts the searches
  // and the picker on it, and the views' Monday is three days later.
  Clock::set(2024, 3, 15, 8, 0, 0);
  const int today = mkdata::dayNumber({2024, 3, 15});
  double started = now();
  const long rows = makePractice(data.folder, today);
  if (rows < 0) {
    std::printf("the practice could not be written\n");
    return 1;
  }
  std::printf("practice: %d doctors, %ld appointments over a year, made in %.1f s\n", kDoctors, rows,
              (now() - started) / 1000.0);
  Date first;
  first.today();
  using A = ScheduleBook::Across;
  struct Search {
    const char* name;
    A across;
  } searches[] = {{"one doctor", A::kDoctor}, {"team of 5", A::kTeam}, {"any doctor (10)", A::kAnyDoctor}};
  for (const Search& s : searches) {
    // A new book for each search, so none starts from what an earlier one has read.
    ScheduleBook book;
    started = now();
    const ScheduleBook::Found found =
        book.findNextAvailable(s.across, String(provider(0).c_str()), first, 8 * 3600, 15);
    std::printf("next free slot, %s: %.2f s (%s)\n", s.name, (now() - started) / 1000.0,
                found.time.length() ? found.time.pText() : "none within a year");
  }
  // The picker's idle steps over the busy day: five appointments a step,
  // then the offered slots.
  std::vector<double> steps;
  ScheduleBook book;
  // Twenty rounds over ten doctors, so each is visited twice. Aiming the book at the day is
  // recorded as a step of its own.
  for (int n = 0; n < 20; ++n) {
    double before = now();
    book.setDayNode(String(provider(n % kDoctors).c_str()), first);
    steps.push_back(now() - before);
    int more = 1;
    while (more) {
      before = now();
      more = book.readAppointments(AvailableTimesDialog::kAppointmentsPerStep);
      // Once the last appointments are read, the same step also works out the free slots, so its
      // time includes both.
      if (!more) {
        const kvo::schedule::Day& day = book.day();
        kvo::schedule::findFreeSlots(kvo::schedule::bookedDay(day, std::string()),
                                     kvo::schedule::slotSeconds(day.hours), day.overbook, 15);
      }
      steps.push_back(now() - before);
    }
  }
  std::sort(steps.begin(), steps.end());
  // Exactly 20 ms is still within the goal.
  const auto over = std::count_if(steps.begin(), steps.end(), [](double ms) { return ms > kStepGoalMs; });
  std::printf("picker idle steps: %zu, median %.3f ms, longest %.3f ms; %lld over %.0f ms\n", steps.size(),
              steps[steps.size() / 2], steps.back(), static_cast<long long>(over), kStepGoalMs);
  // Monday 18 March 2024: a day, its week, the month of 42 days a monthly
  // calendar shows, and all ten doctors' day.
  const long monday = first.dayNumber + 3;
  int views = 1;
  {
    ViewDays days;
    const String own(provider(0).c_str());
    // An untimed build first, so the figure printed next is for a second build of the same day,
    // with 30 appointments.
    days.build(own, monday, 1);
    views &= timeView("day view, one doctor", [&] { return days.build(own, monday, 1); });
  }
  {
    CalendarDays calendar;
    const String own(provider(0).c_str());
    views &= timeView("week view, one doctor", [&] {
      std::vector<std::pair<String, long>> week;
      // Sunday 17 to Saturday 23 March: five booked days, 150 appointments.
      for (int d = 0; d < 7; ++d) week.emplace_back(own, monday - 1 + d);
      return calendar.build(week);
    });
    // Monday less 17 is 1 March. Appointments begin on the 15th, so 11 weekdays are booked and 330
    // appointments counted.
    views &= timeView("month view, one doctor (31 days)", [&] { return calendar.month(own, monday - 17, 31); });
    views &= timeView("multi-doctor day, 10 doctors", [&] {
      std::vector<std::pair<String, long>> group;
      for (int d = 0; d < kDoctors; ++d) group.emplace_back(String(provider(d).c_str()), monday);
      return calendar.build(group);
    });
  }
  // Views were combined with &=, which skips nothing, so all of them are timed even after one
  // misses its goal.
  return over == 0 && views ? 0 : 1;
}
