/*
 * Gives MciDevice::open the waveform-audio type to ask for.
 */
#include "framework/services/MciWave.h"

int MciWave::deviceType() { return MCI_DEVTYPE_WAVEFORM_AUDIO; }
