/*
 * Gives framework windows their tree of parents and children, their callbacks, the focus and the
 * dispatch of Windows messages. A system window finds its object through a pointer in its extra
 * bytes. Messages enter at eventWndProc, eventMisc picks a virtual handler, and many handlers just
 * raise a callback, which marks the event handled. A callback may destroy the window, so code that
 * goes on using it holds a WindowGuard and checks it first. Focus and paint state lie in Qel and
 * are shared between windows, so the destructor must clear what points to it.
 */
#include "framework/core/Window.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

#include "framework/core/Applic.h"
#include "framework/core/Elements.h"
#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/core/View.h"
#include "framework/ui/Navigator.h"

int Window::lastModifier = 0;
int Window::lastKey = 0;

// The guard lives on the caller's stack and unlinks itself before it goes away.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
WindowGuard::WindowGuard(Window* w) : pWindow(w) {
  if (!w) return;
  // Guards of one window form a list headed in the window, newest first. The window's destructor
  // walks it and nulls each pWindow, which is how a caller further up the stack learns of the
  // loss.
  pNext = w->pGuards;
  w->pGuards = this;
}
#pragma GCC diagnostic pop

WindowGuard::~WindowGuard() {
  // Null means that there was no window or that it has gone, and the head of the list with it, so
  // there is nothing to unlink.
  if (!pWindow) return;
  // Walking the links by address lets the first guard be removed in the same way as a later one.
  for (WindowGuard** link = &pWindow->pGuards; *link; link = &(*link)->pNext) {
    if (*link == this) {
      *link = pNext;
      return;
    }
  }
}

namespace {

// Compares addresses only and never looks into the element, so it may be asked about one that has
// already been deleted.
bool holds(Container& c, Object* element) {
  std::unique_ptr<Iter> iter(c.newIter());
  if (!iter) return false;
  iter->pContainer = &c;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) {
    if (o == element) return true;
  }
  return false;
}

COLORREF resolve(long colour, int systemIndex) {
  // A system colour is looked up when it is set. A later change of the system colours shows only
  // after the colour is set again.
  return colour == Window::kSystemColor ? GetSysColor(systemIndex) : static_cast<COLORREF>(colour);
}

}  // namespace

Window::Window(Window* parent)
    : pParent(parent), colorBkgd(GetSysColor(COLOR_WINDOW)), colorText(GetSysColor(COLOR_WINDOWTEXT)) {
  // The parent gets the child while only its Window part exists, so virtual calls made on it now
  // do not reach the derived class.
  if (parent) parent->insertChild(this);
}

Window::~Window() {
  for (WindowGuard* g = pGuards; g; g = g->pNext) g->pWindow = nullptr;
  pGuards = nullptr;
  // DestroyWindow sends messages while it runs. With the link cleared first, pWindowOf no longer
  // leads them to an object that is half destroyed. The comparison leaves the link alone when it
  // belongs to another object.
  if (hWnd && !windowless && IsWindow(hWnd) && Window::pWindowOf(hWnd) == this) setThis(hWnd, nullptr);
  Qel::clearWinCache();
  const bool ownsSystemWindow = pParent && pParent->hWnd && !Qel::inClose && !windowless;
  if (ownsSystemWindow && hWnd) {
    // An MDI child must be destroyed by its MDI client, which keeps its own record of the
    // children; DestroyWindow would bypass that.
    if (pParent->isA(ctMdiClient)) {
      SendMessageA(pParent->hWnd, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hWnd), 0);
      // With the last MDI child gone, the empty menu makes the application window show its own
      // menu again, and the evMdiAllClosed callbacks run.
      if (!Qel::pMdiActive()) {
        if (Window* applic = *Qel::pApplic()) {
          Menu none;
          applic->setMenu(none, 1);
          Event e(0, 0, 0);
          applic->mdiAllClosed(e);
        }
      }
    } else if (IsWindow(hWnd)) {
      DestroyWindow(hWnd);
    }
  } else if (!pParent && hWnd && !Qel::inClose && !windowless && IsWindow(hWnd)) {
    DestroyWindow(hWnd);
  }
  if (pParent) {
    pParent->removeChild(this);
    // Without this the parent's next setFocus would follow a pointer to a deleted window.
    if (auto* view = dynamic_cast<View*>(pParent); view && view->pWinLastFocus == this) view->pWinLastFocus = nullptr;
  }
  hWnd = nullptr;
  // Each shared pointer that can name this window is cleared here. A new window pointer in Qel
  // needs the same treatment, or it outlives the window.
  if (Qel::pWinFocus == this) Qel::pWinFocus = nullptr;
  if (Qel::pWinFocusMdiSave == this) Qel::pWinFocusMdiSave = nullptr;
  if (Qel::pWinFocusPrior == this) Qel::pWinFocusPrior = nullptr;
  if (Qel::pWinCurrent == this) Qel::pWinCurrent = nullptr;
  if (Qel::pWinPointIn == this) Qel::pWinPointIn = nullptr;
  if (*Qel::pApplic() == this) *Qel::pApplic() = nullptr;
  if (*Qel::pMdiClient() == this) *Qel::pMdiClient() = nullptr;
  Qel::endModalOf(this);
  brushWindow.free();
  fontWindow.free();
  // Children lose their parent first, or their destructors would remove themselves from the list
  // while it is being deleted. Without a parent they destroy their system window only if it still
  // exists, as Windows has already destroyed those inside this one.
  for (Window* child : elementsOf<Window>(children)) child->pParent = nullptr;
  children.deleteObjects();
  children.clear();
  removeCallBacks();
}

