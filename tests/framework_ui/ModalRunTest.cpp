#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Qel.h"
#include "framework/core/View.h"
#include "framework/ui/Calendar.h"
#include "framework/ui/Message.h"
#include "tests/framework_ui/CalendarProbe.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// Plays steps one posted message after another from inside whatever loop
// pumps: the modal loop under test, or a nested one a step opened. A step
// answers true to go on with the next one at once; a step that answers
// false goes on by itself (a timer tick, or a step that must keep the
// script going inside the modal loop it opens).
class Script {
 public:
  using Step = std::function<bool(Script&)>;

  explicit Script(std::vector<Step> steps) : steps(std::move(steps)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Script::wndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    hwnd = CreateWindowA(kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;
  ~Script() {
    KillTimer(hwnd, kTimer);
    DestroyWindow(hwnd);
  }

  void next() { PostMessageA(hwnd, WM_APP, 0, 0); }
  // Runs the action from the next timer tick, then goes on.
  void onTick(std::function<void()> action) {
    tickAction = std::move(action);
    SetTimer(hwnd, kTimer, 10, nullptr);
  }
  bool done() const { return played == steps.size(); }

 private:
  static constexpr const char* kClass = "KvoModalRunScript";
  static constexpr UINT_PTR kTimer = 1;

  static LRESULT CALLBACK wndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Script*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && message == WM_APP) {
      self->play();
      return 0;
    }
    if (self && message == WM_TIMER && wParam == kTimer) {
      KillTimer(hwnd, kTimer);
      std::function<void()> action = std::move(self->tickAction);
      if (action) action();
      self->next();
      return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  void play() {
    if (done()) return;
    Step step = steps[played++];
    if (step(*this)) next();
  }

  std::vector<Step> steps;
  std::size_t played = 0;
  HWND hwnd = nullptr;
  std::function<void()> tickAction;
};

// A framework window that goes while a modal one is up, as a user meets it:
// a document window of the frame, a finished progress notice, a tool tip.
struct Bystander {
  const char* what;
  std::function<HWND(GuiHarness&)> open;
};

HWND openDocument(GuiHarness& h) {
  Attr attr(h.applic(), Rect(10, 10, 200, 120), String("document"), 0, WS_VISIBLE);
  CallBack none;
  return (new View(attr, none))->hWnd;
}

HWND openNotice(GuiHarness&) {
  Message* notice = Message::make(0, Message::kInformation, "Working...", "Please wait");
  return notice ? notice->hWnd : nullptr;
}

HWND openTip(GuiHarness&) {
  Attr attr(nullptr, Rect(300, 300, 120, 20), String("tip"), 0, WS_POPUP | WS_VISIBLE);
  CallBack none;
  return (new View(attr, none))->hWnd;
}

const Bystander kBystanders[] = {
    {"a document window", openDocument},
    {"a progress notice", openNotice},
    {"a tool tip", openTip},
};

// How the bystander goes: closed by the handler of a posted message or an
// idle job, by a close posted to it, or by a timer.
enum class Ending { kByHandler, kByPostedClose, kByTimer };

const std::pair<Ending, const char*> kEndings[] = {
    {Ending::kByHandler, "closed by a handler"},
    {Ending::kByPostedClose, "sent a posted close"},
    {Ending::kByTimer, "closed by a timer"},
};

void closeNow(HWND w) {
  if (Window* window = IsWindow(w) ? Qel::pWin(w) : nullptr) window->close();
}

Script::Step closing(HWND w, Ending ending) {
  return [w, ending](Script& s) {
    if (ending == Ending::kByHandler) {
      closeNow(w);
      return true;
    }
    if (ending == Ending::kByPostedClose) {
      PostMessageA(w, WM_CLOSE, 0, 0);
      return true;
    }
    s.onTick([w] { closeNow(w); });
    return false;
  };
}

bool isModalUp(HWND w) {
  Window* modal = *Qel::pWinModal();
  return modal && modal->hWnd == w && IsWindowVisible(w);
}

// Notes whether the window is still the modal one and whether the
// bystander is gone.
Script::Step checking(HWND modal, HWND bystander, std::vector<std::string>& seen) {
  return [modal, bystander, &seen](Script&) {
    std::string note = isModalUp(modal) ? "modal" : "not modal";
    if (bystander) note += IsWindow(bystander) ? ", bystander up" : ", bystander gone";
    seen.push_back(note);
    return true;
  };
}

Calendar* openCalendar() {
  Calendar* calendar = makeCalendar();
  calendar->setWindowLong(day(10, 3, 2024));
  calendar->showWindow(1);
  return calendar;
}

// The user, working in the calendar, moves on to the next day and presses
// OK.
Script::Step choosingNextDay(HWND calendar) {
  return [calendar](Script&) {
    auto* c = dynamic_cast<Calendar*>(IsWindow(calendar) ? Qel::pWin(calendar) : nullptr);
    if (!c) return true;
    UpdateWindow(calendar);
    if (!c->holds(Qel::pWinFocus) && c->pWinDefaultButton) c->pWinDefaultButton->setFocus();
    SendMessageA(calendar, WM_KEYDOWN, VK_RIGHT, 1);
    PostMessageA(calendar, WM_COMMAND, MAKEWPARAM(Calendar::kCommandOk, 0), 0);
    return true;
  };
}

Script::Step answeringYes(HWND box) {
  return [box](Script&) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(Message::kCommandYes, 0), 0);
    return true;
  };
}

