#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/documents/DataDocument.h"
#include "framework/core/Record.h"
#include "tests/docharness/DocumentHarness.h"

namespace kvo::test {

// The encoded time of hours and minutes.
constexpr long at(int hours, int minutes) { return 1000000L + hours * 3600L + minutes * 60L; }
std::string timeText(int hours, int minutes);
// A valid health number that starts with the nine digits.
std::string healthNumber(const std::string& nine);
// John Smith, complete enough for his appointments to be saved, with the
// referring doctor given; answers his key.
std::string addSchedulePatient(DocumentHarness& d, const std::string& referrer = "");

// A practice for the appointment book (the harness's clock stands at
// Friday 15 March 2024 09:00):
// - Dr. Able (111111, team "T1"): 15-minute slots, 9:00-12:00 and
//   13:00-17:00 Monday to Friday, no over-booking;
// - Dr. Baker (222222, team "T1"): 10-minute slots with 50 % over-booking,
//   the same hours;
// - Dr. Carr (444444, team "T2"): as Dr. Able;
// - Dr. Adams (100000, team "T1"): no office hours.
struct SchedulePractice {
  std::string able, baker, carr, adams;
};
SchedulePractice addSchedulePractice(DocumentHarness& d);
// An appointment row; answers its key.
std::string addAppointment(DocumentHarness& d, const std::string& provider, long day, long start, int minutes,
                           const std::string& patient = "0000000001", const std::string& reason = "");
void blockDay(DocumentHarness& d, const std::string& provider, long day);
// A logged-on doctor's record.
Record doctorRecord(const std::string& key, const char* surname, const char* provider, const char* firstName = "");

// A schedule view of a type, as far as the appointment document and the
// other views ask one: its date, its doctor and the dates it was told
// changed.
class ScheduleViewProbe : public DataDocument {
 public:
  ScheduleViewProbe(int typeId, Record& initial, long shown, Record doctor);
  int isA(ClassType typeId) override { return typeId == type ? 1 : 0; }
  void tableList(List& tables) override;
  void makeLinks(List& links) override;
  long buttonSet() override;
  Date scheduleDate() override { return Date(shownDay); }
  Record scheduleDoctor() override { return shownDoctor; }
  void appointmentsChanged(Date& first, Date& second) override {
    told.emplace_back(first.dayNumber, second.dayNumber);
  }
  int type;
  long shownDay;
  Record shownDoctor;
  std::vector<std::pair<long, long>> told;
};

}  // namespace kvo::test