Window* Window::pWindowOf(HWND hwnd) {
  if (!hwnd) return nullptr;
  const LONG_PTR extra = GetClassLongPtrA(hwnd, GCL_CBWNDEXTRA);
  // The object pointer lies in the last pointer-sized piece of the extra bytes: 24 bytes on a
  // 64-bit system give offset 16. A class with too few extra bytes has no slot, so the answer is
  // null.
  const LONG_PTR slot = extra - static_cast<LONG_PTR>(sizeof(LONG_PTR));
  if (slot < 0) return nullptr;
  return reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, static_cast<int>(slot)));
}

void Window::setThis(HWND hwnd, Window* w) {
  if (!hwnd) return;
  const LONG_PTR extra = GetClassLongPtrA(hwnd, GCL_CBWNDEXTRA);
  const LONG_PTR slot = extra - static_cast<LONG_PTR>(sizeof(LONG_PTR));
  if (slot < 0) return;
  SetWindowLongPtrA(hwnd, static_cast<int>(slot), reinterpret_cast<LONG_PTR>(w));
  // The cache may still hold the former answer for this handle.
  Qel::clearWinCache();
}

void Window::setThis() { setThis(hWnd, this); }

void Window::createWindow(Attr& attr) {
  Qel::clearWinCache();
  const char* className = Applic::winClassName(static_cast<WinClassType>(attr.winClass));
  // Without a class name hWnd stays as it was.
  if (!className) return;
  HWND parent = attr.pParent ? attr.pParent->hWnd : nullptr;
  const bool child = (attr.style & WS_CHILD) != 0;
  // For a child window Windows takes the menu argument as the control's identifier.
  HMENU menuOrId = child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(static_cast<std::uint16_t>(attr.id))) : nullptr;
  // The marker -32768 asks for the system's default position or size.
  const int x = attr.rect.x == -32768 ? CW_USEDEFAULT : attr.rect.x;
  // The marker in x decides for y as well, and the one in width for height, so a marker in y or
  // height alone has no effect.
  const int y = attr.rect.x == -32768 ? CW_USEDEFAULT : attr.rect.y;
  const int width = attr.rect.width == -32768 ? CW_USEDEFAULT : attr.rect.width;
  const int height = attr.rect.width == -32768 ? CW_USEDEFAULT : attr.rect.height;
  hWnd = CreateWindowExA(attr.exStyle, className, attr.caption.pText(), attr.style, x, y, width, height, parent,
                         menuOrId, Qel::hInstance(), nullptr);
  // The link exists only once CreateWindowExA has returned, so pWindowOf answers null for messages
  // that arrive during creation. After a failed creation setThis does nothing.
  setThis();
}

CallBack* Window::insertCallBack(const CallBack& callBack) {
  // The list owns its copy, so the caller's callback need not outlive the call.
  CallBack* copy = new CallBack(callBack);
  if (!copy) return nullptr;
  callbacks.insert(copy);
  return copy;
}

void Window::defCallBack(CallBack& callBack, CallBackEvent event) {
  if (!callBack.memberFunction) return;
  // The missing event and target are filled in on the caller's own object, so they stay set there
  // after the call. A callback without a function, or still without an event, is dropped.
  if (callBack.event == evDefault) callBack.event = event;
  if (callBack.event == evDefault) return;
  if (!callBack.pObject) callBack.pObject = pParent ? static_cast<Object*>(pParent) : this;
  // A callback given with its event is taken by the base constructor and
  // again by the control's own: one handler answers one event once.
  for (CallBack* cb : elementsOf<CallBack>(callbacks)) {
    if (cb->event == callBack.event && cb->memberFunction == callBack.memberFunction && cb->pObject == callBack.pObject)
      return;
  }
  insertCallBack(callBack);
}

void Window::removeCallBacks() {
  callbacks.deleteObjects();
  callbacks.clear();
}

void Window::removeCallBack(Object* object, CallBackEvent event) {
  for (CallBack* cb : elementsOf<CallBack>(callbacks)) {
    // evDefault stands for every event, so it removes all callbacks of the object.
    if (cb->pObject != object || (event != evDefault && cb->event != event)) continue;
    // While a callback runs, the entry may be the very one in use. It is only marked by a null
    // pObject, and idle deletes it later through purgeCallBacks.
    if (Qel::onCallBack) {
      cb->pObject = nullptr;
      continue;
    }
    callbacks.remove(cb);
    delete cb;
  }
}

