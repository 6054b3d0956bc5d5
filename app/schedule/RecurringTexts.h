#pragma once

// String ids of the recurring appointments and the patient schedule list
// (app/schedule/Recurring.rc).
namespace recurringtext {
constexpr int kTitle = 1088;  // "Recurring Appointment"
constexpr int kProcessingTitle = 8680;
constexpr int kProceedText = 8681;
constexpr int kConflictText = 8682;
constexpr int kSavingText = 8683;
constexpr int kTooManyText = 8684;
constexpr int kScheduleListTitle = 8690;  // "Patient Schedule List"
}  // namespace recurringtext
