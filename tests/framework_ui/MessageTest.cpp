/*
 * Checks the message box: answer codes, layout, texts, answer fields, focus and keyboard.
 * Message::make runs a modal loop and returns only when the box is answered, so a test first hands
 * the harness a handler through answerModal. The handler receives the open box, inspects it and
 * posts the message that ends the loop; the code then comes back from make and typed answers come
 * back in the Record. The notice form of make is different: it returns the window at once and the
 * test closes it itself.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "framework/ui/PushButton.h"
#include "tests/framework_ui/ControlProbe.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// How a test answers the box once its modal loop begins.
using Answer = std::function<void(Message*)>;

// The command is posted, not sent, so the box's own loop takes it after the handler has returned,
// as it would take a user's input.
Answer byCommand(int id) {
  return [id](Message* box) { PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
}

// The first paint gives the first button the focus; the key then goes to it.
Answer byKey(int key) {
  return [key](Message* box) {
    UpdateWindow(box->hWnd);
    PostMessageA(box->hWnd, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
  };
}

// Letters typed on the box as a user types them.
Answer byChars(const char* letters) {
  // The letters are queued in order. With "xn" the n is reached only if the x has left the box
  // open.
  return [letters](Message* box) {
    UpdateWindow(box->hWnd);
    for (const char* c = letters; *c; ++c) PostMessageA(box->hWnd, WM_CHAR, static_cast<WPARAM>(*c), 1);
  };
}

// Takes a pointer to member because the case table is built before there is a box; the button is
// looked up once the box is open. The click is posted to the box at the button's centre, in the
// box's coordinates: a button at x 20 and 70 wide is hit at 55.
Answer byClick(Window* Message::*button) {
  return [button](Message* box) {
    Window* b = box->*button;
    ASSERT_NE(b, nullptr);
    const Rect r = b->getWindowRect();
    const LPARAM at = MAKELPARAM(r.x + r.width / 2, r.y + r.height / 2);
    UpdateWindow(box->hWnd);
    PostMessageA(box->hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(box->hWnd, WM_LBUTTONUP, 0, at);
  };
}

Answer byClosing() {
  return [](Message* box) { PostMessageA(box->hWnd, WM_CLOSE, 0, 0); };
}

// The handler must be registered before make, which does not return until the box is answered. It
// returns void because ASSERT_TRUE can only be used in a void function.
int ask(GuiHarness& h, int buttons, const Answer& answer, Record& answers) {
  h.answerModal([answer](Window* w) {
    ASSERT_TRUE(w->isA(ctMessage));
    answer(static_cast<Message*>(w));
  });
  return Message::make("Is this right?", "Question", buttons, Message::kQuestion, 0, answers);
}

// The expected code is normally the bit of the button pressed: Cancel 1, No 2, Retry 4, OK 8, Yes
// 16. A set is the sum of its bits, so 0x013 is Yes, No and Cancel.
struct Case {
  int buttons;
  const char* how;
  Answer answer;
  int expected;
};

}  // namespace

TEST(Message, AnswersOfEveryButtonSet) {
  GuiHarness h;
  // The OK command 11106 answers for the strongest button of the set: Retry before Yes, Yes before
  // OK, so 0x014 gives 4 and 0x018 gives 16. Escape and closing give 1 when there is a Cancel and
  // 2 when there is only a No; Escape on a lone OK also gives 1. Accept and Add take the place of
  // Yes and answer 16, while View takes the place of No and answers 2.
  const Case cases[] = {
      {0x008, "OK clicked", byClick(&Message::pWinOk), 8},
      {0x008, "Enter", byKey(VK_RETURN), 8},
      {0x008, "Escape", byKey(VK_ESCAPE), 1},
      {0x009, "Cancel clicked", byClick(&Message::pWinCancel), 1},
      {0x009, "OK command", byCommand(11106), 8},
      {0x013, "Yes clicked", byClick(&Message::pWinYes), 16},
      {0x013, "No clicked", byClick(&Message::pWinNo), 2},
      {0x013, "Cancel clicked", byClick(&Message::pWinCancel), 1},
      {0x013, "closed", byClosing(), 1},
      {0x013, "Yes command", byCommand(11111), 16},
      {0x013, "No command", byCommand(11119), 2},
      {0x013, "Cancel command", byCommand(11107), 1},
      {0x012, "Escape without Cancel", byKey(VK_ESCAPE), 2},
      {0x012, "closed without Cancel", byClosing(), 2},
      {0x005, "OK command on Retry/Cancel", byCommand(11106), 4},
      {0x005, "Enter on Retry", byKey(VK_RETURN), 4},
      {0x005, "Retry command", byCommand(11001), 4},
      {0x005, "Cancel clicked", byClick(&Message::pWinCancel), 1},
      {0x00A, "Escape on OK/No", byKey(VK_ESCAPE), 2},
      {0x00A, "OK clicked", byClick(&Message::pWinOk), 8},
      {0x018, "OK with Yes", byClick(&Message::pWinOk), 16},
      {0x014, "Retry wins over Yes", byCommand(11106), 4},
      {0x101, "Accept clicked", byClick(&Message::pWinYes), 16},
      {0x201, "Add clicked", byClick(&Message::pWinYes), 16},
      {0x401, "View clicked", byClick(&Message::pWinNo), 2},
      {0x400, "Escape on View", byKey(VK_ESCAPE), 2},
      {0x013, "n typed", byChars("n"), 2},
      {0x013, "Y typed", byChars("Y"), 16},
      {0x013, "c typed", byChars("c"), 1},
      {0x013, "a letter of no button is passed over, then n", byChars("xn"), 2},
      {0x005, "r typed", byChars("r"), 4},
      {0x008, "o typed", byChars("o"), 8},
      {0x401, "v typed", byChars("v"), 2},
      {0x101, "a typed", byChars("a"), 16},
      {0x013, "an unknown command is swallowed, then Yes",
       [](Message* box) {
         // 11004 belongs to no button of this set. It must not end the loop, or the code would not
         // be the 16 of the Yes command queued behind it.
         PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(11004, 0), 0);
         PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(11111, 0), 0);
       },
       16},
  };
  for (const Case& c : cases) {
    Record answers;
    // The record starts with a value in it, so the isBlank check below proves that make empties
    // it.
    answers.setString(String("stale"), 0);
    const int code = ask(h, c.buttons, c.answer, answers);
    EXPECT_EQ(code, c.expected) << "buttons 0x" << std::hex << c.buttons << ": " << c.how;
    EXPECT_EQ(Message::retCode, c.expected);
    EXPECT_TRUE(answers.isBlank()) << "no answer fields, an empty record: " << c.how;
    // pWinModal gives the address of the slot for the modal window, hence the dereference. The
    // slot must be empty again before the next case opens its box.
    EXPECT_EQ(*Qel::pWinModal(), nullptr);
  }
  // No handler may be left over: each case opened one box and used up one handler.
  EXPECT_EQ(h.modalAnswersLeft(), 0);
}

TEST(Message, TheBoxIsLaidOutFromItsTextAndButtons) {
  GuiHarness h;
  // Set in the handler and afterwards only compared with null, never dereferenced, since the box
  // has been answered by then.
  Message* seen = nullptr;
  int rectsChecked = 0;
  h.answerModal([&](Window* w) {
    auto* box = static_cast<Message*>(w);
    seen = box;
    RECT outer{};
    GetWindowRect(box->hWnd, &outer);
    EXPECT_EQ(outer.right - outer.left, Message::boxWidth(0, 3)) << "a short text: the buttons give the width";
    EXPECT_EQ(outer.bottom - outer.top, 120);
    char title[64] = {};
    GetWindowTextA(box->hWnd, title, sizeof title);
    EXPECT_STREQ(title, "") << "title id 0";
    const Rect client = box->getClientRect();
    // The buttons stand 81 pixels apart in the order Yes, No, Cancel, and their top is 33 pixels
    // above the bottom of the client area.
    const int x0 = Message::firstButtonX(client.width, 3);
    EXPECT_EQ(box->pWinYes->getWindowRect().x, x0);
    EXPECT_EQ(box->pWinNo->getWindowRect().x, x0 + 81);
    EXPECT_EQ(box->pWinCancel->getWindowRect().x, x0 + 162);
    EXPECT_EQ(box->pWinCancel->getWindowRect().y, client.height - 33);
    EXPECT_GE(box->pWinYes->getWindowRect().x, 8) << "Yes is not cut";
    const Rect cancel = box->pWinCancel->getWindowRect();
    EXPECT_LE(cancel.x + cancel.width, client.width - 8) << "Cancel is not cut";
    EXPECT_STREQ(box->pWinYes->getWindowText().pText(), "Yes");
    EXPECT_STREQ(box->pWinNo->getWindowText().pText(), "No");
    EXPECT_STREQ(box->pWinCancel->getWindowText().pText(), "Cancel");
    EXPECT_EQ(static_cast<PushButton*>(box->pWinYes)->isDefault, 1) << "the first button is the default";
    // Buttons outside the set stay null, so code that reads these members has to check them first.
    EXPECT_EQ(box->pWinOk, nullptr);
    EXPECT_EQ(box->pWinRetry, nullptr);
    // The focus is given at the first paint, so the paint is forced before the focus is checked.
    UpdateWindow(box->hWnd);
    EXPECT_EQ(Qel::pWinFocus, box->pWinYes) << "the first button has the focus";
    ++rectsChecked;
    PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(11119, 0), 0);
  });
  Record answers;
  EXPECT_EQ(Message::make(235, 0, 0x13, Message::kQuestion, 0, answers), 2);
  EXPECT_EQ(rectsChecked, 1);
  ASSERT_NE(seen, nullptr);

  // The width is the text plus 82, with a least width of 200: 300 gives 382, 118 gives exactly
  // 200, and 117 would give 199 and is raised.
  EXPECT_EQ(Message::boxWidth(117, 1), 200);
  EXPECT_EQ(Message::boxWidth(118, 1), 200);
  EXPECT_EQ(Message::boxWidth(300, 2), 382);
  for (int count = 1; count <= 4; ++count) {
    SCOPED_TRACE(count);
    // Adjusting an empty rectangle leaves just the thickness of the frame. Taken off the outer
    // width, it gives the client width that firstButtonX expects.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, 0x80C00000UL, FALSE, WS_EX_DLGMODALFRAME);
    const int client = Message::boxWidth(0, count) - (frame.right - frame.left);
    EXPECT_GE(Message::firstButtonX(client, count), 8) << "every button inside the client with a margin";
  }
  // An answer field makes the box 12 pixels higher: 0x29 is 0x20 + 8 + 1 and 0x89 is 0x80 + 8 + 1,
  // each a field with OK and Cancel.
  EXPECT_EQ(Message::boxHeight(0x13), 120);
  EXPECT_EQ(Message::boxHeight(0x29), 132);
  EXPECT_EQ(Message::boxHeight(0x89), 132);
  // 0x7FF has eleven bits set. The three in 0x0E0 ask for answer fields, which leaves eight
  // buttons.
  EXPECT_EQ(Message::buttonCount(0x7FF), 8);
  EXPECT_EQ(Message::buttonCount(0x0E0), 0) << "answer-field bits are no buttons";
}

TEST(Message, TextsAndTitlesComeFromTheStringTable) {
  GuiHarness h;
  std::string title;
  std::string text;
  h.answerModal([&](Window* w) {
    char buffer[128] = {};
    GetWindowTextA(w->hWnd, buffer, sizeof buffer);
    title = buffer;
    auto* box = static_cast<Message*>(w);
    text = "";
    // The box has no member for its text here, so the text is found as the child that has a
    // caption and is not a push button.
    for (Window* child : Box::windowsOf(box->children)) {
      String caption = child->getWindowText();
      if (caption.length() && !child->isA(ctPushButton)) text = caption.pText();
    }
    PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(11106, 0), 0);
  });
  Record answers;
  EXPECT_EQ(Message::make(235, 205, 0x08, 1, 0, answers), 8);
  EXPECT_EQ(title, "Cancel");
  EXPECT_EQ(text, "Record Changed");
  h.answerModal([&](Window* w) {
    // The marker is overwritten only if some child other than a button has a caption, so finding
    // it intact afterwards proves that no text was shown.
    text = "unset";
    for (Window* child : Box::windowsOf(static_cast<Message*>(w)->children)) {
      if (!child->isA(ctPushButton) && child->getWindowText().length()) text = child->getWindowText().pText();
    }
    PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(11106, 0), 0);
  });
  EXPECT_EQ(Message::make(0, "Title only", 0x08, 1, 0, answers), 8);
  EXPECT_EQ(text, "unset") << "text id 0 gives an empty text";
}

TEST(Message, AnswerFieldsAreCopiedOnlyByOkAndYes) {
  GuiHarness h;
  {
    Attr probe(h.applic(), Rect(0, 0, 50, 19), String(), 0, 0x80);
    CallBack none;
    Window* edit = Window::make(ctEdit, probe, none);
    // Without a text edit the box could have no answer fields to check, so the test is skipped
    // instead of failing.
    if (!edit) GTEST_SKIP() << "the window factory makes no text edit in this build";
    delete edit;
  }
  // Word and id are captured by value, because the handler runs later, inside make, when the call
  // to fill is over.
  auto fill = [](const char* word, int id) {
    return [word, id](Window* w) {
      auto* box = static_cast<Message*>(w);
      ASSERT_NE(box->pWinAnswer1, nullptr);
      ASSERT_NE(box->pWinAnswer2, nullptr);
      box->pWinAnswer1->setWindowText(word);
      box->pWinAnswer2->setWindowText("second");
      PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    };
  };
  Record answers;
  h.answerModal(fill("first", 11106));
  // 0x69 is 0x60 + 8 + 1: two answer fields with OK and Cancel. "a" and "b" are their initial
  // texts, which the handler replaces.
  EXPECT_EQ(Message::make("a", "b", "Password?", "Log on", 0x69, 4, 0, answers), 8);
  EXPECT_STREQ(answers.getString(0).pText(), "first");
  EXPECT_STREQ(answers.getString(1).pText(), "second");
  // The same record goes in again still holding "first" and "second", so a cancelled box has to
  // empty it and not merely leave it alone.
  h.answerModal(fill("first", 11107));
  EXPECT_EQ(Message::make("a", "b", "Password?", "Log on", 0x69, 4, 0, answers), 1);
  EXPECT_TRUE(answers.isBlank());
}

// Each question's box shows its whole title in the caption and each answer
// field's whole initial text: the monthly view's block question and the
// appointment's conflict question among them.
TEST(Message, TheBoxAndItsFieldsFitTheirTexts) {
  GuiHarness h;
  // Measures the title in the system's caption font, which differs from the font of the box's
  // contents. Title and fields therefore each need their own measure.
  auto captionWidth = [](const char* title) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, title, static_cast<int>(strlen(title)), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return static_cast<int>(size.cx);
  };
  // An answer field draws its text in the default font.
  auto shownWidth = [](Window* field) {
    return Qel::pFontDefault ? Qel::getTextExtent(field->getWindowText(), *Qel::pFontDefault) : 0;
  };
  const struct {
    const char* answer1;
    const char* answer2;
    const char* text;
    const char* title;
    int buttons;
  } cases[] = {
      {nullptr, nullptr, "Accept this conflicting appointment anyway?", "Conflicting/Out Of Office Hours Appointment",
       0x13},
      {"Day Block", "", "Block Text", "Blocking Operation", 0x69},
      {"A report description that runs long", nullptr, "Name", "Save Report", 0x29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    int checked = 0;
    h.answerModal([&](Window* w) {
      auto* box = static_cast<Message*>(w);
      RECT outer{};
      GetWindowRect(box->hWnd, &outer);
      RECT frame{0, 0, 0, 0};
      AdjustWindowRectEx(&frame, 0x80C00000UL, FALSE, WS_EX_DLGMODALFRAME);
      // The title has to fit between the borders, so the frame's thickness is taken off the outer
      // width before comparing.
      EXPECT_GT((outer.right - outer.left) - (frame.right - frame.left), captionWidth(c.title)) << "the whole title";
      const Rect client = box->getClientRect();
      for (Window* field : {box->pWinAnswer1, box->pWinAnswer2}) {
        if (!field) continue;
        // The client width is the room for the text inside the field, while the window rectangle
        // checked below gives the field's place in the box.
        const Rect r = field->getClientRect();
        EXPECT_GT(r.width, shownWidth(field)) << field->getWindowText().pText();
        EXPECT_GE(r.width, Message::kLeastAnswerWidth - 8);
        EXPECT_LE(field->getWindowRect().x + field->getWindowRect().width, client.width) << "inside the box";
      }
      ++checked;
      PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(11107, 0), 0);
    });
    Record answers;
    Message::make(c.answer1, c.answer2, c.text, c.title, c.buttons, Message::kQuestion, 0, answers);
    // The expectations above stand inside the handler. If no box had come up they would never have
    // run, and this count shows that they did.
    EXPECT_EQ(checked, 1);
  }
}

// A long message over a frame smaller than the box: the box stays on the
// screen, whichever corner the frame stands at.
TEST(Message, ALongBoxOverASmallFrameStaysOnTheScreen) {
  GuiHarness h;
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const std::string text =
      "The record was changed by another workstation meanwhile.  Your change was not saved: check the record and save "
      "again.";
  // The two positions put the 300 by 200 frame in the top left and the bottom right corner of the
  // work area, so an overshoot on any of the four sides would show.
  for (const POINT at : {POINT{work.left, work.top}, POINT{work.right - 300, work.bottom - 200}}) {
    SCOPED_TRACE(at.x);
    MoveWindow(h.applic()->hWnd, at.x, at.y, 300, 200, TRUE);
    RECT outer{};
    h.answerModal([&](Window* w) {
      GetWindowRect(w->hWnd, &outer);
      // The box has only an OK button, but the Cancel command still ends its loop.
      PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(11107, 0), 0);
    });
    Record answers;
    Message::make(text.c_str(), "Database Error", Message::kOk, Message::kStop, 0, answers);
    EXPECT_GT(outer.right - outer.left, 300) << "wider than the frame";
    EXPECT_GE(outer.left, work.left);
    EXPECT_GE(outer.top, work.top);
    EXPECT_LE(outer.right, work.right);
    EXPECT_LE(outer.bottom, work.bottom);
  }
}

TEST(Message, TheNoticeStaysUpWithoutAModalLoop) {
  GuiHarness h;
  Message* notice = Message::make(0, Message::kInformation, "Working...", "Please wait");
  ASSERT_NE(notice, nullptr);
  // The notice must not register as modal, or the rest of the program would be blocked while it is
  // up.
  EXPECT_EQ(*Qel::pWinModal(), nullptr);
  EXPECT_TRUE(IsWindowVisible(notice->hWnd));
  char title[64] = {};
  GetWindowTextA(notice->hWnd, title, sizeof title);
  EXPECT_STREQ(title, "Please wait");
  notice->updateWindow(nullptr, 1, 0);
  // Closing destroys the notice, so its pointer may not be used afterwards. The guard, set up
  // before the close, tells whether the window is still alive.
  WindowGuard guard(notice);
  notice->close();
  EXPECT_FALSE(guard.alive());
}

TEST(Message, TheMemoryLineIsShownInTheMessageBox) {
  GuiHarness h;
  int buttons = 0;
  std::string text;
  h.answerModal([&](Window* w) {
    auto* box = static_cast<Message*>(w);
    buttons = (box->pWinOk ? 1 : 0) + (box->pWinCancel ? 1 : 0) + (box->pWinYes ? 1 : 0);
    for (Window* child : Box::windowsOf(box->children)) {
      if (!child->isA(ctPushButton) && child->getWindowText().length()) text = child->getWindowText().pText();
    }
    PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(11106, 0), 0);
  });
  // This returns only after the handler has answered the box, so buttons and text are filled in by
  // the time they are checked.
  Object::showMemory();
  EXPECT_EQ(buttons, 1);
  // rfind with position 0 can match only at the start, so this checks that the text begins with
  // the word.
  EXPECT_EQ(text.rfind("Allocates: ", 0), 0u);
  EXPECT_NE(text.find("  Memory: "), std::string::npos);
  EXPECT_NE(text.find("  Bitmap memory: "), std::string::npos);
}

TEST(Message, TabMovesTheFocusAndTheDefaultFrameAlongTheButtons) {
  GuiHarness h;
  h.answerModal([](Window* w) {
    auto* box = static_cast<Message*>(w);
    UpdateWindow(box->hWnd);
    auto* yes = static_cast<PushButton*>(box->pWinYes);
    auto* no = static_cast<PushButton*>(box->pWinNo);
    EXPECT_EQ(Qel::pWinFocus, yes);
    GuiHarness::key(box->hWnd, VK_TAB);
    EXPECT_EQ(Qel::pWinFocus, no);
    // The default mark travels with the focus: No gains it and Yes loses it, so that Enter acts on
    // the button the user sees marked.
    EXPECT_EQ(no->isDefault, 1);
    EXPECT_EQ(yes->isDefault, 0);
    // The first Shift+Tab goes from No back to Yes, the second from Yes round to Cancel. Enter
    // then gives 1, not the 16 of the original default.
    GuiHarness::key(box->hWnd, VK_TAB, VK_SHIFT);
    GuiHarness::key(box->hWnd, VK_TAB, VK_SHIFT);
    EXPECT_EQ(Qel::pWinFocus, box->pWinCancel) << "Shift+Tab from the first wraps to the last";
    PostMessageA(box->hWnd, WM_KEYDOWN, VK_RETURN, 1);
  });
  Record answers;
  EXPECT_EQ(Message::make("Save?", "Question", 0x13, Message::kQuestion, 0, answers), 1)
      << "Enter presses the focused button";
}

TEST(Message, TypedAnswersAreReturnedWhenEnterPressesOk) {
  GuiHarness h;
  h.answerModal([](Window* w) {
    auto* box = static_cast<Message*>(w);
    ASSERT_NE(box->pWinAnswer1, nullptr);
    EXPECT_EQ(box->pWinAnswer2, nullptr);
    UpdateWindow(box->hWnd);
    EXPECT_EQ(Qel::pWinFocus, box->pWinAnswer1) << "the answer field has the first focus";
    // The keys go to the field's own window, not to the box. Enter must still find its way from
    // there to the OK button and give 8.
    HWND field = box->pWinAnswer1->hWnd;
    GuiHarness::type(field, "secret");
    PostMessageA(field, WM_KEYDOWN, VK_RETURN, 1);
  });
  Record answers;
  EXPECT_EQ(Message::make("Supervisor password:", "Password", Message::kOk | Message::kCancel | Message::kHiddenAnswer,
                          Message::kStop, 0, answers),
            8);
  EXPECT_STREQ(answers.getString(0).pText(), "SECRET") << "the hidden field types upper case";
}
