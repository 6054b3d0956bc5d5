#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/comms/MailProcessor.h"
#include "app/comms/MakeRasTree.h"
#include "app/comms/ObecRequests.h"
#include "app/comms/ObecResponseProcessor.h"
#include "app/comms/RasSession.h"
#include "app/comms/SendMail.h"
#include "app/comms/formats/ObecFiles.h"
#include "app/documents/FormWindow.h"
#include "framework/core/Clock.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/services/ScriptedRemoteAccess.h"
#include "schema/Columns.h"
#include "schema/PatientHeaderLayout.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/TempFolder.h"

using kvo::test::DocumentHarness;

namespace {

constexpr int kNight = 4;
constexpr const char* kAccount = "1234";
constexpr const char* kPassword = "dial-secret";

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every level of each folder below the base.
void makeFolders(const std::string& base, const std::vector<std::string>& folders) {
  for (const std::string& f : folders) {
    std::size_t at = 0;
    while (at != std::string::npos) {
      at = f.find('\\', at + 1);
      CreateDirectoryA((base + "\\" + f.substr(0, at)).c_str(), nullptr);
    }
  }
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

DWORD dosAttributes(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a == INVALID_FILE_ATTRIBUTES ? a : a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

// The network commands the session gave, as shown.
class RecordingNetwork : public ShareNetwork {
 public:
  explicit RecordingNetwork(std::vector<std::string>& shown) : commands(shown) {}
  unsigned long run(const kvo::comms::ShareCommand& command) override {
    commands.push_back(command.shown());
    return 0;
  }

 private:
  std::vector<std::string>& commands;
};

// The owner's side: the session's events in order.
class Owner : public Object {
 public:
  void done(Event&) { events.push_back(evTransferDone); }
  void failed(Event&) { events.push_back(evTransferFailed); }
  void dialFailed(Event&) { events.push_back(evTransferDialFailed); }
  std::vector<int> events;
};

// The status bar's lines; owned by its window, as a program window is.
class ProgressLines : public FormWindow {
 public:
  ProgressLines() : FormWindow(0, Rect(0, 0, 0, 0)) {}
  void showText(String& text) override { lines.emplace_back(text.pText() ? text.pText() : ""); }
  std::vector<std::string> lines;
};

// A communications station whose central server is a temporary folder:
// the settings name it as the share's drive (and its parent as the server
// for the UNC form), the scripted dialler connects, and the session's
// network commands are recorded.
class Station {
 public:
  explicit Station(const std::string& flavour = "NT") {
    share = server.path() + "\\KVODR00$";
    CreateDirectoryA(share.c_str(), nullptr);
    makeFolders(share, {"OUT\\NT", "OUT\\MSG", "OUT\\CODE", "DRS\\1234\\OUT\\MOH", "DRS\\1234\\OUT\\LAB",
                        "DRS\\1234\\OUT\\OBEC", "DRS\\1234\\OUT\\MSG", "DRS\\1234\\OUT\\CODE", "IN\\MOH", "IN\\LAB",
                        "IN\\OBEC", "IN\\MSG"});
    writeFile(share + "\\OUT\\NT\\ONLINE.TXT", "up");
    const std::string ini = d.dataDirectory() + "KVO.INI";
    std::ofstream(ini, std::ios::binary) << "[RAS]\r\nEnableServer=1\r\nDialler=Scripted\r\nDomain=KVO\r\n"
                                         << "Server=" << server.path() << "\r\nShareDrive=" << share
                                         << "\r\nOsFlavour=" << flavour << "\r\nCopyTimeout=100000\r\n";
    IniFile::setPath(String(ini.c_str()));
    ScriptedRemoteAccess::reset();
    connectAfterDial();
    progress = new ProgressLines;
    session = std::make_unique<RasSession>(progress);
    session->network = std::make_unique<RecordingNetwork>(commands);
    CallBack done(&Owner::done, &owner, evTransferDone);
    CallBack failed(&Owner::failed, &owner, evTransferFailed);
    CallBack dialFailed(&Owner::dialFailed, &owner, evTransferDialFailed);
    session->addListener(done);
    session->addListener(failed);
    session->addListener(dialFailed);
    session->setUser(String(kAccount));
    session->setPassword(String(kPassword));
  }
  ~Station() {
    session.reset();
    ScriptedRemoteAccess::reset();
    Qel::forceRasAll = 0;
    IniFile::setPath(String());
  }

  static void connectAfterDial() {
    ScriptedRemoteAccess::script().progress = {{100, 0, 0}, {100, RemoteAccess::kConnected, 0}};
  }

  std::string local(const std::string& relative) const { return d.dataDirectory() + relative; }
  std::string remote(const std::string& relative) const { return share + "\\" + relative; }

  // The lists of a night cycle; a code cycle sends the outboxes twice.
  void lists(int codeCycle) {
    Qel::forceRasAll = static_cast<std::int16_t>(codeCycle);
    makeRasTree(*session, codeCycle, kNight, 0);
  }

  // Moves the clock on a second at a time, letting the copy utility run
  // between the ticks, until the condition holds or the ticks run out.
  bool runUntil(const std::function<bool()>& condition, int ticks = 600, const std::function<void()>& each = {}) {
    for (int i = 0; i < ticks; ++i) {
      if (condition()) return true;
      if (each) each();
      d.gui().advanceClock(1000);
      ScriptedRemoteAccess::pump();
      Sleep(session->copy.isStarted() ? 40 : 1);
    }
    return condition();
  }
  bool runCycle(int ticks = 600) {
    return runUntil([&] { return !owner.events.empty() && !session->isBusy(); }, ticks);
  }

  std::vector<Record> logRows() { return d.rows(tbl::kRaslog); }
  std::string logText() { return readFile(d.dataDirectory() + "LOG\\LOG.TXT"); }

  DocumentHarness d;
  kvo::test::TempFolder server{"kvosrv-"};
  std::string share;
  std::vector<std::string> commands;
  Owner owner;
  ProgressLines* progress = nullptr;
  std::unique_ptr<RasSession> session;
};

// The folder of the test program, beside which the copy utilities lie.
std::string programFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string full(path, n);
  return full.substr(0, full.find_last_of('\\') + 1);
}

// The station's copies run through the pausing utility, which holds the
// copy of one file at a point of its work until the test lets it go.
class HeldCopy {
 public:
  HeldCopy(Station& s, const std::string& point, const std::string& file) {
    static int made = 0;
    const std::string name = "KVOPAUSE-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
    reached = CreateEventA(nullptr, TRUE, FALSE, (name + "-reached").c_str());
    go = CreateEventA(nullptr, TRUE, FALSE, (name + "-go").c_str());
    SetEnvironmentVariableA("KVO_COPY_PAUSE",
                            (point + " " + file + " " + name + "-reached " + name + "-go").c_str());
    s.session->copyProgram = programFolder() + "KVOPAUSE.EXE";
  }
  HeldCopy(const HeldCopy&) = delete;
  HeldCopy& operator=(const HeldCopy&) = delete;
  ~HeldCopy() {
    letGo();
    SetEnvironmentVariableA("KVO_COPY_PAUSE", nullptr);
    CloseHandle(reached);
    CloseHandle(go);
  }
  // The utility has come to the point (a generous limit for a loaded machine).
  bool isReached() const { return WaitForSingleObject(reached, 60000) == WAIT_OBJECT_0; }
  void letGo() { SetEvent(go); }

 private:
  HANDLE reached = nullptr;
  HANDLE go = nullptr;
};

// The utility's process has ended (a generous limit for a loaded machine).
bool waitForCopyEnd(Station& s) {
  unsigned long code = 0;
  for (int i = 0; i < 6000 && !s.session->copy.hasEnded(code); ++i) Sleep(10);
  return s.session->copy.hasEnded(code);
}

// The dial-up object reports that the line was closed.
void dropLine() {
  ScriptedRemoteAccess::script().errorTexts[628] = "The connection was closed.";
  Event e(RemoteAccess::dialEventMessage(), 0, 628);
  QelRas::eventWndProc(e);
}

// One log row as the test reads it: description, file, size, status and
// whether the seconds were filled in.
struct Row {
  std::string descr;
  std::string file;
  std::string size;
  std::string status;
  bool timed;
  bool operator==(const Row& other) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{" << r.descr << ", " << r.file << ", " << r.size << ", " << r.status << ", " << r.timed << "}";
}

bool shown(Station& s, const std::string& line) {
  const std::vector<std::string>& lines = s.progress->lines;
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<Row> rowsOf(std::vector<Record> rows) {
  namespace rc = col::raslog;
  std::vector<Row> out;
  for (Record& r : rows) {
    out.push_back({DocumentHarness::str(r, rc::kDescr), DocumentHarness::str(r, rc::kFile),
                   DocumentHarness::str(r, rc::kSize), DocumentHarness::str(r, rc::kStatus),
                   !DocumentHarness::str(r, rc::kSeconds).empty()});
  }
  return out;
}

}  // namespace

// A code cycle against the server folder: what waits on the server comes
// in, the outboxes go out, a file still on the server is replaced by its
// local namesake, each with its attributes; every copy and the session are
// logged and the sent claim file's MONEY row is stamped.
TEST(RasSession, AScriptedCycleReceivesSendsAndUpdatesFiles) {
  Station s;
  makeFolders(s.d.dataDirectory(), {"RAS\\DRS\\1234\\OUT\\MOH", "RAS\\DRS\\1234\\OUT\\MSG", "RAS\\OUT\\OBEC"});
  writeFile(s.remote("DRS\\1234\\OUT\\MOH\\E1234567.001"), "error report");
  writeFile(s.remote("OUT\\MSG\\M0000001.001"), "mail for everyone");
  writeFile(s.remote("OUT\\MSG\\OLD.MSG"), "taken before");
  SetFileAttributesA(s.remote("OUT\\MSG\\OLD.MSG").c_str(), FILE_ATTRIBUTE_READONLY);
  writeFile(s.remote("OUT\\MSG\\A&B.MSG"), "a name a shell reads");
  writeFile(s.local("RAS\\DRS\\1234\\OUT\\MOH\\h1234567.001"), "claims of the batch");
  writeFile(s.local("RAS\\DRS\\1234\\OUT\\MSG\\DRAFT.MSG"), "still being written");
  SetFileAttributesA(s.local("RAS\\DRS\\1234\\OUT\\MSG\\DRAFT.MSG").c_str(), FILE_ATTRIBUTE_READONLY);
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000001.001"), "eligibility requests");
  writeFile(s.local("RAS\\OUT\\OBEC\\U0000001.001"), "the longer, newer local copy");
  SetFileAttributesA(s.local("RAS\\OUT\\OBEC\\U0000001.001").c_str(), FILE_ATTRIBUTE_READONLY);
  writeFile(s.remote("IN\\OBEC\\U0000001.001"), "old");
  const std::string claim = s.d.addRow(tbl::kMoney, {{col::money::kFilename, "H1234567.001"}});
  s.d.addRow(tbl::kMoney, {{col::money::kFilename, "H7654321.001"}});

  s.lists(1);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runCycle());
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDone});

  // Received: the account's error report leaves the server read-only; the
  // practice's mail (an entry that keeps the source) stays as it was.
  EXPECT_EQ(readFile(s.local("RAS\\DRS\\1234\\IN\\MOH\\E1234567.001")), "error report");
  EXPECT_EQ(dosAttributes(s.local("RAS\\DRS\\1234\\IN\\MOH\\E1234567.001")), DWORD(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(dosAttributes(s.remote("DRS\\1234\\OUT\\MOH\\E1234567.001")), DWORD(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(readFile(s.local("RAS\\IN\\MSG\\M0000001.001")), "mail for everyone");
  EXPECT_EQ(dosAttributes(s.remote("OUT\\MSG\\M0000001.001")), 0u);
  EXPECT_FALSE(exists(s.local("RAS\\IN\\MSG\\OLD.MSG"))) << "read-only on the server: taken before";
  EXPECT_FALSE(exists(s.local("RAS\\IN\\MSG\\A&B.MSG")));
  EXPECT_NE(s.logText().find("A&B.MSG passed over"), std::string::npos);

  // Sent: both ends read-only; a read-only outbox file stays behind.
  EXPECT_EQ(readFile(s.remote("IN\\MOH\\h1234567.001")), "claims of the batch");
  EXPECT_EQ(dosAttributes(s.remote("IN\\MOH\\h1234567.001")), DWORD(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(dosAttributes(s.local("RAS\\DRS\\1234\\OUT\\MOH\\h1234567.001")), DWORD(FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(exists(s.remote("IN\\MSG\\DRAFT.MSG")));
  EXPECT_EQ(readFile(s.remote("IN\\OBEC\\A0000001.001")), "eligibility requests");
  // Updated: the server's waiting copy replaced by the local one.
  EXPECT_EQ(readFile(s.remote("IN\\OBEC\\U0000001.001")), "the longer, newer local copy");

  EXPECT_EQ(rowsOf(s.logRows()),
            (std::vector<Row>{{"Session", "", "", "Completed", true},
                              {"Rec: MOH", "E1234567.001", "12", "Completed", true},
                              {"Rec: MSG", "M0000001.001", "17", "Completed", true},
                              {"Snd: MOH", "h1234567.001", "19", "Completed", true},
                              {"Snd: OBEC", "A0000001.001", "20", "Completed", true},
                              {"Snd: OBEC", "U0000001.001", "28", "Completed", true}}));

  std::vector<Record> money = s.d.rows(tbl::kMoney);
  ASSERT_EQ(money.size(), 2u);
  for (Record& row : money) {
    const bool sent = DocumentHarness::str(row, col::money::kKey) == claim;
    EXPECT_EQ(DocumentHarness::str(row, col::money::kEdtstatus), sent ? "Transmitted" : "");
    EXPECT_EQ(DocumentHarness::str(row, col::money::kEdtdetail).find(" @ ") != std::string::npos, sent);
  }

  // The share is reached through in-process commands that show no password.
  const std::string drive = s.share;
  EXPECT_EQ(s.commands, (std::vector<std::string>{
                            "NET USE " + drive + " /DELETE",
                            "NET USE " + drive + " " + s.server.path() + "\\KVODR00$ ******** /USER:KVO\\1234 /PERSISTENT:NO",
                            "NET USE " + drive + " /DELETE",
                        }));
  EXPECT_EQ(s.logText().find(kPassword), std::string::npos);
  EXPECT_NE(s.logText().find("RAS command: NET USE"), std::string::npos);
  EXPECT_TRUE(shown(s, "N.B. Processing for Doctor successfully completed"));
  EXPECT_TRUE(shown(s, "Snd: OBEC A0000001.001               "));
  EXPECT_TRUE(shown(s, "Rec: MOH E1234567.001"));
  EXPECT_EQ(ScriptedRemoteAccess::script().entries, std::vector<std::string>{"KVOASYNC"});
}

// The line drops once the transfers have begun, before their first copy:
// the session redials, the new session finishes the work, and only the last
// session row is completed.
TEST(RasSession, ADroppedLineIsRedialledAndTheWorkFinished) {
  Station s;
  makeFolders(s.d.dataDirectory(), {"RAS\\OUT\\OBEC"});
  for (const char* name : {"A0000001.001", "A0000002.001", "A0000003.001"}) {
    writeFile(s.local(std::string("RAS\\OUT\\OBEC\\") + name), std::string(5000, 'x'));
  }
  ScriptedRemoteAccess::script().progress = {{100, 0, 0}, {100, RemoteAccess::kConnected, 0}, {12500, 0, 628}};
  ScriptedRemoteAccess::script().errorTexts[628] = "The connection was closed.";
  s.lists(0);
  s.session->start(1, 1);
  ASSERT_TRUE(s.runUntil([&] { return s.session->redialPending == 1; }));
  EXPECT_EQ(s.session->connected, 0);
  Station::connectAfterDial();
  ASSERT_TRUE(s.runUntil([&] { return !s.owner.events.empty(); }));
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDone});
  EXPECT_EQ(s.session->lineKept, 1) << "the line is kept for the next account";
  s.session->stop();
  for (const char* name : {"A0000001.001", "A0000002.001", "A0000003.001"}) {
    EXPECT_EQ(readFile(s.remote(std::string("IN\\OBEC\\") + name)), std::string(5000, 'x')) << name;
    EXPECT_EQ(dosAttributes(s.local(std::string("RAS\\OUT\\OBEC\\") + name)), DWORD(FILE_ATTRIBUTE_READONLY));
  }
  std::vector<Row> rows = rowsOf(s.logRows());
  std::vector<Row> sessions;
  for (const Row& r : rows) {
    if (r.descr == "Session") sessions.push_back(r);
  }
  EXPECT_EQ(sessions, (std::vector<Row>{{"Session", "", "", "Failed", false}, {"Session", "", "", "Completed", true}}));
  EXPECT_EQ(ScriptedRemoteAccess::script().entries.size(), 2u);
}

// A copy has ended only when the utility has: a file whose mark the utility
// has taken but which it has not opened yet looks finished, and is waited
// for all the same instead of being logged as failed and passed by.
TEST(RasSession, ACopyIsWaitedForUntilTheUtilityEnds) {
  Station s;
  makeFolders(s.d.dataDirectory(), {"RAS\\OUT\\OBEC"});
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000001.001"), "first");
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000002.001"), "second");
  HeldCopy held(s, "open", "A0000001.001");
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runUntil([&] { return s.session->copy.isStarted(); }));
  ASSERT_TRUE(held.isReached());
  ASSERT_EQ(dosAttributes(s.local("RAS\\OUT\\OBEC\\A0000001.001")), 0u) << "the mark is taken";
  s.runUntil([] { return false; }, 5);
  EXPECT_EQ(s.session->sendPass.file, "A0000001.001");
  EXPECT_TRUE(s.session->copy.isStarted());
  held.letGo();
  ASSERT_TRUE(s.runCycle());
  for (const char* name : {"A0000001.001", "A0000002.001"}) {
    EXPECT_EQ(dosAttributes(s.local(std::string("RAS\\OUT\\OBEC\\") + name)), DWORD(FILE_ATTRIBUTE_READONLY)) << name;
  }
  EXPECT_EQ(readFile(s.remote("IN\\OBEC\\A0000001.001")), "first");
  EXPECT_EQ(rowsOf(s.logRows()), (std::vector<Row>{{"Session", "", "", "Completed", true},
                                                   {"Snd: OBEC", "A0000001.001", "5", "Completed", true},
                                                   {"Snd: OBEC", "A0000002.001", "6", "Completed", true}}));
}

// The line drops at a chosen point of a copy, sent or received: before the
// utility has opened a file, with the copy half written, or after the
// utility has ended but before the session looked. A copy cut off is
// undone and made whole by the new session; one that had ended keeps its
// result, its row completed, and is not copied again. Either way the file
// ends whole on the far side, both ends marked, and nothing is lost.
TEST(RasSession, ALineDroppedDuringACopyLeavesTheFileWholeOnTheFarSide) {
  const std::string data(20000, 'd');
  struct Case {
    const char* point;
    bool sending;
  };
  const Case cases[] = {{"open", true}, {"write", true}, {"ended", true},
                        {"open", false}, {"write", false}, {"ended", false}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.sending ? "sent, " : "received, ") + c.point;
    Station s;
    const std::string name = c.sending ? "A0000001.001" : "E1234567.001";
    const std::string local = c.sending ? s.local("RAS\\OUT\\OBEC\\" + name) : s.local("RAS\\DRS\\1234\\IN\\MOH\\" + name);
    const std::string remote = c.sending ? s.remote("IN\\OBEC\\" + name) : s.remote("DRS\\1234\\OUT\\MOH\\" + name);
    makeFolders(s.d.dataDirectory(), {"RAS\\OUT\\OBEC"});
    writeFile(c.sending ? local : remote, data);
    const bool cutOff = std::string(c.point) != "ended";
    std::optional<HeldCopy> held;
    if (cutOff) held.emplace(s, c.point, name);
    s.lists(0);
    s.session->start(1, 0);
    ASSERT_TRUE(s.runUntil([&] { return s.session->copy.isStarted(); })) << what;
    ASSERT_TRUE(held ? held->isReached() : waitForCopyEnd(s)) << what;
    dropLine();
    if (held) held->letGo();
    EXPECT_EQ(s.session->redialPending, 1) << what;
    ASSERT_TRUE(s.runCycle()) << what;
    EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDone}) << what;
    const std::string copied = readFile(c.sending ? remote : local);
    EXPECT_TRUE(copied == data) << what << ": " << copied.size() << " bytes";
    EXPECT_EQ(dosAttributes(local), DWORD(FILE_ATTRIBUTE_READONLY)) << what;
    EXPECT_EQ(dosAttributes(remote), DWORD(FILE_ATTRIBUTE_READONLY)) << what;
    const Row logged{c.sending ? "Snd: OBEC" : "Rec: MOH", name, "20000", "Completed", true};
    Row cut = logged;
    cut.status = "Failed";
    cut.timed = false;
    const Row dropped{"Session", "", "", "Failed", false};
    const Row completed{"Session", "", "", "Completed", true};
    EXPECT_EQ(rowsOf(s.logRows()), cutOff ? (std::vector<Row>{dropped, cut, completed, logged})
                                          : (std::vector<Row>{dropped, logged, completed}))
        << what;
  }
}

// A local file another program holds is passed over and taken in a further
// round once it is free; the round is a new connection test.
TEST(RasSession, ALockedFileIsSentInALaterRound) {
  Station s;
  makeFolders(s.d.dataDirectory(), {"RAS\\OUT\\OBEC"});
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000001.001"), "free");
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000002.001"), "held by another program");
  HANDLE held = CreateFileA(s.local("RAS\\OUT\\OBEC\\A0000002.001").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runUntil([&] { return s.session->lockRoundsLeft == RasSession::kLockRounds - 1; }));
  EXPECT_TRUE(exists(s.remote("IN\\OBEC\\A0000001.001")));
  EXPECT_FALSE(exists(s.remote("IN\\OBEC\\A0000002.001")));
  CloseHandle(held);
  ASSERT_TRUE(s.runCycle());
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDone});
  EXPECT_EQ(readFile(s.remote("IN\\OBEC\\A0000002.001")), "held by another program");
  EXPECT_EQ(rowsOf(s.logRows()), (std::vector<Row>{{"Session", "", "", "Completed", true},
                                                   {"Snd: OBEC", "A0000001.001", "4", "Completed", true},
                                                   {"Snd: OBEC", "A0000002.001", "23", "Completed", true}}));
}

