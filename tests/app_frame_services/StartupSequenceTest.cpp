/*
 * These tests drive StartupSequence with lambdas in place of its outside services and with real
 * message boxes in a GUI harness. The frame's idle handler hands control to the sequence, which
 * runs its steps over successive idles. A box shown by a step has a message loop of its own that
 * goes idle as well, so steps can run inside another step; several tests check the order and the
 * single notices under that nesting. The flags in Qel are process-wide and are reset by Flags
 * around each test.
 */
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ServicesData.h"
#include "app/documents/FrameNote.h"
#include "app/shell/StartupSequence.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/harness/GuiHarness.h"
#include "tests/harness/RemoveTree.h"

using kvo::test::fileExists;
using kvo::test::GuiHarness;
using kvo::test::ServicesData;
using kvo::test::TestApplic;
using kvo::test::writeFile;

namespace {

// The application window of these tests: its idle handler is the frame's
// start-up sequence.
class SequenceFrame : public TestApplic {
 public:
  // With no sequence set, idling falls back to the harness window. A test can therefore create the
  // window first, fill in the callbacks, and only then let the steps start.
  void idle(Event& e) override {
    if (pSequence) {
      pSequence->idle(e, *this);
    } else {
      TestApplic::idle(e);
    }
  }
  StartupSequence* pSequence = nullptr;
};

// The cast is unchecked, so it is valid only for a harness whose factory creates a SequenceFrame.
SequenceFrame* frameOf(GuiHarness& h) { return static_cast<SequenceFrame*>(h.window()); }

// A temporary program folder, removed with its contents on exit. The process id and a serial
// number keep its name unique, since one test uses two such folders at once. The path ends in a
// backslash so that file names can be appended directly.
class ProgramFolder {
 public:
  ProgramFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int serial = 0;
    path = std::string(base) + "kvo-program-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++serial) + "\\";
    CreateDirectoryA(path.c_str(), nullptr);
  }
  // The trailing backslash is cut off, so removeTree gets the plain folder name.
  ~ProgramFolder() { kvo::test::removeTree(path.substr(0, path.size() - 1)); }
  std::string path;
};

// Gives a test known flag values and clears them again afterwards. The destructor also clears
// onModal, because the start-up banner leaves it at 1.
struct Flags {
  Flags() {
    Qel::preOpen = 0;
    Qel::noCheckDiskSpace = 0;
    Qel::memoSignatureError = 0;
    Qel::loaderFailure = 0;
    Qel::doFlush = 1;
  }
  ~Flags() {
    Qel::preOpen = 0;
    Qel::noCheckDiskSpace = 0;
    Qel::memoSignatureError = 0;
    Qel::loaderFailure = 0;
    Qel::onModal = 0;
  }
};

// Returns at most 511 characters. The zeroed buffer gives an empty string when the window has no
// title or the call fails.
std::string windowText(HWND hwnd) {
  char text[512] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

}  // namespace

