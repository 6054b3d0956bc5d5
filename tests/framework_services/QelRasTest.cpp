/*
 * Follows a QelRas object from dialling to hanging up and checks the events its listener logs. In
 * most tests a scripted service stands behind it: script() holds the answers to dial attempts and
 * the progress to come, and records what the service was asked to do. dial() only starts the call;
 * progress arrives later as notifications, which go to the one object in pCurrentQelRas. Every
 * status text starts a timer that clears it, after ten seconds for a state and thirty for an
 * error, so the tests move time on with advance(). The last tests use the network and system
 * diallers instead.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/core/String.h"
#include "framework/services/NetworkRemoteAccess.h"
#include "framework/services/QelRas.h"
#include "framework/services/RemoteAccess.h"
#include "framework/services/ScriptedRemoteAccess.h"
#include "framework/services/SystemRemoteAccess.h"
#include "tests/framework_services/RasFixture.h"

namespace {

using Log = std::vector<std::pair<int, std::string>>;

class QelRasTest : public RasFixture {
 protected:
  String user{"DRSMITH"};
  String password{"secret"};
};

TEST_F(QelRasTest, DialReportsEveryStateUpToConnected) {
  // Code 8192, the connected state, stands last and out of numeric order because the check after
  // the loop reads the log left by the final state. Codes 18 and 4100 share one text.
  const std::vector<std::pair<unsigned, const char*>> states = {
      {0, "RAS Status: Opening Port"},
      {1, "RAS Status: Port Opened"},
      {2, "RAS Status: Connecting to Device"},
      {3, "RAS Status: Device Connected"},
      {4, "RAS Status: All Devices Connected"},
      {5, "RAS Status: Authenticate"},
      {6, "RAS Status: Authenticate Notify"},
      {7, "RAS Status: Authenticate Retry"},
      {8, "RAS Status: Authenticate Callback"},
      {9, "RAS Status: Authenticate Change Password"},
      {10, "RAS Status: Authenticate Projecting"},
      {11, "RAS Status: Calculating Link Speed"},
      {12, "RAS Status: Authenticate Acknowledge"},
      {13, "RAS Status: Re Authenticate"},
      {14, "RAS Status: Authentication Complete"},
      {15, "RAS Status: Prepare for Callback"},
      {16, "RAS Status: Wait for Modem Reset"},
      {17, "RAS Status: Wait for Callback"},
      {18, "RAS Status: Status Unspecified"},
      {4096, "RAS Status: Interactive Mode"},
      {4097, "RAS Status: Retry Authenticate"},
      {4098, "RAS Status: Callback Set by Caller"},
      {4099, "RAS Status: Password Expired"},
      {4100, "RAS Status: Status Unspecified"},
      {8193, "RAS Status: Dis-connected"},
      {8192, "N.B. RAS Invoked...  Testing connection"},
  };
  // An entry is a delay in milliseconds, a state code and an error code. The delay counts from the
  // entry before, so each advance of 500 in the loop below delivers exactly one state.
  for (const auto& s : states) script().progress.push_back({500, s.first, 0});

  RasListener listener;
  QelRas& ras = listener.ras;
  ASSERT_EQ(ras.dial(1, user, password), 1);
  EXPECT_EQ(QelRas::pCurrentQelRas, &ras);
  EXPECT_EQ(script().entries, std::vector<std::string>({"KVOASYNC"}));
  EXPECT_TRUE(listener.log.empty());  // progress comes later, as notifications

  for (const auto& s : states) {
    listener.log.clear();
    advance(ras, 500);
    ASSERT_FALSE(listener.log.empty()) << s.first;
    // Only the first event is compared here, since the connected state logs a second one.
    EXPECT_EQ(listener.log[0], std::make_pair(int(evRasStatus), std::string(s.second))) << s.first;
    EXPECT_EQ(ras.statusTimer.period, 10000u);
  }
  // Connected: the status first, then the connection event.
  EXPECT_EQ(listener.log, Log({{evRasStatus, "N.B. RAS Invoked...  Testing connection"},
                               {evRasConnected, "N.B. RAS Invoked...  Testing connection"}}));
}

TEST_F(QelRasTest, RefusedModemEntryFallsBackToX25Once) {
  // Answers are used up one per attempt: 633 refuses KVOASYNC, and with none left the attempt on
  // KVOX25 succeeds, so dial() returns 1.
  script().dialAnswers = {633};
  RasListener listener;
  QelRas& ras = listener.ras;
  EXPECT_EQ(ras.dial(1, user, password), 1);
  EXPECT_EQ(script().entries, std::vector<std::string>({"KVOASYNC", "KVOX25"}));
  EXPECT_TRUE(listener.log.empty());  // the first refusal is not reported

  // Empties the record as well; otherwise the entries of the first call would still be in the list
  // compared below.
  ScriptedRemoteAccess::reset();
  // The first code refuses the modem entry and stays unreported. The second refuses KVOX25, and as
  // there is no further entry to try, its text is the one reported.
  script().dialAnswers = {633, 678};
  script().errorTexts[678] = "There is no answer.";
  RasListener secondListener;
  QelRas& second = secondListener.ras;
  EXPECT_EQ(second.dial(1, user, password), 0);
  EXPECT_EQ(script().entries, std::vector<std::string>({"KVOASYNC", "KVOX25"}));
  EXPECT_EQ(secondListener.log, Log({{evRasStatus, "ERROR: RAS There is no answer."},
                                     {evRasError, "ERROR: RAS There is no answer."}}));
  EXPECT_EQ(second.statusTimer.period, 30000u);
  // A dial that fails in both attempts gives up its claim on notifications.
  EXPECT_EQ(QelRas::pCurrentQelRas, nullptr);

  // Without async only the X.25 entry is dialled, and its refusal reported.
  ScriptedRemoteAccess::reset();
  script().dialAnswers = {678};
  RasListener thirdListener;
  QelRas& third = thirdListener.ras;
  // The first argument decides whether KVOASYNC is tried at all; with 0 there is one attempt and
  // one answer is enough.
  EXPECT_EQ(third.dial(0, user, password), 0);
  EXPECT_EQ(script().entries, std::vector<std::string>({"KVOX25"}));
  // No text for the code: the prefix alone.
  EXPECT_EQ(thirdListener.log, Log({{evRasStatus, "ERROR: RAS "}, {evRasError, "ERROR: RAS "}}));
}

TEST_F(QelRasTest, NotifiedErrorShowsServiceTextAndClearsAfterThirtySeconds) {
  // The third entry carries error 692. It arrives 300 ms after dial() has already returned 1, so
  // the failure can only be reported through a notification.
  script().progress = {{100, 0, 0}, {100, 1, 0}, {100, 2, 692}};
  script().errorTexts[692] = "There was a hardware failure in the modem.";
  RasListener listener;
  QelRas& ras = listener.ras;
  ASSERT_EQ(ras.dial(0, user, password), 1);
  advance(ras, 100);
  advance(ras, 100);
  listener.log.clear();
  advance(ras, 100);
  const std::string text = "ERROR: RAS There was a hardware failure in the modem.";
  EXPECT_EQ(listener.log, Log({{evRasStatus, text}, {evRasError, text}}));

  listener.log.clear();
  // One millisecond short of the thirty seconds: the text must still stand and nothing may be
  // logged.
  advance(ras, 29999);
  EXPECT_EQ(ras.statusText, text.c_str());
  EXPECT_TRUE(listener.log.empty());
  advance(ras, 1);
  EXPECT_EQ(ras.statusText, "");
  EXPECT_EQ(listener.log, Log({{evRasStatus, ""}}));
  // The timer runs once for a text and stops after clearing it, so no further empty status
  // follows.
  EXPECT_EQ(ras.statusTimer.active, 0u);
}

TEST_F(QelRasTest, StatusClearsTenSecondsAfterTheLastState) {
  // State 0 comes at once and state 1 at 4000. The text must stand at 13,999 and go at 14,000; if
  // the second state did not restart the timer, it would vanish at 10,000.
  script().progress = {{0, 0, 0}, {4000, 1, 0}};
  RasListener listener;
  QelRas& ras = listener.ras;
  ASSERT_EQ(ras.dial(0, user, password), 1);
  // An advance of zero delivers the entry that has no delay.
  advance(ras, 0);
  advance(ras, 4000);  // a new state restarts the ten seconds
  advance(ras, 9999);
  EXPECT_EQ(ras.statusText, "RAS Status: Port Opened");
  advance(ras, 1);
  EXPECT_EQ(ras.statusText, "");
  EXPECT_EQ(listener.log.back(), std::make_pair(int(evRasStatus), std::string()));
}

TEST_F(QelRasTest, HangUpOnlyWithAConnection) {
  RasListener listener;
  QelRas& ras = listener.ras;
  // Without a connection there is nothing to end: no event is logged and the service is not
  // called.
  ras.hangUp();
  EXPECT_TRUE(listener.log.empty());
  EXPECT_TRUE(script().hungUp.empty());

  script().progress = {{0, 8192, 0}};
  ASSERT_EQ(ras.dial(0, user, password), 1);
  advance(ras, 0);
  listener.log.clear();
  ras.hangUp();
  EXPECT_EQ(listener.log, Log({{evRasStatus, "RAS Status: Hang Up"}}));
  EXPECT_EQ(script().hungUp.size(), 1u);
  EXPECT_EQ(ras.connection, nullptr);
  EXPECT_EQ(ras.statusTimer.period, 10000u);
  // Later notifications of that connection still arrive.
  EXPECT_EQ(QelRas::pCurrentQelRas, &ras);
  // The first call set connection to null, so this one does not get through to the service and the
  // count stays at 1.
  ras.hangUp();
  EXPECT_EQ(script().hungUp.size(), 1u);
}

TEST_F(QelRasTest, MissingServiceIsReportedAsNotInstalled) {
  // Makes loading the service fail. dial() then stops before its first attempt, so no entry is
  // recorded and there is no fallback to KVOX25.
  script().loads = 0;
  RasListener listener;
  QelRas& ras = listener.ras;
  EXPECT_EQ(ras.dial(1, user, password), 0);
  const std::string text = "ERROR: RAS System NOT Properly Installed";
  EXPECT_EQ(listener.log, Log({{evRasStatus, text}, {evRasError, text}}));
  EXPECT_EQ(ras.statusTimer.period, 30000u);
  EXPECT_TRUE(script().entries.empty());
}

TEST_F(QelRasTest, CredentialsAreCutToTheirFieldsAndWipedAfterTheCall) {
  // The domain has 19 letters and is cut to 15. The user name below goes from 25 to 20 and the
  // password from 20 to 14; the script records only the length of the password.
  useDialler("Scripted", "AVERYLONGDOMAINNAME");
  String longUser("ABCDEFGHIJKLMNOPQRSTUVWXY");
  String longPassword("0123456789ABCDEFGHIJ");
  QelRas ras;
  ASSERT_EQ(ras.dial(0, longUser, longPassword), 1);
  EXPECT_EQ(script().users, std::vector<std::string>({"ABCDEFGHIJKLMNOPQRST"}));
  EXPECT_EQ(script().passwordLengths, std::vector<std::size_t>({14}));
  EXPECT_EQ(script().domains, std::vector<std::string>({"AVERYLONGDOMAIN"}));
  // Looks at the whole structure byte by byte, so a password left in any field after dial() has
  // returned would show up.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&ras.dialParams);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + sizeof(ras.dialParams)),
            std::vector<unsigned char>(sizeof(ras.dialParams), 0));
  EXPECT_EQ(longPassword, "0123456789ABCDEFGHIJ");  // the caller's own text is left alone
}

TEST_F(QelRasTest, OnlyTheCurrentObjectHearsNotifications) {
  // State 3 falls due after the second object has been made. Since notifications go through a
  // single static pointer, it must be dropped and not handed to the wrong listener.
  script().progress = {{100, 3, 0}};
  RasListener firstListener;
  QelRas& first = firstListener.ras;
  ASSERT_EQ(first.dial(0, user, password), 1);
  RasListener secondListener;  // its QelRas makes the first one deaf
  advance(first, 100);
  EXPECT_TRUE(firstListener.log.empty());
  EXPECT_TRUE(secondListener.log.empty());
  // Built by hand and given straight to the handler, with the state where a real notification
  // carries it.
  Event stray(RemoteAccess::dialEventMessage(), 3, 0);
  QelRas::eventWndProc(stray);  // nobody is dialling: ignored
  EXPECT_TRUE(secondListener.log.empty());
}

TEST_F(QelRasTest, DestructionHangsUpAndClearsTheStatus) {
  script().progress = {{0, 8192, 0}};
  {
    QelRas ras;
    ASSERT_EQ(ras.dial(0, user, password), 1);
    advance(ras, 0);
  }
  EXPECT_EQ(script().hungUp.size(), 1u);
  EXPECT_EQ(script().unloadCount, 1);
  EXPECT_EQ(QelRas::pCurrentQelRas, nullptr);
}

TEST_F(QelRasTest, DiallerComesFromTheSettings) {
  // The setting is compared without regard to case, and an empty one selects the system dialler.
  const std::vector<std::pair<const char*, const char*>> choices = {
      {"Network", "network"}, {"network", "network"}, {"System", "system"}, {"", "system"}, {"Scripted", "scripted"}};
  for (const auto& c : choices) {
    useDialler(c.first);
    // The caller owns the new object, hence the delete at the end of the loop.
    RemoteAccess* access = RemoteAccess::make();
    ASSERT_NE(access, nullptr);
    const char* kind = dynamic_cast<NetworkRemoteAccess*>(access)    ? "network"
                       : dynamic_cast<ScriptedRemoteAccess*>(access) ? "scripted"
                       : dynamic_cast<SystemRemoteAccess*>(access)   ? "system"
                                                                     : "?";
    EXPECT_STREQ(kind, c.second) << c.first;
    delete access;
  }
}

TEST_F(QelRasTest, NetworkDiallerPostsTheProgressOfALine) {
  // A message-only window is never shown; it serves here just as an address for posted messages.
  HWND window = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  NetworkRemoteAccess network;
  ASSERT_EQ(network.load(), 1);
  RasDialParams params;
  params.fill("KVOX25", "u", "p", "d");
  RasConnection connection = nullptr;
  EXPECT_EQ(network.dial(params, window, connection), 0u);
  EXPECT_NE(connection, nullptr);
  std::vector<unsigned> states;
  MSG msg;
  // The loop does not wait, so it sees only what dial() had posted by the time it returned. wParam
  // carries the state and lParam the error code, and the filter leaves other messages alone.
  while (PeekMessageA(&msg, window, RemoteAccess::dialEventMessage(), RemoteAccess::dialEventMessage(), PM_REMOVE)) {
    EXPECT_EQ(msg.lParam, 0);
    states.push_back(static_cast<unsigned>(msg.wParam));
  }
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), 0u);
  EXPECT_EQ(states.back(), RemoteAccess::kConnected);
  EXPECT_EQ(network.hangUp(connection), 0u);
  RasConnection none = nullptr;
  EXPECT_NE(network.dial(params, nullptr, none), 0u);  // nowhere to report to
  DestroyWindow(window);
}

TEST_F(QelRasTest, NetworkDialConnectsThroughTheApplicationWindow) {
  useDialler("Network");
  RasListener listener;
  QelRas& ras = listener.ras;
  ASSERT_EQ(ras.dial(1, user, password), 1);
  // Nothing calls the handler directly here: the notifications are posted to the application
  // window and arrive only while messages are pumped.
  EXPECT_TRUE(h.pumpUntil([&] { return !listener.log.empty() && listener.log.back().first == evRasConnected; }));
  ASSERT_GE(listener.log.size(), 3u);
  EXPECT_EQ(listener.log.front(), std::make_pair(int(evRasStatus), std::string("RAS Status: Opening Port")));
  listener.log.clear();
  // The connected text was set at the current time of the clock, so it must outlive 9999 ms and go
  // with the next one.
  h.advanceClock(9999);
  h.pumpPending(100);
  EXPECT_TRUE(listener.log.empty());
  h.advanceClock(1);
  h.pumpPending(100);
  EXPECT_EQ(listener.log, Log({{evRasStatus, ""}}));
  // The cleared text did not end the connection: hanging up still has something to act on and sets
  // its own status.
  ras.hangUp();
  EXPECT_EQ(ras.statusText, "RAS Status: Hang Up");
}

TEST_F(QelRasTest, SystemClientRefusesAnEntryItDoesNotKnow) {
  // Whatever the system offers (a real client or none at all), dialling an
  // entry that is not in its phone book ends in an error report.
  useDialler("System");
  RasListener listener;
  QelRas& ras = listener.ras;
  // The argument 1 allows both entries, so 0 means that the fallback was refused too.
  EXPECT_EQ(ras.dial(1, user, password), 0);
  ASSERT_EQ(listener.log.size(), 2u);
  // A search backwards from position 0 can match only at the start, so this tests the prefix. The
  // rest of the text depends on the machine and is not compared.
  EXPECT_EQ(listener.log[0].second.rfind("ERROR: RAS ", 0), 0u);
  EXPECT_EQ(listener.log[1].first, evRasError);
}

}  // namespace
