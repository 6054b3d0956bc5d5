#include "framework/core/Frame.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/core/Elements.h"
#include "framework/core/MdiClient.h"
#include "framework/core/Qel.h"

namespace {

std::vector<Window*> childrenOf(Window* w) { return w ? elementsOf<Window>(w->children) : std::vector<Window*>{}; }

// Guards for each window of a list, so a walk that calls into them skips
// the ones a call destroyed.
std::vector<std::unique_ptr<WindowGuard>> guardsOf(const std::vector<Window*>& windows) {
  std::vector<std::unique_ptr<WindowGuard>> guards;
  for (Window* w : windows) guards.push_back(std::make_unique<WindowGuard>(w));
  return guards;
}

void restoreChild(Window* child) {
  if (HWND client = MdiClient::handle()) SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->hWnd), 0);
}

}  // namespace

Frame::Frame(Attr& attr, CallBack& callBack) : Applic(0) {
  if (!Qel::mdiRegistered) {
    for (WinClassType t : {wcFrame, wcMdiChild, wcMdiClient}) registerClass(t);
    Qel::mdiRegistered = 1;
  }
  attr.winClass = wcFrame;
  attr.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  attr.pParent = nullptr;
  createWindow(attr);
  Qel::setpQelData(hWnd);
  new MdiClient(this);
  adjRegion();
  defCallBack(callBack, evDefault);
}

Frame::~Frame() { terminate(); }

int Frame::isA(ClassType t) { return t == ctFrame ? 1 : 0; }

LRESULT Frame::sendMessageMdiClient(Event& e) {
  HWND client = MdiClient::handle();
  return client ? SendMessageA(client, e.message, e.wParam, e.lParam) : 0;
}

void Frame::command(Event& e) {
  WindowGuard guard(this);
  Applic::command(e);
  if (!guard.alive() || e.handled) return;
  switch (static_cast<int>(e.wParam)) {
    case kCascade: mdiCascade(0); break;
    case kArrangeIcons: mdiIconArrange(); break;
    case kNext: mdiNext(); break;
    case kTile: mdiTile(); break;
    case kTileVertically: mdiTileVert(); break;
    case kClose: mdiClose(); break;
    case kCloseAll: mdiCloseAll(); break;
    default: return;
  }
  e.handled = 1;
}

// The system's frame processing never sizes the MDI client: the layout of
// the regions gives it what the bars leave.
void Frame::size(Event& e) {
  doCallBack(evSize, e);
  if (!e.handled && !isIconic()) adjRegion();
  e.handled = 1;
}

void Frame::mdiCascade(int restore) {
  Window* client = *Qel::pMdiClient();
  if (!client || !client->hWnd) return;
  Window* active = Qel::pMdiActive();
  if (active && Qel::isMdiChildMaximized()) {
    restoreChild(active);
    Qel::wasMaximized = 0;
    restore = 1;
  }
  mdiIconArrange();
  const MdiClient::Cascade steps = MdiClient::cascade();
  int k = 0;
  std::vector<Window*> children = childrenOf(client);
  auto guards = guardsOf(children);
  for (std::size_t i = 0; i < children.size(); ++i) {
    Window* child = children[i];
    if (!guards[i]->alive() || child == active || child->isIconic()) continue;
    moveToNewPos(child, MdiClient::cascadePlace(k, steps));
    if (restore && guards[i]->alive()) {
      if (IsZoomed(child->hWnd)) ShowWindow(child->hWnd, SW_SHOWNOACTIVATE);
      Rect r = child->getWindowRect();
      r.height = static_cast<std::int16_t>(r.height + 1);
      child->moveWindow(r);
    }
    ++k;
  }
  if (active && !active->isIconic()) moveToNewPos(active, MdiClient::cascadePlace(k, steps));
}

// A child without an initial rectangle (only record forms keep one) keeps
// its size. The move carries the child's old pixels along, which are stale
// while its paint is still pending, so it is painted anew.
void Frame::moveToNewPos(Window* child, Point at) {
  if (!child || !child->hWnd) return;
  SetWindowPos(child->hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Rect initial = child->getRectInitial();
  if (initial.width <= 0 || initial.height <= 0) initial = child->getWindowRect();
  Rect r(at.x, at.y, initial.width, initial.height);
  child->moveWindow(r);
  RedrawWindow(child->hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void Frame::mdiClose() {
  Window* active = Qel::pMdiActive();
  if (active && active->okClose()) active->close();
}

void Frame::mdiCloseAll() {
  Window* active = Qel::pMdiActive();
  if (active && Qel::isMdiChildMaximized()) {
    restoreChild(active);
    mdiCascade(1);
  }
  std::vector<Window*> children = childrenOf(*Qel::pMdiClient());
  auto guards = guardsOf(children);
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (guards[i]->alive() && children[i]->okClose() && guards[i]->alive()) children[i]->close();
  }
}

void Frame::mdiIconArrange() {
  if (HWND client = MdiClient::handle()) SendMessageA(client, WM_MDIICONARRANGE, 0, 0);
}

// A maximised child stays maximised: the next one is activated through its
// window-menu entry, as a user choosing it there would.
void Frame::mdiNext() {
  HWND client = MdiClient::handle();
  if (!client) return;
  Window* active = Qel::pMdiActive();
  if (!active || !Qel::isMdiChildMaximized()) {
    SendMessageA(client, WM_MDINEXT, 0, 0);
    return;
  }
  std::vector<Window*> children = childrenOf(*Qel::pMdiClient());
  auto at = std::find(children.begin(), children.end(), active);
  if (at == children.end()) return;
  ++at;
  Window* next = at == children.end() ? children.front() : *at;
  if (next == active || !next->hWnd) return;
  const WPARAM id = static_cast<WPARAM>(GetWindowLongPtrA(next->hWnd, GWLP_ID));
  SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void Frame::mdiTile() {
  if (HWND client = MdiClient::handle()) SendMessageA(client, WM_MDITILE, 0, 0);
}

void Frame::mdiTileVert() {}

void Frame::recordAction(String& key, RecordActionType kind, int tableId) {
  auto* item = new RecordActionItem(key, kind, tableId);
  if (!item) return;
  recordActions.insert(item);
  start();
}

void Frame::start() {
  if (pIdleCallBack) return;
  Window* applic = *Qel::pApplic();
  if (!applic) return;
  pIdleCallBack = applic->insertCallBack(CallBack(&Frame::idleProcess, this, evIdle));
  Qel::onIdle = 1;
}

void Frame::terminate() {
  if (!pIdleCallBack) return;
  pIdleCallBack->pObject = nullptr;
  pIdleCallBack = nullptr;
}

// The item leaves the queue before it is delivered: a child that runs a
// nested loop (a message box) reaches further idle steps, which then go on
// with the next item instead of delivering this one twice.
void Frame::idleProcess(Event&) {
  auto* first = static_cast<RecordActionItem*>(recordActions.pObject(1));
  if (!first) {
    terminate();
    return;
  }
  recordActions.remove(first);
  std::unique_ptr<RecordActionItem> item(first);
  std::vector<Window*> children = childrenOf(*Qel::pMdiClient());
  auto guards = guardsOf(children);
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!guards[i]->alive()) continue;
    String key = item->key;
    children[i]->recordAction(key, item->kind, item->tableId);
  }
}
