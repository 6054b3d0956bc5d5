/*
 * Routes each MCI command to the installed driver, or to mciSendCommandA while none is installed.
 */
#include "framework/services/MciDriver.h"

namespace {

MciDriver* installed = nullptr;

}  // namespace

MciDriver& MciDriver::current() {
  static SystemMciDriver system;
  return installed ? *installed : system;
}

void MciDriver::use(MciDriver* driver) { installed = driver; }

MCIERROR SystemMciDriver::send(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
  return mciSendCommandA(device, message, flags, parameters);
}
