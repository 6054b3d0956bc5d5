/*
 * Registers the framework's window classes, creates the application's main window and sorts the
 * messages that reach it. init records the object in Qel and registers the basic classes once,
 * guarded by a flag that unRegister clears again. Messages pass through eventGeneral first, and
 * only those left unhandled are routed to a service hook, the timer, the callbacks or the default
 * handler. Destroying the window leads to close, which frees the shared drawing objects, posts the
 * quit message and counts Qel::taskCount down.
 */
#include "framework/core/Applic.h"

#include <cstring>

#include "framework/core/Pen.h"
#include "framework/core/Qel.h"
#include "framework/core/Timer.h"

Applic::NotifyRoutine Applic::commNotify = nullptr;
Applic::NotifyRoutine Applic::soundNotify = nullptr;
Applic::NotifyRoutine Applic::rasNotify = nullptr;
Applic::NotifyRoutine Applic::asyncReadNotify = nullptr;

namespace {

constexpr const char* kClassNames[] = {nullptr,        "QELAPPLIC",    "QELCOMBOBOX",  "QELEDIT",      "QELFRAME",
                                       "QELLISTBOX",   "QELMDICHILD",  "QELMDICLIENT", "QELSCROLLBAR", "QELVIEW"};
// Counts the null entry at index 0 as well, so usable class numbers run from 1 to 9.
constexpr int kClassCount = 10;
// The default procedure of each registered class, by class number.
WNDPROC baseProcs[kClassCount] = {};
constexpr int kExitCommand = 11301;
constexpr UINT kCommNotify = 0x0044;

bool ownClass(WinClassType t) { return t == wcApplic || t == wcFrame || t == wcMdiChild || t == wcView; }

}  // namespace

Applic::Applic(Attr& attr, CallBack& callBack) : View(static_cast<Window*>(nullptr)) {
  init(1, attr);
  defCallBack(callBack, evDefault);
}

Applic::Applic(int) : View(static_cast<Window*>(nullptr)) {
  Attr attr(nullptr, Rect(-32768, -32768, -32768, -32768), String());
  init(0, attr);
}

Applic::~Applic() = default;

int Applic::isA(ClassType t) { return t == ctApplic ? 1 : 0; }

void Applic::init(int createWindow, Attr& attr) {
  *Qel::pApplic() = this;
  if (!Qel::applicRegistered) {
    for (WinClassType t : {wcApplic, wcView, wcComboBox, wcEdit, wcListBox, wcScrollBar}) registerClass(t);
    Qel::applicRegistered = 1;
  }
  // The constructor taking an int passes 0 and stops here, with the classes registered but no
  // window and attr left unread.
  if (!createWindow) return;
  attr.winClass = wcApplic;
  attr.style = WS_OVERLAPPEDWINDOW;
  attr.pParent = nullptr;
  Window::createWindow(attr);
  Qel::setpQelData(hWnd);
}

const char* Applic::winClassName(WinClassType type) {
  if (type < 1 || type >= kClassCount) return nullptr;
  return kClassNames[type];
}

const char* Applic::winClassNameOld(WinClassType type) {
  const char* name = winClassName(type);
  // Skips the three-letter prefix, so "QELEDIT" becomes "EDIT", the name of the system class it is
  // built on.
  return name ? name + 3 : nullptr;
}

WNDPROC Applic::baseProcOf(const char* className) {
  if (!className) return nullptr;
  // The comparison ignores case, and a listed class that has not been registered still yields
  // null.
  for (int t = 1; t < kClassCount; ++t) {
    if (_stricmp(className, kClassNames[t]) == 0) return baseProcs[t];
  }
  return nullptr;
}