// A file held for every round stays behind; the account still ends.
TEST(RasSession, AFileHeldForEveryRoundStaysBehind) {
  Station s;
  makeFolders(s.d.dataDirectory(), {"RAS\\OUT\\OBEC"});
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000002.001"), "held");
  HANDLE held = CreateFileA(s.local("RAS\\OUT\\OBEC\\A0000002.001").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runCycle());
  CloseHandle(held);
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDone});
  EXPECT_EQ(s.session->lockRoundsLeft, 0);
  EXPECT_FALSE(exists(s.remote("IN\\OBEC\\A0000002.001")));
  EXPECT_EQ(rowsOf(s.logRows()).size(), 1u) << "only the session";
}

// On Windows 3.x the share is used by its UNC path after a domain log-on;
// the second failure in a row switches the redials to the X.25 entry, and
// the clock is set from the server once the connection test passed.
TEST(RasSession, OnWindows3TheSecondFailureRedialsTheX25Entry) {
  Station s("3x");
  makeFolders(s.d.dataDirectory(), {"RAS\\OUT\\OBEC"});
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000001.001"), "requests");
  ScriptedRemoteAccess::script().progress = {{100, 0, 678}};
  ScriptedRemoteAccess::script().errorTexts[678] = "There was no answer.";
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runUntil([&] { return ScriptedRemoteAccess::script().entries.size() == 2; }));
  Station::connectAfterDial();
  ASSERT_TRUE(s.runCycle());
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDone});
  EXPECT_EQ(ScriptedRemoteAccess::script().entries, (std::vector<std::string>{"KVOASYNC", "KVOASYNC", "KVOX25"}));
  EXPECT_EQ(readFile(s.share + "\\IN\\OBEC\\A0000001.001"), "requests");
  const std::string server = s.server.path();
  EXPECT_EQ(s.commands, (std::vector<std::string>{"KVORAS00.PIF /C NET LOGON 1234 ******** /DOMAIN:KVO /YES",
                                                  "KVORAS00.PIF /C NET TIME " + server + " /SET /YES"}));
  std::vector<Row> rows = rowsOf(s.logRows());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].status, "Failed");
  EXPECT_EQ(rows[1].status, "Failed");
  EXPECT_EQ(rows[2].status, "Completed");
  EXPECT_EQ(rows[3].file, "A0000001.001");
}

