/*
 * Drives the main window over demo data through logging a doctor on and off. The fixture starts
 * the program, and logOnWith plays the user in the modal pick list. The test sends the billing
 * command once without a doctor and once with one, so its steps build on each other and their
 * order matters.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "app/claims/ClaimsListWindow.h"
#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFind.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"
#include "framework/ui/LookUp.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::DocumentHarness;
using kvo::test::GuiHarness;

namespace {

// The program over the demo practice, whose doctors have no password and
// no dial-up.
class LogOnInProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    DocumentHarness::Options o;
    o.demo = true;
    o.demoPatients = 5;
    o.mainFrame = true;
    d = std::make_unique<DocumentHarness>(o);
    frame = MainFrame::instance();
    ASSERT_NE(frame, nullptr);
  }

  // The LogOn command, with the pick list answered: a click on the first
  // row and the button's command.
  void logOnWith(int listCommand) {
    bool listShown = false;
    // Queued before the LogOn command is given, since the list is modal and has to be answered
    // while it is open.
    d->gui().answerModal([&listShown, listCommand](Window* w) {
      auto* list = dynamic_cast<LookUp*>(w);
      if (!list) {
        // Another modal window is closed so that the run does not hang on it; listShown then stays
        // false and the expectation below fails.
        PostMessageA(w->hWnd, WM_CLOSE, 0, 0);
        return;
      }
      listShown = true;
      auto* grid = static_cast<Table*>(list->pTable);
      // The click goes 2 pixels in from the cell's corner, to land inside the cell and not on its
      // edge.
      const Rect cell = grid->rowAndCol2Rect(1, 0);
      SendMessageA(grid->hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x + 2, cell.y + 2));
      SendMessageA(grid->hWnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x + 2, cell.y + 2));
      // Posted, not sent, so that this handler has returned before the list acts on the button.
      PostMessageA(list->hWnd, WM_COMMAND, MAKEWPARAM(listCommand, 0), 0);
    });
    GuiHarness::command(d->gui().applicWindow(), cmd::kLogOn);
    d->gui().pumpPending();
    EXPECT_TRUE(listShown) << "the billing doctors' pick list";
  }

  std::unique_ptr<DocumentHarness> d;
  MainFrame* frame = nullptr;
};

}  // namespace

TEST_F(LogOnInProgram, TheDoctorIsPickedFromTheListAndABlankChoiceLogsOff) {
  d->answer(Message::kAnswerOk);
  GuiHarness::command(d->gui().applicWindow(), cmd::kListBilling);
  d->gui().pumpPending();
  ASSERT_EQ(d->boxes.size(), 1u);
  EXPECT_EQ(d->boxes[0].text, "No Doctor is logged on");
  EXPECT_EQ(activeDocument(), nullptr);

  logOnWith(LookUp::kCommandOk);
  Record doctor = frame->doctorRecord();
  ASSERT_FALSE(doctor.isBlank()) << "a doctor without a password is logged on at once";
  // The count is still 1 from the refused billing command, so one more box of whatever kind would
  // fail here.
  EXPECT_EQ(d->boxes.size(), 1u) << "no question, and no dial-up note for a doctor with dial-up disabled";
  EXPECT_EQ(frame->logOn.doctorHours.getString(1), doctor.getString(4)) << "the doctor's office hours";
  GuiHarness::command(d->gui().applicWindow(), cmd::kListBilling);
  d->gui().pumpPending();
  EXPECT_NE(dynamic_cast<ClaimListWindow*>(activeDocument()), nullptr) << "the claims list opens for the doctor";

  logOnWith(LookUp::kCommandClear);
  EXPECT_TRUE(frame->doctorRecord().isBlank()) << "the pick list's Clear logs off";
}
