/*
 * Runs MciWave against a simulated driver and a clock set by hand, so that no sound hardware is
 * used and recorded time passes only through Clock::advance. The tests cover calls on a closed
 * device, the routing of notifications by device id, and a recording that is saved, checked byte
 * by byte and opened again.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <mmsystem.h>

#include <string>

#include "framework/core/CallBack.h"
#include "framework/core/Clock.h"
#include "framework/core/Event.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/services/MciDevice.h"
#include "framework/services/MciDriver.h"
#include "framework/services/MciWave.h"
#include "framework/services/SimulatedMci.h"
#include "tests/framework_services/CommsFolder.h"

namespace {

class Counter : public Object {
 public:
  void onNotify(Event&) { ++count; }
  int count = 0;
};

// Driver and clock are set through static calls and outlast a single test, so TearDown puts both
// back. It runs before the member mci is destroyed, so the driver in use never points at a dead
// object.
class MciDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MciDriver::use(&mci);
    Clock::set(2026, 3, 2, 9, 0, 0);
  }
  void TearDown() override {
    MciDriver::use(nullptr);
    Clock::useSystem();
  }
  SimulatedMci mci;
};

TEST_F(MciDeviceTest, ClosedDeviceDoesNothingAndSucceeds) {
  MciWave wave;
  EXPECT_EQ(wave.deviceType(), 522);
  EXPECT_EQ(wave.play(), 1);
  EXPECT_EQ(wave.record(), 1);
  EXPECT_EQ(wave.seekTo(10), 1);
  EXPECT_EQ(wave.status(1), 0u);
  EXPECT_EQ(wave.close(), 1);
  // The calls above answer success without having opened the device on the way.
  EXPECT_EQ(mci.opens, 0);
}

TEST_F(MciDeviceTest, NotificationReachesOnlyItsDevice) {
  MciWave first;
  MciWave second;
  Counter a;
  Counter b;
  first.notifyCallBack = CallBack(&Counter::onNotify, &a, evMciNotify);
  second.notifyCallBack = CallBack(&Counter::onNotify, &b, evMciNotify);
  ASSERT_EQ(first.open(String(), 0), 1);
  ASSERT_EQ(second.open(String(), 0), 1);
  EXPECT_EQ(first.open(String("ignored"), 0), 1);  // already open: nothing happens
  EXPECT_EQ(mci.opens, 2);
  // The notification names its device by the id in lParam, which is what dispatchNotify has to
  // match to find the right callback.
  Event e(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(second.deviceId));
  MciDevice::dispatchNotify(e);
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(b.count, 1);
  // Saved before close(), which sets deviceId to 0; the late notification must carry the old id.
  const LPARAM closedId = static_cast<LPARAM>(second.deviceId);
  second.close();
  EXPECT_EQ(second.deviceId, 0u);
  Event late(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, closedId);
  MciDevice::dispatchNotify(late);
  EXPECT_EQ(b.count, 1);
}

TEST_F(MciDeviceTest, SavedRecordingIsAValidSilentWaveFile) {
  CommsFolder folder;
  MciWave wave;
  ASSERT_EQ(wave.open(String(), 0), 1);
  ASSERT_EQ(wave.record(), 1);
  Clock::advance(1500);
  ASSERT_EQ(wave.stop(), 1);
  EXPECT_EQ(wave.status(1), 1500u);
  const std::string path = folder.at("NOTE.WAV");
  ASSERT_EQ(wave.save(String(path.c_str())), 1);

  const std::string data = CommsFolder::contents(path);
  // Rounds up, so a part of a sample counts as a whole one: at a rate of, say, 11,025 the 1500 ms
  // make 16,537.5 samples and thus 16,538 bytes, at one byte each.
  const std::size_t samples = (1500 * SimulatedMci::kSampleRate + 999) / 1000;
  ASSERT_EQ(data.size(), 44 + samples);
  EXPECT_EQ(data.substr(0, 4), "RIFF");
  EXPECT_EQ(data.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(data.substr(36, 4), "data");
  EXPECT_EQ(data[20], 1);   // PCM
  EXPECT_EQ(data[22], 1);   // mono
  EXPECT_EQ(data[34], 8);   // bits per sample
  // Samples of 8 bits are unsigned in a wave file, with the middle value 0x80 as silence; the
  // search starts after the 44 header bytes.
  EXPECT_EQ(data.find_first_not_of('\x80', 44), std::string::npos);

  MciWave reopened;
  ASSERT_EQ(reopened.open(String(path.c_str()), 0), 1);
  EXPECT_EQ(reopened.status(1), 1500u);
  ASSERT_EQ(reopened.seekEnd(), 1);
  EXPECT_EQ(reopened.status(2), 1500u);
}

}  // namespace