// A modem entry the service refuses is dialled again as the X.25 entry at
// once, without a redial.
TEST(RasSession, ARefusedModemEntryFallsBackToTheX25Entry) {
  Station s;
  ScriptedRemoteAccess::script().dialAnswers = {633};
  ScriptedRemoteAccess::script().errorTexts[633] = "The port is already in use.";
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runCycle());
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDone});
  EXPECT_EQ(ScriptedRemoteAccess::script().entries, (std::vector<std::string>{"KVOASYNC", "KVOX25"}));
  EXPECT_EQ(rowsOf(s.logRows()), (std::vector<Row>{{"Session", "", "", "Completed", true}}));
}

// Dialling that cannot begin ends the cycle with its event and leaves the
// session free, so the station transmits again at the next start.
TEST(RasSession, AFailedDialLeavesTheSessionFreeForTheNextStart) {
  Station s;
  ScriptedRemoteAccess::script().loads = 0;
  s.lists(0);
  s.session->start(1, 1);
  ASSERT_TRUE(s.runUntil([&] { return !s.owner.events.empty(); }, 20));
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDialFailed});
  EXPECT_EQ(s.session->isBusy(), 0);
  EXPECT_EQ(s.session->redialPending, 0);
  EXPECT_EQ(s.session->timer.active, 0u);
  EXPECT_TRUE(shown(s, "ERROR: RAS failed to dial"));
  s.owner.events.clear();
  ScriptedRemoteAccess::script().loads = 1;
  s.session->start(1, 0);
  ASSERT_TRUE(s.runCycle());
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDone});
  EXPECT_EQ(rowsOf(s.logRows()), (std::vector<Row>{{"Session", "", "", "Failed", false},
                                                   {"Session", "", "", "Completed", true}}));
}

