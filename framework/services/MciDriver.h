#pragma once

#include <windows.h>

#include <mmsystem.h>

#include "framework/core/Api.h"
#include "framework/core/Object.h"

// Where the multimedia commands of the wave devices go: the system's Media
// Control Interface, or a stand-in (SimulatedMci) where there is no sound
// hardware and in tests. Commands, flags, parameter records and answers are
// those of mciSendCommand.
class KVO_API MciDriver : public Object {
 public:
  ~MciDriver() override = default;
  virtual MCIERROR send(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) = 0;

  // The driver in use: the system's unless another was installed.
  static MciDriver& current();
  // Installs a driver (not owned); null goes back to the system's.
  static void use(MciDriver* driver);
};

// The system's Media Control Interface.
class KVO_API SystemMciDriver : public MciDriver {
 public:
  MCIERROR send(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) override;
};
