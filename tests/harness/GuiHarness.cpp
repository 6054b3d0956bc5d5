/*
 * Runs the application inside a test: it fixes the clock, starts the framework, and lets the test
 * feed messages and pump the loop by hand. Input helpers mostly send messages directly, while
 * keyThroughLoop posts them so that they pass through translation. Answers for modal windows and
 * message boxes are queued beforehand and taken in order when a box appears. Closing drops
 * callbacks, destroys the window and drains the quit message before the shared state is reset.
 */
#include "tests/harness/GuiHarness.h"

#include <cstring>
#include <memory>
#include <vector>

#include "framework/core/Clock.h"
#include "framework/core/Hash.h"
#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/core/Timer.h"

namespace kvo::test {

namespace {

// The box timer's callback has no context argument, so it finds the harness through this pointer.
GuiHarness* current = nullptr;
char programName[] = "test";
char* programArgs[] = {programName, nullptr};

// Collects the timers into a separate list, so sending a tick cannot disturb a walk over the
// shared container.
std::vector<Timer*> runningTimers() {
  std::vector<Timer*> out;
  if (!Qel::pTimers) return out;
  std::unique_ptr<Iter> iter(Qel::pTimers->newIter());
  iter->pContainer = Qel::pTimers;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) {
    auto* t = static_cast<Timer*>(o);
    if (t->active) out.push_back(t);
  }
  return out;
}


// Finds a visible standard dialog, whose window class is #32770, and returns FALSE to end the
// enumeration. The button message is posted by onBoxTimer.
BOOL CALLBACK pressButton(HWND hwnd, LPARAM lParam) {
  char name[16] = {};
  GetClassNameA(hwnd, name, sizeof name);
  if (std::strcmp(name, "#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<HWND*>(lParam) = hwnd;
  return FALSE;
}

}  // namespace

GuiHarness::GuiHarness() : GuiHarness([] { return static_cast<Applic*>(new TestApplic()); }) {}

GuiHarness::GuiHarness(const std::function<Applic*()>& make) {
  current = this;
  // Set before the application is made, so start-up code that reads this clock sees 15 March 2024,
  // 9:00.
  Clock::set(2024, 3, 15, 9, 0, 0);
  Qel::setParams(GetModuleHandleA(nullptr), SW_SHOWNORMAL, 1, programArgs);
  Qel::modalHook = &GuiHarness::onModal;
  Qel::modalHookContext = this;
  pApplic = make();
  applicGuard = std::make_unique<WindowGuard>(pApplic);
  Qel::show();
}

GuiHarness::~GuiHarness() {
  closeApplic();
  if (boxTimer) KillTimer(nullptr, boxTimer);
  Qel::modalHook = nullptr;
  Qel::modalHookContext = nullptr;
  Applic::unRegister();
  Qel::onIdle = 1;
  Clock::useSystem();
  current = nullptr;
}

TestApplic* GuiHarness::applic() const { return dynamic_cast<TestApplic*>(window()); }

// The guard is asked each time, so a window that has been destroyed yields null instead of a stale
// pointer.
Applic* GuiHarness::window() const { return applicGuard && applicGuard->alive() ? pApplic : nullptr; }

HWND GuiHarness::applicWindow() const {
  Applic* a = window();
  return a ? a->hWnd : nullptr;
}

// Tests keep their receivers on the stack after the harness, so the
// callbacks are dropped before the windows go.
static void dropCallBacks(Window* w) {
  w->removeCallBacks();
  std::unique_ptr<Iter> iter(w->children.newIter());
  iter->pContainer = &w->children;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) dropCallBacks(static_cast<Window*>(o));
}

void GuiHarness::closeApplic() {
  if (Applic* a = window()) dropCallBacks(a);
  if (HWND hwnd = applicWindow()) {
    if (TestApplic* a = applic()) a->allowClose = 1;
    DestroyWindow(hwnd);
  }
  // Takes up to a second to collect the quit message; left in the thread's queue, it could end the
  // next test's loop.
  if (!window() && !sawQuit) pumpUntil([this] { return sawQuit; }, 1000);
  applicGuard.reset();
  // A start-up that never reached its application window still needs its
  // block and shared resources released.
  if (Qel::taskCount > 0 && !*Qel::pApplic()) {
    Qel::taskCount = 0;
    Qel::resourceDelete();
  }
}

// Returns true after one message or one idle step, and false when there was nothing to do, which
// tells pumpUntil it may sleep.
bool GuiHarness::pumpOne() {
  MSG message{};
  if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      sawQuit = true;
      exitCode = static_cast<int>(message.wParam);
      return true;
    }
    Qel::translateandDispatch(message);
    return true;
  }
  if (Qel::onIdle) {
    Qel::idle();
    return true;
  }
  return false;
}

bool GuiHarness::pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (done && done()) return true;
    if (sawQuit && !(done && done())) return false;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    if (GetTickCount() - start > timeoutMs) return false;
    // Sleeps at most 5 ms, so a condition that changes without a message is still noticed.
    if (!pumpOne()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

void GuiHarness::pumpPending(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!sawQuit && GetTickCount() - start <= timeoutMs) {
    MSG message{};
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && !Qel::onIdle) return;
    pumpOne();
  }
}

// Runs the framework's own loop steps until quit and returns the exit code, or -1 when the
// watchdog fires first. The watchdog has no window, so its tick is recognised by a null hwnd and
// its id.
int GuiHarness::runLoop(DWORD timeoutMs) {
  const UINT_PTR watchdog = SetTimer(nullptr, 0, timeoutMs, nullptr);
  int answer = -1;
  for (;;) {
    MSG message{};
    if (!Qel::peekMessage(&message)) {
      Qel::idle();
      continue;
    }
    Qel::restorepQelData();
    if (message.message == WM_TIMER && !message.hwnd && message.wParam == watchdog) break;
    if (!Qel::translateandDispatch(message)) {
      sawQuit = true;
      exitCode = static_cast<int>(message.wParam);
      answer = exitCode;
      break;
    }
  }
  KillTimer(nullptr, watchdog);
  return answer;
}