// A copy utility that cannot be started fails the file's row, gives the
// file back its attributes and lets the pass go on.
TEST(RasSession, ACopyThatNeverStartsFailsItsRowAndTheWorkGoesOn) {
  Station s;
  makeFolders(s.d.dataDirectory(), {"RAS\\OUT\\OBEC"});
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000001.001"), "one");
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000002.001"), "two");
  writeFile(s.remote("OUT\\MSG\\M0000001.001"), "mail");
  s.session->copyProgram = s.server.path() + "\\MISSING\\KVOCPY00.EXE";
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runCycle());
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDone});
  for (const char* name : {"A0000001.001", "A0000002.001"}) {
    EXPECT_EQ(dosAttributes(s.local(std::string("RAS\\OUT\\OBEC\\") + name)), 0u) << name;
  }
  EXPECT_FALSE(exists(s.local("RAS\\IN\\MSG\\M0000001.001"))) << "no empty file left behind";
  EXPECT_EQ(rowsOf(s.logRows()), (std::vector<Row>{{"Session", "", "", "Completed", true},
                                                   {"Rec: MSG", "M0000001.001", "4", "Failed", false},
                                                   {"Snd: OBEC", "A0000001.001", "3", "Failed", false},
                                                   {"Snd: OBEC", "A0000002.001", "3", "Failed", false}}));
  EXPECT_NE(s.logText().find("RAS copy of A0000001.001 not started"), std::string::npos);
}

