/*
 * Checks the framework values that read from or convert against a real system window: String,
 * Point, Rect and Event. Each test creates popup windows of standard classes through LentWindow
 * and compares the framework's answers with what Windows itself holds or computes. The windows are
 * never shown, and each lives until its test ends.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "framework/core/Event.h"
#include "framework/core/Point.h"
#include "framework/core/Rect.h"
#include "framework/core/String.h"
#include "framework/core/Window.h"

namespace {

// A framework window object lent a system window of a standard class for the
// length of a test; it gives the handle back before it is destroyed.
struct LentWindow {
  LentWindow(const char* systemClass, const char* caption, DWORD style) {
    // The position away from the screen's corner makes a conversion that does nothing show up as a
    // wrong result.
    hwnd = CreateWindowExA(0, systemClass, caption, style, 100, 50, 120, 80, nullptr, nullptr, nullptr, nullptr);
    window.hWnd = hwnd;
  }
  ~LentWindow() {
    // The window member is destroyed after this body has run, so its destructor must find no
    // handle to a system window that is already gone.
    window.hWnd = nullptr;
    DestroyWindow(hwnd);
  }
  HWND hwnd;
  Window window;
};

}  // namespace

TEST(WindowValues, CaptionAndItemTextsOfAWindow) {
  LentWindow edit("EDIT", "Caption text", WS_POPUP);
  ASSERT_NE(edit.hwnd, nullptr);
  EXPECT_STREQ(String(&edit.window).pText(), "Caption text");
  // A null window gives a null text pointer, not an empty text; the cast selects the constructor
  // taking a Window.
  EXPECT_EQ(static_cast<char*>(String(static_cast<Window*>(nullptr))), nullptr);

  LentWindow list("LISTBOX", "", WS_POPUP);
  SendMessageA(list.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("first"));
  // The last argument is 1 for a list box and 0 for a combo box, which answer to different
  // messages.
  EXPECT_STREQ(String(&list.window, 0, 1).pText(), "first");
  // Index -1, the list box's answer for no selection, gives an empty text.
  EXPECT_EQ(String(&list.window, -1, 1).length(), 0u);

  LentWindow combo("COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST);
  SendMessageA(combo.hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  EXPECT_STREQ(String(&combo.window, 0, 0).pText(), "item");
}

TEST(WindowValues, ScreenConversionsOfPointsAndRects) {
  LentWindow popup("STATIC", "", WS_POPUP);
  POINT origin{0, 0};
  // Windows supplies the expected origin, so the test holds wherever the popup really lands.
  ClientToScreen(popup.hwnd, &origin);
  Point p(3, 4);
  p.clientToScreen(&popup.window);
  EXPECT_EQ(p.x, origin.x + 3);
  EXPECT_EQ(p.y, origin.y + 4);
  p.screenToClient(&popup.window);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  Rect r(3, 4, 10, 20);
  r.clientToScreen(&popup.window);
  EXPECT_EQ(r.x, origin.x + 3);
  // Only the corner moves; the size is the same in both coordinate systems.
  EXPECT_EQ(r.width, 10);
  r.screenToClient(&popup.window);
  EXPECT_EQ(r.isEqual(Rect(3, 4, 10, 20)), 1);
}

TEST(WindowValues, EventWindowOfAForeignHandleIsNull) {
  LentWindow edit("EDIT", "", WS_POPUP);
  // WM_COMMAND carries the control's handle in lParam. Setting hWnd on the lent Window is not
  // enough for pWin() to find it.
  Event e(WM_COMMAND, 0, reinterpret_cast<LPARAM>(edit.hwnd));
  EXPECT_EQ(e.pWin(), nullptr);
}