// The "ras" step blocks in a message box while the idles of the box's loop carry the sequence on.
// The log therefore shows the table steps and "upgrade" between "ras" and "ras done", and "disk"
// only after the box has gone.
TEST(StartupSequence, StepsRunInOrderAndOnceEachAlsoUnderAModalBox) {
  Flags flags;
  ServicesData data("kvo-startup-");
  ASSERT_TRUE(data.made) << data.error;
  ProgramFolder program;
  writeFile(program.path + "KVOR8600.DLL");
  GuiHarness h([] { return new SequenceFrame; });
  StartupSequence sequence;
  std::vector<std::string> log;
  int setupCalls = 0;
  int nestedCalls = 0;
  Message* box = nullptr;
  bool boxUp = false;
  sequence.dataDirectory = String(data.directory().c_str());
  sequence.programFolder = String(program.path.c_str());
  sequence.isCommStation = [] { return 1; };
  sequence.isTransferRunning = [] { return 0; };
  sequence.loadSetup = [&] {
    // Only the first call sees 0 and logs. Later calls report that nothing new was loaded, so the
    // step can be asked repeatedly without adding to the log.
    if (setupCalls++) return 0;
    log.push_back("setup");
    return 1;
  };
  sequence.unguardedNotice = [&] {
    log.push_back("unguarded");
    return 1;
  };
  sequence.initRasScheduling = [&] {
    log.push_back("ras");
    // The answer only remembers the box and leaves it open. That keeps the modal loop running long
    // enough for the remaining steps to take place inside it.
    h.answerModal([&](Window* w) {
      box = static_cast<Message*>(w);
      boxUp = true;
    });
    Record none;
    // Does not return until the box is closed, so boxUp is true exactly while steps run nested.
    Message::make("NOTE: a step asks", "Step", Message::kOk, Message::kInformation, 0, none);
    boxUp = false;
    log.push_back("ras done");
    return 1;
  };
  sequence.preOpenTable = [&](int tableId) { log.push_back("open " + std::to_string(tableId)); };
  sequence.startDatabaseUpgrade = [&] {
    log.push_back("upgrade");
    return 1;
  };
  sequence.freeSpace = [&](const String&, std::uint64_t& bytes) {
    log.push_back("disk");
    bytes = 1ULL << 40;
    return 1;
  };
  // This step returns 0 and is called again on later idles, which makes it a probe into the box's
  // loop. The counter is never 0 after the increment, so the condition rests on isDone alone. The
  // close is posted, not sent, so the box handles it after this call has returned.
  sequence.initObecRequests = [&] {
    if (!boxUp) return 0;
    // Once every other step has run inside the box's loop, the box goes.
    if (++nestedCalls && sequence.isDone(StartupSequence::kEngineFiles)) PostMessageA(box->hWnd, WM_CLOSE, 0, 0);
    return 0;
  };
  Qel::preOpen = 1;
  frameOf(h)->pSequence = &sequence;
  Qel::onIdle = 1;
  // Asking for box as well as !boxUp makes sure the box has really appeared and gone; boxUp is
  // also false before it is shown.
  ASSERT_TRUE(h.pumpUntil(
      [&] {
        return sequence.isDone(StartupSequence::kEngineFiles) && sequence.isDone(StartupSequence::kDiskSpace) &&
               !boxUp && box;
      },
      10000));
  // Lets further idles run before the log is compared, so a step that ran twice would show up.
  h.pumpPending();
  frameOf(h)->pSequence = nullptr;

  const std::vector<std::string> expected = {
      "setup",   "unguarded", "ras",     "open 8",  "open 9",  "open 10", "open 11", "open 12", "open 1",
      "open 2",  "open 13", "open 32", "open 24", "upgrade", "ras done", "disk",
  };
  EXPECT_EQ(log, expected) << "the steps after the box's step ran in its modal loop, each once; the disk "
                              "space notice waited for the box";
  EXPECT_GE(nestedCalls, 2);
  EXPECT_EQ(Qel::onModal, 1) << "the start-up banner is up";
  EXPECT_FALSE(fileExists(program.path + "KVOR8600.DLL"));
  // One call per step gives each of them a turn, and none may find work.
  for (int step = 0; step < StartupSequence::kStepCount; ++step) {
    EXPECT_EQ(sequence.runStep(), 0) << "nothing is left to do";
  }
}

