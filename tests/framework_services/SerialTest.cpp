/*
 * Checks the serial stream and the channel above it against a scripted port, so that no hardware
 * is needed. The fixture installs a factory whose newest port stays reachable through lastPort;
 * tests use it to feed input, set failures and read back the settings that were applied. Some
 * tests drive a Serial directly, setting options before open, while others go through
 * Comm::device, which ends in the same factory. Input then reaches the listeners by a
 * notification, by a step of the application window or by a poll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/Comm.h"
#include "framework/services/ScriptedSerialPort.h"
#include "framework/services/Serial.h"
#include "tests/framework_services/AppWindow.h"
#include "tests/framework_services/ChannelListener.h"

namespace {

ScriptedSerialPort* lastPort = nullptr;
bool nextPortFailsSetState = false;

// The failure flag is copied when the port is made, so a test must set it before the open that
// creates the port. lastPort is a borrowed pointer: nothing here deletes the port.
SerialPort* scriptedPort() {
  lastPort = new ScriptedSerialPort();
  lastPort->failSetState = nextPortFailsSetState;
  return lastPort;
}

class SerialTest : public ::testing::Test {
 protected:
  // The two variables outlive a test. With lastPort back at null, a non-null value proves that the
  // running test itself created a port.
  void SetUp() override {
    lastPort = nullptr;
    nextPortFailsSetState = false;
    Serial::setPortFactory(&scriptedPort);
  }
  // Without this, a later test outside the fixture, such as SerialPortTest, would still get a
  // scripted port.
  void TearDown() override { Serial::setPortFactory(nullptr); }
};

// Fills the arguments that do not matter to a serial line with zeros and empty strings. Parity and
// handshake are passed as character codes, such as 'N'.
int deviceSerial(Comm& c, int port, int baud, int parity, int dataBits, int stopBits, int handshake) {
  String none;
  return c.device(port, baud, parity, dataBits, stopBits, handshake, 0, none, none, none, none, 0, 0, none);
}

}  // namespace

TEST_F(SerialTest, ConstructionSettings) {
  Serial s(String(""), String("rw"), 200);
  EXPECT_TRUE(s.dcb.fBinary);
  EXPECT_EQ(s.dcb.XonChar, 17);
  EXPECT_EQ(s.dcb.XoffChar, 19);
  EXPECT_EQ(s.dcb.XonLim, 50);
  EXPECT_EQ(s.dcb.XoffLim, 50);
  EXPECT_EQ(s.dcb.EofChar, 26);
  EXPECT_EQ(s.portId, -1);
}

TEST_F(SerialTest, OptionsMapToThePortState) {
  // One option set before open, and the check of what the port then received. The checks capture
  // nothing, so they convert to plain function pointers.
  struct Case {
    int option;
    LONG_PTR value;
    void (*check)(const DCB&, int ctsTimeout);
  };
  // Option values are not the Windows constants and have to be translated: for option 110 the
  // value 1 must give ONESTOPBIT, which is 0, and the value 0 must give ONE5STOPBITS, which is 1.
  // A raw copy would fail both rows.
  const std::vector<Case> cases = {
      {108, 2400, [](const DCB& d, int) { EXPECT_EQ(d.BaudRate, 2400u); }},
      {109, 7, [](const DCB& d, int) { EXPECT_EQ(d.ByteSize, 7); }},
      {110, 1, [](const DCB& d, int) { EXPECT_EQ(d.StopBits, ONESTOPBIT); }},
      {110, 2, [](const DCB& d, int) { EXPECT_EQ(d.StopBits, TWOSTOPBITS); }},
      {110, 0, [](const DCB& d, int) { EXPECT_EQ(d.StopBits, ONE5STOPBITS); }},
      {112, 'N', [](const DCB& d, int) { EXPECT_EQ(d.Parity, NOPARITY); }},
      {112, 'O', [](const DCB& d, int) { EXPECT_EQ(d.Parity, ODDPARITY); }},
      {112, 'E', [](const DCB& d, int) { EXPECT_EQ(d.Parity, EVENPARITY); }},
      {112, 'M', [](const DCB& d, int) { EXPECT_EQ(d.Parity, MARKPARITY); }},
      {112, 'X', [](const DCB& d, int) { EXPECT_EQ(d.Parity, SPACEPARITY); }},
      {101, 1, [](const DCB& d, int) { EXPECT_TRUE(d.fOutX && d.fInX); }},
      {101, 0, [](const DCB& d, int) { EXPECT_FALSE(d.fOutX || d.fInX); }},
      {102, 1,
       [](const DCB& d, int cts) {
         EXPECT_TRUE(d.fOutxCtsFlow);
         EXPECT_EQ(d.fRtsControl, static_cast<DWORD>(RTS_CONTROL_HANDSHAKE));
         EXPECT_EQ(cts, 30);
       }},
      {102, 0,
       [](const DCB& d, int cts) {
         EXPECT_FALSE(d.fOutxCtsFlow);
         EXPECT_EQ(d.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
         EXPECT_EQ(cts, 0);
       }},
  };
  for (const Case& c : cases) {
    Serial s(String(""), String("rw"), 200);
    // Option 100 carries the port's name, as a pointer cast to the integer parameter.
    s.setOption(100, reinterpret_cast<LONG_PTR>("COM2"));
    EXPECT_EQ(s.setOption(c.option, c.value), 1);
    ASSERT_EQ(s.open(0), 1);
    ASSERT_NE(lastPort, nullptr);
    SCOPED_TRACE(testing::Message() << c.option << " " << c.value);
    c.check(lastPort->dcb, lastPort->ctsTimeout);
    EXPECT_EQ(lastPort->name, "COM2");
    // The constructor's single size, 200, serves for both queues.
    EXPECT_EQ(lastPort->inQueue, 200);
    EXPECT_EQ(lastPort->outQueue, 200);
    EXPECT_TRUE(lastPort->dtr);
  }
}

TEST_F(SerialTest, ChannelOpensNumberedPortWithoutFlowControl) {
  Comm c;
  String name("");
  c.open(2, name, 200, compressNone);
  ASSERT_EQ(deviceSerial(c, 3, 9600, 'N', 8, 1, 'N'), 1);
  ASSERT_NE(lastPort, nullptr);
  EXPECT_EQ(lastPort->name, "COM3");
  EXPECT_EQ(lastPort->dcb.BaudRate, 9600u);
  EXPECT_EQ(lastPort->dcb.ByteSize, 8);
  EXPECT_FALSE(lastPort->dcb.fOutX || lastPort->dcb.fInX || lastPort->dcb.fOutxCtsFlow);
  // Opening through the channel makes its stream the current one, the target of commNotify;
  // closing must clear that pointer again.
  EXPECT_EQ(Serial::pCurrent, c.pStream);
  c.close();
  EXPECT_EQ(Serial::pCurrent, nullptr);
}

TEST_F(SerialTest, CardTrackInPiecesRaisesOneReadWithTheMatchedText) {
  Comm c;
  String name("");
  c.open(0, name, 200, compressNone);
  ASSERT_EQ(deviceSerial(c, 1, 9600, 'N', 8, 1, 'N'), 1);
  ScriptedSerialPort* port = lastPort;
  ChannelListener l;
  CallBack onRead(&ChannelListener::on<evCommRead>, &l, evCommRead);
  c.insertCallBack(onRead);
  // The match runs from the percent sign to the question mark. The first two pieces hold no
  // question mark, so the read counts are 0 and 0; the third completes the text and gives 1.
  // Neither delimiter is part of the input, and the trailing ";6119" does not show up in it
  // either.
  c.readPattern = String("%%s?");
  const std::vector<std::string> pieces = {"%B6119", "123456^DOE/JOHN", "^0505?;6119"};
  std::vector<std::size_t> readsAfter;
  for (const std::string& piece : pieces) {
    port->feed(piece);
    Serial::commNotify();
    readsAfter.push_back(l.kinds.size());
  }
  EXPECT_EQ(readsAfter, (std::vector<std::size_t>{0, 0, 1}));
  EXPECT_STREQ(c.input.pText(), "B6119123456^DOE/JOHN^0505");
  EXPECT_EQ(c.inputLength, 0);
}

TEST_F(SerialTest, ArrivingCharactersReachTheStreamThroughTheApplicationWindow) {
  AppWindow window;
  Comm c;
  String name("");
  c.open(0, name, 200, compressNone);
  ASSERT_EQ(deviceSerial(c, 2, 9600, 'N', 8, 1, 'N'), 1);
  ScriptedSerialPort* port = lastPort;
  // The port posts its notifications to the application's window, so stepping that window is
  // enough and the test never calls commNotify.
  EXPECT_EQ(port->hNotify, window.app->hwnd());
  ChannelListener l;
  l.listenTo(c);
  c.readPattern = String("%%s?");
  port->feed("%B61");
  AppWindow::step();
  EXPECT_EQ(l.count(evCommRead), 0);
  port->feed("19?");
  AppWindow::step();
  EXPECT_EQ(l.count(evCommRead), 1);
  EXPECT_STREQ(c.input.pText(), "B6119");
}

TEST_F(SerialTest, PollRaisesOnlyWhatTheModeAndQueuesAllow) {
  struct Case {
    const char* mode;
    const char* waiting;
    int pendingOutput;
    std::vector<int> events;
  };
  // A mode without "r" ignores waiting input, and output still pending (5 in the fourth row) holds
  // back the write event. When both are due, the read comes first.
  const std::vector<Case> cases = {
      {"w", "abc", 0, {evCommWrite}},
      {"r", "abc", 0, {evCommRead}},
      {"r", "", 0, {}},
      {"rw", "abc", 5, {evCommRead}},
      {"rw", "abc", 0, {evCommRead, evCommWrite}},
  };
  for (const Case& c : cases) {
    Serial s(String(""), String(c.mode), 200);
    s.setOption(100, reinterpret_cast<LONG_PTR>("COM1"));
    ASSERT_EQ(s.open(1), 1);
    // The port exists only after open, so its queues are filled here and not earlier.
    lastPort->input = c.waiting;
    lastPort->pendingOutput = c.pendingOutput;
    ChannelListener l;
    l.listenTo(s);
    s.poll();
    EXPECT_EQ(l.kinds, c.events) << c.mode << " " << c.waiting;
  }
}

TEST_F(SerialTest, NotificationWithoutCurrentStreamDoesNothing) {
  ASSERT_EQ(Serial::pCurrent, nullptr);
  Serial::commNotify();
  Serial s(String(""), String("r"), 200);
  s.setOption(100, reinterpret_cast<LONG_PTR>("COM1"));
  ASSERT_EQ(s.open(0), 1);
  // A Serial opened on its own does not become the current stream, so the waiting "x" below must
  // raise nothing.
  EXPECT_EQ(Serial::pCurrent, nullptr);
  ChannelListener l;
  l.listenTo(s);
  lastPort->input = "x";
  Serial::commNotify();
  EXPECT_TRUE(l.kinds.empty());
}

TEST_F(SerialTest, DriverErrorsAnswerZeroAndClearTheErrorState) {
  Serial s(String(""), String("rw"), 200);
  s.setOption(100, reinterpret_cast<LONG_PTR>("COM1"));
  ASSERT_EQ(s.open(0), 1);
  lastPort->failIo = true;
  // A baseline, so that the check below counts just the two failing calls: one clear for the read
  // and one for the write.
  int cleared = lastPort->errorsCleared;
  char buffer[8];
  EXPECT_EQ(s.readChars(buffer, 8), 0);
  EXPECT_EQ(s.write("abc", 3), 0);
  EXPECT_EQ(lastPort->errorsCleared, cleared + 2);
  s.close();
  EXPECT_EQ(s.write("abc", 3), 0);
}

TEST_F(SerialTest, PortThatCannotBeConfiguredFailsTheChannel) {
  // Has to come before device, which creates the port.
  nextPortFailsSetState = true;
  Comm c;
  String name("");
  c.open(2, name, 200, compressNone);
  ChannelListener l;
  l.listenTo(c);
  EXPECT_EQ(deviceSerial(c, 4, 9600, 'N', 8, 1, 'N'), 0);
  EXPECT_EQ(l.kinds, (std::vector<int>{evCommError}));
  EXPECT_EQ(c.channelOpen, 0);
  EXPECT_STREQ(c.getErrorMessage().pText(), "ERROR: General serial port problem");
}

TEST(SerialPortTest, MissingWindowsPortFailsTheChannel) {
  Comm c;
  String name("");
  c.open(2, name, 200, compressNone);
  ChannelListener l;
  l.listenTo(c);
  String none;
  // Runs on the real port type and expects a machine without a port numbered 14.
  EXPECT_EQ(c.device(14, 9600, 'N', 8, 1, 'N', 0, none, none, none, none, 0, 0, none), 0);
  EXPECT_EQ(l.count(evCommError), 1);
}
