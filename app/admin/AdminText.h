#pragma once

// String ids of the administration windows' texts (Admin.rc).
namespace text::admin {
constexpr int kCardReaderTitle = 463;
constexpr int kRefreshTitle = 465;
constexpr int kLocksmithTitle = 474;
constexpr int kCurrentLocksmith = 8120;
constexpr int kRefreshEnabled = 8121;
constexpr int kRefreshTimeLabel = 8122;
}  // namespace text::admin
