/*
 * Carries a doctor's day between the database, the row rules and the grid. Appointment rows come
 * in through the links of addDayLinks, whose field numbers viewAppointment and statusLetter read
 * back, and leave as values for a row builder to place. The built rows are flattened by
 * slotRecord, and publishSlotRows writes them to the in-memory view. A view must first be opened
 * with openDayView or openDisplayView, since its links are set there. State lives in the views and
 * records passed in, not in this namespace.
 */
#include "app/schedule/DaySlotRows.h"

#include <cstdio>
#include <map>
#include <string>

#include "app/documents/TableViews.h"
#include "app/schedule/ScheduleTexts.h"
#include "app/schedule/SlotRowLayout.h"
#include "app/schedule/rules/AppointmentStatus.h"
#include "framework/core/Date.h"
#include "framework/data/Link.h"
#include "schema/Columns.h"

namespace dayslots {

namespace {

namespace ks = kvo::schedule;
namespace a = dayappointment;
namespace s = slotview;

constexpr long kChar = Link::linkCharacter;
constexpr long kNodePart = 0x10000000L;
constexpr long kRelatesPatient = 0x00400000L;
constexpr int kBlockedText = scheduletext::kBlocked;

// Trimming makes a field of blanks read as empty, which the surname test in viewAppointment and
// the time matching in publishSlotRows rely on.
std::string textOf(Record& r, int field) {
  String t = r.getString(field);
  t.trim();
  return std::string(t.pText());
}

String text(const std::string& s) { return String(s.c_str()); }

String numberText(long n) { return String(std::to_string(n).c_str()); }

Record readAll(Vue& view, std::vector<Record>& out) {
  for (Record r = view.goBeg(); !r.isBlank();) {
    out.push_back(r);
    // goOffSet reports the distance moved through this argument, so it is set to 1 again for each
    // row; 0 coming back means there was no further row.
    int one = 1;
    r = view.goOffSet(r, one, 0);
    if (one == 0) break;
  }
  return Record();
}

}  // namespace

String statusLetter(Record& appointment) {
  // firstState asks by column, while the record holds the flags by position, so the lambda finds
  // the column's place n in kStateColumns and reads field kFirstState + n. The state that comes
  // back is an offset into the letters: 2 gives the text kStateLetters + 2, and a negative one
  // means no state.
  const int state = ks::firstState([&](int column) {
    for (int n = 0; n < a::kStates; ++n) {
      if (ks::kStateColumns[n] == column) return appointment.getLong(a::kFirstState + n) != 0;
    }
    return false;
  });
  return state < 0 ? String() : String(scheduletext::kStateLetters + state, 1);
}

ks::ViewAppointment viewAppointment(Record& appointment) {
  ks::ViewAppointment v;
  v.key = textOf(appointment, a::kKey);
  v.patient = textOf(appointment, a::kPatient);
  v.reason = textOf(appointment, a::kReason);
  const std::string surname = textOf(appointment, a::kSurname);
  v.name = ks::appointmentName(surname, textOf(appointment, a::kFirstName), v.reason,
                               String(kBlockedText, 1).pText());
  // Eligibility belongs to the patient, so a row without a surname carries none.
  v.eligibility = surname.empty() ? std::string() : textOf(appointment, a::kEligibility);
  v.status = statusLetter(appointment).pText();
  v.start = ks::timeOfText(textOf(appointment, a::kStart));
  v.minutes = appointment.getString(a::kMinutes).value();
  return v;
}

void addDayLinks(List& links) {
  namespace c = col::schedule;
  tableviews::addLink(links, a::kKey, kChar, c::kKey, 0);
  // The last argument orders the node: provider 0, date 1. dayNode fills the same two fields.
  tableviews::addLink(links, a::kProvider, kChar | kNodePart, c::kDoctor, 0, 0);
  tableviews::addLink(links, a::kDate, kChar | kNodePart, c::kDate, 0, 1);
  tableviews::addLink(links, a::kPatient, kChar | kRelatesPatient, c::kPatient, 0);
  tableviews::addLink(links, a::kStart, kChar, c::kStart, 0);
  tableviews::addLink(links, a::kMinutes, kChar, c::kMinutes, 0);
  tableviews::addLink(links, a::kReason, kChar, c::kReason, 0);
  // The order must be that of kStateColumns, because statusLetter takes a column's position there
  // as the offset of its flag here.
  const int states[a::kStates] = {c::kToconfirm, c::kConfirmed,  c::kArrived, c::kCompleted,
                                  c::kNoshow,    c::kReschedule, c::kCanceled};
  for (int n = 0; n < a::kStates; ++n) {
    tableviews::addLink(links, a::kFirstState + n, Link::linkLogical, states[n], 0);
  }
  tableviews::addLink(links, a::kSurname, Link::linkReadOnly | kChar, col::patient::kSurname, 1);
  tableviews::addLink(links, a::kFirstName, Link::linkReadOnly | kChar, col::patient::kFirstname, 1);
  tableviews::addLink(links, a::kEligibility, Link::linkReadOnly | kChar, col::patient::kObecresp, 1);
}

void openDayView(Vue& view) {
  List links(1);
  addDayLinks(links);
  tableviews::openView(view, links, {tbl::kSchedule, tbl::kPatient}, tag::schedule::kDay);
}

Record dayNode(const String& provider, Date date) {
  String p(provider);
  p.trim();
  Record node;
  node.setString(p, a::kProvider);
  node.setString(date.ansi(0), a::kDate);
  return node;
}

// Flattens a row into fixed fields followed by one group of fields per appointment: the second
// appointment's name goes to field(1, kEntryName). Appointments beyond kShownGroups are still
// written and counted, though openDisplayView links no fields for them.
Record slotRecord(const ks::DayRow& row) {
  Record r;
  r.setLong(row.shown ? 1 : 0, s::kShown);
  r.setString(text(ks::textOfTime(row.time)), s::kTime);
  // A row without appointments leaves its counts empty, and a row within
  // its slot length its minutes beyond.
  if (!row.entries.empty()) {
    r.setString(numberText(static_cast<long>(row.entries.size())), s::kCount);
    r.setString(numberText(row.minutes), s::kMinutes);
  }
  if (row.beyond > 0) r.setString(numberText(row.beyond), s::kBeyond);
  if (row.inPeriod) r.setString(String(), s::kPeriodMark);
  for (std::size_t n = 0; n < row.entries.size(); ++n) {
    const ks::RowEntry& e = row.entries[n];
    const int g = static_cast<int>(n);
    r.setString(text(e.key), s::field(g, s::kEntryKey));
    r.setString(text(e.length), s::field(g, s::kEntryLength));
    r.setString(text(e.eligibility), s::field(g, s::kEntryEligibility));
    r.setString(text(e.status), s::field(g, s::kEntryStatus));
    r.setString(text(e.name), s::field(g, s::kEntryName));
    r.setString(text(e.patient), s::field(g, s::kEntryPatient));
    r.setString(text(e.reason), s::field(g, s::kEntryReason));
  }
  return r;
}

std::vector<Record> slotRecords(const ks::DayRowBuilder& builder) {
  std::vector<Record> records;
  records.reserve(builder.rows().size());
  for (const ks::DayRow& row : builder.rows()) records.push_back(slotRecord(row));
  return records;
}

void openDisplayView(Vue& display) {
  display.body()->isBuffered = 1;
  List links(1);
  tableviews::addLink(links, s::kKey, kChar, 0, 0);
  tableviews::addLink(links, s::kShown, Link::linkLogical, s::kShown, 0);
  for (int f : {s::kTime, s::kCount, s::kMinutes, s::kBeyond}) tableviews::addLink(links, f, kChar, f, 0);
  // Stops before the first field of group kShownGroups, so groups 0 to kShownGroups - 1 are
  // linked.
  for (int f = s::kFirstGroup; f < s::field(s::kShownGroups, 0); ++f) tableviews::addLink(links, f, kChar, f, 0);
  display.setLinks(links);
}

// The in-place way first checks everything and writes nothing until all times match. Shown rows
// need distinct times, as the map keeps one record per time.
void publishSlotRows(int updateInPlace, Vue& display, std::vector<Record>& rows) {
  if (updateInPlace) {
    std::vector<Record> shownNow;
    readAll(display, shownNow);
    std::map<std::string, Record> byTime;
    for (Record& r : shownNow) byTime[textOf(r, s::kTime)] = r;
    std::size_t matched = 0;
    bool fits = true;
    for (Record& row : rows) {
      if (!row.getLong(s::kShown)) continue;
      if (byTime.count(textOf(row, s::kTime)) == 0) fits = false;
      ++matched;
    }
    // The count catches times that have gone: with 9:00, 9:15 and 9:30 displayed and new rows for
    // 9:00 and 9:15, each new time is found, but 2 is not 3 and the display is rebuilt.
    if (fits && matched == shownNow.size()) {
      for (Record& row : rows) {
        if (!row.getLong(s::kShown)) continue;
        Record& old = byTime[textOf(row, s::kTime)];
        String key = old.getString(s::kKey);
        row.setString(key, s::kKey);
        display.write(row, key);
      }
      return;
    }
  }
  display.zap();
  int n = 0;
  for (Record& row : rows) {
    if (!row.getLong(s::kShown)) continue;
    char key[16];
    // Zero padding makes the text order of the keys the row order: without it "10" would sort
    // before "9".
    std::snprintf(key, sizeof key, "%010d", ++n);
    row.setString(String(key), s::kKey);
    String none;
    display.write(row, none);
  }
}

}  // namespace dayslots
