/*
 * Checks the framework's bitmaps, fonts and menus against the values they must report or set in
 * Windows. Bitmap handles share a counted body whose bytes are added up in Object::bitmapMemory,
 * so copying, loading, clearing and destroying are tested together. A GuiHarness lives through
 * each test, since the shared resources in Qel are loaded with the application.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "framework/core/BitMap.h"
#include "framework/core/Font.h"
#include "framework/core/Menu.h"
#include "framework/core/Qel.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

TEST(Graphics, FrameworkBitmapsHaveTheirSizes) {
  GuiHarness h;
  struct Size {
    int id, width, height;
  };
  const Size sizes[] = {
      {1, 14, 12},  {2, 22, 22},  {3, 14, 12},  {4, 22, 22},  {5, 14, 12},  {6, 14, 12},  {7, 14, 12},
      {8, 14, 12},  {9, 14, 12},  {10, 14, 12}, {11, 14, 12}, {12, 14, 12}, {13, 14, 12}, {14, 14, 12},
      {15, 14, 12}, {16, 22, 12}, {17, 22, 12}, {18, 22, 12}, {19, 22, 12}, {20, 22, 22}, {21, 22, 22},
      {22, 22, 22}, {23, 22, 22}, {24, 20, 20}, {25, 20, 12}, {26, 11, 12}, {27, 9, 8},   {28, 19, 19},
      {29, 5, 5},   {30, 14, 11}, {31, 14, 11}, {32, 14, 11}, {33, 14, 11}, {34, 14, 11}, {35, 14, 11},
      {36, 14, 11}, {37, 19, 19}, {38, 26, 37}, {39, 26, 37}, {40, 26, 37}, {41, 8, 8},   {42, 8, 8},
      {43, 28, 28}, {44, 28, 28}, {45, 28, 28}, {46, 28, 28}, {47, 493, 272}, {48, 493, 272},
  };
  for (const Size& s : sizes) {
    BitMap b(s.id, 0);
    Rect r = b.rect();
    EXPECT_EQ(r.width, s.width) << "bitmap " << s.id;
    EXPECT_EQ(r.height, s.height) << "bitmap " << s.id;
  }
  EXPECT_EQ(Qel::pBitMapOk->rect().width, 14);
  EXPECT_EQ(Qel::pBitMapStop->rect().height, 28);
}

TEST(Graphics, BitmapBodiesAreSharedAndCounted) {
  GuiHarness h;
  // The framework's own bitmaps may already be counted, so the test compares differences from this
  // value.
  const long before = Object::bitmapMemory;
  {
    BitMap banner(47, 0);
    ASSERT_NE(banner.handle(), nullptr);
    // 493 times 272 is 134096 pixels, and at half a byte each that makes 67048 bytes; rows are
    // counted without padding.
    EXPECT_EQ(BitMap::sizeOf(banner.handle()), 67048) << "16 colours: four bits per pixel";
    EXPECT_EQ(Object::bitmapMemory - before, 67048);
    BitMap copy(banner);
    // Loading gives the copy a body of its own, whereas clear below acts on the body that sharer
    // and copy have in common.
    copy.load(1, 0);
    EXPECT_EQ(banner.rect().width, 493) << "loading into a copy leaves the first picture";
    EXPECT_EQ(copy.rect().width, 14);
    BitMap sharer(copy);
    sharer.clear();
    EXPECT_EQ(copy.handle(), nullptr) << "clear empties every handle of the body";
    BitMap missing(999, 0);
    EXPECT_EQ(missing.rect().width, 0);
  }
  // The block has ended and its four bitmaps are destroyed, so a body that was not released would
  // show here.
  EXPECT_EQ(Object::bitmapMemory, before);
}

// The first argument picks the face: 7 gives Modern, 4 gives Helv, 1 takes the name passed in, and
// 0 leaves the name empty even when one is passed.
TEST(Graphics, FontFacesAndCharacterSets) {
  GuiHarness h;
  LOGFONTA modern = Font::describe(7, 12, 0, 0, 0, 0, nullptr);
  EXPECT_STREQ(modern.lfFaceName, "Modern");
  EXPECT_EQ(modern.lfCharSet, OEM_CHARSET);
  EXPECT_EQ(modern.lfWeight, FW_NORMAL);
  LOGFONTA named = Font::describe(1, 12, 1, 0, 1, 0, "Courier New");
  EXPECT_STREQ(named.lfFaceName, "Courier New");
  EXPECT_EQ(named.lfWeight, FW_BOLD);
  EXPECT_EQ(named.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(named.lfUnderline, 1);
  EXPECT_STREQ(Font::describe(4, 8, 1, 0, 0, 0, nullptr).lfFaceName, "Helv");
  EXPECT_STREQ(Font::describe(0, 8, 0, 0, 0, 0, "ignored").lfFaceName, "");
  Font f(3, 12, 0, 0, 0, 0, nullptr);
  EXPECT_NE(f.handle(), nullptr);
  EXPECT_GT(Qel::getTextExtent(String("Hello"), f), 0);
}

TEST(Graphics, MenusCheckAndGreyTheirItems) {
  GuiHarness h;
  Menu none;
  EXPECT_EQ(none.setCheck(100, 1), 0);
  EXPECT_EQ(none.setEnable(100, 0), 0);
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 100, "Item");
  Menu m;
  m.set(popup);
  // The answer is the item's state before the call. MF_UNCHECKED is 0, the same as the answer of a
  // menu without a handle, so the new state is read back from Windows.
  EXPECT_EQ(m.setCheck(100, 1), static_cast<int>(MF_UNCHECKED));
  EXPECT_EQ(GetMenuState(popup, 100, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  m.setEnable(100, 0);
  EXPECT_TRUE(GetMenuState(popup, 100, MF_BYCOMMAND) & MF_GRAYED);
  DestroyMenu(popup);
}
