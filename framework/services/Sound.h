#pragma once

#include "framework/core/Api.h"
#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/core/Event.h"
#include "framework/core/Rect.h"
#include "framework/core/String.h"
#include "framework/services/SoundPanel.h"
#include "framework/services/WaveRecorder.h"
#include "framework/ui/Recess.h"

class HorizScroll;
class PushButton;

// The form control of a record's voice note (class 34): a state label, the
// Begin, End, Play, Pause, Stop, Record and Delete buttons, the position and
// the length as minutes and seconds, and a position slider. Its text is the
// record's wave file name (".WAV" while a new recording waits for a name).
class KVO_API Sound : public Recess, public SoundPanel {
 public:
  Sound(Attr& attr, CallBack& callBack);
  ~Sound() override;

  int isA(ClassType t) override;
  void enableWindow(int enable) override;
  void moveWindow(Rect& r) override;
  void setWindowText(const char* text) override;
  String getWindowText() override;
  void writeNonDataBaseField(String& text, int keep) override;
  void drawText(int down) override;

  static void delWaveFile(String& name);
  static void makeWaveDir();

  // A button's or the slider's action: the recorder's operation of that
  // name (waveBeg, waveEnd, wavePlay, wavePause, waveStop, waveRecord,
  // waveDel, wavePosition), once the recorder exists.
  template <void (WaveRecorder::*action)(Event&)>
  void wave(Event& e) {
    if (pRecorder) (pRecorder->*action)(e);
  }

  void setStateLabel(const String& text) override;
  void enableButton(Button button, int enabled) override;
  void setPositionText(const String& text) override;
  void setLengthText(const String& text) override;
  int sliderPosition() override;
  void setSliderPosition(int percent) override;
  int isInActiveDocument() override;

  Window* pStateLabel = nullptr;
  PushButton* pButtons[buttonCount] = {};
  Window* pPosition = nullptr;
  Window* pLength = nullptr;
  HorizScroll* pSlider = nullptr;
  int layoutCursor = 0;
  // Made once the children exist; null only when memory ran out.
  WaveRecorder* pRecorder = nullptr;

 private:
  Window* makeDisplay(int width);
  PushButton* makeButton(int width, BitMap* bitmap, void (Sound::*action)(Event&));
};
