// Shows a test form with one of each control, a question box or the
// calendar under a real display driver and writes a picture of the window as
// a BMP file:
//   ui_shot form <file.bmp>
//   ui_shot message <file.bmp>
//   ui_shot calendar <file.bmp>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/View.h"
#include "framework/ui/Calendar.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/ComboBox.h"
#include "framework/ui/Group.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/Message.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/Recess.h"
#include "framework/ui/Scroll.h"
#include "framework/ui/SelectBox.h"
#include "framework/ui/Static.h"
#include "framework/ui/ViewerNote.h"
#include "tests/framework_ui/shots/WindowPicture.h"
#include "tests/harness/GuiHarness.h"

namespace {

// Builds a control of any class with an (Attr, CallBack) constructor. Style comes before id here
// but after it in Attr, so a fifth argument at a call is the style.
template <class T>
T* add(Window* parent, Rect r, const char* caption = "", long style = 0, int id = 0) {
  Attr attr(parent, r, String(caption), id, style);
  CallBack none;
  return new T(attr, none);
}

// Lays out the sample form, with controls put into states that show in a picture: checked,
// disabled, selected and scrolled. The layout reaches 600 across and 402 down, so the application
// window has to be sized for it beforehand.
void buildForm(Window* applic) {
  // The form fills the application window's client area, which has no
  // background of its own.
  const Rect client = applic->getClientRect();
  Attr attr(applic, Rect(0, 0, client.width, client.height), String("Form"), 0, WS_CHILD);
  CallBack none;
  auto* form = new View(attr, none);
  if (Qel::pBrushBkgdSolid) form->brushWindow = *Qel::pBrushBkgdSolid;
  form->windowBkgdColor(0xC0C0C0);
  form->showWindow(1);

  add<Static>(form, Rect(12, 10, 200, 20), "Patient details");
  add<Recess>(form, Rect(10, 34, 580, 1));
  add<Static>(form, Rect(12, 44, 80, 20), "Insurer");
  auto* insurer = add<ComboBox>(form, Rect(100, 44, 170, 22));
  for (const char* s : {"OHIP", "WCB", "Private", "Other province"}) insurer->insertList(s, -1);
  insurer->selectList(0);
  // The radio buttons are children of the group, so their rectangles count from its corner: "Male"
  // at (12, 20) lies near (302, 64) on the form.
  auto* sex = add<Group>(form, Rect(290, 44, 140, 92), "Sex");
  auto* male = add<RadioButton>(sex, Rect(12, 20, 110, 18), "Male");
  add<RadioButton>(sex, Rect(12, 42, 110, 18), "Female");
  add<RadioButton>(sex, Rect(12, 64, 110, 18), "Unknown");
  male->setCheck(1, 0);
  auto* active = add<CheckBox>(form, Rect(12, 76, 150, 18), "Active patient");
  active->setCheck(1, 0);
  auto* doctor = add<SelectBox>(form, Rect(12, 100, 260, 18), "Family doctor");
  doctor->setCheck(1, 0);
  doctor->setWindowSubText("Dr. Smith");
  add<CheckBox>(form, Rect(12, 124, 150, 18), "Deceased")->enableWindow(0);

  auto* list = add<ListBox>(form, Rect(450, 44, 135, 92), "", 0, 101);
  for (const char* s : {"Claims", "Receipts", "Statements", "Appointments", "Lab reports", "Notes"}) list->insertList(s, -1);
  // Index 1 is the second entry. The message is sent directly to the list's window, and Windows
  // sends the parent no selection notice for it.
  SendMessageA(list->hWnd, LB_SETCURSEL, 1, 0);

  auto* note = add<ViewerNote>(form, Rect(12, 150, 418, 150), "", 0, 102);
  note->setWindowText("Allergies:\tpenicillin\r\nMedication:\tnone\r\nLast visit:\t15-Mar-24\r\n"
                      "Remarks:\tprefers morning appointments\r\n");
  note->showWindow(1);
  auto* vertical = add<VertScroll>(form, Rect(450, 150, 17, 150), "", 0, 103);
  vertical->setScrollRangeAndPage(0, 100, 10);
  Event e;
  vertical->setScrollPos(30, e);
  auto* horizontal = add<HorizScroll>(form, Rect(475, 150, 110, 17), "", 0, 104);
  horizontal->setScrollRangeAndPage(0, 100, 10);
  horizontal->setScrollPos(60, e);

  add<Recess>(form, Rect(0, 360, 600, 1));
  // The three buttons get no caption and differ only in their place and one high style bit.
  auto* ok = add<PushButton>(form, Rect(190, 372, 90, 30), "", 0x80000000L);
  add<PushButton>(form, Rect(296, 372, 90, 30), "", 0x40000000L);
  add<PushButton>(form, Rect(402, 372, 90, 30), "", 0x20000000L);
  ok->setDefaultButton(1);
  ok->setFocus();
}

}  // namespace

// Any first word other than message or calendar shows the form. The form is pumped and pictured
// directly, while the other two block in a modal loop and are pictured from a timer inside it. A
// missing argument returns 2, and a form picture that cannot be written returns 1.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ui_shot form|message|calendar <file.bmp>\n");
    return 2;
  }
  kvo::test::GuiHarness h;
  HWND top = h.applicWindow();
  SetWindowTextA(top, "KVO controls");
  MoveWindow(top, 20, 20, 616, 480, TRUE);
  const bool message = std::strcmp(argv[1], "message") == 0;
  const bool calendar = std::strcmp(argv[1], "calendar") == 0;
  if (!message && !calendar) {
    buildForm(h.applic());
    // The condition is never true, so this simply handles messages for 1.5 seconds, long enough
    // for the form to paint.
    h.pumpUntil([] { return false; }, 1500);
    return writeBmp(top, argv[2]) ? 0 : 1;
  }
  // The picture is taken once the modal window has painted; then it is
  // answered (Yes, Cancel) so that its loop ends.
  static const char* target = argv[2];
  // The timer callback is a plain function pointer and cannot capture, so the file name, the
  // answer and the window handle are static.
  static int answer = message ? 11111 : 11107;
  h.answerModal([](Window* w) {
    static HWND box = w->hWnd;
    // The static's initializer runs only the first time, so this assignment sets the handle for
    // each later window.
    box = w->hWnd;
    // A timer without a window is dispatched by whatever message loop is running, here the modal
    // one. It would repeat every 1.5 seconds, so the callback kills it first. The picture must be
    // written before the answer is posted, as the answer closes the window.
    SetTimer(nullptr, 0, 1500, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      writeBmp(box, target);
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, 0), 0);
    });
  });
  h.pumpUntil([] { return false; }, 300);
  Record answers;
  if (message) {
    Message::make("Do you want to save changes?", "Record Changed", Message::kYes | Message::kNo, Message::kQuestion,
                  0, answers);
    return 0;
  }
  Attr attr(nullptr, Rect(static_cast<std::int16_t>(0x8000), 0, 0, 0), String());
  CallBack none;
  auto* picker = new Calendar(attr, none);
  Date picked;
  // The arguments are day, month and year, here 21 March 2024, and the picker receives them as a
  // single day number.
  picker->setWindowLong(picked.setDayMonthYear(21, 3, 2024).dayNumber);
  picker->showWindow(1);
  List selected(0);
  String search;
  // Returns once the answer posted by the timer has ended the loop, which is why answerModal is
  // called before either modal window is started.
  picker->begModalLookUp(answers, selected, search);
  return 0;
}