// A copy that does not end within its time is ended; the file keeps what
// the next session needs to send it again.
TEST(RasSession, ACopyThatHangsIsEndedAfterItsTime) {
  Station s;
  WritePrivateProfileStringA("RAS", "CopyTimeout", "5", (s.d.dataDirectory() + "KVO.INI").c_str());
  makeFolders(s.d.dataDirectory(), {"RAS\\OUT\\OBEC"});
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000001.001"), "one");
  s.session->copyProgram = programFolder() + "KVOSTUCK.EXE";
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runUntil([&] { return s.session->copy.isStarted(); }));
  ASSERT_TRUE(s.runCycle(30));
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDone});
  EXPECT_EQ(dosAttributes(s.local("RAS\\OUT\\OBEC\\A0000001.001")), 0u);
  EXPECT_EQ(rowsOf(s.logRows()), (std::vector<Row>{{"Session", "", "", "Completed", true},
                                                   {"Snd: OBEC", "A0000001.001", "3", "Failed", false}}));
  EXPECT_NE(s.logText().find("without finishing"), std::string::npos);
}

// A workstation that is not the station neither dials nor logs.
TEST(RasSession, OnlyTheStationDials) {
  Station s;
  WritePrivateProfileStringA("RAS", "EnableServer", "0", (s.d.dataDirectory() + "KVO.INI").c_str());
  s.lists(0);
  s.session->start(1, 1);
  s.runUntil([] { return false; }, 20);
  EXPECT_EQ(s.session->isBusy(), 0);
  EXPECT_TRUE(ScriptedRemoteAccess::script().entries.empty());
  EXPECT_TRUE(s.logRows().empty());
  EXPECT_TRUE(s.commands.empty());
}

// With the line kept, the next account logs on over it at once: no new
// dial and no new session row; the one row is completed by the final stop.
TEST(RasSession, TheNextAccountUsesTheKeptLine) {
  Station s;
  makeFolders(s.d.dataDirectory(), {"RAS\\DRS\\1234\\OUT\\MOH", "RAS\\DRS\\5678\\OUT\\MOH"});
  writeFile(s.local("RAS\\DRS\\1234\\OUT\\MOH\\H1111111.001"), "first account");
  writeFile(s.local("RAS\\DRS\\5678\\OUT\\MOH\\H2222222.001"), "second account");
  s.lists(0);
  s.session->start(1, 1);
  ASSERT_TRUE(s.runUntil([&] { return s.owner.events.size() == 1; }));
  EXPECT_EQ(s.session->lineKept, 1);
  EXPECT_EQ(s.session->isBusy(), 0);
  s.session->redialsLeft = 1;
  s.session->setUser(String("5678"));
  s.lists(0);
  s.session->start(1, 1);
  EXPECT_EQ(s.session->state, RasSession::kLogOn);
  EXPECT_EQ(s.session->timer.period, 2000u);
  ASSERT_TRUE(s.runUntil([&] { return s.owner.events.size() == 2; }));
  EXPECT_EQ(s.session->redialsLeft, 1) << "not reset for a kept line";
  s.session->stop();
  EXPECT_EQ(readFile(s.remote("IN\\MOH\\H2222222.001")), "second account");
  EXPECT_EQ(ScriptedRemoteAccess::script().entries.size(), 1u);
  std::vector<Row> rows = rowsOf(s.logRows());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (Row{"Session", "", "", "Completed", true}));
}

