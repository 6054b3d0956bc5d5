/*
 * Holds the numbers by which documents are told apart and the record fields that carry keys into a
 * newly opened document. An id is what a document's isA is asked for, what the find services
 * search by and the key of the builder table. Two equal ids would compile without complaint, but
 * the builder map keeps one entry per key, so one of the two documents could no longer be built.
 */
#pragma once

// Type ids of the program's documents (the answers of their isA).
namespace doc {
// Lies outside the range from 1000 up; its neighbour 25 is FormWindow's own type id.
constexpr int kHealthCare = 26;
constexpr int kAddresses = 1000;
constexpr int kClaimList = 1001;
constexpr int kDiagCodes = 1003;
constexpr int kDefaults = 1004;
constexpr int kDoctors = 1005;
constexpr int kDoctorHours = 1006;
// The number before this one, 1007, is taken by DataDocument::kTypeId and must not be given to a
// document.
constexpr int kFeeCodes = 1008;
constexpr int kMohBatches = 1009;
constexpr int kHospitals = 1010;
constexpr int kInsurers = 1011;
constexpr int kLabCodes = 1012;
constexpr int kLabReportList = 1013;
constexpr int kLabRequisitionList = 1014;
constexpr int kAccessCode = 1015;
constexpr int kMail = 1016;
constexpr int kMailList = 1017;
constexpr int kPatientCodes = 1018;
constexpr int kPatientInfo = 1019;
constexpr int kPatientInsurer = 1022;
constexpr int kClaim = 1023;
constexpr int kServiceList = 1024;
constexpr int kPatientLabList = 1025;
constexpr int kLabReport = 1026;
constexpr int kLabRequisition = 1027;
constexpr int kPatientList = 1028;
constexpr int kCashReceipt = 1029;
constexpr int kPrescription = 1030;
constexpr int kDrugUsageDetail = 1031;
constexpr int kPrescriptionList = 1032;
constexpr int kDrugUsageList = 1034;
constexpr int kAppointment = 1035;
constexpr int kScheduleList = 1036;
constexpr int kPayerStatement = 1037;
constexpr int kEncounter = 1038;
constexpr int kEncounterList = 1039;
constexpr int kPaymentList = 1040;
constexpr int kRasLog = 1042;
constexpr int kReapptCodes = 1043;
constexpr int kReferringDoctors = 1044;
constexpr int kReportQuery = 1045;
constexpr int kDrugCodes = 1046;
constexpr int kPrescriptionStatusList = 1047;
constexpr int kScheduleGroups = 1048;
constexpr int kDailySummary = 1049;
constexpr int kMonthSchedule = 1050;
constexpr int kMultiDoctorSchedule = 1051;
constexpr int kDailyDetail = 1052;
constexpr int kRecurringAppointments = 1053;
constexpr int kWeekSchedule = 1054;
constexpr int kSetup = 1055;
constexpr int kCardReaderSetup = 1056;
constexpr int kCommSetup = 1057;
constexpr int kRefreshSetup = 1058;
constexpr int kSuperCodes = 1059;
constexpr int kTodoList = 1060;
constexpr int kMohProcessing = 1061;
constexpr int kReportDefinitions = 1062;
constexpr int kCompletedEncounters = 1063;
}  // namespace doc

// The record field of a blank record that carries a patient key into the
// document opened with it, and the payer key beside it.
namespace doc {
// These are field positions in a Record, not type ids; the code that fills the record and the
// document that reads it must use the same two.
constexpr int kCarriedPatientField = 28;
constexpr int kCarriedPayerField = 30;
}  // namespace doc
