#pragma once

// String ids of the claims lists, the Ministry batches window and the undo
// of a batch or remittance run (app/claims/ClaimsLists.rc).

#include "app/reference/LookUpTexts.h"

namespace liststext {
// Titles of the claims list's states.
constexpr int kCompletedClaims = 399;
constexpr int kIncompletedClaims = 400;
constexpr int kBatchedClaims = 401;
constexpr int kErrorClaims = 402;
constexpr int kRejectedClaims = 403;
constexpr int kCorrectedClaims = 404;
constexpr int kReconciledClaims = 405;
constexpr int kArchivedClaims = 406;
// Batch Completed Claims.
constexpr int kBatchTitle = 1198;
constexpr int kBatchQuestion = 1199;
// Archive Stale-dated Claims.
constexpr int kArchiveTitle = 1328;
constexpr int kSelectMinistry = 1330;
constexpr int kArchiveQuestion = 1331;
constexpr int kArchiving = 1332;
constexpr int kArchiveDone = 1333;
// A loop that stopped at a claim it could not write.
constexpr int kBatchStopped = 7400;
constexpr int kArchiveStopped = 7401;
constexpr int kUndoStopped = 7402;
constexpr int kCorrectStopped = 7403;
// The Ministry batches window.
constexpr int kBatchesTitle = 466;
constexpr int kByDateTitle = 467;
constexpr int kByTypeTitle = 468;
constexpr int kWriteGoesOnTitle = 719;
constexpr int kWriteGoesOn = 720;
constexpr int kNoSelection = lookuptext::kNoSelection;
constexpr int kSelectReports = 722;
constexpr int kSelectSingle = 723;
constexpr int kErrorTitle = 379;
constexpr int kBadDrive = 7405;
constexpr int kBadDriveTitle = 7406;
// Undo Batch/RA.
constexpr int kUndoTitle = 724;
constexpr int kSelectItem = 726;
constexpr int kUndoQuestion = 727;
constexpr int kUndoing = 728;
constexpr int kUndoDone = 729;
// Prepare RA Disk.
constexpr int kPrepareRaTitle = 730;
constexpr int kSelectRaItem = 732;
}  // namespace liststext
