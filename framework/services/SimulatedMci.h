#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <deque>
#include <map>
#include <string>

#include "framework/core/Api.h"
#include "framework/services/MciDriver.h"

// A waveform-audio device without hardware: a recording's length grows with
// the framework clock while it records, playback moves the position on the
// same clock and reports its end with the MM_MCINOTIFY notification, and a
// saved recording is a valid wave file of silence (8-bit mono PCM at
// 11,025 samples per second) of the recorded length. Opening a wave file
// takes its length from the file's header.
class KVO_API SimulatedMci : public MciDriver {
 public:
  enum : DWORD { kSampleRate = 11025 };

  MCIERROR send(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) override;

  // Delivers the end-of-play notifications that are due and were not posted
  // to a window (MciDevice::dispatchNotify).
  void pump();

  // The next `failOpens` opens fail; a command listed in `failures` answers
  // its error code.
  int failOpens = 0;
  std::map<UINT, MCIERROR> failures;
  int opens = 0;

 private:
  enum class Mode { stopped, playing, recording, pausedPlaying, pausedRecording };
  struct Device {
    std::string element;
    DWORD length = 0;
    DWORD position = 0;
    Mode mode = Mode::stopped;
    DWORD mark = 0;
    HWND notifyWindow = nullptr;
    bool notifyWanted = false;
  };

  // Brings a device's position and length to the clock's present.
  void advance(MCIDEVICEID id, Device& d);
  MCIERROR open(MCI_OPEN_PARMSA* p);
  MCIERROR status(Device& d, MCI_STATUS_PARMS* p);
  MCIERROR seek(Device& d, DWORD_PTR flags, MCI_SEEK_PARMS* p);
  MCIERROR save(Device& d, MCI_SAVE_PARMSA* p);

  std::map<MCIDEVICEID, Device> devices;
  std::deque<MCIDEVICEID> finished;
  MCIDEVICEID lastId = 0;
};

// The length in milliseconds of a PCM wave file; 0 when it is not one.
KVO_API int waveFileLength(const char* path, DWORD& milliseconds);
// Writes a wave file of silence lasting the given time; 1 when written.
KVO_API int writeSilentWave(const char* path, DWORD milliseconds, DWORD sampleRate);