// Transmit > Stop ends the session at the next transfer tick; the running
// copy is not waited for.
TEST(RasSession, AStopRequestEndsTheSessionAtTheNextTick) {
  Station s;
  makeFolders(s.d.dataDirectory(), {"RAS\\OUT\\OBEC"});
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000001.001"), "requests");
  s.lists(0);
  s.session->start(1, 1);
  ASSERT_TRUE(s.runUntil([&] { return s.session->state == RasSession::kTransfer; }));
  s.session->stopRequested = 1;
  ASSERT_TRUE(s.runUntil([&] { return !s.session->isBusy(); }, 3));
  EXPECT_TRUE(s.owner.events.empty());
  EXPECT_EQ(s.session->timer.active, 0u);
  std::vector<Row> rows = rowsOf(s.logRows());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (Row{"Session", "", "", "Completed", true}));
}

// The speed switch stretches the scaled delays only: the transfer tick and
// the test repeat, not the dial watchdog.
TEST(RasSession, TheSpeedSwitchStretchesTheScaledDelays) {
  Station s;
  WritePrivateProfileStringA("RAS", "ShareDrive", (s.share + "\\OFFLINE").c_str(),
                             (s.d.dataDirectory() + "KVO.INI").c_str());
  Qel::rasSpeed = 200;
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runUntil([&] { return s.session->state == RasSession::kWatchDial; }));
  EXPECT_EQ(s.session->timer.period, 30000u);
  ASSERT_TRUE(s.runUntil([&] { return s.session->testTriesLeft == RasSession::kTestTries - 1; }, 60));
  EXPECT_EQ(s.session->timer.period, 18000u);
  EXPECT_TRUE(shown(s, "WAIT: Continuing testing of connection"));
  Qel::rasSpeed = 100;
}

// A receive entry that skips files already held passes over a server file
// whose namesake lies in the local archive with the same size, and copies
// one whose size differs.
TEST(RasSession, AFileAlreadyHeldIsNotReceivedAgain) {
  Station s;
  makeFolders(s.d.dataDirectory(), {"RAS\\IN\\MSG\\ARC"});
  writeFile(s.remote("OUT\\MSG\\M0000001.001"), "same");
  writeFile(s.local("RAS\\IN\\MSG\\ARC\\M0000001.001"), "same");
  writeFile(s.remote("OUT\\MSG\\M0000002.001"), "changed");
  writeFile(s.local("RAS\\IN\\MSG\\ARC\\M0000002.001"), "old");
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runCycle());
  EXPECT_FALSE(exists(s.local("RAS\\IN\\MSG\\M0000001.001")));
  EXPECT_EQ(readFile(s.local("RAS\\IN\\MSG\\M0000002.001")), "changed");
  EXPECT_EQ(rowsOf(s.logRows()), (std::vector<Row>{{"Session", "", "", "Completed", true},
                                                   {"Rec: MSG", "M0000002.001", "7", "Completed", true}}));
}

// A received file that its incoming-file processor archived before the
// session looked is verified in the archive.
TEST(RasSession, AFileArchivedBeforeTheCheckIsVerifiedInTheArchive) {
  Station s;
  writeFile(s.remote("OUT\\MSG\\M0000001.001"), "mail");
  const std::string inbox = s.local("RAS\\IN\\MSG");
  s.lists(0);
  s.session->start(1, 0);
  // The processor takes the file as soon as the copy has marked it done,
  // before the session's next tick looks: the copy runs on its own, so the
  // test waits for it instead of hoping to come between.
  ASSERT_TRUE(s.runUntil([&] { return !s.owner.events.empty() && !s.session->isBusy(); }, 600, [&] {
    const std::string received = inbox + "\\M0000001.001";
    for (int wait = 0; s.session->copy.isStarted() && wait < 6000; ++wait) {
      if (dosAttributes(received) == FILE_ATTRIBUTE_READONLY) break;
      Sleep(10);
    }
    if (dosAttributes(received) == FILE_ATTRIBUTE_READONLY) {
      Qel::rasArchive(String(inbox.c_str()), String("M0000001.001"), 0);
    }
  }));
  EXPECT_EQ(readFile(inbox + "\\ARC\\M0000001.001"), "mail");
  EXPECT_EQ(rowsOf(s.logRows()), (std::vector<Row>{{"Session", "", "", "Completed", true},
                                                   {"Rec: MSG", "M0000001.001", "4", "Completed", true}}));
}

