#pragma once

#include <array>
#include <string>

#include "app/comms/rules/RasCommands.h"
#include "framework/core/String.h"

// The workstation's communications settings, section RAS of the program's
// INI file, read afresh at each call.
namespace rassettings {

// The section's name, and a key of it by its string id (RasKeys.h) read as
// a flag: 1 when non-zero, the fallback when absent.
String section();
int readFlag(int keyId, int fallback);
// 1 on the communications station (EnableServer non-zero).
int isServerEnabled();
// How often the eligibility pass asks (RasFreq, "3" when absent), at least 1.
int readRasFrequency();
// The Windows 95 share's user name and password (UserName95, PassWord95),
// the password in clear text; empty when absent or when its sealed form
// cannot be opened.
void readWin95Credentials(String& user, String& password);
// Stores both, the password sealed (an empty one stays empty).
void writeWin95Credentials(const String& user, const String& password);
// Stores one key of the section (its string id) as text.
void write(int keyId, const String& value);
// On Windows NT the Running mark another session left; 0 elsewhere.
int readRunning();
// Writes the Running mark ("1" or "0"), on Windows NT only.
void writeRunning(int running);
// 1 when the station transmits on its schedule (ScheduleTransmit, 1 when
// absent).
int isScheduleTransmit();
// The four laboratory pick-up times LabTime0-LabTime3 in seconds since
// midnight: the stored digits before a decimal point; empty is 0.
std::array<long, 4> readLabTimes();

// Where the central server is and how it is reached (the dial-up session):
// Server, the UNC prefix of its name ("\\KVOSERVER" when absent);
// ShareDrive, the drive its share is mapped as ("Z:"), or, with Network=
// Folder, a folder that stands for the mapped share (tests, and stations
// under Wine whose server folder is reached as a local path: nothing is
// then mapped); OsFlavour NT4, NT, 95 or 3x writes the commands of that
// system instead of the running one's.
std::string serverName();
std::string shareDrive();
int isFolderNetwork();
kvo::comms::OsFlavour osFlavour();
// How long one copy may run before it is ended, in milliseconds:
// CopyTimeout seconds when set, else 2 minutes plus a second for every 2 KB.
long copyTimeoutMs(long size);

}  // namespace rassettings
