/*
 * Runs the sound control as a real window inside the GUI harness, with a simulated multimedia
 * device in place of the system's. The fixture builds a frame that answers the wave directory,
 * opens a child window in it and makes the control there through the window factory. Tests then
 * set a file name as the window text, press buttons through their callbacks and advance the clock.
 * They read the outcome from the buttons, the slider, the recorder and the number of message
 * boxes.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/core/Frame.h"
#include "framework/core/MdiChild.h"
#include "framework/core/Qel.h"
#include "framework/services/MciDevice.h"
#include "framework/services/MciDriver.h"
#include "framework/services/SimulatedMci.h"
#include "framework/services/Sound.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Scroll.h"
#include "tests/framework_services/CommsFolder.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// The main frame as the sound control asks it: the wave directory.
class WaveFrame : public Frame {
 public:
  WaveFrame(Attr& attr, CallBack& callBack) : Frame(attr, callBack) {}
  String waveDirectory() override { return String(directory.c_str()); }
  std::string directory;
};

int boxes = 0;
// Stands in for the modal box, which would wait for a user; it counts the call and gives a fixed
// answer.
int countBox(const String&, const String&, int, int) {
  ++boxes;
  return 8;
}

class SoundTest : public ::testing::Test {
 protected:
  SoundTest()
      : h([this] {
          Attr attr(nullptr, Rect(0, 0, 800, 600), String("KVO frame"));
          CallBack none;
          auto* frame = new WaveFrame(attr, none);
          frame->directory = folder.at("WAV\\");
          return static_cast<Applic*>(frame);
        }) {}

  void SetUp() override {
    MciDriver::use(&mci);
    savedBox = MciDevice::pMessageBox;
    MciDevice::pMessageBox = &countBox;
    boxes = 0;
    WaveRecorder::waveDriver = 1;
    Attr attr(nullptr, Rect(0, 0, -32768, -32768), String("Patient"), 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    CallBack none;
    child = new MdiChild(attr, none);
    child->showWindow(1);
    // Lets the messages from creating and showing the child run before a test adds the control.
    h.pumpPending();
  }
  void TearDown() override {
    // The simulated device goes with the test: the control lets go of it first.
    if (sound && sound->pRecorder) sound->pRecorder->device.close();
    MciDriver::use(nullptr);
    MciDevice::pMessageBox = savedBox;
    WaveRecorder::waveDriver = 1;
  }

  // Keeps the control in the fixture as well, because TearDown needs it to close the device. The
  // result is null if the factory makes some other type.
  Sound* makeSound() {
    Attr attr(child, Rect(10, 20, 420, 25), String());
    CallBack none;
    // Made as a record form makes it: through the window factory.
    sound = dynamic_cast<Sound*>(Window::make(ctSound, attr, none));
    return sound;
  }

  // Raises the click callback directly, with no mouse input involved.
  static void press(Sound* s, SoundPanel::Button b) {
    Event e;
    s->pButtons[b]->doCallBack(evClicked, e);
  }

  // Members are built in this order: the frame made for h takes its directory from folder, so
  // folder must stay above h.
  CommsFolder folder;
  GuiHarness h;
  SimulatedMci mci;
  MciDevice::MessageBoxFunction savedBox = nullptr;
  MdiChild* child = nullptr;
  Sound* sound = nullptr;
};

TEST_F(SoundTest, ChildrenSitWhereTheLayoutPutsThem) {
  Sound* sound = makeSound();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->isA(ctSound), 1);
  EXPECT_EQ(sound->isA(ctBox), 1);
  for (int b = 0; b < SoundPanel::buttonCount; ++b) {
    ASSERT_NE(sound->pButtons[b], nullptr);
    // Buttons are 22 wide at a pitch of 25, which leaves gaps of 3: the first covers 54 to 76 and
    // the second starts at 79.
    EXPECT_EQ(sound->pButtons[b]->rect.x, 54 + 25 * b);
    EXPECT_EQ(sound->pButtons[b]->rect.y, 3);
    EXPECT_EQ(sound->pButtons[b]->rect.width, 22);
    EXPECT_EQ(sound->pButtons[b]->rect.height, 19);
  }
  EXPECT_EQ(sound->layoutCursor, 315);
  ASSERT_NE(sound->pSlider, nullptr);
  RECT r;
  GetWindowRect(sound->pSlider->hWnd, &r);
  // Converts the rectangle's two corners from screen to child coordinates, in which the control
  // itself sits at 10, 20.
  MapWindowPoints(HWND_DESKTOP, child->hWnd, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 10 + 315);
  EXPECT_EQ(r.top, 20 + 4);
  // The slider is 102 wide and starts at 315, so it ends at 417, 3 short of the control's right
  // edge.
  EXPECT_EQ(r.right - r.left, 420 - 318);
  EXPECT_EQ(r.bottom - r.top, 17);

  // Nothing recorded or open: only Record.
  for (int b = 0; b < SoundPanel::buttonCount; ++b)
    EXPECT_EQ(sound->pButtons[b]->isWindowEnabled(), b == SoundPanel::buttonRecord ? 1 : 0) << b;
}

TEST_F(SoundTest, PlaysTheRecordsFileToItsEnd) {
  CreateDirectoryA(folder.at("WAV").c_str(), nullptr);
  ASSERT_EQ(writeSilentWave(folder.at("WAV\\A.WAV").c_str(), 3000, SimulatedMci::kSampleRate), 1);
  Sound* sound = makeSound();
  sound->setWindowText("A.WAV");
  EXPECT_EQ(sound->getWindowText(), "A.WAV");
  ASSERT_EQ(sound->pRecorder->fileOpen, 1);
  EXPECT_EQ(sound->pButtons[SoundPanel::buttonPlay]->isWindowEnabled(), 1);

  press(sound, SoundPanel::buttonPlay);
  ASSERT_EQ(sound->pRecorder->playing, 1);
  // The display follows at idle time; a slow machine may need several passes.
  h.advanceClock(1500);
  // 1500 of the file's 3000 ms make 50 percent.
  h.pumpUntil([&] { return sound->sliderPosition() == 50; });
  EXPECT_EQ(sound->sliderPosition(), 50);
  // The end of play arrives as the system's notification to the frame.
  h.advanceClock(2000);
  // 1500 plus 2000 ms lies past the end of the file, but playing drops to 0 only once the
  // notification has been pumped.
  EXPECT_TRUE(h.pumpUntil([&] { return sound->pRecorder->playing == 0; }));
  EXPECT_EQ(sound->pButtons[SoundPanel::buttonPlay]->isWindowEnabled(), 1);
  EXPECT_EQ(boxes, 0);
}

TEST_F(SoundTest, DeviceErrorComesUpInTheFrameworksMessageBox) {
  CreateDirectoryA(folder.at("WAV").c_str(), nullptr);
  ASSERT_EQ(writeSilentWave(folder.at("WAV\\E.WAV").c_str(), 1000, SimulatedMci::kSampleRate), 1);
  // Replaces the counting box, since this test needs a real window to answer; TearDown puts the
  // saved function back.
  MciDevice::pMessageBox = &MciDevice::systemMessageBox;
  mci.failures[MCI_PLAY] = MCIERR_DEVICE_OPEN;
  Sound* sound = makeSound();
  sound->setWindowText("E.WAV");
  std::string title;
  // The answer must be queued before the press: the box runs its modal wait inside that call,
  // which would otherwise not return.
  h.answerModal([&](Window* w) {
    char text[64] = {};
    GetWindowTextA(w->hWnd, text, sizeof(text));
    title = text;
    PostMessageA(w->hWnd, WM_CLOSE, 0, 0);
  });
  press(sound, SoundPanel::buttonPlay);
  EXPECT_EQ(h.modalAnswersLeft(), 0);
  EXPECT_EQ(title, "Multimedia Error");
  EXPECT_EQ(sound->pRecorder->playing, 0);
}

TEST_F(SoundTest, RefusesAWaveNameWithAPath) {
  Sound* sound = makeSound();
  sound->setWindowText("..\\..\\KVO.INI");
  EXPECT_EQ(boxes, 1);
  // The name is refused before any device call. Storing and deleting refuse a path too, with one
  // box each.
  EXPECT_EQ(mci.opens, 0);
  String name("C:\\WINDOWS\\X.WAV");
  sound->writeNonDataBaseField(name, 1);
  EXPECT_EQ(boxes, 2);
  Sound::delWaveFile(name);
  EXPECT_EQ(boxes, 3);
}

}  // namespace
