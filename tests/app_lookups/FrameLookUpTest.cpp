#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/documents/CommandIds.h"
#include "app/patients/PatientCodeWindow.h"
#include "framework/core/Qel.h"
#include "framework/ui/LookUp.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_lookups/LookUpFixture.h"

using namespace kvo::test;

namespace {

DocumentHarness::Options inProgram() {
  DocumentHarness::Options o;
  o.mainFrame = true;
  return o;
}

// The F9 command given to the program's frame.
void pressF9(DocumentHarness& d) {
  GuiHarness::command(d.gui().applicWindow(), cmd::kLookUp);
  d.gui().pumpPending();
}

// Types "DI" into the code field of the patient codes window, presses F9,
// takes the list's first code with OK and gives `answer` to the question
// whether to save the typed text.
PatientCodeWindow* pickCodeFromTypedText(DocumentHarness& d, int answer, ListSeen& seen) {
  Record blank;
  auto* w = d.open<PatientCodeWindow>(blank, 0);
  d.focus(w, col::patcode::kCode);
  runWithList(d, seen, [](LookUp* l) { post(l, LookUp::kCommandOk); }, [&] {
    d.setText(w, col::patcode::kCode, "DI");
    d.answer(answer);
    pressF9(d);
  });
  return w;
}

}  // namespace

// F9 in an empty frame logs a doctor on: the billing doctors' list opens.
TEST(FrameLookUp, F9WithoutADocumentStartsTheLogOn) {
  DocumentHarness d(inProgram());
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "WELBY"}, {col::doctor::kProvider, "123456"}});
  ListSeen seen;
  runWithList(d, seen, [](LookUp* l) { post(l, LookUp::kCommandCancel); }, [&d] { pressF9(d); });
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.title, "Lookup: Billing Doctors");
  EXPECT_EQ(d.answersLeft(), 0);
}

// F9 in the code field of the patient codes window lists the codes from
// the typed text; OK asks whether to save the typed text and, without
// saving it, shows the chosen code's row in the window.
TEST(FrameLookUp, F9InACodeTableFieldFillsItFromTheList) {
  DocumentHarness d(inProgram());
  d.addRow(tbl::kPatcode, {{col::patcode::kCode, "ASTHMA"}, {col::patcode::kKind, "1"}});
  const std::string diabetes = d.addRow(tbl::kPatcode, {{col::patcode::kCode, "DIABETES"}, {col::patcode::kKind, "1"}});
  ListSeen seen;
  auto* w = pickCodeFromTypedText(d, Message::kAnswerNo, seen);
  EXPECT_EQ(seen.title, "Lookup: Patient Codes");
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Record Changed"});
  EXPECT_EQ(DocumentHarness::text(w, col::patcode::kCode), "DIABETES");
  EXPECT_EQ(std::string(w->getRecord().getString(col::patcode::kKey).pText()), diabetes);
  EXPECT_EQ(d.rows(tbl::kPatcode).size(), 2u) << "nothing saved on the way";
  EXPECT_EQ(d.answersLeft(), 0);
}

// Cancel in the form's question keeps the window on its record.
TEST(FrameLookUp, CancelInTheSaveQuestionStaysOnTheRecord) {
  DocumentHarness d(inProgram());
  d.addRow(tbl::kPatcode, {{col::patcode::kCode, "DIABETES"}, {col::patcode::kKind, "1"}});
  ListSeen seen;
  auto* w = pickCodeFromTypedText(d, Message::kAnswerCancel, seen);
  EXPECT_EQ(DocumentHarness::text(w, col::patcode::kCode), "DI");
  EXPECT_EQ(d.rows(tbl::kPatcode).size(), 1u);
  EXPECT_EQ(d.answersLeft(), 0);
}

namespace {

// What the first Down in the log-on list's focused control chose.
struct FirstDown {
  LookUp* list = nullptr;
  std::string focusClass;
  std::string chosen;
};
FirstDown firstDown;

// Runs once the list has its focus: presses Down where the focus is, notes
// the grid's row and cancels the list.
void CALLBACK pressDown(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  HWND focus = Qel::pWinFocus ? Qel::pWinFocus->hWnd : nullptr;
  char name[64] = {};
  GetClassNameA(focus, name, sizeof name);
  firstDown.focusClass = name;
  GuiHarness::key(focus, VK_DOWN);
  firstDown.chosen = firstDown.list->pTable->getRecord().getString(col::doctor::kSurname).pText();
  post(firstDown.list, LookUp::kCommandCancel);
}

}  // namespace

// In the log-on list opened on no text the focus is in its search row,
// and the first Down there chooses the first doctor, whenever the frame's
// start-up has come to its notices.
TEST(FrameLookUp, DownInTheLogOnSearchRowChoosesTheFirstDoctor) {
  DocumentHarness d(inProgram());
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "ABLE"}, {col::doctor::kProvider, "123456"}});
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "BAKER"}, {col::doctor::kProvider, "234567"}});
  ListSeen seen;
  firstDown = FirstDown{};
  runWithList(
      d, seen,
      [](LookUp* l) {
        firstDown.list = l;
        SetTimer(l->hWnd, 1, 10, pressDown);
      },
      [&d] { pressF9(d); });
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(firstDown.focusClass, "QELEDIT");
  EXPECT_EQ(firstDown.chosen, "ABLE");
}
