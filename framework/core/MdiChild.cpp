#include "framework/core/MdiChild.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/core/Applic.h"
#include "framework/core/Elements.h"
#include "framework/core/MdiClient.h"
#include "framework/core/Qel.h"

namespace {

std::vector<Window*> childrenOf(Window* w) { return w ? elementsOf<Window>(w->children) : std::vector<Window*>{}; }

// A hidden child sits kOutOfSight to the left of its place; any left edge
// short of halfway there counts as in sight.
constexpr int kSightLimit = -MdiChild::kOutOfSight / 2;

}  // namespace

MdiChild::MdiChild(Window* parent) : Navigator(parent) {}

MdiChild::MdiChild(Attr& attr, CallBack& callBack) : Navigator(*Qel::pMdiClient()) { make(attr, callBack); }

int MdiChild::isA(ClassType t) { return t == ctMdiChild || t == ctNavigator ? 1 : 0; }

Rect MdiChild::calcDefaultPos() {
  Window* client = *Qel::pMdiClient();
  const Rect area = client ? client->getClientRect() : Rect();
  const int w = std::max(GetSystemMetrics(SM_CXMIN), (area.width - 2) * 82 / 100);
  const int h = std::max(3 * GetSystemMetrics(SM_CYMIN), (area.height - 2) * 69 / 100);
  return Rect(2, 2, w, h);
}

// The cascade position after those of the documents in sight, so that a new
// document does not cover the last one exactly.
Point MdiChild::nextPlace() {
  int shown = 0;
  for (Window* other : childrenOf(*Qel::pMdiClient())) {
    if (other != this && other->hWnd && other->isWindowVisible() && !other->isIconic()) ++shown;
  }
  return MdiClient::cascadePlace(shown, MdiClient::cascade());
}

// While the active child is maximised the new one is made maximised at the
// default place; otherwise out of sight at the next cascade position, until
// it is shown.
void MdiChild::make(Attr& attr, CallBack& callBack) {
  pWinMdiFocus = nullptr;
  HWND client = MdiClient::handle();
  if (!client) return;
  Rect place = calcDefaultPos();
  const int maximized = Qel::isMdiChildMaximized();
  if (!maximized) {
    const Point next = nextPlace();
    place.x = static_cast<std::int16_t>(next.x);
    place.y = static_cast<std::int16_t>(next.y);
  }
  const bool defaultSize = attr.rect.width == -32768;
  MDICREATESTRUCTA request{};
  request.szClass = Applic::winClassName(wcMdiChild);
  request.szTitle = attr.caption.pText();
  request.hOwner = Qel::hInstance();
  request.x = maximized ? place.x : place.x - kOutOfSight;
  request.y = place.y;
  request.cx = defaultSize ? place.width : attr.rect.width;
  request.cy = defaultSize ? place.height : attr.rect.height;
  request.style = attr.style | WS_CHILD | WS_CLIPCHILDREN | (maximized ? WS_MAXIMIZE : 0);
  request.lParam = 0;
  Qel::clearWinCache();
  hWnd = reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&request)));
  setThis();
  defCallBack(callBack, evDefault);
}

// The child before this one takes over a maximised active child's place, so
// the maximised state goes on; closing the first one passes it to the last.
void MdiChild::close() {
  if (Qel::pMdiActive() == this && Qel::isMdiChildMaximized()) {
    std::vector<Window*> siblings = childrenOf(pParent);
    auto at = std::find(siblings.begin(), siblings.end(), static_cast<Window*>(this));
    if (at != siblings.end() && siblings.size() > 1) {
      Window* previous = at == siblings.begin() ? siblings.back() : *(at - 1);
      Window* applic = *Qel::pApplic();
      if (previous->hWnd && applic && applic->hWnd) {
        const WPARAM id = static_cast<WPARAM>(GetWindowLongPtrA(previous->hWnd, GWLP_ID));
        SendMessageA(applic->hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
      }
    }
  }
  setThis(hWnd, nullptr);
  Window::close();
}

void MdiChild::mdiActivate() {
  HWND client = MdiClient::handle();
  if (!client || !hWnd) return;
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
  if (IsIconic(hWnd)) SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hWnd), 0);
}

// The Window menu lists the children by the titles they had when it was
// last built, and a child is made before its title is known.
void MdiChild::setWindowText(const char* text) {
  const bool changed = !(getWindowText() == (text ? text : ""));
  Window::setWindowText(text);
  HWND client = MdiClient::handle();
  if (!changed || !client || !hWnd) return;
  SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
  DrawMenuBar(GetParent(client));
}

void MdiChild::showWindow(int show) {
  if (!hWnd) return;
  const int visible = isWindowVisible();
  if ((show != 0) == (visible != 0)) return;
  Rect r = getWindowRect();
  const int x = r.x + (show ? kOutOfSight : -kOutOfSight);
  MoveWindow(hWnd, x, r.y, r.width, r.height, TRUE);
}

int MdiChild::isWindowVisible() { return hWnd && getWindowRect().x > kSightLimit ? 1 : 0; }

void MdiChild::eventWndProc(Event& e) {
  WindowGuard guard(this);
  View::eventWndProc(e);
  if (!guard.alive() || e.handled || e.message != WM_MDIACTIVATE || !e.wParam) return;
  mdiActivate(e);
  if (!guard.alive()) return;
  Menu none;
  setMenu(none, 1);
  if (!guard.alive()) return;
  if (pWinMdiFocus && holds(pWinMdiFocus)) pWinMdiFocus->setFocus();
}

void MdiChild::setpWinMdiFocus(Window* w) { pWinMdiFocus = w; }

Window* MdiChild::getpWinMdiFocus() { return pWinMdiFocus && holds(pWinMdiFocus) ? pWinMdiFocus : nullptr; }
