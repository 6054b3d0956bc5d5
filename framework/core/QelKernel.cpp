/*
 * Runs the application's message loop and the state around it: start-up, idle steps, nested modal
 * windows, focus, and the lookup from system handles to framework windows. dispatch and begModal
 * share one path: peekMessage fetches, translateandDispatch filters accelerators and delivers, and
 * idle runs when the queue is empty and sets onIdle, which decides whether the next peekMessage
 * polls or waits. setParams must come first, since it installs the block that holds the
 * accelerators and the paint objects. Once inClose is set, messages other than WM_QUIT are dropped
 * and pWin answers null.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "framework/core/Applic.h"
#include "framework/core/Clock.h"
#include "framework/core/FitsMessage.h"
#include "framework/core/Hash.h"
#include "framework/core/Iter.h"
#include "framework/core/Pen.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"

// onIdle starts at 1 so that the first peekMessage polls and an empty queue leads to an idle step
// instead of a wait.
std::int16_t Qel::onIdle = 1, Qel::onCallBack = 0, Qel::inClose = 0, Qel::onModal = 0, Qel::wasMaximized = 0,
             Qel::applicRegistered = 0, Qel::mdiRegistered = 0;
WNDPROC Qel::baseWndProcTmp = nullptr;
HCURSOR Qel::hCursor = nullptr;
Window* Qel::pWinFocus = nullptr;
Window* Qel::pWinFocusPrior = nullptr;
Window* Qel::pWinFocusMdiSave = nullptr;
Window* Qel::pWinCurrent = nullptr;
Window* Qel::pWinPointIn = nullptr;
Hash* Qel::pTimers = nullptr;
List* Qel::pFitsCallBacks = nullptr;
UINT Qel::asyncReadCallBack = 0;
UINT Qel::rasDialEvent = 0;
std::int16_t Qel::doFlush = 1, Qel::doRecordAction = 1, Qel::doScreenSave = 0, Qel::doUnLink = 0, Qel::isOdometer = 0;
int Qel::cbVersion = 0;
std::int16_t Qel::cbOpenFailure = 0, Qel::isOdbc = 0, Qel::isLoggingDataBase = 0, Qel::isLoggingDataBaseAll = 0,
             Qel::logDataBase = 0, Qel::noLogFix = 0, Qel::memoCompress = 0, Qel::memoSignatureError = 0,
             Qel::memoSignatureFix = 0, Qel::memoSignatureInited = 0, Qel::isWin95Edit = 0, Qel::eraseBack = 1,
             Qel::update = 0, Qel::isAL = 0, Qel::wordExport = 0;
int Qel::rasSpeed = 100;
std::int16_t Qel::smallFont = 1, Qel::throwCpp = 1;
std::int16_t Qel::isNT = 0, Qel::isNT4 = 0, Qel::isWin95 = 0, Qel::dupChart = 0, Qel::editDoctor = 0,
             Qel::enableDaemon = 0, Qel::forceRasAll = 0, Qel::noAutoReStatus = 0, Qel::noCheckDiskSpace = 0,
             Qel::noClaimFix = 0, Qel::noIndexAll = 0, Qel::noIndexProcess = 0, Qel::noPatientSoundEx = 0,
             Qel::onReapplyPayments = 0, Qel::onSchedSync = 0, Qel::patCodeChecked = 0, Qel::patientInfo = 0,
             Qel::preOpen = 0, Qel::loaderFailure = 0;
Qel::ModalHook Qel::modalHook = nullptr;
void* Qel::modalHookContext = nullptr;

namespace {

// One-entry cache for pWin. It must be cleared when windows come or go, because the system can
// give a destroyed window's handle to a new one.
HWND cachedHandle = nullptr;
Window* cachedWindow = nullptr;

HWND applicationHandle() {
  Window* applic = *Qel::pApplic();
  return applic ? applic->hWnd : nullptr;
}

bool isAltKey(const MSG& m) { return m.wParam == VK_MENU || m.wParam == VK_LMENU || m.wParam == VK_RMENU; }

// Set when an accelerator took a key pressed with Alt. The system's default
// processing never sees that key, so the Alt key's release would look like
// Alt pressed alone and enter the menu bar, which then swallows the next
// keys; that release is kept from it.
bool altKeyUsed = false;

bool isDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The command of the accelerator that the key message is; 0 when it is none.
int acceleratorCommand(HACCEL table, const MSG& m) {
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return 0;
  ACCEL keys[128];
  const int n = CopyAcceleratorTableA(table, keys, 128);
  const BYTE held = static_cast<BYTE>((isDown(VK_SHIFT) ? FSHIFT : 0) | (isDown(VK_CONTROL) ? FCONTROL : 0) |
                                      (isDown(VK_MENU) || (m.lParam & (1L << 29)) ? FALT : 0));
  for (int i = 0; i < n; ++i) {
    if (!(keys[i].fVirt & FVIRTKEY) || keys[i].key != m.wParam) continue;
    // Modifiers must match exactly: with Ctrl and Shift down, held is 8 + 4 = 12, so an entry for
    // Ctrl alone (8) is passed over.
    if ((keys[i].fVirt & (FSHIFT | FCONTROL | FALT)) == held) return keys[i].cmd;
  }
  return 0;
}

// The frame's menu has the command as a greyed or disabled item: its key is
// greyed with it, without resting on the system's own translation.
bool isGreyedItem(HWND frame, int command) {
  HMENU menu = GetMenu(frame);
  if (!menu || !command) return false;
  const UINT state = GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND);
  // GetMenuState answers -1 for a command the menu lacks. That has every bit set and would pass
  // for greyed, hence the separate test.
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

}  // namespace

void Qel::setParams(HINSTANCE instance, int showCommand, int argc, char** argv) {
  auto* block = new QelData;
  pQelData = block;
  block->hInstance = instance;
  block->argc = static_cast<std::int16_t>(argc);
  block->argv = argv;
  nCmdShow = showCommand;
  pWinCurrent = nullptr;
  inClose = 0;
  clearWinCache();
  block->pBrush = new Brush;
  block->pFont = new Font;
  block->pPen = new Pen;
  // Only the first application loads the shared resources; later ones find taskCount above 0 and
  // reuse them.
  if (taskCount == 0) resourceLoad();
  ++taskCount;
}

void Qel::show() {
  HWND hwnd = applicationHandle();
  if (!hwnd) return;
  ShowWindow(hwnd, nCmdShow);
  UpdateWindow(hwnd);
}

int Qel::peekMessage(MSG* message) {
  // Polling lets the caller run an idle step when the queue is empty. With onIdle 0, GetMessageA
  // blocks, so an application with nothing to do uses no processor time.
  if (onIdle) return PeekMessageA(message, nullptr, 0, 0, PM_REMOVE) ? 1 : 0;
  GetMessageA(message, nullptr, 0, 0);
  return 1;
}

int Qel::translateandDispatch(MSG& message) {
  // WM_QUIT is tested before inClose so that the loops can still end while closing; other messages
  // are then dropped but count as handled.
  if (message.message == WM_QUIT) return 0;
  if (inClose) return 1;
  // A fresh press of Alt forgets what an earlier Alt combination did. With Alt+F as an
  // accelerator, Alt down clears the flag, F down sets it, and the release of Alt is swallowed
  // below.
  if (message.message == WM_SYSKEYDOWN && isAltKey(message)) altKeyUsed = false;
  HACCEL table = pQelData ? pQelData->accelerators : nullptr;
  HWND applic = applicationHandle();
  // Must run before TranslateAcceleratorA: the key of a greyed command is swallowed here and
  // reaches neither the command nor the focused window.
  if (table && applic && isGreyedItem(applic, acceleratorCommand(table, message))) {
    if (message.message == WM_SYSKEYDOWN) altKeyUsed = true;
    return 1;
  }
  if (table && applic && TranslateAcceleratorA(applic, table, &message)) {
    if (message.message == WM_SYSKEYDOWN) altKeyUsed = true;
    return 1;
  }
  if ((message.message == WM_SYSKEYUP || message.message == WM_KEYUP) && isAltKey(message) && altKeyUsed) {
    altKeyUsed = false;
    return 1;
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
  return 1;
}

void Qel::idle() {
  Event e(0, 0, 0);
  Window* applic = *pApplic();
  if (applic) applic->idle(e);
  // The handler's answer picks the next mode: non-zero keeps polling, zero makes the next
  // peekMessage wait.
  onIdle = e.handled;
}

int Qel::dispatch() {
  MSG message{};
  for (;;) {
    if (!peekMessage(&message)) {
      idle();
      return 1;
    }
    restorepQelData();
    if (!translateandDispatch(message)) {
      // The quit has already left the queue, so it is posted again with its exit code for any
      // outer loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      return 0;
    }
  }
}

void Qel::close() {
  if (HWND hwnd = applicationHandle()) PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

void Qel::delay(long milliseconds) {
  if (milliseconds <= 0) return;
  if (Clock::isFixed()) {
    Clock::advance(milliseconds);
    return;
  }
  Sleep(static_cast<DWORD>(milliseconds));
}

namespace {

// The modal windows whose loops wait under the one running, innermost
// last; an entry is emptied when its window is destroyed meanwhile.
std::vector<Window*>& waitingModals() {
  static std::vector<Window*> waiting;
  return waiting;
}

}  // namespace

// The quit that ends a modal loop is posted again, so the loops around it
// end as well. A modal window opened from inside another one's loop (a box
// over a pick list) gives the slot back when it ends: the outer window is
// modal again and in front, and its loop goes on.
void Qel::begModal(Window* w) {
  Window* outer = *pWinModal();
  // Example: box B opens over list A. A is pushed and the slot holds B; when B ends, A is popped
  // and put back in the slot, so A's own loop finds it set and goes on.
  const bool isNested = outer && outer != w;
  if (isNested) waitingModals().push_back(outer);
  *pWinModal() = w;
  if (modalHook && w) modalHook(w, modalHookContext);
  MSG message{};
  while (*pWinModal()) {
    if (!peekMessage(&message)) {
      idle();
      continue;
    }
    restorepQelData();
    if (!translateandDispatch(message)) {
      // The entry pushed above is removed on this way out too, so the list keeps one entry per
      // waiting loop.
      if (isNested) waitingModals().pop_back();
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
  }
  if (!isNested) return;
  Window* back = waitingModals().back();
  waitingModals().pop_back();
  // A null entry means endModalOf saw the outer window go. The slot then stays empty, which ends
  // the outer loop as well.
  if (!back || !back->hWnd) return;
  *pWinModal() = back;
  SetWindowPos(back->hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetActiveWindow(back->hWnd);
}

void Qel::endModal() { *pWinModal() = nullptr; }

void Qel::endModalOf(Window* w) {
  endModal();
  // Entries are emptied, not erased: each nested begModal pops the last entry, and a missing one
  // would make it take another loop's window.
  std::replace(waitingModals().begin(), waitingModals().end(), w, static_cast<Window*>(nullptr));
}

int Qel::isModal(Window* w, Event& e) {
  Window* modal = *pWinModal();
  if (!modal) return 0;
  for (Window* p = w; p; p = p->pParent) {
    if (p == modal) return 0;
  }
  // For windows outside the modal one's tree only these two messages are answered here: 1 stops
  // further cursor handling, and HTNOWHERE keeps the mouse from hitting the window. Other messages
  // get 0 and pass on.
  if (e.message == WM_SETCURSOR) {
    e.result = 1;
    return 1;
  }
  if (e.message == WM_NCHITTEST) {
    e.result = HTNOWHERE;
    return 1;
  }
  return 0;
}

int Qel::okKillFocus() {
  if (!pWinFocus) return 1;
  Event e(0, 0, 0);
  pWinFocus->doCallBack(evOkKillFocus, e);
  // handled is a veto here: the focused window's callback sets it to refuse losing the focus.
  return e.handled ? 0 : 1;
}

void Qel::activeMdiSaveFocus() {
  Window* active = pMdiActive();
  pWinFocusMdiSave = active ? active->getpWinMdiFocus() : nullptr;
  if (!pWinFocusMdiSave) return;
  Event e(0, 0, 0);
  pWinFocusMdiSave->killFocus(e);
}

void Qel::activeMdiRestoreFocus() {
  if (pWinFocusMdiSave) pWinFocusMdiSave->setFocus();
}

Window* Qel::pActiveWindow() {
  if (Window* modal = *pWinModal()) return modal;
  Window* client = *pMdiClient();
  // Order matters: the modal window first, then the application window when an MDI client has no
  // active child, and only then the focus.
  if (client && !pMdiActive()) return *pApplic();
  HWND focus = GetFocus();
  if (!focus || (client && focus == client->hWnd)) focus = GetActiveWindow();
  return pWin(focus);
}

Window* Qel::pMdiActive() {
  Window* applic = *pApplic();
  Window* client = *pMdiClient();
  if (!applic || !applic->isA(ctFrame) || !client || !client->hWnd) return nullptr;
  HWND child = reinterpret_cast<HWND>(SendMessageA(client->hWnd, WM_MDIGETACTIVE, 0, 0));
  return child ? Window::pWindowOf(child) : nullptr;
}

int Qel::isMdiChildMaximized() {
  Window* applic = *pApplic();
  Window* client = *pMdiClient();
  if (!applic || !applic->isA(ctFrame) || !client || !client->hWnd) return 0;
  BOOL maximized = FALSE;
  SendMessageA(client->hWnd, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
  return maximized ? 1 : 0;
}

void Qel::clearWinCache() {
  cachedHandle = nullptr;
  cachedWindow = nullptr;
}

Window* Qel::pWin(HWND hwnd) {
  if (!hwnd) {
    clearWinCache();
    return nullptr;
  }
  if (inClose) return nullptr;
  if (hwnd != cachedHandle || !cachedWindow) {
    cachedHandle = hwnd;
    // Room for one character and the terminator: only the first letter of the class name is needed
    // to tell framework windows, Q, from others.
    char name[2] = {};
    GetClassNameA(hwnd, name, sizeof name);
    cachedWindow = name[0] == 'Q' ? Window::pWindowOf(hwnd) : nullptr;
  }
  pWinCurrent = cachedWindow;
  return cachedWindow;
}

WNDPROC Qel::baseWndProc(HWND hwnd) {
  if (inClose) return DefWindowProcA;
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  WNDPROC stored = Applic::baseProcOf(name);
  // DefMDIChildProcA is meant for MDI child windows, so it is not handed out as the fallback while
  // mdiRegistered is 0.
  if (!mdiRegistered && baseWndProcTmp == DefMDIChildProcA && !stored) return DefWindowProcA;
  if (!stored) stored = baseWndProcTmp;
  return stored ? stored : DefWindowProcA;
}

void Qel::loadAccelerators(int id) {
  if (pQelData) pQelData->accelerators = LoadAcceleratorsA(hInstance(), MAKEINTRESOURCEA(id));
}

void Qel::setHourGlass(int on) {
  if (on) {
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    // Raised again while up: keep the cursor from before the first call, so
    // that lowering it never "restores" the hourglass itself.
    if (hCursor) {
      SetCursor(wait);
      return;
    }
    // A null previous cursor would read as "no hourglass": the arrow stands in.
    HCURSOR previous = SetCursor(wait);
    hCursor = previous ? previous : LoadCursorA(nullptr, IDC_ARROW);
    // Raises the system's show count; the ShowCursor(FALSE) below balances it, so only the first
    // raise may do it.
    ShowCursor(TRUE);
    return;
  }
  if (!hCursor) return;
  ShowCursor(FALSE);
  SetCursor(hCursor);
  hCursor = nullptr;
}

void Qel::setCursor(int iBeam) {
  if (hCursor) return;
  SetCursor(LoadCursorA(nullptr, iBeam ? IDC_IBEAM : IDC_ARROW));
}

int Qel::getTextExtent(const String& text, const Font& font) {
  String device(10, 0);
  HDC dc = CreateDCA(device.pText(), nullptr, nullptr, nullptr);
  if (!dc) return 0;
  HGDIOBJ old = font.handle() ? SelectObject(dc, font.handle()) : nullptr;
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.pText(), static_cast<int>(text.length()), &extent);
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  return extent.cx;
}

int Qel::registerFitsMessage(const String& name, int number) {
  if (name.length()) {
    // An empty name or a failed registration keeps the caller's number, which is then also the
    // answer.
    if (UINT registered = RegisterWindowMessageA(name.pText())) number = static_cast<int>(registered);
  }
  if (!pFitsCallBacks && number != 0) pFitsCallBacks = new List(1);
  if (pFitsCallBacks) pFitsCallBacks->insert(new FitsMessage(static_cast<UINT>(number)));
  return number;
}

int Qel::isFitsMessage(unsigned number) {
  if (!pFitsCallBacks || number == 0) return 0;
  std::unique_ptr<Iter> iter(pFitsCallBacks->newIter());
  if (!iter) return 0;
  iter->pContainer = pFitsCallBacks;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) {
    if (static_cast<FitsMessage*>(o)->number == number) return 1;
  }
  return 0;
}
