/*
 * Creates a view's system window, lays out its children and answers its messages. eventWndProc
 * sends an event through eventGeneral, which tries menu selection, commands and the shared Window
 * handling before its own cases; a handled event or a destroyed view ends the chain. A size event
 * leads to adjRegion, which gives bars the edges and the client the rest. The installed menu
 * handle and the numbered saved screens are shared between views.
 */
#include "framework/core/View.h"

#include <memory>
#include <vector>

#include "framework/core/Applic.h"
#include "framework/core/Elements.h"
#include "framework/core/Qel.h"

HMENU View::hMenuInstalled = nullptr;

View::View(Window* parent) : Window(parent) { init(); }

View::View(Attr& attr, CallBack& callBack) : Window(attr.pParent) {
  init();
  make(attr, callBack);
}

View::~View() {
  // Windows may reuse a freed handle, and setMenu would then take a new menu for the installed
  // one, so the record goes first.
  if (hMenuInstalled && hMenuInstalled == menu.handle()) hMenuInstalled = nullptr;
  menu.free();
  bitMapScreenSave.free();
}

void View::init() {
  active = 1;
  hIcon = nullptr;
  hPage = 10;
  popup = 0;
  windowMenuPosition = 1;
  pWinLastFocus = nullptr;
  screenSaveNumber = 0;
  vPage = 10;
}

int View::isA(ClassType t) { return t == ctView ? 1 : 0; }

void View::make(Attr& attr, CallBack& callBack) {
  attr.winClass = 9;
  DWORD style = attr.style ? attr.style : WS_OVERLAPPEDWINDOW;
  style |= WS_CLIPCHILDREN;
  if (!(style & WS_POPUP) && attr.pParent) style |= WS_CHILD;
  attr.style = style;
  // Windows places popups in screen coordinates, while the caller counts from the parent's client
  // area: with that area at (200, 100), (10, 20) becomes (210, 120). The popup flag makes
  // moveWindow add the same shift.
  if ((style & WS_POPUP) && attr.pParent && attr.pParent->hWnd) {
    POINT origin{0, 0};
    ClientToScreen(attr.pParent->hWnd, &origin);
    attr.rect.x = static_cast<std::int16_t>(attr.rect.x + origin.x);
    attr.rect.y = static_cast<std::int16_t>(attr.rect.y + origin.y);
    popup = 1;
  }
  createWindow(attr);
  // With evDefault as the fallback, a callback that names no event of its own is not registered.
  defCallBack(callBack, evDefault);
}

void View::moveWindow(Rect& r) {
  Rect target = r;
  if (popup && pParent && pParent->hWnd) {
    POINT origin{0, 0};
    ClientToScreen(pParent->hWnd, &origin);
    target.x = static_cast<std::int16_t>(target.x + origin.x);
    target.y = static_cast<std::int16_t>(target.y + origin.y);
  }
  Window::moveWindow(target);
}

void View::setHScrollPos(int position, Event&) {
  if (hWnd) SetScrollPos(hWnd, SB_HORZ, position, TRUE);
}

void View::setVScrollPos(int position, Event&) {
  if (hWnd) SetScrollPos(hWnd, SB_VERT, position, TRUE);
}

int View::getHScrollPos() { return hWnd ? GetScrollPos(hWnd, SB_HORZ) : 0; }

int View::getVScrollPos() { return hWnd ? GetScrollPos(hWnd, SB_VERT) : 0; }

void View::setHScrollRangeAndPage(int min, int max, int page) {
  if (hWnd) SetScrollRange(hWnd, SB_HORZ, min, max, TRUE);
  hPage = static_cast<std::int16_t>(page);
}

void View::setVScrollRangeAndPage(int min, int max, int page) {
  if (hWnd) SetScrollRange(hWnd, SB_VERT, min, max, TRUE);
  vPage = static_cast<std::int16_t>(page);
}

int View::getHScrollPage() { return hPage; }
int View::getVScrollPage() { return vPage; }

