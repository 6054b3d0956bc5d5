#pragma once

// String-table ids of a claim's rejection reasons (app/claims/Rejection.rc).
namespace rejectiontext {
constexpr int kClaimRejected = 4260;
constexpr int kRejectedOnDate = 4261;
constexpr int kHeaderErrorCode = 4262;
constexpr int kItemRejected = 4263;
constexpr int kItemErrorCode = 4264;
constexpr int kCodeNotRecognized = 4265;
}  // namespace rejectiontext