void Window::purgeCallBacks() {
  for (CallBack* cb : elementsOf<CallBack>(callbacks)) {
    if (cb->pObject) continue;
    callbacks.remove(cb);
    delete cb;
  }
}

// The chain works on a copy of the list, so a callback may remove itself or
// others; a callback taken out meanwhile is skipped, and the chain stops when
// a callback destroyed the window.
void Window::doCallBack(CallBackEvent n, Event& e) {
  // Chains nest when a callback raises another event. Putting the old value back, not 0, keeps the
  // outer chain marked as running until it ends.
  const std::int16_t saved = Qel::onCallBack;
  Qel::onCallBack = 1;
  WindowGuard guard(this);
  for (CallBack* cb : elementsOf<CallBack>(callbacks)) {
    if (!guard.alive()) break;
    if (cb->event != n || !holds(callbacks, cb)) continue;
    // Set before the call, so that a callback can clear it to let the default processing go on.
    e.handled = 1;
    cb->doCallBack(e);
  }
  Qel::onCallBack = saved;
}

void Window::insertChild(Window* child) {
  if (child) children.insert(child);
}

void Window::removeChild(Window* child) {
  if (child) children.remove(child);
}

LRESULT Window::sendMessage(Event& e) {
  if (!hWnd) return 0;
  return SendMessageA(hWnd, e.message, e.wParam, e.lParam);
}

void Window::eventWndProc(Event& e) {
  WindowGuard guard(this);
  eventMisc(e);
  if (!guard.alive() || e.handled) return;
  defaultHandler(e);
}

void Window::eventKey(Event& e, int& modifier, int& key) {
  // Only one modifier is kept: Shift goes before Ctrl, and Ctrl before Alt. The numbers equal
  // VK_SHIFT, VK_CONTROL and VK_MENU.
  if (GetKeyState(VK_SHIFT) < 0) modifier = 16;
  else if (GetKeyState(VK_CONTROL) < 0) modifier = 17;
  else if (GetKeyState(VK_MENU) < 0) modifier = 18;
  else modifier = 0;
  key = static_cast<int>(e.wParam);
  e.modifier = static_cast<std::int16_t>(modifier);
  e.key = static_cast<std::int16_t>(key);
  // Kept for the WM_CHAR that follows, which carries a character and not the virtual key.
  lastModifier = modifier;
  lastKey = key;
}

// Keys go to the framework's focus window, unless that sits in an MDI child
// other than the active one (the system activated another child without the
// focus following): then they belong to the window the system gave them
// to, so that Esc or Enter never act on a window behind the active one.
Window* Window::keyReceiver() {
  Window* focus = Qel::pWinFocus;
  if (!focus) return nullptr;
  Window* child = focus;
  while (child && !child->isA(ctMdiChild)) child = child->pParent;
  if (!child || child == Qel::pMdiActive()) return focus;
  return this;
}

void Window::eventMisc(Event& e) {
  const UINT m = e.message;
  if (m == WM_MOVE) return move(e);
  if (m == WM_SIZE) return size(e);
  // The colour messages have consecutive numbers, so one range covers them.
  if (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) {
    Window* controlWindow = Qel::pWin(reinterpret_cast<HWND>(e.lParam));
    if (!controlWindow) return;
    // The control's own brush goes before this window's. With neither, the event stays unhandled.
    Window* painter = controlWindow->brushWindow.handle() ? controlWindow : brushWindow.handle() ? this : nullptr;
    if (!painter) return;
    e.result = reinterpret_cast<LRESULT>(painter->controlColor(reinterpret_cast<HDC>(e.wParam)));
    e.handled = 1;
    return;
  }
  int modifier = 0;
  int key = 0;
  switch (m) {
    case WM_KEYDOWN:
      eventKey(e, modifier, key);
      if (Window* to = keyReceiver()) to->keyDown(e);
      return;
    case WM_KEYUP:
      eventKey(e, modifier, key);
      if (Window* to = keyReceiver()) to->keyUp(e);
      return;
    case WM_CHAR:
      e.modifier = static_cast<std::int16_t>(lastModifier);
      e.key = static_cast<std::int16_t>(lastKey);
      if (Window* to = keyReceiver()) to->character(e);
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      return eventScroll(e);
    default:
      break;
  }
  if (m == WM_MOUSEMOVE) {
    Window* target = pWinPointIn(e);
    if (!target) return;
    if (e.wParam & MK_LBUTTON) {
      // During a drag the focus window is told when the pointer is over another window, before
      // that one gets the drag.
      if (Qel::pWinFocus && Qel::pWinFocus != target) Qel::pWinFocus->mouseDragExit(e);
      target->mouseDrag(e);
      return;
    }
    Qel::setCursor(target->isIBeam(e));
    // Read before mouseMove, whose callback may destroy the target. After that call only the
    // application window is used.
    const int help = target->helpId;
    target->mouseMove(e);
    if (Window* applic = *Qel::pApplic()) {
      Event h(0, static_cast<WPARAM>(help), 0);
      applic->doHelp(h);
    }
    return;
  }
  if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN) {
    Window* target = pWinPointIn(e);
    if (!target) return;
    if (m == WM_LBUTTONDOWN) target->lButtonDown(e);
    else if (m == WM_LBUTTONUP) target->lButtonUp(e);
    else if (m == WM_LBUTTONDBLCLK) target->lButtonDoubleClick(e);
    else target->rButtonDown(e);
  }
}

