#pragma once

// String ids of the section RAS of the program's INI file and of its keys
// (RasKeys.rc).
namespace raskeys {
constexpr int kSection = 246;
constexpr int kEnableServer = 247;
constexpr int kScheduleTransmit = 248;
constexpr int kRunning = 249;
// LabTime0 to LabTime3 follow one another.
constexpr int kLabTime0 = 250;
constexpr int kUserName95 = 254;
constexpr int kPassWord95 = 255;
constexpr int kRasFreq = 256;
}  // namespace raskeys
