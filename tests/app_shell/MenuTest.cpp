/*
 * Checks the menu as the user meets it: that each item leads to its handler, that items are greyed
 * and marked as the state requires, and that the accelerator keys agree with the menu. Commands
 * are sent to the real frame window and the messages pumped, after which the tests read the menu,
 * the shared flags and the titles of the boxes that came up. Documents are either a small
 * recording window, for which the test calls the frame's menu methods itself, or a document of the
 * program that sets off the same changes on its own.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/patients/PatientCodeWindow.h"
#include "app/shell/FrameState.h"
#include "framework/core/MdiChild.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "tests/app_shell/FrameFixture.h"

using kvo::test::FrameRun;

namespace {

// Walks the menu depth first and adds the command ids in menu order, which is the order in which
// EveryItemReachesItsHandler later sends them. An id used by two items is added twice.
void collectIds(HMENU menu, std::vector<int>& ids) {
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      collectIds(sub, ids);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    // A separator has id 0, and GetMenuItemID gives -1 for an item without a command id.
    if (id != 0 && id != static_cast<UINT>(-1)) ids.push_back(static_cast<int>(id));
  }
}

// The title expected for any command that has no entry of its own in the tables of
// EveryItemReachesItsHandler.
const char* const kNotImplemented = "QIRA (Ver. 6.99)";

// A document window that keeps what the frame asked of its button regions.
class DocumentWindow : public MdiChild {
 public:
  explicit DocumentWindow(Attr& attr, CallBack& none) : MdiChild(attr, none) {}
  // Keeps only the last request for each region. A region the frame never asked about has no
  // entry, so reading it with at() throws instead of passing as 0.
  void showButtons(RegionType region, int show, int) override { shown[region] = show; }
  void showWindow(int show) override { visible = show; }
  std::map<int, int> shown;
  int visible = 1;
};

DocumentWindow* openDocument() {
  Attr attr(nullptr, Rect(0, 0, 200, 150), String("Document"), 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CallBack none;
  // The tests do not delete the window; it is closed through the framework or left to the frame's
  // teardown.
  return new DocumentWindow(attr, none);
}

}  // namespace

TEST(Menu, EveryItemReachesItsHandler) {
  FrameRun run;
  std::vector<int> ids;
  collectIds(run.menu(), ids);
  // Guards against an empty or cut-down menu, with which the loop below would pass without testing
  // much.
  ASSERT_GT(ids.size(), 90u);
  // Commands the frame itself leaves alone: its dispatchCommand must return 0 for them.
  const std::set<int> framework = {
      cmd::kFirstRecord, cmd::kPriorRecord, cmd::kNextRecord, cmd::kLastRecord, cmd::kZoom, cmd::kExit,
      cmd::kUndo, cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kClear, cmd::kOk, cmd::kCancel, cmd::kSaveRecord,
      cmd::kAddRecord, cmd::kDeleteRecord, cmd::kCopyRecord, cmd::kMultiItems, cmd::kAddIncompletes,
      cmd::kCorrectRecord, cmd::kArchiveRecord, cmd::kSendRecord, cmd::kCppRecord, cmd::kPutDefault,
      cmd::kFindRecord, cmd::kWindowNext, cmd::kWindowCascade, cmd::kWindowIconArrange, cmd::kWindowCloseActive,
      cmd::kWindowCloseAll, cmd::kView14};
  // The first box each frame command puts up; none for the quiet ones.
  const std::map<int, std::string> boxes = {
      {cmd::kCalendar, "<calendar>"},
      {cmd::kLogOn, "Lookup: Billing Doctors"},
      // A patient-bound form (the appointment document, the last Add item
      // that opens one) is active: its focused field lists the patients.
      {cmd::kLookUp, "Lookup: Patients"},
      {cmd::kPrint, "Reporting"},
      {cmd::kRefresh, ""},
      {cmd::kDateTimeStamp, ""},
      {cmd::kToolBar, ""},
      {cmd::kStatusBar, ""},
      {cmd::kSideBar, ""},
      {cmd::kEditButtons, ""},
      {cmd::kFileButtons, ""},
      {cmd::kAbout, ""},
      // The card reader waits for a swipe.
      {cmd::kCardReader, ""},
      // No supervisor password is set: the M.O.H. Batch window and the
      // Reports/Queries window open.
      {cmd::kMohBatch, ""},
      {cmd::kListReportQuery, ""},
      {cmd::kHelpContents, "Help"},
      {cmd::kHelpSearch, "Help"},
      {cmd::kHelpOnHelp, "Help"},
      {cmd::kArchiveStaleClaims, "Archive Stale-dated Claims"},
      {cmd::kUndoBatchRa, "Undo Batch/RA Processing"},
      {cmd::kPrepareRaDisk, "Prepare RA Diskette"},
      {cmd::kIndexAll, "Indexing"},
      {cmd::kSupport, "QIRA Support"},
      // The patient form has no patient yet.
      {cmd::kMailMerge, "Doctor/Refer/Patient Mail-Merge"},
      {cmd::kUpgradeDatabase, "Upgrade Database Process"},
      // Transmit: every workstation may ask; another workstation's Stop
      // and Clear only beep or clear the mark.
      {cmd::kTransmitStart, "Force RAS Transmission"},
      {cmd::kTransmitStop, ""},
      {cmd::kTransmitClear, ""},
      {cmd::kUpgradeDownload, "Force Code Upgrade DownLoad"},
      {cmd::kUpdateFeeCodes, "Update FeeCodes"},
      // The doctor-bound documents' guard: nobody is logged on.
      {cmd::kListBilling, "Error"},
      {cmd::kListLaboratory, "Error"},
      {cmd::kListEncounter, "Error"},
      {cmd::kListMail, "Error"},
      {cmd::kListFinancial, "Error"},
      {cmd::kListPayment, "Error"},
      {cmd::kAddBilling, "Error"},
      {cmd::kAddLaboratory, "Error"},
      {cmd::kAddEncounter, "Error"},
      {cmd::kAddMail, "Error"},
      {cmd::kAddPayment, "Error"},
      // The patient information document, the appointment document, the
      // patient list and the monthly schedule open.
      {cmd::kAddPatient, ""},
      {cmd::kListSetup, ""},
      {cmd::kAddSchedule, ""},
      {cmd::kListPatient, ""},
      {cmd::kListSchedule, ""},
  };
  // All commands run on one frame, so documents opened by earlier items are still there for later
  // ones. The expected boxes therefore depend on the menu order, as with the look-up, which needs
  // the form opened by an Add item before it.
  for (int id : ids) {
    SCOPED_TRACE("command " + std::to_string(id));
    if (framework.count(id)) {
      // Called directly instead of sent to the window, since only the return value matters here.
      EXPECT_EQ(run.frame()->dispatchCommand(id), 0) << "goes on to the framework";
      continue;
    }
    const auto expected = boxes.find(id);
    const bool viewItem = id >= cmd::kView1 && id <= cmd::kView13;
    // The table comes first, then the View items, which are quiet, and whatever is left must show
    // the not-implemented box. An empty string means that no box may appear.
    const std::string want = expected != boxes.end() ? expected->second : viewItem ? "" : kNotImplemented;
    run.titles.clear();
    // An answer is queued only when a box is expected, because an unused one would fail the
    // modalAnswersLeft check below.
    if (!want.empty()) {
      run.harness->answerModal([&run](Window* w) {
        char title[256] = {};
        GetWindowTextA(w->hWnd, title, sizeof title);
        const bool box = w->isA(ctMessage) != 0;
        const bool list = w->isA(ctLookUp) != 0;
        // A window that is neither a message box nor a look-up list is recorded as the calendar,
        // to match the entry in the table.
        run.titles.emplace_back(box || list ? title : "<calendar>");
        // A message box gets No and then OK, so that one handler serves questions as well as plain
        // notices, and the questions are declined. Other windows get 11107 only.
        PostMessageA(w->hWnd, WM_COMMAND, box ? Message::kCommandNo : 11107, 0);
        if (box) PostMessageA(w->hWnd, WM_COMMAND, Message::kCommandOk, 0);
      });
    }
    kvo::test::GuiHarness::command(run.harness->applicWindow(), id);
    run.harness->pumpPending();
    EXPECT_EQ(run.harness->modalAnswersLeft(), 0);
    if (want.empty()) {
      EXPECT_TRUE(run.titles.empty());
    } else {
      // Stops here when no title was recorded, as titles[0] would then read past the end.
      ASSERT_EQ(run.titles.size(), 1u);
      EXPECT_EQ(run.titles[0], want);
    }
  }
  for (int id : {cmd::kContextHelp, cmd::kCardRead}) {
    EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << id << " is a command without an item";
  }
  // The flag starts at 1 and the loop sent the command once, so it must now be 0 and the mark
  // gone.
  EXPECT_EQ(frame::showToolBar, 0) << "each Option was switched once";
  EXPECT_EQ(run.checked(cmd::kToolBar), 0);
}

TEST(Menu, DocumentItemsAreGreyedWithoutADocumentAndFollowTheSideBar) {
  FrameRun run;
  const int documentItems[] = {cmd::kPrint,      cmd::kFirstRecord, cmd::kZoom,       cmd::kUndo,
                               cmd::kClear,      cmd::kSaveRecord,  cmd::kFindRecord, cmd::kAddRecord,
                               cmd::kDeleteRecord, cmd::kMailMerge, cmd::kRefresh,    cmd::kDateTimeStamp,
                               cmd::kWindowNext, cmd::kWindowCloseAll, cmd::kView1,   cmd::kView13};
  // These do not depend on a document and must read 1 in all three states that the test goes
  // through.
  const int alwaysOpen[] = {cmd::kOk, cmd::kCancel, cmd::kCardReader, cmd::kListLaboratory, cmd::kAddLaboratory,
                            cmd::kListMail, cmd::kAddMail, cmd::kLogOn, cmd::kExit};
  // Opening a document must not enable these, so they are checked again once the document menus
  // are on.
  const int alwaysGreyed[] = {cmd::kView14, cmd::kCppRecord, cmd::kListCpp, cmd::kListPharmacy, cmd::kAddPharmacy,
                              cmd::kTransmitClear, cmd::kUpgradeDownload, cmd::kUpgradeDatabase};
  auto expectState = [&](const int* items, std::size_t n, int state, const char* when) {
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(run.enabled(items[i]), state) << items[i] << " " << when;
  };
  expectState(documentItems, std::size(documentItems), 0, "at start");
  expectState(alwaysOpen, std::size(alwaysOpen), 1, "at start");
  expectState(alwaysGreyed, std::size(alwaysGreyed), 0, "at start");

  DocumentWindow* doc = openDocument();
  // The recording window does not announce itself to the menus, so the test makes the call. The
  // second argument is the number of views: 3 enables kView1 to kView1 + 2 and leaves kView1 + 3
  // greyed.
  run.frame()->enableDocumentMenus(1, 3);
  EXPECT_EQ(frame::documentMenusEnabled, 1);
  // Leaves out the Clear, Save, Add and Delete items of documentItems, so nothing is asserted
  // about those four while a document is open.
  for (int id : {cmd::kPrint, cmd::kFirstRecord, cmd::kZoom, cmd::kUndo, cmd::kFindRecord, cmd::kMailMerge,
                 cmd::kRefresh, cmd::kDateTimeStamp, cmd::kWindowNext, cmd::kWindowCloseAll}) {
    EXPECT_EQ(run.enabled(id), 1) << id << " with a document";
  }
  EXPECT_EQ(run.enabled(cmd::kView1), 1);
  EXPECT_EQ(run.enabled(cmd::kView1 + 2), 1);
  EXPECT_EQ(run.enabled(cmd::kView1 + 3), 0) << "only as many views as the panel has";
  expectState(alwaysGreyed, std::size(alwaysGreyed), 0, "with a document");
  expectState(alwaysOpen, std::size(alwaysOpen), 1, "with a document");

  // A count of 0 means leave the View items as they are, not grey them all, so the third one stays
  // enabled from the call before.
  run.frame()->enableDocumentMenus(1, 0);
  EXPECT_EQ(run.enabled(cmd::kView1 + 2), 1) << "no view count keeps the View items";

  doc->close();
  run.harness->pumpPending();
  Event none;
  // Called by hand, after the pump has let the close finish, to bring the menus back to their
  // state at start.
  run.frame()->mdiAllClosed(none);
  expectState(documentItems, std::size(documentItems), 0, "after the last document closed");
  expectState(alwaysOpen, std::size(alwaysOpen), 1, "after the last document closed");
}

TEST(Menu, OptionsSwitchTheBarsAndTheButtonRegionsOfOpenDocuments) {
  FrameRun run;
  for (int id : {cmd::kToolBar, cmd::kStatusBar, cmd::kSideBar, cmd::kEditButtons, cmd::kFileButtons}) {
    EXPECT_EQ(run.checked(id), 1) << id << " is checked at start";
  }
  // The recording window is put in as the tool bar, so that the frame's show and hide requests can
  // be read from visible. It starts at 1, so the first switch has to change it.
  DocumentWindow* bar = openDocument();
  frame::pToolBar = bar;
  DocumentWindow* doc = openDocument();
  HWND frameWindow = run.harness->applicWindow();

  kvo::test::GuiHarness::command(frameWindow, cmd::kToolBar);
  run.harness->pumpPending();
  EXPECT_EQ(frame::showToolBar, 0);
  EXPECT_EQ(run.checked(cmd::kToolBar), 0);
  EXPECT_EQ(bar->visible, 0);
  // The second command has to undo the first in all three places: the flag, the check mark and the
  // window.
  kvo::test::GuiHarness::command(frameWindow, cmd::kToolBar);
  run.harness->pumpPending();
  EXPECT_EQ(frame::showToolBar, 1);
  EXPECT_EQ(run.checked(cmd::kToolBar), 1);
  EXPECT_EQ(bar->visible, 1);

  kvo::test::GuiHarness::command(frameWindow, cmd::kEditButtons);
  run.harness->pumpPending();
  EXPECT_EQ(frame::showEditButtons, 0);
  EXPECT_EQ(run.checked(cmd::kEditButtons), 0);
  // The edit buttons sit in the right region and the file buttons in the bottom one, so each
  // switch is checked in its own region.
  EXPECT_EQ(doc->shown.at(rtRight), 0) << "the edit buttons of an open document are hidden";
  kvo::test::GuiHarness::command(frameWindow, cmd::kFileButtons);
  run.harness->pumpPending();
  EXPECT_EQ(doc->shown.at(rtBottom), 0);
  EXPECT_EQ(run.checked(cmd::kFileButtons), 0);
  kvo::test::GuiHarness::command(frameWindow, cmd::kEditButtons);
  run.harness->pumpPending();
  EXPECT_EQ(doc->shown.at(rtRight), 1) << "and shown again";

  kvo::test::GuiHarness::command(frameWindow, cmd::kSideBar);
  run.harness->pumpPending();
  EXPECT_EQ(frame::showSideBar, 0) << "without a panel on show only the flag and the mark change";
  EXPECT_EQ(run.checked(cmd::kSideBar), 0);
  // The fixture does not reset this pointer, and it would outlive the window it names once run is
  // gone.
  frame::pToolBar = nullptr;
}

// Compares the accelerator table with a full list, in both directions. Each expected key must be
// present with its command, and the equal counts then leave no room for an extra or repeated key.
TEST(Menu, AcceleratorTableOne) {
  FrameRun run;
  HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
  ASSERT_NE(table, nullptr);
  ACCEL keys[64] = {};
  const int n = CopyAcceleratorTableA(table, keys, 64);
  std::map<std::pair<int, int>, int> got;
  for (int i = 0; i < n; ++i) {
    // With FVIRTKEY the key field holds a virtual key code, so entries such as 'Z' compare with VK
    // codes and not with typed characters.
    EXPECT_TRUE(keys[i].fVirt & FVIRTKEY);
    EXPECT_TRUE(keys[i].fVirt & FNOINVERT) << "no key highlights the menu";
    // The mask drops FVIRTKEY and FNOINVERT, so the map key holds only the modifiers: Ctrl+Z
    // becomes {FCONTROL, 'Z'}.
    got[{keys[i].fVirt & (FALT | FCONTROL | FSHIFT), keys[i].key}] = keys[i].cmd;
  }
  const struct {
    int modifiers;
    int key;
    int command;
  } expected[] = {
      {FALT, VK_BACK, cmd::kUndo},       {FSHIFT, VK_DELETE, cmd::kCut},    {FCONTROL, VK_INSERT, cmd::kCopy},
      {FSHIFT, VK_INSERT, cmd::kPaste},  {FCONTROL, 'Z', cmd::kUndo},       {FCONTROL, 'X', cmd::kCut},
      {FCONTROL, 'C', cmd::kCopy},       {FCONTROL, 'V', cmd::kPaste},      {0, VK_F1, cmd::kContextHelp},
      {0, VK_F2, cmd::kAddPatient},      {0, VK_F3, cmd::kAddBilling},      {0, VK_F4, cmd::kCardReader},
      {0, VK_F5, cmd::kFirstRecord},     {0, VK_F6, cmd::kPriorRecord},     {0, VK_F7, cmd::kNextRecord},
      {0, VK_F8, cmd::kLastRecord},      {0, VK_F9, cmd::kLookUp},          {0, VK_F10, cmd::kZoom},
      {0, VK_F11, cmd::kDateTimeStamp},  {0, VK_F12, cmd::kListCpp},        {FCONTROL, VK_F4, cmd::kWindowCloseActive},
      {FCONTROL, VK_F5, cmd::kWindowCascade}, {FCONTROL, VK_F6, cmd::kWindowNext}, {FALT, 'A', cmd::kAddRecord},
      {FALT, 'C', cmd::kCancel},         {FALT, 'D', cmd::kDeleteRecord},   {FALT, 'L', cmd::kLastRecord},
      {FALT, 'M', cmd::kMultiItems},     {FALT, 'N', cmd::kFindRecord},     {FALT, 'O', cmd::kOk},
      {FALT, 'P', cmd::kPriorRecord},    {FALT, 'R', cmd::kFirstRecord},    {FALT, 'S', cmd::kSaveRecord},
      {FALT, 'T', cmd::kCorrectRecord},  {FALT, 'X', cmd::kNextRecord},     {FALT, 'Y', cmd::kCopyRecord},
      {FSHIFT, VK_F6, cmd::kSideBarFocus},
  };
  EXPECT_EQ(n, static_cast<int>(std::size(expected)));
  for (const auto& e : expected) {
    const auto it = got.find({e.modifiers, e.key});
    // Must stop the test on a missing key, since the next line reads through the iterator.
    ASSERT_NE(it, got.end()) << "key " << e.key << " modifiers " << e.modifiers;
    EXPECT_EQ(it->second, e.command) << "key " << e.key;
  }
  DestroyAcceleratorTable(table);
}

// Alt and a menu's underlined letter opens that menu: no Alt accelerator
// may take the letter first.
TEST(Menu, NoMenuBarLetterIsAnAltKey) {
  FrameRun run;
  HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
  ASSERT_NE(table, nullptr);
  ACCEL keys[64] = {};
  const int n = CopyAcceleratorTableA(table, keys, 64);
  // The entries are already copied into keys, so the table is no longer needed for the checks
  // below.
  DestroyAcceleratorTable(table);
  HMENU bar = GetMenu(run.harness->applicWindow());
  ASSERT_NE(bar, nullptr);
  const int menus = GetMenuItemCount(bar);
  ASSERT_GT(menus, 0);
  for (int m = 0; m < menus; ++m) {
    char text[64] = {};
    // Looked up by position, because a menu that opens a submenu has no command id to search by.
    GetMenuStringA(bar, static_cast<UINT>(m), text, sizeof text, MF_BYPOSITION);
    const char* amp = std::strchr(text, '&');
    ASSERT_NE(amp, nullptr) << text;
    // The letter after the ampersand is made upper case to match virtual key codes: &File gives
    // 'F'. The cast keeps a character above 127 from reaching toupper as a negative value.
    const int letter = std::toupper(static_cast<unsigned char>(amp[1]));
    for (int i = 0; i < n; ++i) {
      // The modifiers must be Alt alone; a key that also needs Ctrl or Shift does not take the
      // plain Alt letter.
      const bool altLetter = (keys[i].fVirt & (FALT | FCONTROL | FSHIFT)) == FALT && keys[i].key == letter;
      EXPECT_FALSE(altLetter) << text << " and command " << keys[i].cmd;
    }
  }
}

TEST(Menu, ADocumentOfTheProgramOpensTheDocumentItemsAndClosingItGreysThem) {
  FrameRun run;
  const int items[] = {cmd::kPrint, cmd::kFirstRecord, cmd::kSaveRecord, cmd::kFindRecord, cmd::kRefresh,
                       cmd::kDateTimeStamp, cmd::kWindowCascade, cmd::kWindowCloseAll};
  for (int id : items) EXPECT_EQ(run.enabled(id), 0) << id << " without a document";
  Record none;
  // Here the program's own document is opened, and unlike the test with the recording window
  // nothing calls enableDocumentMenus by hand, so the menus must follow from the opening itself.
  DocumentFrame::get().openDocument(doc::kPatientCodes, none);
  run.harness->pumpPending();
  ASSERT_NE(Qel::pMdiActive(), nullptr);
  for (int id : items) EXPECT_EQ(run.enabled(id), 1) << id << " with the patient code window open";
  EXPECT_EQ(run.enabled(cmd::kCppRecord), 0);
  EXPECT_EQ(run.enabled(cmd::kView14), 0);
  // Closing also goes through a menu command, one of the items that opening the document has just
  // enabled, and the greying afterwards must again come without a call from the test.
  kvo::test::GuiHarness::command(run.harness->applicWindow(), cmd::kWindowCloseAll);
  run.harness->pumpPending();
  EXPECT_EQ(Qel::pMdiActive(), nullptr);
  for (int id : items) EXPECT_EQ(run.enabled(id), 0) << id << " after the last document closed";
  EXPECT_EQ(run.enabled(cmd::kOk), 1);
  EXPECT_EQ(run.enabled(cmd::kCancel), 1);
}

// A greyed item's shortcut key is a greyed item too: F12 of the greyed
// C.P.P item opens nothing, whether the frame or a document has the focus.
TEST(Menu, TheKeyOfAGreyedItemDoesNothing) {
  FrameRun run;
  // The answers are there in case a box does appear: it is then closed and its title recorded, and
  // the checks on titles fail.
  run.answerBoxes({Message::kCommandOk, Message::kCommandOk, Message::kCommandOk});
  ASSERT_EQ(run.enabled(cmd::kListCpp), 0);
  auto pressF12 = [&](HWND target) {
    SetFocus(target);
    // Posted, not sent, so that the key passes through the message loop, where accelerators are
    // translated.
    PostMessageA(target, WM_KEYDOWN, VK_F12, 0x00580001);
    PostMessageA(target, WM_KEYUP, VK_F12, static_cast<LPARAM>(0xC0580001u));
    run.harness->pumpPending();
  };
  pressF12(run.harness->applicWindow());
  // The text after the check is evaluated only on failure, when titles holds at least one entry,
  // so front() is not called on an empty list.
  EXPECT_TRUE(run.titles.empty()) << "the frame's F12: " << run.titles.front();
  Record none;
  DocumentFrame::get().openDocument(doc::kPatientCodes, none);
  run.harness->pumpPending();
  ASSERT_NE(Qel::pMdiActive(), nullptr);
  // GetFocus returns null when no window of this thread has the focus; the key then goes to the
  // frame window.
  pressF12(GetFocus() ? GetFocus() : run.harness->applicWindow());
  EXPECT_TRUE(run.titles.empty()) << "a document's F12: " << run.titles.front();
  // The counter-check: the same key press shows its box once the item is enabled, so the silence
  // before came from the greying and not from a key that never arrived.
  run.frame()->getMenu().setEnable(cmd::kListCpp, 1);
  pressF12(run.harness->applicWindow());
  EXPECT_EQ(run.titles, std::vector<std::string>{kNotImplemented}) << "the item's key works once it is enabled";
}
