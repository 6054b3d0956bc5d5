/*
 * Drives the keyboard card reader from end to end inside the main frame: F4 starts the prompt,
 * posted keystrokes play the swipe, and the harness clock lets it settle or time out. The results
 * are read where a user would see them, in the status bar, the message boxes, the form and the
 * stored patient row. Messages are posted, not sent, so nothing has happened until the queue is
 * pumped; the helpers pump after each key. Answers to message boxes are queued before the step
 * that raises the box.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/documents/DataDocument.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentTypes.h"
#include "app/patients/CardReader.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "app/shell/StatusBar.h"
#include "framework/core/Window.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "schema/PatientHeaderLayout.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
namespace pcol = col::patient;

namespace {

constexpr const char* kSwipeNote = "NOTE:  Please swipe card reader now";

// The keyboard card reader inside the program's own frame: F4 and the
// swipe arrive as keystrokes at whatever window has the focus, through the
// program's message loop, as a reader's keystrokes do.
class CardInProgram : public ::testing::Test {
 protected:
  CardInProgram() : d(options()) {}
  // Static because it runs in the constructor's initializer list, before d exists; the harness
  // takes its options only while it is being built.
  static DocumentHarness::Options options() {
    DocumentHarness::Options o;
    o.mainFrame = true;
    return o;
  }
  // A blank patient information document with the focus in its surname.
  DataDocument* patientDocument() {
    // A blank record opens the form on no stored patient. The result is null when the active
    // document is no DataDocument, so the tests assert it before they press a key.
    Record blank;
    DocumentFrame::get().openDocument(doc::kPatientInfo, blank, tag::patient::kName, -1, 0);
    d.gui().pumpPending();
    auto* doc = dynamic_cast<DataDocument*>(activeDocument());
    if (doc) d.focus(doc, patientheader::kSurname);
    d.gui().pumpPending();
    return doc;
  }
  static void post(UINT message, WPARAM key, LPARAM flags) {
    // The focus is asked for anew at each message, because F4 may move it: the swipe has to reach
    // the window that holds the focus then, not the form's surname.
    HWND focus = GetFocus();
    PostMessageA(focus, message, key, flags);
  }
  // A key as the system delivers it to the focused window: its key-down,
  // which the loop translates into the character, and its key-up.
  void press(int virtualKey) {
    post(WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    d.gui().pumpPending();
    // A key-up carries bits 30 and 31 (was down, now released) and a repeat count of 1, which
    // together make 0xC0000001.
    post(WM_KEYUP, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(0xC0000001u));
    d.gui().pumpPending();
  }
  // A reader's swipe: the track's characters, and Enter at the end of
  // each track.
  void swipe(const std::string& keys) {
    // Characters such as '%' and '^' need Shift on a keyboard, so they are posted as finished
    // WM_CHAR messages. Enter goes as a real key, because the form could take that key as its OK.
    // The cast through unsigned char keeps a code above 127 from turning negative.
    for (char c : keys) {
      if (c == '\r') {
        press(VK_RETURN);
        continue;
      }
      post(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
      d.gui().pumpPending();
    }
  }
  // The reader settles once no keystroke came for its settling wait.
  void settle() {
    // One wait may not be enough, as keys that arrive after the track postpone the end by another
    // wait; three steps leave room to spare.
    for (int n = 0; n < 3; ++n) d.gui().advanceClock(CardReader::kSettleMs + 10);
    d.gui().pumpPending();
  }
  static std::string statusText() {
    // The fallback text differs from both the note and the empty string, so an absent status bar
    // cannot pass for a cleared one.
    auto* bar = frame::pStatusBar ? dynamic_cast<StatusBar*>(frame::pStatusBar->getpOwner()) : nullptr;
    return bar ? bar->statusText.pText() : "(no status bar)";
  }
  std::string stored(const std::string& key, int column) {
    for (Record& r : d.rows(tbl::kPatient)) {
      if (DocumentHarness::str(r, pcol::kPatkey) == key) return DocumentHarness::str(r, column);
    }
    return "(none)";
  }

  DocumentHarness d;
};

TEST_F(CardInProgram, ASwipeOfAnotherIssuerIsRefusedAndTheFormStaysAsItWas) {
  DataDocument* doc = patientDocument();
  ASSERT_NE(doc, nullptr);
  press(VK_F4);
  EXPECT_EQ(statusText(), kSwipeNote) << "F4 asks for the swipe";
  // Queued ahead of the swipe, because the error box comes up while settle() runs the clock.
  d.answer(Message::kAnswerOk);
  // The number starts with 610055, where the Ontario cards of these tests start with 610054; the
  // rest has the same layout.
  swipe("%B6100551234567890^SMITH/JOHN^2612000119800415AB?\r;1234567890=2612?\r");
  settle();
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Error"});
  ASSERT_FALSE(d.boxes.empty());
  EXPECT_EQ(d.boxes[0].text, "Invalid Ontario Health Card");
  EXPECT_EQ(statusText(), "") << "the note goes with the swipe";
  ASSERT_EQ(documentOfType(doc::kPatientInfo), doc) << "the reader's Enter is no OK of the form";
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kSurname), "") << "the swipe's characters reach the reader only";
}

TEST_F(CardInProgram, AKnownPatientWithANewVersionCodeIsAskedAndLosesTheOutdatedMark) {
  // The row agrees with the card swiped below except for the version code, ZZ against AB, so the
  // question can only come from that difference. Status "V" is there to be cleared.
  const std::string key = d.addRow(tbl::kPatient, {{pcol::kSurname, "SMITH"},
                                                   {pcol::kFirstname, "JOHN"},
                                                   {pcol::kBirthdate, "19800415"},
                                                   {pcol::kHealthno, "9876543225"},
                                                   {pcol::kVersion, "ZZ"},
                                                   {pcol::kHcprov, "ON"},
                                                   {pcol::kSex, "M"},
                                                   {pcol::kExpiry, "20261201"},
                                                   {pcol::kStatus, "V"}});
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"}, {col::doctor::kProvider, "123456"}});
  // The logged-on doctor is read back from the table, so the row has to be added first.
  MainFrame::instance()->logOn.doctorRecord = d.rows(tbl::kDoctor).at(0);
  DataDocument* doc = patientDocument();
  ASSERT_NE(doc, nullptr);
  press(VK_F4);
  d.answer(Message::kAnswerYes);
  swipe("%B6100549876543225^SMITH/JOHN PAUL^2612000119800415AB?\r");
  settle();
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Patient Information Different"});
  ASSERT_FALSE(d.boxes.empty());
  EXPECT_EQ(d.boxes[0].text, "Update patient information?");
  EXPECT_EQ(stored(key, pcol::kVersion), "AB");
  EXPECT_EQ(stored(key, pcol::kStatus), "") << "the new version code is no longer outdated";
  EXPECT_EQ(statusText(), "");
  ASSERT_EQ(documentOfType(doc::kPatientInfo), doc);
}

TEST_F(CardInProgram, NoSwipeEndsTheNoteAndSaysSo) {
  ASSERT_NE(patientDocument(), nullptr);
  press(VK_F4);
  EXPECT_EQ(statusText(), kSwipeNote);
  d.answer(Message::kAnswerOk);
  // Just past the prompt's time with no key sent; a shorter step would leave the note on show and
  // no box raised.
  d.gui().advanceClock(CardReader::kPromptMs + 100);
  ASSERT_FALSE(d.boxes.empty());
  EXPECT_EQ(d.boxes[0].text, "KB Card reader not swiped properly");
  EXPECT_EQ(statusText(), "");
}

}  // namespace
