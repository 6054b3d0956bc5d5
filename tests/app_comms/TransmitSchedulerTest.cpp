/*
 * Drives the transmission scheduler over real tables, with a scripted dialler and a set clock in
 * place of a telephone line and waiting. Scheduling builds the INI, the two views and the
 * scheduler; a test adds doctors, calls the timer and session handlers by hand and then reads the
 * pending marks, the caption and the message boxes. A cycle marks doctors, takes one account at a
 * time and ends when none is pending. The last test starts this executable a second time, so that
 * a request really comes from another process through the shared SETUP table. INI path, clock and
 * dialler script are process-wide, so only one Scheduling may live at a time.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdlib>
#include <map>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/comms/InboxSweep.h"
#include "app/comms/RasSession.h"
#include "app/comms/TransmitScheduler.h"
#include "app/documents/CommandIds.h"
#include "framework/core/Clock.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/services/ProtectedText.h"
#include "framework/services/ScriptedRemoteAccess.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/TempFolder.h"

using kvo::test::DocumentHarness;

namespace {

std::string text(const String& s) { return s.pText(); }

constexpr const char* kChildSetup = "KVO_FORCE_SETUP_TABLE";
constexpr const char* kChildDoctor = "KVO_FORCE_DOCTOR_TABLE";

// Each triple holds the number the scheduler uses for the field, the link's type flags and the
// table column. The flags stay long while the other two are narrowed to int for Link. The index
// number decides the order in which the rows are walked, so it has to suit the view's user.
void openView(Vue& view, const std::vector<std::array<long, 3>>& links, const std::string& path, int index) {
  List linkList(1);
  for (const auto& l : links) linkList.insert(new Link(static_cast<int>(l[0]), l[1], static_cast<int>(l[2]), 0, 0));
  view.setLinks(linkList);
  List paths(1);
  paths.insert(new String(path.c_str()));
  view.setDataBases(paths);
  view.body()->indexNumber = static_cast<std::int16_t>(index);
}

// The frame's two views: the doctors in transmission order and the SETUP
// row's transmission request.
void openDoctorView(Vue& view, const std::string& path) {
  using namespace col::doctor;
  // The password column is linked twice: once with the scrambled and sealed flags, which gives the
  // clear text, and once as read-only characters, which gives the text just as the row stores it.
  openView(view,
           {{0, Link::linkCharacter, kKey},
            {TransmitScheduler::kDoctorProvider, Link::linkCharacter, kProvider},
            {TransmitScheduler::kDoctorGroup, Link::linkCharacter, kGroupno},
            {TransmitScheduler::kDoctorPending, Link::linkLogical, kRaspend},
            {TransmitScheduler::kDoctorPassword, Link::linkScrambled | Link::linkSealed, kRaspasswd},
            {TransmitScheduler::kDoctorNoTransfer, Link::linkLogical, kNoras},
            {TransmitScheduler::kDoctorStoredPassword, Link::linkCharacter | Link::linkReadOnly, kRaspasswd}},
           path, TransmitScheduler::kDoctorOrder);
}

void openFlagView(Vue& view, const std::string& path) {
  openView(view,
           {{0, Link::linkCharacter, col::setup::kSetupkey},
            {TransmitScheduler::kForceTransmission, Link::linkLogical, col::setup::kForceras}},
           path, 0);
}

// A scheduler over the harness's tables, its INI in the data directory.
class Scheduling {
 public:
  // The given text has to end inside the [RAS] section, because the Server, ShareDrive and Network
  // lines are appended to it. The file is closed and its path set before the scheduler is built,
  // and server and share drive both name the temporary folder, so nothing outside it is needed.
  explicit Scheduling(const std::string& ini = "[RAS]\r\nEnableServer=1\r\nDialler=Scripted\r\n") {
    const std::string path = h.dataDirectory() + "KVO.INI";
    std::ofstream(path, std::ios::binary) << ini << "Server=" << server.path() << "\r\nShareDrive=" << server.path()
                                          << "\r\nNetwork=Folder\r\n";
    IniFile::setPath(String(path.c_str()));
    ScriptedRemoteAccess::reset();
    openDoctorView(doctors, h.tablePath(tbl::kDoctor));
    openFlagView(flag, h.tablePath(tbl::kSetup));
    s = std::make_unique<TransmitScheduler>(doctors, flag, sweep, session);
    sweep.makeProcessor = [](int) { return std::unique_ptr<InboxProcessor>(); };
    s->enableMenu = [this](int id, int enable) { menus[id] = enable; };
    // Reads the member at the time of the call, so a test can still change dataPath after
    // construction.
    s->dataPath = [this] { return String(dataPath.c_str()); };
  }
  // The scheduler goes first, while the views, the sweep and the maps its callbacks write to still
  // exist. The session is deleted here, which does nothing if it is still null. What follows puts
  // process-wide state back for the next test.
  ~Scheduling() {
    s.reset();
    delete session;
    sweep.stop();
    ScriptedRemoteAccess::reset();
    Qel::forceRasAll = 0;
    IniFile::setPath(String());
  }

  // The password goes into the row exactly as given, so a test can store a sealed, shifted or
  // empty one.
  void doctor(const char* provider, const char* group, const char* password, int noRas = 0, int pending = 0) {
    using namespace col::doctor;
    h.addRow(tbl::kDoctor, {{kProvider, provider},
                            {kGroupno, group},
                            {kRaspasswd, password},
                            {kNoras, noRas ? "1" : "0"},
                            {kRaspend, pending ? "1" : "0"}});
  }
  // Pending marks by provider.
  std::map<std::string, long> pending() {
    std::map<std::string, long> marks;
    // Reads the table afresh, so the marks are those actually written and not what the scheduler's
    // own view holds.
    for (Record& r : h.rows(tbl::kDoctor)) marks[DocumentHarness::str(r, col::doctor::kProvider)] = r.getLong(col::doctor::kRaspend);
    return marks;
  }
  long forceFlag() { return h.rows(tbl::kSetup)[0].getLong(col::setup::kForceras); }
  std::string caption() const { return s->caption().pText(); }

  static void at(int hours, int minutes) { Clock::set(2024, 3, 15, hours, minutes, 0); }
  static long seconds(int hours, int minutes) { return hours * 3600L + minutes * 60L; }

  // The order of the members matters: the constructor needs the harness and the folder for its
  // paths, and sweep is bound to processorTimer and cursor, which therefore come before it.
  DocumentHarness h;
  kvo::test::TempFolder server;
  Timer processorTimer;
  std::int16_t cursor = 0;
  InboxSweep sweep{processorTimer, cursor};
  Vue doctors;
  Vue flag;
  RasSession* session = nullptr;
  std::unique_ptr<TransmitScheduler> s;
  std::map<int, int> menus;
  std::string dataPath = "D:\\DATA\\";
};

// Group 1234 is marked once, through its first doctor. Group 0000 stands for no group, so its
// doctors count one by one: 200001 is marked, 200002 is barred by the no-transfer flag and 200003
// has no password. 300001 was pending before and stays so.
TEST(TransmitScheduler, OneDoctorPerGroupAndPerProviderWithoutGroupIsMarked) {
  Scheduling t;
  t.doctor("100001", "1234", "pw");
  t.doctor("100002", "1234", "pw");
  t.doctor("200001", "0000", "pw");
  t.doctor("200002", "0000", "pw", 1);
  t.doctor("200003", "0000", "");
  t.doctor("300001", "5678", "pw", 0, 1);
  t.s->markDoctorsForTransmission();
  const std::map<std::string, long> expected{{"100001", 1}, {"100002", 0}, {"200001", 1},
                                             {"200002", 0}, {"200003", 0}, {"300001", 1}};
  EXPECT_EQ(t.pending(), expected);
}

TEST(TransmitScheduler, TheStationSchedulesItsSlotsAndShowsTheNextTimeInItsCaption) {
  Scheduling t;
  struct Case {
    int hour;
    int minute;
    int usedSlot;
    int slot;
    long earliest;
    long latest;
  };
  // A fresh start at 14:10 spreads over 3 hours; once slot 2 had its time
  // the next starts at 17:00 with 4 hours; the night slot used at 22:30
  // goes to 08:00 tomorrow with 5 hours.
  const Case cases[] = {{14, 10, 0, 2, Scheduling::seconds(14, 40), Scheduling::seconds(17, 10)},
                        {14, 10, 2, 3, Scheduling::seconds(17, 30), Scheduling::seconds(21, 0)},
                        {22, 30, 4, 1, Scheduling::seconds(8, 30), Scheduling::seconds(13, 0)},
                        {23, 50, 0, 4, Scheduling::seconds(0, 20), Scheduling::seconds(10, 50)}};
  // The earliest time is half an hour after the start of the spread and the latest is its end:
  // 14:10 with 3 hours gives 14:40 to 17:10. The last case passes midnight: 23:50 plus 30 minutes
  // is 00:20, and 11 hours later it is 10:50. Only the time of day is compared, which is why both
  // limits are small numbers there.
  for (const Case& c : cases) {
    Scheduling::at(c.hour, c.minute);
    // One scheduler serves all the cases, so the time armed by the previous one is cleared first.
    t.s->onNextTransmit = 0;
    t.s->scheduleSlot = c.usedSlot;
    t.s->armScheduleTimer();
    EXPECT_EQ(t.s->scheduleSlot, c.slot) << c.hour;
    const long next = t.s->nextTransmitTime.seconds;
    EXPECT_GE(next, c.earliest) << c.hour << ":" << c.minute;
    EXPECT_LE(next, c.latest) << c.hour << ":" << c.minute;
    // rfind from position 0 tests for a prefix; the time that follows varies within the spread.
    EXPECT_EQ(t.caption().rfind("QIRA (Ver. 6.99) - RAS Server -> Next: ", 0), 0U) << t.caption();
  }
  Clock::set(2024, 3, 15, 9, 0, 0);
}

TEST(TransmitScheduler, ConfiguringTheStationEnablesItsCommandsAndAnOrdinaryWorkstationGreysThem) {
  {
    // With ScheduleTransmit=0 the station is still a server, but its caption carries no next time.
    Scheduling t("[RAS]\r\nEnableServer=1\r\nScheduleTransmit=0\r\nDialler=Scripted\r\n");
    t.s->configureRas();
    EXPECT_EQ(t.menus[cmd::kUpgradeDownload], 1);
    EXPECT_EQ(t.menus[cmd::kUpgradeDatabase], 1);
    EXPECT_EQ(t.menus[cmd::kIndexAll], 1);
    EXPECT_EQ(t.caption(), "QIRA (Ver. 6.99) - RAS Server");
    EXPECT_EQ(t.sweep.isRunning(), 1);
  }
  {
    Scheduling t("[RAS]\r\nEnableServer=1\r\nDialler=Scripted\r\n");
    // The 17 characters of this path are refused where the 8 of the default are accepted, and the
    // station then behaves like an ordinary workstation. The answer is queued beforehand because
    // the box opens inside configureRas.
    t.dataPath = "D:\\PRACTICE\\DATA\\";
    t.h.answer(Message::kAnswerOk);
    t.s->configureRas();
    EXPECT_EQ(t.h.boxTitles(), std::vector<std::string>{"Data Path Too Long For RAS Server"});
    EXPECT_EQ(t.menus[cmd::kUpgradeDatabase], 0);
    EXPECT_EQ(t.menus[cmd::kIndexAll], 0);
    EXPECT_EQ(t.caption(), "QIRA (Ver. 6.99)");
    EXPECT_EQ(t.sweep.isRunning(), 0);
  }
}

TEST(TransmitScheduler, APickUpTimeOfZeroIsSkippedAndAllZeroStopsThePickUps) {
  {
    // Entry 0 is skipped and the fraction of 45000.9 is dropped, leaving 45000, or 12:30. Entry 2
    // is 10:00 and would come sooner after 9:00, yet entry 1 is taken: the order of the list
    // decides here, not the hour.
    Scheduling t("[RAS]\r\nEnableServer=1\r\nLabTime0=0\r\nLabTime1=45000.9\r\nLabTime2=36000\r\n");
    Scheduling::at(9, 0);
    t.s->readLabTimes();
    EXPECT_EQ(t.s->onLabTime, 1);
    EXPECT_EQ(t.s->nextLabTime.seconds, 45000);
  }
  Scheduling none("[RAS]\r\nEnableServer=1\r\nLabTime0=0\r\n");
  none.s->readLabTimes();
  EXPECT_EQ(none.s->onLabTime, 0);
  EXPECT_EQ(none.s->noLabTimes, 1);
}

TEST(TransmitScheduler, ADueScheduleMarksTheDoctorsAndTheCycleEndsWithTheLastPendingOne) {
  Scheduling t;
  t.doctor("100001", "1234", "pw");
  Scheduling::at(9, 0);
  t.s->initRasScheduling(nullptr);
  // One minute before the set clock, so the schedule is due at the next tick.
  t.s->nextTransmitTime = Time(Scheduling::seconds(8, 59));
  Event tick(0, 0, 0);
  t.s->onScheduleTimer(tick);
  EXPECT_EQ(t.s->rasMode, TransmitScheduler::kCycle);
  EXPECT_EQ(t.s->isForcedTransmit, 0);
  EXPECT_EQ(t.pending()["100001"], 1);
  // The first tick only marks the doctors and opens the cycle; this one takes the first account.
  // Its pending mark is cleared as the session starts, not when it completes, and rasUser holds
  // the group, not the provider number.
  t.s->onScheduleTimer(tick);
  EXPECT_EQ(std::string(t.s->rasUser.pText()), "1234");
  EXPECT_EQ(t.pending()["100001"], 0);
  EXPECT_NE(t.caption().find(" At: "), std::string::npos) << t.caption();
  EXPECT_NE(t.caption().find("  Transmit: 1234"), std::string::npos) << t.caption();
  t.s->session()->stop();
  Event done(0, 0, 0);
  // Called by hand in place of the session's own event. The cycle is not closed here but at the
  // following tick, which finds nobody pending.
  t.s->onRasCompleted(done);
  t.s->onScheduleTimer(tick);
  EXPECT_EQ(t.s->rasMode, TransmitScheduler::kEnded);
  EXPECT_NE(t.caption().find("  (OK) 1234"), std::string::npos) << t.caption();
}

TEST(TransmitScheduler, ADialFailureAbandonsTheCycleAndLeavesTheRestPending) {
  Scheduling t;
  t.doctor("100001", "1234", "pw", 0, 1);
  t.s->initRasScheduling(nullptr);
  // Mode and user are set directly, as if the account had just been taken, so the failure handler
  // runs without any dialling.
  t.s->rasMode = TransmitScheduler::kCycle;
  t.s->rasUser = String("1234");
  t.h.answer(Message::kAnswerOk);
  Event failed(0, 0, 0);
  t.s->onRasDialFailed(failed);
  EXPECT_EQ(t.s->rasMode, TransmitScheduler::kIdle);
  EXPECT_EQ(t.s->isLastFailed, 1);
  ASSERT_EQ(t.h.boxes.size(), 1U);
  EXPECT_EQ(t.h.boxes[0].title, "Error");
  EXPECT_EQ(t.h.boxes[0].text.rfind("ERROR: RAS not properly installed.  Phone ", 0), 0U);
  // Unlike a refused password, a dial failure stops the whole cycle, and the mark stays for a
  // later one.
  EXPECT_EQ(t.pending()["100001"], 1);
}

// The session dials with the password in clear text, whether the row keeps
// it sealed or in the older shifted form.
TEST(TransmitScheduler, TheSessionGetsTheDialUpPasswordInClearText) {
  const struct {
    const char* form;
    std::string stored;
  } cases[] = {{"sealed", protectedtext::seal("dial-4711")}, {"shifted", text(String("dial-4711").crypt(0))}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    Scheduling t;
    t.doctor("100001", "1234", c.stored.c_str(), 0, 1);
    t.s->initRasScheduling(nullptr);
    t.s->rasMode = TransmitScheduler::kCycle;
    t.s->nextDoctorTransmission();
    EXPECT_EQ(text(t.s->rasUser), "1234");
    EXPECT_EQ(text(t.s->session()->password), "dial-4711");
    t.s->session()->stop();
  }
}

// A password sealed by another Windows user or on another workstation is
// not dialled with: the account is marked like any other, refused with a
// line in the log when its turn comes, and shown as failed once the cycle,
// which goes on with the next account, has ended.
TEST(TransmitScheduler, AnAccountWhosePasswordCannotBeOpenedIsRefusedAndTheCycleGoesOn) {
  Scheduling t;
  // The tag makes the row count as sealed, but the rest was not sealed here, so opening it fails.
  t.doctor("100001", "1234", (std::string(protectedtext::kTag) + "AQAAANCMnd8BFdERjHoAwE/Cl+s=").c_str());
  t.doctor("200001", "5678", protectedtext::seal("ok-5678").c_str());
  Scheduling::at(9, 0);
  t.s->initRasScheduling(nullptr);
  // The log is written below the data path, so it has to be a folder that exists before the
  // refusal happens.
  t.dataPath = t.h.dataDirectory();
  t.s->markDoctorsForTransmission();
  // Marking does not try to open the password; the refusal comes only when the account's turn
  // does.
  EXPECT_EQ(t.pending(), (std::map<std::string, long>{{"100001", 1}, {"200001", 1}}));
  t.s->rasMode = TransmitScheduler::kCycle;
  t.s->nextDoctorTransmission();
  EXPECT_EQ(t.s->isLastFailed, 1);
  EXPECT_EQ(text(t.s->lastFailedUser), "1234");
  EXPECT_EQ(t.s->session()->isBusy(), 0) << "not dialled";
  EXPECT_TRUE(t.h.boxes.empty());
  std::ifstream log(t.h.dataDirectory() + "LOG\\LOG.TXT", std::ios::binary);
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("cannot be read here"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Not transmitted: 1234\r\n"), std::string::npos) << "a line of its own: " << logged;

  t.s->nextDoctorTransmission();
  EXPECT_EQ(text(t.s->rasUser), "5678");
  EXPECT_EQ(text(t.s->session()->password), "ok-5678");
  t.s->session()->stop();
  Event done(0, 0, 0);
  t.s->onRasCompleted(done);
  // The third call finds nobody left and ends the cycle. The caption names the refused 1234
  // although 5678 completed after it.
  t.s->nextDoctorTransmission();
  EXPECT_EQ(t.s->rasMode, TransmitScheduler::kEnded);
  EXPECT_NE(t.caption().find("  (FAILED) 1234"), std::string::npos) << t.caption();
}

// The other workstation's side: started by the test below as a process of
// its own, with its own settings (not the station), on the station's tables.
TEST(ForcedTransmissionChild, RequestsATransmission) {
  const char* setup = std::getenv(kChildSetup);
  const char* doctor = std::getenv(kChildDoctor);
  if (!setup || !doctor) GTEST_SKIP() << "started by AnotherWorkstationsRequestIsTakenAtTheNextTick";
  DocumentHarness h;
  Vue doctors;
  Vue flag;
  openDoctorView(doctors, doctor);
  openFlagView(flag, setup);
  Timer processorTimer;
  std::int16_t cursor = 0;
  InboxSweep sweep{processorTimer, cursor};
  RasSession* none = nullptr;
  TransmitScheduler s(doctors, flag, sweep, none);
  // The first answer confirms the request, the second closes the notice that it was sent.
  h.answer(Message::kAnswerYes);
  h.answer(Message::kAnswerOk);
  s.forceTransmission();
  EXPECT_EQ(h.boxTitles(), (std::vector<std::string>{"Force RAS Transmission", "Force RAS Transmission"}));
  ASSERT_EQ(h.boxes.size(), 2U);
  EXPECT_EQ(h.boxes[1].text, "N.B. Transmission successfully sent to RAS Server");
}

// Runs this executable again with only the child test selected and returns its exit code, 0 if
// that test did not fail. The table paths travel in the environment, which the child inherits.
DWORD runChild(const std::string& setup, const std::string& doctor) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  SetEnvironmentVariableA(kChildSetup, setup.c_str());
  SetEnvironmentVariableA(kChildDoctor, doctor.c_str());
  std::string line = std::string("\"") + self + "\" --gtest_filter=ForcedTransmissionChild.*";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessA(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  // The child has its own copy of the environment once it is created, so the names can be removed
  // here at once.
  SetEnvironmentVariableA(kChildSetup, nullptr);
  SetEnvironmentVariableA(kChildDoctor, nullptr);
  if (!started) return 999;
  // If the two minutes run out, the exit code read below is Windows' STILL_ACTIVE, 259; like 998
  // and 999 it is not 0, so the caller's check fails.
  WaitForSingleObject(pi.hProcess, 120000);
  DWORD code = 998;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

TEST(TransmitScheduler, AnotherWorkstationsRequestIsTakenAtTheNextTick) {
  Scheduling t;
  t.doctor("100001", "1234", "pw", 0, 1);
  t.doctor("200001", "5678", "pw");
  Scheduling::at(9, 0);
  t.s->initRasScheduling(nullptr);
  Event tick(0, 0, 0);
  // Neither a due time nor a request is there yet: a pending mark alone does not open a cycle.
  t.s->onScheduleTimer(tick);
  EXPECT_EQ(t.s->rasMode, TransmitScheduler::kIdle);

  ASSERT_EQ(runChild(t.h.tablePath(tbl::kSetup), t.h.tablePath(tbl::kDoctor)), 0U);
  EXPECT_EQ(t.forceFlag(), 1);

  // The tick takes the request and clears the flag in the table, so that one request opens one
  // cycle.
  t.s->onScheduleTimer(tick);
  EXPECT_EQ(t.s->rasMode, TransmitScheduler::kCycle);
  EXPECT_EQ(t.s->isForcedTransmit, 1);
  EXPECT_EQ(t.forceFlag(), 0);
  // Only the doctor still pending goes; nobody else is marked.
  t.s->onScheduleTimer(tick);
  EXPECT_EQ(std::string(t.s->rasUser.pText()), "1234");
  const std::map<std::string, long> none{{"100001", 0}, {"200001", 0}};
  EXPECT_EQ(t.pending(), none);
  t.s->session()->stop();
}

}  // namespace
