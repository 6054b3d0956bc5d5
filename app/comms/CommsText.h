#pragma once

// Text ids of the communications subsystem (Comms.rc).
namespace commstext {
constexpr int kUpgradeTitle = 4395;
constexpr int kUpgradeRefused = 4396;
constexpr int kUpgradeNotStarted = 4397;
constexpr int kUpgradeNotNewer = 4398;
constexpr int kUpgradeUnsigned = 4399;
constexpr int kMailNameRefused = 4700;
constexpr int kMailTemplateFailed = 4701;
}  // namespace commstext

// The communications tree's level names; the communications folder is the
// framework's text.
namespace commstext {
constexpr int kRasFramework = 110;
constexpr int kSeparator = 67;
constexpr int kIn = 267;
constexpr int kOut = 268;
constexpr int kDrs = 277;
constexpr int kMoh = 282;
constexpr int kLab = 283;
constexpr int kMsg = 284;
constexpr int kObec = 285;
constexpr int kCode = 286;
constexpr int kUserName = 287;
}  // namespace commstext

// The mail lists and the mail document.
namespace mailtext {
constexpr int kUnreadTitle = 1057;
constexpr int kMailTitle = 1062;
constexpr int kCustomerServices = 1063;
constexpr int kNoMessageTitle = 4702;
constexpr int kNoMessage = 4703;
constexpr int kTextFixedTitle = 4704;
constexpr int kTextFixed = 4705;
// The caption suffixes of the states, in the order of the lists' states.
constexpr int kStateSuffix = 4706;
// The header's labels: To, Date, From, Time, Re.
constexpr int kLabels = 4711;
constexpr int kReply = 4716;
constexpr int kNotWrittenTitle = 4717;
constexpr int kNotWritten = 4718;
}  // namespace mailtext
