/*
 * Checks how the start-up banner appears, where it stands, which picture it shows and what ends
 * it. Each test makes a GuiHarness before the banner, and the timed tests move the framework's
 * clock by hand, so no real time has to pass. Qel::onModal and Qel::isAL are shared by the whole
 * process: the first is 1 while the banner holds the application back, the second chooses the
 * picture.
 */
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/BitMap.h"
#include "framework/core/BootBanner.h"
#include "framework/core/Qel.h"
#include "framework/ui/CustomControl.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// The 10 by 10 rectangle does not set the final size; the centring test finds 493 by 272.
BootBanner* showBanner() {
  Attr attr(nullptr, Rect(0, 0, 10, 10), String("banner"));
  CallBack none;
  return new BootBanner(attr, none);
}

// The first call only fetches the dimensions, from which the buffer is sized as bytes per row
// times rows.
std::vector<unsigned char> bitsOf(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  std::vector<unsigned char> bits(static_cast<size_t>(info.bmWidthBytes) * info.bmHeight);
  GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
  return bits;
}

// The picture the banner shows.
HBITMAP pictureOf(BootBanner* banner) {
  auto* face = static_cast<CustomControl*>(banner->childList().pObject(1));
  return face ? face->bitmap.handle() : nullptr;
}

}  // namespace

TEST(Banner, ClosesAfterItsPeriodByTheFrameworkClock) {
  GuiHarness h;
  BootBanner* banner = showBanner();
  WindowGuard alive(banner);
  EXPECT_EQ(Qel::onModal, 1);
  EXPECT_TRUE(IsWindowVisible(banner->hWnd));
  // One unit short of the period and then one more pin the closing to the exact tick.
  h.advanceClock(BootBanner::kDisplayPeriod - 1);
  EXPECT_TRUE(alive.alive());
  h.advanceClock(1);
  EXPECT_FALSE(alive.alive());
  EXPECT_EQ(Qel::onModal, 0);
}

TEST(Banner, LeftOrRightClickClosesItAtTheNextTick) {
  for (auto press : {&GuiHarness::click, &GuiHarness::rightClick}) {
    GuiHarness h;
    BootBanner* banner = showBanner();
    WindowGuard alive(banner);
    // The handle is saved now because banner may not be read once the window has closed.
    HWND hwnd = banner->hWnd;
    press(hwnd, Point(20, 20));
    EXPECT_EQ(Qel::onModal, 0);
    h.advanceClock(1);
    EXPECT_FALSE(alive.alive());
    EXPECT_FALSE(IsWindow(hwnd));
  }
}

// The inner block destroys the harness while the banner is still open, so the count must fall
// without a click or a tick.
TEST(Banner, GoingWithItsApplicationWindowEndsTheHoldBack) {
  {
    GuiHarness h;
    showBanner();
    EXPECT_EQ(Qel::onModal, 1);
  }
  EXPECT_EQ(Qel::onModal, 0);
}

TEST(Banner, IsCentredOnTheApplicationWindow) {
  GuiHarness h;
  MoveWindow(h.applicWindow(), 120, 70, 700, 500, TRUE);
  BootBanner* banner = showBanner();
  RECT inner{};
  GetClientRect(h.applicWindow(), &inner);
  POINT origin{0, 0};
  ClientToScreen(h.applicWindow(), &origin);
  RECT r{};
  GetWindowRect(banner->hWnd, &r);
  EXPECT_EQ(r.right - r.left, 493);
  EXPECT_EQ(r.bottom - r.top, 272);
  // Centring is measured in the client area, not the outer frame: a client width of 693 would
  // leave 200, so the banner starts 100 to the right of the client's origin.
  EXPECT_EQ(r.left, origin.x + (inner.right - 493) / 2);
  EXPECT_EQ(r.top, origin.y + (inner.bottom - 272) / 2);
  EXPECT_EQ(GetWindow(banner->hWnd, GW_OWNER), h.applicWindow());
}

TEST(Banner, ShowsTheSecondPictureWhenSwitched) {
  GuiHarness h;
  BitMap first(BootBanner::kPicture, 0), second(BootBanner::kPictureAL, 0);
  ASSERT_NE(bitsOf(first.handle()), bitsOf(second.handle())) << "the two pictures differ";
  BootBanner* plain = showBanner();
  EXPECT_EQ(bitsOf(pictureOf(plain)), bitsOf(first.handle()));
  plain->close();
  Qel::isAL = 1;
  BootBanner* other = showBanner();
  // Set back as soon as the banner is made, so that later tests do not inherit the switch.
  Qel::isAL = 0;
  EXPECT_EQ(bitsOf(pictureOf(other)), bitsOf(second.handle()));
}
