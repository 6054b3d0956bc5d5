#include <string>

#include <gtest/gtest.h>

#include "framework/data/LogNotice.h"
#include "framework/data/Question.h"
#include "framework/ui/Message.h"
#include "tests/harness/GuiHarness.h"

namespace {

std::string title(HWND hwnd) {
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

void markDone(void* flag) { *static_cast<bool*>(flag) = true; }

}  // namespace

// The notice shows in the title and beeps for its time on the framework's
// timer, so the message loop keeps running meanwhile.
TEST(LogNotice, TitleShowsTheNoticeForItsTimeThenTheQuietWaitEnds) {
  kvo::test::GuiHarness harness;
  const HWND window = harness.applicWindow();
  const std::string before = title(window);
  bool done = false;
  LogNotice notice(String("WAIT:  Database Logger Retrying Operation"), 1000, 1000, markDone, &done);
  EXPECT_EQ(title(window), "WAIT:  Database Logger Retrying Operation");
  harness.advanceClock(900);
  EXPECT_EQ(title(window), "WAIT:  Database Logger Retrying Operation");
  harness.advanceClock(300);
  EXPECT_EQ(title(window), before);
  EXPECT_FALSE(done);
  harness.advanceClock(1000);
  EXPECT_TRUE(done);
  EXPECT_FALSE(notice.isRunning());
}

// With the application window up the question goes to the framework's own
// message box, which answers with the button chosen.
TEST(QuestionBox, MessageBoxAnswersWithTheButtonChosen) {
  kvo::test::GuiHarness harness;
  const auto press = [&harness](int command) {
    harness.answerModal([command](Window* box) {
      ASSERT_TRUE(box->isA(ctMessage));
      PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    });
  };
  press(Message::kCommandRetry);
  EXPECT_EQ(Question::ask("Retry establishing lock?", "Record locked", Question::buttonRetry | Question::buttonCancel,
                          Question::iconQuestion),
            Question::answerRetry);
  press(Message::kCommandCancel);
  EXPECT_EQ(Question::ask("Retry establishing lock?", "Record locked", Question::buttonRetry | Question::buttonCancel,
                          Question::iconQuestion),
            Question::answerCancel);
  press(Message::kCommandOk);
  EXPECT_EQ(Question::ask("ERROR: Selected CodeBase DLL NOT properly installed", "Installation/Environment Error",
                          Question::buttonOk, Question::iconStop),
            Question::answerOk);
  EXPECT_EQ(harness.modalAnswersLeft(), 0);
}
