/*
 * Numbers the session's string resources from 4470 to 4510 without a gap; each must agree with its
 * entry in the resource script, because the texts are loaded by number at run time.
 */
#pragma once

// Text ids of the dial-up session and the communication log (Session.rc).
namespace sessiontext {
constexpr int kNetUse = 4470;
// Also the default that rassettings::shareDrive() uses when the INI file names no drive.
constexpr int kDrive = 4471;
constexpr int kShare = 4472;
constexpr int kPersistentNo = 4473;
constexpr int kUserSwitch = 4474;
constexpr int kYes = 4475;
constexpr int kNetLogon = 4476;
constexpr int kDomainSwitch = 4477;
constexpr int kDeleteSwitch = 4478;
constexpr int kNetTime = 4479;
constexpr int kSetSwitch = 4480;
constexpr int kDosPrompt = 4481;
constexpr int kDosPrompt95 = 4482;
constexpr int kNetDrive = 4483;
constexpr int kCopyProgram = 4484;
constexpr int kFailedToDial = 4485;
constexpr int kContinueTesting = 4486;
constexpr int kFailedTest = 4487;
constexpr int kDoctorCompleted = 4488;
constexpr int kSearchingServer = 4489;
constexpr int kSearchingClient = 4490;
constexpr int kSending = 4491;
constexpr int kReceiving = 4492;
constexpr int kSession = 4493;
constexpr int kFailed = 4494;
constexpr int kCompleted = 4495;
constexpr int kTransmitted = 4496;
constexpr int kLogTitle = 4497;
// Also the default for rassettings::serverName(), so changing this text moves the stations that
// have no Server entry.
constexpr int kServerName = 4498;
constexpr int kTestFolder = 4499;
constexpr int kBufferSize = 4500;
constexpr int kCompare = 4501;
constexpr int kSendSwitch = 4502;
constexpr int kReceiveSwitch = 4503;
constexpr int kKeepSource = 4504;
constexpr int kCommandLogged = 4505;
constexpr int kCopyNotStarted = 4506;
constexpr int kCopyTimedOut = 4507;
constexpr int kCopyExit = 4508;
constexpr int kNamePassedOver = 4509;
constexpr int kShareFailed = 4510;
}  // namespace sessiontext
