#pragma once

// Ids of the laboratory requisitions' texts in the program's string table.
namespace labtext {
// The framework's name of the communications folder.
constexpr int kRasFramework = 110;
constexpr int kPoint = 62;
constexpr int kSeparator = 67;
constexpr int kOut = 268;
constexpr int kDrs = 277;
constexpr int kLab = 283;
constexpr int kPluginStart = 300;
constexpr int kPluginEnd = 371;
constexpr int kSendFailure = 2160;
constexpr int kSendFailureTitle = 2161;
}  // namespace labtext
