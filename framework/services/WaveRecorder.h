#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/Api.h"
#include "framework/core/CallBack.h"
#include "framework/core/Event.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"
#include "framework/services/MciWave.h"
#include "framework/services/SoundPanel.h"

// What the sound control (Sound) does, apart from its window: records, plays
// and deletes the voice note of a record, one wave file in the practice's
// wave directory (from the application window), and drives the control's
// label, buttons, displays and slider through its SoundPanel. Its text is
// the wave file's name as the record stores it; while a new recording has no
// name yet the text is ".WAV", and the document that stores the record names
// it through writeNonDataBaseField. Names from records must be plain file
// names: a name with a folder, drive or ".." is refused with a message and
// never used as a path. A device that fails a command is told to the user
// once in the run, never from inside an idle step, and every button stays
// disabled until a record shown later finds the device working.
class KVO_API WaveRecorder : public Object {
 public:
  explicit WaveRecorder(SoundPanel& panel);
  WaveRecorder(const WaveRecorder&) = delete;
  WaveRecorder& operator=(const WaveRecorder&) = delete;
  ~WaveRecorder() override;

  void enableWindow(int enable);
  void setWindowText(const char* name);
  String getWindowText();
  void writeNonDataBaseField(String& name, int keep);

  // Deletes the wave file of that name (creating the wave directory first
  // when it is missing).
  static void delWaveFile(String& name);
  static void makeWaveDir();
  // The application window's wave directory, ending with "\".
  static String waveDirectory();
  // 1 for a plain file name (no folder, drive or "..").
  static int isBareName(const String& name);

  void open();
  void enableButtons();
  void idleReport(Event& e);
  // The registered evIdle callback: the display refresh as an idle step.
  void idleStep(Event& e);
  // "mm:ss" of a time in milliseconds.
  static String idleReportSub(long milliseconds);
  void startIdle();
  void terminate();
  void notify(Event& e);

  void waveBeg(Event& e);
  void waveEnd(Event& e);
  void wavePlay(Event& e);
  void wavePause(Event& e);
  void waveStop(Event& e);
  void waveRecord(Event& e);
  void waveDel(Event& e);
  void wavePosition(Event& e);

  // Recording and playback are available; cleared for the rest of the run
  // after repeated failures to open the device.
  static int waveDriver;
  // The error of the device's last failed command, for every sound control
  // of the run; 0 while it works. Cleared to try the device again when a
  // control shows a record's file name.
  static unsigned long deviceFault;
  // The device's failure was told to the user (once in a run).
  static int faultReported;

  // Takes the device's last error: a failure ends playing and recording,
  // disables the buttons and is reported once, at once or, when it came in
  // an idle step, from a timer tick just after it.
  void checkDevice();
  // The report of the device's failure: one "Multimedia Error" box.
  void reportFault(Event& e);
  // 1 while a report waits for its timer.
  int isReportPending() const { return reportPending; }

  std::int16_t enabled = 1;
  std::int16_t recorded = 0;
  std::int16_t fileOpen = 0;
  std::int16_t playing = 0;
  std::int16_t paused = 0;
  std::int16_t recording = 0;
  CallBack* pIdleCallBack = nullptr;
  std::int16_t failures = 0;
  MciWave device;
  String fileName;

 private:
  static void refuseName(const String& name);
  SoundPanel& panel;
  int inIdleStep = 0;
  int reportPending = 0;
  std::unique_ptr<Timer> pReportTimer;
};
