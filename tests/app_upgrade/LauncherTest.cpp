/*
 * These tests check the launcher in two ways: its command line and file search functions are
 * called directly, and KVO.EXE is run as a process of its own in a temporary program folder. An
 * Installation builds that folder with its own signing key, package puts upgrade packages into the
 * archive, and launch runs the launcher to its end while closing and noting its message boxes. The
 * records left by the started programs then show what was run, from which folder and with which
 * command line.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tools/upsign/SigningKey.h"
#include "tests/app_upgrade/UpgradeFiles.h"
#include "tools/launcher/Launcher.h"

namespace uf = upgradefiles;

namespace {

// Passed through EnumWindows: the caller sets the process to look for, and findBox fills in the
// window or leaves it null.
struct Box {
  HWND window = nullptr;
  DWORD process = 0;
};

// Stops at the first dialog that belongs to the wanted process. The process is compared so that a
// box of some other program on the desktop is not closed by the test.
BOOL CALLBACK findBox(HWND window, LPARAM data) {
  Box& box = *reinterpret_cast<Box*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  // #32770 is the class Windows gives to dialogs, message boxes included.
  if (owner == box.process && std::string(name) == "#32770") {
    box.window = window;
    return FALSE;
  }
  return TRUE;
}

// Called for each child of the box, since the message is held by a child control and not by the
// box itself. The button captions are collected along with it, one text to a line.
BOOL CALLBACK addText(HWND child, LPARAM data) {
  char text[512] = {};
  GetWindowTextA(child, text, sizeof text);
  *reinterpret_cast<std::string*>(data) += std::string(text) + "\n";
  return TRUE;
}

// A program folder with the launcher, the framework library, the program's
// public key and two main programs, and a data directory below it.
struct Installation {
  SigningKey key;
  // Must stay above folder, which the constructor fills from root.path: members are initialised in
  // the order they are declared.
  uf::Folder root;
  std::string folder;
  std::string archive;
  std::vector<std::string> boxTexts;

  // Each installation has its own key pair, so a package passes only if this object signed it. Two
  // main programs are placed, 698 and 699, so that a test can see the newer one being chosen.
  explicit Installation(const std::string& name) : root(name), folder(root.path) {
    key.generate();
    uf::copy(uf::binFolder() + "KVO.EXE", folder + "KVO.EXE");
    uf::copy(uf::binFolder() + "KVOR1699.DLL", folder + "KVOR1699.DLL");
    key.writePublicKey(folder + "KVOUP.KEY");
    uf::placeProbe(folder + "KVORS698.EXE");
    uf::placeProbe(folder + "KVORS699.EXE");
    uf::makeFolders(folder, "DATA\\RAS\\IN\\CODE\\ARC");
    archive = folder + "DATA\\RAS\\IN\\CODE\\ARC\\";
  }

  // Puts the package straight into the archive, where the launcher looks, without the inbox step.
  // The files are not made read-only.
  void package(const std::string& name, bool isSigned = true) {
    ASSERT_TRUE(uf::placeProbe(archive + name));
    if (!isSigned) return;
    ASSERT_TRUE(key.sign(archive + name, archive + name.substr(0, name.size() - 4) + ".SIG"));
  }

  // Runs the launcher in the program folder to its end; a message box it
  // shows is noted and closed.
  void launch(const std::string& commandLine) {
    // CreateProcessA takes the command line as a writable buffer, hence a string of its own and
    // line.data() below.
    std::string line = "\"" + folder + "KVO.EXE\" " + commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA((folder + "KVO.EXE").c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &startup, &process));
    // Each turn waits up to 50 ms for the launcher to end and then looks for a box, so 2400 turns
    // give it at least two minutes.
    for (int i = 0; i < 2400 && WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT; ++i) {
      // The test may own a frame window that the launcher acts on. Handling messages here keeps
      // the launcher from waiting on a window whose thread does not answer.
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      Box box;
      box.process = process.dwProcessId;
      EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
      if (!box.window) continue;
      std::string text;
      EnumChildWindows(box.window, addText, reinterpret_cast<LPARAM>(&text));
      // A box seen while it is still being made has no text yet.
      if (!IsWindowVisible(box.window) || text.find("KVO") == std::string::npos) continue;
      boxTexts.push_back(text);
      // Has the effect of pressing OK. The message is posted, so the test does not wait for the
      // other process to handle it.
      PostMessageA(box.window, WM_COMMAND, IDOK, 0);
    }
    // Tells a launcher that ended from a loop that ran out of turns.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
};

}  // namespace

TEST(LauncherCommandLine, TheDataDirectoryIsTheFirstWordThatIsNoSwitch) {
  // Only spaces part the words. /XD:\PRAC is therefore one switch and gives no directory, a slash
  // inside D:\PRAC/2 does no harm, and a leading tab stays part of the word.
  const struct {
    const char* commandLine;
    const char* word;
  } cases[] = {
      {"", ""},
      {"/T /W", ""},
      {"   D:\\PRACDATA", "D:\\PRACDATA"},
      {"/T D:\\PRACDATA /W", "D:\\PRACDATA"},
      {"/XD:\\PRAC", ""},
      {"/X D:\\PRAC/2 /Y", "D:\\PRAC/2"},
      {"\tD:\\PRAC", "\tD:\\PRAC"},
      {"DATA OTHER", "DATA"},
  };
  for (const auto& c : cases) EXPECT_EQ(launcher::dataDirectoryWord(c.commandLine), c.word) << c.commandLine;
}

TEST(LauncherFiles, TheGreatestNameOfTheNormalFilesIsFound) {
  const uf::Folder root("newest");
  const std::string& folder = root.path;
  // Of these, 700 is made hidden and 701 system, and 702 is added as a folder. All three names are
  // greater than KVORS699.EXE, yet it is the one found.
  for (const char* name : {"KVORS698.EXE", "KVORS699.EXE", "KVORS700.EXE", "KVORS701.EXE"})
    uf::write(folder + name, "x");
  SetFileAttributesA((folder + "KVORS700.EXE").c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesA((folder + "KVORS701.EXE").c_str(), FILE_ATTRIBUTE_SYSTEM);
  CreateDirectoryA((folder + "KVORS702.EXE").c_str(), nullptr);
  std::string name = "untouched";
  ASSERT_EQ(launcher::findNewestFile(name, folder + "KVORS???.EXE"), 1);
  EXPECT_EQ(name, "KVORS699.EXE");
  name = "untouched";
  // Without a match the result is 0 and the caller's string keeps its old value.
  EXPECT_EQ(launcher::findNewestFile(name, folder + "KVOUP???.EXE"), 0);
  EXPECT_EQ(name, "untouched");
}

TEST(Launcher, StartsTheNewestMainProgramWithItsCommandLineAfterL) {
  Installation i("main");
  ASSERT_TRUE(i.key.isReady());
  // The two spaces have to arrive unchanged: the launcher passes the command line on as it stands,
  // behind its own /L.
  i.launch("/T  DATA");
  const std::vector<std::string> started = uf::starts(i.folder);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], "\"" + i.folder + "KVORS699.EXE\" /L /T  DATA");
}

// The package runs from a copy in the program's own folder, and only once:
// at the next start the launcher finds it no more.
TEST(Launcher, StartsASignedWaitingPackageOnceFromACopyInThePrograms) {
  Installation i("package");
  i.package("KVOUP700.EXE");
  i.package("KVOUP701.EXE");
  uf::write(i.archive + "VERSION.DLL", "placed beside the package");
  // The hidden package is passed over, so KVOUP701 is the one to start.
  SetFileAttributesA((i.archive + "KVOUP700.EXE").c_str(), FILE_ATTRIBUTE_HIDDEN);
  i.launch("DATA");
  const std::string copy = i.folder + "UPGRADE\\";
  const std::vector<std::string> started = uf::starts(copy);
  ASSERT_EQ(started.size(), 1u);
  // The package receives the path of the newest main program followed by what that program would
  // have been given. The launcher does not start the main program itself this time.
  EXPECT_EQ(started[0], "\"" + copy + "KVOUP701.EXE\" " + i.folder + "KVORS699.EXE /L DATA");
  EXPECT_FALSE(uf::exists(copy + "VERSION.DLL"));
  EXPECT_TRUE(uf::starts(i.archive, false).empty());
  EXPECT_TRUE(uf::starts(i.folder, false).empty());
  EXPECT_FALSE(uf::exists(i.archive + "KVOUP701.EXE"));
  EXPECT_FALSE(uf::exists(i.archive + "KVOUP701.SIG"));
  EXPECT_TRUE(i.boxTexts.empty());

  i.launch("DATA");
  // The records add up over both launches, so a count of one means that the second launch started
  // no package.
  EXPECT_EQ(uf::starts(copy, false).size(), 1u) << "not started again";
  const std::vector<std::string> next = uf::starts(i.folder);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0], "\"" + i.folder + "KVORS699.EXE\" /L DATA");
}

TEST(Launcher, RefusesAPackageNotNewerThanTheMainProgramOrSignedUnderAnotherName) {
  for (const bool isRenamed : {false, true}) {
    // KVOUP999 is newer than the main program and fails only on its name, while KVOUP699 is
    // properly signed but has the same version as KVORS699.
    Installation i(isRenamed ? "renamed" : "older");
    if (isRenamed) {
      i.package("KVOUP700.EXE");
      MoveFileA((i.archive + "KVOUP700.EXE").c_str(), (i.archive + "KVOUP999.EXE").c_str());
      MoveFileA((i.archive + "KVOUP700.SIG").c_str(), (i.archive + "KVOUP999.SIG").c_str());
    } else {
      i.package("KVOUP699.EXE");
    }
    const std::string name = isRenamed ? "KVOUP999.EXE" : "KVOUP699.EXE";
    i.launch("DATA");
    // Refusing a package does not end the launch: after the message the main program starts as
    // usual.
    const std::vector<std::string> started = uf::starts(i.folder);
    ASSERT_EQ(started.size(), 1u) << name;
    EXPECT_EQ(started[0], "\"" + i.folder + "KVORS699.EXE\" /L DATA");
    EXPECT_TRUE(uf::starts(i.folder + "UPGRADE\\", false).empty()) << name;
    EXPECT_TRUE(uf::exists(i.archive + "REJECTED\\" + name)) << name;
    ASSERT_EQ(i.boxTexts.size(), 1u) << name;
    EXPECT_NE(i.boxTexts[0].find(isRenamed ? "its signature does not match" : "it is not newer"), std::string::npos)
        << i.boxTexts[0];
  }
}

TEST(Launcher, RefusesAnUnsignedOrAlteredPackageAndStartsTheMainProgram) {
  for (const bool isAltered : {false, true}) {
    Installation i(isAltered ? "altered" : "unsigned");
    // As the signing flag, isAltered gives the first round no signature and the second a genuine
    // one that the changed last byte no longer fits.
    i.package("KVOUP700.EXE", isAltered);
    if (isAltered) {
      std::string bytes = uf::read(i.archive + "KVOUP700.EXE");
      bytes[bytes.size() - 1] ^= 1;
      uf::write(i.archive + "KVOUP700.EXE", bytes);
    }
    i.launch("DATA");
    EXPECT_TRUE(uf::starts(i.archive, false).empty());
    const std::vector<std::string> started = uf::starts(i.folder);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], "\"" + i.folder + "KVORS699.EXE\" /L DATA");
    EXPECT_FALSE(uf::exists(i.archive + "KVOUP700.EXE"));
    EXPECT_TRUE(uf::exists(i.archive + "REJECTED\\KVOUP700.EXE"));
    EXPECT_EQ(uf::exists(i.archive + "REJECTED\\KVOUP700.SIG"), isAltered);
    ASSERT_EQ(i.boxTexts.size(), 1u);
    EXPECT_NE(i.boxTexts[0].find("KVOUP700.EXE was not started"), std::string::npos);
  }
}

TEST(Launcher, APackageOfAnotherDataDirectoryIsNotFound) {
  Installation i("other");
  uf::makeFolders(i.folder, "OTHER\\RAS\\IN\\CODE\\ARC");
  const std::string otherArchive = i.folder + "OTHER\\RAS\\IN\\CODE\\ARC\\";
  uf::placeProbe(otherArchive + "KVOUP700.EXE");
  i.key.sign(otherArchive + "KVOUP700.EXE", otherArchive + "KVOUP700.SIG");
  // /W is a switch, so the command line names no data directory. The package in OTHER is properly
  // signed and would be new enough, so only its place keeps it from being started.
  i.launch("/W");
  const std::vector<std::string> started = uf::starts(i.folder);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], "\"" + i.folder + "KVORS699.EXE\" /L /W");
  EXPECT_TRUE(uf::starts(otherArchive, false).empty());
}

TEST(Launcher, StartsNothingWithoutAMainProgramOrWithAPathOverTheLimit) {
  Installation i("nothing");
  i.package("KVOUP700.EXE");
  // 300 characters are more than the 260 of MAX_PATH. Both main programs are still there, so the
  // length alone has to prevent the start.
  i.launch(std::string(300, 'D'));
  // DeleteFileA fails on a read-only file, so the attributes are cleared first.
  SetFileAttributesA((i.folder + "KVORS698.EXE").c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA((i.folder + "KVORS698.EXE").c_str());
  DeleteFileA((i.folder + "KVORS699.EXE").c_str());
  i.launch("DATA");
  Sleep(300);
  EXPECT_TRUE(uf::starts(i.folder, false).empty());
  EXPECT_TRUE(uf::starts(i.archive, false).empty());
  // Without a main program the waiting package is neither started nor used up, although it is
  // properly signed.
  EXPECT_TRUE(uf::exists(i.archive + "KVOUP700.EXE"));
}

TEST(Launcher, WhenWindowsRefusesTheStartTheRunningFrameComesForwardMaximized) {
  Installation i("refused");
  // Both files are replaced, so there is no older program that could start instead.
  for (const char* name : {"KVORS698.EXE", "KVORS699.EXE"}) uf::write(i.folder + name, "not a program");
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = DefWindowProcA;
  frameClass.hInstance = GetModuleHandleA(nullptr);
  frameClass.lpszClassName = "QELFRAME";
  RegisterClassA(&frameClass);
  // Created without WS_VISIBLE, so the frame is hidden and at normal size until the launcher
  // brings it forward.
  HWND frame = CreateWindowA("QELFRAME", "running", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                             frameClass.hInstance, nullptr);
  ASSERT_NE(frame, nullptr);
  i.launch("DATA");
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  EXPECT_TRUE(IsZoomed(frame));
  EXPECT_TRUE(IsWindowVisible(frame));
  DestroyWindow(frame);
  // A class can be removed only after its last window is gone, so the frame is destroyed first.
  UnregisterClassA("QELFRAME", frameClass.hInstance);
}