// Opens a box over the window whose loop runs; the script goes on inside
// the box's loop.
Script::Step askingToSave(int& answer) {
  return [&answer](Script& s) {
    s.next();
    Record answers;
    answer = Message::make("Save the changes?", "Question", 0x13, Message::kQuestion, 0, answers);
    return false;
  };
}

// Plays out what the script has left once the modal run is over.
void finish(GuiHarness& h, const std::unique_ptr<Script>& script) {
  h.pumpUntil([&] { return script && script->done(); });
  h.pumpPending();
}

struct Outcome {
  int code = 0;
  long date = 0;
  std::vector<std::string> seen;
};

// Runs a modal window (open runs it and answers its code) with a script
// that closes the bystander while the window is up and then answers as the
// user does; what a loop ended early left behind is played out and closed
// afterwards.
Outcome runModal(GuiHarness& h, HWND bystander, Ending ending, Script::Step (*answering)(HWND),
                 const std::function<int(Record&)>& open) {
  Outcome run;
  std::unique_ptr<Script> script;
  HWND shown = nullptr;
  h.answerModal([&](Window* modal) {
    shown = modal->hWnd;
    script = std::make_unique<Script>(std::vector<Script::Step>{
        closing(bystander, ending), checking(shown, bystander, run.seen), answering(shown)});
    script->next();
  });
  Record result;
  run.code = open(result);
  run.date = result.getLong(0);
  finish(h, script);
  closeNow(shown);
  return run;
}

int askToRemove(Record& answers) {
  return Message::make("Remove this appointment?", "Question", 0x13, Message::kQuestion, 0, answers);
}

int pickADay(Record& result) {
  List none(0);
  String text;
  return openCalendar()->begModalLookUp(result, none, text);
}

}  // namespace

// A message box or a modal dialog stays up and modal while another window
// of the program goes, and answers what the user then chose.
TEST(ModalRun, AnotherWindowGoingLeavesTheModalWindowUpWithTheUsersAnswer) {
  for (const Bystander& b : kBystanders) {
    for (const auto& [ending, how] : kEndings) {
      SCOPED_TRACE(std::string(b.what) + " " + how);
      GuiHarness h;
      const HWND box = b.open(h);
      ASSERT_TRUE(IsWindow(box));
      Outcome asked = runModal(h, box, ending, answeringYes, askToRemove);
      EXPECT_EQ(asked.seen, (std::vector<std::string>{"modal, bystander gone"})) << "message box";
      EXPECT_EQ(asked.code, +Message::kAnswerYes) << "the box answers the button the user pressed";
      EXPECT_EQ(*Qel::pWinModal(), nullptr);

      const HWND other = b.open(h);
      ASSERT_TRUE(IsWindow(other));
      Outcome picked = runModal(h, other, ending, choosingNextDay, pickADay);
      EXPECT_EQ(picked.seen, (std::vector<std::string>{"modal, bystander gone"})) << "calendar";
      EXPECT_EQ(picked.code, +Calendar::kChosen);
      EXPECT_EQ(picked.date, day(11, 3, 2024)) << "the day the user chose";
      EXPECT_EQ(*Qel::pWinModal(), nullptr);
      EXPECT_EQ(Message::isBoxUp(), 0);
    }
  }
}

