#pragma once

// Ids of the laboratory requisitions' texts in the program's string table.
namespace labtext {
// The framework's name of the communications folder.
constexpr int kRasFramework = 110;
constexpr int kArchiveFramework = 111;
constexpr int kPoint = 62;
constexpr int kSeparator = 67;
constexpr int kOut = 268;
constexpr int kDrs = 277;
constexpr int kLab = 283;
constexpr int kPluginStart = 300;
constexpr int kPluginEnd = 371;
constexpr int kSendFailure = 2160;
constexpr int kSendFailureTitle = 2161;
}  // namespace labtext

// The requisition document's and the requisition lists' texts.
namespace labtext {
constexpr int kTitle = 388;
constexpr int kFirstListTitle = 734;
constexpr int kFirstBoxCaption = 2116;
constexpr int kByPatient = 517;
constexpr int kByDoctor = 518;
constexpr int kByStatus = 519;
constexpr int kCompleted = 522;
constexpr int kIncompleted = 523;
constexpr int kArchived = 530;
constexpr int kPrinted = 2147;
constexpr int kSent = 2148;
constexpr int kReported = 2149;
constexpr int kTestNotAvailable = 2150;
constexpr int kIncompleteCodeTable = 2151;
constexpr int kPrivateWarning = 2152;
constexpr int kPrivateTitle = 2153;
constexpr int kNoItems = 2154;
constexpr int kNoItemsTitle = 2155;
}  // namespace labtext

// The lines the laboratory result processor writes into the data
// directory's log, each followed by the file's path.
namespace labtext {
constexpr int kResultNoLaboratory = 4410;
constexpr int kResultNoPlugin = 4411;
constexpr int kResultCannotArchive = 4412;
constexpr int kResultCannotOpen = 4413;
constexpr int kResultCannotRead = 4414;
constexpr int kResultNoProgress = 4415;
constexpr int kResultTooLong = 4416;
}  // namespace labtext

// The laboratory report document's, the report lists' and the patient's
// laboratory list's texts.
namespace labtext {
constexpr int kPatientListTitle = 386;
constexpr int kReportTitle = 387;
// Titles of the report lists of kinds 6 to 12.
constexpr int kFirstReportListTitle = 740;
// Caption suffixes: priorities S, N, B, then read states R, P, V, A.
constexpr int kFirstPrioritySuffix = 4420;
constexpr int kFirstReadStateSuffix = 4423;
// List texts: priorities S, N, B, then read states R, P, V, A.
constexpr int kFirstPriorityText = 4430;
constexpr int kFirstReadStateText = 4433;
constexpr int kReportType = 4440;
constexpr int kRequisitionType = 4441;
// Requisition statuses C, I, P, T, R, A.
constexpr int kFirstRequisitionStatusText = 4442;
constexpr int kUnreviewedMark = 4448;
}  // namespace labtext
