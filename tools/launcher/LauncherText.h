#pragma once

// The launcher's string table.
namespace launchertext {
constexpr unsigned kTitle = 1;
constexpr unsigned kPackageRefused = 2;
constexpr unsigned kPackageNotNewer = 3;
}  // namespace launchertext