void Window::eventScroll(Event& e) {
  HWND barWindow = reinterpret_cast<HWND>(e.lParam);
  Window* bar = barWindow ? Qel::pWin(barWindow) : nullptr;
  // Windows sends a scroll bar control's messages to the parent window. They are passed to the
  // bar's object, which runs this same method as a ctScroll.
  if (bar && bar != this && !isA(ctScroll)) {
    bar->eventScroll(e);
    return;
  }
  // A scroll bar control of another kind keeps its own processing.
  if (barWindow && !bar) return;
  const bool isScroll = isA(ctScroll);
  const bool vertical = e.message == WM_VSCROLL;
  // Other kinds of windows have no scroll state here, so their event stays unhandled.
  if (!isScroll && !isA(ctView) && !isA(ctMdiChild)) return;
  const int page = isScroll ? getScrollPage() : vertical ? getVScrollPage() : getHScrollPage();
  e.handled = 1;
  int position = 0;
  int low = 0;
  int high = 0;
  if (isScroll) {
    position = getScrollPos();
    GetScrollRange(hWnd, SB_CTL, &low, &high);
  } else {
    position = vertical ? getVScrollPos() : getHScrollPos();
    GetScrollRange(hWnd, vertical ? SB_VERT : SB_HORZ, &low, &high);
  }
  int next = position;
  // The cases expect the bare scroll code in wParam and the thumb's position in key. Reading key
  // as unsigned keeps positions above 32767 positive: a stored -25536 gives 40000.
  switch (static_cast<int>(e.wParam)) {
    case SB_LINEUP: next = position - 1; break;
    case SB_LINEDOWN: next = position + 1; break;
    case SB_PAGEUP: next = position - page; break;
    case SB_PAGEDOWN: next = position + page; break;
    case SB_THUMBPOSITION: next = static_cast<std::uint16_t>(e.key); break;
    case SB_TOP: next = low; break;
    case SB_BOTTOM: next = high; break;
    default: return;
  }
  // Steps are held within the range: a page of 10 from position 95 in 0 to 100 ends at 100. At the
  // end of the range the position stays the same and no callback runs, though the event counts as
  // handled.
  if (next < low) next = low;
  if (next > high) next = high;
  if (next == position) return;
  // From here on wParam carries the new position instead of the scroll code, which is what the
  // scroll callbacks receive.
  e.wParam = static_cast<WPARAM>(next);
  WindowGuard guard(this);
  if (isScroll) {
    setScrollPos(next, e);
    if (guard.alive()) scroll(e);
  } else if (vertical) {
    setVScrollPos(next, e);
    if (guard.alive()) vScroll(e);
  } else {
    setHScrollPos(next, e);
    if (guard.alive()) hScroll(e);
  }
}

// Descends through nested boxes to the innermost one under the pointer and answers this window
// when there is none. Each level rewrites the event's point relative to the child found, so a
// second call with the same event would start from a shifted point.
Window* Window::pWinPointIn(Event& e) {
  Window* answer = this;
  for (;;) {
    Window* inside = nullptr;
    for (Window* child : elementsOf<Window>(answer->children)) {
      if (!child->isA(ctBox) || child->isA(ctRecess)) continue;
      if (!child->okSetFocus() && !child->isA(ctRecessFocusable)) continue;
      Rect r = child->getWindowRect();
      Point p = e.point();
      if (!r.pointIn(p)) continue;
      p.minus(r);
      e.setPoint(p);
      inside = child;
      break;
    }
    if (!inside) break;
    answer = inside;
  }
  Qel::pWinPointIn = answer;
  return answer;
}

int Window::setFocus() {
  if (!Qel::okKillFocus()) return 0;
  Window* last = getpWinLastFocus();
  // The window that last had the focus goes first. The test against this prevents an endless
  // recursion.
  if (last && last != this && last->okSetFocus() && last->okAcceptFocus()) return last->setFocus();
  std::vector<Window*> kids = elementsOf<Window>(children);
  // A window with children does not take the focus itself: the first willing child gets it, and if
  // none is willing the answer is 0.
  if (!kids.empty()) {
    for (Window* child : kids) {
      if (child->okSetFocus() && child->okAcceptFocus()) return child->setFocus();
    }
    return 0;
  }
  if (!okSetFocus() || !okAcceptFocus()) return 0;
  return takeFocus();
}