LRESULT GuiHarness::send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(hwnd, message, wParam, lParam);
}

void GuiHarness::click(HWND hwnd, Point p) {
  const LPARAM at = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(hwnd, WM_LBUTTONUP, 0, at);
}

void GuiHarness::rightClick(HWND hwnd, Point p) {
  const LPARAM at = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
  SendMessageA(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, at);
  SendMessageA(hwnd, WM_RBUTTONUP, 0, at);
}

GuiHarness::HeldKey::HeldKey(int modifierKey) {
  GetKeyboardState(saved);
  BYTE held[256];
  std::memcpy(held, saved, sizeof held);
  // The high bit marks a key as down in the thread's keyboard table; the destructor restores the
  // saved table.
  if (modifierKey) held[modifierKey] = 0x80;
  SetKeyboardState(held);
}

GuiHarness::HeldKey::~HeldKey() { SetKeyboardState(saved); }

void GuiHarness::key(HWND hwnd, int virtualKey, int modifierKey) {
  HeldKey held(modifierKey);
  SendMessageA(hwnd, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
  SendMessageA(hwnd, WM_KEYUP, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(0xC0000001u));
}

void GuiHarness::keyThroughLoop(int virtualKey, int modifierKey) {
  HWND to = GetFocus();
  UINT down = WM_KEYDOWN;
  UINT up = WM_KEYUP;
  // Without a focus window, Windows delivers keystrokes to the active window as system key
  // messages, so the same is done here.
  if (!to) {
    to = GetActiveWindow();
    down = WM_SYSKEYDOWN;
    up = WM_SYSKEYUP;
  }
  {
    HeldKey held(modifierKey);
    PostMessageA(to, down, static_cast<WPARAM>(virtualKey), 1);
    PostMessageA(to, up, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(0xC0000001u));
    // The modifier must stay held while the posted keys are handled, since handlers may read the
    // keyboard state only then.
    pumpPending();
  }
  pumpPending();
}

void GuiHarness::type(HWND hwnd, const char* text) {
  for (const char* c = text; c && *c; ++c) {
    // The unsigned cast keeps a character such as 0xE9 from being sign-extended into a huge
    // wParam.
    SendMessageA(hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*c)), 1);
  }
}

void GuiHarness::command(HWND hwnd, int id) { SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void GuiHarness::controlCommand(HWND hwnd, int id, int code, HWND control) {
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

void GuiHarness::answerModal(std::function<void(Window*)> answer) { modalAnswers.push_back(std::move(answer)); }

void GuiHarness::onModal(Window* modal, void* context) {
  auto* self = static_cast<GuiHarness*>(context);
  if (!self || self->modalAnswers.empty()) return;
  std::function<void(Window*)> answer = std::move(self->modalAnswers.front());
  // Removed before it runs, so an answer that opens another modal window leaves the next answer
  // for that one.
  self->modalAnswers.pop_front();
  if (answer) answer(modal);
}

void GuiHarness::answerMessageBox(int buttonId) {
  boxAnswers.push_back(buttonId);
  // A message box runs its own loop, which still dispatches this timer, so the answer can arrive
  // while the caller is blocked.
  if (!boxTimer) boxTimer = SetTimer(nullptr, 0, 10, &GuiHarness::onBoxTimer);
}

void CALLBACK GuiHarness::onBoxTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (!current || current->boxAnswers.empty()) return;
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), pressButton, reinterpret_cast<LPARAM>(&box));
  // The box is not up yet; the answer stays queued for the next tick.
  if (!box) return;
  const int id = current->boxAnswers.front();
  current->boxAnswers.pop_front();
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// Moves the clock in steps, from one due tick to the next. For 500 s with periods of 100 and 250 s
// it stops at 100, 200, 250, 300, 400 and 500 s, sending two ticks at the last. Timers are
// collected afresh on each pass because a callback may start, stop or delete them.
void GuiHarness::advanceClock(long milliseconds) {
  const DWORD target = Clock::tickCount() + static_cast<DWORD>(milliseconds);
  for (;;) {
    Timer* next = nullptr;
    DWORD nextDue = 0;
    for (Timer* t : runningTimers()) {
      // A zero period counts as 1 ms, so the due time always lies past the last tick.
      const DWORD due = t->lastTick + (t->period ? t->period : 1);
      // The signed difference keeps the comparison right across a wrap of the tick count; a
      // negative one means due after the target.
      if (static_cast<long>(target - due) < 0) continue;
      if (!next || static_cast<long>(due - nextDue) < 0) {
        next = t;
        nextDue = due;
      }
    }
    if (!next) break;
    const long step = static_cast<long>(nextDue - Clock::tickCount());
    // An overdue timer gives a step of zero or less, and its tick is sent without turning the
    // clock back.
    if (step > 0) Clock::advance(step);
    const DWORD before = next->lastTick;
    SendMessageA(applicWindow(), WM_TIMER, next->id, 0);
    // A timer whose tick did not arrive (no application window) is moved on
    // so the walk ends.
    Timer* still = Timer::find(next->id);
    if (still && still->lastTick == before) still->lastTick = nextDue;
  }
  // Covers the stretch after the last tick, or the whole move when no timer was due.
  const long rest = static_cast<long>(target - Clock::tickCount());
  if (rest > 0) Clock::advance(rest);
}

}  // namespace kvo::test
