#pragma once

#include "framework/core/Api.h"
#include "framework/core/String.h"

// The visible part of the sound control as its logic drives it: the state
// label, the seven buttons, the position and length displays and the
// position slider (0 to 100), and whether the control lies in the active
// document window (only there is the wave device opened).
class KVO_API SoundPanel {
 public:
  enum Button { buttonBegin, buttonEnd, buttonPlay, buttonPause, buttonStop, buttonRecord, buttonDelete, buttonCount };

  virtual ~SoundPanel() = default;
  virtual void setStateLabel(const String& text) = 0;
  virtual void enableButton(Button button, int enabled) = 0;
  virtual void setPositionText(const String& text) = 0;
  virtual void setLengthText(const String& text) = 0;
  virtual int sliderPosition() = 0;
  virtual void setSliderPosition(int percent) = 0;
  virtual int isInActiveDocument() = 0;
};