void View::setIcon(int id) {
  hIcon = LoadIconA(Qel::hInstance(), MAKEINTRESOURCEA(id));
  Window* applic = *Qel::pApplic();
  // The icon is set on the window class, so it applies to other windows of the application
  // window's class as well.
  if (applic && applic->hWnd && hIcon) SetClassLongPtrA(applic->hWnd, GCLP_HICON, reinterpret_cast<LONG_PTR>(hIcon));
}

void View::setScreenSaveNumber(int number) { screenSaveNumber = static_cast<std::int16_t>(number); }
int View::getScreenSaveNumber() { return screenSaveNumber; }

Menu View::getMenu() { return menu; }

Window* View::getpWinLastFocus() { return pWinLastFocus; }

void View::setpWinLastFocus(Window* w) {
  pWinLastFocus = w;
  // Each parent is told of the child on the way to the focus, which gives Window::setFocus a path
  // to follow back down. A null clears the path above too.
  if (pParent) pParent->setpWinLastFocus(w ? this : nullptr);
}

void View::setRectRegion(Rect& r) { rectRegion = r; }
Rect View::getRectRegion() { return rectRegion; }

int View::okSetFocus() { return active && Window::okSetFocus(); }

void View::size(Event& e) {
  // doCallBack marks the event handled when an evSize callback runs, so such a callback replaces
  // the layout below unless it clears the mark.
  doCallBack(evSize, e);
  if (e.handled || isIconic()) return;
  adjRegion();
}

// Bars are placed from the outside in: for each region in the order top,
// bottom, left, right and each order index 0, 1, 2, ... the visible children
// of that region and index take the edge of what is left; the client child
// gets the rest.
void View::adjRegion() {
  if (isIconic()) return;
  Rect r = getClientRect();
  const RegionType phases[] = {rtTop, rtBottom, rtLeft, rtRight};
  std::vector<Window*> kids = elementsOf<Window>(children);
  Window* client = nullptr;
  for (RegionType phase : phases) {
    // The pass ends at the first index that no child has, so indexes must run from 0 without a
    // gap: with 0, 1 and 3 the child at 3 gets no place. Hidden children still count as seen, so
    // hiding a bar does not cut off later ones.
    for (int i = 0;; ++i) {
      bool seen = false;
      for (Window* child : kids) {
        if (child->regionOrder != i) continue;
        seen = true;
        if (!child->isWindowVisible()) continue;
        // Only noted here, because the client's rectangle is known once the bars of all four
        // phases have taken their edges. With several visible clients the last one met is used.
        if (child->region == rtClient) {
          client = child;
          continue;
        }
        if (child->region != phase) continue;
        Rect c = child->getWindowRect();
        // With 600 x 400 left, a top bar 30 high becomes 600 wide and leaves 600 x 370 starting 30
        // lower. Top and bottom bars therefore span the full width, and left and right bars only
        // the height between them.
        switch (phase) {
          case rtTop:
            c.y = r.y;
            c.width = r.width;
            r.y = static_cast<std::int16_t>(r.y + c.height);
            r.height = static_cast<std::int16_t>(r.height - c.height);
            break;
          case rtBottom:
            c.y = static_cast<std::int16_t>(r.y + r.height - c.height);
            c.width = r.width;
            r.height = static_cast<std::int16_t>(r.height - c.height);
            break;
          case rtLeft:
            c.x = r.x;
            c.y = r.y;
            c.height = r.height;
            r.x = static_cast<std::int16_t>(r.x + c.width);
            r.width = static_cast<std::int16_t>(r.width - c.width);
            break;
          default:
            c.x = static_cast<std::int16_t>(r.x + r.width - c.width);
            c.y = r.y;
            c.height = r.height;
            r.width = static_cast<std::int16_t>(r.width - c.width);
            break;
        }
        child->moveWindow(c);
      }
      if (!seen) break;
    }
  }
  if (client) placeClient(client, r);
  // Stored without a client child too, so getRectRegion answers the area the bars left free.
  setRectRegion(r);
}

