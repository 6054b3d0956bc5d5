/*
 * Builds the program's frame inside the test process and takes it down again. The constructor sets
 * the shared flags, makes the data directory, writes the INI file and fills the argument array
 * before it hands the harness the callback that creates the frame. The menu queries then read the
 * live menu of the frame's window, and answerBoxes queues handlers that fill titles as boxes
 * appear.
 */
#include "tests/app_shell/FrameFixture.h"

#include <windows.h>

#include <cstdio>
#include <fstream>

#include "app/shell/FrameState.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace kvo::test {

namespace {

void resetFrameState() {
  // These flags are shared by the whole process, so a bar switched off in one run would still be
  // off in the next.
  frame::showToolBar = frame::showStatusBar = frame::showSideBar = 1;
  frame::showEditButtons = frame::showFileButtons = 1;
  frame::documentMenusEnabled = 0;
  frame::supervisorAccepted = 0;
  frame::reportDumpOpen = 0;
}

}  // namespace

FrameRun::FrameRun(const std::string& iniText, std::vector<std::string> arguments, const MakeFrame& make) {
  resetFrameState();
  data = std::make_unique<DataFolder>("shell-");
  mkdata::EngineStore store;
  mkdata::DataDirectoryReport report;
  mkdata::createDataDirectory(data->folder, mkdata::DataDirectoryOptions{}, store, report);
  iniPath = data->folder + "\\KVO.INI";
  writeIni(iniText);
  IniFile::setPath(String(iniPath.c_str()));
  argumentText.push_back("KVORS699.EXE");
  for (auto& a : arguments) argumentText.push_back(a == "$DATA" ? data->folder : a);
  // Pointers are taken only once argumentText is complete, because a later push_back could move
  // the strings and leave them dangling.
  for (auto& a : argumentText) argumentPointers.push_back(a.data());
  argumentPointers.push_back(nullptr);
  harness = std::make_unique<GuiHarness>([this, make] {
    // The closing null is not counted: the default arguments give argc 3 and four pointers.
    Qel::pQelData->argc = static_cast<std::int16_t>(argumentText.size());
    Qel::pQelData->argv = argumentPointers.data();
    Attr attr(nullptr, Rect(0, 0, 640, 480), String());
    return static_cast<Applic*>(make ? make(attr) : new MainFrame(attr));
  });
}

FrameRun::~FrameRun() {
  // The frame goes first, while its data folder and argument strings still exist.
  harness.reset();
  IniFile::setPath(String());
  resetFrameState();
}

MainFrame* FrameRun::frame() const { return dynamic_cast<MainFrame*>(harness->window()); }

HMENU FrameRun::menu() const { return GetMenu(harness->applicWindow()); }

int FrameRun::enabled(int id) const {
  const UINT state = GetMenuState(menu(), static_cast<UINT>(id), MF_BYCOMMAND);
  // This -1 has all bits set, so testing the mask first would report a missing item as greyed.
  if (state == static_cast<UINT>(-1)) return -1;
  return state & (MF_GRAYED | MF_DISABLED) ? 0 : 1;
}

int FrameRun::checked(int id) const {
  const UINT state = GetMenuState(menu(), static_cast<UINT>(id), MF_BYCOMMAND);
  return state & MF_CHECKED ? 1 : 0;
}

void FrameRun::writeIni(const std::string& text) const {
  std::ofstream out(iniPath, std::ios::binary | std::ios::trunc);
  out << text;
}

void FrameRun::answerBoxes(std::vector<int> commands) {
  for (int command : commands) {
    harness->answerModal([this, command](Window* w) {
      char title[256] = {};
      GetWindowTextA(w->hWnd, title, sizeof title);
      titles.emplace_back(title);
      PostMessageA(w->hWnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
    });
  }
}

}  // namespace kvo::test
