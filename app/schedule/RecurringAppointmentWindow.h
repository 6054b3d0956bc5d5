#pragma once

#include <array>
#include <cstdint>

#include "app/documents/DataDocument.h"
#include "app/schedule/rules/Recurrence.h"
#include "framework/core/Record.h"
#include "framework/data/Vue.h"

// "Recurring Appointment": turns one saved appointment into a series. The
// appointment is shown read-only; the user picks a frequency, the weekdays
// (for daily, weekly and bi-weekly), and an end date or the number of
// further occurrences, each following the other. Ok writes one appointment
// per further occurrence, all of them and the appointment itself under one
// series number, after an optional check of every occurrence against the
// doctor's hours and bookings. The open schedule views are told of the
// days written.
class RecurringAppointmentWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1053;
  // The form's own record: the key (a placeholder, so that the form is
  // never blank) and the "Occurrences" text.
  static constexpr int kFormKey = 0;
  static constexpr int kOccurrences = 1;

  explicit RecurringAppointmentWindow(Record& appointment);

  int isA(ClassType typeId) override;
  int screenSaveNumber() override { return 230; }
  void afterShowRecord(Event& e) override;
  void validateRecord(Event& e) override;
  void initRecord(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void makeFields(Array& fields) override;

  // The controls' handlers.
  void frequencyChanged(Event& e);
  void occurrencesEntered(Event& e);
  void countRecurrences(Event& e);

  // The appointment the series starts from.
  Record appointment() const { return shown; }
  std::int32_t occurrenceCount() const { return count; }

  Window* doctorEdit = nullptr;
  Window* surnameEdit = nullptr;
  Window* firstNameEdit = nullptr;
  Window* reasonEdit = nullptr;
  Window* startEdit = nullptr;
  Window* minutesEdit = nullptr;
  Window* frequencyGroup = nullptr;
  std::array<Window*, kvo::schedule::kFrequencies> frequencyRadios{};
  std::array<Window*, 7> weekdayBoxes{};
  Window* begDateEdit = nullptr;
  Window* endDateEdit = nullptr;
  Window* occurrencesEdit = nullptr;
  Window* conflictBox = nullptr;

 private:
  void findControls();
  void registerCallBacks();
  void initSeriesView();
  void recount();
  kvo::schedule::Recurrence recurrence();
  long endDay();
  void setEndDay(long day);
  void showCount();
  void tooManyOccurrences();
  void saveRecurrences();
  int askToProceed(std::size_t occurrences);
  void giveSeriesNumber();
  void writeRow(Record& row);
  int cancelledByConflict(const std::vector<long>& days);
  void writeSeries(const std::vector<long>& days);

  Record shown;
  kvo::schedule::OfficeHours hours;
  Vue seriesVue;
  std::int32_t count = 0;
  int busy = 0;
};
