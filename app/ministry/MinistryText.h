/*
 * Gives names to the numbers under which the Ministry windows and engines load their texts. The
 * constants hold no text themselves, so a number changed here has to change in the resource script
 * too. Declaration order is not numeric order, so look through the whole list before taking a
 * number for a new text.
 */
#pragma once

// String-table ids of the Ministry's windows and engines (app/ministry/Ministry.rc).
namespace ministrytext {
constexpr int kDoctorPrefix = 516;
constexpr int kBatchOpen = 571;
constexpr int kBatchSeparator = 572;
constexpr int kBatchClose = 573;
constexpr int kBatchComplete = 602;
constexpr int kManualReviewNotes = 603;
constexpr int kPrintBatchReport = 604;
constexpr int kPrintPrefix = 605;
constexpr int kPrintSuffix = 606;
constexpr int kPostRaReports = 575;
constexpr int kDisketteCountsTitle = 607;
constexpr int kClaimCount = 610;
constexpr int kRecordCount = 650;
constexpr int kNothingBatched = 651;
// Lowest id of the list, far from its neighbours' range.
constexpr int kOperatorNumber = 144;

constexpr int kPassOne = 4101;
constexpr int kPassTwo = 4102;
constexpr int kCompletedClaims = 4103;
constexpr int kCorrectedClaims = 4104;
constexpr int kTransmittedClaims = 4105;
constexpr int kBatchLine = 4106;
constexpr int kProcessRa = 4107;
constexpr int kHeldBack = 4110;
constexpr int kFeeOutOfRange = 4111;
constexpr int kFeeOverLimit = 4112;
constexpr int kUnitsOutOfRange = 4113;
constexpr int kRmbSex = 4114;
constexpr int kRmbProvince = 4115;
// The ids 4140 to 4147 stand between 4115 and 4116, so the number after the line above is already
// taken.
constexpr int kBadHealthNumber = 4140;
constexpr int kRmbPayee = 4141;
constexpr int kNoServiceCode = 4142;
constexpr int kNoServiceDate = 4143;
constexpr int kServiceAfterBatch = 4144;
constexpr int kFeeNotMultiple = 4145;
constexpr int kBadDoctorName = 4146;
constexpr int kNoMasterNumber = 4147;
constexpr int kNoFileName = 4116;
constexpr int kNoFileNameTitle = 4117;
constexpr int kFileRemoved = 4118;
constexpr int kNotMarked = 4119;
constexpr int kNotMarkedIn = 4120;
constexpr int kNotMarkedEnd = 4121;
constexpr int kErrorTitle = 4122;
constexpr int kHeldBackCount = 4123;
constexpr int kFileIncomplete = 4124;
constexpr int kJournalNotWritten = 4125;
// Starts at 4130, leaving 4126 to 4129 without a name in this list.
constexpr int kWindowTitle = 4130;
constexpr int kImproperSelection = 4131;
constexpr int kSelectNotBoth = 4132;
constexpr int kSelectOneDoctor = 4133;
constexpr int kSelectDoctors = 4134;
constexpr int kSelectOneKind = 4135;
constexpr int kSelectWhat = 4136;
constexpr int kIndexingRequired = 4137;
constexpr int kAbortedWithoutIndexing = 4138;
}  // namespace ministrytext
