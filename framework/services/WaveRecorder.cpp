/*
 * Records, plays, stores and deletes a record's voice note through an MCI device and shows the
 * state on a SoundPanel. Button actions command the device and arm an idle callback; each idle
 * step refreshes times, slider and buttons, and removes the callback when nothing plays or
 * records. The file name arrives by setWindowText, and a new recording stays pending until
 * writeNonDataBaseField stores or drops it. The driver and fault flags are static, so the
 * recorders share one view of whether the device works.
 */
#include "framework/services/WaveRecorder.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "framework/core/Qel.h"
#include "framework/core/Window.h"

// open clears this after repeated failures, and the buttons stay off while it is 0.
int WaveRecorder::waveDriver = 1;
// The device's error code, 0 while it may be used. It keeps the buttons off and startIdle from
// arming.
unsigned long WaveRecorder::deviceFault = 0;
int WaveRecorder::faultReported = 0;

namespace {

constexpr int kTimeFormat = 27;       // "%.2d:%.2d"
constexpr int kPendingName = 42;      // ".WAV"
constexpr int kDeleteQuestion = 247;  // "Are you sure you want to delete?"
constexpr int kLabelStop = 288;
constexpr int kLabelPlay = 289;
constexpr int kLabelRecord = 290;
constexpr int kLabelPause = 291;
constexpr int kDeleteTitle = 292;  // "Delete WaveFile"
constexpr int kErrorTitle = 293;   // "Multimedia Error"
constexpr int kNameRefused = 294;
constexpr int kDeviceFailed = 295;  // "... voice notes are off until it works. Error "
constexpr int kOkCancel = 9;
constexpr int kOk = 8;
constexpr int kExclaimIcon = 1;
constexpr unsigned long kStatusLength = 1;
constexpr unsigned long kStatusPosition = 2;

std::string pathOf(const String& name) { return std::string(WaveRecorder::waveDirectory().pText()) + name.pText(); }

}  // namespace

WaveRecorder::WaveRecorder(SoundPanel& p) : panel(p) {
  device.quiet = 1;
  device.notifyCallBack = CallBack(&WaveRecorder::notify, this, evMciNotify);
  enableButtons();
  startIdle();
}

WaveRecorder::~WaveRecorder() {
  // The idle callback goes first, so no idle step can open the device again or reach a destroyed
  // recorder.
  terminate();
  device.close();
}

String WaveRecorder::waveDirectory() {
  Window* applic = *Qel::pApplic();
  return applic ? applic->waveDirectory() : String();
}

void WaveRecorder::makeWaveDir() {
  std::string folder = waveDirectory().pText();
  // The system calls get the folder without its closing backslash, while pathOf relies on that
  // backslash to join directory and name.
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  if (folder.empty()) return;
  if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) CreateDirectoryA(folder.c_str(), nullptr);
}

// Accepts only a plain file name, since pathOf joins it to the wave directory as it stands.
// NOTE1.WAV passes; A\B.WAV, C:X.WAV and even A..B.WAV do not. An empty name fails too, so callers
// that allow one test for it first.
int WaveRecorder::isBareName(const String& name) {
  const std::string text = name.pText();
  if (text.empty() || text == ".") return 0;
  if (text.find_first_of("\\/:") != std::string::npos) return 0;
  return text.find("..") == std::string::npos ? 1 : 0;
}

void WaveRecorder::refuseName(const String& name) {
  MessageBeep(0);
  if (MciDevice::pMessageBox)
    MciDevice::pMessageBox(String(kNameRefused, 0) + name, String(kErrorTitle, 0), kOk, kExclaimIcon);
}

void WaveRecorder::delWaveFile(String& name) {
  // A record without a voice note has nothing to delete.
  if (name.length() == 0) return;
  if (!isBareName(name)) {
    refuseName(name);
    return;
  }
  makeWaveDir();
  DeleteFileA(pathOf(name).c_str());
}

// Brings the device in line with the record at each refresh, using failures as a stage. At 0 and 1
// the named file is tried; at 2 a device without a file is opened, ready for a new recording, and
// fileOpen stays 0; if that fails as well, the count becomes 3 and the next call clears
// waveDriver. Outside the active document the device is closed and the count starts again.
void WaveRecorder::open() {
  fileOpen = 0;
  if (!panel.isInActiveDocument() || !waveDriver) {
    failures = 0;
    device.close();
    return;
  }
  if (failures > 2) {
    waveDriver = 0;
    return;
  }
  if (failures == 2) {
    if (!device.open(String(), 0)) ++failures;
    return;
  }
  makeWaveDir();
  // A refused name counts as a file that cannot be opened.
  if (!isBareName(fileName) || !device.open(String(pathOf(fileName).c_str()), 0)) {
    ++failures;
    return;
  }
  fileOpen = 1;
}

