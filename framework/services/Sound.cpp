/*
 * Builds the voice-note control as a row of child windows and connects it to a WaveRecorder.
 * Button clicks and slider moves go through the wave template to the recorder, which answers
 * through the SoundPanel overrides that change the label, buttons, displays and slider. Window
 * text, the enabled state and the database hook are handed on to the recorder, so the control
 * keeps no file name of its own. The children are made first and the recorder last, because the
 * recorder's constructor already calls back into the panel.
 */
#include "framework/services/Sound.h"

#include "framework/core/BitMap.h"
#include "framework/core/Qel.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Scroll.h"

namespace {

constexpr int kTop = 3;
constexpr int kHeight = 19;
constexpr int kGap = 3;
constexpr int kLabelWidth = 48;
constexpr int kButtonWidth = 22;
constexpr int kDisplayWidth = 40;
constexpr int kSliderTop = 4;
constexpr int kSliderHeight = 17;
constexpr int kSliderMargin = 3;
constexpr int kCentred = 0x8000;

}  // namespace

Sound::Sound(Attr& attr, CallBack& callBack) : Recess(attr, callBack) {
  // The left edge of the next child; each make call moves it on by width plus gap. The label
  // starts at 3, the buttons run from 54 in steps of 25, the displays start at 229 and 272, and
  // the slider gets the rest from 315.
  layoutCursor = kGap;
  pStateLabel = makeDisplay(kLabelWidth);
  pButtons[buttonBegin] = makeButton(kButtonWidth, Qel::pBitMapSoundBeg, &Sound::wave<&WaveRecorder::waveBeg>);
  pButtons[buttonEnd] = makeButton(kButtonWidth, Qel::pBitMapSoundEnd, &Sound::wave<&WaveRecorder::waveEnd>);
  pButtons[buttonPlay] = makeButton(kButtonWidth, Qel::pBitMapSoundPlay, &Sound::wave<&WaveRecorder::wavePlay>);
  pButtons[buttonPause] = makeButton(kButtonWidth, Qel::pBitMapSoundPause, &Sound::wave<&WaveRecorder::wavePause>);
  pButtons[buttonStop] = makeButton(kButtonWidth, Qel::pBitMapSoundStop, &Sound::wave<&WaveRecorder::waveStop>);
  pButtons[buttonRecord] = makeButton(kButtonWidth, Qel::pBitMapSoundRecord, &Sound::wave<&WaveRecorder::waveRecord>);
  pButtons[buttonDelete] = makeButton(kButtonWidth, Qel::pBitMapSoundDelete, &Sound::wave<&WaveRecorder::waveDel>);
  pPosition = makeDisplay(kDisplayWidth);
  pLength = makeDisplay(kDisplayWidth);
  // The slider is a system scroll bar: its rectangle is the parent window's.
  Attr sliderAttr(this, Box::plus(Rect(layoutCursor, kSliderTop, rect.width - layoutCursor - kSliderMargin, kSliderHeight)),
                  String());
  CallBack moved(&Sound::wave<&WaveRecorder::wavePosition>, this, evScroll);
  pSlider = new HorizScroll(sliderAttr, moved);
  if (pSlider) pSlider->setScrollRangeAndPage(0, 100, 10);
  pRecorder = new WaveRecorder(*this);
}

Sound::~Sound() {
  // The recorder refers to this panel, so it goes first, while the panel's members still exist.
  delete pRecorder;
  pRecorder = nullptr;
}

Window* Sound::makeDisplay(int width) {
  // Made through the window factory: without the text edit the control
  // still works, without these displays.
  Attr a(this, Rect(layoutCursor, kTop, width, kHeight), String());
  // The cursor moves on even if no window results, so the later children keep their places.
  layoutCursor += width + kGap;
  CallBack none;
  Window* display = Window::make(ctEdit, a, none);
  // Disabled, so the user cannot type into it; its text is still set from code.
  if (display) display->enableWindow(0);
  return display;
}

PushButton* Sound::makeButton(int width, BitMap* bitmap, void (Sound::*action)(Event&)) {
  Attr a(this, Rect(layoutCursor, kTop, width, kHeight), String());
  layoutCursor += width + kGap;
  // The button binds it to its click (a kind given here would bind it twice).
  CallBack clicked(action, this, evDefault);
  auto* button = new PushButton(a, clicked);
  if (button && bitmap) {
    Rect centred(kCentred, 0, 0, 0);
    button->setBitMap(*bitmap, centred);
  }
  return button;
}

int Sound::isA(ClassType t) { return t == ctSound || t == ctBox ? 1 : 0; }

void Sound::enableWindow(int enable) {
  // The state lives in the recorder, and a missing recorder counts as enabled. Both sides are
  // reduced to 0 or 1, so enable = 5 against a stored 1 is no change.
  const int changed = (enable ? 1 : 0) != (pRecorder ? pRecorder->enabled : 1);
  if (pRecorder) pRecorder->enableWindow(enable);
  if (changed) invalidate(1);
}

void Sound::moveWindow(Rect& r) {
  // The base moves first, since the slider's width is taken from rect. layoutCursor still stands
  // at 315, so only the slider stretches: a width of 500 gives 500 - 315 - 3 = 182.
  Recess::moveWindow(r);
  if (!pSlider) return;
  Rect slider = Box::plus(Rect(layoutCursor, kSliderTop, rect.width - layoutCursor - kSliderMargin, kSliderHeight));
  pSlider->moveWindow(slider);
}

void Sound::setWindowText(const char* text) {
  if (pRecorder) pRecorder->setWindowText(text);
}

String Sound::getWindowText() { return pRecorder ? pRecorder->getWindowText() : String(); }

void Sound::writeNonDataBaseField(String& text, int keep) {
  if (pRecorder) pRecorder->writeNonDataBaseField(text, keep);
}

void Sound::drawText(int) {}

void Sound::delWaveFile(String& name) { WaveRecorder::delWaveFile(name); }

void Sound::makeWaveDir() { WaveRecorder::makeWaveDir(); }

void Sound::setStateLabel(const String& text) {
  if (pStateLabel) pStateLabel->setWindowText(text.pText());
}

void Sound::enableButton(Button button, int enabled) {
  if (pButtons[button]) pButtons[button]->enableWindow(enabled);
}

void Sound::setPositionText(const String& text) {
  if (pPosition) pPosition->setWindowText(text.pText());
}

void Sound::setLengthText(const String& text) {
  if (pLength) pLength->setWindowText(text.pText());
}

int Sound::sliderPosition() { return pSlider ? pSlider->getScrollPos() : 0; }

void Sound::setSliderPosition(int percent) {
  if (!pSlider) return;
  Event e;
  pSlider->setScrollPos(percent, e);
}

// Climbs the parents until it meets the active document; 0 if none is active or the chain ends
// first. WaveRecorder::open asks this at each refresh and closes the device on 0.
int Sound::isInActiveDocument() {
  Window* active = Qel::pMdiActive();
  if (!active) return 0;
  for (Window* w = pParentWindow(); w; w = w->pParentWindow())
    if (w == active) return 1;
  return 0;
}