// With loaderFailure set, the sequence shows one error box and ends the program. The callbacks
// count their calls and return 0 through the comma operator, so any step that ran would show in
// stepsRun.
TEST(StartupSequence, WithoutTheLaunchersMarkTheProgramClosesAfterOneMessage) {
  Flags flags;
  ProgramFolder program;
  writeFile(program.path + "KVOR8600.DLL");
  GuiHarness h([] { return new SequenceFrame; });
  StartupSequence sequence;
  sequence.programFolder = String(program.path.c_str());
  int stepsRun = 0;
  sequence.loadSetup = [&] { return ++stepsRun, 0; };
  sequence.freeSpace = [&](const String&, std::uint64_t&) { return ++stepsRun, 0; };
  sequence.isCommStation = [] { return 1; };
  sequence.unguardedNotice = [&] { return ++stepsRun, 0; };
  int boxes = 0;
  std::string text;
  // Idles five times inside the box before closing it. If the failure were still pending at that
  // point, a nested idle could show a second box or start a step.
  h.answerModal([&](Window* w) {
    ++boxes;
    text = windowText(static_cast<Message*>(w)->hWnd);
    // The box's own loop goes idle while the user reads it.
    for (int n = 0; n < 5; ++n) Qel::idle();
    PostMessageA(w->hWnd, WM_CLOSE, 0, 0);
  });
  frameOf(h)->pSequence = &sequence;
  Qel::loaderFailure = 1;
  EXPECT_GE(h.runLoop(5000), 0) << "the program ends";
  EXPECT_TRUE(h.quitSeen());
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(text, "Error");
  EXPECT_EQ(stepsRun, 0);
  EXPECT_EQ(Qel::loaderFailure, 0);
  // Removing engine files has no callback to count, so the surviving file shows that this step did
  // not run either.
  EXPECT_TRUE(fileExists(program.path + "KVOR8600.DLL"));
}

// On the communications station the banner is held back while files wait under CHG or a transfer
// runs; another workstation shows it regardless. The step returns 1 in both situations, so onModal
// is what tells whether the banner came up.
TEST(StartupSequence, TheBannerWaitsForReceivedChangesOnTheCommunicationsStation) {
  Flags flags;
  struct Case {
    const char* what;
    int station;
    int transferRunning;
    const char* waiting;
    bool banner;
  };
  const Case cases[] = {
      {"another workstation", 0, 0, "", true},
      {"another workstation with changes waiting", 0, 0, "CHG\\RPT\\FORM.RPT", true},
      {"the station with nothing waiting", 1, 0, "", true},
      {"a report template waiting", 1, 0, "CHG\\RPT\\FORM.RPT", false},
      {"a table waiting", 1, 0, "CHG\\DATA\\PATIENT.DBF", false},
      {"a transfer running", 1, 1, "", false},
  };
  for (const Case& c : cases) {
    ServicesData data("kvo-startup-");
    ASSERT_TRUE(data.made) << data.error;
    if (c.waiting[0]) writeFile(data.directory() + c.waiting);
    GuiHarness h([] { return new SequenceFrame; });
    StartupSequence sequence;
    sequence.dataDirectory = String(data.directory().c_str());
    sequence.isCommStation = [&] { return c.station; };
    sequence.isTransferRunning = [&] { return c.transferRunning; };
    // A banner from the previous case would leave this at 1 and hide a missing one, so it is
    // cleared before the call and again before the harness goes.
    Qel::onModal = 0;
    EXPECT_EQ(sequence.checkChangedFiles(), 1) << c.what;
    EXPECT_EQ(Qel::onModal, c.banner ? 1 : 0) << c.what;
    Qel::onModal = 0;
  }
}