// A box over a modal dialog: while the box is up it alone is modal, other
// windows going or not; once answered the dialog is modal again, stays so
// while other windows go, and answers the user's own choice.
TEST(ModalRun, ABoxOverAModalDialogLeavesTheDialogModalWhenAnswered) {
  for (const auto& [ending, how] : kEndings) {
    SCOPED_TRACE(how);
    GuiHarness h;
    const HWND first = openDocument(h);
    const HWND second = openTip(h);
    HWND boxWindow = nullptr;
    HWND outerWindow = nullptr;
    int boxAnswer = 0;
    std::vector<std::string> seen;
    std::unique_ptr<Script> script;
    h.answerModal([&](Window* calendar) {
      const HWND outer = calendar->hWnd;
      outerWindow = outer;
      script = std::make_unique<Script>(std::vector<Script::Step>{
          askingToSave(boxAnswer),
          [&](Script& s) { return checking(boxWindow, first, seen)(s); },
          closing(first, ending),
          [&](Script& s) { return checking(boxWindow, first, seen)(s); },
          [&](Script& s) { return answeringYes(boxWindow)(s); },
          checking(outer, second, seen),
          closing(second, ending),
          checking(outer, second, seen),
          choosingNextDay(outer),
      });
      script->next();
    });
    h.answerModal([&](Window* box) {
      EXPECT_TRUE(box->isA(ctMessage));
      boxWindow = box->hWnd;
    });
    Record result;
    const int code = pickADay(result);
    finish(h, script);
    closeNow(outerWindow);
    closeNow(boxWindow);

    EXPECT_EQ(seen, (std::vector<std::string>{"modal, bystander up", "modal, bystander gone", "modal, bystander up",
                                              "modal, bystander gone"}));
    EXPECT_EQ(boxAnswer, +Message::kAnswerYes) << "the box answers the user's button";
    EXPECT_EQ(code, +Calendar::kChosen) << "the dialog answers the user's choice";
    EXPECT_EQ(result.getLong(0), day(11, 3, 2024));
    EXPECT_EQ(*Qel::pWinModal(), nullptr);
    EXPECT_EQ(Message::isBoxUp(), 0);
  }
}

// The dialog closed under its box (a timer ends it) takes the box with it:
// both loops end, nothing stays modal and no box is counted as up.
TEST(ModalRun, ADialogClosedUnderItsBoxEndsBothRuns) {
  GuiHarness h;
  int boxAnswer = 0;
  HWND boxWindow = nullptr;
  HWND dialogWindow = nullptr;
  std::unique_ptr<Script> script;
  h.answerModal([&](Window* calendar) {
    dialogWindow = calendar->hWnd;
    script = std::make_unique<Script>(
        std::vector<Script::Step>{askingToSave(boxAnswer), closing(dialogWindow, Ending::kByTimer)});
    script->next();
  });
  h.answerModal([&](Window* box) { boxWindow = box->hWnd; });
  Record result;
  const int code = pickADay(result);
  finish(h, script);
  EXPECT_FALSE(IsWindow(dialogWindow));
  EXPECT_FALSE(IsWindow(boxWindow)) << "the box went with the dialog that owned it";
  EXPECT_EQ(boxAnswer, +Message::kAnswerCancel) << "closed by other means: the cancel answer";
  EXPECT_EQ(code, +Calendar::kCancelled);
  EXPECT_EQ(*Qel::pWinModal(), nullptr);
  EXPECT_EQ(Message::isBoxUp(), 0);
}
