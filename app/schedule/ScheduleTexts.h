#pragma once

// String ids of scheduling (app/schedule/Schedule.rc).
namespace scheduletext {
constexpr int kAvailableTimes = 8500;  // "Available Times"
constexpr int kAt = 8501;
constexpr int kCount = 8502;
constexpr int kMinutes = 8503;
constexpr int kOverbooked = 8504;
constexpr int kOn = 8505;
constexpr int kFor = 8506;
constexpr int kMin = 8507;
// The code windows' captions.
constexpr int kReapptTitle = 8510;         // "Schedule Re"
constexpr int kScheduleGroupTitle = 8511;  // "Schedule Group"
// The appointment's one-letter states, in the order of their columns.
constexpr int kStateLetters = 8520;  // 8520 .. 8526
// The appointment document.
constexpr int kScheduleTitle = 8530;  // "Patient Schedule"
constexpr int kByDoctor = 8531;
constexpr int kByPatient = 8532;
constexpr int kConflictTitle = 8533;
constexpr int kConflictText = 8534;
constexpr int kNoPatientTitle = 8535;
constexpr int kNoPatientText = 8536;
constexpr int kRebookTitle = 8537;
constexpr int kRebookText = 8538;
constexpr int kSeriesTitle = 8539;
constexpr int kSeriesText = 8540;
constexpr int kSeriesWait = 8541;
// The weekday names, "Sun." to "Sat.".
constexpr int kSunday = 8550;
// The schedule views.
constexpr int kBlocked = 8560;             // an appointment without a patient
constexpr int kDailySummaryTitle = 8561;   // "Daily Schedule List (Summary)"
constexpr int kBookedTitle = 8562;
constexpr int kBookedText = 8563;
constexpr int kNotBookedTitle = 8564;
constexpr int kNotBookedText = 8565;
}  // namespace scheduletext

// The program's own strings of the schedule views.
namespace programtext {
constexpr int kDailyDetailTitle = 1082;  // "Daily Schedule List (Detailed)"
}  // namespace programtext

// The framework's month names, "Jan." to "Dec.".
namespace frameworktext {
constexpr int kJanuary = 252;
}  // namespace frameworktext
