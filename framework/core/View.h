#pragma once

#include "framework/core/Window.h"

// The framework's general window with its own system window (class
// QELVIEW): menu, icon, scroll ranges with page steps, the layout of its
// children into bars around a client area, the common message handling of
// every view and the saved screen it can repaint from.
class KVO_API View : public Window {
 public:
  explicit View(Window* parent);
  View(Attr& attr, CallBack& callBack);
  ~View() override;

  void init();
  void make(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
  void adjRegion() override;
  void moveWindow(Rect& r) override;
  void setHScrollPos(int position, Event& e) override;
  void setHScrollRangeAndPage(int min, int max, int page) override;
  void setIcon(int id) override;
  void setMenu(Menu& menu, int windowMenuPosition) override;
  void setScreenSaveNumber(int number) override;
  void setVScrollPos(int position, Event& e) override;
  void setVScrollRangeAndPage(int min, int max, int page) override;
  void size(Event& e) override;
  int getHScrollPos() override;
  Menu getMenu() override;
  int getVScrollPos() override;
  int okSetFocus() override;
  int getScreenSaveNumber() override;
  void eventWndProc(Event& e) override;
  int getHScrollPage() override;
  Window* getpWinLastFocus() override;
  int getVScrollPage() override;
  BitMap* pBitMapScreenSave() override;
  void setpWinLastFocus(Window* w) override;
  void setRectRegion(Rect& r) override;
  Rect getRectRegion() override;

  void eventGeneral(Event& e);
  void eventCommand(Event& e);
  void eventSelectMenu(Event& e);
  void eraseBkgd(HDC dc);
  // True when the bitmap cannot serve as this view's saved screen.
  int screenSaveInvalid(BitMap* bitmap);

  std::int16_t active = 1;
  BitMap bitMapScreenSave;
  HICON hIcon = nullptr;
  std::int16_t hPage = 10;
  std::int16_t popup = 0;
  std::int16_t windowMenuPosition = 1;
  Menu menu;
  Window* pWinLastFocus = nullptr;
  std::int16_t screenSaveNumber = 0;
  std::int16_t vPage = 10;
  Rect rectRegion;

  // The menu installed last by any view; it is not installed again.
  static HMENU hMenuInstalled;

 private:
  // Gives the client child the rest of the layout.
  static void placeClient(Window* client, Rect& r);
};
