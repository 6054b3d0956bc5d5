#pragma once

#include "framework/core/String.h"

// The workstation's communications settings, section RAS of the program's
// INI file, read afresh at each call.
namespace rassettings {

// 1 on the communications station (EnableServer non-zero).
int isServerEnabled();
// How often the eligibility pass asks (RasFreq, "3" when absent), at least 1.
int readRasFrequency();
// The Windows 95 share's user name and password (UserName95, PassWord95),
// the password in clear text; empty when absent.
void readWin95Credentials(String& user, String& password);
// On Windows NT the Running mark another session left; 0 elsewhere.
int readRunning();

}  // namespace rassettings
