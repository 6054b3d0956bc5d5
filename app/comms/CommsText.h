#pragma once

// Text ids of the communications subsystem (Comms.rc).
namespace commstext {
constexpr int kUpgradeTitle = 4395;
constexpr int kUpgradeRefused = 4396;
constexpr int kUpgradeNotStarted = 4397;
}  // namespace commstext
