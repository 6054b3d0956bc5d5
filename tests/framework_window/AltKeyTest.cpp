#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "framework/core/Qel.h"
#include "tests/harness/GuiHarness.h"
#include "tests/harness/TestApplic.h"

using kvo::test::GuiHarness;

namespace {

constexpr int kAcceleratorCommand = 4711;

// Counts the requests to enter the menu bar from the keyboard, and keeps
// them from the system, so that no menu loop starts in the test.
WNDPROC framed = nullptr;
int menuRequests = 0;

LRESULT CALLBACK countMenuRequests(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) {
    ++menuRequests;
    return 0;
  }
  return CallWindowProcA(framed, hwnd, message, wParam, lParam);
}

// Key messages as the system sends them: the scan code and, for keys
// pressed with Alt, the context bit; releases with the previous-state and
// transition bits.
LPARAM keyData(int scan, bool alt, bool release) {
  LPARAM data = 1 | (static_cast<LPARAM>(scan) << 16);
  if (alt) data |= 1L << 29;
  if (release) data |= static_cast<LPARAM>(0xC0000000UL);
  return data;
}

struct Key {
  UINT message;
  WPARAM key;
};

class AltKey : public ::testing::Test {
 protected:
  void SetUp() override {
    ACCEL entry{FALT | FVIRTKEY, 'T', kAcceleratorCommand};
    table = CreateAcceleratorTableA(&entry, 1);
    Qel::pQelData->accelerators = table;
    menuRequests = 0;
    framed = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(h.applicWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&countMenuRequests)));
  }
  void TearDown() override {
    holdAlt(false);
    SetWindowLongPtrA(h.applicWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(framed));
    Qel::pQelData->accelerators = nullptr;
    DestroyAcceleratorTable(table);
  }

  // Posted keys do not move the keyboard state, so the Alt key's state is
  // set as it goes down and up, and each key is handled before the next.
  void press(const std::vector<Key>& keys) {
    for (const Key& k : keys) {
      const bool release = k.message == WM_SYSKEYUP || k.message == WM_KEYUP;
      const bool alt = k.message == WM_SYSKEYDOWN || k.message == WM_SYSKEYUP;
      if (k.key == VK_MENU) holdAlt(!release);
      const int scan = k.key == VK_MENU ? 0x38 : 0x14;
      PostMessageA(h.applicWindow(), k.message, k.key, keyData(scan, alt, release));
      h.pumpPending();
    }
  }

  static void holdAlt(bool down) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_MENU] = down ? 0x80 : 0;
    state[VK_LMENU] = state[VK_MENU];
    SetKeyboardState(state);
  }

  int commandsSeen() const {
    int n = 0;
    for (int id : h.applic()->commands) n += id == kAcceleratorCommand ? 1 : 0;
    return n;
  }

  GuiHarness h;
  HACCEL table = nullptr;
};

}  // namespace

// After an Alt+letter shortcut the Alt key's release does not enter the
// menu bar, whichever key is let go first; Alt pressed and let go alone
// still does.
TEST_F(AltKey, TheReleaseAfterAShortcutLeavesTheMenuBarAlone) {
  const Key altDown{WM_SYSKEYDOWN, VK_MENU}, letterDown{WM_SYSKEYDOWN, 'T'};
  const Key letterUp{WM_SYSKEYUP, 'T'}, altUp{WM_SYSKEYUP, VK_MENU}, altUpAlone{WM_KEYUP, VK_MENU};
  const struct {
    const char* name;
    std::vector<Key> keys;
    int commands;
    int menuRequests;
  } cases[] = {
      {"letter let go first", {altDown, letterDown, letterUp, altUp}, 1, 0},
      {"Alt let go first", {altDown, letterDown, altUpAlone, {WM_KEYUP, 'T'}}, 1, 0},
      {"Alt alone", {altDown, altUp}, 0, 1},
      {"shortcut twice", {altDown, letterDown, letterUp, letterDown, letterUp, altUp}, 2, 0},
  };
  int commandsBefore = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    menuRequests = 0;
    press(c.keys);
    EXPECT_EQ(commandsSeen() - commandsBefore, c.commands);
    EXPECT_EQ(menuRequests, c.menuRequests);
    commandsBefore = commandsSeen();
  }
}
