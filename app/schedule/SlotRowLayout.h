#pragma once

// A row of the daily summary as the grid shows it and the printed schedule
// copies it: the row's time, its counts, and per appointment a group of
// seven fields (the first six groups are the grid's "Patient # 1" to "# 6").
namespace slotview {
constexpr int kKey = 0;
constexpr int kShown = 3;
constexpr int kTime = 4;
constexpr int kCount = 6;
constexpr int kMinutes = 7;
constexpr int kBeyond = 8;
constexpr int kFirstGroup = 9;
constexpr int kGroupWidth = 7;
constexpr int kShownGroups = 6;
// Offsets inside a group.
constexpr int kEntryKey = 0;
constexpr int kEntryLength = 1;
constexpr int kEntryEligibility = 2;
constexpr int kEntryStatus = 3;
constexpr int kEntryName = 4;
constexpr int kEntryPatient = 5;
constexpr int kEntryReason = 6;
// Emptied in every row that an office period marks.
constexpr int kPeriodMark = 51;

constexpr int field(int group, int offset) { return kFirstGroup + kGroupWidth * group + offset; }
}  // namespace slotview

// The day's appointments as the views read them from SCHEDULE joined with
// PATIENT in the (doctor, date) order.
namespace dayappointment {
constexpr int kKey = 0;
constexpr int kProvider = 1;
constexpr int kDate = 3;
constexpr int kPatient = 4;
constexpr int kStart = 5;
constexpr int kMinutes = 6;
constexpr int kReason = 7;
// The seven state flags, in the order that decides the status letter.
constexpr int kFirstState = 8;
constexpr int kStates = 7;
constexpr int kStatusLetter = 16;
constexpr int kSurname = 17;
constexpr int kFirstName = 18;
constexpr int kEligibility = 19;
}  // namespace dayappointment
