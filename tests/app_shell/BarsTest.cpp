/*
 * Drives the main frame's tool bar and status bar through a GUI harness: it starts a frame, sends
 * mouse, key and menu messages to real windows, pumps the queue, then reads window texts,
 * rectangles and menu marks. The bars are reached through the global frame pointers, so a FrameRun
 * must be alive before any helper here is called. Modal boxes need their answers queued before the
 * action that opens them. Layout tests first give a bar a fixed width, because the expected
 * positions are computed from it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/FrameOptions.h"
#include "app/documents/ReportQueue.h"
#include "app/shell/FrameState.h"
#include "app/shell/StatusBar.h"
#include "app/shell/ToolBar.h"
#include "framework/core/Clock.h"
#include "framework/core/Date.h"
#include "framework/core/Elements.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/ui/Message.h"
#include "tests/app_shell/FrameFixture.h"

using kvo::test::FrameRun;
using kvo::test::GuiHarness;

namespace {

// A main frame that notes the commands it is sent instead of running them.
class CommandFrame : public MainFrame {
 public:
  explicit CommandFrame(Attr& attributes) : MainFrame(attributes) {}
  void command(Event& e) override { commands.push_back(static_cast<int>(e.wParam)); }
  std::vector<int> commands;
};

// The global points to the bar's window, and the ToolBar object is that window's owner. The cast
// gives null if the owner has another type.
ToolBar* toolBar() { return dynamic_cast<ToolBar*>(frame::pToolBar->getpOwner()); }
StatusBar* statusBar() { return dynamic_cast<StatusBar*>(frame::pStatusBar->getpOwner()); }

std::string textOf(Window* w) { return w ? std::string(w->getWindowText().pText()) : std::string("<none>"); }

Rect mdiClientRect() { return (*Qel::pMdiClient())->getWindowRect(); }

// The centre of a control of a bar, in the bar's client coordinates.
Point centreOf(Window* control) {
  const Rect r = control->getWindowRect();
  Point p(r.x + r.width / 2, r.y + r.height / 2);
  // A control inside a box has its rectangle relative to that box, so the box's origin is added to
  // reach the bar's coordinates. One level of nesting is handled. Without a box, a rectangle of
  // (705, 4, 34, 19) gives the point (722, 13).
  if (control->pParent && control->pParent->isA(ctBox)) {
    const Rect parent = control->pParent->getWindowRect();
    p.x = static_cast<std::int16_t>(p.x + parent.x);
    p.y = static_cast<std::int16_t>(p.y + parent.y);
  }
  return p;
}

// Looks at the bar's direct children and returns them in child order, which need not be their
// order on screen.
std::vector<Window*> toolButtons() {
  std::vector<Window*> buttons;
  for (Window* w : elementsOf<Window>(frame::pToolBar->children)) {
    if (w->isA(ctPushButton)) buttons.push_back(w);
  }
  return buttons;
}

}  // namespace

TEST(ToolBar, EachButtonSendsItsMenuCommandToTheFrame) {
  FrameRun run("", {"/L", "$DATA"}, [](Attr& a) -> MainFrame* { return new CommandFrame(a); });
  auto* frame = dynamic_cast<CommandFrame*>(run.frame());
  ASSERT_NE(frame, nullptr);
  const std::vector<Window*> buttons = toolButtons();
  // The loop below indexes the expected commands by button, so the two counts must agree before it
  // runs.
  ASSERT_EQ(buttons.size(), 23u);
  const int expected[] = {cmd::kListPatient,  cmd::kAddPatient,   cmd::kListBilling,    cmd::kAddBilling,
                          cmd::kListLaboratory, cmd::kAddLaboratory, cmd::kListEncounter, cmd::kAddEncounter,
                          cmd::kListSchedule, cmd::kAddSchedule,  cmd::kListMail,       cmd::kAddMail,
                          cmd::kListFinancial, cmd::kMohBatch,    cmd::kListPayment,    cmd::kAddPayment,
                          cmd::kMailMerge,    cmd::kPrint,        cmd::kTransmitStart,  cmd::kWindowCloseAll,
                          cmd::kWindowNext,   cmd::kCardReader,   cmd::kListSetup};
  // Left to right as the bar shows them (the set-up button sits at the right end).
  std::vector<Window*> byPlace = buttons;
  // Sorting by x makes the index match the table of expected commands, which is written in screen
  // order.
  std::sort(byPlace.begin(), byPlace.end(),
            [](Window* a, Window* b) { return a->getWindowRect().x < b->getWindowRect().x; });
  for (std::size_t i = 0; i < byPlace.size(); ++i) {
    SCOPED_TRACE("button " + std::to_string(i));
    // Emptying the list before each click lets the size check prove that one click sends exactly
    // one command.
    frame->commands.clear();
    GuiHarness::click(frame::pToolBar->hWnd, centreOf(byPlace[i]));
    run.harness->pumpPending();
    ASSERT_EQ(frame->commands.size(), 1u);
    EXPECT_EQ(frame->commands[0], expected[i]);
  }
}

TEST(ToolBar, TheAddClaimButtonBehavesLikeAddBilling) {
  FrameRun run;
  // Runs an action with one OK answer queued and returns the titles of the boxes it opened. The
  // check that no answer is left shows that a box really appeared, and that a leftover answer
  // cannot leak into the next action.
  auto titlesOf = [&run](const std::function<void()>& act) {
    run.titles.clear();
    run.answerBoxes({Message::kCommandOk});
    act();
    run.harness->pumpPending();
    EXPECT_EQ(run.harness->modalAnswersLeft(), 0);
    return run.titles;
  };
  const auto byMenu = titlesOf([&] { GuiHarness::command(run.harness->applicWindow(), cmd::kAddBilling); });
  Window* addClaim = nullptr;
  for (Window* b : toolButtons()) {
    // The button is identified by its position, so moving it on the bar means changing this 57
    // too.
    if (b->getWindowRect().x == 57) addClaim = b;
  }
  ASSERT_NE(addClaim, nullptr);
  EXPECT_EQ(addClaim->helpId, 3004);
  const auto byButton = titlesOf([&] { GuiHarness::click(frame::pToolBar->hWnd, centreOf(addClaim)); });
  ASSERT_EQ(byMenu.size(), 1u);
  EXPECT_EQ(byMenu[0], "Error") << "nobody is logged on";
  EXPECT_EQ(byButton, byMenu);
}

TEST(ToolBar, TheSetupButtonAndTheDoctorBoxesFollowTheWidth) {
  FrameRun run;
  ToolBar* bar = toolBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->nameBox, nullptr);
  EXPECT_EQ(frame::pDoctorNameBox, bar->nameBox);
  EXPECT_EQ(frame::pDoctorAliasBox, bar->aliasBox);
  EXPECT_EQ(frame::pDoctorGroupBox, bar->groupBox);
  struct Case {
    int width;
    int setupX;  // -1 hidden
    Rect name, group, alias;  // empty and hidden when the boxes do not fit
  };
  // The set-up button sits at width - 24, the group box at width - 95 and the alias box at width -
  // 58. The name box starts at width - 328 but not left of 425, and ends 3 pixels before the group
  // box. At 800 that is 705 - 3 - 472 = 230 wide; at 509 it is 414 - 3 - 425 = -14.
  const Case cases[] = {
      {449, -1, Rect(), Rect(), Rect()},
      {450, 426, Rect(), Rect(), Rect()},
      {508, 484, Rect(), Rect(), Rect()},
      {509, 485, Rect(425, 4, -14, 19), Rect(414, 4, 34, 19), Rect(451, 4, 30, 19)},
      {800, 776, Rect(472, 4, 230, 19), Rect(705, 4, 34, 19), Rect(742, 4, 30, 19)},
      {1280, 1256, Rect(952, 4, 230, 19), Rect(1185, 4, 34, 19), Rect(1222, 4, 30, 19)},
  };
  auto same = [](const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    Rect place(0, 0, c.width, ToolBar::kHeight);
    frame::pToolBar->moveWindow(place);
    run.harness->pumpPending();
    // The cases are stated in client widths, so the moved window must have no border that takes
    // some of it.
    ASSERT_EQ(frame::pToolBar->getClientRect().width, c.width);
    EXPECT_EQ(bar->setupButton->isWindowVisible(), c.setupX >= 0 ? 1 : 0);
    if (c.setupX >= 0) {
      EXPECT_EQ(bar->setupButton->getWindowRect().x, c.setupX);
    }
    // Tests for a width other than zero, not above zero, because the case of 509 expects shown
    // boxes with a name width of -14.
    const bool boxes = c.name.width != 0;
    const std::pair<Window*, Rect> expected[] = {{bar->nameBox, c.name}, {bar->groupBox, c.group},
                                                 {bar->aliasBox, c.alias}};
    for (const auto& [box, rect] : expected) {
      EXPECT_EQ(box->isWindowVisible(), boxes ? 1 : 0);
      EXPECT_TRUE(same(box->getWindowRect(), rect))
          << box->getWindowRect().x << "," << box->getWindowRect().width << " wanted " << rect.x << "," << rect.width;
    }
  }
}

TEST(ToolBar, TheDoctorBoxesShowTheLogOnAndStartIt) {
  FrameRun run;
  ToolBar* bar = toolBar();
  // At 800 the boxes are shown; below 509 they would be hidden and could not be clicked.
  Rect place(0, 0, 800, ToolBar::kHeight);
  frame::pToolBar->moveWindow(place);
  run.frame()->logOn.showDoctor(String("Welby, M"), String("MW"), String("0123"));
  EXPECT_EQ(textOf(bar->nameBox), "Welby, M");
  EXPECT_EQ(textOf(bar->aliasBox), "MW");
  EXPECT_EQ(textOf(bar->groupBox), "0123");
  EXPECT_EQ(bar->nameBox->helpId, 3026);

  // A right click, a typed letter and a double click each open the billing
  // doctors' list.
  for (int way : {0, 1, 2}) {
    SCOPED_TRACE(way == 0 ? "a right click" : way == 1 ? "a typed letter" : "a double click");
    run.titles.clear();
    // Notes the lookup's title, then posts a command to it. Posting queues the message, so the
    // callback can return before the lookup handles it.
    run.harness->answerModal([&run](Window* w) {
      char title[256] = {};
      GetWindowTextA(w->hWnd, title, sizeof title);
      run.titles.emplace_back(title);
      PostMessageA(w->hWnd, WM_COMMAND, 11107, 0);
    });
    if (way == 1) {
      bar->nameBox->setFocus();
      // The key goes to the window that holds the framework's focus, or to the bar when there is
      // no such window handle.
      GuiHarness::key(Qel::pWinFocus && Qel::pWinFocus->hWnd ? Qel::pWinFocus->hWnd : frame::pToolBar->hWnd, 'W');
    } else if (way == 2) {
      // The first click goes through the bar in bar coordinates, the second straight to the box's
      // own window in that box's coordinates.
      GuiHarness::click(frame::pToolBar->hWnd, centreOf(bar->groupBox));
      GuiHarness::click(bar->groupBox->hWnd, Point(5, 5));
    } else {
      GuiHarness::rightClick(frame::pToolBar->hWnd, centreOf(bar->aliasBox));
    }
    run.harness->pumpPending();
    ASSERT_EQ(run.titles.size(), 1u);
    EXPECT_EQ(run.titles[0], "Lookup: Billing Doctors");
    EXPECT_EQ(textOf(bar->nameBox), "Welby, M") << "the box does not take the letter";
  }
}

TEST(StatusBar, TheClockShowsAtOnceAndFollowsTheFrameworkClock) {
  FrameRun run;
  StatusBar* bar = statusBar();
  ASSERT_NE(bar, nullptr);
  auto now = [] {
    Time t;
    t.dosTime(0);
    return std::string(t.string().pText());
  };
  auto today = [] {
    Date d;
    d.today();
    return std::string(d.string().pText());
  };
  const std::string atStart = now();
  EXPECT_FALSE(atStart.empty());
  EXPECT_EQ(textOf(bar->timeField), atStart);
  EXPECT_EQ(textOf(bar->dateField), today());

  const std::string dayBefore = today();
  // Starting ten seconds before midnight makes a single clock period change both time and date.
  // The expected texts are read from the same clock after the advance, and the two inequality
  // checks rule out that nothing moved at all.
  Clock::set(2024, 3, 15, 23, 59, 50);
  run.harness->advanceClock(StatusBar::kClockPeriod);
  EXPECT_EQ(textOf(bar->timeField), now());
  EXPECT_NE(textOf(bar->timeField), atStart);
  EXPECT_EQ(textOf(bar->dateField), today()) << "past midnight";
  EXPECT_NE(today(), dayBefore);

  // Hidden, the clock goes on.
  GuiHarness::command(run.harness->applicWindow(), cmd::kStatusBar);
  run.harness->advanceClock(60000);
  EXPECT_EQ(textOf(bar->timeField), now());
}

TEST(StatusBar, StatusTextAndHints) {
  FrameRun run;
  StatusBar* bar = statusBar();
  Window* applic = run.harness->window();
  // Calls the help handler directly with the hint id in wParam, the same slot that carries command
  // ids.
  auto hint = [&](int id) {
    Event e(0, static_cast<WPARAM>(id), 0);
    applic->doHelp(e);
  };
  DocumentFrame::get().showStatusText(String("NOTE: working"), 1);
  EXPECT_EQ(textOf(bar->messageField), "NOTE: working");
  hint(3022);
  EXPECT_EQ(textOf(bar->messageField), "CLOSE ALL DOCUMENTS");
  EXPECT_EQ(bar->hintId, 3022);
  // The hint id stays remembered after a new status text, which is why asking for 3022 again
  // leaves "NOTE: later" in place.
  run.frame()->showStatusText(String("NOTE: later"), 0);
  EXPECT_EQ(textOf(bar->messageField), "NOTE: later") << "a new status text replaces the hint";
  hint(3022);
  EXPECT_EQ(textOf(bar->messageField), "NOTE: later") << "the same hint again changes nothing";
  hint(0);
  EXPECT_EQ(textOf(bar->messageField), "NOTE: later");
  hint(4999);
  EXPECT_EQ(textOf(bar->messageField), "") << "a hint without text";

  // The mouse over a tool-bar button shows its hint; over the MDI client
  // the status text comes back.
  Rect place(0, 0, 800, ToolBar::kHeight);
  frame::pToolBar->moveWindow(place);
  GuiHarness::send(frame::pToolBar->hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(12, 12));
  EXPECT_EQ(textOf(bar->messageField), "LIST ALL PATIENT RECORDS");
  // The earlier status text returns although the button's hint had overwritten the field, so it is
  // kept apart from what the field displays.
  GuiHarness::send((*Qel::pMdiClient())->hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
  EXPECT_EQ(textOf(bar->messageField), "NOTE: later");
}

TEST(StatusBar, TheReportAreaShowsWhileAReportRuns) {
  FrameRun run;
  StatusBar* bar = statusBar();
  ReportQueue& queue = run.frame()->reports;
  Rect place(0, 0, 800, StatusBar::kHeight);
  frame::pStatusBar->moveWindow(place);
  const int gw = bar->frameGroup->getClientRect().width;
  EXPECT_EQ(bar->timeField->getWindowRect().x, gw - 60);
  EXPECT_EQ(bar->dateField->getWindowRect().x, gw - 117);
  EXPECT_EQ(bar->messageField->getWindowRect().width, gw - 119);
  // The idle report area is parked far off the left edge. While it runs it starts at gw - 331 and
  // the message field shrinks from gw - 119 to gw - 333, giving up 214 pixels.
  EXPECT_LT(bar->reportGroup->getWindowRect().x, -1000);

  // The queue counts each progress event of its job.
  Event e;
  // Starting from 11, two progress events bring the count to 13. The name is taken when the area
  // appears, so the second description is ignored until the job ends.
  queue.currentDescription = String("MONTHLY BILLING SUMMARY BY DOCTOR AND PAYER");
  queue.progress = 11;
  queue.jobProgress(e);
  queue.currentDescription = String("ANOTHER");
  queue.jobProgress(e);
  EXPECT_EQ(textOf(bar->reportNameField), "MONTHLY BILLING SUMMARY BY DOC") << "the first 30, named once";
  EXPECT_EQ(textOf(bar->reportCountField), "13");
  EXPECT_EQ(bar->reportGroup->getWindowRect().x, gw - 331);
  EXPECT_EQ(bar->messageField->getWindowRect().width, gw - 333);
  queue.finishJob(e);
  EXPECT_EQ(bar->reportShown, 0);
  EXPECT_LT(bar->reportGroup->getWindowRect().x, -1000);
  EXPECT_EQ(bar->messageField->getWindowRect().width, gw - 119);

  queue.currentDescription = String("DAYSHEET      ");
  queue.jobProgress(e);
  EXPECT_EQ(textOf(bar->reportNameField), "DAYSHEET") << "without the trailing blanks";
  EXPECT_EQ(bar->reportShown, 1);
  queue.previewShown(e);
  EXPECT_EQ(bar->reportShown, 0) << "a preview or a cancelled run ends the area as the end does";
}

TEST(Bars, OptionsHideAndShowTheBarsAndTheMdiClientTakesTheirRoom) {
  FrameRun run;
  // Lets pending layout messages finish, since the rectangle read next is the baseline for all
  // later comparisons.
  run.harness->pumpPending();
  const Rect before = mdiClientRect();
  ASSERT_EQ(frame::pToolBar->isWindowVisible(), 1);
  ASSERT_EQ(frame::pStatusBar->isWindowVisible(), 1);
  EXPECT_EQ(before.y, ToolBar::kHeight);
  HWND applic = run.harness->applicWindow();
  const struct {
    int command;
    int top;
    int height;
  } cases[] = {{cmd::kToolBar, -ToolBar::kHeight, ToolBar::kHeight}, {cmd::kStatusBar, 0, StatusBar::kHeight}};
  for (const auto& c : cases) {
    SCOPED_TRACE("command " + std::to_string(c.command));
    GuiHarness::command(applic, c.command);
    run.harness->pumpPending();
    EXPECT_EQ(run.checked(c.command), 0);
    const Rect hidden = mdiClientRect();
    EXPECT_EQ(hidden.y, before.y + c.top);
    EXPECT_EQ(hidden.height, before.height + c.height);
    GuiHarness::command(applic, c.command);
    run.harness->pumpPending();
    EXPECT_EQ(run.checked(c.command), 1);
    const Rect again = mdiClientRect();
    EXPECT_EQ(again.y, before.y);
    EXPECT_EQ(again.height, before.height) << "twice restores the layout";
  }
}
