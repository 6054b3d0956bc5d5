// Shows a framework window with bars and painted boxes for a while, so people
// can look at the window core (screenshots under a virtual desktop).
#include <windows.h>

#include <cstdlib>

#include "framework/core/Qel.h"
#include "tests/harness/GuiHarness.h"

namespace {

// Paint handlers for one view, which it points to without owning; main attaches each handler
// through an evPaint callback.
class Painter : public Object {
 public:
  explicit Painter(View* v) : view(v) {}

  void paintBoxes(Event&) {
    const COLORREF colours[] = {RGB(192, 0, 0), RGB(0, 128, 0), RGB(0, 0, 160), RGB(200, 160, 0)};
    for (int i = 0; i < 4; ++i) {
      // The grey shadow goes first, 4 pixels right and down, so the box painted over it leaves
      // just its right and lower edges. Boxes 90 wide at a step of 110 start at 20, 130, 240 and
      // 350.
      Rect shadow(24 + i * 110, 34, 90, 70);
      view->pen(RGB(128, 128, 128), PS_SOLID, 1);
      view->brush(RGB(128, 128, 128), BS_SOLID, 0);
      view->rectangle(shadow);
      Rect box(20 + i * 110, 30, 90, 70);
      view->pen(RGB(0, 0, 0), PS_SOLID, 1);
      view->brush(static_cast<long>(colours[i]), BS_SOLID, 0);
      view->rectangle(box);
    }
    Rect round(20, 130, 200, 60);
    view->brush(RGB(255, 255, 255), BS_SOLID, 0);
    view->ellipse(round);
    view->bkgdMode(0);
    Point caption(20, 8);
    view->textOut(caption, "Painted by the framework window core");
    BitMap* glyphs[] = {Qel::pBitMapOk, Qel::pBitMapCancel, Qel::pBitMapSave, Qel::pBitMapAdd,
                        Qel::pBitMapDelete, Qel::pBitMapFind, Qel::pBitMapExclaim, Qel::pBitMapInformation,
                        Qel::pBitMapQuestion, Qel::pBitMapStop};
    int x = 240;
    for (BitMap* b : glyphs) {
      if (!b) continue;
      Point at(x, 140);
      view->bitMap(at, *b, SRCCOPY);
      // Moves on only after a glyph was drawn, so a null one leaves no gap; a 16 pixel glyph at
      // 240 puts the next at 264.
      x += b->rect().width + 8;
    }
  }

  void paintStatus(Event&) {
    view->bkgdMode(0);
    Point at(6, 4);
    view->textOut(at, "Status: ready");
  }

  View* view;
};

View* bar(Window* parent, Rect r, RegionType region, int order) {
  Attr attr(parent, r, String("bar"), 0, WS_VISIBLE);
  CallBack none;
  View* v = new View(attr, none);
  v->setRegionType(region, order);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  // Milliseconds to stay open; an argument that is not a number gives 0 through atoi.
  const DWORD holdMs = argc > 1 ? static_cast<DWORD>(std::atoi(argv[1])) : 4000;
  // Starts the framework and makes the application window, so it comes before the views and the
  // Qel bitmaps.
  kvo::test::GuiHarness h;
  kvo::test::TestApplic* app = h.applic();
  SetWindowTextA(app->hWnd, "KVO window core");
  MoveWindow(app->hWnd, 40, 40, 720, 420, TRUE);

  View* top = bar(app, Rect(0, 0, 10, 28), rtTop, 0);
  top->windowBrushBitMap(*Qel::pBitMapSteel);
  View* status = bar(app, Rect(0, 0, 10, 24), rtBottom, 0);
  status->windowBrush(RGB(192, 192, 192), BS_SOLID, 0);
  View* side = bar(app, Rect(0, 0, 90, 10), rtLeft, 0);
  side->windowBrush(RGB(0, 128, 128), BS_SOLID, 0);
  View* client = bar(app, Rect(0, 0, 10, 10), rtClient, 0);
  client->windowBrush(RGB(255, 255, 255), BS_SOLID, 0);

  Painter boxes(client);
  client->insertCallBack(CallBack(&Painter::paintBoxes, &boxes, evPaint));
  Painter text(status);
  status->insertCallBack(CallBack(&Painter::paintStatus, &text, evPaint));
  app->adjRegion();
  InvalidateRect(app->hWnd, nullptr, TRUE);
  // The condition never holds, so the window stays until the time is up or WM_QUIT ends the pump.
  h.pumpUntil([] { return false; }, holdMs);
  return 0;
}
