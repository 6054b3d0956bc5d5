#pragma once

// String ids of the texts of the frame's services (table location,
// counters, settings, start-up, memo signatures, log-on and guards,
// document openers), in the program's string table (Shell.rc).
namespace text::services {
constexpr int kError = 5101;
constexpr int kStartWithLauncher = 5102;
constexpr int kDiskSpaceLow = 5103;
constexpr int kDiskSpaceTitleFile = 5104;
constexpr int kDiskSpaceTitleTotal = 5105;
constexpr int kDiskSpaceTitleFree = 5106;
constexpr int kContactSupport = 5107;
constexpr int kMemoProblem = 5108;
constexpr int kMemoSignProgress = 5109;
constexpr int kResignQuestion = 5110;
constexpr int kResignTitle = 5111;
constexpr int kNumberNotAvailable = 5112;
constexpr int kNumberNotAvailableTitle = 5113;
constexpr int kSecurity = 5120;
constexpr int kEnterSupervisorPassword = 5121;
constexpr int kEnterDoctorPassword = 5122;
constexpr int kAccessRefused = 5123;
constexpr int kUnguarded = 5124;
constexpr int kAccessCodeUsed = 5125;
constexpr int kNoDoctor = 5126;
constexpr int kNotRasEnabled = 5127;
constexpr int kNotRasEnabledTitle = 5128;
constexpr int kRasDisabled = 5129;
constexpr int kSupervisorRefusedLog = 5130;
constexpr int kDoctorRefusedLog = 5131;
}  // namespace text::services
