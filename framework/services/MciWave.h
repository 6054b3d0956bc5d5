/*
 * Makes a wave device of MciDevice by overriding only its type.
 */
#pragma once

#include "framework/core/Api.h"
#include "framework/services/MciDevice.h"

// The waveform-audio device.
class KVO_API MciWave : public MciDevice {
 public:
  int deviceType() override;
};
