#pragma once

// String ids of the claim document (app/claims/Claims.rc).
namespace claimtext {
constexpr int kTitle = 384;  // "Patient Claim"
// Walk suffixes of the title.
constexpr int kByPatient = 517;
constexpr int kByDoctor = 518;
constexpr int kByStatus = 519;
constexpr int kByStatusPayer = 520;
constexpr int kByPatientPayer = 521;
// Status suffixes of the title.
constexpr int kCompleted = 522;
constexpr int kIncompleted = 523;
constexpr int kError = 524;
constexpr int kRejected = 525;
constexpr int kBatched = 526;
constexpr int kCorrected = 527;
constexpr int kCorrecting = 528;
constexpr int kReconciled = 529;
constexpr int kArchived = 530;
// Copy, Multi and Inc's.
constexpr int kNotCopied = 7101;
constexpr int kNotCopiedTitle = 7102;
constexpr int kNoDates = 7103;
constexpr int kCopyTitle = 7104;
constexpr int kClaimsAdded = 7105;
constexpr int kNoFeeCode = 7106;
constexpr int kMultiTitle = 7107;
constexpr int kItemsAdded = 7108;
constexpr int kAddIncompletes = 7109;
constexpr int kIncompletesTitle = 7110;
// Default.
constexpr int kOverwriteDefault = 7111;
constexpr int kSaveDefaultTitle = 7112;
constexpr int kNoDefaultField = 7113;
constexpr int kNoDefaultTitle = 7114;
// A claim number the counter could not give.
constexpr int kNoClaimNumber = 7115;
constexpr int kClaimNumberTitle = 7116;
}  // namespace claimtext

// The save's questions.
namespace claimtext {
constexpr int kVersionOutdated = 7120;
constexpr int kVersionOutdatedTitle = 7121;
constexpr int kNoItems = 7122;
constexpr int kNoItemsTitle = 7123;
constexpr int kStale = 7124;
constexpr int kStaleTitle = 7125;
constexpr int kFuture = 7126;
constexpr int kFutureTitle = 7127;
constexpr int kNoDate = 7128;
constexpr int kNoDateTitle = 7129;
constexpr int kNeedDiag = 7130;
constexpr int kNeedDiagTitle = 7131;
constexpr int kNeedAdmit = 7132;
constexpr int kNeedAdmitTitle = 7133;
constexpr int kNeedHospital = 7134;
constexpr int kNeedHospitalTitle = 7135;
constexpr int kNeedReferrer = 7136;
constexpr int kNeedReferrerTitle = 7137;
constexpr int kBeforeAdmit = 7138;
constexpr int kBeforeAdmitTitle = 7139;
constexpr int kArchivedNow = 7140;
constexpr int kArchivedNowTitle = 7141;
constexpr int kOriginalPatient = 7142;
constexpr int kOriginalPatientTitle = 7143;
}  // namespace claimtext

// The claim write check.
namespace claimtext {
constexpr int kRewriteLabel = 1367;  // "Rewrite: "
constexpr int kKeptLabel = 1369;     // "Kept:    "
constexpr int kPhantomWarning = 7150;
constexpr int kPhantomError = 7151;
}  // namespace claimtext

// The history blocks of the patient's memo and the kept tax line.
namespace claimtext {
constexpr int kHistoryHeaderLead = 7160;
constexpr int kHistoryDateLead = 7161;
constexpr int kHistoryHeaderEnd = 7162;
constexpr int kHistoryFooterRule = 7163;
constexpr int kTaxLineKept = 7164;
constexpr int kTaxLineKeptTitle = 7165;
constexpr int kPstCode = 7166;
constexpr int kGstCode = 7167;
}  // namespace claimtext