int Window::takeFocus() {
  WindowGuard guard(this);
  if (hWnd) SetFocus(hWnd);
  // SetFocus sends messages at once, and their handlers may destroy this window.
  if (!guard.alive()) return 0;
  Event e(0, 0, 0);
  setFocus(e);
  // Tells the parent, so that a later setFocus on it comes back to this window.
  if (guard.alive() && pParent) pParent->setpWinLastFocus(this);
  return 1;
}

void Window::setFocus(Event& e) {
  if (Window* active = Qel::pMdiActive()) {
    // The active MDI child remembers this window only if it lies inside that child; View gives the
    // focus back from there when the application window is activated.
    for (Window* w = this; w; w = w->pParent) {
      if (w == active) {
        active->setpWinMdiFocus(this);
        break;
      }
    }
  }
  WindowGuard guard(this);
  // The order matters: the old window gets killFocus while pWinFocus still names it, and only then
  // does the new one take over. If killFocus destroys this window, pWinFocus must not be set to
  // it.
  Qel::pWinFocusPrior = Qel::pWinFocus;
  if (Qel::pWinFocus && Qel::pWinFocus != this) Qel::pWinFocus->killFocus(e);
  if (!guard.alive()) return;
  Qel::pWinFocus = this;
  // A fresh event keeps the handled mark left by killFocus out of the answer. Its lParam carries
  // the window that gained the focus.
  Event raised(0, 0, reinterpret_cast<LPARAM>(this));
  doCallBack(evSetFocus, raised);
  e.handled = raised.handled;
}

void Window::siblingFocus(int forward, int useSequence) {
  std::vector<Window*> candidates = focusCandidates(useSequence);
  if (candidates.empty()) return;
  const int n = static_cast<int>(candidates.size());
  bool passed = false;
  // Two passes make the search circular. From B in A, B, C going forward, the first pass tries C,
  // the second tries A and stops on meeting B again. A window that is not among the candidates
  // moves nothing.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      Window* c = candidates[forward ? i : n - 1 - i];
      if (c == this) {
        if (passed) return;
        passed = true;
        continue;
      }
      if (!passed) continue;
      if (c->okSetFocus() && c->okAcceptFocus()) {
        c->setFocus();
        return;
      }
    }
  }
}

void Window::siblingFirst(int useSequence) {
  if (!pParent) return;
  // Relies on pObject(0) answering the last child: one step forward from there wraps round to the
  // first willing window. siblingLast mirrors this with pObject(1) and a step back.
  Window* last = static_cast<Window*>(pParent->children.pObject(0));
  if (last) last->siblingFocus(1, useSequence);
}

void Window::siblingLast(int useSequence) {
  if (!pParent) return;
  Window* first = static_cast<Window*>(pParent->children.pObject(1));
  if (first) first->siblingFocus(0, useSequence);
}

// Raises the close callbacks and then deletes the object, so the window must come from new and
// callers must not use it afterwards. If a callback has already destroyed it, nothing more is
// done.
void Window::close() {
  Event e(0, 0, 0);
  WindowGuard guard(this);
  close(e);
  if (!guard.alive()) return;
  if (Qel::pWinFocus == this) Qel::pWinFocus = nullptr;
  // With hWnd cleared the destructor leaves the system window alone.
  if (isA(ctRecess) || isA(ctRecessFocusable)) hWnd = nullptr;
  delete this;
}

// The focus order: the sequence of the nearest navigator that has one, else
// the parent's children.
std::vector<Window*> Window::focusCandidates(int useSequence) {
  if (useSequence) {
    List sequence = Navigator::getSequence(this);
    // An empty sequence counts as none, and the parent's children are used.
    if (sequence.pObject(1)) return elementsOf<Window>(sequence);
  }
  if (!pParent) return {};
  return elementsOf<Window>(pParent->children);
}

int Window::okClose() {
  // One refusal anywhere below is enough to refuse, since each child asks its own children in
  // turn.
  for (Window* child : elementsOf<Window>(children)) {
    if (!child->okClose()) return 0;
  }
  return 1;
}

int Window::okAcceptFocus() {
  Event e(0, 0, 0);
  doCallBack(evOkAcceptFocus, e);
  // The sense is reversed: doCallBack sets handled before it calls, so a callback has to clear it
  // to accept the focus. Without a callback the window accepts.
  return e.handled ? 0 : 1;
}

int Window::okSetFocus() { return isWindowVisible() && isWindowEnabled(); }

void Window::activate() {
  if (hWnd) BringWindowToTop(hWnd);
}

