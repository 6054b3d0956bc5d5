/*
 * Gives compile-time numbers to the string-table texts of two jobs, the remittance run and the
 * R.A. diskette, with a namespace for each. Apart from one id, both draw on the same range without
 * overlapping. The numbers have to agree with the resource script, because a string table is
 * looked up by number alone: changed on one side only, an id would bring up another text or none.
 */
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
constexpr int kLine = 4215;
constexpr int kLineTooShort = 4216;
constexpr int kRepeated = 4217;
constexpr int kRepeatedOf = 4218;
constexpr int kRepeatedEnd = 4219;
constexpr int kRepeatedFiles = 4220;
constexpr int kNoFileIn = 4221;
constexpr int kBadFolderName = 4222;
constexpr int kEndsInside = 4223;
constexpr int kEndsInsideEnd = 4224;
constexpr int kNoRecords = 4225;
constexpr int kNoRecordsEnd = 4226;
constexpr int kOddAmount = 4227;
constexpr int kOddAmountRead = 4228;
constexpr int kOddAmounts = 4229;
// The run's ids continue at 4257 because the diskette texts below hold 4240 to 4256.
constexpr int kContinued = 4257;
constexpr int kContinuedOf = 4258;
constexpr int kContinuedEnd = 4259;
// Lies outside the 4201 to 4259 range that the other ids share.
constexpr int kMoreFiles = 652;
}  // namespace remittancetext

// The R.A. diskette.
namespace radiskettetext {
constexpr int kPrepareQuestion = 4240;
constexpr int kPrepareTitle = 4241;
constexpr int kBlankDiskette = 4242;
constexpr int kDriveLetter = 4243;
constexpr int kCopyQuestion = 4244;
constexpr int kCopyTitle = 4245;
constexpr int kRaDiskette = 4246;
constexpr int kCopying = 4247;
constexpr int kWaitCopying = 4248;
constexpr int kTo = 4249;
constexpr int kCopied = 4250;
constexpr int kNotCopied = 4251;
constexpr int kNotRemittanceName = 4252;
constexpr int kNoFreeName = 4253;
constexpr int kArchiveMissing = 4254;
constexpr int kNotWritten = 4255;
constexpr int kBadDrive = 4256;
}  // namespace radiskettetext