// A move carries the client's old pixels along, and with them whatever a bar
// shown over it had drawn there before the layout made room for the bar: a
// client that moved is painted anew, its children too.
void View::placeClient(Window* client, Rect& r) {
  // Has to be compared before the move, since afterwards the two rectangles would agree.
  const bool moved = !r.isEqual(client->getWindowRect());
  client->moveWindow(r);
  if (moved && client->hWnd) {
    RedrawWindow(client->hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

void View::eventSelectMenu(Event& e) {
  if (e.message != WM_MENUSELECT) return;
  WindowGuard guard(this);
  selectMenu(e);
  if (!guard.alive() || e.handled) return;
  Window* applic = *Qel::pApplic();
  // The application window gets the selection only when this view left it unhandled, and not a
  // second time when it is this view itself.
  if (applic && applic != this) applic->selectMenu(e);
}

void View::eventCommand(Event& e) {
  if (e.message != WM_COMMAND) return;
  const LPARAM control = e.lParam;
  // Any value but 0 and 1 is taken as a control's window handle. The control sees the event first,
  // this view only if it is still unhandled and the view still exists.
  if (control != 0 && control != 1) {
    WindowGuard guard(this);
    if (Window* w = Qel::pWin(reinterpret_cast<HWND>(control))) w->control(e);
    if (guard.alive() && !e.handled) this->control(e);
    return;
  }
  // When okKillFocus refuses, no window gets the command. Identifiers from 12000 up are left
  // unhandled for the rest of the chain.
  if (!Qel::okKillFocus() || e.wParam >= 12000) return;
  Window* w = Qel::pActiveWindow();
  // The command climbs from the active window to its ancestors until one handles it. pParent is
  // read only after the guard check, as a command may destroy w.
  while (w && !e.handled) {
    WindowGuard guard(w);
    w->command(e);
    if (!guard.alive()) return;
    w = w->pParent;
  }
}

void View::eraseBkgd(HDC dc) {
  RECT area{};
  GetClipBox(dc, &area);
  POINT origin{0, 0};
  ClientToScreen(hWnd, &origin);
  SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
  FillRect(dc, &area, brushWindow.handle());
}

void View::eventGeneral(Event& e) {
  WindowGuard guard(this);
  eventSelectMenu(e);
  if (!guard.alive() || e.handled) return;
  eventCommand(e);
  if (!guard.alive() || e.handled) return;
  eventMisc(e);
  if (!guard.alive() || e.handled) return;
  switch (e.message) {
    case WM_ACTIVATE: {
      active = static_cast<std::int16_t>(e.wParam != WA_INACTIVE);
      activate(e);
      if (!guard.alive()) return;
      // When the application window becomes active again, the focus returns to the window that the
      // active MDI child remembers from Window::setFocus.
      if (active && *Qel::pApplic() == this) {
        Window* child = Qel::pMdiActive();
        Window* focus = child ? child->getpWinMdiFocus() : nullptr;
        if (focus) focus->setFocus();
      }
      return;
    }
    case WM_PAINT:
      begPaint(e);
      return;
    case WM_ERASEBKGND: {
      // A nonzero result tells Windows that the background is done, so it is answered even when
      // nothing gets drawn.
      e.handled = 1;
      e.result = 1;
      if (!isWindowVisible()) return;
      HDC dc = reinterpret_cast<HDC>(e.wParam);
      if (bitMapScreenSave.handle() || (pBitMapScreenSave() && pBitMapScreenSave()->handle())) {
        BitMap* saved = pBitMapScreenSave();
        // A saved screen that is still empty falls through to the brush below.
        if (saved && saved->handle() && !isIconic()) {
          const LONG_PTR style = GetWindowLongPtrA(hWnd, GWL_STYLE);
          // The style is changed only for the copy. An exit added before the end of this block
          // must restore it, select the old bitmap back and delete the memory context.
          SetWindowLongPtrA(hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
          HDC memory = CreateCompatibleDC(dc);
          HGDIOBJ old = SelectObject(memory, saved->handle());
          RECT area{};
          GetClipBox(dc, &area);
          BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left,
                 area.top, SRCCOPY);
          SelectObject(memory, old);
          DeleteDC(memory);
          SetWindowLongPtrA(hWnd, GWL_STYLE, style);
          return;
        }
      }
      if (brushWindow.handle()) eraseBkgd(dc);
      return;
    }
    case WM_QUERYDRAGICON:
      e.handled = 1;
      e.result = reinterpret_cast<LRESULT>(hIcon);
      return;
    default:
      return;
  }
}

void View::eventWndProc(Event& e) {
  WindowGuard guard(this);
  eventGeneral(e);
  if (!guard.alive() || e.handled) return;
  if (e.message == WM_CLOSE) {
    // Handled even when okClose refuses, so a refused close does not reach defaultHandler. close
    // deletes the view, so nothing may touch it afterwards.
    e.handled = 1;
    if (okClose()) close();
    return;
  }
  defaultHandler(e);
}

void View::setMenu(Menu& newMenu, int position) {
  // An empty menu keeps the view's own one, so passing it asks the view to install its stored menu
  // again.
  if (newMenu.handle()) menu = newMenu;
  if (position != 1) windowMenuPosition = static_cast<std::int16_t>(position);
  Window* applic = *Qel::pApplic();
  HMENU h = menu.handle();
  if (h) {
    if (h == hMenuInstalled) return;
    hMenuInstalled = h;
    Window* client = *Qel::pMdiClient();
    if ((isA(ctFrame) || isA(ctMdiChild)) && client && client->hWnd) {
      const int count = GetMenuItemCount(h);
      // The position counts back from the right end: with 6 menus and position 1 the index is 4,
      // the last but one.
      HMENU windowMenu = GetSubMenu(h, count - windowMenuPosition - 1);
      SendMessageA(client->hWnd, WM_MDISETMENU, reinterpret_cast<WPARAM>(h), reinterpret_cast<LPARAM>(windowMenu));
    } else if (hWnd) {
      SetMenu(hWnd, h);
    }
    if (applic && applic->hWnd) DrawMenuBar(applic->hWnd);
    return;
  }
  // An MDI child without a menu gives the menu bar back: the empty menu makes the application
  // window install its own.
  if (isA(ctMdiChild) && applic && applic != this) {
    Menu none;
    applic->setMenu(none, 1);
  }
}

int View::screenSaveInvalid(BitMap* bitmap) {
  if (!bitmap || !bitmap->handle()) return 1;
  Rect have = bitmap->rect();
  Rect want = getClientRect();
  // A negative number demands the exact size. Otherwise a larger bitmap serves too, such as 800 x
  // 600 for a view of 640 x 480.
  if (screenSaveNumber < 0) return (have.width == want.width && have.height == want.height) ? 0 : 1;
  return (have.width < want.width || have.height < want.height) ? 1 : 0;
}

// Picks the view's own bitmap for a negative number and the shared one under a positive number,
// with the own one as fallback when the shared one is too small. The answer may be a bitmap
// without a handle, so callers have to test for that.
BitMap* View::pBitMapScreenSave() {
  if (!Qel::doScreenSave || screenSaveNumber == 0) return nullptr;
  Rect want = getClientRect();
  auto ownFitting = [&]() -> BitMap* {
    Rect have = bitMapScreenSave.rect();
    if (bitMapScreenSave.handle() && (have.width != want.width || have.height != want.height)) {
      // A bitmap of another size is emptied rather than drawn at the wrong size.
      bitMapScreenSave.clear();
    }
    return &bitMapScreenSave;
  };
  if (screenSaveNumber < 0) return ownFitting();
  Array* shared = Qel::arrayScreenSave();
  auto* kept = static_cast<BitMap*>(shared->pObjectAt(screenSaveNumber));
  if (!kept) {
    kept = new BitMap;
    if (!kept) return ownFitting();
    shared->insertAt(kept, screenSaveNumber);
    return kept;
  }
  if (!kept->handle()) return kept;
  if (screenSaveInvalid(kept)) return ownFitting();
  return kept;
}