// Event handlers.
void Window::activate(Event& e) { doCallBack(evActivate, e); }
void Window::character(Event& e) { doCallBack(evCharacter, e); }
void Window::clicked(Event& e) { doCallBack(evClicked, e); }
void Window::close(Event& e) { doCallBack(evClose, e); }
void Window::command(Event& e) { doCallBack(evCommand, e); }
void Window::control(Event& e) { doCallBack(evControl, e); }
void Window::defaultHandler(Event& e) { doCallBack(evDefaultHandler, e); }
void Window::doHelp(Event& e) { doCallBack(evDoHelp, e); }
void Window::doubleClicked(Event& e) { doCallBack(evDoubleClicked, e); }
void Window::editChange(Event& e) { doCallBack(evEditChange, e); }
void Window::hScroll(Event& e) { doCallBack(evHScroll, e); }
void Window::initialSetFocus(Event& e) { doCallBack(evInitialSetFocus, e); }
void Window::keyUp(Event& e) { doCallBack(evKeyUp, e); }
void Window::killFocus(Event& e) { doCallBack(evKillFocus, e); }
void Window::lButtonDoubleClick(Event& e) { doCallBack(evLButtonDoubleClick, e); }
void Window::listDoubleClick(Event& e) { doCallBack(evListDoubleClick, e); }
void Window::listSelect(Event& e) { doCallBack(evListSelect, e); }
void Window::mciNotify(Event& e) { doCallBack(evMciNotify, e); }
void Window::mdiActivate(Event& e) { doCallBack(evMdiActivate, e); }
void Window::mdiAllClosed(Event& e) { doCallBack(evMdiAllClosed, e); }
void Window::mouseDrag(Event& e) { doCallBack(evMouseDrag, e); }
void Window::mouseDragExit(Event& e) { doCallBack(evMouseDragExit, e); }
void Window::mouseMove(Event& e) { doCallBack(evMouseMove, e); }
void Window::move(Event& e) { doCallBack(evMove, e); }
void Window::paint(Event& e) { doCallBack(evPaint, e); }
void Window::paintOver(Event& e) { doCallBack(evPaintOver, e); }
void Window::rButtonDown(Event& e) { doCallBack(evRButtonDown, e); }
void Window::scroll(Event& e) { doCallBack(evScroll, e); }
void Window::selectMenu(Event& e) { doCallBack(evSelectMenu, e); }
void Window::size(Event& e) { doCallBack(evSize, e); }
void Window::tableDoubleClick(Event& e) { doCallBack(evTableDoubleClick, e); }
void Window::vScroll(Event& e) { doCallBack(evVScroll, e); }

void Window::lButtonDown(Event& e) {
  doCallBack(evLButtonDown, e);
  // Cleared so that eventWndProc still passes the mouse message to defaultHandler after a callback
  // has run. lButtonUp does the same.
  e.handled = 0;
}

void Window::lButtonUp(Event& e) {
  doCallBack(evLButtonUp, e);
  e.handled = 0;
}

void Window::keyDown(Event& e) {
  WindowGuard guard(this);
  doCallBack(evKeyDown, e);
  // An evKeyDown callback takes the Tab key over unless it clears handled.
  if (!guard.alive() || e.handled || e.key != VK_TAB) return;
  // Modifier 16 is Shift, which turns the direction round.
  siblingFocus(e.modifier == 16 ? 0 : 1, 1);
  e.handled = 1;
}

void Window::idle(Event& e) {
  if (Qel::isMdiChildMaximized()) {
    // Remembers the maximized state between idle calls, so the cascade is asked for once, when the
    // child stops being maximized.
    Qel::wasMaximized = 1;
  } else if (Qel::wasMaximized) {
    Qel::wasMaximized = 0;
    if (Window* applic = *Qel::pApplic()) applic->mdiCascade(1);
  }
  // Entries may be deleted only when no chain is running, as a chain could still be using them.
  if (!Qel::onCallBack) purgeCallBacks();
  doCallBack(evIdle, e);
}

