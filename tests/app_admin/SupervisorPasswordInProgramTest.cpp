// Through the program on the demo practice: a supervisor password set in the
// SetUp window opens every supervisor guard after the program was started
// again, typed in whatever letter case, and a wrong one opens none.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "app/admin/SetupWindow.h"
#include "app/documents/CommandIds.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/PasswordHash.h"
#include "app/shell/MainFrame.h"
#include "framework/data/DataBase.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_admin/AdminBoxes.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::answerBox;
using kvo::test::DocumentHarness;
using kvo::test::GuiHarness;

namespace {

class SupervisorPasswordInProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    DocumentHarness::Options o = DocumentHarness::demoInProgram();
    o.demoPatients = 5;
    d = std::make_unique<DocumentHarness>(o);
  }

  MainFrame& frame() { return *MainFrame::instance(); }
  void answer(const std::string& typed, int command = Message::kCommandOk) { answerBox(*d, typed, command); }

  SetupWindow* openSetup() {
    Record setup = frame().setupRecord();
    auto* w = dynamic_cast<SetupWindow*>(frame().openers.open(doc::kSetup, setup));
    d->gui().pumpPending();
    return w;
  }

  // The SetUp window's PassWord sequence with the new password typed twice,
  // then Save.
  void setInSetup(const std::string& typed) {
    SetupWindow* w = openSetup();
    ASSERT_NE(w, nullptr);
    answer("", Message::kCommandYes);
    answer(typed);
    answer(typed);
    d->click(w->passwordButton);
    d->gui().pumpPending();
    d->press(w, Dialog::kSave);
    d->gui().pumpPending();
    d->press(w, Dialog::kCancel);
    d->gui().pumpPending();
    ASSERT_EQ(d->answersLeft(), 0);
  }

  // The last box shown was the password question and no refusal followed.
  bool askedAndAccepted() const {
    return !d->boxes.empty() && d->boxes.back().text == "Enter Supervisor password";
  }

  std::unique_ptr<DocumentHarness> d;
};

TEST_F(SupervisorPasswordInProgram, ThePasswordSetInSetUpOpensEveryGuardAfterARestart) {
  setInSetup("secret1");
  const std::string stored = d->rows(tbl::kSetup).front().getString(col::setup::kSupervpass).pText();
  EXPECT_EQ(stored.rfind("$p2$", 0), std::string::npos) << "kept scrambled, as every view of the column reads it";

  d->restartProgram();
  ASSERT_FALSE(frame().isSupervisorAccepted()) << "a password is set";

  struct Guard {
    const char* what;
    const char* typed;
    std::function<int()> ask;
  };
  const Guard guards[] = {
      {"Lists > Financial", "secret1",
       [&] {
         GuiHarness::command(d->gui().applicWindow(), cmd::kListFinancial);
         d->gui().pumpPending();
         return frame().isSupervisorAccepted();
       }},
      {"the frame's guard", "SECRET1", [&] { return frame().requireSupervisor(); }},
      {"SetUp's Log On", "Secret1",
       [&] {
         SetupWindow* w = openSetup();
         if (!w) return 0;
         d->click(w->logOnButton);
         d->gui().pumpPending();
         d->press(w, Dialog::kCancel);
         d->gui().pumpPending();
         return frame().isSupervisorAccepted();
       }},
  };
  for (const Guard& g : guards) {
    frame().supervisorLogOff();
    d->boxes.clear();
    answer(g.typed);
    EXPECT_EQ(g.ask(), 1) << g.what;
    EXPECT_TRUE(askedAndAccepted()) << g.what << ": " << (d->boxes.empty() ? "no box" : d->boxes.back().text);
  }

  frame().supervisorLogOff();
  d->boxes.clear();
  answer("secret2");
  answer("");
  EXPECT_EQ(frame().requireSupervisor(), 0) << "a wrong password";
  ASSERT_FALSE(d->boxes.empty());
  EXPECT_EQ(d->boxes.back().text, "ACCESS REFUSED: Invalid password");
  const std::string log = kvo::test::readFile(d->dataDirectory() + "LOG\\LOG.TXT");
  EXPECT_NE(log.find("Wrong supervisor password refused"), std::string::npos) << log;
  EXPECT_EQ(log.find("secret2"), std::string::npos) << "the answer itself is never logged";
}

// Wrong support codes count with wrong supervisor passwords: after five,
// the support question waits as the supervisor question does.
TEST_F(SupervisorPasswordInProgram, WrongSupportCodesBackOffAsTheSupervisorQuestionDoes) {
  const int before = frame().guard.wrongAnswers;
  for (int attempt = 0; attempt < 3; ++attempt) {
    answer("161987654321");
    answer("");
    GuiHarness::command(d->gui().applicWindow(), cmd::kSupport);
    d->gui().pumpPending();
  }
  EXPECT_EQ(frame().guard.wrongAnswers, before + 3);
  EXPECT_EQ(PasswordGuard::delayBefore(frame().guard.wrongAnswers + 2), PasswordGuard::kFirstDelay)
      << "two wrong supervisor answers more and the next question waits";
  EXPECT_NE(kvo::test::readFile(d->dataDirectory() + "LOG\\LOG.TXT").find("Support access refused"),
            std::string::npos);
}

// A hash the earlier SetUp window wrote unscrambled is read once at the
// start and written again scrambled; the password it holds still opens the
// guards.
TEST_F(SupervisorPasswordInProgram, AnUnscrambledHashIsRewrittenOnceAtTheStart) {
  const String hash = PasswordHash::make(String("boss"));
  String path(d->tablePath(tbl::kSetup).c_str());
  DataBase* t = DataBase::open(path);
  ASSERT_NE(t, nullptr);
  t->goTop();
  t->lock(0);
  String text(hash);
  t->setString(text, col::setup::kSupervpass);
  t->flushTable();
  t->unlock();
  delete t;
  ASSERT_EQ(d->rows(tbl::kSetup).front().getString(col::setup::kSupervpass).pText(), std::string(hash.pText()));
  d->restartProgram();
  String stored = d->rows(tbl::kSetup).front().getString(col::setup::kSupervpass);
  stored.crypt(1);
  EXPECT_STREQ(stored.pText(), hash.pText()) << "the same hash, scrambled now";
  answer("boss");
  EXPECT_EQ(frame().requireSupervisor(), 1);
  EXPECT_TRUE(askedAndAccepted());
}

}  // namespace
