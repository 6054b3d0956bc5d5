#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>

#include "framework/core/Point.h"
#include "tests/harness/TestApplic.h"

namespace kvo::test {

// Runs the framework in a test: starts it like the main program does, puts a
// TestApplic up as the application window, pumps messages and idle steps,
// sends Win32-shaped input, answers modal windows and message boxes, and
// moves the framework clock (which it fixes at a known moment). One harness
// at a time; its destructor closes the application and unregisters the
// window classes.
class GuiHarness {
 public:
  GuiHarness();
  // Puts up the application window that make answers (an MDI frame, say)
  // in place of a TestApplic.
  explicit GuiHarness(const std::function<Applic*()>& make);
  GuiHarness(const GuiHarness&) = delete;
  GuiHarness& operator=(const GuiHarness&) = delete;
  ~GuiHarness();

  // The application window (made by the constructor), null once closed.
  TestApplic* applic() const;
  // The same for an application window of any class.
  Applic* window() const;
  HWND applicWindow() const;
  // The application window was destroyed and WM_QUIT came.
  bool quitSeen() const { return sawQuit; }
  int quitCode() const { return exitCode; }

  // Pumps: a waiting message is translated and dispatched, an empty queue
  // runs an idle step while idle steps are wanted, else waits briefly. Stops
  // when done() holds (true) or the time-out passes (false); WM_QUIT is
  // remembered and ends the pump.
  // The default time-out is generous: a busy machine is slow, not wrong.
  bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 30000);
  // Pumps until the queue is empty and no idle step is wanted.
  void pumpPending(DWORD timeoutMs = 3000);
  // The main program's loop: peek, idle or dispatch until WM_QUIT; answers
  // the quit code, or -1 when the time-out passed first.
  int runLoop(DWORD timeoutMs = 3000);

  // Input through the system, in the shapes the system itself sends.
  static LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static void click(HWND hwnd, Point p);
  static void rightClick(HWND hwnd, Point p);
  // A key with a modifier held (VK_SHIFT, VK_CONTROL, VK_MENU or 0).
  static void key(HWND hwnd, int virtualKey, int modifierKey = 0);
  // A key as the system delivers it: posted to the window with the focus
  // (to the active window as a system key when none has it) and taken by
  // the program's loop, which translates the accelerators first; the
  // modifier is held meanwhile.
  void keyThroughLoop(int virtualKey, int modifierKey = 0);
  static void type(HWND hwnd, const char* text);
  static void command(HWND hwnd, int id);
  static void controlCommand(HWND hwnd, int id, int code, HWND control);

  // Answers for the framework's modal windows, in order: each is called
  // with the window as its modal loop begins (post it a command, close it).
  void answerModal(std::function<void(Window*)> answer);
  // Answers for system message boxes, in order: the button id to press.
  void answerMessageBox(int buttonId);
  int modalAnswersLeft() const { return static_cast<int>(modalAnswers.size()); }
  int messageBoxAnswersLeft() const { return static_cast<int>(boxAnswers.size()); }

  // Moves the framework clock on, delivering on the way every tick of the
  // running framework timers that falls due, in time order.
  void advanceClock(long milliseconds);

 private:
  // The modifier held in the thread's keyboard state while it lives.
  class HeldKey {
   public:
    explicit HeldKey(int modifierKey);
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;
    ~HeldKey();

   private:
    BYTE saved[256];
  };
  static void onModal(Window* modal, void* context);
  static void CALLBACK onBoxTimer(HWND, UINT, UINT_PTR, DWORD);
  bool pumpOne();
  void closeApplic();

  Applic* pApplic = nullptr;
  std::unique_ptr<WindowGuard> applicGuard;
  bool sawQuit = false;
  int exitCode = 0;
  std::deque<std::function<void(Window*)>> modalAnswers;
  std::deque<int> boxAnswers;
  UINT_PTR boxTimer = 0;
};

}  // namespace kvo::test