// Defaults of the virtual operations.
void Window::adjRegion() {}
int Window::begModalLookUp(Record&, List&, String&) { return 1; }
void Window::clearList() {}
void Window::clearSelectRecords() {}
int Window::doCompareRecord() { return 0; }
int Window::doConfirm() { return 0; }
int Window::doSaveRecord() { return 0; }
int Window::doSaveRecordReport(Record&, VueCode, int) { return 0; }
void Window::doShowRecord(int) {}
void Window::doTableMove(int) {}
void Window::editDateTime() { MessageBeep(0); }
void Window::editLimitText(int) {}
void Window::setEditOption(int) {}
void Window::editOperation(unsigned) { MessageBeep(0); }
void Window::editSelect(int, int) {}
void Window::enableWindow(int enable) {
  if (hWnd) EnableWindow(hWnd, enable ? TRUE : FALSE);
}
void Window::insertList(const char*, int) {}
void Window::insertSelectRecord(Record&, int) {}
void Window::insertSequence(Window*) {}
void Window::loadButtons(Array&, long) {}
void Window::lockFields(int) {}
void Window::makeFields(Array&) {}
void Window::mdiActivate() {}
void Window::mdiCascade(int) {}
void Window::mdiClose() {}
void Window::mdiCloseAll() {}
void Window::mdiIconArrange() {}
void Window::mdiNext() {}
void Window::mdiTile() {}
void Window::mdiTileVert() {}
void Window::moveWindow(Rect& r) {
  if (hWnd) MoveWindow(hWnd, r.x, r.y, r.width, r.height, TRUE);
}
void Window::pasteWindowText(String&) {}
void Window::recordAction(String&, RecordActionType, int) {}
void Window::refresh() {}
void Window::refreshButtons() {}
void Window::removeList(int) {}
void Window::setBitMap(BitMap&, Rect&) {}
void Window::setCheck(int, int) {}
void Window::setCheckAt(int, int) {}
void Window::setColorBkgdSelect(long) {}
void Window::setColorTextSelect(long) {}
void Window::setConvergeText(String&) {}
void Window::setDateTimeStampIndexes(int, int) {}
void Window::setDefaultButton(int) {}
void Window::setFields(Array&) {}
void Window::setHScrollPos(int, Event&) {}
void Window::setHScrollRangeAndPage(int, int, int) {}
void Window::setIcon(int) {}
void Window::setRectRegion(Rect&) {}
void Window::setListRedraw(int) {}
void Window::setMenu(Menu&, int) {}
void Window::setpOwner(Object*) {}
void Window::setpTable(Window*) {}
void Window::setRecord(Record&, int, int, int, int) {}
void Window::setRectInitial(Rect&) {}
void Window::setScreenSaveNumber(int) {}
void Window::setScrollPos(int, Event&) {}
void Window::setScrollRangeAndPage(int, int, int) {}
void Window::setStyle(long style) {
  // Going through DWORD keeps a style with the top bit set, such as WS_POPUP, from being
  // sign-extended to 64 bits.
  if (hWnd) SetWindowLongPtrA(hWnd, GWL_STYLE, static_cast<LONG_PTR>(static_cast<DWORD>(style)));
}
void Window::setVScrollPos(int, Event&) {}
void Window::setVScrollRangeAndPage(int, int, int) {}
void Window::setVue(Vue&) {}
void Window::setWindowIndicia(int value) {
  if (indicia == value) return;
  indicia = static_cast<std::int16_t>(value);
  if (hWnd) InvalidateRect(hWnd, nullptr, TRUE);
}
void Window::setWindowLong(long) {}
void Window::setWindowSubText(const char*) {}
void Window::setWindowText(const char* text) {
  if (!hWnd) return;
  // An equal text is not set again, which saves a repaint. Null counts as empty text.
  if (getWindowText() == (text ? text : "")) return;
  SetWindowTextA(hWnd, text ? text : "");
}
void Window::setWindowTextSuffix(const char*) {}
void Window::showButtons(RegionType, int, int) {}
void Window::showWindow(int show) {
  if (hWnd) ShowWindow(hWnd, show ? SW_SHOWNORMAL : SW_HIDE);
}
void Window::windowFont(int face, int height, int bold, int italic, int underline, int strikeOut, const char* name) {
  // Face 0 asks for the default font; without one the present font stays.
  if (face == 0) {
    if (Qel::pFontDefault) fontWindow = *Qel::pFontDefault;
    return;
  }
  fontWindow.chgFont(face, height, bold, italic, underline, strikeOut, name);
}
void Window::writeNonDataBaseField(String&, int) {}