void Applic::registerClass(WinClassType type) {
  const char* name = winClassName(type);
  if (!name) return;
  WNDCLASSA wc{};
  if (ownClass(type)) {
    wc.style = CS_DBLCLKS;
    const int slots = (type == wcApplic || type == wcFrame) ? 2 : 1;
    wc.cbWndExtra = slots * static_cast<int>(sizeof(LONG_PTR));
    // Windows takes a system colour as a background brush only in the form of its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>((type == wcFrame ? COLOR_APPWORKSPACE : COLOR_WINDOW) + 1));
    Qel::baseWndProcTmp = type == wcMdiChild ? DefMDIChildProcA : DefWindowProcA;
  } else {
    // A control class starts as a copy of the system class, keeping its style and extra bytes. The
    // framework's slot is added behind those bytes, because the system procedure goes on using its
    // own offsets.
    if (!GetClassInfoA(nullptr, winClassNameOld(type), &wc)) return;
    Qel::baseWndProcTmp = wc.lpfnWndProc;
    wc.cbWndExtra += static_cast<int>(sizeof(LONG_PTR));
  }
  baseProcs[type] = Qel::baseWndProcTmp;
  // Makes the class usable from other modules of the process, although it is registered under the
  // library's module handle.
  wc.style |= CS_GLOBALCLASS;
  wc.lpfnWndProc = Window::wndProc;
  wc.cbClsExtra += static_cast<int>(sizeof(LONG_PTR));
  wc.hInstance = Qel::moduleDll();
  wc.lpszClassName = name;
  wc.lpszMenuName = nullptr;
  RegisterClassA(&wc);
}

void Applic::unRegisterClass(WinClassType type) {
  if (const char* name = winClassName(type)) UnregisterClassA(name, Qel::moduleDll());
}

void Applic::unRegister() {
  // The classes stay registered while any task is still counted; clearing the flags below lets a
  // later init register them again.
  if (Qel::taskCount != 0) return;
  if (Qel::applicRegistered) {
    for (WinClassType t : {wcApplic, wcView, wcComboBox, wcEdit, wcListBox, wcScrollBar}) unRegisterClass(t);
    Qel::applicRegistered = 0;
  }
  if (Qel::mdiRegistered) {
    for (WinClassType t : {wcMdiChild, wcMdiClient, wcFrame}) unRegisterClass(t);
    Qel::mdiRegistered = 0;
  }
}

void Applic::close() {
  Qel::inClose = 1;
  // Both values are copied first, so nothing after Window::close has to read this object again.
  const HWND own = hWnd;
  const bool fromDestroy = destroying;
  Window::close();
  // Closed by code rather than by the system: the system window goes too.
  if (!fromDestroy && own && IsWindow(own)) DestroyWindow(own);
  if (QelData* block = Qel::pQelData) {
    delete block->pBrush;
    delete block->pFont;
    delete block->pPen;
    // The shared pointer is cleared before the block goes, so it never points at a deleted block.
    Qel::pQelData = nullptr;
    delete block;
  }
  PostQuitMessage(0);
  // The last task to close releases the shared resources, and the count is held at zero rather
  // than going negative.
  if (--Qel::taskCount <= 0) {
    Qel::taskCount = 0;
    Qel::resourceDelete();
  }
}

void Applic::command(Event& e) {
  // A callback may delete this window, so the guard is asked before any member is touched again.
  WindowGuard guard(this);
  doCallBack(evCommand, e);
  if (!guard.alive() || e.handled || e.wParam != kExitCommand) return;
  e.handled = 1;
  if (!okClose()) return;
  // With a system window, WM_DESTROY brings control to close through eventWndProc; without one,
  // close is called directly.
  if (hWnd && IsWindow(hWnd)) DestroyWindow(hWnd);
  else close();
}

void Applic::eventWndProc(Event& e) {
  WindowGuard guard(this);
  eventGeneral(e);
  if (!guard.alive() || e.handled) return;
  const UINT m = e.message;
  if (m == WM_DESTROY) {
    e.handled = 1;
    destroying = true;
    close();
    return;
  }
  if (m == WM_CLOSE || m == WM_QUERYENDSESSION) {
    // A refusal answers 0, which for WM_QUERYENDSESSION also holds up the end of the session.
    // Agreement leaves the event unhandled.
    if (!okClose()) {
      e.handled = 1;
      e.result = 0;
    }
    return;
  }
  if (m == kCommNotify) {
    if (commNotify) commNotify(e);
    return;
  }
  if (m == WM_TIMER) {
    Timer::tick(e);
    return;
  }
  if (m == MM_MCINOTIFY) {
    mciNotify(e);
    // The sound hook gets the notification only if mciNotify neither handled it nor destroyed the
    // window.
    if (guard.alive() && !e.handled && soundNotify) soundNotify(e);
    return;
  }
  if (m == Qel::rasDialEvent) {
    if (rasNotify) rasNotify(e);
    return;
  }
  if (m == Qel::asyncReadCallBack) {
    if (asyncReadNotify) asyncReadNotify(e);
    return;
  }
  if (Qel::isFitsMessage(m)) {
    doCallBack(evRegisteredMessage, e);
    return;
  }
  defaultHandler(e);
}
