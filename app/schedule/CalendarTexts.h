#pragma once

// String ids of the weekly, monthly and multi-doctor views
// (app/schedule/ScheduleCalendar.rc).
namespace calendartext {
constexpr int kFiller = 348;  // a cell outside the office hours
constexpr int kMultiDoctorTitle = 1293;
constexpr int kMonthTitle = 8570;
constexpr int kWeekTitle = 8571;
constexpr int kBlock = 8572;
constexpr int kUnblock = 8573;
constexpr int kUnblockQuestion = 8574;
constexpr int kBlockingTitle = 8575;
constexpr int kBlockTextLine = 8576;
constexpr int kDayBlock = 8577;
constexpr int kDefaultGroupCode = 8578;
constexpr int kDefaultGroupDescription = 8579;
// The spinner faces.
constexpr int kWeekSpinner = 241;
constexpr int kMonthSpinner = 242;
constexpr int kYearSpinner = 243;
constexpr int kDoctorSpinner = 244;
constexpr int kGroupSpinner = 245;
}  // namespace calendartext
