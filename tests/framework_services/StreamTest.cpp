/*
 * Follows stream events through the application's idle loop, using files as the device. Each test
 * opens a stream or a channel, attaches a listener and steps the window; the kinds the listener
 * collected show which events came, how often and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/core/Qel.h"
#include "framework/services/Comm.h"
#include "framework/services/File.h"
#include "framework/services/Stream.h"
#include "tests/framework_services/AppWindow.h"
#include "tests/framework_services/ChannelListener.h"
#include "tests/framework_services/TempFolder.h"

TEST(StreamTest, IdlePollRaisesUntilTheStreamIsDestroyed) {
  AppWindow window;
  TempFolder dir;
  TempFolder::store(dir.file("rw.dat"), "x");
  ChannelListener l;
  auto f = std::make_unique<File>(String(dir.file("rw.dat").c_str()), String("rw"), 64, compressNone);
  l.listenTo(*f);
  ASSERT_EQ(f->open(1), 1);
  EXPECT_EQ(Qel::onIdle, 1);
  for (int i = 0; i < 3; ++i) AppWindow::step();
  // Each step polls once and gives a read followed by a write, so three steps make six events.
  EXPECT_EQ(l.kinds, (std::vector<int>{evCommRead, evCommWrite, evCommRead, evCommWrite, evCommRead, evCommWrite}));
  // Destroying the stream must also take it out of the idle loop, or the next steps would poll a
  // dead object.
  f.reset();
  AppWindow::step();
  AppWindow::step();
  EXPECT_EQ(l.kinds.size(), 6u);
}

TEST(StreamTest, DeviceErrorIsReportedOnceFromTheIdleLoop) {
  AppWindow window;
  TempFolder dir;
  TempFolder::store(dir.file("e.dat"), "x");
  ChannelListener l;
  File f(String(dir.file("e.dat").c_str()), String("r"), 64, compressNone);
  l.listenTo(f);
  ASSERT_EQ(f.open(1), 1);
  f.raise(evCommError, 0);
  // raise only notes the error here; the listener hears of it in a later step.
  EXPECT_TRUE(l.kinds.empty());
  for (int i = 0; i < 4; ++i) AppWindow::step();
  // The poll stopped with the failure, and the error came once.
  EXPECT_EQ(l.kinds, (std::vector<int>{evCommError}));
  EXPECT_EQ(Qel::onIdle, 0);
}

TEST(StreamTest, ChannelPassesTheDeferredErrorWithItsText) {
  AppWindow window;
  TempFolder dir;
  Comm c;
  String name(dir.file("c.dat").c_str());
  c.open(1, name, 200, compressNone);
  String none;
  ASSERT_EQ(c.device(Comm::fileDevice, 0, 'N', 0, 0, 'N', 0, none, none, none, none, 0, 0, none), 1);
  ChannelListener l;
  l.listenTo(c);
  c.pStream->raise(evCommError, 0);
  for (int i = 0; i < 3; ++i) AppWindow::step();
  EXPECT_EQ(l.count(evCommError), 1);
  EXPECT_STREQ(c.getErrorMessage().pText(), "ERROR: General file I/O problem");
  // A text set on the stream takes precedence over the general one.
  c.pStream->errorMessage = String("disk gone");
  EXPECT_STREQ(c.getErrorMessage().pText(), "disk gone");
}
