/*
 * Ties names to resource string numbers, so that code asks for a text by name while its wording
 * stays in the resource script. The numbers must agree with the ids there: a wrong one still
 * compiles and shows up only at run time, as another text or none. A new id goes into both places.
 */
#pragma once

// String ids of the Reports/Queries window, the report definitions window
// and the report copy (Admin.rc).
namespace text::reports {
constexpr int kDoctorNameJoin = 132;
constexpr int kInputDefaults = 320;
constexpr int kMinistryPayer = 321;
constexpr int kPrivatePayer = 322;
constexpr int kTypeReport = 344;
constexpr int kTypeQuery = 345;
constexpr int kSurname = 416;
constexpr int kFirst = 417;
constexpr int kAlias = 418;
constexpr int kGroup = 419;
constexpr int kSpecialty = 420;
constexpr int kReportsQueriesTitle = 469;
constexpr int kReportTitle = 473;
constexpr int kNoReportSelection = 689;
constexpr int kSelectReports = 690;
constexpr int kRequiresDoctors = 704;
constexpr int kSelectDoctors = 705;
constexpr int kRequiresPatient = 706;
constexpr int kSelectPatient = 707;
constexpr int kCopyTitle = 1285;
constexpr int kCopyQuestion = 1286;
constexpr int kDiskettePath = 1287;
constexpr int kEnterSourcePath = 1288;
constexpr int kSourceNotFound = 1289;
constexpr int kCopied = 1290;
constexpr int kCannotWrite = 8130;
constexpr int kCannotRead = 8131;
constexpr int kBadTemplateName = 8132;
}  // namespace text::reports