// A processor may take a received file away altogether before the
// session's next tick: an eligibility answer is read and deleted, a refused
// code upgrade set aside. The copy's own end decides the row.
TEST(RasSession, AFileTakenAwayBeforeTheCheckIsLoggedFromItsCopy) {
  const struct {
    const char* taken;
    std::function<void(const std::string& inbox, const std::string& name)> take;
  } cases[] = {
      {"deleted", [](const std::string& inbox, const std::string& name) {
         SetFileAttributesA((inbox + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
         DeleteFileA((inbox + "\\" + name).c_str());
       }},
      {"set aside", [](const std::string& inbox, const std::string& name) {
         CreateDirectoryA((inbox + "\\ARC").c_str(), nullptr);
         CreateDirectoryA((inbox + "\\ARC\\REJECTED").c_str(), nullptr);
         MoveFileA((inbox + "\\" + name).c_str(), (inbox + "\\ARC\\REJECTED\\" + name).c_str());
       }},
  };
  for (const auto& c : cases) {
    Station s;
    writeFile(s.remote("OUT\\MSG\\M0000001.001"), "mail");
    const std::string inbox = s.local("RAS\\IN\\MSG");
    const std::string received = inbox + "\\M0000001.001";
    s.lists(0);
    s.session->start(1, 0);
    bool isTaken = false;
    ASSERT_TRUE(s.runUntil([&] { return !s.owner.events.empty() && !s.session->isBusy(); }, 600, [&] {
      for (int wait = 0; !isTaken && s.session->copy.isStarted() && wait < 500; ++wait) {
        if (dosAttributes(received) == FILE_ATTRIBUTE_READONLY) break;
        Sleep(10);
      }
      if (!isTaken && dosAttributes(received) == FILE_ATTRIBUTE_READONLY) {
        c.take(inbox, "M0000001.001");
        isTaken = true;
      }
    })) << c.taken;
    EXPECT_TRUE(isTaken) << c.taken;
    EXPECT_FALSE(exists(received)) << c.taken;
    EXPECT_EQ(rowsOf(s.logRows()), (std::vector<Row>{{"Session", "", "", "Completed", true},
                                                     {"Rec: MSG", "M0000001.001", "4", "Completed", true}}))
        << c.taken;
  }
}

// Windows 95 maps the share through the network-drive utility's form when
// the INI file holds both credentials and dials with them; with a blank
// password it maps through the DOS prompt and dials as the account.
TEST(RasSession, OnWindows95TheIniCredentialsChooseTheMapping) {
  struct Case {
    const char* password95;
    const char* logOn;
    const char* dialUser;
  };
  String scrambled("share-pw");
  scrambled.crypt(1);
  const Case cases[] = {
      {scrambled.pText(), "KVOLOG01.EXE %D %S station ********", "station"},
      {"", "KVORAS00.PIF /C NET USE %D %S /YES", "1234"},
  };
  for (const Case& c : cases) {
    Station s("95");
    const std::string ini = s.d.dataDirectory() + "KVO.INI";
    WritePrivateProfileStringA("RAS", "UserName95", "station", ini.c_str());
    WritePrivateProfileStringA("RAS", "PassWord95", c.password95, ini.c_str());
    s.lists(0);
    s.session->start(1, 0);
    ASSERT_TRUE(s.runCycle());
    std::string logOn = c.logOn;
    logOn.replace(logOn.find("%D"), 2, s.share);
    logOn.replace(logOn.find("%S"), 2, s.share);
    EXPECT_EQ(s.commands, (std::vector<std::string>{"KVOLOG01.EXE " + s.share, logOn, "KVOLOG01.EXE " + s.share}));
    EXPECT_EQ(ScriptedRemoteAccess::script().users, std::vector<std::string>{c.dialUser});
    EXPECT_EQ(s.logText().find("share-pw"), std::string::npos);
  }
}

// A session begun just before midnight and stopped after it logs the
// seconds it took, on the day it began.
TEST(RasSession, ASessionAcrossMidnightLogsItsSeconds) {
  Station s;
  Clock::set(2024, 3, 15, 23, 59, 50);
  const DWORD begun = Clock::tickCount();
  s.session->start(1, 1);
  ASSERT_TRUE(s.runUntil([&] { return !s.owner.events.empty(); }, 25));
  s.d.gui().advanceClock(static_cast<long>(30000 - (Clock::tickCount() - begun)));
  s.session->stop();
  std::vector<Record> rows = s.logRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(rows[0], col::raslog::kSeconds), "30");
  EXPECT_EQ(DocumentHarness::str(rows[0], col::raslog::kStart), "1086390");
  EXPECT_EQ(rows[0].getLong(col::raslog::kDate), DocumentHarness::day(2024, 3, 15));
}

// The copy utility is started without a shell: names with blanks and signs
// a shell would read reach it as they are.
TEST(CopyProcess, StartsTheUtilityWithItsArgumentsQuoted) {
  DocumentHarness d;
  kvo::test::TempFolder folder{"kvo copy & co-"};
  const std::string source = folder.path() + "\\a b&c^d.txt";
  const std::string destination = folder.path() + "\\e f.txt";
  writeFile(source, "copied as it is");
  RasSession session;
  CopyProcess copy;
  ASSERT_EQ(copy.start(session.copyProgram, {source, destination, "8192", "/C", "/S", ""}), 0u);
  unsigned long code = 99;
  for (int i = 0; i < 2400 && !copy.hasEnded(code); ++i) Sleep(25);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(readFile(destination), "copied as it is");
  EXPECT_EQ(dosAttributes(destination), DWORD(FILE_ATTRIBUTE_READONLY));
  SetFileAttributesA(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_NORMAL);
  CopyProcess missing;
  EXPECT_NE(missing.start(folder.path() + "\\NONE.EXE", {source}), 0u);
  EXPECT_FALSE(missing.isStarted());
}

// A file an interrupted send left with the session's mark is sent again;
// a read-only outbox file is not.
TEST(RasSession, AFileLeftMarkedByAnInterruptedSendIsSentAgain) {
  Station s;
  makeFolders(s.d.dataDirectory(), {"RAS\\OUT\\OBEC"});
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000001.001"), "interrupted");
  SetFileAttributesA(s.local("RAS\\OUT\\OBEC\\A0000001.001").c_str(), FILE_ATTRIBUTE_SYSTEM);
  writeFile(s.local("RAS\\OUT\\OBEC\\A0000002.001"), "sent before");
  SetFileAttributesA(s.local("RAS\\OUT\\OBEC\\A0000002.001").c_str(), FILE_ATTRIBUTE_READONLY);
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runCycle());
  EXPECT_EQ(readFile(s.remote("IN\\OBEC\\A0000001.001")), "interrupted");
  EXPECT_EQ(dosAttributes(s.local("RAS\\OUT\\OBEC\\A0000001.001")), DWORD(FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(exists(s.remote("IN\\OBEC\\A0000002.001")));
}

// A call that never connects is given up after three minutes and dialled
// again, five times in all; then the owner hears that the line failed, and
// every session row stays "Failed" even when the owner stops the session.
TEST(RasSession, ACallThatNeverConnectsIsRedialledFourTimes) {
  Station s;
  ScriptedRemoteAccess::script().progress = {{100, 0, 0}};
  s.lists(0);
  s.session->start(1, 1);
  ASSERT_TRUE(s.runUntil([&] { return !s.owner.events.empty(); }, 1500));
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferFailed});
  EXPECT_EQ(ScriptedRemoteAccess::script().entries.size(), 5u);
  EXPECT_EQ(s.session->isBusy(), 0);
  s.session->stop();
  const std::vector<Row> rows = rowsOf(s.logRows());
  EXPECT_EQ(rows, std::vector<Row>(5, Row{"Session", "", "", "Failed", false}));
}

// A share that never answers the connection test is tested nine times,
// mapped again after each miss, and then given up as a failed line.
TEST(RasSession, AConnectionTestThatNeverPassesFailsTheLine) {
  Station s;
  DeleteFileA(s.remote("OUT\\NT\\ONLINE.TXT").c_str());
  s.lists(0);
  s.session->start(1, 1);
  ASSERT_TRUE(s.runUntil([&] { return s.session->redialPending == 1; }, 200));
  EXPECT_TRUE(shown(s, "ERROR: RAS failed connection test"));
  const std::string mapping =
      "NET USE " + s.share + " " + s.share + " ******** /USER:KVO\\1234 /PERSISTENT:NO";
  EXPECT_EQ(std::count(s.commands.begin(), s.commands.end(), mapping), 10) << "the log-on and nine tests";
  EXPECT_EQ(s.commands.back(), "NET USE " + s.share + " /DELETE");
  writeFile(s.remote("OUT\\NT\\ONLINE.TXT"), "up again");
  ASSERT_TRUE(s.runUntil([&] { return !s.owner.events.empty(); }));
  EXPECT_EQ(s.owner.events, std::vector<int>{evTransferDone});
}

