#pragma once

#include "framework/core/Api.h"

// The questions and notices of the data layer: a text, a title, a button
// set and an icon kind, answered with the code of the button chosen. The
// bits, icon kinds and answers are those of the framework's message box,
// which asks them while the application window exists; tests install an
// answerer of their own.
class KVO_API Question {
 public:
  enum Buttons {
    buttonCancel = 0x001,
    buttonNo = 0x002,
    buttonRetry = 0x004,
    buttonOk = 0x008,
    buttonYes = 0x010,
  };
  enum Icon { iconInformation = 2, iconQuestion = 3, iconStop = 4, iconExclaim = 5 };
  enum Answer { answerCancel = 1, answerNo = 2, answerRetry = 4, answerOk = 8, answerYes = 16 };

  using Answerer = int (*)(const char* text, const char* title, int buttons, int icon);

  // Texts from the framework's string table.
  static int ask(int textId, int titleId, int buttons, int icon);
  static int ask(const char* text, const char* title, int buttons, int icon);

  // The answerer, else the system's box: for what is asked while the
  // application window is still being made, whose own loop may not run.
  static int askBeforeLoop(const char* text, const char* title, int buttons, int icon);

  // Null restores the message box. Answers the answerer it replaced.
  static Answerer setAnswerer(Answerer answerer);

  // The system message box over the application window.
  static int systemAnswer(const char* text, const char* title, int buttons, int icon);
};
