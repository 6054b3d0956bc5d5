#pragma once

// The appointment record: fields 0 to 27 the patient header
// (PatientHeaderLayout.h), then the appointment's own fields. The
// appointment document and the recurring appointments share it; the
// document's tables are SCHEDULE, PATIENT, DOCTOR and REFER in this order.
namespace appointment {
constexpr int kKey = 0;
constexpr int kPatient = 28;
constexpr int kDoctorKey = 29;
constexpr int kProvider = 30;
constexpr int kReferKey = 31;
constexpr int kDate = 32;
constexpr int kStart = 33;
constexpr int kMinutes = 34;
constexpr int kReason = 35;
constexpr int kToConfirm = 36;
constexpr int kConfirmed = 37;
constexpr int kArrived = 38;
constexpr int kCompleted = 39;
constexpr int kNoShow = 40;
constexpr int kReschedule = 41;
constexpr int kCanceled = 42;
constexpr int kNote = 43;
constexpr int kSeries = 44;
constexpr int kStampDate = 45;
constexpr int kStampTime = 46;
constexpr int kType = 47;
constexpr int kHiddenFlag = 49;
constexpr int kDoctorSurname = 51;
constexpr int kReferSurname = 52;
constexpr int kPatientReferKey = 53;

// The initial record of a new appointment: a start time in field 4 and the
// date, once the constructor has chosen it, in field 51.
constexpr int kInitialStart = 4;
constexpr int kInitialDate = 51;

// The table order of the document.
constexpr int kScheduleTable = 0;
constexpr int kPatientTable = 1;
constexpr int kDoctorTable = 2;
constexpr int kReferTable = 3;
}  // namespace appointment

// A slot row of the schedule engine as the picker hands it back: the
// slot's start, the appointments touching it, the booked minutes and those
// beyond the slot length, the date (a day number) and the minutes asked.
namespace slotrow {
constexpr int kStart = 4;
constexpr int kTouching = 5;
constexpr int kBooked = 6;
constexpr int kBeyond = 7;
constexpr int kDate = 8;
constexpr int kMinutes = 9;
}  // namespace slotrow
