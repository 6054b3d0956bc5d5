/*
 * Tests the recorder's logic without windows or sound hardware: a fake panel remembers what would
 * be displayed, a simulated device plays and records, and a clock set by the test supplies the
 * time. A typical test names a file, calls button handlers, advances the clock and refreshes, then
 * compares labels, times and enabled buttons. Message boxes are collected in a list and answered
 * with a preset value. The fault and driver flags are static and shared by the recorders, so the
 * fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <mmsystem.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/core/Clock.h"
#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/core/Window.h"
#include "framework/services/MciDevice.h"
#include "framework/services/MciDriver.h"
#include "framework/services/SimulatedMci.h"
#include "framework/services/WaveRecorder.h"
#include "framework/services/SoundPanel.h"
#include "tests/framework_services/CommsFolder.h"

namespace {

// The application window as the sound control sees it: its wave directory.
class WaveApplic : public Window {
 public:
  String waveDirectory() override { return String(directory.c_str()); }
  std::string directory;
};

// The visible part, remembered instead of drawn.
class FakePanel : public SoundPanel {
 public:
  void setStateLabel(const String& text) override { label = text.pText(); }
  void enableButton(Button b, int on) override { enabled[b] = on; }
  void setPositionText(const String& text) override { position = text.pText(); }
  void setLengthText(const String& text) override { length = text.pText(); }
  // The slider works in both directions: the recorder writes it during playback, and a test sets
  // it to act as a user who dragged it.
  int sliderPosition() override { return slider; }
  void setSliderPosition(int percent) override { slider = percent; }
  int isInActiveDocument() override { return active; }

  // The enabled buttons as letters: Begin End Play pAuse Stop Record Delete.
  std::string buttons() const {
    // The letters are indexed by the Button value, so their order must match that enumeration.
    static const char letters[] = "BEPASRD";
    std::string s;
    for (int b = 0; b < buttonCount; ++b)
      if (enabled[b]) s += letters[b];
    return s;
  }

  std::string label, position, length;
  // Starts at zero, so buttons() gives an empty string until the recorder enables something.
  int enabled[buttonCount] = {};
  int slider = 0;
  int active = 1;
};

struct Box {
  std::string text, title;
  int buttons;
};
// Kept at file level because the box hook is a plain function pointer and cannot reach the
// fixture.
std::vector<Box> boxes;
int boxAnswer = 8;

int recordBox(const String& text, const String& title, int buttons, int) {
  boxes.push_back({text.pText(), title.pText(), buttons});
  return boxAnswer;
}

class WaveRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing backslash matters: file names are appended to this text directly.
    applic.directory = folder.at("WAV\\");
    // pApplic gives the address of the global application pointer; the old value is kept so that
    // TearDown can restore it.
    savedApplic = *Qel::pApplic();
    *Qel::pApplic() = &applic;
    MciDriver::use(&mci);
    savedBox = MciDevice::pMessageBox;
    MciDevice::pMessageBox = &recordBox;
    boxes.clear();
    boxAnswer = 8;
    WaveRecorder::waveDriver = 1;
    WaveRecorder::deviceFault = 0;
    WaveRecorder::faultReported = 0;
    // A fixed start time; from here the clock moves only when a test advances it.
    Clock::set(2026, 3, 2, 9, 0, 0);
  }
  void TearDown() override {
    MciDriver::use(nullptr);
    MciDevice::pMessageBox = savedBox;
    *Qel::pApplic() = savedApplic;
    WaveRecorder::waveDriver = 1;
    WaveRecorder::deviceFault = 0;
    WaveRecorder::faultReported = 0;
    Clock::useSystem();
  }

  std::string wave(const char* name) const { return folder.at("WAV\\") + name; }
  // Updates the display once by calling the report directly. idleStep below goes through the idle
  // handler instead, which is the path that must not show a box.
  void refresh(WaveRecorder& s) {
    Event e;
    s.idleReport(e);
  }
  void idleStep(WaveRecorder& s) {
    Event e;
    s.idleStep(e);
  }
  // Takes the handler as a member pointer, so that a test names the button it presses and the
  // event stays out of sight.
  void press(WaveRecorder& s, void (WaveRecorder::*button)(Event&)) {
    Event e;
    (s.*button)(e);
  }

  CommsFolder folder;
  WaveApplic applic;
  Window* savedApplic = nullptr;
  MciDevice::MessageBoxFunction savedBox = nullptr;
  // A test's recorder is a local variable, so it is destroyed before TearDown detaches this
  // device.
  SimulatedMci mci;
  FakePanel panel;
};

TEST(SoundTimeDisplay, MinutesAndSeconds) {
  const std::vector<std::pair<long, const char*>> cases = {
      {0, "00:00"}, {999, "00:00"}, {59999, "00:59"}, {60000, "01:00"}, {125000, "02:05"}, {3599999, "59:59"},
      {6000000, "100:00"}};
  // Fractions of a second are cut off, not rounded: 59999 ms gives 59 seconds. Minutes do not roll
  // over into hours, so 6000000 ms, or 6000 seconds, reads 100:00.
  for (const auto& c : cases) EXPECT_EQ(WaveRecorder::idleReportSub(c.first), c.second) << c.first;
}

TEST_F(WaveRecorderTest, MissingFileOffersRecordingOnTheThirdOpen) {
  WaveRecorder sound(panel);
  sound.setWindowText("NOTE1.WAV");  // first open fails
  EXPECT_EQ(sound.failures, 1);
  refresh(sound);  // second
  EXPECT_EQ(sound.failures, 2);
  EXPECT_EQ(panel.buttons(), "R");
  refresh(sound);  // third: an empty recording
  // The count stays at 2 because the third attempt succeeds by opening an empty recording instead
  // of the missing file.
  EXPECT_EQ(sound.failures, 2);
  EXPECT_TRUE(sound.device.isOpen());
  EXPECT_EQ(panel.label, "Stop");
  EXPECT_EQ(panel.buttons(), "R");

  press(sound, &WaveRecorder::waveRecord);
  EXPECT_EQ(panel.label, "Record");
  EXPECT_EQ(panel.buttons(), "AS");
  Clock::advance(65000);
  refresh(sound);
  EXPECT_EQ(panel.position, "01:05");
  EXPECT_EQ(panel.length, "01:05");
  press(sound, &WaveRecorder::waveStop);
  EXPECT_EQ(panel.label, "Stop");
  EXPECT_EQ(panel.buttons(), "BEPRD");
  // A fresh recording has no real name yet; it gets one when the record is written below.
  EXPECT_EQ(sound.getWindowText(), ".WAV");

  String name("V000001.WAV");
  // The second argument decides the recording's fate: 1 stores it under the given name, 0 discards
  // it.
  sound.writeNonDataBaseField(name, 1);
  DWORD stored = 0;
  ASSERT_EQ(waveFileLength(wave("V000001.WAV").c_str(), stored), 1);
  EXPECT_EQ(stored, 65000u);
  EXPECT_EQ(sound.getWindowText(), "V000001.WAV");
  EXPECT_EQ(sound.fileOpen, 1);
  EXPECT_EQ(panel.length, "01:05");
  // A missing file is an ordinary state and must not bring up a box.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WaveRecorderTest, PlaybackMovesTheSliderAndEndsByNotification) {
  CreateDirectoryA(folder.at("WAV").c_str(), nullptr);
  ASSERT_EQ(writeSilentWave(wave("A.WAV").c_str(), 4000, SimulatedMci::kSampleRate), 1);
  WaveRecorder sound(panel);
  sound.setWindowText("A.WAV");
  EXPECT_EQ(sound.fileOpen, 1);
  EXPECT_EQ(panel.length, "00:04");
  EXPECT_EQ(panel.buttons(), "BEPRD");

  press(sound, &WaveRecorder::wavePlay);
  EXPECT_EQ(sound.playing, 1);
  refresh(sound);
  EXPECT_EQ(panel.label, "Play");
  EXPECT_EQ(panel.buttons(), "AS");
  Clock::advance(1000);
  refresh(sound);
  EXPECT_EQ(panel.position, "00:01");
  // 1000 of 4000 ms is 25 percent.
  EXPECT_EQ(panel.slider, 25);

  Clock::advance(3500);
  // The clock now stands at 4500 ms, past the 4000 ms file, and pumping delivers the notification
  // that ends playback.
  mci.pump();  // the end-of-play notification
  EXPECT_EQ(sound.playing, 0);
  EXPECT_EQ(panel.label, "Stop");
  EXPECT_EQ(panel.buttons(), "BEPRD");

  // The slider seeks: 50 % of four seconds.
  panel.slider = 50;
  press(sound, &WaveRecorder::wavePosition);
  refresh(sound);
  EXPECT_EQ(panel.position, "00:02");
}

TEST_F(WaveRecorderTest, PausedRecordingContinuesIntoTheSameRecording) {
  WaveRecorder sound(panel);
  // With an empty name the first open fails as well, so the two refreshes lead to the third
  // attempt and its empty recording.
  sound.setWindowText("");
  refresh(sound);
  refresh(sound);
  press(sound, &WaveRecorder::waveRecord);
  Clock::advance(2000);
  press(sound, &WaveRecorder::wavePause);
  EXPECT_EQ(panel.label, "Pause");
  EXPECT_EQ(panel.buttons(), "AS");
  Clock::advance(5000);  // paused: nothing is recorded
  // The same button resumes, and the label returns to Record because recording was what had been
  // paused.
  press(sound, &WaveRecorder::wavePause);
  EXPECT_EQ(panel.label, "Record");
  Clock::advance(3000);
  press(sound, &WaveRecorder::waveStop);
  refresh(sound);
  // 2000 ms before the pause and 3000 ms after it make 5 seconds; the 5000 ms spent paused do not
  // count.
  EXPECT_EQ(panel.length, "00:05");
  EXPECT_EQ(sound.getWindowText(), ".WAV");

  // The same name again keeps the recording and the open device.
  sound.setWindowText("");
  // Setting the same text again must not reopen the device, which would lose the unsaved
  // recording.
  EXPECT_EQ(sound.recorded, 1);
  EXPECT_TRUE(sound.device.isOpen());

  // Discarding it: nothing is stored.
  String name("V2.WAV");
  sound.writeNonDataBaseField(name, 0);
  EXPECT_EQ(sound.recorded, 0);
  EXPECT_FALSE(CommsFolder::exists(wave("V2.WAV")));
  // A record without a voice note: nothing to delete, nothing to say.
  String none;
  WaveRecorder::delWaveFile(none);
  sound.writeNonDataBaseField(none, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WaveRecorderTest, DeleteAsksFirst) {
  CreateDirectoryA(folder.at("WAV").c_str(), nullptr);
  ASSERT_EQ(writeSilentWave(wave("B.WAV").c_str(), 1000, SimulatedMci::kSampleRate), 1);
  WaveRecorder sound(panel);
  sound.setWindowText("B.WAV");

  boxAnswer = 1;  // Cancel
  press(sound, &WaveRecorder::waveDel);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Delete WaveFile");
  EXPECT_EQ(boxes[0].buttons, 9);
  EXPECT_TRUE(CommsFolder::exists(wave("B.WAV")));
  EXPECT_EQ(sound.fileOpen, 1);

  boxAnswer = 8;  // OK
  press(sound, &WaveRecorder::waveDel);
  EXPECT_FALSE(CommsFolder::exists(wave("B.WAV")));
  // Deleting removes the file but leaves the name in the control.
  EXPECT_EQ(sound.getWindowText(), "B.WAV");
}

TEST_F(WaveRecorderTest, WaveNameWithAPathIsRefused) {
  // Covers both kinds of slash, a drive letter without a slash, and two dots even in the middle of
  // a name.
  const char* bad[] = {"..\\KVO.INI", "SUB\\A.WAV", "C:A.WAV", "C:\\A.WAV", "/tmp/a.wav", "..", "A..WAV"};
  for (const char* name : bad) EXPECT_EQ(WaveRecorder::isBareName(String(name)), 0) << name;
  EXPECT_EQ(WaveRecorder::isBareName(String("V000123.WAV")), 1);

  // Placed beside the wave directory, exactly where "..\\VICTIM" would lead if it were appended to
  // that directory.
  CommsFolder::store(folder.at("VICTIM"), "must survive");
  WaveRecorder sound(panel);
  sound.setWindowText("..\\VICTIM");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Multimedia Error");
  EXPECT_NE(boxes[0].text.find("..\\VICTIM"), std::string::npos);
  EXPECT_EQ(mci.opens, 0);  // the name never reached the device
  EXPECT_EQ(sound.getWindowText(), "..\\VICTIM");  // the record keeps what it had

  boxAnswer = 8;
  // Tries the other ways in which the name could reach the disk: the Delete button with its
  // question answered OK, the static delete and a discarding write.
  press(sound, &WaveRecorder::waveDel);
  String victim("..\\VICTIM");
  WaveRecorder::delWaveFile(victim);
  sound.writeNonDataBaseField(victim, 0);
  EXPECT_EQ(CommsFolder::contents(folder.at("VICTIM")), "must survive");

  // A full path must be refused for storing as well, even though its folder exists.
  String outside(folder.at("OUT.WAV").c_str());
  sound.writeNonDataBaseField(outside, 1);
  EXPECT_FALSE(CommsFolder::exists(folder.at("OUT.WAV")));
}

TEST_F(WaveRecorderTest, RepeatedOpenFailuresSwitchWaveHandlingOff) {
  // Large enough that no open in this test gets through.
  mci.failOpens = 100;
  WaveRecorder sound(panel);
  sound.setWindowText("C.WAV");
  refresh(sound);
  refresh(sound);  // third failure: the empty recording could not be opened either
  // Three failures still leave wave handling on; the fourth attempt, in the next refresh, turns it
  // off.
  EXPECT_EQ(WaveRecorder::waveDriver, 1);
  refresh(sound);
  EXPECT_EQ(WaveRecorder::waveDriver, 0);
  EXPECT_EQ(panel.buttons(), "");
  // The switch is static, so a recorder made afterwards starts with its buttons disabled too.
  WaveRecorder other(panel);
  EXPECT_EQ(panel.buttons(), "");
}

TEST_F(WaveRecorderTest, OutsideTheActiveDocumentNothingIsOpened) {
  CreateDirectoryA(folder.at("WAV").c_str(), nullptr);
  ASSERT_EQ(writeSilentWave(wave("D.WAV").c_str(), 1000, SimulatedMci::kSampleRate), 1);
  panel.active = 0;
  WaveRecorder sound(panel);
  sound.setWindowText("D.WAV");
  EXPECT_EQ(mci.opens, 0);
  EXPECT_EQ(panel.buttons(), "R");
  panel.active = 1;
  // The name was kept while the document was inactive, so a refresh is enough to open the file
  // now.
  refresh(sound);
  EXPECT_EQ(sound.fileOpen, 1);
  panel.active = 0;
  refresh(sound);
  // Leaving the active document gives the device up again.
  EXPECT_FALSE(sound.device.isOpen());
}

// A failing device is told once: at once when a button met the failure,
// never from an idle step (a box's own wait runs idle steps, and each
// would bring the next box). Its buttons stay disabled and the display is
// no longer refreshed; another record's file tries the device again.
TEST_F(WaveRecorderTest, AFailingDeviceIsToldOnceAndDisablesTheButtons) {
  CreateDirectoryA(folder.at("WAV").c_str(), nullptr);
  for (const char* name : {"E.WAV", "F.WAV"})
    ASSERT_EQ(writeSilentWave(wave(name).c_str(), 1000, SimulatedMci::kSampleRate), 1);
  // Each row names the device command that fails, the error code it returns, and whether the
  // failure is met by an idle step or by a button.
  const struct {
    const char* how;
    UINT failing;
    MCIERROR code;
    bool inIdle;
  } cases[] = {
      {"Play pressed", MCI_PLAY, MCIERR_DEVICE_OPEN, false},
      {"the display refreshed by an idle step", MCI_STATUS, MCIERR_UNSUPPORTED_FUNCTION, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    boxes.clear();
    mci.failures.clear();
    // Reset for each row, since static flags left by one row would keep the next one quiet.
    WaveRecorder::deviceFault = 0;
    WaveRecorder::faultReported = 0;
    WaveRecorder sound(panel);
    sound.setWindowText("E.WAV");
    ASSERT_EQ(panel.buttons(), "BEPRD");
    mci.failures[c.failing] = c.code;
    if (c.inIdle) {
      press(sound, &WaveRecorder::waveBeg);
      // Many steps, to show that a repeated failure leaves a pending report and no box.
      for (int i = 0; i < 20; ++i) idleStep(sound);
      EXPECT_TRUE(boxes.empty()) << "no box from an idle step";
      EXPECT_EQ(sound.isReportPending(), 1);
      Event tick;
      // Delivers the pending report by hand; this is the point where the box may appear.
      sound.reportFault(tick);
    } else {
      press(sound, &WaveRecorder::wavePlay);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Multimedia Error");
    EXPECT_NE(boxes[0].text.find(std::to_string(c.code)), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].buttons, 8);
    EXPECT_EQ(sound.playing, 0);
    EXPECT_EQ(panel.label, "Stop");
    EXPECT_EQ(panel.buttons(), "");
    EXPECT_EQ(sound.pIdleCallBack, nullptr) << "the failed device is not asked at every idle step";

    // Every further failure, of this control or another, stays quiet.
    for (int i = 0; i < 20; ++i) idleStep(sound);
    press(sound, &WaveRecorder::waveBeg);
    // The second recorder has its own panel but shares the static fault flags, so its failure on
    // the same file must add no box.
    FakePanel otherPanel;
    WaveRecorder other(otherPanel);
    other.setWindowText("E.WAV");
    press(other, &WaveRecorder::wavePlay);
    for (int i = 0; i < 20; ++i) idleStep(other);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(panel.buttons(), "");

    // The device works again: the next record's file finds it so.
    mci.failures.clear();
    // The change to another file name is what ends the fault. Recovery enables the buttons again
    // and adds no box, so the count stays at 1.
    sound.setWindowText("F.WAV");
    EXPECT_EQ(panel.buttons(), "BEPRD");
    EXPECT_EQ(boxes.size(), 1u);
  }
}

}  // namespace
