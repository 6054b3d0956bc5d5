#include "framework/data/Question.h"

#include <windows.h>

#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/core/Record.h"
#include "framework/core/Window.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Message.h"

namespace {

Question::Answerer answerer = nullptr;

UINT buttonStyle(int buttons) {
  const bool cancel = buttons & Question::buttonCancel;
  if (buttons & Question::buttonRetry) return cancel ? MB_RETRYCANCEL : MB_OK;
  if (buttons & Question::buttonYes) {
    if (buttons & Question::buttonNo) return cancel ? MB_YESNOCANCEL : MB_YESNO;
    return cancel ? MB_OKCANCEL : MB_OK;
  }
  return cancel ? MB_OKCANCEL : MB_OK;
}

UINT iconStyle(int icon) {
  switch (icon) {
    case Question::iconInformation: return MB_ICONINFORMATION;
    case Question::iconQuestion: return MB_ICONQUESTION;
    case Question::iconStop: return MB_ICONSTOP;
    default: return MB_ICONEXCLAMATION;
  }
}

int answerOf(int pressed, int buttons) {
  switch (pressed) {
    case IDRETRY: return Question::answerRetry;
    case IDYES: return Question::answerYes;
    case IDNO: return Question::answerNo;
    case IDOK: return (buttons & Question::buttonYes) ? Question::answerYes : Question::answerOk;
    default: return Question::answerCancel;
  }
}

HWND ownerWindow() {
  Window* applic = *Qel::pApplic();
  return applic ? applic->hwnd() : nullptr;
}

// The field being typed in keeps its text, caret and selection through a
// question: the box takes the focus, and an edit that gets the focus again
// would start over at its first character, so that the next keys typed
// would land before the text already typed.
class CaretKeeper {
 public:
  CaretKeeper() : pEdit(dynamic_cast<Edit*>(Qel::pWinFocus)), guard(pEdit) {
    if (!pEdit || !pEdit->isEditing()) {
      pEdit = nullptr;
      return;
    }
    const DWORD selection = static_cast<DWORD>(SendMessageA(pEdit->hwnd(), EM_GETSEL, 0, 0));
    start = LOWORD(selection);
    end = HIWORD(selection);
    text = pEdit->getWindowText();
  }
  CaretKeeper(const CaretKeeper&) = delete;
  CaretKeeper& operator=(const CaretKeeper&) = delete;
  ~CaretKeeper() {
    if (!pEdit || !guard.alive()) return;
    if (Qel::pWinFocus != pEdit) pEdit->setFocus();
    if (Qel::pWinFocus != pEdit || !pEdit->isEditing() || !(pEdit->getWindowText() == text)) return;
    pEdit->editSelect(start, end);
  }

 private:
  Edit* pEdit;
  WindowGuard guard;
  int start = 0;
  int end = 0;
  String text;
};

}  // namespace

int Question::ask(int textId, int titleId, int buttons, int icon) {
  const String text(textId, 0);
  const String title(titleId, 0);
  return ask(text.pText(), title.pText(), buttons, icon);
}

int Question::ask(const char* text, const char* title, int buttons, int icon) {
  CaretKeeper caret;
  if (answerer) return answerer(text, title, buttons, icon);
  // The framework's own box once the application window exists; before
  // that (or after it is gone) the system's.
  if (!ownerWindow()) return systemAnswer(text, title, buttons, icon);
  Record answers;
  return Message::make(text, title, buttons, icon, 0, answers);
}

int Question::askBeforeLoop(const char* text, const char* title, int buttons, int icon) {
  if (answerer) return answerer(text, title, buttons, icon);
  return systemAnswer(text, title, buttons, icon);
}

Question::Answerer Question::setAnswerer(Answerer a) {
  const Answerer previous = answerer;
  answerer = a;
  return previous;
}

int Question::systemAnswer(const char* text, const char* title, int buttons, int icon) {
  const int pressed = MessageBoxA(ownerWindow(), text, title, buttonStyle(buttons) | iconStyle(icon) | MB_TASKMODAL);
  return answerOf(pressed, buttons);
}
