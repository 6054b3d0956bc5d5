/*
 * Names the numeric ids under which the support mode's texts stand in the string resources; the
 * compiler cannot notice when a number here and its resource entry part ways, so both have to
 * change together.
 */
#pragma once

// String ids of the support mode's and its repairs' texts (Admin.rc).
namespace text::support {
constexpr int kPlaceholderName = 134;
constexpr int kItemMarkKept = 199;
constexpr int kRaRowKind = 203;
constexpr int kRaContinuation = 357;
constexpr int kRaRowDescription = 574;
constexpr int kOnlyExplanatoryCode = 601;
constexpr int kTitle = 8100;
constexpr int kEnterPassword = 8101;
constexpr int kAccessRefused = 8102;
constexpr int kWait = 8103;
constexpr int kFixed = 8104;
constexpr int kComplete = 8105;
constexpr int kSkipped = 8106;
constexpr int kLogRun = 8107;
constexpr int kLogRefused = 8108;
constexpr int kLogEditDoctor = 8109;
constexpr int kLogForceRas = 8110;
constexpr int kLogDaemon = 8111;
}  // namespace text::support