void WaveRecorder::enableButtons() {
  int on[SoundPanel::buttonCount] = {};
  int label = kLabelStop;
  if (paused || playing || recording) {
    // paused is tested first because wavePause leaves playing or recording set.
    label = paused ? kLabelPause : playing ? kLabelPlay : kLabelRecord;
    on[SoundPanel::buttonPause] = on[SoundPanel::buttonStop] = 1;
  } else if (fileOpen || recorded) {
    on[SoundPanel::buttonBegin] = on[SoundPanel::buttonEnd] = on[SoundPanel::buttonPlay] = 1;
    on[SoundPanel::buttonRecord] = on[SoundPanel::buttonDelete] = 1;
  } else {
    on[SoundPanel::buttonRecord] = 1;
  }
  panel.setStateLabel(String(label, 0));
  for (int b = 0; b < SoundPanel::buttonCount; ++b)
    panel.enableButton(static_cast<SoundPanel::Button>(b), waveDriver && !deviceFault ? on[b] : 0);
}

String WaveRecorder::idleReportSub(long milliseconds) {
  const std::int32_t ms = static_cast<std::int32_t>(milliseconds);
  // Whole units, rounded down: 125400 ms gives 2 minutes and 5 seconds, shown as 02:05.
  const std::int32_t minutes = ms / 60000;
  const std::int32_t seconds = (ms - minutes * 60000) / 1000;
  char text[32];
  wsprintfA(text, String(kTimeFormat, 0).pText(), minutes, seconds);
  return String(text);
}

void WaveRecorder::idleReport(Event& e) {
  open();
  const auto position = static_cast<std::int32_t>(device.status(kStatusPosition));
  const auto length = static_cast<std::int32_t>(device.status(kStatusLength));
  panel.setPositionText(idleReportSub(position));
  panel.setLengthText(idleReportSub(length));
  // The product is made in 64 bits, as position * 100 passes the 32-bit range after nearly six
  // hours. A length of 0 divides by 1 instead. 3000 of 12000 gives 25.
  const std::int32_t percent = static_cast<std::int32_t>(static_cast<std::int64_t>(position) * 100 / (length < 2 ? 1 : length));
  if (percent != panel.sliderPosition()) panel.setSliderPosition(percent);
  enableButtons();
  checkDevice();
  if (!playing && !recording) {
    // With nothing running the times stand still, so the callback is removed, and handled = 0 lets
    // the idle loop sleep. A paused note still counts as playing or recording and keeps it.
    terminate();
    e.handled = 0;
  }
}

void WaveRecorder::idleStep(Event& e) {
  // Tells checkDevice that the refresh comes from the idle loop, where no box may be opened
  // directly; setWindowText and waveDel call idleReport without it.
  inIdleStep = 1;
  idleReport(e);
  inIdleStep = 0;
}

void WaveRecorder::checkDevice() {
  if (!device.lastError) return;
  // The error moves from this device to the shared flag and is cleared at its source, so one
  // failure is handled once.
  deviceFault = device.lastError;
  device.lastError = 0;
  playing = recording = paused = 0;
  terminate();
  enableButtons();
  if (faultReported || reportPending) return;
  if (!inIdleStep) {
    Event e;
    reportFault(e);
    return;
  }
  // A box's own wait runs idle steps: the report comes from a timer tick.
  reportPending = 1;
  if (!pReportTimer) pReportTimer = std::make_unique<Timer>();
  pReportTimer->callBack = CallBack(&WaveRecorder::reportFault, this, evDefault);
  pReportTimer->start(0);
}

void WaveRecorder::reportFault(Event&) {
  reportPending = 0;
  // The timer is stopped and faultReported set before the box opens, because the box's own wait
  // can deliver ticks and idle steps that would lead here again.
  if (pReportTimer) pReportTimer->kill();
  // setWindowText may have cleared the fault between the scheduling and the tick; then there is
  // nothing to report.
  if (faultReported || !deviceFault) return;
  faultReported = 1;
  MessageBeep(0);
  char number[16];
  wsprintfA(number, "%lu", deviceFault);
  if (MciDevice::pMessageBox)
    MciDevice::pMessageBox(String(kDeviceFailed, 0) + String(number), String(kErrorTitle, 0), kOk, kExclaimIcon);
}

void WaveRecorder::startIdle() {
  checkDevice();
  Window* applic = *Qel::pApplic();
  // A failed device is not asked again at every idle step.
  if (deviceFault) return;
  // The pointer doubles as the armed mark, so repeated commands insert one callback only.
  if (!pIdleCallBack && applic) pIdleCallBack = applic->insertCallBack(CallBack(&WaveRecorder::idleStep, this, evIdle));
  Qel::onIdle = 1;
}

