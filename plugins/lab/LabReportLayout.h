#pragma once

// Record fields of a laboratory report: the report view's record, which
// the result processor, the report document and the laboratory plug-ins
// share. Fields 1-8 and 20-21 are the patient header (schema/PatientHeaderLayout.h)
// of the joined patient. Only constants live here: it is part of the
// plug-in interface.
namespace labrep {
constexpr int kKey = 0;
constexpr int kPatient = 28;
constexpr int kDoctor = 29;
constexpr int kCrossKey = 30;
constexpr int kDate = 31;
constexpr int kPriority = 32;
constexpr int kReadState = 33;
constexpr int kNumber = 34;
constexpr int kText = 35;
constexpr int kStateDate = 36;
constexpr int kStateTime = 37;
constexpr int kProvider = 38;
constexpr int kPlugin = 39;
constexpr int kCpp = 40;
// The report's doctor, shown by the report document.
constexpr int kDoctorSurname = 41;
constexpr int kDoctorAlias = 42;
// The report's cross-reference row, written with it.
constexpr int kCrossRowKey = 43;
constexpr int kCrossPatient = 44;
constexpr int kCrossDoctor = 45;
constexpr int kCrossItem = 46;
constexpr int kCrossDate = 47;
constexpr int kCrossIsReport = 48;
constexpr int kCrossNumber = 49;
constexpr int kCrossPriority = 50;
constexpr int kCrossReadState = 51;
constexpr int kFieldCount = 52;
}  // namespace labrep

// The detail record a plug-in fills beside the report: the number of the
// requisition the report answers.
namespace labdetail {
constexpr int kRequisitionNo = 1;
}  // namespace labdetail

// The doctor a received result file names, found by provider number.
namespace labdoctor {
constexpr int kKey = 0;
constexpr int kProvider = 4;
}  // namespace labdoctor

// A report's read state letters.
namespace labreadstate {
constexpr char kUnread = 'R';
constexpr char kUnprinted = 'P';
constexpr char kReviewed = 'V';
constexpr char kArchived = 'A';
}  // namespace labreadstate

// A report's priority letters.
namespace labpriority {
constexpr char kStat = 'S';
constexpr char kNormal = 'N';
constexpr char kAbnormal = 'B';
}  // namespace labpriority
