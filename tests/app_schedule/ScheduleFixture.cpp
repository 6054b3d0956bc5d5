/*
 * Fills a test database with a small practice by turning plain values into rows for
 * DocumentHarness::addRow. Columns take text, so day numbers and times of day are converted on the
 * way in. Appointments, office hours and day blocks name their doctor by provider number, while
 * the keys that addRow returns go back to the caller. The probe at the end is a minimal document
 * that can stand open as a schedule view while another document is tested.
 */
#include "tests/app_schedule/ScheduleFixture.h"

#include <utility>
#include <vector>

#include "app/documents/LogOnDoctorLayout.h"
#include "app/patients/PatientDoc.h"
#include "framework/core/Date.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"

namespace kvo::test {

namespace {

// The text is copied into the returned string before the local Date and its String go away.
std::string ymd(long day) {
  Date d(day);
  return d.ansi(0).pText();
}

std::string addDoctor(DocumentHarness& d, const char* surname, const char* provider, const char* team) {
  return d.addRow(tbl::kDoctor, {{col::doctor::kSurname, surname},
                                 {col::doctor::kFirstname, "PAT"},
                                 {col::doctor::kProvider, provider},
                                 {col::doctor::kTeam, team}});
}

// Writes one row that holds the whole week. Saturday and Sunday are left out, so such a doctor has
// no hours on a weekend.
void addHours(DocumentHarness& d, const char* provider, const char* slot, const char* overbook) {
  std::vector<std::pair<int, std::string>> values{{col::docthour::kProvider, provider},
                                                  {col::docthour::kOverbook, overbook}};
  for (int weekday = 1; weekday <= 5; ++weekday) {
    // A weekday's columns stand ten apart, counted from Sunday's slot column: Monday begins at
    // kSunslot + 10 and Friday at kSunslot + 50. The first two take the slot length, the next four
    // the begin and end of two periods.
    const int first = weekday * 10 + col::docthour::kSunslot;
    values.push_back({first, slot});
    values.push_back({first + 1, slot});
    values.push_back({first + 2, timeText(9, 0)});
    values.push_back({first + 3, timeText(12, 0)});
    values.push_back({first + 4, timeText(13, 0)});
    values.push_back({first + 5, timeText(17, 0)});
  }
  d.addRow(tbl::kDocthour, values);
}

}  // namespace

// Tries the ten possible last digits until PatientDoc::checkHealthNumber accepts one, so the check
// digit rule is not repeated here. If none passes, the answer ends in 0 and is unchecked.
std::string healthNumber(const std::string& nine) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string number = nine + digit;
    if (PatientDoc::checkHealthNumber(String(number.c_str()))) return number;
  }
  return nine + "0";
}

// Two patients added this way share name, birth date and health number; just the key and the
// referrer can differ.
std::string addSchedulePatient(DocumentHarness& d, const std::string& referrer) {
  namespace cp = col::patient;
  return d.addRow(tbl::kPatient, {{cp::kSurname, "SMITH"},
                                  {cp::kFirstname, "JOHN"},
                                  {cp::kHealthno, healthNumber("123456789")},
                                  {cp::kHcprov, "ON"},
                                  {cp::kVersion, "AB"},
                                  {cp::kSex, "M"},
                                  {cp::kBirthdate, "19600101"},
                                  {cp::kReferkey, referrer}});
}

// The offset of one million gives each time of day seven digits, so text sorts as time does: 9:00
// is "1032400" and 17:00 is "1061200".
std::string timeText(int hours, int minutes) { return std::to_string(at(hours, minutes)); }

SchedulePractice addSchedulePractice(DocumentHarness& d) {
  SchedulePractice p;
  p.able = addDoctor(d, "ABLE", "111111", "T1");
  p.baker = addDoctor(d, "BAKER", "222222", "T1");
  p.carr = addDoctor(d, "CARR", "444444", "T2");
  p.adams = addDoctor(d, "ADAMS", "100000", "T1");
  addHours(d, "111111", "15", "0");
  // Half as much again on a 10-minute slot lets 15 minutes be booked into it.
  addHours(d, "222222", "10", "50");
  addHours(d, "444444", "15", "0");
  return p;
}

// The start is an encoded time as at() gives it, not seconds since midnight. The doctor's key
// column stays unset; the provider number alone names the doctor.
std::string addAppointment(DocumentHarness& d, const std::string& provider, long day, long start, int minutes,
                           const std::string& patient, const std::string& reason) {
  return d.addRow(tbl::kSchedule, {{col::schedule::kPatient, patient},
                                   {col::schedule::kReason, reason},
                                   {col::schedule::kDoctor, provider},
                                   {col::schedule::kDate, ymd(day)},
                                   {col::schedule::kStart, std::to_string(start)},
                                   {col::schedule::kMinutes, std::to_string(minutes)}});
}

// The positions are those of the logged-on doctor's layout, not the columns of the doctor table,
// so a table row cannot be used in its place.
Record doctorRecord(const std::string& key, const char* surname, const char* provider, const char* firstName) {
  Record r;
  r.setString(String(key.c_str()), logondoctor::kKey);
  r.setString(String(surname), logondoctor::kSurname);
  r.setString(String(firstName), logondoctor::kFirstName);
  r.setString(String(provider), logondoctor::kProvider);
  return r;
}

void blockDay(DocumentHarness& d, const std::string& provider, long day) {
  d.addRow(tbl::kDoctbloc, {{col::doctbloc::kDoctor, provider}, {col::doctbloc::kDate, ymd(day)},
                            {col::doctbloc::kText, "Day Block"}});
}

ScheduleViewProbe::ScheduleViewProbe(int typeId, Record& initial, long shown, Record doctor)
    : DataDocument(Rect(0, 0, 200, 100), 8530, -1, 0, initial, 0),
      type(typeId),
      shownDay(shown),
      shownDoctor(std::move(doctor)) {
  // This comes last because base and members are then complete: a virtual call made from here
  // reaches the overrides of this class and finds the type, day and doctor already set.
  initDocument(1);
}

void ScheduleViewProbe::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kSchedule))); }

void ScheduleViewProbe::makeLinks(List& links) {
  links.insert(new Link(0, Link::linkAutoKey | Link::linkCharacter, col::schedule::kKey, 0, 0));
}

long ScheduleViewProbe::buttonSet() { return static_cast<long>(Dialog::kOk | Dialog::kCancel); }

}  // namespace kvo::test