// The warning comes when free space is below the largest file plus kSpaceMargin; exactly that
// amount is enough. The sizes exceed 32 bits on purpose: 5000000000 cut to 32 bits would be
// 705032704, and (1 << 33) + 1000 would be just 1000 and warn wrongly.
TEST(StartupSequence, TheDiskSpaceWarningCountsIn64Bits) {
  Flags flags;
  ServicesData data("kvo-startup-");
  ASSERT_TRUE(data.made) << data.error;
  constexpr std::uint64_t kBig = 5000000000ULL;
  ASSERT_TRUE(writeFile(data.directory() + "BIG.DAT", kBig));
  struct Case {
    const char* what;
    std::uint64_t free;
    bool warning;
  };
  const Case cases[] = {
      {"plenty of room", 1ULL << 40, false},
      {"exactly the margin", kBig + StartupSequence::kSpaceMargin, false},
      {"one byte short", kBig + StartupSequence::kSpaceMargin - 1, true},
      {"over 4 GB but less than the file", 4500000000ULL, true},
      {"free space whose low 32 bits are small", (1ULL << 33) + 1000, false},
  };
  for (const Case& c : cases) {
    GuiHarness h([] { return new SequenceFrame; });
    StartupSequence sequence;
    sequence.dataDirectory = String(data.directory().c_str());
    sequence.isCommStation = [] { return 1; };
    sequence.freeSpace = [&](const String&, std::uint64_t& bytes) {
      bytes = c.free;
      return 1;
    };
    std::string title;
    // The title stays empty unless a box appears, so it doubles as the sign that the warning was
    // shown.
    h.answerModal([&](Window* w) {
      title = windowText(w->hWnd);
      PostMessageA(w->hWnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(sequence.checkDiskSpace(), 1) << c.what;
    EXPECT_EQ(!title.empty(), c.warning) << c.what;
    if (c.warning) {
      // A search from position 0 can match only at the start of the title. The total is compared
      // by its leading digits because the other files in the data folder add a little to the
      // 5000000000 bytes.
      EXPECT_EQ(title.rfind("Max. File: 5000000000  Total Files: 5000", 0), 0u) << title;
      EXPECT_NE(title.find("  Available Disk Space: " + std::to_string(c.free)), std::string::npos) << title;
    }
  }
  // The cases above supply their own figures; this call asks the system for the real free space.
  std::uint64_t measured = 0;
  EXPECT_EQ(StartupSequence::systemFreeSpace(String(data.directory().c_str()), measured), 1);
  EXPECT_GT(measured, 0u) << "the data directory's own volume";
}

// Of the four combinations only station 1 with noCheck 0 asks for the free space. A skipped check
// still returns 1, so the step counts as done.
TEST(StartupSequence, TheDiskSpaceCheckRunsOnlyOnTheStationAndNotUnderTheSwitch) {
  Flags flags;
  for (int station = 0; station < 2; ++station) {
    for (int noCheck = 0; noCheck < 2; ++noCheck) {
      StartupSequence sequence;
      int asked = 0;
      sequence.isCommStation = [&] { return station; };
      sequence.freeSpace = [&](const String&, std::uint64_t& bytes) {
        bytes = 1ULL << 40;
        return ++asked;
      };
      Qel::noCheckDiskSpace = static_cast<std::int16_t>(noCheck);
      EXPECT_EQ(sequence.checkDiskSpace(), 1);
      EXPECT_EQ(asked, station && !noCheck ? 1 : 0) << station << noCheck;
    }
  }
}

// The kept names are near misses: another extension, a shorter number, or the numbers 6630, 7630
// and 1699. Letter case must not matter, as c4fox.dll goes just like C4DLL.DLL.
TEST(StartupSequence, OnlySupersededEngineFilesOfTheProgramsFolderAreRemoved) {
  Flags flags;
  ProgramFolder program;
  ProgramFolder elsewhere;
  const char* kept[] = {"KVOR6630.DLL", "kvor7630.dll", "KVOR1699.DLL", "C4NOTES.TXT", "KVOR6630.INI", "KVOR80.DLL"};
  const char* removed[] = {"KVOR6500.DLL", "KVOR7001.DLL", "C4DLL.DLL", "c4fox.dll", "KVOR8600.DLL"};
  for (const char* name : kept) writeFile(program.path + name);
  for (const char* name : removed) {
    writeFile(program.path + name);
    writeFile(elsewhere.path + name);
  }
  // The folder's name looks like an engine file, so only a check of the entry's type can spare it.
  CreateDirectoryA((program.path + "C4.DLL").c_str(), nullptr);
  StartupSequence sequence;
  sequence.programFolder = String(program.path.c_str());
  char previous[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, previous);
  // Files with the same names lie in the current directory, so deleting by bare name instead of
  // full path would hit the wrong folder.
  SetCurrentDirectoryA(elsewhere.path.c_str());
  EXPECT_EQ(sequence.deleteOldEngineFiles(), 1);
  // Restored before the folder is removed, because Windows does not delete a directory that is a
  // process's current one.
  SetCurrentDirectoryA(previous);
  for (const char* name : kept) EXPECT_TRUE(fileExists(program.path + name)) << name;
  for (const char* name : removed) {
    EXPECT_FALSE(fileExists(program.path + name)) << name;
    EXPECT_TRUE(fileExists(elsewhere.path + name)) << "the current directory is not touched: " << name;
  }
  EXPECT_TRUE(fileExists(program.path + "C4.DLL")) << "folders stay";
}

TEST(StartupSequence, TheMemoNoticeComesOncePerProblem) {
  Flags flags;
  GuiHarness h([] { return new SequenceFrame; });
  StartupSequence sequence;
  int boxes = 0;
  int nested = -1;
  // Calls the notice again from inside its own box. If that call showed another box, its answer
  // would call again and never end. The start value -1 proves that the nested call took place.
  h.answerModal([&](Window* w) {
    ++boxes;
    nested = sequence.memoProblemNotice();
    PostMessageA(w->hWnd, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(sequence.memoProblemNotice(), 0) << "no problem";
  Qel::memoSignatureError = 1;
  EXPECT_EQ(sequence.memoProblemNotice(), 1);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(nested, 1) << "a nested call while the box is up shows no second box";
  EXPECT_EQ(Qel::memoSignatureError, 0);
  EXPECT_EQ(sequence.memoProblemNotice(), 0);
}

// While a modal window (a pick list opened early) is open, the start-up's
// notices wait, so no box of theirs ends the window's loop; the other steps
// go on, and the notices come once it closes.
TEST(StartupSequence, TheNoticesWaitWhileAModalWindowIsOpen) {
  // A modal window, or a note that does not wait (the security note over
  // the frame): the notices come after it, one box at a time.
  for (const bool isNote : {false, true}) {
    Flags flags;
    ServicesData data("kvo-startup-");
    ASSERT_TRUE(data.made) << data.error;
    ProgramFolder program;
    GuiHarness h([] { return new SequenceFrame; });
    StartupSequence sequence;
    sequence.dataDirectory = String(data.directory().c_str());
    sequence.programFolder = String(program.path.c_str());
    int notices = 0;
    // The returned count is nonzero, which reports the notice as shown.
    sequence.unguardedNotice = [&] { return ++notices; };
    int boxes = 0;
    h.answerModal([&](Window* w) {
      ++boxes;
      PostMessageA(w->hWnd, WM_CLOSE, 0, 0);
    });
    Qel::memoSignatureError = 1;
    FrameNote* note = isNote ? FrameNote::show(Message::kInformation, "A note", "Security") : nullptr;
    // No modal loop runs here. Setting the pointer alone makes the sequence believe that a modal
    // window is open.
    if (!isNote) *Qel::pWinModal() = h.window();
    // The steps are called directly, once per possible step, so the notices get their turn and
    // have to decline it.
    for (int step = 0; step < StartupSequence::kStepCount; ++step) sequence.runStep();
    EXPECT_EQ(notices, 0) << isNote;
    EXPECT_EQ(boxes, 0) << isNote;
    if (!isNote) EXPECT_EQ(*Qel::pWinModal(), h.window()) << "the window stays modal";
    EXPECT_TRUE(sequence.isDone(StartupSequence::kEngineFiles)) << "the other steps went on";
    if (note) {
      // The note's window must be really gone before the second round, so the messages of its
      // closing are handled first.
      note->close();
      h.pumpPending();
    }
    *Qel::pWinModal() = nullptr;
    // The postponed notices were not marked as done, so a second round shows each of them once.
    for (int step = 0; step < StartupSequence::kStepCount; ++step) sequence.runStep();
    EXPECT_EQ(notices, 1) << isNote;
    EXPECT_EQ(boxes, 1) << "the memo notice";
    EXPECT_EQ(Qel::memoSignatureError, 0);
  }
}