int Window::getCheck() { return 0; }
int Window::getCheckAt() { return -1; }
Rect Window::getClientRect() {
  RECT r{};
  if (hWnd) GetClientRect(hWnd, &r);
  return Rect(r);
}
String Window::tablePath(int, int) { return String(); }
int Window::getHScrollPos() { return 0; }
Rect Window::getRectRegion() { return Rect(); }
int Window::getListCnt() { return 0; }
int Window::getListIdx() { return -1; }
String Window::getListString() { return String(); }
String Window::waveDirectory() { return String(); }
void Window::getLookUpInfo(Window*&, long&, int&, int&) {}
Menu Window::getMenu() { return Menu(); }
String Window::nextNumber(int, int, int) { return String(); }
Object* Window::getpOwner() { return nullptr; }
Record Window::getRecord() { return Record(); }
Record Window::getRecordLoaded() { return Record(); }
Dictionary Window::getSelectRecords() { return Dictionary(); }
int Window::getScrollPos() { return 0; }
long Window::getStyle() { return 0; }
int Window::getTableMaxWidth() { return 0; }
int Window::getVScrollPos() { return 0; }
long Window::getWindowLong() { return 0; }
Rect Window::getWindowRect() {
  RECT r{};
  if (!hWnd) return Rect();
  GetWindowRect(hWnd, &r);
  // A child lies in its system parent's client area. A popup placed by its
  // framework parent (a view made with the popup bit) is answered in that
  // parent's client coordinates too, the ones moveWindow takes back.
  HWND parent = nullptr;
  if (GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) {
    parent = GetParent(hWnd);
  } else if (pParent && pParent->hWnd && pParent->hWnd != hWnd) {
    parent = pParent->hWnd;
  }
  // The rectangle is mapped as two points, its top left and bottom right corners. A window without
  // a parent keeps screen coordinates.
  if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return Rect(r);
}
String Window::getWindowSubText() { return String(); }
String Window::getWindowText() { return String::windowText(hWnd); }
String Window::getSelectText() { return String(); }
int Window::isIBeam(Event&) { return 0; }
int Window::isBlank() { return 0; }
int Window::isWindowEnabled() { return hWnd && IsWindowEnabled(hWnd) ? 1 : 0; }
int Window::isWindowVisible() { return hWnd && IsWindowVisible(hWnd) ? 1 : 0; }
Rect Window::getRectInitial() { return Rect(); }
Window* Window::getpWinMdiFocus() { return nullptr; }
int Window::getScreenSaveNumber() { return 0; }
void Window::setpWinMdiFocus(Window*) {}
int Window::getHScrollPage() { return 0; }
Window* Window::getpWinLastFocus() { return nullptr; }
int Window::getScrollPage() { return 0; }
int Window::getVScrollPage() { return 0; }
BitMap* Window::pBitMapScreenSave() { return nullptr; }
Line Window::plus(Line l) { return l; }
Point Window::plus(Point p) { return p; }
Rect Window::plus(Rect r) { return r; }
void Window::setpWinLastFocus(Window*) {}

// These accessors lead to paint state held in Qel, so a value written through one window is what
// another window reads next.
HDC* Window::hDC() { return Qel::hDC(); }
COLORREF* Window::bkgdColor() { return Qel::bkgdColor(); }
std::int16_t* Window::bkgdMode() { return Qel::bkgdMode(); }
std::int16_t* Window::inPaint() { return Qel::inPaint(); }
std::int16_t* Window::initPaint() { return Qel::initPaint(); }
PAINTSTRUCT* Window::paintStruct() { return Qel::paintStruct(); }
Brush** Window::pBrush() { return Qel::pBrush(); }
Font** Window::pFont() { return Qel::pFont(); }
Pen* Window::pPen() { return Qel::pPen(); }
std::int16_t* Window::rop() { return Qel::rop(); }
COLORREF* Window::textColor() { return Qel::textColor(); }

void Window::windowBkgdColor(long colour) { colorBkgd = resolve(colour, COLOR_WINDOW); }
void Window::windowTextColor(long colour) { colorText = resolve(colour, COLOR_WINDOWTEXT); }
void Window::windowBrush(long colour, int style, LONG_PTR hatch) {
  brushWindow.set(static_cast<long>(resolve(colour, COLOR_WINDOW)), style, hatch);
}
void Window::windowBrushBitMap(BitMap& bitmap) {
  // For BS_PATTERN the hatch argument carries the bitmap's handle, and the colour has no effect.
  brushWindow.set(0, BS_PATTERN, reinterpret_cast<LONG_PTR>(bitmap.handle()));
}
void Window::addStyle(long style) {
  if (hWnd) SetWindowLongPtrA(hWnd, GWL_STYLE, GetWindowLongPtrA(hWnd, GWL_STYLE) | static_cast<DWORD>(style));
}
void Window::subStyle(long style) {
  // The style is widened before it is inverted, so only the named bits are cleared and the upper
  // half stays as it is.
  if (hWnd) SetWindowLongPtrA(hWnd, GWL_STYLE, GetWindowLongPtrA(hWnd, GWL_STYLE) & ~static_cast<LONG_PTR>(static_cast<DWORD>(style)));
}
void Window::setWindowTextVa(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  // Text beyond 255 characters is cut off, and a null format gives empty text.
  std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
  va_end(args);
  setWindowText(buffer);
}
void Window::setRegionType(RegionType type, int order) {
  region = static_cast<std::int16_t>(type);
  // View::adjRegion reads this order and needs the values among siblings to run from 0 without a
  // gap.
  regionOrder = static_cast<std::int16_t>(order);
}
void Window::regionType(RegionType& type, int& order) const {
  type = static_cast<RegionType>(region);
  order = regionOrder;
}
int Window::isIconic() { return hWnd && IsIconic(hWnd) ? 1 : 0; }
void Window::setCapture() {
  if (hWnd) SetCapture(hWnd);
}
void Window::releaseCapture() { ReleaseCapture(); }
void Window::scrollWindow(Rect& rect, int dx, int dy) {
  if (!hWnd) return;
  // plus returns the rectangle unchanged here; being virtual, it lets a derived class shift it
  // into the coordinates of hWnd.
  RECT r = plus(rect).getRECT();
  // The same rectangle serves as scroll area and clip, so pixels moved beyond its edge are cut
  // off.
  ScrollWindow(hWnd, dx, dy, &r, &r);
}
