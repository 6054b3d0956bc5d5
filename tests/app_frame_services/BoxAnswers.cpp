/*
 * Queues replies to modal message boxes through the harness. Each queued reply runs once its box
 * is up: it notes title and text, fills the answer field if there is one, then posts the button's
 * command. Queue replies before calling the code that opens the box, since that call does not
 * return until the box is answered.
 */
#include "BoxAnswers.h"

#include <windows.h>

#include "framework/core/Iter.h"
#include "framework/ui/Message.h"

namespace kvo::test {

namespace {

std::string textOf(HWND hwnd) {
  char text[512] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

}  // namespace

// The longest caption among the box's children (the others are its buttons).
std::string BoxAnswers::lineOf(Message* box) {
  std::string line;
  IterList iter;
  iter.pContainer = &box->childList();
  iter.init(1);
  while (Object* child = iter.getpObjectPostIterate(1)) {
    const std::string text = static_cast<Window*>(child)->getWindowText().pText();
    if (text.size() > line.size()) line = text;
  }
  return line;
}

void BoxAnswers::answer(const std::string& typed, int command) {
  h.answerModal([this, typed, command](Window* w) {
    auto* box = static_cast<Message*>(w);
    titles.push_back(textOf(box->hWnd));
    texts.push_back(lineOf(box));
    if (box->pWinAnswer1) box->pWinAnswer1->setWindowText(typed.c_str());
    // Posted rather than sent, so this handler returns before the box acts on the command.
    PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  });
}

void BoxAnswers::password(const char* typed) { answer(typed, Message::kCommandOk); }
void BoxAnswers::cancel() { answer("", Message::kCommandCancel); }
void BoxAnswers::ok() { answer("", Message::kCommandOk); }

}  // namespace kvo::test
