#pragma once

// String ids of the communications setup window (CommSetup.rc).
namespace text::commsetup {
constexpr int kTitle = 464;
constexpr int kServer = 8140;
constexpr int kSchedule = 8141;
constexpr int kPickUpTimes = 8142;
constexpr int kPickUp1 = 8143;
constexpr int kUserName = 8147;
constexpr int kPassword = 8148;
constexpr int kFrequency = 8149;
}  // namespace text::commsetup
