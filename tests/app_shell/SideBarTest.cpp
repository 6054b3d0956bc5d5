/*
 * Checks how the side bar's button panels follow the documents in the frame and act on them.
 * Activating a document makes its panel current in frame::pCurrentPanel and checks the button it
 * names; pressing a button opens or activates a document and, for the lists, hands it the state to
 * show. PanelDocument takes the place of the real document types and records those states, and
 * PanelRun installs builders that create it. Much of this work runs from posted messages, so the
 * tests call pumpPending between an action and its checks.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/documents/CommandIds.h"
#include "app/documents/DataDocument.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/FrameOptions.h"
#include "app/shell/FrameState.h"
#include "app/shell/SideBarPanels.h"
#include "app/shell/StatusBar.h"
#include "framework/core/Elements.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_shell/FrameFixture.h"

using kvo::test::FrameRun;
using kvo::test::GuiHarness;

namespace {

constexpr int kTitle = 3103;
// Where a claim's record holds the key of its patient. The patient panel has to move it to field 0
// of the record it opens a document with.
constexpr int kPatientKeyField = 28;

// A document of any type id that selects the given panel and item, notes
// the states it is switched to and shows the record it is given.
class PanelDocument : public DataDocument {
 public:
  PanelDocument(int typeId, int panel, int item, Record& initial)
      : DataDocument(Rect(0, 0, 240, 120), kTitle, panel, item, initial, 0), typeId(typeId), given(initial) {
    // Called in the body, when typeId and given are set, because isA and getRecord answer from
    // them.
    initDocument(1);
  }
  // Answers to the one id it was built with, so documentOfType finds this class in place of any
  // real document.
  int isA(ClassType t) override { return t == typeId ? 1 : 0; }
  void tableList(List& tables) override { tables.insert(new String(tablePath(tbl::kPatcode))); }
  Record getRecord() override { return given; }
  // Keeps sideBarItem in step with the state, so that on its next activation the document names
  // the button pressed last.
  void setState(int state) override {
    states.push_back(state);
    sideBarItem = static_cast<std::int16_t>(state);
  }

  int typeId;
  Record given;
  // In order of arrival. Empty means that no button press has reached the document, which is how
  // the tests tell a mere check mark from a press.
  std::vector<int> states;
};

// Creates the document directly, past the frame's openers, so no builder is needed. An id such as
// 9999 brings up a panel without being the target of any of its buttons.
PanelDocument* open(int typeId, int panel, int item) {
  Record none;
  return new PanelDocument(typeId, panel, item, none);
}

// frame::pCurrentPanel is the dialog window, and its owner is the SideBarPanel object that the
// tests need. Null when no document has a panel on show.
SideBarPanel* currentPanel() {
  return frame::pCurrentPanel ? dynamic_cast<SideBarPanel*>(frame::pCurrentPanel->getpOwner()) : nullptr;
}

// The order of the group's children is the numbering that press and checkedOf use.
std::vector<Window*> buttonsOf(SideBarPanel* panel) { return elementsOf<Window>(panel->buttonGroup->children); }

// Gives -1 while no button is checked.
int checkedOf(SideBarPanel* panel) { return panel->buttonGroup->getCheckAt(); }

void press(FrameRun& run, int position) {
  SideBarPanel* panel = currentPanel();
  // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
  ASSERT_NE(panel, nullptr);
  const std::vector<Window*> buttons = buttonsOf(panel);
  ASSERT_LT(position, static_cast<int>(buttons.size()));
  const Rect group = panel->buttonGroup->getWindowRect();
  const Rect button = buttons[static_cast<size_t>(position)]->getWindowRect();
  // The button's place is relative to the group and the group's to the panel, so both are added,
  // with half the button's size to hit its middle. A group at (4, 10) with a 36 by 30 button at
  // (2, 40) gives the point (24, 65).
  GuiHarness::click(frame::pCurrentPanel->hWnd,
                    Point(group.x + button.x + button.width / 2, group.y + button.y + button.height / 2));
  run.harness->pumpPending();
}

// The frame with a logged-on doctor and the supervisor accepted, tall
// enough for the longest panel, every document type built as a
// PanelDocument that selects panel and item as the builder is told.
struct PanelRun {
  FrameRun run;
  PanelRun() {
    Rect tall(0, 0, 800, 720);
    run.frame()->moveWindow(tall);
    // The openers of the doctor's lists refuse without a key in this field; one test clears the
    // record to see that happen.
    run.frame()->logOn.doctorRecord.setString("000001", 0);
    frame::supervisorAccepted = 1;
    run.harness->pumpPending();
  }
  // Documents of the type open as PanelDocuments with that panel and item.
  void build(int typeId, int panel, int item) {
    // The ids are captured by value because the builder is called long after this function
    // returned. Building a type a second time replaces its earlier builder.
    run.frame()->openers.builders[typeId] = [typeId, panel, item](DocumentOpeners::Args& a) -> FormWindow* {
      return new PanelDocument(typeId, panel, item, a.record);
    };
  }
  void closeAll() {
    GuiHarness::command(run.harness->applicWindow(), cmd::kWindowCloseAll);
    run.harness->pumpPending();
  }
};

}  // namespace

TEST(SideBar, ThePanelFollowsTheActiveDocument) {
  PanelRun p;
  FrameRun& run = p.run;
  EXPECT_EQ(currentPanel(), nullptr);
  PanelDocument* patients = open(doc::kPatientList, 0, 2);
  run.harness->pumpPending();
  SideBarPanel* listPanel = currentPanel();
  ASSERT_NE(dynamic_cast<PatientListPanel*>(listPanel), nullptr);
  EXPECT_EQ(frame::pCurrentPanel->isWindowVisible(), 1);
  EXPECT_EQ(frame::pCurrentPanel->getWindowRect().width, SideBarPanel::kWidth);
  EXPECT_EQ(checkedOf(listPanel), 2);
  EXPECT_TRUE(patients->states.empty()) << "the press of the document's own construction is not acted on";
  // The patient list panel has five buttons, so View1 to View5 are enabled and the other eight are
  // not.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(run.enabled(cmd::kView1 + i), i < 5 ? 1 : 0) << "View" << i + 1;
  const Rect client = (*Qel::pMdiClient())->getWindowRect();
  EXPECT_EQ(client.x, SideBarPanel::kWidth);

  // A document with another panel number is opened while the first stays open, so the panel has to
  // change without any document closing.
  PanelDocument* schedule = open(doc::kMonthSchedule, 12, 0);
  run.harness->pumpPending();
  ASSERT_NE(dynamic_cast<SchedulePanel*>(currentPanel()), nullptr);
  EXPECT_EQ(listPanel->pDialog()->isWindowVisible(), 0) << "only the current panel is on show";
  EXPECT_EQ(checkedOf(currentPanel()), 0);
  EXPECT_EQ((*Qel::pMdiClient())->getWindowRect().width, client.width) << "both panels are 44 wide";
  EXPECT_TRUE(schedule->states.empty());

  patients->activate();
  run.harness->pumpPending();
  EXPECT_EQ(currentPanel(), listPanel) << "made once, kept";
  EXPECT_EQ(checkedOf(listPanel), 2);
  EXPECT_TRUE(patients->states.empty()) << "its button was checked already";
  EXPECT_EQ(run.enabled(cmd::kView1 + 4), 1);
  EXPECT_EQ(run.enabled(cmd::kView1 + 5), 0);

  // With no document left the panel is hidden and the client area starts at 0 again. The panel
  // object itself lives on, which is why listPanel can still be used here and is met again below.
  p.closeAll();
  EXPECT_EQ(frame::pCurrentPanel, nullptr);
  EXPECT_EQ(listPanel->pDialog()->isWindowVisible(), 0);
  EXPECT_EQ(run.enabled(cmd::kView1), 0);
  EXPECT_EQ((*Qel::pMdiClient())->getWindowRect().x, 0);

  // This document names item 1 where the earlier one named 2, so the kept panel must move its
  // check mark and not show the old one.
  open(doc::kPatientList, 0, 1);
  run.harness->pumpPending();
  EXPECT_EQ(currentPanel(), listPanel);
  EXPECT_EQ(checkedOf(listPanel), 1);
}

// Presses every button of nine panels with the mouse and checks which document answers, in which
// state, and that the check mark follows.
TEST(SideBar, EveryButtonReachesItsDocument) {
  PanelRun p;
  FrameRun& run = p.run;
  // Answers the choice of a laboratory in place of its dialog, so that the press of that button is
  // not held up by a modal window.
  run.frame()->openers.pickLaboratory = [](Record& chosen) {
    chosen.setString("LAB1", 0);
    chosen.setString("1", 2);
    chosen.setString("LABCODE0", 3);
    return static_cast<int>(Message::kAnswerOk);
  };
  struct Expected {
    int typeId;
    int state;  // -1: the panel opens the document only
  };
  struct PanelCase {
    int panel;
    std::vector<Expected> buttons;
  };
  // Consecutive states of one list: states(doc::kLabReportList, 6, 7) yields the states 6 to 12.
  auto states = [](int typeId, int from, int n) {
    std::vector<Expected> e;
    for (int i = from; i < from + n; ++i) e.push_back({typeId, i});
    return e;
  };
  auto opens = [](std::vector<int> typeIds) {
    std::vector<Expected> e;
    for (int t : typeIds) e.push_back({t, -1});
    return e;
  };
  // Two lists share this panel: buttons 0 to 5 go to the requisitions and 6 to 12 to the reports.
  // The state is the button's number on the whole panel, so the reports start at 6 and not at 0.
  std::vector<Expected> lab = states(doc::kLabRequisitionList, 0, 6);
  for (const Expected& e : states(doc::kLabReportList, 6, 7)) lab.push_back(e);
  const PanelCase cases[] = {
      {0, states(doc::kPatientList, 0, 5)},
      {1, states(doc::kClaimList, 0, 8)},
      {2, opens({doc::kPatientInfo, doc::kPatientInsurer, doc::kServiceList, doc::kPatientLabList, doc::kEncounterList,
                 doc::kScheduleList, doc::kPayerStatement})},
      {3, opens({doc::kSetup, doc::kCardReaderSetup, doc::kCommSetup, doc::kRefreshSetup, doc::kDoctors,
                 doc::kReferringDoctors, doc::kHospitals, doc::kDiagCodes, doc::kFeeCodes, doc::kLabCodes,
                 doc::kPatientCodes, doc::kAddresses, doc::kInsurers, doc::kReportDefinitions, doc::kAccessCode})},
      {4, {{doc::kMohBatches, 0}, {doc::kMohBatches, 1}, {doc::kMohBatches, 2}, {doc::kRasLog, -1}}},
      {7, lab},
      {9, states(doc::kCompletedEncounters, 0, 2)},
      {10, states(doc::kMailList, 0, 5)},
      {12, {{doc::kMonthSchedule, 0}, {doc::kDailySummary, 1}, {doc::kDailyDetail, 2}, {doc::kWeekSchedule, 3},
            {doc::kMultiDoctorSchedule, 4}}},
  };
  // A type that several buttons lead to is built several times and the last one stays:
  // doc::kMohBatches ends up with item 2. The check mark asserted after each press must therefore
  // come from the press and not from the item the new document names.
  for (const PanelCase& c : cases) {
    for (std::size_t i = 0; i < c.buttons.size(); ++i) p.build(c.buttons[i].typeId, c.panel, static_cast<int>(i));
  }
  for (const PanelCase& c : cases) {
    SCOPED_TRACE("panel " + std::to_string(c.panel));
    // The document belongs to no button and names item -1, so the panel starts with nothing
    // checked and the first press is a real change.
    open(9999, c.panel, -1);
    run.harness->pumpPending();
    ASSERT_NE(currentPanel(), nullptr);
    ASSERT_EQ(buttonsOf(currentPanel()).size(), c.buttons.size());
    EXPECT_EQ(checkedOf(currentPanel()), -1) << "a new panel checks nothing it is not asked to";
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      SCOPED_TRACE("button " + std::to_string(i));
      const Expected& e = c.buttons[i];
      press(run, static_cast<int>(i));
      auto* document = dynamic_cast<PanelDocument*>(documentOfType(e.typeId));
      ASSERT_NE(document, nullptr);
      if (e.state >= 0) {
        // A list just opened by the press is told its state too. One already open collects a state
        // with each press, so the last entry is the one that belongs to this button.
        ASSERT_FALSE(document->states.empty());
        EXPECT_EQ(document->states.back(), e.state);
      } else {
        // Buttons without a state are judged by the document they bring to the front.
        EXPECT_EQ(activeDocument(), document);
      }
      EXPECT_EQ(checkedOf(currentPanel()), static_cast<int>(i));
    }
    // Leaves no document behind that documentOfType could find while the next panel is tested.
    p.closeAll();
  }
  EXPECT_EQ(run.harness->modalAnswersLeft(), 0);
}

// The list opens with button 0 checked. Pressing button 2 switches that same list to state 2, and
// a View command takes the same path as the mouse, so states holds both in order.
TEST(SideBar, ListButtonsSwitchTheOpenListAndTheViewItemsPressThem) {
  PanelRun p;
  FrameRun& run = p.run;
  p.build(doc::kClaimList, 1, 0);
  PanelDocument* claims = open(doc::kClaimList, 1, 0);
  run.harness->pumpPending();
  press(run, 2);
  EXPECT_EQ(claims->states, std::vector<int>({2}));
  EXPECT_EQ(documentOfType(doc::kClaimList), claims) << "the same list, switched";
  GuiHarness::command(run.harness->applicWindow(), cmd::kView1 + 4);
  run.harness->pumpPending();
  EXPECT_EQ(claims->states, std::vector<int>({2, 4})) << "View5 presses the fifth button";
  EXPECT_EQ(checkedOf(currentPanel()), 4);
  GuiHarness::command(run.harness->applicWindow(), cmd::kView1 + 4);
  run.harness->pumpPending();
  EXPECT_EQ(claims->states, std::vector<int>({2, 4})) << "pressing the checked button again does nothing";
  // This is View13, while the claim panel has eight buttons.
  GuiHarness::command(run.harness->applicWindow(), cmd::kView1 + 12);
  run.harness->pumpPending();
  EXPECT_EQ(checkedOf(currentPanel()), 4) << "a View item past the panel's buttons changes nothing";

  // Without a doctor the opener refuses: nothing opens and the pressed
  // button stays checked.
  p.closeAll();
  run.frame()->logOn.doctorRecord = Record();
  // Brings the claim panel back without a claim list, so that the press has to go through the
  // opener, which now finds no doctor.
  open(9999, 1, -1);
  run.harness->pumpPending();
  run.answerBoxes({Message::kCommandOk});
  press(run, 6);
  ASSERT_EQ(run.titles.size(), 1u);
  EXPECT_EQ(run.titles[0], "Error");
  EXPECT_EQ(documentOfType(doc::kClaimList), nullptr);
  EXPECT_EQ(checkedOf(currentPanel()), 6);
}

// Requisitions and reports both use panel 7, so changing between them keeps the panel and has to
// move the check mark.
TEST(SideBar, ListsSharingAPanelPressTheirButtonOnActivation) {
  PanelRun p;
  FrameRun& run = p.run;
  p.build(doc::kLabRequisitionList, 7, 0);
  p.build(doc::kLabReportList, 7, 8);
  PanelDocument* requisitions = open(doc::kLabRequisitionList, 7, 0);
  PanelDocument* reports = open(doc::kLabReportList, 7, 8);
  run.harness->pumpPending();
  EXPECT_TRUE(reports->states.empty());
  EXPECT_EQ(checkedOf(currentPanel()), 8);
  // Button 8 is checked while this document names 0, so its button is pressed for it and state 0
  // arrives. The second activation finds 0 checked already and passes nothing on.
  requisitions->activate();
  run.harness->pumpPending();
  EXPECT_EQ(requisitions->states, std::vector<int>({0})) << "its button was not checked: pressed once";
  EXPECT_EQ(checkedOf(currentPanel()), 0);
  requisitions->activate();
  run.harness->pumpPending();
  EXPECT_EQ(requisitions->states.size(), 1u);
  EXPECT_TRUE(reports->states.empty());
}

TEST(SideBar, ThePatientPanelOpensForThePatientOfTheActiveDocument) {
  PanelRun p;
  FrameRun& run = p.run;
  std::vector<Record> given;
  // Notes the record that the panel hands to the opener before the document is built from it, so
  // the test sees exactly what was carried over.
  run.frame()->openers.builders[doc::kPatientInsurer] = [&given](DocumentOpeners::Args& a) -> FormWindow* {
    given.push_back(a.record);
    return new PanelDocument(doc::kPatientInsurer, 2, 1, a.record);
  };
  Record claimRecord;
  claimRecord.setString("0000000777", kPatientKeyField);
  auto* claim = new PanelDocument(doc::kClaim, 2, -1, claimRecord);
  run.harness->pumpPending();
  EXPECT_EQ(checkedOf(currentPanel()), -1) << "a claim checks no button";
  press(run, 1);
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(std::string(given[0].getString(0).pText()), "0000000777");
  EXPECT_EQ(checkedOf(currentPanel()), 1);

  claim->activate();
  run.harness->pumpPending();
  EXPECT_EQ(checkedOf(currentPanel()), 1) << "the claim keeps the panel's last check mark";

  // From a patient's own document its record is carried whole.
  p.closeAll();
  // Emptied so that the size below counts this press alone.
  given.clear();
  Record patient;
  patient.setString("0000000555", 0);
  // A second field is filled to tell a whole record from one that carries only the key.
  patient.setString("SMITH", 1);
  new PanelDocument(doc::kPatientInfo, 2, 0, patient);
  run.harness->pumpPending();
  press(run, 1);
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(std::string(given[0].getString(0).pText()), "0000000555");
  EXPECT_EQ(std::string(given[0].getString(1).pText()), "SMITH");
}

// Hiding the side bar gives its width to the client area, but selection goes on: a document opened
// meanwhile still gets its panel and its View items, and the panel is on show as soon as the
// option is switched back.
TEST(SideBar, TheSideBarOptionHidesThePanelsWhileTheyGoOnFollowing) {
  PanelRun p;
  FrameRun& run = p.run;
  open(doc::kPatientList, 0, 0);
  run.harness->pumpPending();
  const Rect with = (*Qel::pMdiClient())->getWindowRect();
  GuiHarness::command(run.harness->applicWindow(), cmd::kSideBar);
  run.harness->pumpPending();
  EXPECT_EQ(run.checked(cmd::kSideBar), 0);
  EXPECT_EQ(frame::pCurrentPanel->isWindowVisible(), 0);
  EXPECT_EQ((*Qel::pMdiClient())->getWindowRect().x, 0);
  EXPECT_EQ((*Qel::pMdiClient())->getWindowRect().width, with.width + SideBarPanel::kWidth);

  open(doc::kCashReceipt, 13, 0);
  run.harness->pumpPending();
  ASSERT_NE(dynamic_cast<CashReceiptPanel*>(currentPanel()), nullptr) << "still made and selected";
  EXPECT_EQ(frame::pCurrentPanel->isWindowVisible(), 0);
  // The cash receipt panel has one button, so only View1 is enabled, even while the panel is
  // hidden.
  EXPECT_EQ(run.enabled(cmd::kView1), 1);
  EXPECT_EQ(run.enabled(cmd::kView1 + 1), 0);

  GuiHarness::command(run.harness->applicWindow(), cmd::kSideBar);
  run.harness->pumpPending();
  EXPECT_EQ(frame::pCurrentPanel->isWindowVisible(), 1);
  EXPECT_EQ((*Qel::pMdiClient())->getWindowRect().x, SideBarPanel::kWidth);
  // The single button of the cash receipt panel marks it and does nothing.
  const std::size_t before = elementsOf<Window>((*Qel::pMdiClient())->children).size();
  press(run, 0);
  EXPECT_EQ(elementsOf<Window>((*Qel::pMdiClient())->children).size(), before);
}

TEST(SideBar, TheMouseOverAPanelButtonShowsItsHint) {
  PanelRun p;
  FrameRun& run = p.run;
  open(doc::kMailList, 10, 0);
  run.harness->pumpPending();
  auto* bar = dynamic_cast<StatusBar*>(frame::pStatusBar->getpOwner());
  // Sets a known text first, so that the last check can tell that the hint was taken back and the
  // former text restored.
  run.frame()->showStatusText(String("READY"), 0);
  SideBarPanel* panel = currentPanel();
  const Rect group = panel->buttonGroup->getWindowRect();
  const Rect first = buttonsOf(panel)[0]->getWindowRect();
  // Five pixels inside the first button's corner, in the panel's own coordinates: the group's
  // offset plus the button's.
  GuiHarness::send(frame::pCurrentPanel->hWnd, WM_MOUSEMOVE, 0,
                   MAKELPARAM(group.x + first.x + 5, group.y + first.y + 5));
  EXPECT_EQ(std::string(bar->messageField->getWindowText().pText()), "LIST DOCTOR'S UNREAD MAIL");
  // Moving over the client area stands for the mouse leaving the button.
  GuiHarness::send((*Qel::pMdiClient())->hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
  EXPECT_EQ(std::string(bar->messageField->getWindowText().pText()), "READY");
}

// Uses a plain FrameRun without builders, so the command opens the program's own patient list and
// the states reach its real setState.
TEST(SideBar, ThePatientListPanelSwitchesTheProgramsPatientList) {
  FrameRun run;
  GuiHarness::command(run.harness->applicWindow(), cmd::kListPatient);
  run.harness->pumpPending();
  FormWindow* list = documentOfType(doc::kPatientList);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(dynamic_cast<PatientListPanel*>(currentPanel()), nullptr);
  auto* document = dynamic_cast<DataDocument*>(list);
  ASSERT_NE(document, nullptr);
  // Compared with what the document itself names, so the test does not fix which list is shown
  // first.
  EXPECT_EQ(checkedOf(currentPanel()), document->sideBarItem);
  press(run, 3);
  EXPECT_EQ(document->sideBarItem, 3) << "the list shows the outdated version codes";
  EXPECT_EQ(checkedOf(currentPanel()), 3);
  GuiHarness::command(run.harness->applicWindow(), cmd::kView1 + 4);
  run.harness->pumpPending();
  EXPECT_EQ(document->sideBarItem, 4);
  EXPECT_EQ(documentOfType(doc::kPatientList), list) << "one patient list, switched";
}

// Shift+F6 takes the focus to the panel's buttons and back; the arrows
// move between the buttons and Space presses the focused one.
TEST(SideBar, TheKeyboardReachesThePanelsButtons) {
  PanelRun p;
  FrameRun& run = p.run;
  p.build(doc::kHospitals, 3, 6);
  PanelDocument* document = open(9999, 3, -1);
  run.harness->pumpPending();
  // Gives the document the focus first, so that there is a definite window for the second command
  // to return to.
  document->pDialog()->setFocus();
  Window* inDocument = Qel::pWinFocus;
  ASSERT_NE(inDocument, nullptr);
  const std::vector<Window*> buttons = buttonsOf(currentPanel());
  ASSERT_GT(buttons.size(), 6u);
  const HWND frameWindow = run.harness->applicWindow();

  GuiHarness::command(frameWindow, cmd::kSideBarFocus);
  run.harness->pumpPending();
  EXPECT_EQ(Qel::pWinFocus, buttons[0]) << "the first button while none was pressed";
  GuiHarness::command(frameWindow, cmd::kSideBarFocus);
  run.harness->pumpPending();
  EXPECT_EQ(Qel::pWinFocus, inDocument) << "the same key goes back to the document";

  GuiHarness::command(frameWindow, cmd::kSideBarFocus);
  // No button has been pressed yet, so the focus enters at button 0 again and six steps down reach
  // button 6, the hospitals.
  for (int i = 0; i < 6; ++i) GuiHarness::key(frameWindow, VK_DOWN);
  EXPECT_EQ(Qel::pWinFocus, buttons[6]);
  EXPECT_EQ(documentOfType(doc::kHospitals), nullptr) << "moving presses nothing";
  // Only Space presses the button, and from there it goes the way of a mouse click: the document
  // opens and the check mark moves to 6.
  GuiHarness::key(frameWindow, VK_SPACE);
  run.harness->pumpPending();
  EXPECT_NE(documentOfType(doc::kHospitals), nullptr);
  EXPECT_EQ(checkedOf(currentPanel()), 6);
}