// An eligibility request goes to the central server with one cycle; the
// server's answer to it comes back with the next and marks the patient.
TEST(RasSession, AnEligibilityRequestAndItsAnswerMakeTheRoundTrip) {
  namespace pc = col::patient;
  namespace ph = patientheader;
  Station s;
  s.d.addRow(tbl::kDoctor, {{col::doctor::kProvider, "123456"},
                            {col::doctor::kGroupno, kAccount},
                            {col::doctor::kRaspasswd, "SECRET"}});
  const std::string key = s.d.addRow(tbl::kPatient, {{pc::kSurname, "ROUND"},
                                                     {pc::kHealthno, "9876543217"},
                                                     {pc::kHcprov, "ON"},
                                                     {pc::kVersion, "AA"}});
  ObecRequests obec;
  obec.dataDirectory = [&] { return s.d.dataDirectory(); };
  obec.isObecOn = [] { return 1; };
  obec.nextNumber = [&](int counter, int useDataSource, int startIfBlank) {
    return s.d.frame().nextNumber(counter, useDataSource, startIfBlank);
  };
  Record patient;
  patient.setString(String(key.c_str()), 0);
  patient.setString(String("9876543217"), ph::kHealthNumber);
  patient.setString(String("ON"), ph::kCardProvince);
  patient.setString(String("BB"), ph::kVersion);
  patient = obec.writeObecRequest(0, patient, 0, 0);
  ASSERT_EQ(DocumentHarness::str(patient, ph::kStatus), "O");
  // The patient as the document then writes it.
  s.d.deleteRow(tbl::kPatient, key);
  s.d.addRow(tbl::kPatient, {{pc::kPatkey, key},
                             {pc::kSurname, "ROUND"},
                             {pc::kHealthno, "9876543217"},
                             {pc::kHcprov, "ON"},
                             {pc::kVersion, "BB"},
                             {pc::kStatus, "O"}});

  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runCycle());
  const std::string request = readFile(s.remote("IN\\OBEC\\123400.001"));
  ASSERT_EQ(request, "OBEC019876543217BB\r\n");

  // The server answers each line: valid, the card good until the end of 2027.
  std::string answer = request.substr(6, 10) + request.substr(16, 2) + "52" + std::string(13, '0') + "20271231";
  answer.resize(kvo::comms::kObecResponseLength, ' ');
  writeFile(s.remote("DRS\\1234\\OUT\\OBEC\\R0000001.001"), answer);
  s.owner.events.clear();
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runCycle());
  ASSERT_TRUE(exists(s.local("RAS\\IN\\OBEC\\R0000001.001")));

  ObecResponseProcessor answers;
  answers.dataDirectory = s.d.dataDirectory();
  answers.beginPass();
  for (int step = 0; step < 10 && !answers.isDone(); ++step) {
    answers.continueWork();
    while (answers.readObecRecord()) {
    }
  }
  Record stored = s.d.rows(tbl::kPatient)[0];
  EXPECT_EQ(DocumentHarness::str(stored, pc::kStatus), "");
  EXPECT_EQ(DocumentHarness::str(stored, pc::kObecresp), "52");
  EXPECT_EQ(stored.getLong(pc::kExpiry), DocumentHarness::day(2027, 12, 31));
  EXPECT_FALSE(exists(s.local("RAS\\IN\\OBEC\\R0000001.001")));
}

// A message Dr. Adams of account 1234 sent to Dr. Baker of the same group
// goes out to the server in one cycle; the server hands it back in the
// account's folder, the next cycle brings it in, and the mail processor
// puts it into Dr. Baker's mailbox as unread.
TEST(RasSession, SentMailComesBackThroughTheServerIntoTheAddresseesMailbox) {
  Station s;
  namespace mc = col::mail;
  s.d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "ADAMS"}, {col::doctor::kProvider, "111111"},
                            {col::doctor::kGroupno, kAccount}});
  s.d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "BAKER"}, {col::doctor::kProvider, "222225"},
                            {col::doctor::kGroupno, kAccount}});
  Record mail;
  mail.setString(String("111111"), mc::kDoctor);
  mail.setString(String("S"), mc::kState);
  mail.setString(String("222225"), mc::kToprov);
  mail.setString(String(kAccount), mc::kTogroup);
  mail.setString(String("BAKER, B"), mc::kToname);
  mail.setString(String("111111"), mc::kFromprov);
  mail.setString(String(kAccount), mc::kFromgroup);
  mail.setString(String("ADAMS, A"), mc::kFromname);
  mail.setString(String("Call schedule"), mc::kSubject);
  String text("Can you take Friday?");
  ASSERT_EQ(kvo::comms::sendMail(mail, text), 1);
  const std::string file = DocumentHarness::str(mail, mc::kFilename);
  const std::string name = file.substr(file.rfind('\\') + 1);

  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runCycle());
  ASSERT_EQ(readFile(s.remote("IN\\MSG\\" + name)).substr(253), "Can you take Friday?");

  ASSERT_TRUE(CopyFileA(s.remote("IN\\MSG\\" + name).c_str(), s.remote("DRS\\1234\\OUT\\MSG\\" + name).c_str(), 0));
  SetFileAttributesA(s.remote("DRS\\1234\\OUT\\MSG\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
  s.owner.events.clear();
  s.lists(0);
  s.session->start(1, 0);
  ASSERT_TRUE(s.runCycle());
  ASSERT_TRUE(exists(s.local("RAS\\DRS\\1234\\IN\\MSG\\" + name)));

  MailProcessor p;
  p.setUp();
  p.beginPass();
  for (int i = 0; i < 100 && !p.isDone(); ++i) p.continueWork();
  std::vector<std::string> unread;
  for (Record& row : s.d.rows(tbl::kMail)) {
    if (DocumentHarness::str(row, mc::kState) == "U" && DocumentHarness::str(row, mc::kDoctor) == "222225") {
      unread.push_back(DocumentHarness::str(row, mc::kText));
    }
  }
  EXPECT_EQ(unread, std::vector<std::string>{"Can you take Friday?"});
}
