#pragma once

// String-table ids of the remittance run (app/ministry/Remittance.rc).
namespace remittancetext {
constexpr int kRaProcessingJournal = 4201;
constexpr int kOpenFile = 4202;
constexpr int kProcessing = 4203;
constexpr int kInputError = 4204;
constexpr int kInvalidClaim = 4205;
constexpr int kAlreadyProcessed = 4206;
constexpr int kSeparator = 4207;
constexpr int kDoctor = 4208;
constexpr int kCannotOpen = 4209;
constexpr int kReadFailed = 4210;
constexpr int kErrorTitle = 4211;
constexpr int kFileKept = 4212;
constexpr int kClaimNotWritten = 4213;
constexpr int kRejectedLines = 4214;
}  // namespace remittancetext