void WaveRecorder::terminate() {
  if (!pIdleCallBack) return;
  Window* applic = *Qel::pApplic();
  if (applic) applic->removeCallBack(this, evIdle);
  pIdleCallBack = nullptr;
}

void WaveRecorder::notify(Event&) {
  // The note has ended; the next idle step finds nothing running and removes the callback.
  playing = 0;
  enableButtons();
}

void WaveRecorder::enableWindow(int enable) {
  enabled = static_cast<std::int16_t>(enable ? 1 : 0);
}

void WaveRecorder::setWindowText(const char* name) {
  const String given(name);
  // Each record shown tries a failed device again (the refresh below).
  deviceFault = 0;
  // The same name only refreshes the display, so a pending recording survives; another name drops
  // it and closes the device.
  if (!(given == fileName)) {
    fileName = given;
    recorded = 0;
    failures = 0;
    device.stop();
    device.close();
    if (given.length() > 0 && !isBareName(given)) refuseName(given);
  }
  enableButtons();
  Event e;
  idleReport(e);
}

String WaveRecorder::getWindowText() { return recorded ? String(kPendingName, 0) : fileName; }

void WaveRecorder::writeNonDataBaseField(String& name, int keep) {
  // With keep the recording is stored under name; without it the recording is dropped and the
  // named file deleted. An empty name is accepted only for dropping, where delWaveFile then has
  // nothing to do.
  const bool discardUnnamed = !keep && name.length() == 0;
  if (!discardUnnamed && !isBareName(name)) {
    refuseName(name);
    return;
  }
  fileName = name;
  playing = recording = paused = 0;
  device.stop();
  if (keep) {
    makeWaveDir();
    // A recording that could not be stored stays open and pending.
    if (!device.save(String(pathOf(name).c_str()))) {
      checkDevice();
      return;
    }
    // fileName already equals name, so setWindowText will not make its own reset; the device,
    // recorded and failures are reset here instead.
    device.close();
    recorded = 0;
    // The stored file exists now: it is opened again, not an empty recording.
    failures = 0;
    setWindowText(name.pText());
    return;
  }
  // Closed before the delete, since Windows normally refuses to delete a file that is in use.
  device.close();
  delWaveFile(name);
  recorded = 0;
}

void WaveRecorder::waveBeg(Event&) {
  open();
  device.seekStart();
  startIdle();
}

void WaveRecorder::waveEnd(Event&) {
  open();
  device.seekEnd();
  startIdle();
}

void WaveRecorder::wavePlay(Event&) {
  open();
  // Without an open device nothing would play, though the command "succeeds".
  playing = static_cast<std::int16_t>(device.isOpen() ? device.play() : 0);
  startIdle();
}

void WaveRecorder::wavePause(Event&) {
  paused = static_cast<std::int16_t>(!paused);
  enableButtons();
  if (paused)
    device.pause();
  else
    device.resume();
  startIdle();
}

void WaveRecorder::waveStop(Event&) {
  paused = playing = recording = 0;
  enableButtons();
  device.stop();
  startIdle();
}

void WaveRecorder::waveRecord(Event&) {
  open();
  device.record();
  device.stop();
  open();
  const int started = device.isOpen() ? device.record() : 0;
  // Both flags follow the second record call: if it fails, nothing is pending and getWindowText
  // goes on returning fileName.
  recording = recorded = static_cast<std::int16_t>(started);
  enableButtons();
  startIdle();
}

void WaveRecorder::waveDel(Event&) {
  // Without a message box the question cannot be asked, and nothing is deleted.
  if (!MciDevice::pMessageBox ||
      MciDevice::pMessageBox(String(kDeleteQuestion, 0), String(kDeleteTitle, 0), kOkCancel, kExclaimIcon) != kOk)
    return;
  device.close();
  recorded = 0;
  if (fileName.length() > 0) delWaveFile(fileName);
  Event e;
  idleReport(e);
  // The refresh above may have opened the device again, hence this second close.
  device.close();
  startIdle();
}

void WaveRecorder::wavePosition(Event&) {
  const auto length = static_cast<std::int64_t>(device.status(kStatusLength));
  // Turns the slider's percentage into a time: 25 on a note of 12000 ms seeks to 3000. The 64-bit
  // length keeps the product from overflowing before the division.
  device.seekTo(static_cast<unsigned long>(static_cast<std::uint32_t>(panel.sliderPosition() * length / 100)));
  startIdle();
}
