/*
 * Names the consecutive string ids 4640 to 4663, so that code can ask for a scheduling text
 * without repeating its number. The number is the sole tie to the resource script, so a value
 * changed on one side must be changed on the other too.
 */
#pragma once

// Text ids of the transmission scheduling (Transmit.rc).
namespace transmittext {
constexpr int kServerCaption = 4640;
constexpr int kServerCaptionMore = 4641;
constexpr int kNext = 4642;
constexpr int kLast = 4643;
constexpr int kFailed = 4644;
constexpr int kOk = 4645;
constexpr int kAt = 4646;
constexpr int kTransmit = 4647;
constexpr int kPathTooLong = 4648;
constexpr int kPathTooLongTitle = 4649;
constexpr int kAnotherRunning = 4650;
constexpr int kAnotherRunningTitle = 4651;
constexpr int kNotInstalled = 4652;
constexpr int kError = 4653;
constexpr int kForceAsk = 4654;
constexpr int kForceTitle = 4655;
constexpr int kForceSent = 4656;
constexpr int kStopAsk = 4657;
constexpr int kStopTitle = 4658;
constexpr int kUpgradeAsk = 4659;
constexpr int kUpgradeTitle = 4660;
constexpr int kSupportPhone = 4661;
constexpr int kSupportPhoneAl = 4662;
constexpr int kPasswordUnreadable = 4663;
}  // namespace transmittext
